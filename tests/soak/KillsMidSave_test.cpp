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
    char buf[4096];
    while (std::fgets(buf, sizeof buf, lines)) {
        json j = json::parse(buf, nullptr, false);
        if (j.is_object() && j.contains("pref"))
            r.writes.emplace_back(j["pref"].get<std::string>(), j["value"].get<int>());
    }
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

TEST(KillsMidSave, EveryKillLeavesAStoreThatOpensWithAWholeNumberOfWrites) {
    const testing::TempDir temp;
    const fs::path& dir = temp.path();
    const std::string store = (dir / "progress.db").string();
    const std::string scenario = (dir / "walkthrough.json").string();
    std::ofstream(scenario) << walkthrough(store, 400).dump(1);

    // The whole walkthrough once, to know its writes and how long it takes.
    const auto start = std::chrono::steady_clock::now();
    const TetherRun whole = runTether(scenario, -1);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(whole.exitCode, 0);
    ASSERT_GE(whole.writes.size(), 400u);
    std::vector<std::string> keys;
    for (const auto& [k, v] : whole.writes)
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);

    std::mt19937 rng(19);
    std::uniform_real_distribution<double> moment(0.05, seconds);
    const int kills = 100;
    int killed = 0;
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i + 1));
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
        // Every reported write is kept; at most the one the kill cut short
        // before its report is there too.
        Store expected = before;
        for (const auto& [k, v] : r.writes)
            expected[k] = v;
        Store oneMore = expected;
        if (r.writes.size() < whole.writes.size())
            oneMore[whole.writes[r.writes.size()].first] = whole.writes[r.writes.size()].second;
        EXPECT_TRUE(after == expected || after == oneMore);
    }
    EXPECT_GE(killed, kills * 3 / 4) << "most runs end by the kill, not by finishing";
    // The next run goes on from what the kills left.
    const TetherRun last = runTether(scenario, -1);
    EXPECT_EQ(last.exitCode, 0);
}

} // namespace
} // namespace tether
