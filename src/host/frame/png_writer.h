// Writes PNG files: a shown frame with its palette (the screenshots of Ctrl+F5 and of the tests),
// and plain RGB pictures (the desktop icon).
#pragma once

#include <cstdint>
#include <string>

#include "host/host.h"

// False when the file cannot be written.
bool WritePalettedPng(const std::string& path, const Frame& frame);
// `rgb` holds width x height pixels of three bytes, row by row.
bool WriteRgbPng(const std::string& path, int width, int height, const uint8_t* rgb);
