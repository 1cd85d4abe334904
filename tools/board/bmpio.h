// 24-bit BMP files for the board's tools and tests: the reference bitmaps and pictures of rendered
// frames, written with the toolkit's BMP writer; read back for the tests (uncompressed 24-bit only).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/board/canvas.h"

namespace practice {

std::vector<uint8_t> EncodeBmp(const Canvas& canvas);
// Accepts uncompressed 24-bit files with either row order; nullopt for anything else.
std::optional<Canvas> DecodeBmp(const std::vector<uint8_t>& bytes);

bool WriteBmpFile(const std::string& path, const Canvas& canvas);
std::optional<Canvas> ReadBmpFile(const std::string& path);

}  // namespace practice
