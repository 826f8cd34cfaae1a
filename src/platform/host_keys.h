// The host's vocabulary of physical keys and mouse buttons: what a host reports, before the
// keyboard translates it into the codes a PC BIOS would store.
#pragma once

#include <cstdint>

enum class Key : uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Minus, Equals, Backquote, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe,
  Comma, Period, Slash, NonUsBackslash,
  Escape, Backspace, Tab, Enter, Space,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Insert, Delete, Home, End, PageUp, PageDown, Up, Down, Left, Right,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod, KeypadMinus, KeypadPlus, KeypadMultiply, KeypadDivide, KeypadEnter,
  PrintScreen, Pause,
};

inline constexpr int kKeyCount = static_cast<int>(Key::Pause) + 1;

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool caps_lock = false;
  bool num_lock = false;
};

enum class MouseButton : uint8_t { Left, Right, Middle };
