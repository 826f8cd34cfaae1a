// The file chooser dialog: a mouse-driven list of the relief files of the current directory, with
// paging and, for saving, the entry of a new name. An empty result means the user backed out.
#pragma once

#include <string>

#include "state/language.h"

// The words of the "Zpet" and "Novy" buttons, a column per language (the port's English beside
// the program's Czech).
extern const ScreenText BackButtonWord;
extern const ScreenText NewButtonWord;

void ChooseFile(bool AllowNew, std::string& result);
