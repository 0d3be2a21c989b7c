#pragma once
#include <cstdint>
#include <string>

#include "ads/AdController.h"
#include "ads/AdDataRotator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

enum class GameState : int32_t { Wait = 0, Playing = 1, End = 2 };

/// The interstitial scheduler: once play has started, shows an interstitial
/// after a random delay from `adsClamp`, again and again, and offers the
/// middle-of-play, level start, win and loss interstitials to designer-wired
/// events. Before each show it tells the ad service which unit to use.
class AdManager : public Component {
  public:
    /// The scheduler in charge: the first one created.
    static Ref<AdManager> _Instance;

    Ref<AdDataRotator> adRotator;   // looked up at start when empty
    Ref<AdController> adController; // looked up at start when empty
    bool useTimedAds = false;
    Vec2 adsClamp{30, 60}; // shortest and longest delay between timed shows, seconds
    float offset = 0;      // the delay drawn last
    GameState currentGameState = GameState::Wait;

    void awake() override;
    void start() override;
    void update() override;

    void showMidInterAd();
    void showLevelStartInter();
    void showLevelWinInter();
    void showLevelLooseInter();
    void startPlay();
    void endPlaying();
    bool isPlaying();
    std::string getMiddleInterData();
    std::string getLevelStartInterData();
    std::string getLevelWinInterData();
    std::string getLevelLooseInterData();

    /// The second show at start, 5 s after the first.
    void firstGameInvoke();

    /// When the next timed interstitial is due, on the game clock.
    float nextAdDue() const { return static_cast<float>(nextAdTime); }

    static void reflect(TypeBuilder<AdManager>& t);

  private:
    void showAndRotate();
    void chooseNextUnit();
    void showLevelInter(const std::string& adUnit);

    // Kept in double precision so that the strict "later than" test is not
    // decided by float rounding of the clock.
    double nextAdTime = 0;
    bool m_duplicate = false;
};

} // namespace tether
