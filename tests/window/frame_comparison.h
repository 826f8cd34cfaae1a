// The window's picture against a frame of the scripted host: every logical pixel read at its
// centre in the window, so a window enlarged by a whole factor must show the frame exactly.
#pragma once

#include <string>

#include "host/scripted/scripted_host.h"
#include "window/window_harness.h"

// The logical pixels the window shows in another colour than the frame: a count and the first
// few; empty when the picture is the frame.
std::string FrameMismatches(const Screenshot& picture, const CapturedFrame& frame);

// Reads the window until it shows the frame. When it does not within the timeout, the test fails
// naming the label, and the window's picture and the frame are saved as PNGs.
bool WaitForFrame(ProgramWindow& program, const CapturedFrame& frame, const std::string& label);
