// The save and load commands: a whole relief between memory and a relief file.
#pragma once

#include <string>

void SaveRelief();
void LoadRelief();
// The load command for a name already chosen: as if picked in the file chooser.
void LoadNamedRelief(const std::string& name);
// From here on the relief in memory is kept for recovery whenever it would be lost unsaved; the
// reliefs of saves that earlier runs left unfinished in the current folder are recovered.
void StartRecovery();
