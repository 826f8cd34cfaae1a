// Writes a shown frame as a PNG with its palette: the screenshots of Ctrl+F5 and of the tests.
#pragma once

#include <string>

#include "platform/host.h"

// False when the file cannot be written.
bool WritePalettedPng(const std::string& path, const Frame& frame);
