// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The persistent key-value preferences store: integers, floats and strings by key.
// Backed by SQLite in the data folder; every write is committed before it returns. Reads are served
// from an in-memory copy that mirrors the database (the database stays the one truth on disk).
// A value stored under one type and read as another reads as the default.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Preferences {
public:
    // Opens (or creates) the store at `file`, creating its folders. A file that is not a database or
    // that fails its integrity check is renamed beside itself ("<name>.corrupt-<unix time>", never
    // deleted, its -wal/-shm with it), a console error names both paths, and the store starts fresh.
    // A file that cannot be opened at all (no permission, a folder in the way) is left alone: the
    // error is logged and the store runs empty, every write failing with an error.
    explicit Preferences(const std::filesystem::path& file);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    bool hasKey(std::string_view key) const;
    // Every stored key that begins with `prefix`, in byte order.
    std::vector<std::string> keysWithPrefix(std::string_view prefix) const;

    // A write that fails (disk full, read-only file) logs an error and changes nothing, in memory
    // or on disk.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    const std::filesystem::path& file() const { return file_; }

    // Writes that must land together (a payout and the record that it was paid, a purchase and its
    // price): every write made while a transaction is open becomes durable at commit(), all of them
    // at once, or none does. Reads inside it see its writes.
    //
    //   engine::Preferences::Transaction together(prefs);
    //   prefs.setInt("Coins", coins + 5000);
    //   prefs.setInt("LastReward", 1);
    //   if (!together.commit()) { /* nothing of it was saved, in memory or on disk */ }
    //
    // A transaction that ends without commit(), one in which any write failed, and one whose commit
    // fails are rolled back: the store on disk and in memory is as it was before the transaction, and
    // the undo steps given to onRollback() run, newest first, so that copies kept elsewhere (a cached
    // balance) follow. A process killed at any moment leaves all of the writes or none.
    // A transaction opened while another is open joins it: the outermost one commits, and an inner
    // one that ends uncommitted makes the whole roll back.
    class Transaction {
    public:
        explicit Transaction(Preferences& preferences);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // True when the writes are saved (or, for an inner transaction, left to the outer one).
        bool commit();

    private:
        Preferences& preferences_;
        bool outermost_ = false;
        bool done_ = false;
    };
    bool inTransaction() const;
    // Inside a transaction: `undo` runs if it rolls back. Outside one: does nothing.
    void onRollback(std::function<void()> undo);

private:
    struct Impl;
    std::filesystem::path file_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
