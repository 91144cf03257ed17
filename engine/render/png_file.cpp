// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/render/png_file.h"

#include <stb/stb_image_write.h>

#include "engine/platform/atomic_file.h"

namespace engine {

// Checks the buffer against its stated size, encodes the whole PNG in memory, then hands the
// finished bytes to one atomic write, so nothing is written when encoding fails. Each failure
// returns false with a message that starts with the path; success leaves `error` as it was.
bool writePngFile(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
                  std::string& error) {
    // The cast comes first so that the product is worked out in size_t, not int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        error = file.string() + ": the image has no pixels or the wrong number of them";
        return false;
    }
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = file.string() + ": the image could not be encoded";
        return false;
    }
    if (!writeFileAtomically(file, std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()))) {
        error = file.string() + ": can't be written";
        return false;
    }
    return true;
}

}  // namespace engine
