/*
 * Schedules interstitials by the game clock and the play state. One instance takes charge on
 * waking; its start finds the rotator and the controller, picks a unit, asks for a first ad and
 * sets the timer. From then on update and showMidInterAd meet in showAndRotate, which shows the
 * unit set earlier and lines up the next one, while level events go through showLevelInter, which
 * sets the unit before showing. Both paths share the single unit held by the ad service, so the
 * order of the set, load and show calls matters.
 */
#include "ads/AdManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace tether {

Ref<AdManager> AdManager::_Instance;

void AdManager::awake() {
    if (!_Instance) {
        _Instance = this;
    } else if (_Instance.get() != this) {
        // The first one awake keeps the role. The flag stops a second one in start and update,
        // should either still run after destroy was asked for.
        m_duplicate = true;
        Engine::current().destroy(gameObject());
    }
}

void AdManager::start() {
    if (m_duplicate) return;
    if (!adRotator) adRotator = gameObject().getComponentInChildren<AdDataRotator>();
    if (!adController) adController = gameObject().getComponentInChildren<AdController>();
    offset = Random::range(adsClamp.x, adsClamp.y);
    // Measured from this moment: starting at 12 s with a drawn offset of 40 puts the first timed
    // show at 52 s.
    nextAdTime += Time::timeExact() + offset;
    currentGameState = GameState::Playing;
    if (adController) {
        chooseNextUnit();
        adController->InitializeRewardedInterstitialAds();
        adController->ShowInterstitial();
    }
    invoke("firstGameInvoke", 5);
}

void AdManager::update() {
    if (m_duplicate || !useTimedAds || currentGameState != GameState::Playing) return;
    const double now = Time::timeExact();
    if (now <= nextAdTime + Time::kEpsilon) return;
    offset = Random::range(adsClamp.x, adsClamp.y);
    // Counts from now, not from the missed due time, so a late frame or a spell outside Playing
    // leads to one show and not a burst. Due at 52 but reached at 70, an offset of 35 gives 105.
    nextAdTime = now + offset;
    showAndRotate();
}

void AdManager::firstGameInvoke() {
    if (adController) adController->ShowInterstitial();
}

// Shows the unit chosen before, then chooses the next one: the ad service
// loads it when the ad just shown is dismissed.
void AdManager::showAndRotate() {
    if (!adController) return;
    adController->ShowInterstitial();
    chooseNextUnit();
    adController->InitializeRewardedInterstitialAds();
}

// An empty rotation gives no unit: the ad service keeps the one it has
// rather than loading nothing from then on.
void AdManager::chooseNextUnit() {
    // Callers check adController first; only the rotator is tested here.
    if (!adRotator) return;
    std::string unit = adRotator->getMiddleInterData();
    if (!unit.empty()) adController->setMidInterAdUnitId(std::move(unit));
}

// Switches to the level's unit first: it shows only if loaded earlier.
void AdManager::showLevelInter(const std::string& adUnit) {
    if (!adController) return;
    adController->setMidInterAdUnitId(adUnit);
    adController->InitializeRewardedInterstitialAds();
    adController->ShowInterstitial();
}

void AdManager::showMidInterAd() {
    showAndRotate();
}
void AdManager::showLevelStartInter() {
    if (adRotator) showLevelInter(adRotator->_getLevelStartInter());
}
void AdManager::showLevelWinInter() {
    if (adRotator) showLevelInter(adRotator->_getLevelWinInter());
}
void AdManager::showLevelLooseInter() {
    if (adRotator) showLevelInter(adRotator->_getLevelLooseInter());
}

void AdManager::startPlay() {
    currentGameState = GameState::Playing;
}
void AdManager::endPlaying() {
    currentGameState = GameState::End;
}
bool AdManager::isPlaying() {
    return currentGameState == GameState::Playing;
}

// Asks the rotator for a new pick; it does not report the unit now set in the ad service.
std::string AdManager::getMiddleInterData() {
    return adRotator ? adRotator->getMiddleInterData() : std::string();
}
std::string AdManager::getLevelStartInterData() {
    return adRotator ? adRotator->_getLevelStartInter() : std::string();
}
std::string AdManager::getLevelWinInterData() {
    return adRotator ? adRotator->_getLevelWinInter() : std::string();
}
std::string AdManager::getLevelLooseInterData() {
    return adRotator ? adRotator->_getLevelLooseInter() : std::string();
}

void AdManager::reflect(TypeBuilder<AdManager>& t) {
    // nextAdTime goes out as a property through nextAdDue, since the field itself is a private
    // double.
    t.field("adRotator", &AdManager::adRotator)
        .field("adController", &AdManager::adController)
        .field("useTimedAds", &AdManager::useTimedAds)
        .field("adsClamp", &AdManager::adsClamp)
        .field("offset", &AdManager::offset)
        .field("currentGameState", &AdManager::currentGameState)
        .property("nextAdTime", &AdManager::nextAdDue)
        .method("showMidInterAd", &AdManager::showMidInterAd)
        .method("showLevelStartInter", &AdManager::showLevelStartInter)
        .method("showLevelWinInter", &AdManager::showLevelWinInter)
        .method("showLevelLooseInter", &AdManager::showLevelLooseInter)
        .method("startPlay", &AdManager::startPlay)
        .method("endPlaying", &AdManager::endPlaying)
        .method("isPlaying", &AdManager::isPlaying)
        .method("getMiddleInterData", &AdManager::getMiddleInterData)
        .method("getLevelStartInterData", &AdManager::getLevelStartInterData)
        .method("getLevelWinInterData", &AdManager::getLevelWinInterData)
        .method("getLevelLooseInterData", &AdManager::getLevelLooseInterData)
        .method("firstGameInvoke", &AdManager::firstGameInvoke);
}

} // namespace tether
