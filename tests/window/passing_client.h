// Another X client that passes by: it connects to the test's X server, takes the keyboard focus
// for a window of its own in the desktop's corner, and ends, as a short-lived tool or a dialog of
// another program does. Its window reverts the focus to PointerRoot when it goes.
#pragma once

#include <string>

#include "window/x_server.h"

// Takes the focus, keeps it until the window that lost it has been told, then ends the client and
// waits until the focus is PointerRoot. False with the reason in error when a step did not happen.
bool PassingClientTakesTheFocus(XServer& server, std::string& error);
