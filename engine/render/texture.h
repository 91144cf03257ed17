#pragma once
// A picture in memory (RGBA8, rows top to bottom). The renderer uploads it when first drawn and
// again whenever `version` changes; textures are shared through TextureRef.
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
};
using TextureRef = std::shared_ptr<Texture>;

}  // namespace engine
