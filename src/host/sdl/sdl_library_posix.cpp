// SDL opened by its library name when the first window is wanted, and its functions looked up
// once; the program itself is not linked to it.
#define VRCHOVAR_SDL_LIBRARY_LOADER
#include "host/sdl/sdl_library.h"

#include <dlfcn.h>

#include <cassert>

namespace sdl_library {
namespace {

constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

Functions functions;

// One function of the opened library; false with its name in error when it has none.
template <typename Pointer>
bool Find(void* library, const char* name, Pointer& pointer, std::string& error) {
  pointer = reinterpret_cast<Pointer>(dlsym(library, name));
  if (pointer == nullptr) error = std::string(kLibraryName) + " has no " + name;
  return pointer != nullptr;
}

// Fills the table from the opened library; false with the first missing name in error.
bool LookUp(void* library, std::string& error) {
#define VRCHOVAR_SDL_LOOK_UP(name) \
  if (!Find(library, #name, functions.name, error)) return false;
  VRCHOVAR_SDL_FUNCTIONS(VRCHOVAR_SDL_LOOK_UP)
  VRCHOVAR_SDL_LOOK_UP(SDL_GetWindowWMInfo)
#undef VRCHOVAR_SDL_LOOK_UP
  return true;
}

struct Outcome {
  bool loaded = false;
  std::string error;
};

Outcome Open() {
  Outcome outcome;
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    outcome.error = dlerror();
    return outcome;
  }
  // The library stays open for the rest of the process, as a linked one would.
  outcome.loaded = LookUp(library, outcome.error);
  return outcome;
}

const Outcome& Opened() {
  static const Outcome outcome = Open();
  return outcome;
}

}  // namespace

bool Load(std::string& error) {
  error = Opened().error;
  return Opened().loaded;
}

const Functions& Loaded() {
  assert(Opened().loaded);
  return functions;
}

}  // namespace sdl_library
