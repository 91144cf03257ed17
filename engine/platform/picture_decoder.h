// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Pictures that come from outside (downloads): the file's header is read first and the picture is
// refused before anything is decoded when it is larger than allowed or (optionally) not a PNG or
// JPEG file. Never throws; every refusal says why.
#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {

struct PictureLimits {
    int maxSide = 4096;          // largest width and height accepted
    bool pngOrJpegOnly = false;  // refuse every other format the decoder knows
};

// Decodes `bytes` into RGBA `out` (its name is left alone); false with `error` set otherwise, e.g.
// "Image of 4097x1 pixels is larger than the limit of 4096x4096".
bool decodePicture(std::string_view bytes, const PictureLimits& limits, Texture& out, std::string& error);

}  // namespace engine
