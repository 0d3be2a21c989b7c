// The progress store on disk: one SQLite file in WAL mode, one row per key,
// every write its own committed transaction so that progress survives the game
// being killed.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace tether {

namespace {

namespace fs = std::filesystem;

// Owns the connection and two prepared statements that are reused for every call. Values whose
// write failed are kept in `m_unsaved`, which takes precedence over the file until a later write
// of the same key succeeds.
class SqliteBackend : public PrefBackend {
  public:
    SqliteBackend(sqlite3* db, sqlite3_stmt* read, sqlite3_stmt* write)
        : m_db(db), m_read(read), m_write(write) {}
    ~SqliteBackend() override {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized statements.
        sqlite3_finalize(m_read);
        sqlite3_finalize(m_write);
        sqlite3_close(m_db);
    }

    std::optional<int> read(std::string_view key) override {
        // If the file holds 3 and writing 5 failed, this returns 5, the value the game last set.
        if (auto it = m_unsaved.find(key); it != m_unsaved.end()) return it->second;
        // The length is passed because a string_view need not end in a zero byte; SQLITE_TRANSIENT
        // makes SQLite take its own copy.
        sqlite3_bind_text(m_read, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::optional<int> value;
        int rc = sqlite3_step(m_read);
        if (rc == SQLITE_ROW) {
            int64_t v = sqlite3_column_int64(m_read, 0);
            // SQLite integers have 64 bits, so a stored 5000000000 comes back as 2147483647
            // instead of wrapping round.
            value = static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        } else if (rc != SQLITE_DONE) {
            Log::error("progress store: cannot read \"" + std::string(key) +
                       "\": " + sqlite3_errmsg(m_db));
        }
        // A statement that has been stepped must be reset before it can be bound again, and the
        // reset also ends its hold on the database.
        sqlite3_reset(m_read);
        sqlite3_clear_bindings(m_read);
        return value;
    }

    void write(std::string_view key, int value) override {
        sqlite3_bind_text(m_write, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(m_write, 2, value);
        int rc = sqlite3_step(m_write);
        if (rc == SQLITE_DONE) {
            // Without this, a failed write of 5 followed by a saved 6 would still read as 5.
            m_unsaved.erase(std::string(key));
        } else {
            // Keep the value for this session so play stays consistent.
            m_unsaved[std::string(key)] = value;
            Log::error("progress store: cannot save \"" + std::string(key) +
                       "\": " + sqlite3_errmsg(m_db));
        }
        sqlite3_reset(m_write);
        sqlite3_clear_bindings(m_write);
    }

    std::vector<std::pair<std::string, int>> entries() override {
        std::map<std::string, int, std::less<>> all;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT key, value FROM prefs ORDER BY key", -1, &st,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                if (k) all[k] = static_cast<int>(sqlite3_column_int64(st, 1));
            }
        sqlite3_finalize(st);
        // Applied after the rows, so unsaved values replace the stored ones and keys that never
        // reached the file are listed too.
        for (const auto& [k, v] : m_unsaved)
            all[k] = v;
        return {all.begin(), all.end()};
    }

  private:
    sqlite3* m_db;
    sqlite3_stmt* m_read;
    sqlite3_stmt* m_write;
    std::map<std::string, int, std::less<>> m_unsaved;
};

// `NotAStore` lets openFile move the file aside and start afresh; `Failed` leaves the file where
// it is and gives up.
enum class OpenResult { Ok, NotAStore, Failed };

struct Opened {
    OpenResult result = OpenResult::Failed;
    std::string reason;
    std::unique_ptr<PrefBackend> backend;
};

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs a query of one text column and returns its first row ("" when none).
bool queryText(sqlite3* db, const char* sql, std::string& out) {
    // Stays null when preparing fails, so the early return has nothing to finalize.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    int rc = sqlite3_step(st);
    out.clear();
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        if (text) out = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(st);
    // A query without rows succeeds with `out` empty, which is how tryOpen recognises a missing
    // table.
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// Our queries are fixed and valid, so a plain SQL error while reading the
// file means its schema cannot be read ("unsupported file format").
bool isDamage(int code) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
    // 779 & 0xff is 11, SQLITE_CORRUPT.
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT ||
           code == SQLITE_ERROR;
}

// Opens the file, checks it by reading alone, then switches it to WAL, creates the table if the
// database is empty and prepares the statements. Every failure after the open goes through `fail`,
// which closes the connection, so only a successful result holds the file open.
Opened tryOpen(const std::string& path) {
    Opened o;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        o.reason = "it is a folder";
        return o;
    }
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // `why` is a string by value, so the text from sqlite3_errmsg is copied before the close frees
    // it. `o` is moved out, so callers must return the result at once. Closing a null handle does
    // nothing.
    auto fail = [&](OpenResult r, std::string why) {
        o.result = r;
        o.reason = std::move(why);
        sqlite3_close(db);
        return std::move(o);
    };
    // SQLite usually supplies a handle even when opening fails, to carry the message; it is null
    // when the handle itself could not be allocated.
    if (rc != SQLITE_OK) return fail(OpenResult::Failed, db ? sqlite3_errmsg(db) : "out of memory");
    // Waits up to two seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 2000);
    // SQLite falls back to read-only access when a file is write-protected, so a successful open
    // does not prove that writes can work.
    if (sqlite3_db_readonly(db, "main") == 1)
        return fail(OpenResult::Failed, "the file is read-only");

    std::string text;
    auto checkQuery = [&](const char* sql) {
        if (queryText(db, sql, text)) return OpenResult::Ok;
        return isDamage(sqlite3_extended_errcode(db)) ? OpenResult::NotAStore : OpenResult::Failed;
    };
    // Only read until the file is known to be ours: a file moved aside must
    // keep every byte it had.
    // A full check: a quick one passes a file whose index no longer matches its
    // table, where every later write fails as "malformed".
    if (auto r = checkQuery("PRAGMA integrity_check"); r != OpenResult::Ok)
        return fail(r, sqlite3_errmsg(db));
    // The check reports damage as ordinary result text, so the query can succeed on a damaged
    // file.
    if (text != "ok") return fail(OpenResult::NotAStore, "damaged database: " + text);
    if (auto r = checkQuery("SELECT name FROM sqlite_master WHERE type='table' AND name='prefs'");
        r != OpenResult::Ok)
        return fail(r, sqlite3_errmsg(db));
    // A newly created file has no tables, and neither has an existing empty database; both get the
    // table below.
    bool fresh = text.empty();
    if (fresh) {
        // Any other table, index or view means the database belongs to something else, and our
        // table must not be added to it.
        queryText(db, "SELECT name FROM sqlite_master LIMIT 1", text);
        if (!text.empty()) return fail(OpenResult::NotAStore, "a database of something else");
    }

    if (auto r = checkQuery("PRAGMA journal_mode=WAL"); r != OpenResult::Ok)
        return fail(r, sqlite3_errmsg(db));
    if (text != "wal") return fail(OpenResult::Failed, "cannot switch the file to WAL mode");
    // In WAL mode FULL syncs the log at each commit; NORMAL could lose the latest commits on a
    // power cut.
    exec(db, "PRAGMA synchronous=FULL");
    if (fresh &&
        !exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"))
        return fail(OpenResult::Failed, sqlite3_errmsg(db));

    // Preparing also checks an existing table's layout: a missing column, or a `key` without a
    // uniqueness constraint for ON CONFLICT, fails here and counts as not a store.
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &read, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                           -1, &write, nullptr) != SQLITE_OK) {
        // Copied before the finalize calls, which may change the connection's message. Finalizing
        // a null statement is harmless, so this also covers a failure of the first prepare.
        std::string why = sqlite3_errmsg(db);
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        return fail(OpenResult::NotAStore, "unexpected table layout: " + why);
    }
    o.result = OpenResult::Ok;
    // From here the backend owns the connection and both statements, and its destructor releases
    // them.
    o.backend = std::make_unique<SqliteBackend>(db, read, write);
    return o;
}

bool taken(const std::string& name) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as taken and is not
    // replaced by a rename.
    return fs::exists(fs::symlink_status(name, ec));
}

// Moves the file (and its WAL companions, which belong to it) to the first
// free "<path>.unreadable[.N]" name. Returns the new name, "" on failure.
std::string moveAside(const std::string& path, std::string& error) {
    std::string target;
    // For "p.db" the names tried are "p.db.unreadable", "p.db.unreadable.2" and so on up to
    // ".999". The companion names must be free as well, since they move along with the file.
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = path + ".unreadable" + (n == 1 ? "" : "." + std::to_string(n));
        if (!taken(candidate) && !taken(candidate + "-wal") && !taken(candidate + "-shm")) {
            target = candidate;
            break;
        }
    }
    if (target.empty()) {
        error = "no free name to move it aside";
        return "";
    }
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = "cannot move it aside: " + ec.message();
        return "";
    }
    // The WAL may hold committed changes not yet in the main file, and left behind it would sit
    // next to the new store created at `path`.
    for (const char* suffix : {"-wal", "-shm"})
        if (taken(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
    return target;
}

} // namespace

std::unique_ptr<PrefBackend> PrefStore::openFile(const std::string& path, std::string& error) {
    Opened o = tryOpen(path);
    if (o.result == OpenResult::Ok) return std::move(o.backend);
    if (o.result == OpenResult::Failed) {
        error = o.reason;
        return nullptr;
    }
    // tryOpen has already closed its connection, so no handle of ours is open on the file being
    // renamed.
    std::string aside = moveAside(path, error);
    if (aside.empty()) {
        error = "not a readable progress store (" + o.reason + "), and " + error;
        return nullptr;
    }
    Log::error("progress store " + path + " is not readable (" + o.reason + "); moved it to " +
               aside + " and starting from defaults");
    // The path is free now, so this attempt creates an empty store. It is not repeated: a second
    // failure of either kind returns null.
    o = tryOpen(path);
    if (o.result != OpenResult::Ok) {
        error = o.reason;
        return nullptr;
    }
    return std::move(o.backend);
}

} // namespace tether
