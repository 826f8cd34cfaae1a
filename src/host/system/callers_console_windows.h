// The console of the program's caller, on Windows. A window program gets no console of its own;
// started from a console (cmd.exe, PowerShell), it may write into that one once it has attached
// to it. One attachment serves the whole run.
#pragma once

#include <windows.h>

// The caller's console for writing, attached at the first call; INVALID_HANDLE_VALUE when the
// caller has none.
HANDLE CallersConsole();
