// A relief's preview for file managers: the View screen's picture in triangles, fitted to the
// whole relief, area-averaged so that its longer side is the size asked for, transparent where
// the screen shows no relief.
#pragma once

#include <cstdint>
#include <vector>

#include "state/relief.h"

// The thumbnail as the bytes of an RGBA PNG; empty when it could not be encoded.
std::vector<uint8_t> ThumbnailPng(const Relief& relief, int size);
