// The window's title, the port's addition: the name of the relief file last loaded or saved,
// "hills.rds - Vrchovar", with "*" before it while the relief's heights differ from that file's;
// "Vrchovar" for a relief never saved, and "* - Vrchovar" once it has changed.
#pragma once

#include <string>

// A run starts with no file, the relief in memory as the unchanged one.
void StartTitle();
// The relief in memory is now in the file of this name as it is: just saved or loaded.
void NoteReliefFile(const std::string& name);
// Gives the window the title for the relief as it is now, when that differs from the last one.
void ShowTitle();
// The title for a file name ("" when none) and whether the relief differs from it.
std::string TitleText(const std::string& name, bool changed);
