// Text for a line on standard error: a file name may hold control characters (an escape sequence,
// a newline) that would drive the user's terminal or forge lines, so they are written as escapes.
#pragma once

#include <string>
#include <string_view>

// The text with every control character (C0, DEL and the C1 range, raw or UTF-8 encoded), every
// byte that is no part of well-formed UTF-8, and the backslash written as "\xNN" ("\\" for the
// backslash), so that the line shows exactly what the name holds; other UTF-8 stays as it is.
// Where the backslash separates folders (Windows, whose names hold no control characters), it
// stays as it is, so that paths read as the system writes them.
std::string TerminalSafe(std::string_view text);
