// The file chooser dialog: a mouse-driven list of the relief files of the current directory, with
// paging and, for saving, the entry of a new name. An empty result means the user backed out.
#pragma once

#include <string>

void ChooseFile(bool AllowNew, std::string& result);
