// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/json_reader.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/platform/asset_file.h"
#include "engine/platform/console.h"

namespace engine {

namespace {

using nlohmann::json;

// Nesting deeper than any content of ours is an attack or an accident; either way, not a document.
constexpr int kMaximumDepth = 64;

// Turns JSON text into a document and reads typed fields from it, recording problems as messages
// instead of throwing. Each step into the document yields a small value holding a pointer into it,
// or null, plus the path walked so far. The typed reads first ask there() whether a value exists,
// then check type and range, and return the caller's fallback when a check fails. Problems end up
// in JsonReader::fail, which keeps them in order and, depending on the policy, also logs them. The
// document and the reader must therefore outlive the values taken from them.
struct TooDeep : std::runtime_error {
    TooDeep() : std::runtime_error("nested more than 64 levels deep") {}
};

// At the top the path is empty and the key stands alone; below it "pieces[3]" and "size" give
// "pieces[3].size".
std::string join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Formats a limit for a message. std::to_string prints six decimals, so 0.5 arrives as "0.500000"
// and loses its trailing zeros; whole numbers below 1e15 go through long long and have no decimals
// to strip.
std::string number(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// A limit at or beyond the float range counts as no limit. This covers the defaults of both
// asFloat and asDouble, so 0 with a default maximum gives " of 0 or more". The leading space lets
// callers append the result directly.
std::string rangeText(double minimum, double maximum) {
    const bool low = minimum > -std::numeric_limits<float>::max();
    const bool high = maximum < std::numeric_limits<float>::max();
    if (low && high) return " from " + number(minimum) + " to " + number(maximum);
    if (low) return " of " + number(minimum) + " or more";
    if (high) return " of " + number(maximum) + " or less";
    return "";
}

// The integer counterpart of rangeText: limits at or beyond the int range are left out, which
// covers the defaults of asInt and asInt64 alike.
std::string wholeRangeText(long long minimum, long long maximum) {
    const bool low = minimum > std::numeric_limits<int>::min();
    const bool high = maximum < std::numeric_limits<int>::max();
    if (low && high) return " from " + std::to_string(minimum) + " to " + std::to_string(maximum);
    if (low) return " of " + std::to_string(minimum) + " or more";
    if (high) return " of " + std::to_string(maximum) + " or less";
    return "";
}

}  // namespace

std::optional<json> parseJson(std::string_view text, std::string& error) {
    auto depthGuard = [](int depth, json::parse_event_t, json&) {
        // Throwing stops the parse at once; returning false would only drop this value and carry
        // on.
        if (depth > kMaximumDepth) throw TooDeep();
        return true;
    };
    // The order of the handlers matters: out_of_range derives from json::exception and must come
    // first to get its own wording. TooDeep does not derive from it, so it needs a handler of its
    // own.
    try {
        return json::parse(text.begin(), text.end(), depthGuard);
    } catch (const json::out_of_range& e) {
        // nlohmann reports numbers beyond a double ("1e999") this way rather than as a parse error.
        error = std::string("holds a number out of range (") + e.what() + ")";
    } catch (const json::exception& e) {
        error = std::string("is not valid JSON (") + e.what() + ")";
    } catch (const TooDeep& e) {
        error = std::string("is not valid JSON (") + e.what() + ")";
    }
    return std::nullopt;
}

// ---- JsonReader --------------------------------------------------------------------------------

JsonReader::JsonReader(std::string source, Policy policy) : source_(std::move(source)), policy_(policy) {}

std::optional<json> JsonReader::parse(std::string_view text) const {
    std::string error;
    auto document = parseJson(text, error);
    if (!document) fail("", error);
    return document;
}

std::optional<json> JsonReader::parseFile(const std::filesystem::path& file, size_t maximumBytes) const {
    const AssetBytes read = readAsset(file, maximumBytes);
    if (!read) {
        fail("", read.error);
        return std::nullopt;
    }
    // parse() records its own failure, so a file that cannot be used adds one problem, not two.
    return parse(read.text());
}

// Builds for example "levels/a.json: pieces[3].size is missing", leaving out an empty source or
// path. The problem is stored under both policies, so ok() turns false under KeepDefault too. The
// method is const, with a mutable list, because values hold the reader through a const pointer.
void JsonReader::fail(const std::string& path, const std::string& why) const {
    std::string message = (source_.empty() ? "" : source_ + ": ") + (path.empty() ? "" : path + " ") + why;
    // Must come before the push_back below, which moves the message away.
    if (policy_ == Policy::KeepDefault) Console::error(message);
    problems_.push_back(std::move(message));
}

// ---- JsonValue ---------------------------------------------------------------------------------

JsonValue JsonValue::operator[](std::string_view key) const {
    // Stays null for a missing key, an absent parent or a parent that is not an object. Chains
    // such as root["a"]["b"] therefore need no checks in between, and the path still names the
    // full place.
    const json* member = nullptr;
    if (value_ && value_->is_object()) {
        auto it = value_->find(key);
        if (it != value_->end()) member = &*it;
    }
    // The required flag is not inherited: root["a"].required()["b"] reports nothing when either is
    // absent, unless required() is also called on the last step.
    return {reader_, member, join(path_, key), false};
}

JsonValue JsonValue::operator[](size_t index) const {
    // The bounds are tested here because the library's own indexing of a const array does not
    // check them.
    const json* element = value_ && value_->is_array() && index < value_->size() ? &(*value_)[index] : nullptr;
    return {reader_, element, path_ + "[" + std::to_string(index) + "]", false};
}

JsonValue JsonValue::required() const { return {reader_, value_, path_, true}; }

// The type test is needed because the library reports a size of 1 for a plain number, text or
// boolean.
size_t JsonValue::size() const { return value_ && (value_->is_array() || value_->is_object()) ? value_->size() : 0; }

std::vector<std::string> JsonValue::keys() const {
    std::vector<std::string> names;
    if (isObject())
        for (auto it = value_->begin(); it != value_->end(); ++it) names.push_back(it.key());
    return names;
}

void JsonValue::fail(const std::string& why) const { reader_->fail(path_, why); }

// A JSON null counts as there, since the pointer is set. It then fails the type check and is
// reported, unlike an absent field.
bool JsonValue::there() const {
    if (value_) return true;
    if (required_) fail("is missing");
    return false;
}

// Handles three stored forms in turn: unsigned, signed and floating point. The fallback is
// returned as given, without a check against the limits.
long long JsonValue::asInt64(long long fallback, long long minimum, long long maximum) const {
    if (!there()) return fallback;
    const std::string want = "must be a whole number" + wholeRangeText(minimum, maximum);
    if (value_->is_number_integer()) {
        if (value_->is_number_unsigned()) {
            // The parser keeps every number without a sign as unsigned, 0 included: both ends count.
            const auto n = value_->get<std::uint64_t>();
            // A negative maximum must be caught before the cast: -1 as an unsigned 64-bit number
            // is 18446744073709551615 and would let every value through. Past this test n is at
            // most `maximum`, so it fits a long long.
            if (maximum < 0 || n > static_cast<std::uint64_t>(maximum) ||
                (minimum > 0 && n < static_cast<std::uint64_t>(minimum)))
                return fail(want), fallback;
            return static_cast<long long>(n);
        }
        const auto n = value_->get<long long>();
        // The comma form reports the problem first and then returns the fallback, all in one
        // statement.
        if (n < minimum || n > maximum) return fail(want), fallback;
        return n;
    }
    if (value_->is_number_float()) {
        // 3.0 is a whole number; 2.5, 1e30 and anything past long long are not.
        const double d = value_->get<double>();
        // The largest long long rounds up to 2^63 as a double, which no longer fits the type. The
        // fixed 9.2e18 bounds keep the cast below defined even with the default limits.
        if (std::floor(d) != d || d < static_cast<double>(minimum) || d > static_cast<double>(maximum) ||
            d < -9.2e18 || d > 9.2e18)
            return fail(want), fallback;
        return static_cast<long long>(d);
    }
    fail(want);
    return fallback;
}

int JsonValue::asInt(int fallback, int minimum, int maximum) const {
    // The limits and the fallback are all ints, so the narrowing cannot lose anything.
    return static_cast<int>(asInt64(fallback, minimum, maximum));
}

double JsonValue::asDouble(double fallback, double minimum, double maximum) const {
    if (!there()) return fallback;
    if (!value_->is_number()) return fail("must be a number" + rangeText(minimum, maximum)), fallback;
    const double d = value_->get<double>();
    // The finite test is separate because NaN compares false with both limits and would otherwise
    // pass.
    if (!std::isfinite(d) || d < minimum || d > maximum)
        return fail("must be a number" + rangeText(minimum, maximum)), fallback;
    return d;
}

float JsonValue::asFloat(float fallback, float minimum, float maximum) const {
    if (!there()) return fallback;
    const std::string want = "must be a number" + rangeText(minimum, maximum);
    if (!value_->is_number()) return fail(want), fallback;
    // Beyond a float's range is refused instead of turned into infinity; the limits are compared as
    // floats, so 0.1 meets a minimum of 0.1f.
    const double d = value_->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return fail(want), fallback;
    const float f = static_cast<float>(d);
    // Written as a negated "inside the range" test, which includes both limits and would also
    // refuse NaN.
    if (!(f >= minimum && f <= maximum)) return fail(want), fallback;
    return f;
}

bool JsonValue::asBool(bool fallback) const {
    if (!there()) return fallback;
    if (!value_->is_boolean()) return fail("must be true or false"), fallback;
    return value_->get<bool>();
}

std::string JsonValue::asString(std::string fallback, size_t maximumBytes) const {
    if (!there()) return fallback;
    if (!value_->is_string()) return fail("must be a text"), fallback;
    // Taken by reference, so an oversized text is measured without being copied. The size counts
    // bytes, so a non-ASCII character in UTF-8 uses more than one.
    const auto& text = value_->get_ref<const std::string&>();
    if (text.size() > maximumBytes)
        return fail("must be a text of at most " + std::to_string(maximumBytes) + " bytes"), fallback;
    return text;
}

int JsonValue::asChoice(std::initializer_list<std::string_view> choices, int fallback) const {
    if (!there()) return fallback;
    std::string want = "must be one of";
    // First only tells whether a comma is due in the list; it is reset below and then counts the
    // position to return.
    int index = 0;
    for (std::string_view choice : choices) want += (index++ ? ", \"" : " \"") + std::string(choice) + "\"";
    if (!value_->is_string()) return fail(want), fallback;
    const auto& text = value_->get_ref<const std::string&>();
    index = 0;
    for (std::string_view choice : choices) {
        // An exact comparison, so case matters. If a choice were listed twice, the first position
        // would be returned.
        if (text == choice) return index;
        ++index;
    }
    fail(want);
    return fallback;
}

// All or nothing: [1, "x", 3] read as three numbers gives the whole fallback, not a mix. It adds
// one problem, under the path of the array and not of the element.
template <int N>
glm::vec<N, float> JsonValue::asVector(glm::vec<N, float> fallback, float minimum, float maximum) const {
    if (!there()) return fallback;
    const std::string want = "must be an array of " + std::to_string(N) + " numbers" + rangeText(minimum, maximum);
    if (!value_->is_array() || value_->size() != static_cast<size_t>(N)) return fail(want), fallback;
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) {
        const json& element = (*value_)[static_cast<size_t>(i)];
        if (!element.is_number()) return fail(want), fallback;
        const double d = element.get<double>();
        // Checked as a double before the cast, as in asFloat, so a value like 1e300 is refused
        // instead of converted.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return fail(want), fallback;
        v[i] = static_cast<float>(d);
        if (!(v[i] >= minimum && v[i] <= maximum)) return fail(want), fallback;
    }
    return v;
}

// The three reads from here on instantiate the template for sizes 2, 3 and 4, which lets its body
// stay in this source file.
glm::vec2 JsonValue::asVec2(glm::vec2 fallback, float minimum, float maximum) const {
    return asVector<2>(fallback, minimum, maximum);
}
glm::vec3 JsonValue::asVec3(glm::vec3 fallback, float minimum, float maximum) const {
    return asVector<3>(fallback, minimum, maximum);
}
glm::vec4 JsonValue::asVec4(glm::vec4 fallback, float minimum, float maximum) const {
    return asVector<4>(fallback, minimum, maximum);
}

}  // namespace engine
