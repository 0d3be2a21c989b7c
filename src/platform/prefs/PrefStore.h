#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tether {

/// Where stored progress lives: a SQLite file, or memory for runs and tests.
class PrefBackend {
  public:
    virtual ~PrefBackend() = default;
    virtual std::optional<int> read(std::string_view key) = 0;
    virtual void write(std::string_view key, int value) = 0;
    /// Every stored key with its value, by key.
    virtual std::vector<std::pair<std::string, int>> entries() = 0;
};

/// The device's persistent store of 32-bit integers under string keys. Four
/// operations; no key is ever deleted. Every write is traced.
class PrefStore {
  public:
    static int getInt(std::string_view key, int defaultValue);
    static int getInt(std::string_view key) { return getInt(key, 0); }
    static void setInt(std::string_view key, int value);
    static bool hasKey(std::string_view key);
    /// Every stored key with its value, by key (what a recorded session
    /// starts from).
    static std::vector<std::pair<std::string, int>> entries();

    /// Replaces the backend (the default is an empty in-memory store; null
    /// brings that back).
    static void use(std::unique_ptr<PrefBackend> backend);
    static std::unique_ptr<PrefBackend> memory();
    /// Opens (or creates) a SQLite store. A file that is not a readable store
    /// is moved aside under a new name, reported once in the log, and a fresh
    /// store takes its place: nothing is overwritten. Null, with the reason in
    /// `error`, only when no store can be made at that path at all (a missing
    /// folder, no permission).
    static std::unique_ptr<PrefBackend> openFile(const std::string& path, std::string& error);
    /// As above; when no store can be made, logs why and plays on from memory.
    static std::unique_ptr<PrefBackend> openFile(const std::string& path);
};

} // namespace tether
