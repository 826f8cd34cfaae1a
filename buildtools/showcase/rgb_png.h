// A square part of a frame, scaled down with a box filter, as an RGB PNG: the desktop icon.
#pragma once

#include <string>

#include "host/scripted/scripted_host.h"

bool WriteScaledRgbPng(const CapturedFrame& frame, int left, int top, int crop, int size,
                       const std::string& path);
