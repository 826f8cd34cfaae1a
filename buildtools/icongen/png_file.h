// An RGBA picture as a PNG file's bytes, the same bytes for the same picture.
#pragma once

#include <cstdint>
#include <vector>

#include "rgba_image.h"

std::vector<uint8_t> EncodePng(const RgbaImage& image);
