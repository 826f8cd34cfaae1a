// Vrchovar: an editor and viewer of terrain reliefs. Opens the window and runs the program in it.
#include <cstdio>
#include <string>

#include "app/main_program.h"
#include "host/sdl/sdl_host.h"

int main() {
  std::string error;
  std::unique_ptr<Host> host = OpenSdlHost(error);
  if (!host) {
    std::fprintf(stderr, "vrchovar: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  return RunVrchovar(*host);
}
