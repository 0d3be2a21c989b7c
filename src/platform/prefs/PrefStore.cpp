/*
 * Routes integer progress reads and writes to one process-wide backend, created on first use as an
 * empty map in memory. `use` swaps that backend and copies nothing across, so values set before
 * the swap are not seen after it. Opening a file does not install it: the caller passes the result
 * to `use`.
 */
#include "platform/prefs/PrefStore.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace tether {

namespace {

class MemoryBackend : public PrefBackend {
  public:
    std::optional<int> read(std::string_view key) override {
        auto it = m_values.find(key);
        if (it == m_values.end()) return std::nullopt;
        return it->second;
    }
    void write(std::string_view key, int value) override { m_values[std::string(key)] = value; }
    std::vector<std::pair<std::string, int>> entries() override {
        return {m_values.begin(), m_values.end()};
    }

  private:
    // The transparent comparator lets `find` take a string_view without building a string, and the
    // map's order gives `entries` its sorting by key.
    std::map<std::string, int, std::less<>> m_values;
};

std::unique_ptr<PrefBackend>& backend() {
    static std::unique_ptr<PrefBackend> b = std::make_unique<MemoryBackend>();
    return b;
}

} // namespace

int PrefStore::getInt(std::string_view key, int defaultValue) {
    return backend()->read(key).value_or(defaultValue);
}

void PrefStore::setInt(std::string_view key, int value) {
    backend()->write(key, value);
    // `write` returns nothing, so the event is sent even when the backend could not save the value
    // to disk.
    if (Trace::enabled())
        Trace::event("\"pref\":" + jsonQuote(key) + ",\"value\":" + std::to_string(value));
}

bool PrefStore::hasKey(std::string_view key) {
    return backend()->read(key).has_value();
}

std::vector<std::pair<std::string, int>> PrefStore::entries() {
    return backend()->entries();
}

void PrefStore::use(std::unique_ptr<PrefBackend> b) {
    backend() = b ? std::move(b) : memory();
}

std::unique_ptr<PrefBackend> PrefStore::memory() {
    return std::make_unique<MemoryBackend>();
}

std::unique_ptr<PrefBackend> PrefStore::openFile(const std::string& path) {
    std::string error;
    if (auto b = openFile(path, error)) return b;
    Log::error("progress store " + path + " cannot be opened (" + error +
               "); progress of this session is kept in memory only");
    return memory();
}

} // namespace tether
