// The check that a file failure's message is on screen: the grey box at the lower right of the
// picture with the failure and its reason below it in black in the 8 x 8 font, pixel for pixel.
#pragma once

#include <string>

#include "host/scripted/scripted_host.h"

void ExpectMessageOnScreen(const CapturedFrame& frame, const std::string& text,
                           const std::string& reason);
