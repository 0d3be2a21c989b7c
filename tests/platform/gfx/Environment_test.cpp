// A scene's "environment": what it sets and how bad values are reported.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/gfx/Environment.h"

namespace tether {
namespace {

TEST(Environment, ReadsWhatIsGivenAndKeepsTheRest) {
    EnvironmentSettings e;
    std::vector<std::string> problems;
    // A density of 0 is the lowest accepted value, so it must be stored without a problem being
    // reported.
    readEnvironment(nlohmann::json::parse(R"({"ambientColor": [0.1, 0.2, 0.3], "fogDensity": 0,
        "flashlight": {"intensity": 3}})"),
                    "S.json", e, problems);
    EXPECT_TRUE(problems.empty());
    // Three components are enough for a colour; alpha is filled in as 1.
    EXPECT_EQ(e.ambientColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(e.fogDensity, 0);
    EXPECT_EQ(e.fogColor, EnvironmentSettings{}.fogColor);
    // An object instead of true or false leaves the flashlight on, and the range it does not name
    // keeps its default.
    EXPECT_TRUE(e.flashlight);
    EXPECT_EQ(e.flashlightIntensity, 3);
    EXPECT_EQ(e.flashlightRange, EnvironmentSettings{}.flashlightRange);

    // Reads into the same settings, so it has to clear the flashlight that the first read left on.
    readEnvironment(nlohmann::json::parse(R"({"flashlight": false})"), "S.json", e, problems);
    EXPECT_FALSE(e.flashlight);
}

TEST(Environment, EachBadValueIsOneProblemAtItsPlace) {
    // One faulty document and the start of the message it must give. The document is the value of
    // "environment" itself, which is why the array in the first case is reported without a key.
    struct Case {
        const char* json;
        const char* problem;
    };
    const Case cases[] = {
        {R"([1, 2])", "S.json: environment: expected an object"},
        {R"({"fogDensity": -1})", "S.json: environment.fogDensity: expected a number >= 0"},
        {R"({"fogDensity": "thick"})", "S.json: environment.fogDensity: expected a number >= 0"},
        {R"({"ambientColor": [1, 1]})", "S.json: environment.ambientColor: expected a colour"},
        {R"({"fogColor": [1, -1, 0]})", "S.json: environment.fogColor: expected a colour"},
        {R"({"glow": 1})", "S.json: environment: unknown key \"glow\""},
        {R"({"flashlight": 2})",
         "S.json: environment.flashlight: expected false, true or an object"},
        {R"({"flashlight": {"range": -3}})",
         "S.json: environment.flashlight.range: expected a number >= 0"},
        {R"({"flashlight": {"beam": 1}})", "S.json: environment.flashlight: unknown key \"beam\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EnvironmentSettings e;
        std::vector<std::string> problems;
        readEnvironment(nlohmann::json::parse(c.json), "S.json", e, problems);
        // Fatal, because the next line reads problems[0]; a failure here also ends the loop.
        ASSERT_EQ(problems.size(), 1u);
        // rfind from position 0 can match only at the start, so this is a prefix test and the
        // message may continue after the expected text.
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    }
}

} // namespace
} // namespace tether
