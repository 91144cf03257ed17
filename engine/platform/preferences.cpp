// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/preferences.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/platform/console.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// How each value's type is written in the table's `type` column.
constexpr std::string_view kIntTag = "int";
constexpr std::string_view kFloatTag = "float";
constexpr std::string_view kStringTag = "string";

using Value = std::variant<int, float, std::string>;

// What opening the database file came to.
enum class OpenOutcome {
    Ready,       // loaded; reads and writes work
    Corrupt,     // the file is not a usable preferences database: move it aside and start fresh
    Unavailable  // the file could not be opened at all (permissions, a folder in the way, I/O)
};

OpenOutcome outcomeOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return OpenOutcome::Corrupt;
        default:
            return OpenOutcome::Unavailable;
    }
}

// Built piece by piece: GCC 12 warns falsely (-Wrestrict) about `"literal" + std::string&&`.
std::string quoted(const fs::path& file) {
    std::string text = "\"";
    text += file.string();
    text += '"';
    return text;
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.native() + std::string(suffix));
}

// Binds text by pointer: statements are reset before the caller's text goes away. An empty view
// may have no data pointer, which SQLite would store as NULL.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, sqlite3_column_bytes(statement, column)) : std::string_view();
}

// True for a missing or empty file (SQLite starts a database there) and for one that begins with
// SQLite's header; other files are not a database.
bool looksLikeDatabase(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0) return true;
    constexpr std::string_view kHeader("SQLite format 3\0", 16);
    std::string start(kHeader.size(), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    return !in || start == kHeader;
}

// Reads one stored row back into a value; nothing when the row does not hold what its tag says.
std::optional<Value> valueOfRow(sqlite3_stmt* row) {
    std::string_view tag = columnText(row, 1);
    int storage = sqlite3_column_type(row, 2);
    if (tag == kIntTag && storage == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(row, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return Value(static_cast<int>(v));
    }
    if (tag == kFloatTag) {
        // SQLite keeps a NaN as NULL, so NULL under a float tag is the NaN that was written.
        if (storage == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)
            return Value(static_cast<float>(sqlite3_column_double(row, 2)));
        return std::nullopt;
    }
    if (tag == kStringTag && storage == SQLITE_TEXT) return Value(std::string(columnText(row, 2)));
    return std::nullopt;
}

}  // namespace

struct Preferences::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    // The in-memory copy of the table; changed only after the database accepted the change.
    std::map<std::string, Value, std::less<>> values;
    std::string lastError;

    // The open transaction, if any.
    int depth = 0;
    bool failedToBegin = false;  // its BEGIN failed: no write inside it may reach the disk
    bool doomed = false;         // a write inside it failed, or an inner transaction was abandoned
    // The value before the transaction of every key it changed (none: the key was absent).
    std::map<std::string, std::optional<Value>, std::less<>> journal;
    // The whole table as it was when the transaction removed every key.
    std::optional<std::map<std::string, Value, std::less<>>> snapshot;
    std::vector<std::function<void()>> undos;

    ~Impl() { close(); }

    void close() {
        for (sqlite3_stmt* s : {upsert, remove, removeAll}) sqlite3_finalize(s);
        upsert = remove = removeAll = nullptr;
        sqlite3_close_v2(db);
        db = nullptr;
        values.clear();
    }

    OpenOutcome fail(int rc) {
        lastError = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return outcomeOf(rc);
    }

    // Runs a statement that returns no rows of interest.
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    OpenOutcome open(const fs::path& file) {
        // A file that is not a database at all is moved aside before SQLite touches it or its -wal.
        if (!looksLikeDatabase(file)) {
            lastError = "not an SQLite database";
            return OpenOutcome::Corrupt;
        }
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_busy_timeout(db, 2000);
        // Until the file has passed its checks, closing must not fold the -wal into it (and delete it).
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        OpenOutcome outcome = check();
        if (outcome == OpenOutcome::Ready) outcome = prepare(file);
        if (outcome == OpenOutcome::Ready) outcome = load(file);
        if (outcome == OpenOutcome::Ready) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return outcome;
    }

    // The first column of the first row `sql` returns; sets `rc` to what SQLite reported.
    std::string firstText(const char* sql, int& rc) {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        if (rc != SQLITE_OK) return {};
        rc = sqlite3_step(statement);
        std::string text(rc == SQLITE_ROW ? columnText(statement, 0) : std::string_view());
        sqlite3_finalize(statement);
        if (rc == SQLITE_ROW) rc = SQLITE_OK;
        return text;
    }

    // Reads the file without changing it: its integrity, and the shape of its table if it has one.
    OpenOutcome check() {
        int rc = SQLITE_OK;
        std::string verdict = firstText("PRAGMA integrity_check", rc);
        if (rc != SQLITE_OK) return fail(rc);
        if (verdict != "ok") {
            lastError = "integrity check: " + verdict;
            return OpenOutcome::Corrupt;
        }

        if (sqlite3_table_column_metadata(db, "main", "preferences", nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr) != SQLITE_OK)
            return OpenOutcome::Ready;  // a new store: the table is created next
        int keyIsPrimary = 0;
        bool ours = sqlite3_table_column_metadata(db, "main", "preferences", "key", nullptr, nullptr, nullptr,
                                                  &keyIsPrimary, nullptr) == SQLITE_OK &&
                    keyIsPrimary;
        for (const char* column : {"type", "value"})
            ours = ours && sqlite3_table_column_metadata(db, "main", "preferences", column, nullptr, nullptr,
                                                         nullptr, nullptr, nullptr) == SQLITE_OK;
        if (ours) return OpenOutcome::Ready;
        lastError = "its preferences table is not the game's";
        return OpenOutcome::Corrupt;
    }

    OpenOutcome prepare(const fs::path& file) {
        // Write-ahead log with synchronous=NORMAL: a commit is one append to the log with no fsync, so
        // a write takes microseconds, yet every commit is atomic and the store stays consistent through
        // a crash of the game (the log is replayed on the next open). Only a power cut or OS crash can
        // drop the last few commits, never corrupt the file; that is the right trade for preferences.
        int rc = SQLITE_OK;
        if (firstText("PRAGMA journal_mode=WAL", rc) != "wal" || exec("PRAGMA synchronous=NORMAL") != SQLITE_OK)
            Console::warning("Preferences file " + quoted(file) + ": could not switch to the write-ahead log (" +
                             sqlite3_errmsg(db) + ")");
        rc = exec(
            "CREATE TABLE IF NOT EXISTS preferences ("
            " key TEXT PRIMARY KEY NOT NULL,"
            " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
            " value"
            ") WITHOUT ROWID");
        if (rc != SQLITE_OK) return fail(rc);

        auto persistent = [&](const char* sql, sqlite3_stmt** out) {
            return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        };
        if ((rc = persistent("INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3)"
                             " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                             &upsert)) != SQLITE_OK ||
            (rc = persistent("DELETE FROM preferences WHERE key = ?1", &remove)) != SQLITE_OK ||
            (rc = persistent("DELETE FROM preferences", &removeAll)) != SQLITE_OK)
            return fail(rc);
        return OpenOutcome::Ready;
    }

    OpenOutcome load(const fs::path& file) {
        sqlite3_stmt* rows = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM preferences", -1, &rows, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
            std::string key(columnText(rows, 0));
            if (auto value = valueOfRow(rows))
                values.emplace(std::move(key), std::move(*value));
            else
                Console::error("Preferences file " + quoted(file) + ": ignoring \"" + key +
                               "\", its stored value does not match its type");
        }
        sqlite3_finalize(rows);
        if (rc != SQLITE_DONE) return fail(rc);
        return OpenOutcome::Ready;
    }

    // Steps a prepared write; true once it is committed (inside a transaction: once it is part of
    // it). `key` is the key written, none for all keys.
    bool commit(sqlite3_stmt* statement, const fs::path& file, std::optional<std::string_view> key) {
        bool done = false;
        if (!db) {
            reportFailure(file, key, "the store could not be opened");
        } else if (depth > 0 && failedToBegin) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            reportFailure(file, key, "its transaction could not begin");
        } else {
            int rc = sqlite3_step(statement);
            std::string why = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db);
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            done = rc == SQLITE_DONE || reportFailure(file, key, why);
        }
        if (!done && depth > 0) doomed = true;
        return done;
    }

    // Remembers what `key` held before the open transaction first changed it.
    void journalKey(std::string_view key) {
        if (depth == 0 || snapshot || journal.contains(key)) return;
        auto it = values.find(key);
        journal.emplace(std::string(key), it == values.end() ? std::nullopt : std::optional<Value>(it->second));
    }
    void journalAll() {
        if (depth > 0 && !snapshot) snapshot = values;
    }

    void begin(const fs::path& file) {
        failedToBegin = doomed = false;
        journal.clear();
        snapshot.reset();
        undos.clear();
        if (!db) {
            failedToBegin = true;
            Console::error("Could not begin a transaction on " + quoted(file) + ": the store could not be opened");
        } else if (exec("BEGIN IMMEDIATE") != SQLITE_OK) {
            failedToBegin = true;
            Console::error("Could not begin a transaction on " + quoted(file) + ": " + sqlite3_errmsg(db));
        }
    }

    // Ends the open transaction; true when its writes are saved.
    bool end(const fs::path& file, bool keep) {
        if (keep && !failedToBegin && !doomed) {
            if (exec("COMMIT") == SQLITE_OK) {
                journal.clear();
                snapshot.reset();
                undos.clear();
                return true;
            }
            Console::error("Could not save a transaction to " + quoted(file) + ": " + sqlite3_errmsg(db) +
                           "; none of its writes were saved");
        } else if (keep) {
            Console::error("A transaction on " + quoted(file) + " was rolled back; none of its writes were saved");
        }
        rollBack();
        return false;
    }

    void rollBack() {
        if (db && !sqlite3_get_autocommit(db)) exec("ROLLBACK");
        if (snapshot) values = std::move(*snapshot);
        for (auto& [key, old] : journal) {
            if (old) remember(key, std::move(*old));
            else if (auto it = values.find(key); it != values.end()) values.erase(it);
        }
        journal.clear();
        snapshot.reset();
        auto steps = std::move(undos);
        undos.clear();
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) (*it)();
    }

    static bool reportFailure(const fs::path& file, std::optional<std::string_view> key,
                              const std::string& why) {
        std::string what = key ? "preference \"" + std::string(*key) + "\"" : "the removal of all preferences";
        Console::error("Could not save " + what + " to " + quoted(file) + ": " + why);
        return false;
    }

    bool commitKey(sqlite3_stmt* statement, const fs::path& file, std::string_view key) {
        if (db) bindText(statement, 1, key);
        return commit(statement, file, key);
    }

    // Binds the key and type tag of an upsert; the caller binds the value as parameter 3.
    bool upsertRow(const fs::path& file, std::string_view key, std::string_view tag,
                   const auto& bindValue) {
        if (db) {
            bindText(upsert, 2, tag);
            bindValue(upsert);
        }
        return commitKey(upsert, file, key);
    }

    void remember(std::string_view key, Value value) {
        auto it = values.find(key);
        if (it != values.end())
            it->second = std::move(value);
        else
            values.emplace(std::string(key), std::move(value));
    }

    template <class T>
    const T* find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }
};

namespace {

// Renames a damaged store and its -wal/-shm beside themselves; returns the new name of the store,
// or nothing when any of them could not be moved.
std::optional<fs::path> moveAside(const fs::path& file) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    // The side files go first: should one of them fail to move, the store stays whole where it was.
    const std::vector<fs::path> parts = {withSuffix(file, "-wal"), withSuffix(file, "-shm"), file};
    // Two damaged stores in one second must not overwrite each other's copies.
    std::string suffix = ".corrupt-" + std::to_string(seconds);
    std::error_code ec;
    for (int n = 2;; ++n) {
        bool taken = false;
        for (auto& p : parts) taken = taken || fs::exists(withSuffix(p, suffix), ec);
        if (!taken) break;
        suffix = ".corrupt-" + std::to_string(seconds) + "-" + std::to_string(n);
    }
    for (auto& p : parts) {
        if (!fs::exists(p, ec)) continue;
        fs::rename(p, withSuffix(p, suffix), ec);
        if (ec) {
            Console::error("Could not move " + quoted(p) + " aside: " + ec.message());
            return std::nullopt;
        }
    }
    return withSuffix(file, suffix);
}

}  // namespace

Preferences::Preferences(const fs::path& file) : file_(file), impl_(std::make_unique<Impl>()) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) Console::error("Could not create the folder of " + quoted(file) + ": " + ec.message());

    OpenOutcome outcome = impl_->open(file);
    if (outcome == OpenOutcome::Corrupt) {
        std::string why = impl_->lastError;
        impl_->close();
        if (auto moved = moveAside(file)) {
            Console::error("Preferences file " + quoted(file) + " is damaged (" + why + "); moved it to " +
                           quoted(*moved) + " and started a fresh store");
            outcome = impl_->open(file);
        } else {
            Console::error("Preferences file " + quoted(file) + " is damaged (" + why +
                           ") and could not be moved aside; preferences will not be saved");
            return;
        }
    }
    if (outcome != OpenOutcome::Ready) {
        Console::error("Could not open preferences file " + quoted(file) + " (" + impl_->lastError +
                       "); preferences will not be saved");
        impl_->close();
    }
}

Preferences::~Preferences() = default;

int Preferences::getInt(std::string_view key, int fallback) const {
    const int* v = impl_->find<int>(key);
    return v ? *v : fallback;
}

float Preferences::getFloat(std::string_view key, float fallback) const {
    const float* v = impl_->find<float>(key);
    return v ? *v : fallback;
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
    const std::string* v = impl_->find<std::string>(key);
    return v ? *v : std::string(fallback);
}

bool Preferences::hasKey(std::string_view key) const { return impl_->values.contains(key); }

std::vector<std::string> Preferences::keysWithPrefix(std::string_view prefix) const {
    std::vector<std::string> keys;
    for (auto it = impl_->values.lower_bound(prefix); it != impl_->values.end() && it->first.starts_with(prefix); ++it)
        keys.push_back(it->first);
    return keys;
}

void Preferences::setInt(std::string_view key, int value) {
    auto bind = [value](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, value); };
    if (!impl_->upsertRow(file_, key, kIntTag, bind)) return;
    impl_->journalKey(key);
    impl_->remember(key, value);
}

void Preferences::setFloat(std::string_view key, float value) {
    auto bind = [value](sqlite3_stmt* st) { sqlite3_bind_double(st, 3, value); };
    if (!impl_->upsertRow(file_, key, kFloatTag, bind)) return;
    impl_->journalKey(key);
    impl_->remember(key, value);
}

void Preferences::setString(std::string_view key, std::string_view value) {
    auto bind = [value](sqlite3_stmt* st) { bindText(st, 3, value); };
    if (!impl_->upsertRow(file_, key, kStringTag, bind)) return;
    impl_->journalKey(key);
    impl_->remember(key, std::string(value));
}

void Preferences::deleteKey(std::string_view key) {
    if (!impl_->commitKey(impl_->remove, file_, key)) return;
    impl_->journalKey(key);
    auto it = impl_->values.find(key);
    if (it != impl_->values.end()) impl_->values.erase(it);
}

void Preferences::deleteAll() {
    if (!impl_->commit(impl_->removeAll, file_, std::nullopt)) return;
    impl_->journalAll();
    impl_->values.clear();
}

bool Preferences::inTransaction() const { return impl_->depth > 0; }

void Preferences::onRollback(std::function<void()> undo) {
    if (impl_->depth > 0 && undo) impl_->undos.push_back(std::move(undo));
}

Preferences::Transaction::Transaction(Preferences& preferences) : preferences_(preferences) {
    Impl& impl = *preferences_.impl_;
    outermost_ = impl.depth++ == 0;
    if (outermost_) impl.begin(preferences_.file_);
}

Preferences::Transaction::~Transaction() {
    if (done_) return;
    done_ = true;
    Impl& impl = *preferences_.impl_;
    --impl.depth;
    if (outermost_) impl.end(preferences_.file_, false);
    else impl.doomed = true;
}

bool Preferences::Transaction::commit() {
    if (done_) return false;
    done_ = true;
    Impl& impl = *preferences_.impl_;
    --impl.depth;
    if (!outermost_) return !impl.doomed && !impl.failedToBegin;
    return impl.end(preferences_.file_, true);
}

}  // namespace engine
