// The browser's key reports as our keys: places, layouts, and the lock states read from the text.
#include "host/web/web_host_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

struct KeyCase {
  std::string_view code;
  std::string_view key;
  std::optional<Key> expected;
};

TEST(WebHostKeys, KeysByPlaceAndLettersByLayout) {
  const KeyCase cases[] = {
      {"KeyQ", "q", Key::Q},
      {"KeyZ", "y", Key::Y},              // a German layout: Z where a US keyboard has Y
      {"KeyQ", "a", Key::A},              // a French layout
      {"KeyA", "\u0444", Key::A},         // Cyrillic: the place of the letter
      {"KeyQ", "@", Key::Q},              // AltGr+Q types @
      {"Digit2", "\u011b", Key::Digit2},  // a Czech layout's digit row types letters
      {"Numpad4", "ArrowLeft", Key::Keypad4},
      {"NumpadEnter", "Enter", Key::KeypadEnter},
      {"IntlBackslash", "<", Key::NonUsBackslash},
      {"ArrowUp", "ArrowUp", Key::Up},
      {"F5", "F5", Key::F5},
      {"ShiftLeft", "Shift", std::nullopt},
      {"AltRight", "AltGraph", std::nullopt},
      {"MetaLeft", "Meta", std::nullopt},
      {"", "Unidentified", std::nullopt},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(web_host::KeyFromCode(c.code, c.key), c.expected) << c.code << " " << c.key;
  }
}

TEST(WebHostKeys, LockStatesComeFromWhatTheKeyTypes) {
  EXPECT_TRUE(web_host::ModifiersOf("KeyA", "A", false, false, false).caps_lock);
  EXPECT_FALSE(web_host::ModifiersOf("KeyA", "A", true, false, false).caps_lock);
  EXPECT_TRUE(web_host::ModifiersOf("KeyA", "a", true, false, false).caps_lock);
  EXPECT_TRUE(web_host::ModifiersOf("Numpad7", "7", false, false, false).num_lock);
  EXPECT_FALSE(web_host::ModifiersOf("Numpad7", "Home", false, false, false).num_lock);
  const Modifiers held = web_host::ModifiersOf("KeyX", "x", false, true, true);
  EXPECT_TRUE(held.ctrl);
  EXPECT_TRUE(held.alt);
  EXPECT_FALSE(held.shift);
}

TEST(WebHostKeys, TextIsOneCharacterNeverANamedKey) {
  EXPECT_EQ(web_host::TypedCharacter("g"), U'g');
  EXPECT_EQ(web_host::TypedCharacter(" "), U' ');
  EXPECT_EQ(web_host::TypedCharacter("\u011b"), U'\u011b');
  EXPECT_EQ(web_host::TypedCharacter("Enter"), 0u);
  EXPECT_EQ(web_host::TypedCharacter("Dead"), 0u);
  EXPECT_EQ(web_host::TypedCharacter(""), 0u);
  EXPECT_EQ(web_host::LayoutCharacter("Q"), U'q');
  EXPECT_EQ(web_host::LayoutCharacter("@"), U'@');
  EXPECT_EQ(web_host::LayoutCharacter("ArrowLeft"), 0u);
}

}  // namespace
