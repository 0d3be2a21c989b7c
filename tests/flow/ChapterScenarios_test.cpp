// The shipped chapter scenarios, run in-process so that their store writes
// and scene loads can be read: an expect step cannot see the store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "game/RegisterTypes.h"

namespace tether {
namespace {

using json = nlohmann::json;

/// "key=value" for every write of the given keys and "@scene" for every load,
/// in trace order.
std::vector<std::string> progress(const char* name, const std::vector<std::string>& keys) {
    registerAllTypes();
    std::vector<std::string> out;
    std::string error;
    app::RunSettings s;
    s.traceLine = [&](const std::string& l) {
        const json line = json::parse(l);
        if (line.contains("scene")) out.push_back("@" + line["scene"].get<std::string>());
        if (line.contains("pref"))
            for (const std::string& k : keys)
                if (line["pref"] == k)
                    out.push_back(k + "=" + std::to_string(line["value"].get<int>()));
    };
    s.errorLine = [&](const std::string& l) { error = l; };
    const int exit =
        app::runScenarioFile(std::string(TETHER_SOURCE_DIR) + "/content/scenarios/" + name, s);
    EXPECT_EQ(exit, 0) << error;
    return out;
}

TEST(ChapterScenarios, AdvancingWritesTheChapterKeysAndLoadsOnlyWhereDue) {
    const std::vector<std::string> keys = {"chapter", "TotalPassChapter"};
    struct Case {
        const char* scenario;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Chapter 2: no cap, no reload; each call adds 1.
        {"chapters_continue_early.json",
         {"@MC_maps", "chapter=3", "TotalPassChapter=3", "chapter=4", "TotalPassChapter=4"}},
        // Chapter 6: capped at 6, then the game scene reloads.
        {"chapters_continue_last.json",
         {"@MC_maps", "chapter=6", "TotalPassChapter=6", "@MC_maps"}},
        {"chapters_main_menu_after_last.json",
         {"@MC_maps", "chapter=7", "TotalPassChapter=7", "@MainScene"}},
        // A stored 7 falls back to 6; the highest chapter reached stays 7.
        {"chapters_main_menu_wraps.json", {"@MC_maps", "chapter=6", "@MainScene"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        EXPECT_EQ(progress(c.scenario, keys), c.expected);
    }
}

TEST(ChapterScenarios, TheGlassLookIsStoredOnce) {
    EXPECT_EQ(progress("chapters_glass_once.json", {"breakGlass"}),
              (std::vector<std::string>{"@MC_maps", "breakGlass=1", "@MC_maps"}));
    EXPECT_EQ(progress("chapters_glass_seen_before.json", {"breakGlass"}),
              (std::vector<std::string>{"@MC_maps"}));
}

// The elevator's markers replay at start, before any group takes its first
// per-frame step; the groups then go in their frame order.
TEST(ChapterScenarios, MarkersOfChapterThreeAreWrittenInFrameOrder) {
    EXPECT_EQ(progress("chapters_start_3.json",
                       {"elevator_1", "elevator_2", "elevator_3", "ch0_a", "ch0_b", "ch1_a",
                        "ch1_b", "ch2_a", "ch2_b", "ch3_a", "ch3_b", "ch0_off"}),
              (std::vector<std::string>{"@MC_maps", "elevator_1=1", "elevator_2=1", "elevator_3=1",
                                        "ch0_a=1", "ch0_b=1", "ch1_a=1", "ch1_b=1", "ch2_a=1",
                                        "ch2_b=1", "ch3_a=0", "ch3_b=0"}));
}

} // namespace
} // namespace tether
