// Writes PNG files: a shown frame with its palette (the screenshots of Ctrl+F5 and of the tests).
#pragma once

#include <cstdint>
#include <string>

#include "host/host.h"

// False when the file cannot be written.
bool WritePalettedPng(const std::string& path, const Frame& frame);
