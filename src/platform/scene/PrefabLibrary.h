#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace tether {

/// The prefab files of a content folder: "Door/Locked" is
/// <dir>/Door/Locked.json, holding one object in the scene object format.
/// Each file is read and parsed once per library; a library lives for one
/// scene load (or one check), so a level with hundreds of instances reads
/// each prefab once and an edited file is seen by the next load.
class PrefabLibrary {
  public:
    explicit PrefabLibrary(std::string dir) : m_dir(std::move(dir)) {}

    struct Entry {
        bool ok = false;
        nlohmann::json root; // the prefab's object when ok
        std::string error;   // why not, one line
        bool reported = false;
    };
    /// The prefab `name` (a valid name); read on first use.
    Entry& get(const std::string& name);

    /// True for names that name a file under the folder: segments of
    /// letters, digits, '_' and '-' separated by '/'; never "..", a leading
    /// '/' or an extension.
    static bool isValidName(std::string_view name);
    /// The file `name` is read from.
    std::string fileOf(std::string_view name) const;
    const std::string& dir() const { return m_dir; }
    /// Every file under the folder ending in .json, as a name ("Door/Locked";
    /// possibly not a valid one), sorted.
    std::vector<std::string> names() const;

  private:
    std::string m_dir;
    std::unordered_map<std::string, Entry> m_cache;
};

} // namespace tether
