// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/nrbf.h"

#include <bit>

namespace skyway::nrbf {

// Turns values into bytes and back for a small part of MS-NRBF. `Writer` puts a type byte before
// the fields of each record and appends everything to one buffer, so the stream follows the order
// of the calls. `Reader` keeps a position that advances as values are taken and answers none when
// too few bytes are left. The two type helpers give the codes that describe a class's members.
BinaryType binaryTypeOf(MemberType type) {
    return type == MemberType::String ? BinaryType::String : BinaryType::Primitive;
}

std::optional<PrimitiveType> primitiveTypeOf(MemberType type) {
    switch (type) {
        case MemberType::Int32: return PrimitiveType::Int32;
        case MemberType::Single: return PrimitiveType::Single;
        case MemberType::String: break;
    }
    // A string has no primitive code; none tells the caller that no extra type byte belongs to it.
    return std::nullopt;
}

void Writer::byte(std::uint8_t value) { bytes_.push_back(value); }

void Writer::int32(std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    // Shifting fixes the byte order whatever the machine's own is: 258 becomes 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) byte(static_cast<std::uint8_t>(bits >> shift));
}

// The bits are kept, not the number converted: 1.0f is 0x3F800000 and is written 00 00 80 3F.
void Writer::single(float value) { int32(std::bit_cast<std::int32_t>(value)); }

void Writer::lengthPrefixedString(std::string_view text) {
    // 7 bits per byte, low bits first, the high bit set on every byte but the last.
    auto length = static_cast<std::uint32_t>(text.size());
    // A length of 300 writes AC (its low 7 bits, 0x2C, plus the high bit) and then 02, which is
    // 300 >> 7. An empty string writes a single 00.
    while (length >= 0x80) {
        byte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    byte(static_cast<std::uint8_t>(length));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void Writer::header(std::int32_t rootId) {
    byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    int32(rootId);
    int32(kHeaderId);
    int32(kMajorVersion);
    int32(kMinorVersion);
}

void Writer::library(std::int32_t libraryId, std::string_view libraryName) {
    byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    int32(libraryId);
    lengthPrefixedString(libraryName);
}

void Writer::classWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                      std::span<const Member> members, std::int32_t libraryId) {
    byte(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
    int32(objectId);
    lengthPrefixedString(className);
    int32(static_cast<std::int32_t>(members.size()));
    // Three passes are needed because the format groups all names, then all type bytes, then the
    // primitive codes, instead of keeping each member's fields together.
    for (const Member& m : members) lengthPrefixedString(m.name);
    for (const Member& m : members) byte(static_cast<std::uint8_t>(binaryTypeOf(m.type)));
    for (const Member& m : members)
        if (auto primitive = primitiveTypeOf(m.type)) byte(static_cast<std::uint8_t>(*primitive));
    int32(libraryId);
}

void Writer::objectString(std::int32_t objectId, std::string_view value) {
    byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
    int32(objectId);
    lengthPrefixedString(value);
}

void Writer::messageEnd() { byte(static_cast<std::uint8_t>(RecordType::MessageEnd)); }

std::optional<std::uint8_t> Reader::byte() {
    if (remaining() < 1) return std::nullopt;
    return bytes_[position_++];
}

std::optional<std::int32_t> Reader::int32() {
    // Refused before anything is taken, so the position stays where it was.
    if (remaining() < 4) return std::nullopt;
    std::uint32_t bits = 0;
    // Each byte is widened to unsigned 32 bits first; shifting a promoted int by 24 could reach
    // the sign bit.
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t{bytes_[position_ + i]} << (8 * i);
    position_ += 4;
    return static_cast<std::int32_t>(bits);
}

std::optional<float> Reader::single() {
    auto bits = int32();
    if (!bits) return std::nullopt;
    return std::bit_cast<float>(*bits);
}

std::optional<std::string_view> Reader::lengthPrefixedString() {
    std::uint32_t length = 0;
    // The loop needs no bound of its own: a fifth byte above 0x07 is refused, which includes any
    // with the continuation bit set.
    for (int i = 0;; ++i) {
        auto b = byte();
        if (!b) return std::nullopt;
        // The fifth byte carries bits 28..31; a length must stay a non-negative 32-bit integer.
        if (i == 4 && *b > 0x07) return std::nullopt;
        // AC 02 gives 0x2C, then 2 << 7 = 256 is added, making 300.
        length |= std::uint32_t{*b & 0x7Fu} << (7 * i);
        if ((*b & 0x80) == 0) break;
    }
    // Must come before the view is built, since the length is only a claim made by the data. The
    // view stays valid only as long as the bytes it points into.
    if (length > remaining()) return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(bytes_.data() + position_), length);
    position_ += length;
    return text;
}

}  // namespace skyway::nrbf
