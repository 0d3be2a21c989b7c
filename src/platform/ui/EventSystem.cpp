// Placeholder until the UI service lands.
#include "platform/ui/EventSystem.h"

namespace tether {
bool EventSystem::click(GameObject&, std::string& why) {
    why = "the UI event system is not available";
    return false;
}
bool EventSystem::pointer(GameObject&, PointerEventKind, Vec2, std::string& why) {
    why = "the UI event system is not available";
    return false;
}
} // namespace tether
