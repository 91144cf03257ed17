// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/replay/run_recording.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>

namespace skyway {

namespace {

// Six separate characters without a closing zero, so sizeof is exactly the number of bytes written
// and compared.
constexpr char kMagic[6] = {'S', 'K', 'Y', 'R', 'U', 'N'};
// The decoder accepts this number alone. A change to the order or width of any field needs a new
// one, or old files would be read with the wrong layout.
constexpr std::uint16_t kFormat = 1;
constexpr std::size_t kMaxVersionLength = 64;
constexpr std::size_t kMaxCheckpoints = 4096;
// The largest count that the 16-bit field in front of the pauses can hold.
constexpr std::size_t kMaxPauses = 65535;
// The decoder refuses a longer interval, so a recorder that used one would write files that cannot
// be read back.
constexpr int kMaxGhostInterval = 50;

// Which fields of an input run differ from the run before it.
constexpr std::uint8_t kThrottle = 1, kBrake = 2, kSteer = 4, kFlags = 8;

// The common reflected CRC-32, as in zlib: it starts from all ones and is inverted at the end, and
// the text "123456789" gives 0xCBF43926. The table is built on the first call and kept.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Builds the file in memory. Integers are split by shifts, so the bytes come out the same on every
// machine, and floats are stored by their bits, which keeps −0 and the last digit exact. Reader
// has to mirror each of these operations.
class Writer {
public:
    std::vector<std::uint8_t> bytes;
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v) { little(v, 2); }
    void u32(std::uint32_t v) { little(v, 4); }
    void u64(std::uint64_t v) { little(v, 8); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void vec3(const glm::vec3& v) {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02,
    // and anything below 128 takes one byte.
    void varint(std::uint32_t v) {
        while (v >= 0x80) {
            u8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        u8(static_cast<std::uint8_t>(v));
    }
    void raw(const void* data, std::size_t n) {
        auto* p = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
    }

private:
    // Lowest byte first: 0x1234 with n = 2 gives 34 12.
    void little(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

// Reads little-endian values; the first read past the end or the first bad value stops it with
// a reason, and every later read gives zeros.
class Reader {
public:
    // Keeps a view, not a copy, so the bytes must outlive the reader.
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t at() const { return at_; }
    // Cannot wrap around, because at_ is moved forward only after a check that enough bytes
    // remain, or set to the very end.
    std::size_t left() const { return bytes_.size() - at_; }
    // Keeps the first reason; later ones are mostly consequences of the zeros read after it.
    void fail(const std::string& why) {
        if (error_.empty()) error_ = why;
    }

    std::uint8_t u8() { return static_cast<std::uint8_t>(little(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(little(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(little(4)); }
    std::uint64_t u64() { return little(8); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32() { return std::bit_cast<float>(u32()); }
    // Returns the value even when it is refused, so the caller has to look at ok() before relying
    // on it.
    float finite(const char* what) {
        const float v = f32();
        if (!std::isfinite(v)) fail(std::string(what) + " is not a number");
        return v;
    }
    glm::vec3 vec3(const char* what) {
        // Separate declarations are evaluated left to right, which fixes the reading order. As
        // arguments of an ordinary function call the three reads could happen in any order.
        const float x = finite(what), y = finite(what), z = finite(what);
        return {x, y, z};
    }
    // Undoes Writer::varint: AC 02 gives 44 + (2 << 7) = 300. It takes five bytes at most.
    std::uint32_t varint() {
        std::uint32_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const std::uint8_t b = u8();
            if (!ok()) return 0;
            // After four bytes 28 bits are filled, so the fifth may bring only 4 more. A higher
            // bit set means a value above 32 bits or a sixth byte, and both are refused.
            if (shift == 28 && (b & 0xF0)) break;
            v |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("a run length does not fit");
        return 0;
    }
    // Copies all n bytes or none: on failure `out` and the position stay untouched.
    bool bytes(void* out, std::size_t n) {
        if (!ok() || left() < n) {
            fail("it is cut short");
            return false;
        }
        std::copy(bytes_.begin() + static_cast<long>(at_), bytes_.begin() + static_cast<long>(at_ + n),
                  static_cast<std::uint8_t*>(out));
        at_ += n;
        return true;
    }

private:
    std::uint64_t little(int n) {
        if (!ok()) return 0;
        if (left() < static_cast<std::size_t>(n)) {
            fail("it is cut short");
            // Jumps to the end so that nothing after a short read is taken for a value.
            at_ = bytes_.size();
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(bytes_[at_ + i]) << (8 * i);
        at_ += n;
        return v;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::string error_;
};

// Maps −1..1 to −32767..32767, so 0.5 becomes 16384. The clamp also deals with NaN: fmin returns
// its other argument, so lround gets a proper number and the result is 32767.
std::int16_t packUnit(float v) {
    const float c = std::fmax(-1.0f, std::fmin(1.0f, v));
    return static_cast<std::int16_t>(std::lround(c * 32767.0f));
}

// Groups equal steps into runs and writes for each a mask, the fields that changed since the
// previous run, and the run's length. From a neutral start, 100 steps of throttle and then 50 with
// the brake added take 6 + 6 bytes instead of 150 × 13 = 1950.
void encodeInputs(Writer& w, const std::vector<DriveInput>& inputs) {
    // The decoder starts from the same default input. If the default's bytes changed, fields that
    // the first run left out would decode differently.
    DriveInput::Bytes previous = DriveInput{}.toBytes();
    for (std::size_t i = 0; i < inputs.size();) {
        const DriveInput::Bytes now = inputs[i].toBytes();
        std::size_t run = 1;
        // Equal bits, not equal values: −0 and 0 steer alike but are not the same input.
        while (i + run < inputs.size() && inputs[i + run].toBytes() == now && run < 0xFFFFFFFFu) ++run;
        std::uint8_t mask = 0;
        // The 13 bytes of an input are throttle at 0, brake at 4, steer at 8 and flags at 12, the
        // same offsets decodeInputs() writes to.
        auto differs = [&](std::size_t from, std::size_t n) {
            return !std::equal(now.begin() + static_cast<long>(from), now.begin() + static_cast<long>(from + n),
                               previous.begin() + static_cast<long>(from));
        };
        if (differs(0, 4)) mask |= kThrottle;
        if (differs(4, 4)) mask |= kBrake;
        if (differs(8, 4)) mask |= kSteer;
        if (differs(12, 1)) mask |= kFlags;
        w.u8(mask);
        if (mask & kThrottle) w.raw(now.data() + 0, 4);
        if (mask & kBrake) w.raw(now.data() + 4, 4);
        if (mask & kSteer) w.raw(now.data() + 8, 4);
        if (mask & kFlags) w.u8(now[12]);
        w.varint(static_cast<std::uint32_t>(run));
        previous = now;
        i += run;
    }
}

// Rebuilds exactly `steps` inputs from exactly `byteCount` bytes, or fails with a reason. `bytes`
// carries over from run to run, so a field missing from the mask keeps its last value.
bool decodeInputs(Reader& r, std::size_t byteCount, int steps, std::vector<DriveInput>& out) {
    const std::size_t end = r.at() + byteCount;
    DriveInput::Bytes bytes = DriveInput{}.toBytes();
    out.clear();
    out.reserve(static_cast<std::size_t>(steps));
    while (r.ok() && r.at() < end) {
        const std::uint8_t mask = r.u8();
        if (mask & ~(kThrottle | kBrake | kSteer | kFlags)) {
            r.fail("an input step holds fields no recording has");
            return false;
        }
        if (mask & kThrottle) r.bytes(bytes.data() + 0, 4);
        if (mask & kBrake) r.bytes(bytes.data() + 4, 4);
        if (mask & kSteer) r.bytes(bytes.data() + 8, 4);
        if (mask & kFlags) bytes[12] = r.u8();
        const std::uint32_t run = r.varint();
        if (!r.ok()) return false;
        const auto input = DriveInput::fromBytes(bytes);
        if (!input) {
            r.fail("an input step holds a value no control gives");
            return false;
        }
        // Compared with the room left, before anything is inserted, so a huge run length can
        // neither overflow a sum nor fill memory: with 150 steps and 100 already there, a run of
        // 60 exceeds 50 and is refused. An empty run is refused as well.
        if (run == 0 || run > static_cast<std::uint32_t>(steps) - out.size()) {
            r.fail("its input steps do not add up to its length");
            return false;
        }
        out.insert(out.end(), run, *input);
    }
    if (!r.ok()) return false;
    // Also catches a last run whose fields reach past `end` into the ghost track behind it.
    if (r.at() != end || static_cast<int>(out.size()) != steps) {
        r.fail("its input steps do not add up to its length");
        return false;
    }
    return true;
}

}  // namespace

// One pose at step 0, one for each full interval and one for a shorter rest. With an interval of
// 5, an end at step 12 gives 16 / 5 + 1 = 4 poses (0, 5, 10, 12), step 10 gives 3 and step 0 gives
// 1.
std::size_t RunRecording::ghostPoseCount(int endStep, int interval) {
    if (endStep < 0 || interval <= 0) return 0;
    return static_cast<std::size_t>((endStep + interval - 1) / interval) + 1;
}

// The last pose belongs to the run's end even when that falls between two intervals: with an
// interval of 5 and an end at 12, pose 3 is at step 12, not 15.
int RunRecording::ghostStep(std::size_t i) const {
    const long step = static_cast<long>(i) * ghostInterval;
    return step < endStep ? static_cast<int>(step) : endStep;
}

// Returns a string for any value, so describeRunEnd() can pass it straight to %s.
const char* outcomeName(RunRecording::Outcome outcome) {
    switch (outcome) {
        case RunRecording::Outcome::Complete: return "complete";
        case RunRecording::Outcome::OutOfLives: return "out-of-lives";
        case RunRecording::Outcome::TimeUp: return "time-up";
        case RunRecording::Outcome::Abandoned: return "abandoned";
    }
    return "?";
}

// The order of the writes is the file format, and decodeRunRecording() reads the fields in the
// same order. Nothing in the file names a field, so both functions must change together.
std::vector<std::uint8_t> encodeRunRecording(const RunRecording& run) {
    Writer w;
    w.raw(kMagic, sizeof kMagic);
    w.u16(kFormat);
    // Cut to the length the decoder accepts, which also fits the one-byte length before it.
    const std::string version = run.gameVersion.substr(0, kMaxVersionLength);
    w.u8(static_cast<std::uint8_t>(version.size()));
    w.raw(version.data(), version.size());
    w.f32(run.physicsStep);
    w.u8(static_cast<std::uint8_t>(run.physicsSubSteps));
    w.u8(static_cast<std::uint8_t>(run.mode));
    w.u8(static_cast<std::uint8_t>(run.level));
    w.u8(static_cast<std::uint8_t>(run.vehicle));
    w.u8(run.build ? 1 : 0);
    if (run.build) {
        w.i32(run.build->rim);
        w.vec3(run.build->color);
        for (std::int32_t level : run.build->upgrades) w.i32(level);
    }
    w.u8(run.quickStart ? 1 : 0);
    w.u64(run.levelHash);
    w.u8(static_cast<std::uint8_t>(run.outcome));
    w.i32(run.raceStartStep);
    w.u32(static_cast<std::uint32_t>(run.endStep));
    w.vec3(run.finalPosition);
    w.u16(static_cast<std::uint16_t>(run.coins));
    w.u16(static_cast<std::uint16_t>(run.falls));
    w.u16(static_cast<std::uint16_t>(run.checkpoints.size()));
    for (const CheckpointPass& c : run.checkpoints) {
        w.u16(static_cast<std::uint16_t>(c.index));
        w.u32(static_cast<std::uint32_t>(c.step));
    }
    w.u16(static_cast<std::uint16_t>(run.pauses.size()));
    for (int step : run.pauses) w.u32(static_cast<std::uint32_t>(step));

    // Encoded on the side first, because their size in bytes is written before them and is known
    // only afterwards.
    Writer inputs;
    encodeInputs(inputs, run.inputs);
    w.u32(static_cast<std::uint32_t>(inputs.bytes.size()));
    w.raw(inputs.bytes.data(), inputs.bytes.size());

    w.u8(static_cast<std::uint8_t>(run.ghostInterval));
    w.u32(static_cast<std::uint32_t>(run.ghost.size()));
    for (const GhostPose& pose : run.ghost) {
        w.vec3(pose.position);
        // Normalized so that each part lies within −1..1, the range packUnit() can hold. A pose
        // takes 12 bytes of position and 8 of rotation.
        const glm::quat q = glm::normalize(pose.rotation);
        for (float c : {q.x, q.y, q.z, q.w}) w.u16(static_cast<std::uint16_t>(packUnit(c)));
    }
    // Computed over everything written so far, the leading magic included, before its own four
    // bytes are added.
    w.u32(crc32(w.bytes));
    // A member of a local object is not moved on return by itself; without the move the whole
    // buffer would be copied.
    return std::move(w.bytes);
}

// Reads the fields in writing order and returns a run only if every check held. The reader
// remembers the first failure and then gives zeros, so most checks need no exit of their own: the
// loops stop on ok() and the reason is returned near the end.
std::optional<RunRecording> decodeRunRecording(std::span<const std::uint8_t> bytes, std::string* whyNot) {
    auto refuse = [&](const std::string& why) -> std::optional<RunRecording> {
        if (whyNot) *whyNot = why;
        return std::nullopt;
    };
    if (bytes.size() > RunRecording::kMaxBytes) return refuse("it is larger than any recording");
    if (bytes.size() < sizeof kMagic || !std::equal(kMagic, kMagic + sizeof kMagic, bytes.begin()))
        return refuse(bytes.empty() ? "it is empty" : "it is not a run recording");
    Reader r(bytes.subspan(sizeof kMagic));
    const std::uint16_t format = r.u16();
    // Returned at once, since the fields of another format could not be read sensibly. If even the
    // number is missing, the reader's own failure is reported below.
    if (r.ok() && format != kFormat)
        return refuse("it is a recording of format " + std::to_string(format) + ", which this game does not read");

    RunRecording run;
    const std::size_t versionLength = r.u8();
    if (versionLength > kMaxVersionLength) r.fail("its game version is too long");
    run.gameVersion.resize(r.ok() ? versionLength : 0);
    r.bytes(run.gameVersion.data(), run.gameVersion.size());
    run.physicsStep = r.finite("its physics step");
    if (r.ok() && !(run.physicsStep > 0 && run.physicsStep <= 1)) r.fail("its physics step is not one a game takes");
    run.physicsSubSteps = r.u8();
    run.mode = r.u8();
    run.level = r.u8();
    run.vehicle = r.u8();
    if (r.ok() && run.mode > 1) r.fail("its mode is neither 0 nor 1");
    if (r.ok() && run.level > 14) r.fail("its level is not one of 0 to 14");
    const std::uint8_t hasBuild = r.u8();
    if (r.ok() && hasBuild > 1) r.fail("its build is neither there nor missing");
    if (hasBuild == 1) {
        RecordedBuild build;
        build.rim = r.i32();
        build.color = r.vec3("its paint");
        for (std::int32_t& level : build.upgrades) level = r.i32();
        run.build = build;
    }
    const std::uint8_t flags = r.u8();
    if (r.ok() && flags > 1) r.fail("it has settings no recording has");
    run.quickStart = flags & 1;
    run.levelHash = r.u64();
    const std::uint8_t outcome = r.u8();
    if (r.ok() && outcome > 3) r.fail("it ended in a way no run ends");
    run.outcome = static_cast<RunRecording::Outcome>(outcome);
    run.raceStartStep = r.i32();
    const std::uint32_t endStep = r.u32();
    // Checked before the value is used as a length: decodeInputs() reserves room for this many
    // inputs.
    if (r.ok() && endStep > static_cast<std::uint32_t>(RunRecording::kMaxSteps)) r.fail("it is longer than any run");
    run.endStep = r.ok() ? static_cast<int>(endStep) : 0;
    // −1 stands for a run whose race never started.
    if (r.ok() && (run.raceStartStep < -1 || run.raceStartStep > run.endStep))
        r.fail("its race starts outside the run");
    run.finalPosition = r.vec3("its final position");
    run.coins = r.u16();
    run.falls = r.u16();

    const std::size_t checkpoints = r.u16();
    if (r.ok() && checkpoints > kMaxCheckpoints) r.fail("it passes more checkpoints than a level has");
    for (std::size_t i = 0; r.ok() && i < checkpoints; ++i) {
        CheckpointPass c;
        c.index = r.u16();
        const std::uint32_t step = r.u32();
        if (r.ok() && step > endStep) r.fail("a checkpoint is passed after the run ended");
        c.step = static_cast<int>(step);
        run.checkpoints.push_back(c);
    }
    const std::size_t pauses = r.u16();
    if (r.ok() && pauses > kMaxPauses) r.fail("it holds more pauses than it can");
    for (std::size_t i = 0; r.ok() && i < pauses; ++i) {
        // Equal steps are allowed, falling ones are not: ReplayPlayer walks this list with an
        // index that moves only forward.
        const std::uint32_t step = r.u32();
        if (r.ok() && (step > endStep || (!run.pauses.empty() && static_cast<int>(step) < run.pauses.back())))
            r.fail("its pauses are out of order or after its end");
        run.pauses.push_back(static_cast<int>(step));
    }

    const std::uint32_t inputBytes = r.u32();
    // Ensures that the end decodeInputs() computes from this size lies inside the data.
    if (r.ok() && inputBytes > r.left()) r.fail("it is cut short");
    if (r.ok()) decodeInputs(r, inputBytes, run.endStep, run.inputs);

    run.ghostInterval = r.u8();
    if (r.ok() && (run.ghostInterval < 1 || run.ghostInterval > kMaxGhostInterval))
        r.fail("its ghost track has no pace a recording takes");
    const std::uint32_t poses = r.u32();
    if (r.ok() && poses != RunRecording::ghostPoseCount(run.endStep, run.ghostInterval))
        r.fail("its ghost track does not match its length");
    // Each pose takes 20 bytes, three floats and four 16-bit parts, so 100 poses need 2000 bytes.
    // Testing this first refuses a short file before any pose is stored.
    if (r.ok() && static_cast<std::size_t>(poses) * 20 > r.left()) r.fail("it is cut short");
    for (std::uint32_t i = 0; r.ok() && i < poses; ++i) {
        GhostPose pose;
        pose.position = r.vec3("a ghost position");
        float c[4];
        // The cast to a signed number restores the sign: 0x8001 is −32767 and gives −1.
        for (float& v : c) v = static_cast<float>(static_cast<std::int16_t>(r.u16())) / 32767.0f;
        // The file holds x, y, z, w, while this constructor takes w first.
        const glm::quat q(c[3], c[0], c[1], c[2]);
        // Rounding to 16 bits barely changes a unit length, so a short one was not a rotation.
        // Four zeros in particular could not be normalized.
        if (r.ok() && !(glm::length(q) > 0.5f)) r.fail("a ghost turn is not a rotation");
        pose.rotation = r.ok() ? glm::normalize(q) : glm::quat(1, 0, 0, 0);
        run.ghost.push_back(pose);
    }

    // Taken before the checksum is read, so it covers the same bytes the encoder summed. The
    // reader began after the magic, whose size is added back.
    const std::size_t checked = sizeof kMagic + r.at();
    const std::uint32_t sum = r.u32();
    // The order picks the most telling reason: a truncated file is reported as cut short, not as a
    // checksum mismatch.
    if (!r.ok()) return refuse(r.error());
    if (r.left() != 0) return refuse("it has " + std::to_string(r.left()) + " bytes after its end");
    if (sum != crc32(bytes.first(checked))) return refuse("it is damaged (its checksum does not match)");
    return run;
}

// An empty answer means the run can be replayed. Version, step length and sub-steps must all be
// exactly equal, the floats too, because the slightest difference in the simulation can lead the
// vehicle elsewhere.
std::string whyNotReplayable(const RunRecording& run, std::string_view gameVersion, float physicsStep, int subSteps) {
    if (run.gameVersion != gameVersion)
        return "it was recorded by Skyway Stunts " + (run.gameVersion.empty() ? std::string("of no version") : run.gameVersion) +
               " and this is " + std::string(gameVersion) + ", whose physics may differ";
    if (run.physicsStep != physicsStep || run.physicsSubSteps != subSteps) {
        char line[160];
        std::snprintf(line, sizeof line, "it was recorded with physics steps of %g s (%d sub-steps) and this game takes %g s (%d)",
                      static_cast<double>(run.physicsStep), run.physicsSubSteps, static_cast<double>(physicsStep), subSteps);
        return line;
    }
    return {};
}

// 64-bit FNV-1a: each byte is mixed in before the multiplication, which wraps around at 64 bits by
// design. Without any bytes the result is the starting value.
std::uint64_t contentHash(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace skyway
