// The thumbnail of a picture: its colours area-averaged to a smaller size, the background (colour
// index 0) transparent and the colours weighted by their opacity, so that the background does not
// darken the edges. Each value is as AreaAverage of the whole picture's weighted colours would give
// it, rounded to the nearest byte, but made one row at a time, so that it takes memory for a few
// rows and not for the picture in doubles.
#pragma once

#include <cstdint>
#include <vector>

#include "commands/relief_picture.h"

// Four bytes (red, green, blue, opacity) a pixel of width x height, row by row.
std::vector<uint8_t> ThumbnailRgba(const Picture& picture, int width, int height);
