#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tether {

/// Notices edits to content files while the game runs: a snapshot of every
/// file's modification time and size under some files and folders, compared
/// again at most every `interval` of wall time. For designers' hot reload.
class ContentWatcher {
  public:
    explicit ContentWatcher(std::vector<std::string> roots,
                            std::chrono::milliseconds interval = std::chrono::milliseconds(250));

    /// The files that changed, appeared or went since the last look (empty
    /// when it is not time to look yet).
    std::vector<std::string> poll();
    /// Looks now, whatever the time.
    std::vector<std::string> pollNow();

  private:
    struct Stamp {
        std::filesystem::file_time_type time{};
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> snapshot() const;

    std::vector<std::string> m_roots;
    std::chrono::milliseconds m_interval;
    std::chrono::steady_clock::time_point m_last;
    std::map<std::string, Stamp> m_files;
};

} // namespace tether
