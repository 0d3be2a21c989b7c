/*
 * Keeps a marker's state as 1 or 0 in the store under Identifier, so markers that share an
 * Identifier share their state. The in-memory flag follows only the two completing methods.
 */
#include "flow/SaveOnComplete.h"

#include "platform/prefs/PrefStore.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void SaveOnComplete::SaveAction() {
    alreadyComplete = true;
    PrefStore::setInt(Identifier, 1);
}

void SaveOnComplete::AutoComplete() {
    alreadyComplete = true;
    // Written before the event fires, so a handler that reads the store already finds 1. There is
    // no check for an earlier completion: a second call fires again.
    PrefStore::setInt(Identifier, 1);
    if (onAlreadComplete) onAlreadComplete.invoke();
}

void SaveOnComplete::DeleteComplete() {
    PrefStore::setInt(Identifier, 0);
}

void SaveOnComplete::reflect(TypeBuilder<SaveOnComplete>& t) {
    t.field("Identifier", &SaveOnComplete::Identifier)
        .field("alreadyComplete", &SaveOnComplete::alreadyComplete)
        .event("onAlreadComplete", &SaveOnComplete::onAlreadComplete)
        .method("SaveAction", &SaveOnComplete::SaveAction)
        .method("AutoComplete", &SaveOnComplete::AutoComplete)
        .method("DeleteComplete", &SaveOnComplete::DeleteComplete);
}

} // namespace tether
