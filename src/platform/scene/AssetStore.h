#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/DataAsset.h"

namespace tether {

class TypeInfo;
class ValueResolver;

/// Every data asset of the run. Assets are created once and never freed
/// before the store goes away, so raw asset pointers in components stay
/// valid and run-time changes (an item's count) survive scene reloads.
///
/// Two kinds of asset: scene-local ones (the scene file's "assets", keyed by
/// scene file and name) and shared ones, one file each under the assets
/// folder: "Item/Key1" is assets/Item/Key1.json holding
/// {"type": "Item", "fields": {...}}, read the first time it is named.
class AssetStore {
  public:
    /// `assetsDir` empty: contentRoot() + "/assets".
    explicit AssetStore(std::string assetsDir = {});
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    /// The store the live resolver asks (the most recently made one).
    static AssetStore* current();

    /// Looks in the active scene's assets, then the shared files; problems
    /// reading a file are logged as errors.
    DataAsset* find(std::string_view name);
    /// A shared asset, read from its file on first use. Problems go to
    /// `problems` (one located line each); null when it cannot be had.
    DataAsset* findShared(std::string_view name, std::vector<std::string>& problems);
    DataAsset* findLocal(std::string_view sceneKey, std::string_view name) const;

    /// Scene-local assets: the loader creates them, fills them and commits
    /// them when the scene loads; an uncommitted asset is never found again.
    DataAsset* createLocal(const TypeInfo& type, std::string name);
    void commitLocal(const std::string& sceneKey, DataAsset* asset);

    void setActiveScene(std::string sceneKey) { m_activeScene = std::move(sceneKey); }
    const std::string& activeScene() const { return m_activeScene; }
    const std::string& assetsDir() const { return m_dir; }

    /// Every usable asset read so far with where it was read from
    /// ("<file>: asset <name>"), for checks that look past the data.
    std::vector<std::pair<std::string, DataAsset*>> placedAssets() const;

    /// Every shared asset name under the assets folder ("Item/Key1"), sorted.
    std::vector<std::string> sharedNames() const;
    /// True for names that may name a file: letters, digits, '_', '-', ' ',
    /// '.', and '/' between parts; no "..", no leading '/'.
    static bool isValidName(std::string_view name);

    /// Reads an asset definition {"type", "fields"} into a new asset (shared
    /// by the scene loader and the file reader).
    DataAsset* build(const nlohmann::json& def, const std::string& name, const std::string& where,
                     std::vector<std::string>& problems);
    /// Reads a shared asset file into `name`'s asset; false with problems.
    bool loadSharedFile(const std::string& name, std::vector<std::string>& problems);
    /// Fills a built asset's fields; `where` prefixes each problem.
    static void readAssetFields(DataAsset& asset, const nlohmann::json& def,
                                const std::string& where, ValueResolver& resolver,
                                std::vector<std::string>& problems);

  private:
    std::string m_dir;
    std::string m_activeScene;
    std::vector<std::unique_ptr<DataAsset>> m_owned;
    std::map<std::string, DataAsset*, std::less<>> m_shared;
    std::map<std::string, bool, std::less<>> m_sharedFailed;
    std::map<std::pair<std::string, std::string>, DataAsset*, std::less<>> m_local;
    AssetStore* m_previous = nullptr;
};

} // namespace tether
