// The Windows build links SDL statically: the table holds the linked functions from the start.
#include <SDL.h>
#include <SDL_syswm.h>

#define VRCHOVAR_SDL_LIBRARY_LOADER
#include "host/sdl/sdl_library.h"

namespace sdl_library {
namespace {

const Functions functions = [] {
  Functions table;
#define VRCHOVAR_SDL_LINKED(name) table.name = &::name;
  VRCHOVAR_SDL_FUNCTIONS(VRCHOVAR_SDL_LINKED)
#undef VRCHOVAR_SDL_LINKED
  table.SDL_GetWindowWMInfo = &::SDL_GetWindowWMInfo;
  return table;
}();

}  // namespace

bool Load(std::string&) {
  return true;
}

const Functions& Loaded() {
  return functions;
}

}  // namespace sdl_library
