// Files dropped on the window: the port's addition, as the PC had no window to drop on. The newest
// drop waits here until the program takes it; taking it enters the file's folder, which is the
// working folder from then on, as for a relief file named at the start.
#pragma once

#include <string>

namespace file_drop {

// The host's drop, kept for the program; a later one replaces one not yet taken.
void Drop(const std::string& path);
// Takes the waiting drop: enters its folder and gives the file's name there; when the folder
// cannot be entered, the whole path, so that the load names the failure. False when none waits.
bool Take(std::string& name);
// Power-on: nothing dropped.
void Reset();

}  // namespace file_drop
