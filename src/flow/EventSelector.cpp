/*
 * Start gives each camera's target texture to the raw image on the matching entry's first child,
 * then adds a click listener per entry that leads to showOnly. Entries and cameras are paired by
 * position alone, so the local arrays here and in showOnly must keep the same order. Start itself
 * switches no camera on or off.
 */
#include "flow/EventSelector.h"

#include "flow/EventBtn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/gfx/Camera.h"
#include "platform/ui/RawImage.h"

namespace tether {

void EventSelector::start() {
    Ref<EventBtn>* events[] = {&Event0, &Event1, &Event2};
    Ref<Camera>* cameras[] = {&Camera0, &Camera1, &Camera2};
    for (int i = 0; i < 3; ++i) {
        EventBtn& entry = **events[i];
        Transform* first = entry.transform().child(0);
        // An entry without a first child or a RawImage on it goes without a preview, but still
        // gets its click listener.
        RawImage* preview = first ? first->gameObject().getComponent<RawImage>() : nullptr;
        if (preview) preview->texture = (*cameras[i])->targetTexture;
    }
    Ref<EventSelector> self = this;
    for (int i = 0; i < 3; ++i)
        (*events[i])->onClick.addListener([self, i] {
            if (self) self->showOnly(i);
        });
}

void EventSelector::showOnly(int index) {
    Ref<Camera>* cameras[] = {&Camera0, &Camera1, &Camera2};
    for (int i = 0; i < 3; ++i)
        if (Camera* c = cameras[i]->get()) c->gameObject().setActive(i == index);
}

void EventSelector::reflect(TypeBuilder<EventSelector>& t) {
    t.field("Camera0", &EventSelector::Camera0)
        .field("Camera1", &EventSelector::Camera1)
        .field("Camera2", &EventSelector::Camera2)
        .field("Event0", &EventSelector::Event0)
        .field("Event1", &EventSelector::Event1)
        .field("Event2", &EventSelector::Event2);
}

} // namespace tether
