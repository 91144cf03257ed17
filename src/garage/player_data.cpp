// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/player_data.h"

#include <array>
#include <string_view>

#include "src/garage/nrbf.h"

namespace skyway {

using nrbf::MemberType;
using nrbf::RecordType;

namespace {

// Saves a `PlayerData` as an NRBF stream and reads back streams of that same shape. Encoding
// writes the header, the library, the class description, the values and the end record. Decoding
// takes them in that order through one shared `Decoder`; each step starts where the last one
// stopped, so the steps cannot be swapped. The first failure ends the chain, and its reason
// travels in the decoder back to the caller.
constexpr std::string_view kClassName = "PlayerData";

// The order here is the layout of the file. `readClass` compares the stored names against it one
// by one, and the value lists in `encodePlayerData` and `decodePlayerData` repeat it by hand.
// Adding or moving a member means changing all three together, and streams written with the former
// table are then refused.
constexpr std::array<nrbf::Member, 11> kMembers{{
    {"name", MemberType::String},
    {"currentRim", MemberType::Int32},
    {"bodyRColor", MemberType::Single},
    {"bodyGColor", MemberType::Single},
    {"bodyBColor", MemberType::Single},
    {"currentEngine", MemberType::Int32},
    {"currentTurbo", MemberType::Int32},
    {"currentTires", MemberType::Int32},
    {"currentSuspension", MemberType::Int32},
    {"currentNitro", MemberType::Int32},
    {"currentTransmission", MemberType::Int32},
}};

// The ids the .NET writer gives a graph of one object and its string: the root object is 1, the
// library 2 and the string 3.
constexpr std::int32_t kRootId = 1;
// The class record names its library by this id, so both records must be written with the same
// one. The decoder does not insist on 2; it matches whatever ids the stream declares.
constexpr std::int32_t kLibraryId = 2;
// On reading, another id is accepted too, as long as it is neither 0 nor the root's.
constexpr std::int32_t kNameId = 3;

// Decoding state: the reader plus the first reason the bytes were refused.
struct Decoder {
    nrbf::Reader in;
    std::string why;

    bool fail(std::string reason) {
        // The first reason wins, so a later failure cannot hide the cause. Returning false lets
        // callers write `return d.fail(...)`.
        if (why.empty()) why = std::move(reason);
        return false;
    }
    // Reads into `out`; a read past the end means the file was cut short.
    template <typename T>
    bool read(std::optional<T> value, T& out) {
        // On failure `out` keeps its old value, so callers must test the answer before using it.
        if (!value) return fail("truncated");
        out = *value;
        return true;
    }
};

// A name read from the file, made safe for a console line: short, no control characters.
std::string printable(std::string_view text) {
    // Counts bytes, not characters, so a longer name may be cut inside a multi-byte character.
    constexpr std::size_t kLongest = 64;
    std::string out;
    for (char c : text.substr(0, kLongest)) {
        auto u = static_cast<unsigned char>(c);
        // The comparison uses the unsigned value: where char is signed, bytes from 0x80 up would
        // be negative and be replaced as control characters. This way UTF-8 text passes through.
        out += (u < 0x20 || u == 0x7F) ? '?' : c;
    }
    if (text.size() > kLongest) out += "...";
    return "\"" + out + "\"";
}

// The wording goes only into refusal messages; no decision about the data rests on it.
std::string_view recordName(std::uint8_t type) {
    switch (type) {
        case 1: return "a class reference";
        case 2: return "a system class without types";
        case 3: return "a class without member types";
        case 4: return "a system class";
        case 5: return "a class";
        case 6: return "a string";
        case 7: return "an array";
        case 8: return "a primitive value";
        case 15: return "a primitive array";
        case 16: return "an object array";
        case 17: return "a string array";
        default: return "an unknown record";
    }
}

bool readHeader(Decoder& d, std::int32_t& rootId) {
    std::uint8_t type = 0;
    if (!d.read(d.in.byte(), type)) return false;
    if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
        return d.fail("not a serialised record");
    std::int32_t headerId = 0, major = 0, minor = 0;
    // `||` evaluates left to right and stops at the first failure, so the fields are taken in
    // stream order. The header id is read to move past it and is not compared.
    if (!d.read(d.in.int32(), rootId) || !d.read(d.in.int32(), headerId) || !d.read(d.in.int32(), major) ||
        !d.read(d.in.int32(), minor))
        return false;
    if (major != nrbf::kMajorVersion || minor != nrbf::kMinorVersion)
        return d.fail("unknown format version " + std::to_string(major) + "." + std::to_string(minor));
    // `rootId` is kept for the later steps: the class must carry it and the name must not.
    if (rootId == 0) return d.fail("no root object");
    return true;
}

// Library records up to the class record; answers the library ids seen. A graph of one class
// refers to one library, but the format allows more before the class that uses one of them.
bool readLibrariesAndClassStart(Decoder& d, std::vector<std::int32_t>& libraryIds) {
    for (;;) {
        std::uint8_t type = 0;
        if (!d.read(d.in.byte(), type)) return false;
        // The class record's type byte is consumed here, so `readClass` begins at the object id.
        if (type == static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes)) return true;
        if (type != static_cast<std::uint8_t>(RecordType::BinaryLibrary))
            return d.fail("holds " + std::string(recordName(type)) + ", not a PlayerData");
        std::int32_t id = 0;
        if (!d.read(d.in.int32(), id)) return false;
        // The library's name is read only to step over it. Its content is not compared, so a
        // stream naming another library is not refused for that.
        if (!d.in.lengthPrefixedString()) return d.fail("truncated");
        if (id == 0) return d.fail("library without an id");
        libraryIds.push_back(id);
    }
}

bool readClass(Decoder& d, std::int32_t rootId, const std::vector<std::int32_t>& libraryIds) {
    std::int32_t objectId = 0;
    std::string_view className;
    // The name is a view into the input bytes, not a copy.
    if (!d.read(d.in.int32(), objectId) || !d.read(d.in.lengthPrefixedString(), className)) return false;
    if (className != kClassName) return d.fail("holds a " + printable(className) + ", not a PlayerData");
    if (objectId != rootId) return d.fail("the PlayerData is not the root object");

    std::int32_t memberCount = 0;
    if (!d.read(d.in.int32(), memberCount)) return false;
    // An exact count is required because the loops below run over `kMembers`; with any other count
    // they would read the following fields out of step.
    if (memberCount != static_cast<std::int32_t>(kMembers.size()))
        return d.fail("a PlayerData with " + std::to_string(memberCount) + " members");
    for (const nrbf::Member& m : kMembers) {
        std::string_view name;
        if (!d.read(d.in.lengthPrefixedString(), name)) return false;
        if (name != m.name) return d.fail("a PlayerData member " + printable(name) + " where " + printable(m.name) + " belongs");
    }
    for (const nrbf::Member& m : kMembers) {
        std::uint8_t binaryType = 0;
        if (!d.read(d.in.byte(), binaryType)) return false;
        if (binaryType != static_cast<std::uint8_t>(nrbf::binaryTypeOf(m.type)))
            return d.fail("PlayerData member " + std::string(m.name) + " of another type");
    }
    for (const nrbf::Member& m : kMembers) {
        auto primitive = nrbf::primitiveTypeOf(m.type);
        // The string member has no byte in this group, so 11 members are followed by 10 primitive
        // codes. Reading one for it would shift everything after it.
        if (!primitive) continue;
        std::uint8_t primitiveType = 0;
        if (!d.read(d.in.byte(), primitiveType)) return false;
        if (primitiveType != static_cast<std::uint8_t>(*primitive))
            return d.fail("PlayerData member " + std::string(m.name) + " of another type");
    }
    std::int32_t libraryId = 0;
    if (!d.read(d.in.int32(), libraryId)) return false;
    // The library may be any of those declared before the class, not just the last. With none
    // declared, the loop finds nothing and the class is refused.
    for (std::int32_t id : libraryIds)
        if (id == libraryId) return true;
    return d.fail("the PlayerData refers to a library that is not in the file");
}

// The value of `name`: a string object, or null.
bool readName(Decoder& d, std::int32_t rootId, std::string& name) {
    std::uint8_t type = 0;
    if (!d.read(d.in.byte(), type)) return false;
    // A null record is the type byte alone, with no id or text to read, and it becomes an empty
    // name.
    if (type == static_cast<std::uint8_t>(RecordType::ObjectNull)) {
        name.clear();
        return true;
    }
    if (type != static_cast<std::uint8_t>(RecordType::BinaryObjectString))
        return d.fail("the PlayerData name is " + std::string(recordName(type)));
    std::int32_t id = 0;
    std::string_view text;
    if (!d.read(d.in.int32(), id) || !d.read(d.in.lengthPrefixedString(), text)) return false;
    // Zero is no valid id here, and the root's id already belongs to the `PlayerData` itself.
    if (id == 0 || id == rootId) return d.fail("the PlayerData name has a wrong object id");
    name.assign(text);  // its length is already checked against the bytes
    return true;
}

}  // namespace

// The six part fields start at 1 whatever the caller passes; the decoder overwrites them with the
// stored values.
PlayerData::PlayerData(std::string m_Name, float bodyR, float bodyG, float bodyB, std::int32_t defaultRim)
    : name(std::move(m_Name)),
      currentRim(defaultRim),
      bodyRColor(bodyR),
      bodyGColor(bodyG),
      bodyBColor(bodyB),
      currentEngine(1),
      currentTurbo(1),
      currentTires(1),
      currentSuspension(1),
      currentNitro(1),
      currentTransmission(1) {}

std::vector<std::uint8_t> encodePlayerData(const PlayerData& data) {
    nrbf::Writer out;
    // Only saves the buffer from growing step by step; a longer stream would still fit, because
    // the vector grows as needed.
    out.bytes().reserve(330 + data.name.size());
    out.header(kRootId);
    out.library(kLibraryId, kPlayerDataLibrary);
    out.classWithMembersAndTypes(kRootId, kClassName, kMembers, kLibraryId);
    // The name is the first member, so its string record stands in its place before the plain
    // values. An empty name is also written as a string, not as null.
    out.objectString(kNameId, data.name);
    out.int32(data.currentRim);
    out.single(data.bodyRColor);
    out.single(data.bodyGColor);
    out.single(data.bodyBColor);
    out.int32(data.currentEngine);
    out.int32(data.currentTurbo);
    out.int32(data.currentTires);
    out.int32(data.currentSuspension);
    out.int32(data.currentNitro);
    out.int32(data.currentTransmission);
    out.messageEnd();
    // `bytes()` returns a reference, so without the move the whole buffer would be copied.
    return std::move(out.bytes());
}

std::optional<PlayerData> decodePlayerData(std::span<const std::uint8_t> bytes, std::string* whyNot) {
    Decoder d{nrbf::Reader(bytes), {}};
    auto refuse = [&]() -> std::optional<PlayerData> {
        // The caller may pass null when it does not want the reason. On success the string is left
        // untouched.
        if (whyNot) *whyNot = d.why;
        return std::nullopt;
    };
    // Handled apart so that an empty input is reported as such; the header read would call it
    // truncated.
    if (bytes.empty()) {
        d.fail("empty");
        return refuse();
    }

    std::int32_t rootId = 0;
    std::vector<std::int32_t> libraryIds;
    if (!readHeader(d, rootId) || !readLibrariesAndClassStart(d, libraryIds) || !readClass(d, rootId, libraryIds))
        return refuse();

    // The arguments are placeholders. `data` is filled step by step but returned only after the
    // end record is seen, so a half-read record does not reach the caller.
    PlayerData data("", 0, 0, 0, 0);
    std::uint8_t end = 0;
    // The values carry no names or tags, so position alone tells them apart. This chain must keep
    // the order in which `encodePlayerData` writes them.
    if (!readName(d, rootId, data.name) || !d.read(d.in.int32(), data.currentRim) ||
        !d.read(d.in.single(), data.bodyRColor) || !d.read(d.in.single(), data.bodyGColor) ||
        !d.read(d.in.single(), data.bodyBColor) || !d.read(d.in.int32(), data.currentEngine) ||
        !d.read(d.in.int32(), data.currentTurbo) || !d.read(d.in.int32(), data.currentTires) ||
        !d.read(d.in.int32(), data.currentSuspension) || !d.read(d.in.int32(), data.currentNitro) ||
        !d.read(d.in.int32(), data.currentTransmission) || !d.read(d.in.byte(), end))
        return refuse();
    // Since the values are untagged, this byte is the sign that reading stopped where the writer
    // did.
    if (end != static_cast<std::uint8_t>(RecordType::MessageEnd)) {
        d.fail("no end record after the PlayerData");
        return refuse();
    }
    return data;
}

}  // namespace skyway
