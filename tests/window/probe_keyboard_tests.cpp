// Real X key events through the window host reach ReadKey as the codes a PC BIOS gives: letters,
// control keys, extended keys as 0 and the scan code, the keypad, and on a German layout the
// characters its keys are labelled with, while Alt combinations follow the layout's letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/probe_expectations.h"
#include "window/window_harness.h"

namespace {

struct KeyCase {
  std::string keys;  // xdotool's names; a number is a raw keycode (a physical key)
  std::vector<int> codes;
};

// A key the probe ignores, sent after each case: an extra code from the case shows up in its
// place, so every case is checked to give its codes and nothing more.
constexpr char kSentinelKey[] = "x";
constexpr int kSentinelCode = 'x';

void ExpectKeyCodes(const std::string& layout, const std::vector<KeyCase>& cases) {
  std::unique_ptr<XServer> server = StartXServer();
  ASSERT_TRUE(server);
  if (!layout.empty()) {
    std::string error;
    ASSERT_TRUE(server->SetKeyboardLayout(layout, error)) << error;
  }
  std::unique_ptr<ProgramWindow> probe = LaunchProgram(*server, VRCHOVAR_PROBE_PATH);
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

TEST(WindowKeyboard, RealKeyEventsGiveTheBiosCodes) {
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
                     });
}

// Keycodes 29 and 52 are the keys a US layout calls Y and Z; a German one swaps them, its key
// right of 0 types sharp s (225 in the PC character set) and Shift+2 types a double quote.
TEST(WindowKeyboard, AGermanLayoutTypesWhatItsKeysSay) {
  ExpectKeyCodes("de", {
                           {"29", {'z'}},
                           {"52", {'y'}},
                           {"20", {225}},
                           {"shift+11", {'"'}},
                           {"alt+29", {0, 44}},
                       });
}

}  // namespace
