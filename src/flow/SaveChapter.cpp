/*
 * Turns two request flags into work on the markers, at most once per request. Each request
 * collects the markers afresh, acts on them and then clears its flag. When both are set, one
 * update replays and then resets, so the level's events have fired but the store ends at 0.
 */
#include "flow/SaveChapter.h"

#include "platform/core/GameObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void SaveChapter::collectMarkers() {
    // The object itself, then its active descendants depth-first.
    SOCs.clear();
    for (SaveOnComplete* marker : gameObject().getComponentsInChildren<SaveOnComplete>())
        SOCs.emplace_back(marker);
}

void SaveChapter::update() {
    if (AutoComplete) {
        collectMarkers();
        // A replayed marker fires scene events, so the size is read again at each step and each
        // reference is checked before use.
        for (size_t i = 0; i < SOCs.size(); ++i)
            if (SaveOnComplete* marker = SOCs[i].get()) marker->AutoComplete();
        AutoComplete = false;
    }
    if (AutoDeleteComplete) {
        collectMarkers();
        for (size_t i = 0; i < SOCs.size(); ++i)
            if (SaveOnComplete* marker = SOCs[i].get()) PrefStore::setInt(marker->Identifier, 0);
        AutoDeleteComplete = false;
    }
}

void SaveChapter::reflect(TypeBuilder<SaveChapter>& t) {
    t.field("AutoComplete", &SaveChapter::AutoComplete)
        .field("AutoDeleteComplete", &SaveChapter::AutoDeleteComplete)
        .field("SOCs", &SaveChapter::SOCs);
}

} // namespace tether
