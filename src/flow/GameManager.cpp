/*
 * Carries one chapter from the store into the scene and back. Awake publishes the instance, reads
 * the chapter, brings it into range and sets request flags on the SaveChapter groups; start then
 * runs a routine that moves the player's rig, waits, and gives control back. The operations that
 * end a chapter write the next number to the store and, where a scene is loaded, leave it to the
 * next awake to read it. The index field is what this scene plays and may differ from the stored
 * number.
 */
#include "flow/GameManager.h"

#include <algorithm>
#include <stdexcept>

#include "flow/EventObjectDisabler.h"
#include "flow/SaveChapter.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "player/FirstPersonController.h"
#include "ui/GuidanceManager.h"
#include "world/Elvator.h"

namespace tether {

namespace {
// EventBtn uses the same two key strings, so a change here must be made there too.
constexpr const char* kChapterKey = "chapter";
constexpr const char* kTotalKey = "TotalPassChapter";
} // namespace

Ref<GameManager> GameManager::instance;

namespace {
/// A component the scene must provide; its absence is a scene error, logged
/// by the frame as the hook's failure rather than a crash.
template <class T>
T& required(const Ref<GameObject>& object, const char* type) {
    T* c = object->getComponent<T>();
    if (!c) throw std::runtime_error(object->path() + " has no " + type);
    return *c;
}
} // namespace

void GameManager::setFirstPersonEnabled(bool enabled) {
    if (auto* fpc = Player->getComponent<FirstPersonController>()) fpc->setEnabled(enabled);
}

void GameManager::awake() {
    instance = this;
    // Control stays off until placePlayer has moved the rig and finished its wait.
    setFirstPersonEnabled(false);
    index = PrefStore::getInt(kChapterKey, 0);
    // A stored chapter beyond the scene's lists (7 after the last chapter, or
    // a damaged store) plays the nearest chapter the scene has.
    const size_t lists = std::min(chapters.size(), SpwanPoints.size());
    // With 7 chapters and 7 spawn points the last index is 6, so a stored 7 plays 6 and a stored
    // -2 plays 0. The shorter list sets the limit because the index is used in both.
    const int last = lists > 0 ? static_cast<int>(lists) - 1 : 0;
    const int playable = std::clamp(index, 0, last);
    if (playable != index) {
        Log::warning("Stored chapter " + std::to_string(index) +
                     " is not in this scene; playing chapter " + std::to_string(playable));
        // Only the field is corrected. The store keeps its number, and storedChapter later counts
        // on from that.
        index = playable;
    }
    if (index <= 3)
        guideManager->SetGuidues(index);
    else
        guideManager->CloseAllGuidues();
    prepareChapters();
}

void GameManager::prepareChapters() {
    // Chapter 0 is a fresh start: each group found gets a reset request, and a chapter object
    // without a SaveChapter is passed over.
    if (index == 0) {
        for (auto& chapter : chapters)
            if (auto* group = chapter->getComponent<SaveChapter>())
                group->AutoDeleteComplete = true;
        return;
    }
    // Earlier chapters are replayed, the current and later ones reset. For index 2, chapters 0 and
    // 1 get AutoComplete while 2 and 3 get AutoDeleteComplete. From index 4 on, all of the first
    // four are replayed. These are only requests; SaveChapter::update carries them out.
    for (size_t i = 0; i < chapters.size(); ++i) {
        if (i >= 4)
            chapters[static_cast<size_t>(index)]->setActive(true);
        else if (static_cast<int>(i) < index)
            required<SaveChapter>(chapters[i], "SaveChapter").AutoComplete = true;
        else
            required<SaveChapter>(chapters[i], "SaveChapter").AutoDeleteComplete = true;
    }
}

void GameManager::start() {
    startRoutine(placePlayer());
}

Routine GameManager::placePlayer() {
    // The rig is moved rather than the player, so the player keeps its local offset within it.
    Transform* rig = Player->transform().parent();
    const Transform& spawn = *SpwanPoints.at(static_cast<size_t>(index));
    if (rig) {
        rig->setPosition(spawn.position());
        rig->setRotation(spawn.rotation());
    } else {
        // The chapter still starts; the player just stays where the scene put it.
        Log::error(Player->path() + " has no parent rig to place at the spawn point");
    }
    // The rest of the routine resumes at the end of the frame, or after 2 seconds for chapter 6,
    // so control and the elevator flags come after the placement.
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
        // A missing chapter 6 object or component throws here, before the elevator is given its
        // floor; the player already has control by then.
        required<EventObjectDisabler>(chapters.at(6), "EventObjectDisabler").DisableObjects();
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
    // The total is only ever raised: with a total of 6, storing 3 leaves it at 6, so replaying an
    // early chapter loses no progress.
    if (next >= PrefStore::getInt(kTotalKey, 0)) PrefStore::setInt(kTotalKey, next);
}

void GameManager::load(const char* scene) {
    if (SceneManager* scenes = SceneManager::instance())
        scenes->loadScene(scene);
    else
        Log::error(std::string("No scene manager to load \"") + scene + "\"");
}

// Below chapter 4 this only advances the store and play goes on in the loaded scene; from chapter
// 4 on it also reloads the game scene.
void GameManager::ContinueLevel() {
    int next = storedChapter() + 1;
    // Chapter 6 is the highest this path stores: a stored 6 would become 7 and is held at 6, so
    // chapter 6 is played again.
    if (index >= 4) next = std::min(next, 6);
    storeNextChapter(next);
    if (index >= 4) load("MC_maps");
}

void GameManager::MainMenuWithChapterAddtion() {
    int next = storedChapter() + 1;
    // Here 7 may be stored, unlike in ContinueLevel. Finishing once more from 7 gives 8, which
    // wraps back to 6.
    if (next >= 8) next = 6;
    storeNextChapter(next);
    load("MainScene");
}

// The store is left alone, so awake reads the same stored number again, which ContinueLevel may
// already have advanced.
void GameManager::RestartLevel() {
    load("MC_maps");
}

void GameManager::MainMenu() {
    load("MainScene");
}

void GameManager::showPanel(GameObject& panel) {
    auto* group = panel.getComponent<CanvasGroup>();
    // Thrown before anything changes, so a panel without the group stays as it was.
    if (!group) throw std::runtime_error(panel.path() + " has no CanvasGroup");
    group->blocksRaycasts = true;
    group->interactable = true;
    // The tween is started on the group itself, which is what makes the casts from Object back to
    // CanvasGroup valid.
    Tweens::floatTo(
        *group, [](Object& o) { return static_cast<CanvasGroup&>(o).alpha; },
        [](Object& o, float a) { static_cast<CanvasGroup&>(o).alpha = a; }, 1.0f, 0.5f);
}

void GameManager::ShowLevelComplete() {
    showPanel(*GameComplete);
}

void GameManager::ShowLevelFailed() {
    showPanel(*GameFailed);
}

void GameManager::Play_Drone_Audio() {
    Drone->Play();
}

void GameManager::Stop_Drone_Audio() {
    Drone->Stop();
}

void GameManager::BreakGlass() {
    GameObject* glass = Glass.get();
    // The glass is optional, so a scene without it makes this call do nothing.
    if (!glass) return;
    for (Rigidbody* shard : glass->getComponentsInChildren<Rigidbody>()) {
        if (auto* renderer = shard->getComponent<MeshRenderer>()) renderer->setEnabled(true);
        // Must come before addForce: a kinematic body does not respond to an impulse. Each shard
        // is pushed along its own right axis with a random strength between 3 and 7.
        shard->setIsKinematic(false);
        const float size = Random::range(3.0f, 7.0f);
        shard->addForce(shard->transform().right() * size, ForceMode::Impulse);
    }
    // The whole pane is hidden as the shards become visible, so the two are not drawn over each
    // other.
    if (Transform* pane = glass->transform().find("@Glass (single mesh)"))
        pane->gameObject().setActive(false);
    // Any nonzero value means the turn has been made. Later breaks still scatter the shards but
    // leave the player's view alone.
    if (PrefStore::getInt(breakGlass, 0) != 0) return;
    Transform* lookAt = glass->transform().find("LookAt");
    if (!lookAt) throw std::runtime_error(glass->path() + " has no child LookAt");
    Player->transform().lookAt(lookAt->position());
    // Written after the turn, so a missing LookAt, which throws above, leaves the key unset and
    // the next break tries again.
    PrefStore::setInt(breakGlass, 1);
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
        .field("Drone", &GameManager::Drone)
        .field("breakGlass", &GameManager::breakGlass)
        .method("ShowLevelComplete", &GameManager::ShowLevelComplete)
        .method("ShowLevelFailed", &GameManager::ShowLevelFailed)
        .method("ContinueLevel", &GameManager::ContinueLevel)
        .method("RestartLevel", &GameManager::RestartLevel)
        .method("MainMenu", &GameManager::MainMenu)
        .method("MainMenuWithChapterAddtion", &GameManager::MainMenuWithChapterAddtion)
        .method("Play_Drone_Audio", &GameManager::Play_Drone_Audio)
        .method("Stop_Drone_Audio", &GameManager::Stop_Drone_Audio)
        .method("BreakGlass", &GameManager::BreakGlass);
}

} // namespace tether
