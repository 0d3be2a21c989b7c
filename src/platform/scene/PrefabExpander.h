#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace tether {

class PrefabLibrary;

/// Turns a scene's object list holding prefab instances into plain objects
/// (docs/scene-format.md, "Prefabs"): each instance becomes a copy of its
/// prefab's tree with the instance's own values, overrides, components and
/// children applied, nested instances expanded the same way.
///
/// Two things cannot be written as plain scene data, so the expanded tree
/// carries them in a form the loader alone reads:
/// - each instance root has the key `kInstanceKey`, a list of instance
///   numbers (an instance whose prefab is itself an instance has two), so the
///   loader can label problems and find instance roots;
/// - a reference relative to an instance root gets `kAnchorMark` and the
///   instance's number appended ("Key" becomes "Key\x1f" "3"), so it resolves
///   inside that very instance even where its path in the scene is not unique.
/// Neither can be written by hand: names and paths never hold control
/// characters that survive, and the key is refused in files.
class PrefabExpander {
  public:
    static constexpr const char* kInstanceKey = "\x1finstance";
    static constexpr char kAnchorMark = '\x1f';

    struct Instance {
        std::string prefab; // "Door/Locked"
        std::string file;   // the prefab file as shown in problems
        /// Problems inside it are labelled with the prefab file alone (a
        /// prefab checked on its own), not as an instance in a scene.
        bool standaloneRoot = false;
    };

    /// `label` names the scene in problems; problems are appended.
    PrefabExpander(PrefabLibrary& library, const std::string& label,
                   std::vector<std::string>& problems)
        : m_library(library), m_label(label), m_problems(problems) {}

    /// True when any object of `objects` (at any depth) is an instance.
    static bool hasInstances(const nlohmann::json& objects);
    /// The same for one object of such a list and everything below it.
    static bool holdsInstances(const nlohmann::json& object);

    /// The expanded copy of a scene's `objects` list. Instances that cannot
    /// be made are left out (their problems are reported).
    nlohmann::json expand(const nlohmann::json& objects);

    /// Checking a prefab without a scene: `name` expanded as the only root;
    /// references to scene paths (leading '/') are left unset, since only a
    /// scene can tell whether they resolve.
    nlohmann::json expandStandalone(const std::string& name);

    const std::vector<Instance>& instances() const { return m_instances; }
    /// True when expanding stopped at the most objects a scene may have.
    bool tooManyObjects() const { return m_tooMany; }

    /// Splits an anchored reference into the path inside the instance and
    /// the instance number; false for any other path.
    static bool splitAnchored(std::string_view path, std::string_view& inside, size_t& instance);
    /// `text` without the instance numbers of anchored references, for
    /// problems that quote a reference.
    static void stripAnchors(std::string& text);

  private:
    struct Context {
        int anchor = -1;  // relative references in this text resolve in it; -1: scene text
        std::string path; // scene path of the parent, for problems
        int depth = 0;    // object nesting
    };

    std::optional<nlohmann::json> copyObject(const nlohmann::json& node, const Context& ctx);
    void copyList(const nlohmann::json& list, const Context& ctx, nlohmann::json& out);
    std::optional<nlohmann::json> expandInstance(const nlohmann::json& entry, const Context& ctx);
    void applyEntry(const nlohmann::json& entry, nlohmann::json& tree, int textAnchor,
                    const Context& inside, const std::string& label);
    void applyOverrides(const nlohmann::json& overrides, nlohmann::json& tree, int textAnchor,
                        const std::string& label);
    void applyOverride(const std::string& at, const nlohmann::json& value, nlohmann::json& node,
                       int textAnchor, const std::string& label);
    void rewriteComponent(nlohmann::json& entry, int anchor) const;
    void problem(const std::string& label, const std::string& what);
    size_t countObjects(const nlohmann::json& list, int depth);
    size_t countObject(const nlohmann::json& object, int depth);
    size_t countPrefab(const std::string& name);
    void tooMany();

    PrefabLibrary& m_library;
    const std::string& m_label;
    std::vector<std::string>& m_problems;
    std::vector<Instance> m_instances;
    std::vector<std::string> m_stack;                 // prefabs being expanded, outermost first
    std::unordered_map<std::string, size_t> m_counts; // objects each prefab expands to
    size_t m_objects = 0;
    bool m_standalone = false;
    bool m_tooMany = false;
};

} // namespace tether
