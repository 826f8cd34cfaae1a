// The SDL2 window: the host of the real program. One window for the whole run; every screen fills
// the same 4:3 area, scaled crisply and centred. F11 and Alt+Enter toggle fullscreen and Ctrl+F5
// writes a screenshot; none of these reach the program.
#pragma once

#include <memory>
#include <string>

#include "host/host.h"

// Opens the window; nullptr with a reason in error when no window can be had.
std::unique_ptr<Host> OpenSdlHost(std::string& error);
