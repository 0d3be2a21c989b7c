/*
 * Puts the given string into the Text component found beside it at the time of the call; without
 * one, it logs the object's path and changes nothing.
 */
#include "flow/EventName.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace tether {

void EventName::SetEventName(std::string nameEvent) {
    Text* text = getComponent<Text>();
    if (!text) {
        Log::error("EventName on " + gameObject().path() + " has no text to show the name in");
        return;
    }
    text->text = std::move(nameEvent);
}

void EventName::reflect(TypeBuilder<EventName>& t) {
    t.method("SetEventName", &EventName::SetEventName);
}

} // namespace tether
