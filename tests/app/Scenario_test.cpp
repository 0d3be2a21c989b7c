/*
 * Runs valuesMatch over pairs of JSON texts, an actual value and an expected one, with a tolerance
 * of 1e-5.
 */
#include "app/Scenario.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tether::app {
namespace {

using json = nlohmann::json;

TEST(ScenarioValues, ReferencesMayBeExpectedAsSceneDataWritesThem) {
    struct Case {
        const char* actual;
        const char* expected;
        bool match;
    };
    // An expected object stands for its "asset" or "ref" string. A "type" next to "ref" is
    // ignored, but another key such as "extra" spoils the match. Arrays apply this per element.
    const Case cases[] = {
        {R"("Sprite/Key")", R"({"asset": "Sprite/Key"})", true},
        {R"("Sprite/Key")", R"({"asset": "Sprite/Door"})", false},
        {R"("/Canvas/Hint")", R"({"ref": "/Canvas/Hint"})", true},
        {R"("/Canvas/Hint")", R"({"ref": "/Canvas/Hint", "type": "InGameGuide"})", true},
        {R"("/Canvas/Hint")", R"({"ref": "/Canvas/Top"})", false},
        {R"(null)", R"({"ref": null})", true},
        {R"(["/A", "/B"])", R"([{"ref": "/A"}, {"ref": "/B"}])", true},
        {R"("/A")", R"({"ref": "/A", "extra": 1})", false},
        {R"("/A")", R"("/A")", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valuesMatch(json::parse(c.actual), json::parse(c.expected), 1e-5), c.match)
            << c.actual << " vs " << c.expected;
}

} // namespace
} // namespace tether::app
