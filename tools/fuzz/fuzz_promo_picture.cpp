// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// libFuzzer target for the cross-promotion's downloaded pictures: any bytes may come from the
// server. Only PNG and JPEG files within 2048 pixels a side are decoded, and what is decoded is
// exactly that big.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Texture picture;
    std::string error;
    const engine::PictureLimits limits{2048, true};
    if (!engine::decodePicture({reinterpret_cast<const char*>(data), size}, limits, picture, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (picture.width < 1 || picture.height < 1 || picture.width > 2048 || picture.height > 2048) __builtin_trap();
    if (picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height * 4) __builtin_trap();
    return 0;
}
