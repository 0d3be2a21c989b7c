// Phones kill games at any moment. A walkthrough that writes progress all the
// time runs as `tether run` against a store file and is killed with SIGKILL at
// random moments, again and again, each run going on from the store the last
// one left: every time, the store opens as it is (never moved aside) and holds
// exactly what a whole number of the walkthrough's writes made of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/prefs/PrefStore.h"
#include "support/TempDir.h"

namespace tether {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Store = std::map<std::string, int>;

// Markers of the chapters fixture saved and cleared in a fixed pattern: the
// walkthrough's writes do not depend on where the store started, so a kill
// can be judged against one list of writes.
const char* const kMarkers[] = {"/Chapters/Chapter0/MarkerA", "/Chapters/Chapter0/Room/MarkerB",
                                "/Chapters/Chapter1/MarkerA", "/Chapters/Chapter1/Room/MarkerB",
                                "/Chapters/Chapter2/MarkerA"};

json walkthrough(const std::string& store, int rounds) {
    json steps = json::array();
    for (int i = 0; i < rounds; ++i) {
        const char* marker = kMarkers[i % std::size(kMarkers)];
        const char* method = (i / std::size(kMarkers)) % 2 ? "DeleteComplete" : "SaveAction";
        steps.push_back({{"call", marker}, {"type", "SaveOnComplete"}, {"method", method}});
        steps.push_back({{"frames", 1}});
    }
    return {{"build",
             {std::string(TETHER_SOURCE_DIR) + "/content/scenarios/fixtures/chapters_game.json"}},
            {"start", "MC_maps"},
            {"prefs_file", store},
            {"steps", steps}};
}

// The run's writes as it reports them ("pref" trace lines), each line flushed.
struct TetherRun {
    std::vector<std::pair<std::string, int>> writes;
    std::vector<std::string> errors; // error-level log lines
    bool killed = false;
    int exitCode = -1;
};

TetherRun runTether(const std::string& scenario, double killAfter) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string stdbuf = "/usr/bin/stdbuf", line = "-oL", exe = TETHER_BINARY, run = "run";
    std::string file = scenario;
    char* argv[] = {stdbuf.data(), line.data(), exe.data(), run.data(), file.data(), nullptr};
    // stdbuf preloads its library ahead of the sanitizer runtime, which the
    // runtime would refuse; a killed process has no leaks to report.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(*e);
    env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, stdbuf.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::thread killer;
    if (killAfter >= 0)
        killer = std::thread([pid, killAfter] {
            std::this_thread::sleep_for(std::chrono::duration<double>(killAfter));
            kill(pid, SIGKILL);
        });
    TetherRun r;
    FILE* lines = fdopen(out[0], "r");
    char* buf = nullptr;
    size_t capacity = 0;
    while (getline(&buf, &capacity, lines) > 0) {
        json j = json::parse(buf, nullptr, false);
        if (j.is_object() && j.contains("pref"))
            r.writes.emplace_back(j["pref"].get<std::string>(), j["value"].get<int>());
        if (j.is_object() && j.contains("log") && j.value("level", "") == "error")
            r.errors.push_back(j["log"].get<std::string>());
    }
    std::free(buf);
    std::fclose(lines);
    int status = 0;
    waitpid(pid, &status, 0);
    if (killer.joinable()) killer.join();
    r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

bool readStore(const std::string& path, const std::vector<std::string>& keys, Store& out,
               std::string& error) {
    auto store = PrefStore::openFile(path, error);
    if (!store) return false;
    out.clear();
    for (const std::string& k : keys)
        if (auto v = store->read(k)) out[k] = *v;
    return true;
}

void removeStore(const std::string& store) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(store + suffix, ec);
}

// Runs the walkthrough once whole, then `kills` times killed at a random
// moment; each run starts from the store the last one left, or from a fresh
// store when `fresh`. After every kill the store opens as it is and holds
// what the run's reported writes made of it, plus at most the one the kill
// cut short before its report.
void killAgainAndAgain(const std::string& scenario, const std::string& store, int kills, bool fresh,
                       uint32_t seed) {
    removeStore(store);
    const auto start = std::chrono::steady_clock::now();
    const TetherRun whole = runTether(scenario, -1);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(whole.exitCode, 0);
    ASSERT_FALSE(whole.writes.empty());
    std::vector<std::string> keys;
    for (const auto& [k, v] : whole.writes)
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);

    std::mt19937 rng(seed);
    // Runs take longer on a busy machine: a run that finishes before its kill
    // is checked the same way and does not count.
    std::uniform_real_distribution<double> moment(0.05, 0.9 * seconds);
    int killed = 0;
    for (int attempt = 0; killed < kills && attempt < 3 * kills; ++attempt) {
        SCOPED_TRACE("run " + std::to_string(attempt + 1));
        if (fresh) removeStore(store);
        Store before;
        std::string error;
        ASSERT_TRUE(readStore(store, keys, before, error)) << error;
        const TetherRun r = runTether(scenario, moment(rng));
        killed += r.killed;
        ASSERT_TRUE(r.killed || r.exitCode == 0) << "exit " << r.exitCode;
        // The reported writes are the walkthrough's, in order.
        ASSERT_LE(r.writes.size(), whole.writes.size());
        for (size_t w = 0; w < r.writes.size(); ++w)
            ASSERT_EQ(r.writes[w], whole.writes[w]) << "write " << w;

        Store after;
        ASSERT_TRUE(readStore(store, keys, after, error)) << error;
        ASSERT_FALSE(fs::exists(store + ".unreadable")) << "the store was moved aside";
        Store expected = before;
        for (const auto& [k, v] : r.writes)
            expected[k] = v;
        Store oneMore = expected;
        if (r.writes.size() < whole.writes.size())
            oneMore[whole.writes[r.writes.size()].first] = whole.writes[r.writes.size()].second;
        EXPECT_TRUE(after == expected || after == oneMore);
    }
    EXPECT_EQ(killed, kills);
}

TEST(KillsMidSave, EveryKillLeavesAStoreThatOpensWithAWholeNumberOfWrites) {
    const testing::TempDir temp;
    const std::string store = (temp.path() / "progress.db").string();
    const std::string scenario = (temp.path() / "walkthrough.json").string();
    std::ofstream(scenario) << walkthrough(store, 150).dump(1);
    killAgainAndAgain(scenario, store, 100, false, 19);
    // The next run goes on from what the kills left.
    EXPECT_EQ(runTether(scenario, -1).exitCode, 0);
}

// The whole-game walkthrough starts from a fresh store; killed anywhere, it
// leaves progress that the game then starts from.
TEST(KillsMidSave, TheWholeGameWalkthroughKilledAnywhereLeavesProgressTheGameStartsFrom) {
    const fs::path source =
        fs::path(TETHER_SOURCE_DIR) / "content/scenarios/walkthrough_full_stretch.json";
    if (!fs::exists(source)) GTEST_SKIP() << "no whole-game walkthrough yet";
    const testing::TempDir temp;
    const std::string store = (temp.path() / "progress.db").string();
    const std::string scenario = (temp.path() / "walkthrough.json").string();
    json doc = json::parse(std::ifstream(source));
    doc["prefs_file"] = store;
    if (doc.contains("build"))
        for (json& b : doc["build"])
            b = (source.parent_path() / b.get<std::string>()).string();
    std::ofstream(scenario) << doc.dump(1);
    killAgainAndAgain(scenario, store, 8, true, 23);

    const std::string next = (temp.path() / "next.json").string();
    std::ofstream(next) << json{
        {"start", "Boot"},
        {"prefs_file", store},
        {"dt", 0.02},
        {"steps",
         {{{"seconds", 3}}}}}.dump();
    const TetherRun r = runTether(next, -1);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    EXPECT_FALSE(fs::exists(store + ".unreadable"));
}

} // namespace
} // namespace tether
