#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

/// Shows an event entry's name in the text on its own object.
class EventName : public Component {
  public:
    void SetEventName(std::string nameEvent);

    static void reflect(TypeBuilder<EventName>& t);
};

} // namespace tether
