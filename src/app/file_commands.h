// The save and load commands: a whole relief between memory and a relief file.
#pragma once

#include <string>

void SaveRelief();
void LoadRelief();
// The load command for a name already chosen: as if picked in the file chooser.
void LoadNamedRelief(const std::string& name);
// A relief file dropped on the window, when one was: its folder entered and the file loaded, as a
// relief file named at the start is, an edited relief kept for recovery first (the port's drop).
void LoadDroppedRelief();
// Esc was read: an edited relief is kept first. When no place takes it the user is told, and only
// a second Esc on the message ends the program anyway; false when the program goes on.
bool ReadyToQuit();
// From here on the relief in memory is kept for recovery whenever it would be lost unsaved; the
// reliefs of saves that earlier runs left unfinished in the current folder are recovered.
void StartRecovery();
