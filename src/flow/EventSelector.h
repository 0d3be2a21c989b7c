#pragma once
#include "platform/core/Component.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

class Camera;
class EventBtn;

/// The event screen: three entries with live previews. Each entry's raw
/// image shows its camera's texture; clicking an entry turns its camera on
/// and the other two off.
class EventSelector : public Component {
  public:
    void start() override;

    static void reflect(TypeBuilder<EventSelector>& t);

  private:
    void showOnly(int index);

    Ref<Camera> Camera0, Camera1, Camera2;
    Ref<EventBtn> Event0, Event1, Event2;
};

} // namespace tether
