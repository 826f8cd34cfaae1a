// The browser's key reports in our vocabulary of keys and modifiers. A key event names its place
// on the keyboard (`code`, such as "KeyQ" or "Numpad4") and what it types on the user's layout
// (`key`, such as "q", "@" or "ArrowLeft").
#pragma once

#include <optional>
#include <string_view>

#include "host/host_keys.h"

namespace web_host {

// Letters by what the layout types, so that Alt+Z is Z wherever the layout puts Z (a letter key
// of a non-Latin layout falls back to its place); every other key by its place on the keyboard.
// Nothing for modifiers and keys the PC keyboard does not have.
std::optional<Key> KeyFromCode(std::string_view code, std::string_view key);

// The modifiers of a key event. The browser reports no lock states with a key, so they are read
// from what the key types: Caps Lock from a letter's case against Shift, Num Lock from whether a
// keypad key types its digit.
Modifiers ModifiersOf(std::string_view code, std::string_view key, bool shift, bool ctrl, bool alt);

// The character a key types, when `key` is one: 0 for named keys ("Enter", "Dead", ...).
char32_t TypedCharacter(std::string_view key);

// What the key types on the layout without modifiers, as far as the event shows it: a letter in
// lower case, the typed character for other keys that type one, else 0.
char32_t LayoutCharacter(std::string_view key);

}  // namespace web_host
