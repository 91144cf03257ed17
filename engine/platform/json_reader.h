// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Checked reads of JSON that comes from outside the program: content files, settings, downloads.
//
// Nothing here throws. A syntax error or a number too large for any type ("1e999") is a parse error;
// every field read names its field and checks type, range and integrality, so a level file with
// "count": 2.5 or "count": 1e12 is reported instead of turned into an arbitrary int.
//
//   engine::JsonReader reader("levels/rarizoru_01.json", engine::JsonReader::Policy::Refuse);
//   auto doc = reader.parse(text);                 // nullopt: reader.firstError() says why
//   engine::JsonValue root = reader.root(*doc);
//   int reward = root["levelReward"].asInt(0, 0, 100000);
//   glm::vec3 size = root["pieces"][3]["size"].asVec3(glm::vec3(1));
//   if (!reader.ok()) refuse the file with reader.firstError();
//
// Two policies, as content rules want them:
// - KeepDefault (settings, interface content): each bad field is reported on the console at once and
//   the read returns the caller's default; the rest of the file still counts.
// - Refuse (levels, vehicles, records of the game's own): problems are only collected; the caller
//   checks ok() at the end and refuses the whole file with firstError().
// A field that is absent returns its default silently unless it is read with required().
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine {

class JsonReader;

// One place in a document: a value (or the absence of one) and the path that names it in messages,
// e.g. `pieces[3].size`. Cheap to copy; valid while its document and reader live.
class JsonValue {
public:
    JsonValue operator[](std::string_view key) const;  // a member of an object; absent otherwise
    JsonValue operator[](size_t index) const;          // an element of an array; absent otherwise

    // The same place, but its absence is reported ("is missing") instead of silently defaulted.
    JsonValue required() const;

    bool present() const { return value_ != nullptr; }
    // present(), but an absent value read with required() is reported ("is missing").
    bool there() const;
    bool isObject() const { return value_ && value_->is_object(); }
    bool isArray() const { return value_ && value_->is_array(); }
    bool isString() const { return value_ && value_->is_string(); }
    bool isNumber() const { return value_ && value_->is_number(); }
    // Elements of an array or members of an object; 0 for anything else.
    size_t size() const;
    // Members of an object in file order (keys), for readers that walk open-ended tables.
    std::vector<std::string> keys() const;
    const std::string& path() const { return path_; }
    const nlohmann::json* raw() const { return value_; }

    // Typed reads. Absent → `fallback` (reported only after required()). Wrong type or out of range →
    // reported, and `fallback` is returned.
    long long asInt64(long long fallback, long long minimum = std::numeric_limits<long long>::min(),
                      long long maximum = std::numeric_limits<long long>::max()) const;
    int asInt(int fallback, int minimum = std::numeric_limits<int>::min(),
              int maximum = std::numeric_limits<int>::max()) const;
    double asDouble(double fallback, double minimum = -std::numeric_limits<double>::max(),
                    double maximum = std::numeric_limits<double>::max()) const;
    float asFloat(float fallback, float minimum = -std::numeric_limits<float>::max(),
                  float maximum = std::numeric_limits<float>::max()) const;
    bool asBool(bool fallback) const;
    std::string asString(std::string fallback, size_t maximumBytes = 64 * 1024) const;
    // A text that must be one of `choices`: its index, or `fallback` (reported) for any other value.
    int asChoice(std::initializer_list<std::string_view> choices, int fallback) const;
    // Arrays of 2, 3 or 4 finite numbers, each within [minimum, maximum].
    glm::vec2 asVec2(glm::vec2 fallback, float minimum = -std::numeric_limits<float>::max(),
                     float maximum = std::numeric_limits<float>::max()) const;
    glm::vec3 asVec3(glm::vec3 fallback, float minimum = -std::numeric_limits<float>::max(),
                     float maximum = std::numeric_limits<float>::max()) const;
    glm::vec4 asVec4(glm::vec4 fallback, float minimum = -std::numeric_limits<float>::max(),
                     float maximum = std::numeric_limits<float>::max()) const;

    // Reports a problem of this place that the typed reads cannot see (a rule between fields).
    void fail(const std::string& why) const;

private:
    friend class JsonReader;
    JsonValue(const JsonReader* reader, const nlohmann::json* value, std::string path, bool required)
        : reader_(reader), value_(value), path_(std::move(path)), required_(required) {}
    template <int N>
    glm::vec<N, float> asVector(glm::vec<N, float> fallback, float minimum, float maximum) const;

    const JsonReader* reader_ = nullptr;
    const nlohmann::json* value_ = nullptr;
    std::string path_;
    bool required_ = false;
};

class JsonReader {
public:
    enum class Policy { KeepDefault, Refuse };

    // `source` names the document in every message (a file's path inside the assets, or what a
    // download was for); empty when the caller puts the name in front itself.
    JsonReader(std::string source, Policy policy);

    // Parses `text`; nullopt on a syntax error or a number out of range, with the reason recorded
    // (and, under KeepDefault, reported).
    std::optional<nlohmann::json> parse(std::string_view text) const;
    // Reads `file` (at most `maximumBytes`) and parses it; nullopt when it can't be read, is larger
    // than that, or doesn't parse, with the reason recorded as for parse().
    std::optional<nlohmann::json> parseFile(const std::filesystem::path& file, size_t maximumBytes = 1 << 20) const;
    // The top of a parsed document; it must stay alive as long as the values read from it.
    JsonValue root(const nlohmann::json& document) const { return {this, &document, "", false}; }

    bool ok() const { return problems_.empty(); }
    // "<source>: <path> <why>" of the first problem, or empty.
    std::string firstError() const { return problems_.empty() ? std::string() : problems_.front(); }
    const std::vector<std::string>& problems() const { return problems_; }
    const std::string& source() const { return source_; }

    // Records a problem at `path` (the reads do this themselves).
    void fail(const std::string& path, const std::string& why) const;

private:
    std::string source_;
    Policy policy_;
    mutable std::vector<std::string> problems_;
};

// Parses JSON text without throwing: nullopt with `error` set on a syntax error or a number too large
// for any type.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string& error);

}  // namespace engine
