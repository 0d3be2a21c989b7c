#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

/// The interstitial units: a list for the middle-of-play ads, picked at
/// random without repeating the last pick, and three fixed units for level
/// start, win and loss.
class AdDataRotator : public Component {
  public:
    std::vector<std::string> interRotatedData;
    std::string levelStartInter;
    std::string levelWinInter;
    std::string levelLooseInter;

    void awake() override;

    /// The next pick of the rotation; logs "current Ad Placement Index" and
    /// the index. With one entry that entry is picked every time; with none
    /// the pick is empty text and a scene error is logged.
    std::string getMiddleInterData();
    std::string _getLevelStartInter();
    std::string _getLevelWinInter();
    std::string _getLevelLooseInter();
    /// Uniform in [start, end): the end is excluded.
    int randomIndex(int start, int end);

    int placementIndex() const { return currentPlacementIndex; }

    static void reflect(TypeBuilder<AdDataRotator>& t);

  private:
    int currentPlacementIndex = 0;
};

} // namespace tether
