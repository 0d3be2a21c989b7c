#pragma once
#include <string>

#include "platform/core/Object.h"

namespace tether {

/// A designer-made data object stored with the game content and shared by
/// reference (items, requirements, guide pages, clips, sprites). Assets live
/// for the whole run: run-time changes to them last until the game exits.
class DataAsset : public Object {
  public:
    /// The asset's key, e.g. "Item/Key1".
    const std::string& assetName() const { return m_assetName; }
    void setAssetName(std::string name) { m_assetName = std::move(name); }

  private:
    std::string m_assetName;
};

} // namespace tether
