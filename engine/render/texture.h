// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A picture in memory (RGBA8, rows top to bottom). The renderer uploads it when first drawn and
// again whenever `version` changes; textures are shared through TextureRef.
//
// A picture read from a file may stay compressed (`encoded`, PNG or JPEG) until it is first drawn:
// the renderer calls decodeTexture() before the upload, so a run that never draws never decodes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes
    uint32_t version = 1;         // bump after editing `pixels`
    bool repeat = false;          // wrap (tiling) instead of clamping at the edges
    uint32_t gpuHandle = 0;       // renderer-owned
    std::vector<uint8_t> encoded; // compressed picture not decoded yet (width, height, pixels empty)
    std::string source;           // names it in the console error, e.g. "Model car.glb: texture 2"
};
using TextureRef = std::shared_ptr<Texture>;

// Turns `encoded` into `pixels` (and drops the compressed bytes); nothing to do when it is empty.
// Returns why a picture cannot be decoded, or an empty string; the texture is left as it was.
std::string decodeTexturePixels(Texture& texture);
// decodeTexturePixels() for drawing: a picture that cannot be decoded becomes the magenta checker
// with one console error naming `source`. False then.
bool decodeTexture(Texture& texture);
// How many pictures decodeTexturePixels() has decoded (or tried to) since start-up.
uint64_t textureDecodeCount();

}  // namespace engine
