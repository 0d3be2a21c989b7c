#include "flow/ElvatorSave.h"

#include "flow/GameManager.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void ElvatorSave::start() {
    m_gameManager = GameManager::instance;
    const int chapter = m_gameManager->index;
    // The scene's own list: no group has refilled it yet at start.
    const auto& markers = SaveEvlator->SOCs;
    if (chapter == 3) {
        markers.at(0)->AutoComplete();
        markers.at(1)->AutoComplete();
        markers.at(2)->AutoComplete();
    } else if (chapter == 2) {
        markers.at(0)->AutoComplete();
    }
}

void ElvatorSave::reflect(TypeBuilder<ElvatorSave>& t) {
    t.field("SaveEvlator", &ElvatorSave::SaveEvlator);
}

} // namespace tether
