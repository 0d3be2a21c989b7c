/*
 * Keeps a chosen chapter within the progress made: with TotalPassChapter at 2, choosing 5 stores 2
 * and choosing 1 stores 1.
 */
#include "flow/EventBtn.h"

#include <algorithm>

#include "platform/prefs/PrefStore.h"

namespace tether {

void EventBtn::SaveEventLID(int eventID) {
    PrefStore::setInt("chapter", std::min(PrefStore::getInt("TotalPassChapter", 0), eventID));
}

void EventBtn::reflect(TypeBuilder<EventBtn>& t) {
    t.method("SaveEventLID", &EventBtn::SaveEventLID);
}

} // namespace tether
