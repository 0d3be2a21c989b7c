#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "ui/btnClicker.h"

namespace tether {

/// An entry of the event screen: a pulsing button that stores its chapter.
class EventBtn : public btnClicker {
  public:
    /// Stores `eventID` under "chapter", capped at the highest chapter reached.
    void SaveEventLID(int eventID);

    static void reflect(TypeBuilder<EventBtn>& t);
};

} // namespace tether
