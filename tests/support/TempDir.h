#pragma once
// A fresh folder under the system's temporary folder, removed afterwards.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/UniqueName.h"

namespace tether::testing {

class TempDir {
  public:
    TempDir() {
        static std::atomic<int> counter{0};
        m_path = std::filesystem::temp_directory_path() /
                 ("tether-test-" + processTag() + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }
    /// Writes `text` to `relative` (folders made as needed); returns the full path.
    std::string write(const std::string& relative, const std::string& text) const {
        const auto p = m_path / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

  private:
    std::filesystem::path m_path;
};

} // namespace tether::testing
