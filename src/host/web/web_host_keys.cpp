// The mapping of the browser's key codes and key values to our keys and modifiers.
#include "host/web/web_host_keys.h"

#include <array>
#include <string>
#include <utility>

#include "host/input/utf8.h"

namespace web_host {
namespace {

// Keys by their place, for everything but the letters, which follow the layout.
constexpr std::array<std::pair<std::string_view, Key>, 68> kKeysByPlace = {{
    {"Digit0", Key::Digit0},
    {"Digit1", Key::Digit1},
    {"Digit2", Key::Digit2},
    {"Digit3", Key::Digit3},
    {"Digit4", Key::Digit4},
    {"Digit5", Key::Digit5},
    {"Digit6", Key::Digit6},
    {"Digit7", Key::Digit7},
    {"Digit8", Key::Digit8},
    {"Digit9", Key::Digit9},
    {"Minus", Key::Minus},
    {"Equal", Key::Equals},
    {"Backquote", Key::Backquote},
    {"BracketLeft", Key::LeftBracket},
    {"BracketRight", Key::RightBracket},
    {"Backslash", Key::Backslash},
    {"IntlHash", Key::Backslash},  // the same place on some ISO keyboards
    {"Semicolon", Key::Semicolon},
    {"Quote", Key::Apostrophe},
    {"Comma", Key::Comma},
    {"Period", Key::Period},
    {"Slash", Key::Slash},
    {"IntlBackslash", Key::NonUsBackslash},
    {"Escape", Key::Escape},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"Enter", Key::Enter},
    {"Space", Key::Space},
    {"F1", Key::F1},
    {"F2", Key::F2},
    {"F3", Key::F3},
    {"F4", Key::F4},
    {"F5", Key::F5},
    {"F6", Key::F6},
    {"F7", Key::F7},
    {"F8", Key::F8},
    {"F9", Key::F9},
    {"F10", Key::F10},
    {"F11", Key::F11},
    {"F12", Key::F12},
    {"Insert", Key::Insert},
    {"Delete", Key::Delete},
    {"Home", Key::Home},
    {"End", Key::End},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"Numpad0", Key::Keypad0},
    {"Numpad1", Key::Keypad1},
    {"Numpad2", Key::Keypad2},
    {"Numpad3", Key::Keypad3},
    {"Numpad4", Key::Keypad4},
    {"Numpad5", Key::Keypad5},
    {"Numpad6", Key::Keypad6},
    {"Numpad7", Key::Keypad7},
    {"Numpad8", Key::Keypad8},
    {"Numpad9", Key::Keypad9},
    {"NumpadDecimal", Key::KeypadPeriod},
    {"NumpadSubtract", Key::KeypadMinus},
    {"NumpadAdd", Key::KeypadPlus},
    {"NumpadMultiply", Key::KeypadMultiply},
    {"NumpadDivide", Key::KeypadDivide},
    {"NumpadEnter", Key::KeypadEnter},
    {"PrintScreen", Key::PrintScreen},
    {"Pause", Key::Pause},
}};

// Takes only 'a' to 'z' and counts on Key listing its letters one after another from A, so 'q'
// becomes the key 16 places after Key::A. KeyFromCode rules out 0 before it calls this.
Key Letter(char32_t letter) {
  return static_cast<Key>(static_cast<int>(Key::A) + static_cast<int>(letter - U'a'));
}

// Folds A to Z only, and 0 means "not such a letter", so an accented or Cyrillic letter counts as
// none.
char32_t LowerLatinLetter(char32_t character) {
  if (character >= U'A' && character <= U'Z') return character - U'A' + U'a';
  if (character >= U'a' && character <= U'z') return character;
  return 0;
}

// "KeyQ" names the place of Q on a US keyboard.
char32_t LetterOfPlace(std::string_view code) {
  // The length is checked first, so that code[3] exists and longer names starting with "Key" are
  // refused.
  if (code.size() != 4 || !code.starts_with("Key")) return 0;
  return LowerLatinLetter(static_cast<unsigned char>(code[3]));
}

// The keypad places whose typing depends on Num Lock. The operators and Enter are left out, as
// they tell nothing about it.
bool IsKeypadDigitPlace(std::string_view code) {
  return code == "NumpadDecimal" ||
         (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '0' && code[6] <= '9');
}

}  // namespace

std::optional<Key> KeyFromCode(std::string_view code, std::string_view key) {
  const char32_t place_letter = LetterOfPlace(code);
  if (place_letter != 0) {
    // With a French layout, "KeyQ" typing "a" gives Key::A; typing a Cyrillic letter, or a named
    // key such as "Dead", gives Key::Q from the place.
    const char32_t layout_letter = LowerLatinLetter(TypedCharacter(key));
    return Letter(layout_letter != 0 ? layout_letter : place_letter);
  }
  for (const auto& [name, mapped] : kKeysByPlace) {
    if (name == code) return mapped;
  }
  return std::nullopt;
}

Modifiers ModifiersOf(std::string_view code, std::string_view key, bool shift, bool ctrl,
                      bool alt) {
  Modifiers modifiers;
  modifiers.shift = shift;
  modifiers.ctrl = ctrl;
  modifiers.alt = alt;
  const char32_t typed = TypedCharacter(key);
  // "Q" without Shift or "q" with Shift means Caps Lock is on; "Q" with Shift or "q" without means
  // it is off. For any other key, caps_lock keeps its default, which says nothing about the real
  // lock.
  if (LetterOfPlace(code) != 0 && typed >= U'A' && typed <= U'Z') modifiers.caps_lock = !shift;
  if (LetterOfPlace(code) != 0 && typed >= U'a' && typed <= U'z') modifiers.caps_lock = shift;
  // "Numpad4" typing "4" sets it, while typing "ArrowLeft" clears it, since a name of several
  // characters counts as 0.
  if (IsKeypadDigitPlace(code)) modifiers.num_lock = typed != 0;
  return modifiers;
}

// Counts decoded characters, not bytes, so "é" passes though it takes two bytes in UTF-8. Empty
// text and control characters also give 0.
char32_t TypedCharacter(std::string_view key) {
  const std::u32string characters = DecodeUtf8(key);
  return characters.size() == 1 && characters.front() >= U' ' ? characters.front() : 0;
}

char32_t LayoutCharacter(std::string_view key) {
  const char32_t typed = TypedCharacter(key);
  // Only A to Z are lowered: "A" gives 'a', but "@" typed with Shift stays '@', since the event
  // does not show the unshifted character.
  const char32_t letter = LowerLatinLetter(typed);
  return letter != 0 ? letter : typed;
}

}  // namespace web_host
