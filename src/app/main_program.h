// The main program: the start-up screen, the start-up, the main loop and the mode switch.
#pragma once

#include <string>

#include "state/language.h"

class Host;

// Runs the whole program on this host, from the start-up screen to the end, its texts in this
// language (the port's addition); returns the exit code. A relief file named here (in the working
// folder) opens straight in the editor, without the start-up screen, loaded as the load dialog
// would load it.
int RunVrchovar(Host& host, const std::string& relief_to_open = {},
                Language language = Language::Czech);
