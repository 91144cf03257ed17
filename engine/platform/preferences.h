#pragma once
// The persistent key-value preferences store: integers, floats and strings by key.
// Backed by SQLite in the data folder; every write is committed before it returns. Reads are served
// from an in-memory copy that mirrors the database (the database stays the one truth on disk).
// A value stored under one type and read as another reads as the default.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

    // A write that fails (disk full, read-only file) logs an error and changes nothing, in memory
    // or on disk.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    const std::filesystem::path& file() const { return file_; }

private:
    struct Impl;
    std::filesystem::path file_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
