// The emulated PC put together: the machine with its keyboard, mouse driver and text console
// plugged in, and every platform module at its power-on state.
#pragma once

#include "host/host.h"

namespace pc {

// Starts a run of the program on this host: every platform module is reset to its power-on state.
void PowerOn(Host& host);
// Ends the run: the recovery watch ends, the files still open are closed, the host is no longer
// used.
void PowerOff();

}  // namespace pc
