/*
 * Runs at start: takes the chapter from GameManager::instance and completes that chapter's markers
 * in list order, three for chapter 3 and one for chapter 2. GameManager::awake must come first,
 * since it sets the instance and brings the index into range.
 */
#include "flow/ElvatorSave.h"

#include <stdexcept>
#include <string>

#include "flow/GameManager.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void ElvatorSave::start() {
    m_gameManager = GameManager::instance;
    const int chapter = m_gameManager->index;
    if (chapter == 3)
        replayFirst(3);
    else if (chapter == 2)
        replayFirst(1);
}

void ElvatorSave::replayFirst(size_t count) {
    // The scene's own list: no group has refilled it yet at start.
    const auto& markers = SaveEvlator->SOCs;
    for (size_t i = 0; i < count; ++i) {
        // Checked at each step: with 2 markers and a count of 3, markers 0 and 1 are replayed
        // before the throw.
        if (i >= markers.size())
            throw std::runtime_error(
                SaveEvlator->gameObject().path() + " lists " + std::to_string(markers.size()) +
                " elevator markers; chapter " + std::to_string(m_gameManager->index) + " replays " +
                std::to_string(count));
        markers[i]->AutoComplete();
    }
}

void ElvatorSave::reflect(TypeBuilder<ElvatorSave>& t) {
    t.field("SaveEvlator", &ElvatorSave::SaveEvlator);
}

} // namespace tether
