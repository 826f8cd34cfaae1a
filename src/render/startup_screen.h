// The text start-up screen: the banner, the key list and the prompt to press a key.
#pragma once

#include <array>

#include "state/language.h"

// The screen's own texts, a column per language (the port's English beside the program's Czech);
// the key list stands between the banner and the prompt.
extern const std::array<ScreenText, 5> StartupBanner;
extern const ScreenText StartupPrompt;

// Writes the screen line by line after whatever the console showed.
void ShowStartupScreen();
