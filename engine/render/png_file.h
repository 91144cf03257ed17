// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Writes an RGBA image (rows top to bottom, 4 bytes a pixel) as a PNG file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

bool writePngFile(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
                  std::string& error);

}  // namespace engine
