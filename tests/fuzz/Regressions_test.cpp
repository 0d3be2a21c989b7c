// Every input a fuzz target ever crashed on is kept under
// tests/regressions/<target>/ and must pass its check in every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "checks/FuzzChecks.h"

namespace tether::fuzz {

// Test output names the target, not its bytes.
void PrintTo(Target target, std::ostream* os) {
    *os << targetName(target);
}

namespace {

namespace fs = std::filesystem;

class KeptInputs : public ::testing::TestWithParam<Target> {};

std::vector<fs::path> filesUnder(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().filename() != "README.md")
            out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_P(KeptInputs, PassTheirCheck) {
    const fs::path dir = fs::path(TETHER_SOURCE_DIR) / "tests/regressions" / targetName(GetParam());
    for (const fs::path& file : filesUnder(dir))
        EXPECT_EQ(check(GetParam(), bytesOf(file)), "") << file;
}

// Hand-made hostile inputs the checks themselves must tell apart: each is
// handled well, so a check that reports them has a fault of its own.
TEST(FuzzChecks, HandleEveryKindOfInputWithoutReportingTheGame) {
    struct Case {
        Target target;
        std::string bytes;
    };
    const Case cases[] = {
        {Target::SceneLoader, ""},
        {Target::SceneLoader, "{\"objects\": [{\"name\": \"A\"}]}"},
        {Target::SceneLoader, "{\"objects\": [{\"name\": 3}]}"},
        {Target::Scenario, "not json"},
        {Target::Scenario, "{\"steps\": [{\"frames\": 100000000}]}"},
        {Target::Scenario, "{\"prefs_file\": \"/etc/x.db\", \"steps\": [{\"frames\": 1}]}"},
        {Target::Scenario, "{\"build\": [\"../../etc/passwd\"], \"steps\": []}"},
        {Target::Session, "{\"steps\": [{\"seconds\": 1}]}"},
        {Target::AssetFile, "{\"type\": \"Item\", \"fields\": {}}"},
        {Target::AssetFile, "{\"type\": \"NoSuchType\"}"},
        {Target::AssetFile, std::string("\0\xff", 2)},
        {Target::ProgressStore, ""},
        {Target::ProgressStore, "SQLite format 3"},
        {Target::ProgressStore, std::string(4096, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(targetName(c.target)) + ": " + c.bytes.substr(0, 60));
        EXPECT_EQ(check(c.target, c.bytes), "");
    }
    EXPECT_EQ(leftovers(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryTarget, KeptInputs,
                         ::testing::Values(Target::SceneLoader, Target::Scenario, Target::AssetFile,
                                           Target::ProgressStore, Target::Session),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(targetName(info.param));
                         });

} // namespace
} // namespace tether::fuzz
