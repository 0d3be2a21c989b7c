/*
 * Maps prefab names to JSON files below one folder and caches the outcome of each lookup, either
 * the parsed object or a one-line error. Lookup and path building do not check the name, so a
 * caller has to pass it through the validity check first. Listing walks the disk separately and
 * leaves the cache alone.
 */
#include "platform/scene/PrefabLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/reflect/JsonText.h"

namespace tether {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxNameLength = 200;

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

} // namespace

// `segmentStart` is true while the current segment is still empty, so "Door//Locked" fails at the
// second '/' and "Door/" fails at the end.
bool PrefabLibrary::isValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    bool segmentStart = true;
    for (const char c : name) {
        if (c == '/') {
            if (segmentStart) return false; // leading '/' or "//"
            segmentStart = true;
        } else if (isNameChar(c)) {
            segmentStart = false;
        } else {
            return false;
        }
    }
    return !segmentStart; // no trailing '/'
}

std::string PrefabLibrary::fileOf(std::string_view name) const {
    return m_dir + "/" + std::string(name) + ".json";
}

// The entry is inserted before the file is read, so a failure is cached too and not retried. The
// returned reference survives later insertions, since unordered_map never moves its elements.
PrefabLibrary::Entry& PrefabLibrary::get(const std::string& name) {
    auto [it, fresh] = m_cache.try_emplace(name);
    Entry& e = it->second;
    if (!fresh) return e;
    const std::string file = fileOf(name);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        e.error = fs::exists(file, ec) ? "not a prefab file (a folder or a device)"
                                       : "no such prefab file";
        return e;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        e.error = "the prefab file cannot be read";
        return e;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!parseJsonText(text.str(), e.root, error)) {
        e.error = error;
        e.root = nullptr;
        return e;
    }
    if (!e.root.is_object()) {
        e.error = "a prefab file holds one object, {\"name\": ..., ...}";
        e.root = nullptr;
        return e;
    }
    e.ok = true;
    return e;
}

std::vector<std::string> PrefabLibrary::names() const {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(m_dir, ec)) return out;
    // An error while advancing ends the walk, and the names found so far are still returned.
    for (fs::recursive_directory_iterator it(m_dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path rel = it->path().lexically_relative(m_dir);
        rel.replace_extension();
        // generic_string() writes '/' on every platform, matching the separator names use.
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace tether
