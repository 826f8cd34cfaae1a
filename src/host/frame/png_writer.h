// Writes PNG files: a shown frame with its palette (the screenshots of Ctrl+F5 and of the tests).
#pragma once

#include <cstdint>
#include <string>

#include "host/host.h"

// False when the file cannot be written.
bool WritePalettedPng(const std::string& path, const Frame& frame);
// The frame as a new file that replaces nothing (a screenshot): 0, EEXIST when anything has the
// name, or the host's error.
int WriteNewPalettedPng(const std::string& path, const Frame& frame);
