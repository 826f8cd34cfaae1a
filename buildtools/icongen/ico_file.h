// Windows icon files (.ico) holding several sizes of one picture.
#pragma once

#include <cstdint>
#include <vector>

#include "rgba_image.h"

// The pictures in the order given, each at most 256 pixels wide.
std::vector<uint8_t> EncodeIco(const std::vector<RgbaImage>& images);
