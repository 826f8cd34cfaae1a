// Text the user asked for (the usage, the version): on standard output where there is one. A
// window program on Windows started without one shows it in the console it was started from, or
// else in a message box.
#pragma once

#include <string_view>

// False when the text could not be written whole (a full disk, a closed pipe).
bool ShowText(std::string_view text);
