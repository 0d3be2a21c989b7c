#pragma once
// Records the trace (ad SDK calls and reports) with the game time of each
// line, for tests of the ad service and its users.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/adsdk/AdSdkSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace tether::testing {

struct AdTrace : TraceSink {
    AdTrace() { Trace::setSink(this); }
    ~AdTrace() override { Trace::setSink(nullptr); }
    void event(std::string_view members) override {
        Engine* e = Engine::currentOrNull();
        lines.push_back({e ? e->time() : 0.0, std::string(members)});
    }
    struct Line {
        double time;
        std::string text;
    };
    /// Lines containing `text`, in order.
    std::vector<Line> matching(std::string_view text) const {
        std::vector<Line> out;
        for (auto& l : lines)
            if (l.text.find(text) != std::string::npos) out.push_back(l);
        return out;
    }
    int count(std::string_view text) const { return static_cast<int>(matching(text).size()); }
    bool has(std::string_view text) const { return count(text) > 0; }
    void clear() { lines.clear(); }
    std::vector<Line> lines;
};

/// Log lines that contain `text` anywhere.
inline int countContaining(const LogCapture& log, std::string_view text) {
    int n = 0;
    for (auto& l : log.lines)
        n += l.text.find(text) != std::string::npos;
    return n;
}

/// Applies simulator settings, failing the test on a bad one.
inline void configureSdk(const char* json) {
    std::string error;
    ASSERT_TRUE(configureAdSimulator(json, error)) << error;
}

} // namespace tether::testing
