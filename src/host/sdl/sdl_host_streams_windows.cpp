// On Windows nothing is to be made safe: a write to a standard stream that is missing or whose
// reader went away only fails, and the display's connection is no descriptor that a closed
// stream's number could be given to.
#include "host/sdl/sdl_host_streams.h"

namespace sdl_host {

void MakeStandardStreamsSafe() {}

}  // namespace sdl_host
