// The mapping of SDL's scan codes and key codes to our keys, and of its modifier state.
#include "host/sdl/sdl_host_keys.h"

#include <array>
#include <utility>

#include "host/sdl/sdl_library.h"

namespace sdl_host {
namespace {

// Keys by their place, for everything but the letters, which follow the layout.
constexpr std::array<std::pair<SDL_Scancode, Key>, 68> kKeysByPlace = {{
    {SDL_SCANCODE_0, Key::Digit0},
    {SDL_SCANCODE_1, Key::Digit1},
    {SDL_SCANCODE_2, Key::Digit2},
    {SDL_SCANCODE_3, Key::Digit3},
    {SDL_SCANCODE_4, Key::Digit4},
    {SDL_SCANCODE_5, Key::Digit5},
    {SDL_SCANCODE_6, Key::Digit6},
    {SDL_SCANCODE_7, Key::Digit7},
    {SDL_SCANCODE_8, Key::Digit8},
    {SDL_SCANCODE_9, Key::Digit9},
    {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_GRAVE, Key::Backquote},
    {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    {SDL_SCANCODE_NONUSHASH, Key::Backslash},  // the same place on ISO keyboards
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Key::Apostrophe},
    {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},
    {SDL_SCANCODE_NONUSBACKSLASH, Key::NonUsBackslash},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_F1, Key::F1},
    {SDL_SCANCODE_F2, Key::F2},
    {SDL_SCANCODE_F3, Key::F3},
    {SDL_SCANCODE_F4, Key::F4},
    {SDL_SCANCODE_F5, Key::F5},
    {SDL_SCANCODE_F6, Key::F6},
    {SDL_SCANCODE_F7, Key::F7},
    {SDL_SCANCODE_F8, Key::F8},
    {SDL_SCANCODE_F9, Key::F9},
    {SDL_SCANCODE_F10, Key::F10},
    {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_F12, Key::F12},
    {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_KP_0, Key::Keypad0},
    {SDL_SCANCODE_KP_1, Key::Keypad1},
    {SDL_SCANCODE_KP_2, Key::Keypad2},
    {SDL_SCANCODE_KP_3, Key::Keypad3},
    {SDL_SCANCODE_KP_4, Key::Keypad4},
    {SDL_SCANCODE_KP_5, Key::Keypad5},
    {SDL_SCANCODE_KP_6, Key::Keypad6},
    {SDL_SCANCODE_KP_7, Key::Keypad7},
    {SDL_SCANCODE_KP_8, Key::Keypad8},
    {SDL_SCANCODE_KP_9, Key::Keypad9},
    {SDL_SCANCODE_KP_PERIOD, Key::KeypadPeriod},
    {SDL_SCANCODE_KP_MINUS, Key::KeypadMinus},
    {SDL_SCANCODE_KP_PLUS, Key::KeypadPlus},
    {SDL_SCANCODE_KP_MULTIPLY, Key::KeypadMultiply},
    {SDL_SCANCODE_KP_DIVIDE, Key::KeypadDivide},
    {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
    {SDL_SCANCODE_PRINTSCREEN, Key::PrintScreen},
    {SDL_SCANCODE_PAUSE, Key::Pause},
}};

// The letters of Key must stand in a row from A to Z for this sum to hold. The offset is not
// checked: both callers test their range first, so it stays within 0 to 25.
Key Letter(int offset) {
  return static_cast<Key>(static_cast<int>(Key::A) + offset);
}

}  // namespace

std::optional<Key> KeyFromSdl(const SDL_Keysym& keysym) {
  // Key codes come before places because a layout may put a letter where the US keyboard has a
  // sign. On a French layout M sits at the semicolon's place: its code gives offset 12 and so M,
  // while the table below would answer Semicolon. SDL's letter codes are lower case even with
  // Shift held, so one range is enough.
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) return Letter(keysym.sym - SDLK_a);
  // A Russian layout reports a Cyrillic code for the key at the place of A, outside a to z; its
  // scan code then gives offset 0, Key::A.
  if (keysym.scancode >= SDL_SCANCODE_A && keysym.scancode <= SDL_SCANCODE_Z) {
    return Letter(keysym.scancode - SDL_SCANCODE_A);
  }
  // The table's declared size must match its entries: a spare one would be filled with zeros and
  // match SDL_SCANCODE_UNKNOWN.
  for (const auto& [scancode, key] : kKeysByPlace) {
    if (scancode == keysym.scancode) return key;
  }
  return std::nullopt;
}

// The Shift, Ctrl and Alt masks each cover the left and the right key, so either one sets the
// flag. AltGr reported as right Alt therefore sets alt too; OnlyRightAlt tells the two apart.
Modifiers ModifiersFromSdl(uint16_t sdl_modifiers) {
  Modifiers modifiers;
  modifiers.shift = (sdl_modifiers & KMOD_SHIFT) != 0;
  modifiers.ctrl = (sdl_modifiers & KMOD_CTRL) != 0;
  modifiers.alt = (sdl_modifiers & KMOD_ALT) != 0;
  modifiers.caps_lock = (sdl_modifiers & KMOD_CAPS) != 0;
  modifiers.num_lock = (sdl_modifiers & KMOD_NUM) != 0;
  return modifiers;
}

// Ctrl is not looked at, so AltGr still passes where Windows reports it as left Ctrl with right
// Alt.
bool OnlyRightAlt(uint16_t sdl_modifiers) {
  return (sdl_modifiers & KMOD_RALT) != 0 && (sdl_modifiers & KMOD_LALT) == 0;
}

char32_t LayoutCharacter(const SDL_Keysym& keysym) {
  const SDL_Keycode code = keysym.sym;
  // SDL marks keys without a character, such as F1, the arrows and the keypad, with the mask bit.
  // Codes below space are unknown keys (0) and controls such as Tab (9) and Enter (13); Delete
  // (127) lies above the printable ASCII range and needs its own test.
  if ((code & SDLK_SCANCODE_MASK) != 0 || code < SDLK_SPACE || code == SDLK_DELETE) return 0;
  return static_cast<char32_t>(code);
}

}  // namespace sdl_host
