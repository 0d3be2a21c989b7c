/*
 * Combines the enabled canvas groups on an object and its ancestors into one answer. The two flag
 * checks and the alpha product share one upward walk and differ in what they take from each group
 * and in whether they stop early.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

namespace {
// Calls fn on each enabled group from `object` upwards; fn returns false to stop.
template <class F>
void eachGroup(const GameObject& object, F&& fn) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!fn(*g)) return;
            // Only noted here, so other groups on the same object still count; the parents are
            // what gets skipped.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
} // namespace

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    bool ok = true;
    // The assigned value is also the signal to go on: the first refusal ends the walk. Without
    // enabled groups the answer stays true.
    eachGroup(object, [&](CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::allowsRaycasts(const GameObject& object) {
    bool ok = true;
    eachGroup(object, [&](CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

float CanvasGroup::effectiveAlpha(const GameObject& object) {
    float a = 1;
    eachGroup(object, [&](CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

void CanvasGroup::reflect(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

} // namespace tether
