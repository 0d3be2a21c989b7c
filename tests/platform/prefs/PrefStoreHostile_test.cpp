// Damaged progress stores: whatever is on disk, the store opens from what it
// holds or from defaults, and the bytes that were there are kept.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "support/TempDir.h"

namespace tether {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A store of many keys (several pages), cut off part-way through a page.
TEST(PrefStoreHostile, StoreCutOffMidPageIsMovedAsideWithEveryByte) {
    testing::TempDir dir;
    const std::string path = (dir.path() / "progress.db").string();
    {
        std::string error;
        ASSERT_TRUE(PrefStore::openFile(path, error)) << error;
        // Filled in one transaction: 2000 committed writes take seconds.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO prefs (key, value) VALUES (?1, ?2)", -1, &st, nullptr);
        for (int i = 0; i < 2000; ++i) {
            const std::string key = "chapter \"" + std::to_string(i) + "\"; DROP TABLE prefs; --";
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 2, i);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const auto size = fs::file_size(path);
    ASSERT_GT(size, 3 * 4096u);
    fs::resize_file(path, size - 4096 - 1000);
    const std::string cut = readBytes(path);

    LogCapture log;
    PrefStore::use(PrefStore::openFile(path));
    // Not readable as a whole: moved aside untouched, play goes on from defaults.
    EXPECT_EQ(PrefStore::getInt("chapter \"0\"; DROP TABLE prefs; --", -1), -1);
    EXPECT_TRUE(readBytes(path + ".unreadable") == cut);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("moved it to " + path + ".unreadable"), std::string::npos);
    PrefStore::setInt("chapter", 3);
    PrefStore::use(PrefStore::openFile(path));
    EXPECT_EQ(PrefStore::getInt("chapter"), 3);
    PrefStore::use(nullptr);
}

} // namespace
} // namespace tether
