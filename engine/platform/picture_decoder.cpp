// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/picture_decoder.h"

#include <climits>

#include <stb_image.h>

namespace engine {

bool decodePicture(std::string_view bytes, const PictureLimits& limits, Texture& out, std::string& error) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "Response body is larger than the limit of " + std::to_string(INT_MAX) + " bytes";
        return false;
    }
    if (limits.pngOrJpegOnly) {
        constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
        constexpr std::string_view kJpeg("\xff\xd8\xff", 3);
        if (!bytes.starts_with(kPng) && !bytes.starts_with(kJpeg)) {
            error = "Image is neither a PNG nor a JPEG file";
            return false;
        }
    }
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
