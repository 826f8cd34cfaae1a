// Real X key events through the window host reach ReadKey as the codes a PC BIOS gives: letters,
// control keys, extended keys as 0 and the scan code, the keypad with and without NumLock, Caps
// Lock, and on a German layout the characters its keys are labelled with, while Ctrl and Alt
// combinations follow the layout's letters. Holding a key repeats it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/probe_expectations.h"
#include "window/window_harness.h"
#include "window/window_test.h"

namespace {

struct KeyCase {
  std::string keys;  // xdotool's names; a number is a raw keycode (a physical key)
  std::vector<int> codes;
};

// A key the probe ignores and Caps Lock leaves alone, sent after each case: an extra code from the
// case shows up in its place, so every case is checked to give its codes and nothing more.
constexpr char kSentinelKey[] = "slash";
constexpr int kSentinelCode = '/';

class WindowKeyboard : public WindowTest {
 protected:
  void ExpectKeyCodes(const std::string& layout, const std::vector<KeyCase>& cases) {
    ProgramWindow* probe = Launch(VRCHOVAR_PROBE_PATH, {.keyboard_layout = layout.c_str()});
    ASSERT_TRUE(probe);
    for (const KeyCase& key : cases) {
      SCOPED_TRACE("key " + key.keys);
      ASSERT_TRUE(probe->Key(key.keys));
      ASSERT_TRUE(probe->Key(kSentinelKey));
      std::vector<int> codes = key.codes;
      codes.push_back(kSentinelCode);
      ASSERT_TRUE(ExpectCodes(*probe, codes));
    }
  }
};

TEST_F(WindowKeyboard, RealKeyEventsGiveTheBiosCodes) {
  ExpectKeyCodes("", {
                         {"a", {'a'}},
                         {"shift+a", {'A'}},
                         {"5", {'5'}},
                         {"comma", {','}},
                         {"space", {' '}},
                         {"Return", {13}},
                         {"BackSpace", {8}},
                         {"Tab", {9}},
                         {"Up", {0, 72}},
                         {"Left", {0, 75}},
                         {"ctrl+Left", {0, 115}},
                         {"alt+z", {0, 44}},
                         {"F1", {0, 59}},
                         {"KP_Add", {'+'}},
                         {"KP_Subtract", {'-'}},
                         {"ctrl+a", {1}},
                         {"Alt_R+z", {0, 44}},
                         {"KP_End", {0, 79}},
                         {"Num_Lock", {}},
                         {"KP_End", {'1'}},
                         {"Num_Lock", {}},
                         {"Caps_Lock", {}},
                         {"a", {'A'}},
                         {"Caps_Lock", {}},
                     });
}

// Keycodes 29 and 52 are the keys a US layout calls Y and Z; a German one swaps them, its key
// right of 0 types sharp s (225 in the PC character set), Shift+2 types a double quote and its
// right Alt is AltGr, which types characters instead of counting as Alt.
TEST_F(WindowKeyboard, AGermanLayoutTypesWhatItsKeysSay) {
  ExpectKeyCodes("de", {
                           {"29", {'z'}},
                           {"52", {'y'}},
                           {"20", {225}},
                           {"shift+11", {'"'}},
                           {"alt+29", {0, 44}},
                           {"ctrl+29", {26}},
                           {"ISO_Level3_Shift+q", {'@'}},
                       });
}

// The X server repeats a held key; every repeat reaches the program, as the BIOS stores them.
TEST_F(WindowKeyboard, AHeldKeyRepeats) {
  ProgramWindow* probe = Launch(VRCHOVAR_PROBE_PATH);
  ASSERT_TRUE(probe);
  constexpr int kRepeats = 4;
  ASSERT_TRUE(probe->HoldKey("a"));
  bool repeated = ExpectCodes(*probe, std::vector<int>(kRepeats, 'a'));
  ASSERT_TRUE(probe->ReleaseKey("a"));
  ASSERT_TRUE(repeated);

  // Whatever came before the release is the same key, then the sentinel.
  ASSERT_TRUE(probe->Key(kSentinelKey));
  for (;;) {
    std::optional<std::string> line = probe->ReadLine();
    ASSERT_TRUE(line);
    if (*line == std::to_string(kSentinelCode)) break;
    ASSERT_EQ(*line, std::to_string('a'));
  }
}

}  // namespace
