/*
 * Passes each log line to the registered sinks in the order they were added, or to standard error
 * when there are none and the fallback is on. Sinks are held as plain pointers and not owned, so
 * each must be removed before it is destroyed, as LogCapture does in its destructor.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace tether {

namespace {
struct LogState {
    std::vector<LogSink*> sinks;
    bool stderrFallback = true;
};
LogState& state() {
    static LogState s;
    return s;
}
} // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view message) {
    auto& s = state();
    if (s.sinks.empty()) {
        // The precision argument bounds the print, since a string_view need not end in a null
        // character.
        if (s.stderrFallback)
            std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level),
                         static_cast<int>(message.size()), message.data());
        return;
    }
    // Index loop: a sink may add or remove sinks.
    for (size_t i = 0; i < s.sinks.size(); ++i)
        s.sinks[i]->write(level, message);
}

void Log::addSink(LogSink* sink) {
    state().sinks.push_back(sink);
}

void Log::removeSink(LogSink* sink) {
    auto& v = state().sinks;
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::setStderrFallback(bool on) {
    state().stderrFallback = on;
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

// Compares whole lines: "door" does not count a line reading "door opened". contains() follows the
// same rule.
int LogCapture::count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; }));
}

} // namespace tether
