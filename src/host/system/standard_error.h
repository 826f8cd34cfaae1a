// Where the lines that the program writes to standard error are kept. A window program on Windows
// is given no standard error unless its caller redirects one, so there the lines also go to a log
// file in the program's state folder, and a line that the user must see is shown in a message box
// when nothing else would show it.
#pragma once

#include <string_view>

// Points standard error at the host's places for it; called once, first thing in main().
void KeepStandardError();
// Shows a line just written to standard error that the user must read (a mistake on the command
// line) where standard error reaches nobody: in a message box on Windows. Elsewhere standard error
// has it already.
void ShowWhereUnseen(std::string_view line);

// Whether standard error is a terminal that someone watches, where a progress line may stand.
bool StandardErrorIsTerminal();
