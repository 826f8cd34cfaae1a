// One key press gives one keystroke: which of the host's two reports of a press, the key or the
// text it typed, reaches the program, with right Alt as Alt or as AltGr.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/input/key_text_filter.h"
#include "platform/keyboard.h"

namespace {

// Writes what reached the program as "key N", "text C" entries.
class Log final : public HostInput {
 public:
  // Shift and NumLock are left out of the entry, so Shift+Alt+1 is logged like Alt+1.
  void KeyDown(Key key, Modifiers modifiers) override {
    entries.push_back("key " + std::to_string(static_cast<int>(key)) +
                      (modifiers.alt ? " alt" : "") + (modifiers.ctrl ? " ctrl" : ""));
  }
  void TextTyped(char32_t character) override {
    entries.push_back("text " + std::to_string(static_cast<uint32_t>(character)));
  }
  // The interface requires these, but they record nothing, so the entries hold keys and texts
  // only.
  void PointerMoved(double, double) override {}
  void PointerAtPixel(int, int) override {}
  void ButtonChanged(MouseButton, bool) override {}
  void QuitRequested(int) override {}
  void FileDropped(const std::string&) override {}
  // Answers from the program's own key translation instead of a table made for the test. A key
  // without a keystroke gives 0.
  uint8_t KeyCharacter(Key key, Modifiers modifiers) override {
    const std::optional<Keystroke> keystroke = keyboard::TranslateKey(key, modifiers);
    return keystroke ? keystroke->character : 0;
  }

  std::vector<std::string> entries;
};

// The modifiers are appended as they stand, so they need their leading space, as in " alt".
std::string KeyEntry(Key key, const char* modifiers = "") {
  return "key " + std::to_string(static_cast<int>(key)) + modifiers;
}

// The character is written as its decimal code: '@' becomes "text 64".
std::string TextEntry(char32_t character) {
  return "text " + std::to_string(static_cast<uint32_t>(character));
}

constexpr Modifiers kNone{};
constexpr Modifiers kAlt{.alt = true};
constexpr Modifiers kCtrl{.ctrl = true};

// The filter keeps state from one call to the next, so each test gets a fresh one together with an
// empty log.
class KeyTextFilterTest : public testing::Test {
 protected:
  Log log_;
  KeyTextFilter filter_;
};

TEST_F(KeyTextFilterTest, OnlyPrintableKeysWithoutCtrlOrAltWaitForTheirText) {
  constexpr Modifiers kShift{.shift = true};
  constexpr Modifiers kNumLock{.num_lock = true};
  constexpr Modifiers kNumLockShift{.shift = true, .num_lock = true};
  struct Case {
    const char* name;
    Key key;
    Modifiers modifiers;
    // True when the press alone must deliver nothing, because its text is still to come.
    bool types;
  } cases[] = {
      {"a", Key::A, kNone, true},
      {"Shift+1", Key::Digit1, kShift, true},
      {",", Key::Comma, kNone, true},
      {"Space", Key::Space, kNone, true},
      {"keypad 8 with NumLock", Key::Keypad8, kNumLock, true},
      {"keypad +", Key::KeypadPlus, kNone, true},
      {"keypad 8 without NumLock", Key::Keypad8, kNone, false},
      {"keypad 8 with NumLock and Shift", Key::Keypad8, kNumLockShift, false},
      {"Ctrl+A", Key::A, kCtrl, false},
      {"Alt+Z", Key::Z, kAlt, false},
      {"Ctrl+Space", Key::Space, kCtrl, false},
      {"Enter", Key::Enter, kNone, false},
      {"Esc", Key::Escape, kNone, false},
      {"Tab", Key::Tab, kNone, false},
      {"Backspace", Key::Backspace, kNone, false},
      {"Up", Key::Up, kNone, false},
      {"F1", Key::F1, kNone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new filter for each case, so that nothing held or dropped in one case reaches the next.
    Log log;
    KeyTextFilter filter;
    filter.KeyDown(log, c.key, c.modifiers, false, 0);
    // No text is ever sent here. A printable key must therefore stay silent even when the batch
    // ends, while the other keys have been delivered by then.
    filter.EndOfBatch(log);
    EXPECT_EQ(log.entries.empty(), c.types);
  }
}

// The comma key types ů on this layout, and only that character arrives, as "text 367". The key
// reports leave no entry of their own.
TEST_F(KeyTextFilterTest, PrintableKeysArriveAsTheTextTheLayoutTyped) {
  filter_.KeyDown(log_, Key::Comma, kNone, false, U'ů');
  filter_.Text(log_, U'ů');
  filter_.KeyDown(log_, Key::A, kNone, false, U'a');
  filter_.Text(log_, U'a');
  filter_.EndOfBatch(log_);
  EXPECT_EQ(log_.entries, (std::vector<std::string>{TextEntry(U'ů'), TextEntry(U'a')}));
}

// The key is delivered, so the text that follows it has to be dropped, or one press would count
// twice.
TEST_F(KeyTextFilterTest, CtrlAndAltCombinationsArriveAsKeysAndTheirTextIsDropped) {
  filter_.KeyDown(log_, Key::Digit1, kCtrl, false, U'1');
  filter_.Text(log_, U'1');
  filter_.KeyDown(log_, Key::Z, kAlt, false, U'z');
  filter_.Text(log_, U'z');
  filter_.EndOfBatch(log_);
  EXPECT_EQ(log_.entries,
            (std::vector<std::string>{KeyEntry(Key::Digit1, " ctrl"), KeyEntry(Key::Z, " alt")}));
}

TEST_F(KeyTextFilterTest, NonPrintingKeysArriveAsKeys) {
  filter_.KeyDown(log_, Key::Up, kNone, false, 0);
  filter_.KeyDown(log_, Key::Keypad8, kNone, false, 0);
  filter_.KeyDown(log_, Key::Enter, kNone, false, 0);
  filter_.EndOfBatch(log_);
  EXPECT_EQ(log_.entries, (std::vector<std::string>{KeyEntry(Key::Up), KeyEntry(Key::Keypad8),
                                                    KeyEntry(Key::Enter)}));
}

// A repeat comes as another pair of key and text. Three pairs must give three entries: six would
// mean that texts slip through, one that repeats are lost.
TEST_F(KeyTextFilterTest, RepeatsGiveOneKeystrokeEach) {
  for (int i = 0; i < 3; ++i) {
    filter_.KeyDown(log_, Key::Z, kAlt, false, U'z');
    filter_.Text(log_, U'z');
  }
  filter_.EndOfBatch(log_);
  EXPECT_EQ(log_.entries.size(), 3u);
}

// Taking a key drops the text that follows it, here the '\r'. The next key press ends the
// dropping, so the '€' gets through.
TEST_F(KeyTextFilterTest, TextOfAKeyTheHostTookIsDropped) {
  filter_.KeyTakenByHost(log_);
  filter_.Text(log_, U'\r');
  filter_.OtherKeyDown(log_);
  filter_.Text(log_, U'€');
  EXPECT_EQ(log_.entries, (std::vector<std::string>{TextEntry(U'€')}));
}

TEST_F(KeyTextFilterTest, RightAltThatTypesTheKeysOwnCharacterIsAlt) {
  // Hosts send the key's ordinary character even with Alt held.
  filter_.KeyDown(log_, Key::Z, kAlt, true, U'z');
  filter_.Text(log_, U'z');
  // The key is reported with '1' but types '!', and it still counts as Alt. A text that differs
  // from the reported character is therefore not enough to make it AltGr: Shift has to be taken
  // into account.
  filter_.KeyDown(log_, Key::Digit1, {.shift = true, .alt = true}, true, U'1');
  filter_.Text(log_, U'!');
  filter_.EndOfBatch(log_);
  EXPECT_EQ(log_.entries,
            (std::vector<std::string>{KeyEntry(Key::Z, " alt"), KeyEntry(Key::Digit1, " alt")}));
}

TEST_F(KeyTextFilterTest, RightAltThatTypesNothingIsAltAtTheEndOfTheBatch) {
  filter_.KeyDown(log_, Key::X, kAlt, true, U'x');
  // Nothing is delivered yet, because a text that would decide between Alt and AltGr may still
  // follow in the same batch.
  EXPECT_TRUE(log_.entries.empty());
  filter_.EndOfBatch(log_);
  EXPECT_EQ(log_.entries, (std::vector<std::string>{KeyEntry(Key::X, " alt")}));
}

// '@' is not what the Q key types by itself, so the held key is discarded and only the text
// arrives.
TEST_F(KeyTextFilterTest, RightAltThatTypesACharacterOfItsOwnIsAltGr) {
  filter_.KeyDown(log_, Key::Q, kAlt, true, U'q');
  filter_.Text(log_, U'@');
  filter_.EndOfBatch(log_);
  EXPECT_EQ(log_.entries, (std::vector<std::string>{TextEntry(U'@')}));
}

// The second press settles the first, which can no longer get a text. X has to come out before
// Left to keep the order of typing.
TEST_F(KeyTextFilterTest, AHeldRightAltKeyIsDeliveredBeforeTheNextKey) {
  filter_.KeyDown(log_, Key::X, kAlt, true, U'x');
  filter_.KeyDown(log_, Key::Left, kNone, false, 0);
  filter_.EndOfBatch(log_);
  EXPECT_EQ(log_.entries,
            (std::vector<std::string>{KeyEntry(Key::X, " alt"), KeyEntry(Key::Left)}));
}

// The same input as in the AltGr test except for the right Alt flag. The key is delivered without
// waiting for the end of the batch, and the '@' is dropped.
TEST_F(KeyTextFilterTest, LeftAltIsAlwaysAlt) {
  filter_.KeyDown(log_, Key::Q, kAlt, false, U'q');
  filter_.Text(log_, U'@');
  EXPECT_EQ(log_.entries, (std::vector<std::string>{KeyEntry(Key::Q, " alt")}));
}

}  // namespace
