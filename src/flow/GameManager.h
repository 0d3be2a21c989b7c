#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace tether {

template <class T>
class TypeBuilder;
class AudioSource;
class Elvator;
class GuidanceManager;

/// The chapter controller of the game scene. At creation it reads the
/// stored chapter and prepares the level for it; its start routine places
/// the player and hands over control. During play it offers the operations
/// that end a chapter.
class GameManager : public Component {
  public:
    /// The controller of the loaded game scene; set at creation, never cleared.
    static Ref<GameManager> instance;

    /// The player's object (its parent is the rig that spawning moves).
    Ref<GameObject> Player;
    /// Optional breakable glass pane.
    Ref<GameObject> Glass;
    Ref<Elvator> elvator;
    /// The chapter being played: the stored chapter, read once at creation.
    int index = 0;
    /// Player rig pose per chapter.
    std::vector<Ref<Transform>> SpwanPoints;
    /// Chapter objects; 0..3 carry a SaveChapter, 6 an EventObjectDisabler.
    std::vector<Ref<GameObject>> chapters;
    Ref<GuidanceManager> guideManager;
    /// Completion and failure panels, each with a canvas group.
    Ref<GameObject> GameComplete;
    Ref<GameObject> GameFailed;
    /// The drone sound.
    Ref<AudioSource> Drone;
    /// Store key of the one-time turn towards breaking glass.
    std::string breakGlass = "breakGlass";

    void ShowLevelComplete();
    void ShowLevelFailed();
    void ContinueLevel();
    void RestartLevel();
    void MainMenu();
    void MainMenuWithChapterAddtion();
    void Play_Drone_Audio();
    void Stop_Drone_Audio();
    /// Shatters the glass; the first time on this device the player also
    /// turns to face it.
    void BreakGlass();

    void awake() override;
    void start() override;

    static void reflect(TypeBuilder<GameManager>& t);

  private:
    Routine placePlayer();
    void prepareChapters();
    void setFirstPersonEnabled(bool enabled);
    /// Stores the advanced chapter and raises the highest chapter reached.
    static void storeNextChapter(int next);
    static void load(const char* scene);
    /// Makes the panel usable at once and fades it in over 0.5 s.
    static void showPanel(GameObject& panel);
};

} // namespace tether
