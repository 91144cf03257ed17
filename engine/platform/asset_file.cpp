// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/asset_file.h"

#include <SDL_rwops.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#if !defined(__ANDROID__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

// What went wrong while opening or reading, kept beside the stream.
struct Failure {
    AssetProblem problem = AssetProblem::None;
    std::string error;
};

#if !defined(__ANDROID__)

// An SDL_RWops over a file descriptor, made and closed without SDL: only its function pointers are
// called, by the reading code below (and by SDL if one were handed to it).
struct FileStream {
    int fd = -1;
    int readError = 0;  // errno of a failed read
};

FileStream* streamOf(SDL_RWops* context) { return static_cast<FileStream*>(context->hidden.unknown.data1); }

Sint64 SDLCALL fileSize(SDL_RWops* context) {
    struct stat info{};
    if (::fstat(streamOf(context)->fd, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<Sint64>(info.st_size);
}

Sint64 SDLCALL fileSeek(SDL_RWops* context, Sint64 offset, int whence) {
    const int how = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
    return static_cast<Sint64>(::lseek(streamOf(context)->fd, static_cast<off_t>(offset), how));
}

size_t SDLCALL fileRead(SDL_RWops* context, void* into, size_t size, size_t count) {
    FileStream* stream = streamOf(context);
    const size_t wanted = size * count;
    size_t done = 0;
    while (done < wanted) {
        const ssize_t n = ::read(stream->fd, static_cast<char*>(into) + done, wanted - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) stream->readError = errno;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return size == 0 ? 0 : done / size;
}

size_t SDLCALL fileWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }  // content is read only

int SDLCALL fileClose(SDL_RWops* context) {
    FileStream* stream = streamOf(context);
    const int result = ::close(stream->fd);
    delete stream;
    delete context;
    return result == 0 ? 0 : -1;
}

SDL_RWops* open(const std::filesystem::path& file, Failure& failure) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        failure.problem = why == ENOENT || why == ENOTDIR ? AssetProblem::Missing : AssetProblem::Unreadable;
        failure.error = failure.problem == AssetProblem::Missing ? "is missing"
                                                                 : std::string("cannot be read (") + std::strerror(why) + ")";
        return nullptr;
    }
    struct stat info{};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        failure.problem = AssetProblem::Folder;
        failure.error = "is a folder, not a file";
        return nullptr;
    }
    auto* context = new SDL_RWops{};
    context->size = fileSize;
    context->seek = fileSeek;
    context->read = fileRead;
    context->write = fileWrite;
    context->close = fileClose;
    context->type = SDL_RWOPS_UNKNOWN;
    context->hidden.unknown.data1 = new FileStream{fd, 0};
    return context;
}

// Why the last read gave fewer bytes than asked for; empty when the stream simply ended.
std::string readFailure(SDL_RWops* context) {
    const int why = streamOf(context)->readError;
    return why ? std::strerror(why) : std::string();
}

#else

// The app package's assets, by their path inside the package.
SDL_RWops* open(const std::filesystem::path& file, Failure& failure) {
    SDL_RWops* context = SDL_RWFromFile(file.c_str(), "rb");
    if (!context) {
        failure.problem = AssetProblem::Missing;
        failure.error = std::string("is missing (") + SDL_GetError() + ")";
    }
    return context;
}

std::string readFailure(SDL_RWops*) { return std::string(); }

#endif

std::mutex sourceMutex;
AssetSource& source() {
    static AssetSource s;
    return s;
}

// The set source, copied so that it can be called without the lock.
AssetSource currentSource() {
    std::lock_guard lock(sourceMutex);
    return source();
}

}  // namespace

void setAssetSource(AssetSource s) {
    std::lock_guard lock(sourceMutex);
    source() = std::move(s);
}

bool assetExists(const std::filesystem::path& file) {
    if (const AssetSource s = currentSource()) return s(file).has_value();
#if !defined(__ANDROID__)
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
#else
    SDL_RWops* context = SDL_RWFromFile(file.c_str(), "rb");
    if (context) SDL_RWclose(context);
    return context != nullptr;
#endif
}

std::string sizeInWords(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

AssetBytes readAsset(const std::filesystem::path& file, std::size_t maxBytes) {
    AssetBytes result;
    if (const AssetSource s = currentSource()) {
        std::optional<std::vector<std::uint8_t>> bytes = s(file);
        if (!bytes) {
            result.problem = AssetProblem::Missing;
            result.error = "is missing";
        } else if (bytes->size() > maxBytes) {
            result.problem = AssetProblem::TooLarge;
            result.error = "is larger than " + sizeInWords(maxBytes);
        } else {
            result.bytes = std::move(*bytes);
        }
        return result;
    }
    Failure failure;
    SDL_RWops* context = open(file, failure);
    if (!context) {
        result.problem = failure.problem;
        result.error = std::move(failure.error);
        return result;
    }
    auto fail = [&](AssetProblem problem, std::string error) {
        result.bytes.clear();
        result.bytes.shrink_to_fit();
        result.problem = problem;
        result.error = std::move(error);
    };
    const std::string tooLarge = "is larger than " + sizeInWords(maxBytes);

    const Sint64 size = context->size(context);
    if (size > static_cast<Sint64>(maxBytes)) {
        fail(AssetProblem::TooLarge, tooLarge);
    } else if (size > 0) {
        // The size is known: read exactly that, then make sure nothing more came since.
        result.bytes.resize(static_cast<size_t>(size));
        const size_t got = context->read(context, result.bytes.data(), 1, result.bytes.size());
        std::uint8_t more = 0;
        if (got != result.bytes.size()) {
            const std::string why = readFailure(context);
            fail(AssetProblem::Unreadable, "cannot be read (" + (why.empty() ? std::string("it ended early") : why) + ")");
        } else if (context->read(context, &more, 1, 1) != 0) {
            fail(AssetProblem::TooLarge, tooLarge);
        }
    } else {
        // A stream of unknown length (a pipe, a device, a file that tells no size): read it in
        // pieces, one byte past the limit telling a stream of exactly the limit from a longer one.
        constexpr size_t kPiece = 64 * 1024;
        for (;;) {
            const size_t at = result.bytes.size();
            const size_t piece = std::min(kPiece, maxBytes + 1 - at);
            result.bytes.resize(at + piece);
            const size_t got = context->read(context, result.bytes.data() + at, 1, piece);
            result.bytes.resize(at + got);
            if (result.bytes.size() > maxBytes) {
                fail(AssetProblem::TooLarge, tooLarge);
                break;
            }
            if (got < piece) {
                if (const std::string why = readFailure(context); !why.empty())
                    fail(AssetProblem::Unreadable, "cannot be read (" + why + ")");
                break;
            }
        }
    }
    context->close(context);
    return result;
}

}  // namespace engine
