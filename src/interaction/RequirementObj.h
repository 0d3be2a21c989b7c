#pragma once
#include <string>

#include "platform/core/DataAsset.h"
#include "player/Item.h"

namespace tether {

/// A requirement record: two action flags and the item it asks for.
class RequirementObj : public DataAsset {
  public:
    bool oneActionComplete = false;
    bool twoActionComplete = false;
    bool RequiredBase = false;
    bool isComplete = false;
    Item* requiredItem = nullptr;
    std::string msgRequiredBase = "Required Key";
    std::string msgActionBase = "Action Required";

    /// Both actions done; the other fields do not count.
    bool CheckForComplete() const { return oneActionComplete && twoActionComplete; }

    static void reflect(TypeBuilder<RequirementObj>& t);
};

} // namespace tether
