// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/picture_decoder.h"

#include <climits>
#include <cstdint>

#include <stb_image.h>

namespace engine {

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// The decoder sizes its buffer from a chunk's declared length before it reads the chunk, so a few bytes
// that claim a 1 GB chunk make it ask for 2 GB. Every chunk must fit in the bytes we actually hold.
bool pngChunksFit(std::string_view bytes, std::string& error) {
    size_t at = kPngSignature.size();
    while (at + 8 <= bytes.size()) {
        const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
        const uint64_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        if (length + 12 > bytes.size() - at) {
            error = "Image couldn't be decoded: a PNG chunk of " + std::to_string(length) +
                    " bytes runs past the end of the file";
            return false;
        }
        if (bytes.substr(at + 4, 4) == "IEND") return true;
        at += static_cast<size_t>(length) + 12;
    }
    return true;  // a file cut short before IEND: the decoder says what is wrong with it
}

}  // namespace

bool decodePicture(std::string_view bytes, const PictureLimits& limits, Texture& out, std::string& error) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "Response body is larger than the limit of " + std::to_string(INT_MAX) + " bytes";
        return false;
    }
    if (limits.pngOrJpegOnly) {
        constexpr std::string_view kJpeg("\xff\xd8\xff", 3);
        if (!bytes.starts_with(kPngSignature) && !bytes.starts_with(kJpeg)) {
            error = "Image is neither a PNG nor a JPEG file";
            return false;
        }
    }
    if (bytes.starts_with(kPngSignature) && !pngChunksFit(bytes, error)) return false;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        error = std::string("Image couldn't be decoded: ") + stbi_failure_reason();
        return false;
    }
    if (width > limits.maxSide || height > limits.maxSide) {
        error = "Image of " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels is larger than the limit of " + std::to_string(limits.maxSide) + "x" +
                std::to_string(limits.maxSide);
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        error = std::string("Image couldn't be decoded: ") + stbi_failure_reason();
        return false;
    }
    out.width = width;
    out.height = height;
    out.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace engine
