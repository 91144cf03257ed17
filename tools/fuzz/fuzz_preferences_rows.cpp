// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Rows of the preferences store as an edited or damaged file could hold them: any key, any type tag,
// any stored value. Opening never crashes; a row whose value matches its tag reads back as stored,
// any other is left out with an error; the store still takes writes afterwards.
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "engine/platform/preferences.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

struct Row {
    std::string key, tag;
    int storage;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    long long whole = 0;
    double real = 0;
    std::string bytes;
};

void writeRows(const std::string& file, const std::vector<Row>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) fuzz::broken();
    // The game's table without its check on the tag: what another program could have written.
    sqlite3_exec(db, "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO preferences VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    for (const Row& row : rows) {
        sqlite3_bind_text(insert, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, row.tag.data(), static_cast<int>(row.tag.size()), SQLITE_TRANSIENT);
        switch (row.storage) {
            case SQLITE_INTEGER: sqlite3_bind_int64(insert, 3, row.whole); break;
            case SQLITE_FLOAT: sqlite3_bind_double(insert, 3, row.real); break;
            case SQLITE_TEXT:
                sqlite3_bind_text(insert, 3, row.bytes.data(), static_cast<int>(row.bytes.size()), SQLITE_TRANSIENT);
                break;
            case SQLITE_BLOB:
                sqlite3_bind_blob(insert, 3, row.bytes.data(), static_cast<int>(row.bytes.size()), SQLITE_TRANSIENT);
                break;
            default: sqlite3_bind_null(insert, 3);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    FuzzedDataProvider in(data, size);
    std::vector<Row> rows;
    while (in.remaining_bytes() > 0 && rows.size() < 32) {
        Row row;
        row.key = in.ConsumeRandomLengthString(40);
        const char* tags[] = {"int", "float", "string", "INT", ""};
        row.tag = in.ConsumeBool() ? tags[in.ConsumeIntegralInRange<int>(0, 4)] : in.ConsumeRandomLengthString(8);
        const int storages[] = {SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL};
        row.storage = storages[in.ConsumeIntegralInRange<int>(0, 4)];
        row.whole = in.ConsumeIntegral<long long>();
        row.real = in.ConsumeFloatingPoint<double>();
        row.bytes = in.ConsumeRandomLengthString(64);
        rows.push_back(std::move(row));
    }
    const std::string file = (fuzz::scratch() / "preferences.sqlite").string();
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((file + suffix).c_str());
    writeRows(file, rows);

    // The last row of each key is the one in the table.
    std::map<std::string, const Row*> stored;
    for (const Row& row : rows)
        if (row.key.find('\0') == std::string::npos) stored[row.key] = &row;

    engine::Preferences prefs(file);
    for (const auto& [key, row] : stored) {
        const bool isInt = row->tag == "int" && row->storage == SQLITE_INTEGER &&
                           row->whole >= std::numeric_limits<int>::min() && row->whole <= std::numeric_limits<int>::max();
        const bool isString = row->tag == "string" && row->storage == SQLITE_TEXT;
        if (isInt) fuzz::check(prefs.getInt(key, 7) == static_cast<int>(row->whole));
        else fuzz::check(prefs.getInt(key, 7) == 7);
        fuzz::check(prefs.getString(key, "-") == (isString ? row->bytes : std::string("-")));
        (void)prefs.getFloat(key, 1.5f);
        (void)prefs.hasKey(key);
    }
    prefs.setInt("fuzz.after", 3);
    fuzz::check(prefs.getInt("fuzz.after") == 3);
    return 0;
}
