/*
 * Detects changed files by comparing a stored snapshot of times and sizes with a fresh one. The
 * constructor takes the first snapshot, so files already present then are not reported. poll
 * returns nothing until the interval has passed; pollNow compares at once, stores the new snapshot
 * and restarts the interval.
 */
#include "platform/scene/ContentWatcher.h"

namespace tether {

namespace fs = std::filesystem;

ContentWatcher::ContentWatcher(std::vector<std::string> roots, std::chrono::milliseconds interval)
    : m_roots(std::move(roots)), m_interval(interval), m_last(std::chrono::steady_clock::now()),
      m_files(snapshot()) {}

std::map<std::string, ContentWatcher::Stamp> ContentWatcher::snapshot() const {
    std::map<std::string, Stamp> files;
    auto add = [&](const fs::path& p) {
        std::error_code ec;
        Stamp s;
        s.time = fs::last_write_time(p, ec);
        // A file whose time or size cannot be had is left out, so one deleted during the walk
        // counts as gone and does not end the scan.
        if (ec) return;
        s.size = fs::file_size(p, ec);
        if (ec) return;
        files[p.string()] = s;
    };
    for (const std::string& root : m_roots) {
        std::error_code ec;
        if (fs::is_directory(root, ec)) {
            for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end;
                 it.increment(ec))
                if (it->is_regular_file(ec)) add(it->path());
        } else {
            add(root);
        }
    }
    return files;
}

std::vector<std::string> ContentWatcher::poll() {
    if (std::chrono::steady_clock::now() - m_last < m_interval) return {};
    return pollNow();
}

std::vector<std::string> ContentWatcher::pollNow() {
    m_last = std::chrono::steady_clock::now();
    std::map<std::string, Stamp> now = snapshot();
    std::vector<std::string> changed;
    for (const auto& [file, stamp] : now) {
        auto it = m_files.find(file);
        if (it == m_files.end() || !(it->second == stamp)) changed.push_back(file);
    }
    for (const auto& [file, stamp] : m_files)
        if (!now.count(file)) changed.push_back(file);
    m_files = std::move(now);
    return changed;
}

} // namespace tether
