// The thumbnail of a picture: its colours area-averaged to a smaller size, each value rounded to
// the nearest byte, exactly as AreaAverage of the whole picture's RGB would give them, but one
// row at a time, so that it takes memory for a few rows and not for the picture in doubles.
#pragma once

#include <cstdint>
#include <vector>

#include "commands/relief_picture.h"

// Three bytes (red, green, blue) a pixel of width x height, row by row.
std::vector<uint8_t> ThumbnailRgb(const Picture& picture, int width, int height);
