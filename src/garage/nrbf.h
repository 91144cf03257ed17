// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The pieces of the MS-NRBF binary format (the .NET runtime's binary object-graph serialiser) that a
// flat record of primitive members and one string needs: the stream header, a library record, a class
// record with its member names and types, string objects, primitive values and the end record.
// Integers and floats are little-endian; strings are UTF-8 after a 7-bit-encoded length.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace skyway::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
};

// How a member's type is spelled in a class record: BinaryTypeEnum, plus a PrimitiveTypeEnum for
// primitives.
enum class BinaryType : std::uint8_t { Primitive = 0, String = 1 };
enum class PrimitiveType : std::uint8_t { Int32 = 8, Single = 11 };

// The member types our records use.
enum class MemberType { String, Int32, Single };

struct Member {
    std::string_view name;
    MemberType type;
};

// The stream header's fixed version; the .NET reader refuses any other.
inline constexpr std::int32_t kMajorVersion = 1;
inline constexpr std::int32_t kMinorVersion = 0;
// What the .NET writer puts in the header's HeaderId field.
inline constexpr std::int32_t kHeaderId = -1;

// Appends records to a byte buffer.
class Writer {
public:
    void header(std::int32_t rootId);
    void library(std::int32_t libraryId, std::string_view libraryName);
    void classWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                  std::span<const Member> members, std::int32_t libraryId);
    void objectString(std::int32_t objectId, std::string_view value);
    void int32(std::int32_t value);
    void single(float value);
    void messageEnd();

    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    void byte(std::uint8_t value);
    void lengthPrefixedString(std::string_view text);

    std::vector<std::uint8_t> bytes_;
};

// Reads values from a byte span. Every read checks the bytes that are left and answers none instead
// of reading past the end; strings are views into the span, so nothing is allocated from a length
// read out of the data.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<std::uint8_t> byte();
    std::optional<std::int32_t> int32();
    std::optional<float> single();
    // A 7-bit-encoded length (at most 5 bytes, never negative) and that many bytes.
    std::optional<std::string_view> lengthPrefixedString();

    std::size_t remaining() const { return bytes_.size() - position_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// How a class record spells a member type: its BinaryTypeEnum, and for primitives the
// PrimitiveTypeEnum that follows in the record's additional type information.
BinaryType binaryTypeOf(MemberType type);
std::optional<PrimitiveType> primitiveTypeOf(MemberType type);

}  // namespace skyway::nrbf
