/*
 * Supplies interstitial unit ids: fixed ones for level start, win and loss, and a random pick from
 * a list for the middle of play. The pick avoids the index chosen last, which is the only state
 * the methods change.
 */
#include "ads/AdDataRotator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace tether {

// Index 0 counts as already used, so with three entries the first pick is 1 or 2.
void AdDataRotator::awake() {
    currentPlacementIndex = 0;
}

std::string AdDataRotator::getMiddleInterData() {
    const int count = static_cast<int>(interRotatedData.size());
    if (count == 0) {
        Log::error("AdDataRotator on " + gameObject().path() + " has no interstitial units");
        return {};
    }
    // A different index than the last pick needs two entries at least; with
    // one, redrawing would never end.
    int index = 0;
    if (count > 1) {
        // With three entries and a last pick of 2, it draws until it gets 0 or 1; two entries
        // simply alternate. Positions are compared, not texts, so a unit listed twice can still
        // follow itself.
        do {
            index = randomIndex(0, count);
        } while (index == currentPlacementIndex);
    }
    currentPlacementIndex = index;
    Log::info("current Ad Placement Index" + std::to_string(index));
    return interRotatedData[static_cast<size_t>(index)];
}

std::string AdDataRotator::_getLevelStartInter() {
    return levelStartInter;
}
std::string AdDataRotator::_getLevelWinInter() {
    return levelWinInter;
}
std::string AdDataRotator::_getLevelLooseInter() {
    return levelLooseInter;
}

// The end must be exclusive, since getMiddleInterData() passes the list size and uses the result
// as an index.
int AdDataRotator::randomIndex(int start, int end) {
    return Random::range(start, end);
}

void AdDataRotator::reflect(TypeBuilder<AdDataRotator>& t) {
    t.field("interRotatedData", &AdDataRotator::interRotatedData)
        .field("levelStartInter", &AdDataRotator::levelStartInter)
        .field("levelWinInter", &AdDataRotator::levelWinInter)
        .field("levelLooseInter", &AdDataRotator::levelLooseInter)
        .property("currentPlacementIndex", &AdDataRotator::placementIndex)
        .method("getMiddleInterData", &AdDataRotator::getMiddleInterData)
        .method("randomIndex", &AdDataRotator::randomIndex)
        .method("_getLevelStartInter", &AdDataRotator::_getLevelStartInter)
        .method("_getLevelWinInter", &AdDataRotator::_getLevelWinInter)
        .method("_getLevelLooseInter", &AdDataRotator::_getLevelLooseInter);
}

} // namespace tether
