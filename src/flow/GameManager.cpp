#include "flow/GameManager.h"

#include <algorithm>

#include "flow/EventObjectDisabler.h"
#include "flow/SaveChapter.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneManager.h"
#include "player/FirstPersonController.h"
#include "ui/GuidanceManager.h"
#include "world/Elvator.h"

namespace tether {

namespace {
constexpr const char* kChapterKey = "chapter";
constexpr const char* kTotalKey = "TotalPassChapter";
} // namespace

Ref<GameManager> GameManager::instance;

void GameManager::setFirstPersonEnabled(bool enabled) {
    if (auto* fpc = Player->getComponent<FirstPersonController>()) fpc->setEnabled(enabled);
}

void GameManager::awake() {
    instance = this;
    setFirstPersonEnabled(false);
    index = PrefStore::getInt(kChapterKey, 0);
    // A stored chapter beyond the scene's lists (7 after the last chapter, or
    // a damaged store) plays the nearest chapter the scene has.
    const size_t lists = std::min(chapters.size(), SpwanPoints.size());
    const int last = lists > 0 ? static_cast<int>(lists) - 1 : 0;
    const int playable = std::clamp(index, 0, last);
    if (playable != index) {
        Log::warning("Stored chapter " + std::to_string(index) +
                     " is not in this scene; playing chapter " + std::to_string(playable));
        index = playable;
    }
    if (index <= 3)
        guideManager->SetGuidues(index);
    else
        guideManager->CloseAllGuidues();
    prepareChapters();
}

void GameManager::prepareChapters() {
    if (index == 0) {
        for (auto& chapter : chapters)
            if (auto* group = chapter->getComponent<SaveChapter>())
                group->AutoDeleteComplete = true;
        return;
    }
    for (size_t i = 0; i < chapters.size(); ++i) {
        if (i >= 4)
            chapters[static_cast<size_t>(index)]->setActive(true);
        else if (static_cast<int>(i) < index)
            chapters[i]->getComponent<SaveChapter>()->AutoComplete = true;
        else
            chapters[i]->getComponent<SaveChapter>()->AutoDeleteComplete = true;
    }
}

void GameManager::start() {
    startRoutine(placePlayer());
}

Routine GameManager::placePlayer() {
    Transform* rig = Player->transform().parent();
    const Transform& spawn = *SpwanPoints.at(static_cast<size_t>(index));
    if (rig) {
        rig->setPosition(spawn.position());
        rig->setRotation(spawn.rotation());
    }
    if (index == 6)
        co_await waitSeconds(2);
    else
        co_await endOfFrame();
    setFirstPersonEnabled(true);
    switch (index) {
    case 2:
        elvator->gotofloorNeg1 = true;
        break;
    case 3:
        elvator->gotofloorPos2 = true;
        break;
    case 6:
        chapters.at(6)->getComponent<EventObjectDisabler>()->DisableObjects();
        elvator->gotofloorNeg2 = true;
        break;
    default:
        break;
    }
}

// A damaged store can hold a negative chapter; it advances as chapter 0 would,
// so that finishing a chapter always moves the player on.
static int storedChapter() {
    return std::max(PrefStore::getInt(kChapterKey, 0), 0);
}

void GameManager::storeNextChapter(int next) {
    PrefStore::setInt(kChapterKey, next);
    if (next >= PrefStore::getInt(kTotalKey, 0)) PrefStore::setInt(kTotalKey, next);
}

void GameManager::load(const char* scene) {
    if (SceneManager* scenes = SceneManager::instance())
        scenes->loadScene(scene);
    else
        Log::error(std::string("No scene manager to load \"") + scene + "\"");
}

void GameManager::ContinueLevel() {
    int next = storedChapter() + 1;
    if (index >= 4) next = std::min(next, 6);
    storeNextChapter(next);
    if (index >= 4) load("MC_maps");
}

void GameManager::MainMenuWithChapterAddtion() {
    int next = storedChapter() + 1;
    if (next >= 8) next = 6;
    storeNextChapter(next);
    load("MainScene");
}

void GameManager::RestartLevel() {
    load("MC_maps");
}

void GameManager::MainMenu() {
    load("MainScene");
}

void GameManager::reflect(TypeBuilder<GameManager>& t) {
    t.field("Player", &GameManager::Player)
        .field("Glass", &GameManager::Glass)
        .field("elvator", &GameManager::elvator)
        .field("index", &GameManager::index)
        .field("SpwanPoints", &GameManager::SpwanPoints)
        .field("chapters", &GameManager::chapters)
        .field("guideManager", &GameManager::guideManager)
        .field("GameComplete", &GameManager::GameComplete)
        .field("GameFailed", &GameManager::GameFailed)
        .field("breakGlass", &GameManager::breakGlass)
        .method("ContinueLevel", &GameManager::ContinueLevel)
        .method("RestartLevel", &GameManager::RestartLevel)
        .method("MainMenu", &GameManager::MainMenu)
        .method("MainMenuWithChapterAddtion", &GameManager::MainMenuWithChapterAddtion);
}

} // namespace tether
