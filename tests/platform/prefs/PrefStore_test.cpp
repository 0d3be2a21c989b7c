/*
 * Checks that integer preferences survive what can happen to their file: reopening, damage, an
 * unusable path and a writer killed in mid-stream. The PrefStore calls are static and act on the
 * store last given to PrefStore::use, so a test installs a store, writes, releases it with
 * use(nullptr) and opens the same path again to see what reached the disk. The fixture supplies a
 * private folder and a log capture, and the captured lines tell a quiet open from a rescue.
 */
#include "platform/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "support/UniqueName.h"

// POSIX leaves it to the program to declare this; it is handed to posix_spawn so that the child
// gets the same environment.
extern char** environ;

namespace tether {
namespace {

namespace fs = std::filesystem;

// Registers itself as the trace sink for its lifetime. The destructor sets the sink to null and
// does not restore an earlier one, so captures must not be nested.
struct TraceCapture : TraceSink {
    TraceCapture() { Trace::setSink(this); }
    ~TraceCapture() override { Trace::setSink(nullptr); }
    // The view does not own its characters, so a copy is stored.
    void event(std::string_view members) override { lines.emplace_back(members); }
    std::vector<std::string> lines;
};

class PrefStoreTest : public ::testing::Test {
  protected:
    PrefStoreTest() {
        // The process tag and the test name keep parallel runs apart. Clearing the folder first
        // removes what an aborted run may have left.
        dir = fs::temp_directory_path() /
              ("tether-prefs-" + tether::testing::processTag() + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~PrefStoreTest() override {
        // The store is released before its folder is deleted, so no file is still open there.
        PrefStore::use(nullptr);
        fs::remove_all(dir);
    }
    std::string file(const char* name) const { return (dir / name).string(); }
    static void writeBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    LogCapture log;
};

TEST_F(PrefStoreTest, FourOperationsOnMemoryAndEveryWriteTraced) {
    TraceCapture trace;
    PrefStore::use(PrefStore::memory());
    EXPECT_EQ(PrefStore::getInt("chapter"), 0);
    EXPECT_EQ(PrefStore::getInt("chapter", 4), 4);
    // Reading with a default of 4 must not have stored that default.
    EXPECT_FALSE(PrefStore::hasKey("chapter"));
    PrefStore::setInt("chapter", 3);
    PrefStore::setInt("say \"hi\"", -7);
    EXPECT_TRUE(PrefStore::hasKey("chapter"));
    EXPECT_EQ(PrefStore::getInt("chapter", 4), 3);
    EXPECT_EQ(PrefStore::getInt("say \"hi\""), -7);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{R"("pref":"chapter","value":3)",
                                                     R"("pref":"say \"hi\"","value":-7)"}));
}

TEST_F(PrefStoreTest, FileKeepsValuesAcrossReopenAndKeysAreNeverSql) {
    const std::string path = file("progress.db");
    // Pasted into a statement, this key would end the string literal and drop the table. The later
    // reads show that the table survived, and the missing key "x" shows that the key was not cut
    // at its quote.
    const std::string nasty = "x'); DROP TABLE prefs; --";
    {
        std::string error;
        auto store = PrefStore::openFile(path, error);
        ASSERT_TRUE(store) << error;
        PrefStore::use(std::move(store));
        PrefStore::setInt("TotalPassChapter", 2);
        PrefStore::setInt("TotalPassChapter", 5);
        PrefStore::setInt(nasty, 1);
        PrefStore::setInt("max", INT32_MAX);
        PrefStore::setInt("min", INT32_MIN);
        PrefStore::use(nullptr);
    }
    PrefStore::use(PrefStore::openFile(path));
    EXPECT_EQ(PrefStore::getInt("TotalPassChapter"), 5);
    EXPECT_EQ(PrefStore::getInt(nasty), 1);
    EXPECT_EQ(PrefStore::getInt("max"), INT32_MAX);
    EXPECT_EQ(PrefStore::getInt("min"), INT32_MIN);
    EXPECT_FALSE(PrefStore::hasKey("x"));
    EXPECT_TRUE(log.lines.empty());
}

std::string foreignDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE photos (id INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return "";
}

TEST_F(PrefStoreTest, UnreadableFileIsMovedAsideNeverOverwritten) {
    struct Case {
        const char* name;
        std::string bytes; // empty: a foreign SQLite database is made instead
    };
    // The explicit length 16 keeps the zero byte that ends the header; without it the string would
    // stop one short. With 4080 filler bytes the file is 4096 long, so it starts like a database
    // but holds no usable content.
    std::string damagedHeader = std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f');
    const Case cases[] = {
        {"text", "this is not a database\n"},
        {"damaged", damagedHeader},
        {"foreign", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name);
        if (c.bytes.empty())
            foreignDatabase(path);
        else
            writeBytes(path, c.bytes);
        const std::string original = readBytes(path);
        // An earlier rescue already holds the first name: it must survive.
        writeBytes(path + ".unreadable", "earlier rescue");
        log.lines.clear();

        std::string error;
        auto store = PrefStore::openFile(path, error);
        ASSERT_TRUE(store) << error;
        PrefStore::use(std::move(store));
        // Getting the default back shows that the replacement store starts empty.
        EXPECT_EQ(PrefStore::getInt("chapter", 9), 9);
        PrefStore::setInt("chapter", 1);
        PrefStore::use(nullptr);

        // Compared as booleans: the bytes are binary and long.
        EXPECT_TRUE(readBytes(path + ".unreadable") == "earlier rescue");
        EXPECT_TRUE(readBytes(path + ".unreadable.2") == original);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, LogLevel::Error);
        EXPECT_NE(log.lines[0].text.find(path + ".unreadable.2"), std::string::npos);

        // The fresh store now opens quietly and kept its write.
        PrefStore::use(PrefStore::openFile(path));
        EXPECT_EQ(PrefStore::getInt("chapter"), 1);
        // The log was not cleared after the rescue, so a count still at one means that reopening
        // added nothing.
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST_F(PrefStoreTest, NoStoreAtAllIsAnErrorOrAMemoryFallback) {
    // One path lacks its parent folders and the other is a directory. The form with an error
    // argument returns no store and fills in the reason, while the other form logs one line and
    // still yields a store that works.
    for (const std::string& path : {file("missing/folder/progress.db"), dir.string()}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(PrefStore::openFile(path, error));
        EXPECT_FALSE(error.empty());

        log.lines.clear();
        PrefStore::use(PrefStore::openFile(path));
        PrefStore::setInt("chapter", 2);
        EXPECT_EQ(PrefStore::getInt("chapter"), 2);
        EXPECT_EQ(log.lines.size(), 1u);
    }
    EXPECT_TRUE(fs::is_directory(dir));
}

// Reads numbers the writer reports, then kills it with SIGKILL mid-stream.
TEST_F(PrefStoreTest, CommittedWriteSurvivesKillOfTheWriter) {
    const std::string path = file("progress.db");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, and it drops the read end,
    // which belongs to the parent.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string exe = TETHER_CRASH_WRITER;
    char* argv[] = {exe.data(), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its copy of the write end, or the reads below would wait forever
    // instead of seeing end of file if the writer stopped early.
    close(out[1]);

    FILE* reports = fdopen(out[0], "r");
    int last = 0;
    // The condition does the work: it reads numbers until one reaches 200 or the stream ends. The
    // writer is then still running when the signal is sent.
    while (last < 200 && std::fscanf(reports, "%d", &last) == 1) {
    }
    kill(pid, SIGKILL);
    int status = 0;
    // Waits until the writer is gone before its store is opened. The status must show death by
    // signal, as a normal exit would not test an interrupted writer.
    waitpid(pid, &status, 0);
    std::fclose(reports);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(last, 200);

    std::string error;
    auto store = PrefStore::openFile(path, error);
    ASSERT_TRUE(store) << error;
    PrefStore::use(std::move(store));
    EXPECT_EQ(PrefStore::getInt("chapter"), 3);
    // The writer may have committed more after the last number read here, so the stored counter
    // can be ahead of it but not behind.
    EXPECT_GE(PrefStore::getInt("counter"), last);
    EXPECT_TRUE(log.lines.empty());
}

} // namespace
} // namespace tether
