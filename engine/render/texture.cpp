// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/render/texture.h"

#include <atomic>

#include <stb/stb_image.h>

#include "engine/platform/console.h"
#include "engine/render/model.h"

namespace engine {

namespace {
// Decoding has two layers: decodeTexturePixels() fills in RGBA pixels or returns a reason, and
// decodeTexture() turns a reason into a console error and the checker picture. After
// decodeTexture() `encoded` is empty either way, so a repeated call returns true at once, even for
// a picture that failed before. The counter is atomic, so counts from several threads are not
// lost.
std::atomic<uint64_t> decodes{0};
}

std::string decodeTexturePixels(Texture& texture) {
    if (texture.encoded.empty()) return {};
    ++decodes;
    if (texture.encoded.size() > static_cast<size_t>(INT32_MAX)) return "it is too large to decode";
    const int size = static_cast<int>(texture.encoded.size());
    int w = 0, h = 0, channels = 0;
    // Reads only the picture's header, so an oversized one is refused before its pixels are
    // allocated.
    if (!stbi_info_from_memory(texture.encoded.data(), size, &w, &h, &channels))
        return std::string("it cannot be decoded (") + stbi_failure_reason() + ")";
    if (w <= 0 || h <= 0 || w > ModelLimits::kImageSide || h > ModelLimits::kImageSide)
        return "it is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, over the limit of " +
               std::to_string(ModelLimits::kImageSide);
    // The final 4 asks for RGBA whatever the file holds; `channels` reports the file's own count
    // and must not size the copy.
    stbi_uc* pixels = stbi_load_from_memory(texture.encoded.data(), size, &w, &h, &channels, 4);
    if (!pixels) return std::string("it cannot be decoded (") + stbi_failure_reason() + ")";
    texture.width = w;
    texture.height = h;
    texture.pixels.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    texture.encoded = {};
    ++texture.version;
    return {};
}

bool decodeTexture(Texture& texture) {
    const std::string why = decodeTexturePixels(texture);
    if (why.empty()) return true;
    Console::error((texture.source.empty() ? "Texture " + texture.name : texture.source) + ": " + why +
                   "; it draws as the magenta checker");
    // The checker is copied into this texture, so every holder of its TextureRef sees it.
    const TextureRef checker = modelMissingTexture();
    texture.width = checker->width;
    texture.height = checker->height;
    texture.pixels = checker->pixels;
    texture.repeat = true;
    texture.encoded = {};
    ++texture.version;
    return false;
}

uint64_t textureDecodeCount() { return decodes.load(); }

}  // namespace engine
