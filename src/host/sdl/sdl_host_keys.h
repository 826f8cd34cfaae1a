// SDL's key reports in our vocabulary of keys and modifiers.
#pragma once

#include <cstdint>
#include <optional>

#include "host/host_keys.h"

struct SDL_Keysym;

namespace sdl_host {

// Letters by the layout's key code, so that Alt+Z is Z wherever the layout puts Z (a letter key
// of a non-Latin layout falls back to its place); every other key by its place on the keyboard.
// Nothing for modifiers and keys the PC keyboard does not have.
std::optional<Key> KeyFromSdl(const SDL_Keysym& keysym);
Modifiers ModifiersFromSdl(uint16_t sdl_modifiers);
// The right Alt is held and the left is not: maybe AltGr.
bool OnlyRightAlt(uint16_t sdl_modifiers);
// What the key types on the layout without modifiers; 0 for keys that type nothing.
char32_t LayoutCharacter(const SDL_Keysym& keysym);

}  // namespace sdl_host
