// The BIOS keyboard: the keystrokes of the standard read for keys and modifiers, which keys come
// from the host's text input, the translation of typed characters to code page 437, and the
// 15-entry buffer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace {

// Looks for each name as a substring, so order and separators don't matter and "" gives five false
// flags. A misspelt name is ignored silently, and its row then tests the key without that
// modifier.
Modifiers With(std::string_view names) {
  Modifiers modifiers;
  modifiers.shift = names.find("shift") != std::string_view::npos;
  modifiers.ctrl = names.find("ctrl") != std::string_view::npos;
  modifiers.alt = names.find("alt") != std::string_view::npos;
  modifiers.caps_lock = names.find("caps") != std::string_view::npos;
  modifiers.num_lock = names.find("num") != std::string_view::npos;
  return modifiers;
}

// Turns a result into text so that a failed row prints both codes as numbers. An empty result
// becomes "nothing", which stays distinct from a delivered keystroke of two zeros, "0,0".
std::string Describe(const std::optional<Keystroke>& keystroke) {
  if (!keystroke) return "nothing";
  return std::to_string(keystroke->character) + "," + std::to_string(keystroke->scan);
}

// One row: the key with the modifiers held, in the words With understands, and what the read must
// deliver. An empty expected means that the combination delivers no keystroke at all.
struct KeyCase {
  const char* name;
  Key key;
  const char* modifiers;
  std::optional<Keystroke> expected;
};

// The trace names the failing row, and EXPECT_EQ lets the remaining rows run after a failure.
void ExpectKeystrokes(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(keyboard::TranslateKey(c.key, With(c.modifiers))), Describe(c.expected));
  }
}

// Character 0 marks a key that has no character, and the scan field then carries the code that
// tells which key it was.
constexpr Keystroke Extended(uint8_t scan) {
  return {0, scan};
}

// The second code depends on the modifiers as well as the key: Left gives 75 but Ctrl+Left 115.
// Ctrl+Pause is a real keystroke of two zeros, so it must compare as "0,0" and not as "nothing".
TEST(KeyboardTable, GivesZeroAndTheSecondCodeForExtendedKeys) {
  ExpectKeystrokes({
      {"Alt+Z", Key::Z, "alt", Extended(44)},
      {"Ctrl+Left", Key::Left, "ctrl", Extended(115)},
      {"Up", Key::Up, "", Extended(72)},
      {"Left", Key::Left, "", Extended(75)},
      {"Right", Key::Right, "", Extended(77)},
      {"Down", Key::Down, "", Extended(80)},
      {"Shift and NumLock leave the cursor block alone", Key::Up, "shift num", Extended(72)},
      {"Ctrl+Home", Key::Home, "ctrl", Extended(119)},
      {"F1", Key::F1, "", Extended(59)},
      {"Shift+F7", Key::F7, "shift", Extended(90)},
      {"Ctrl+F10", Key::F10, "ctrl", Extended(103)},
      {"Alt+F5", Key::F5, "alt", Extended(108)},
      {"Shift+Tab", Key::Tab, "shift", Extended(15)},
      {"Ctrl+2", Key::Digit2, "ctrl", Extended(3)},
      {"Alt+0", Key::Digit0, "alt", Extended(129)},
      {"Alt+=", Key::Equals, "alt", Extended(131)},
      {"Ctrl+PrintScreen", Key::PrintScreen, "ctrl", Extended(114)},
      {"Ctrl+Pause is Break", Key::Pause, "ctrl", Extended(0)},
  });
}

// Ctrl keeps the low five bits of a letter or bracket: 'A' is 65 and gives 1, '[' is 91 and gives
// 27. Ctrl+[ therefore shares Esc's character and differs only in its scan code, 26 against 1. The
// keypad's / and Enter can't be told from the main keys, while its + and - have scan codes of
// their own.
TEST(KeyboardTable, GivesCharactersWithTheKeysScanCode) {
  ExpectKeystrokes({
      {"Enter", Key::Enter, "", Keystroke{13, 28}},
      {"Ctrl+Enter", Key::Enter, "ctrl", Keystroke{10, 28}},
      {"Esc", Key::Escape, "", Keystroke{27, 1}},
      {"Backspace", Key::Backspace, "", Keystroke{8, 14}},
      {"Ctrl+Backspace", Key::Backspace, "ctrl", Keystroke{127, 14}},
      {"a", Key::A, "", Keystroke{97, 30}},
      {"Shift+1", Key::Digit1, "shift", Keystroke{'!', 2}},
      {"Ctrl+A", Key::A, "ctrl", Keystroke{1, 30}},
      {"Ctrl+[", Key::LeftBracket, "ctrl", Keystroke{27, 26}},
      {"Alt+Space", Key::Space, "alt", Keystroke{32, 57}},
      {"keypad +", Key::KeypadPlus, "", Keystroke{'+', 78}},
      {"keypad -", Key::KeypadMinus, "shift num", Keystroke{'-', 74}},
      {"keypad / reports the main / key", Key::KeypadDivide, "", Keystroke{'/', 53}},
      {"keypad Enter reports the main Enter", Key::KeypadEnter, "", Keystroke{13, 28}},
  });
}

// Each row holds two modifiers that would give different results alone. Ctrl+Z is {26, 44}, so the
// 0 in the first row shows that Alt won.
TEST(KeyboardTable, LetsAltBeatCtrlAndCtrlBeatShift) {
  ExpectKeystrokes({
      {"Ctrl+Alt+Z", Key::Z, "ctrl alt", Extended(44)},
      {"Ctrl+Shift+A", Key::A, "ctrl shift", Keystroke{1, 30}},
      {"Shift+Alt+F1", Key::F1, "shift alt", Extended(104)},
  });
}

// The port's undo and redo keys: Ctrl+Z types 26, and both redo keys type Ctrl+Y's 25.
TEST(KeyboardTable, GivesCtrlShiftZTheRedoKeystrokeOfCtrlY) {
  // Ctrl+Shift+Z takes over Y's scan code 21 as well as its character, so the whole keystroke
  // equals that of Ctrl+Y. Alt is still decided first, which the last row pins.
  ExpectKeystrokes({
      {"Ctrl+Z", Key::Z, "ctrl", Keystroke{26, 44}},
      {"Ctrl+Y", Key::Y, "ctrl", Keystroke{25, 21}},
      {"Ctrl+Shift+Z", Key::Z, "ctrl shift", Keystroke{25, 21}},
      {"CapsLock Ctrl+Shift+Z", Key::Z, "caps ctrl shift", Keystroke{25, 21}},
      {"Ctrl+Alt+Shift+Z stays Alt+Z", Key::Z, "ctrl alt shift", Extended(44)},
  });
}

// For letters CapsLock inverts Shift, so both together give the small letter again. Digits and
// punctuation ignore it, and so does a letter held with Ctrl.
TEST(KeyboardTable, LetsCapsLockSwapShiftForLettersOnly) {
  ExpectKeystrokes({
      {"CapsLock a", Key::A, "caps", Keystroke{'A', 30}},
      {"CapsLock Shift+a", Key::A, "caps shift", Keystroke{'a', 30}},
      {"CapsLock 1", Key::Digit1, "caps", Keystroke{'1', 2}},
      {"CapsLock ,", Key::Comma, "caps", Keystroke{',', 51}},
      {"CapsLock Ctrl+A", Key::A, "caps ctrl", Keystroke{1, 30}},
  });
}

// A digit comes out when exactly one of NumLock and Shift is on; with both or neither the key acts
// as a cursor key. The scan code is 72 either way for keypad 8, so only the character tells the
// two apart. With Ctrl the keypad 4 gives the 115 of Ctrl+Left.
TEST(KeyboardTable, LetsNumLockSwapShiftOnTheKeypad) {
  ExpectKeystrokes({
      {"keypad 8 without NumLock", Key::Keypad8, "", Extended(72)},
      {"keypad 8 with NumLock", Key::Keypad8, "num", Keystroke{'8', 72}},
      {"keypad 8 with NumLock and Shift", Key::Keypad8, "num shift", Extended(72)},
      {"keypad 8 with Shift", Key::Keypad8, "shift", Keystroke{'8', 72}},
      {"keypad . with NumLock", Key::KeypadPeriod, "num", Keystroke{'.', 83}},
      {"Ctrl+keypad 4 ignores NumLock", Key::Keypad4, "ctrl num", Extended(115)},
  });
}

// Neighbouring keys can differ here: Ctrl+2 has a code and Ctrl+1 has none, Ctrl+Left has one and
// Alt+Left has none.
TEST(KeyboardTable, DeliversNothingForEnhancedOnlyAndUncodedCombinations) {
  ExpectKeystrokes({
      {"F11", Key::F11, "", std::nullopt},
      {"Shift+F12", Key::F12, "shift", std::nullopt},
      {"Alt+Enter", Key::Enter, "alt", std::nullopt},
      {"Alt+Esc", Key::Escape, "alt", std::nullopt},
      {"Alt+,", Key::Comma, "alt", std::nullopt},
      {"Ctrl+Up", Key::Up, "ctrl", std::nullopt},
      {"Ctrl+Tab", Key::Tab, "ctrl", std::nullopt},
      {"Alt+Left", Key::Left, "alt", std::nullopt},
      {"keypad 5 without NumLock", Key::Keypad5, "", std::nullopt},
      {"Ctrl+keypad +", Key::KeypadPlus, "ctrl", std::nullopt},
      {"Ctrl+1", Key::Digit1, "ctrl", std::nullopt},
      {"Alt with a keypad digit", Key::Keypad6, "alt num", std::nullopt},
      {"PrintScreen", Key::PrintScreen, "", std::nullopt},
      {"Alt+PrintScreen", Key::PrintScreen, "alt", std::nullopt},
      {"Pause", Key::Pause, "", std::nullopt},
  });
}

// Typed text comes without a key, so its scan code is 0. The character is the code page's number
// and not the Unicode one: é is U+00E9, or 233, but gives 130.
TEST(TranslateText, GivesAsciiAndCodePage437Characters) {
  EXPECT_EQ(Describe(keyboard::TranslateText(U'a')), "97,0");
  EXPECT_EQ(Describe(keyboard::TranslateText(U'~')), "126,0");
  EXPECT_EQ(Describe(keyboard::TranslateText(U'é')), "130,0");
  EXPECT_EQ(Describe(keyboard::TranslateText(U'ß')), "225,0");
  EXPECT_EQ(Describe(keyboard::TranslateText(U'\u00A0')), "255,0");
}

TEST(TranslateText, GivesNothingForCharactersOutsideThePrintableSet) {
  EXPECT_EQ(keyboard::TranslateText(U'€'), std::nullopt);
  EXPECT_EQ(keyboard::TranslateText(U'ř'), std::nullopt);
  // The glyph of code 13 must not type Enter, nor that of 27 Esc.
  EXPECT_EQ(keyboard::TranslateText(U'\u266A'), std::nullopt);
  // This arrow is the glyph of code 27 in code page 437.
  EXPECT_EQ(keyboard::TranslateText(U'\u2190'), std::nullopt);
  // Control characters are refused as text; Enter and Ctrl+Backspace get their 13 and 127 from
  // TranslateKey, with a scan code.
  EXPECT_EQ(keyboard::TranslateText(U'\r'), std::nullopt);
  EXPECT_EQ(keyboard::TranslateText(U'\x7F'), std::nullopt);
}

class KeyboardBuffer : public testing::Test {
 protected:
  // The buffer is shared by the whole process, so it is emptied before each test and again
  // afterwards, which keeps leftover keystrokes out of the tests that follow.
  void SetUp() override { keyboard::Reset(); }
  void TearDown() override { keyboard::Reset(); }
};

// A full buffer refuses the newest keystroke and reports it with false. Popping 1 to 15 afterwards
// shows that the refused one overwrote nothing.
TEST_F(KeyboardBuffer, DropsTheSixteenthKeystroke) {
  for (uint8_t i = 1; i <= 15; ++i) EXPECT_TRUE(keyboard::Push({i, 0}));
  EXPECT_FALSE(keyboard::Push({16, 0}));
  ASSERT_EQ(keyboard::Count(), 15u);
  for (uint8_t i = 1; i <= 15; ++i) EXPECT_EQ(keyboard::Pop().character, i);
  EXPECT_TRUE(keyboard::Empty());
}

// Ten in and eight out leave 9 and 10. Thirteen more, 11 to 23, fill the buffer to 15 again, so 24
// is refused and the reading order must be 9 to 23.
TEST_F(KeyboardBuffer, KeepsTheOrderWhenItWrapsAround) {
  for (uint8_t i = 1; i <= 10; ++i) keyboard::Push({i, 0});
  for (int i = 0; i < 8; ++i) keyboard::Pop();
  for (uint8_t i = 11; i <= 23; ++i) EXPECT_TRUE(keyboard::Push({i, 0}));
  EXPECT_FALSE(keyboard::Push({24, 0}));
  for (uint8_t i = 9; i <= 23; ++i) EXPECT_EQ(keyboard::Pop().character, i);
  EXPECT_TRUE(keyboard::Empty());
}

}  // namespace
