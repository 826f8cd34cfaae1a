// Whole runs of the program on the scripted host: the start-up screen, every key of the main
// loop with what it changes and whether it redraws, the mode switch and the exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/runtime.h"
#include "state/globals.h"
#include "state/relief.h"
#include "support/named_case.h"
#include "support/program_run.h"
#include "tools/relief_rotation.h"
#include "tools/terrain_generator.h"

namespace {

using Script = std::function<void(ScriptedHost&)>;

// What the drawing showed of a run: every ClearDevice is one drawing of the relief, and the help
// and the file chooser draw their boxes with Bar.
struct Drawings {
  // Includes the first drawing after the start-up screen, so the tests subtract one before they
  // compare.
  int reliefs = 0;
  int bars = 0;
};

// The initial values are ones the tests reject, so a run that never filled them in can't pass.
struct RunResult {
  int exit_code = -1;
  Drawings drawn;
  bool script_ended = false;
};

// Runs the program from the start-up screen through the script, then Esc. The observer is set
// from inside the run, since every run starts the graphics library afresh.
RunResult RunScript(const Script& script) {
  ScratchDirectory directory;
  ScriptedHost host;
  RunResult run;
  // This step is queued ahead of the script's own, so the observer is in place before the first
  // key and also counts the first drawing of the relief.
  host.Check([&run] {
    SetGraphObserver([&run](const GraphCall& call) {
      if (call.kind == GraphCall::Kind::ClearDevice) ++run.drawn.reliefs;
      if (call.kind == GraphCall::Kind::Bar) ++run.drawn.bars;
    });
  });
  // The script only queues steps here. They are carried out inside RunProgram, so whatever their
  // lambdas capture by reference must live until it returns.
  script(host);
  host.Wait(200).Key(Key::Escape);
  run.exit_code = RunProgram(host);
  run.script_ended = host.ScriptEnded();
  // The observer holds a reference to the local run, so it has to be removed before this function
  // returns.
  SetGraphObserver({});
  return run;
}

// A copy of the view's globals that can be compared as a whole, so a row also fails when a key
// changes something it should leave alone.
struct ViewState {
  // Sixteen bits wide, which the wrapping rows rely on: -32760 - 15 is -32775, which comes round
  // to 32761.
  int16_t origin_x;
  // A mode switch works the anchor's height into this value: with H = 10 at scale 3 the origin
  // goes from 250 to 250 - 30 = 220.
  int16_t origin_y;
  int16_t scale;
  bool polygon_mode;
  bool view_mode;
  bool operator==(const ViewState&) const = default;
};

// Lets GoogleTest print a mismatch in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const ViewState& v) {
  return out << "origin (" << v.origin_x << ", " << v.origin_y << "), scale " << v.scale
             << (v.polygon_mode ? ", polygons" : ", wireframe")
             << (v.view_mode ? ", View" : ", Edit");
}

// Read after the run has ended, which works because the globals keep the values the program left
// in them.
ViewState CurrentView() {
  return {OriginX, OriginY, Scale, PolygonMode, ViewMode};
}

// The start: Edit mode on the 640 x 480 screen, the anchor at (599, 250), scale 3.
constexpr ViewState kStart = {599, 250, 3, false, false};
// View mode on the 1024 x 768 screen.
constexpr ViewState kView = {983, 250, 3, false, true};

// Works on its own copy, so a row names only the fields that differ and the shared starting state
// stays as it is.
ViewState With(ViewState v, const std::function<void(ViewState&)>& change) {
  change(v);
  return v;
}

struct KeyCase : NamedCase {
  Script script;
  ViewState expected;
  int redraws;           // drawings after the first one of the start-up
  bool overlay = false;  // the help or the file chooser drew over the picture
};

// Leaves the start-up screen with a space, then types the keys.
Script AfterStart(const Script& keys) {
  // The keys are captured by value because the returned script runs after the argument is gone. A
  // space leaves nothing behind for the main loop, whereas an arrow would leave its second code to
  // be read as the next key.
  return [keys](ScriptedHost& host) {
    host.Text(" ");
    keys(host);
  };
}

Script Typed(const std::string& text) {
  return AfterStart([text](ScriptedHost& host) {
    // One Text call for each character, so that each is handled and drawn separately: "gg" redraws
    // twice. Characters sent in a single call are drained together and only the last one acts, as
    // the row with "gK" shows.
    for (char c : text) host.Text(std::string(1, c));
  });
}

Script Pressed(std::vector<Key> keys) {
  return AfterStart([keys](ScriptedHost& host) {
    for (Key key : keys) host.Key(key);
  });
}

// Closes the help or the chooser once its box has grown.
Script ThenClosed(const Script& open, Key close) {
  // The closing key can matter afterwards: Space does nothing more, so the help costs one redraw,
  // while Up also pans through its second code and makes it two.
  return [open, close](ScriptedHost& host) {
    open(host);
    host.Wait(1000).Key(close);
  };
}

class MainLoopKey : public ::testing::TestWithParam<KeyCase> {};

// The Esc that RunScript adds causes no drawing, so the count belongs to the row's keys alone. The
// box check works both ways: a row without an overlay must draw no bar at all.
TEST_P(MainLoopKey, ChangesTheViewAndRedrawsAsItsRowSays) {
  const KeyCase& c = GetParam();
  const RunResult run = RunScript(c.script);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.script_ended);
  EXPECT_EQ(CurrentView(), c.expected);
  EXPECT_EQ(run.drawn.reliefs - 1, c.redraws);
  EXPECT_EQ(run.drawn.bars > 0, c.overlay);
}

// The second code of an extended key is read as if it were a character, which explains several
// pairs of rows: Left sends 75, which is 'K', Right 77 'M', Up 72 'H' and Down 80 'P', while
// Ctrl+Left sends 115, which is 's'. One pan moves the origin by five times the scale: 15 at scale
// 3, so 599 becomes 584, and 25 at scale 5, so 250 becomes 225.
const KeyCase kKeyCases[] = {
    {"NothingButEscape", Typed(""), kStart, 0},
    {"LeftArrowPansLeft", Pressed({Key::Left}), With(kStart, [](auto& v) { v.origin_x = 584; }), 1},
    {"RightArrowPansRight", Pressed({Key::Right}), With(kStart, [](auto& v) { v.origin_x = 614; }),
     1},
    {"UpArrowPansUp", Pressed({Key::Up}), With(kStart, [](auto& v) { v.origin_y = 235; }), 1},
    {"DownArrowPansDown", Pressed({Key::Down}), With(kStart, [](auto& v) { v.origin_y = 265; }), 1},
    {"CapitalKPansLeft", Typed("K"), With(kStart, [](auto& v) { v.origin_x = 584; }), 1},
    {"CapitalMPansRight", Typed("M"), With(kStart, [](auto& v) { v.origin_x = 614; }), 1},
    {"CapitalHPansUp", Typed("H"), With(kStart, [](auto& v) { v.origin_y = 235; }), 1},
    {"CapitalPPansDown", Typed("P"), With(kStart, [](auto& v) { v.origin_y = 265; }), 1},
    {"PanningAddsUp", Pressed({Key::Left, Key::Left, Key::Down}),
     With(kStart, [](auto& v) { v.origin_x = 569, v.origin_y = 265; }), 3},
    {"OtherCapitalsDoNothing", Typed("SLGRAZ"), kStart, 0},
    {"OtherCharactersDoNothing", Typed("xq1=*"), kStart, 0},
    {"GSwitchesToPolygons", Typed("g"), With(kStart, [](auto& v) { v.polygon_mode = true; }), 1},
    {"GTwiceSwitchesBack", Typed("gg"), kStart, 2},
    {"OnlyTheLastKeyOfADrainActs", AfterStart([](ScriptedHost& h) { h.Text("gK"); }),
     With(kStart, [](auto& v) { v.origin_x = 584; }), 1},
    {"PlusInEditModeDoesNothing", Typed("+"), kStart, 0},
    {"MinusInEditModeDoesNothing", Typed("-"), kStart, 0},
    {"EnterOpensViewMode", Pressed({Key::Enter}), kView, 1},
    {"EnterTwiceReturnsToEditMode", Pressed({Key::Enter, Key::Enter}), kStart, 2},
    {"PlusInViewModeRaisesTheScaleByTwo",
     AfterStart([](ScriptedHost& h) { h.Key(Key::Enter).Text("+"); }),
     With(kView, [](auto& v) { v.scale = 5; }), 2},
    {"KeypadPlusActsLikePlus", Pressed({Key::Enter, Key::KeypadPlus}),
     With(kView, [](auto& v) { v.scale = 5; }), 2},
    {"MinusInViewModeLowersTheScaleByTwo",
     AfterStart([](ScriptedHost& h) { h.Key(Key::Enter).Text("+").Text("+").Text("-"); }),
     With(kView, [](auto& v) { v.scale = 5; }), 4},
    {"MinusStopsAtOneWithoutARedraw", AfterStart([](ScriptedHost& h) {
       // Enter draws once and the three pluses take the scale from 3 to 9 with a drawing each.
       h.Key(Key::Enter).Text("+").Text("+").Text("+");                // 9
       // Only the four presses that change the scale draw again; the last two find it at 1
       // already. The total is 1 + 3 + 4 = 8.
       h.Text("-").Text("-").Text("-").Text("-").Text("-").Text("-");  // 7, 5, 3, 1, 1, 1
     }),
     With(kView, [](auto& v) { v.scale = 1; }), 1 + 3 + 4},
    {"MinusFromTwoGivesOne",
     AfterStart([](ScriptedHost& h) { h.Key(Key::Enter).Check([] { Scale = 2; }).Text("-"); }),
     With(kView, [](auto& v) { v.scale = 1; }), 2},
    {"PanningInViewModeUsesTheScale",
     AfterStart([](ScriptedHost& h) { h.Key(Key::Enter).Text("+").Key(Key::Up); }),
     With(kView, [](auto& v) { v.scale = 5, v.origin_y = 225; }), 3},
    {"ModeSwitchUndoesPanningAndKeepsTheScale", AfterStart([](ScriptedHost& h) {
       // Each of the five keys draws once. The second Enter puts the origin back to (599, 250)
       // although the view was panned, but the scale stays at 5.
       h.Key(Key::Enter).Text("+").Key(Key::Left).Key(Key::Down).Key(Key::Enter);
     }),
     With(kStart, [](auto& v) { v.scale = 5; }), 5},
    {"ModeSwitchTakesTheAnchorHeightIntoTheOrigin",
     AfterStart([](ScriptedHost& h) { h.Check([] { TheRelief(43, 43).H = 10; }).Key(Key::Enter); }),
     With(kView, [](auto& v) { v.origin_y = 220; }), 1},
    {"ModeSwitchKeepsPolygons", Pressed({Key::G, Key::Enter}),
     With(kView, [](auto& v) { v.polygon_mode = true; }), 2},
    {"PanningWrapsAtTheLeftLimit",
     AfterStart([](ScriptedHost& h) { h.Check([] { OriginX = -32760; }).Key(Key::Left); }),
     With(kStart, [](auto& v) { v.origin_x = 32761; }), 1},
    {"PanningWrapsAtTheLowerLimit",
     AfterStart([](ScriptedHost& h) { h.Check([] { OriginY = 32760; }).Key(Key::Down); }),
     With(kStart, [](auto& v) { v.origin_y = -32761; }), 1},
    {"UpArrowLeavingTheStartScreenPansAtOnce", [](ScriptedHost& h) { h.Key(Key::Up); },
     With(kStart, [](auto& v) { v.origin_y = 235; }), 1},
    {"HShowsTheHelpAndRedraws", ThenClosed(Typed("h"), Key::Space), kStart, 1, true},
    {"KeyClosingTheHelpActsThroughItsSecondCode", ThenClosed(Typed("h"), Key::Up),
     With(kStart, [](auto& v) { v.origin_y = 235; }), 2, true},
    {"HelpInViewMode",
     ThenClosed(AfterStart([](ScriptedHost& h) { h.Key(Key::Enter).Text("h"); }), Key::Space),
     kView, 2, true},
    {"SOpensTheSaveDialogInEditMode", ThenClosed(Typed("s"), Key::Escape), kStart, 1, true},
    {"LOpensTheLoadDialogInEditMode", ThenClosed(Typed("l"), Key::Escape), kStart, 1, true},
    {"CtrlLeftActsAsS",
     ThenClosed(AfterStart([](ScriptedHost& h) { h.Key(Key::Left, {.ctrl = true}); }), Key::Escape),
     kStart, 1, true},
    {"SInViewModeDoesNothing", AfterStart([](ScriptedHost& h) { h.Key(Key::Enter).Text("s"); }),
     kView, 1},
    {"LInViewModeDoesNothing", AfterStart([](ScriptedHost& h) { h.Key(Key::Enter).Text("l"); }),
     kView, 1},
    {"CtrlLeftInViewModeDoesNothing",
     AfterStart([](ScriptedHost& h) { h.Key(Key::Enter).Key(Key::Left, {.ctrl = true}); }), kView,
     1},
    {"CommaRedraws", Typed(","), kStart, 1},
    {"FullStopRedraws", Typed("."), kStart, 1},
    {"RRedraws", Typed("r"), kStart, 1},
};

// GoogleTest accepts only unique names of letters, digits and underscores here, so keep to that
// when naming a new row.
INSTANTIATE_TEST_SUITE_P(Rows, MainLoopKey, ::testing::ValuesIn(kKeyCases), CaseName());

// A relief with heights that a quarter turn moves, set right after the start-up.
Script MarkRelief(Relief& before) {
  // The caller's relief is captured by reference and filled during the run, so it must outlive
  // RunProgram. The copy is taken in the same step that sets the heights, before a later key can
  // change them.
  return [&before](ScriptedHost& host) {
    host.Text(" ").Check([&before] {
      TheRelief(10, 20).H = 7;
      TheRelief(30, 5).H = -3;
      // This is the anchor. Giving it a height lets the tests see that turning or generating a
      // relief leaves the origin alone, unlike a mode switch, which would take the height into it.
      TheRelief(43, 43).H = 12;
      before = TheRelief;
    });
  };
}

// Compares heights only, since each drawing stores new X and Y positions in the points. It stops
// at the first difference to avoid thousands of messages.
void ExpectHeightsEqual(const Relief& actual, const Relief& expected) {
  for (size_t i = 0; i < actual.points.size(); ++i) {
    ASSERT_EQ(actual.points[i].H, expected.points[i].H) << "point " << i;
  }
}

TEST(MainProgram, RotationKeysTurnTheReliefAndKeepTheOrigin) {
  struct Case {
    const char* name;
    Script keys;
    char direction;
  };
  // Alt+Z delivers 0 and then 44, the code of the comma, so it must turn the relief the same way.
  const Case cases[] = {
      {"comma", [](ScriptedHost& h) { h.Text(","); }, 'L'},
      {"Alt+Z, through its second code", [](ScriptedHost& h) { h.Key(Key::Z, {.alt = true}); },
       'L'},
      {"full stop", [](ScriptedHost& h) { h.Text("."); }, 'R'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Relief before;
    const RunResult run = RunScript([&](ScriptedHost& host) {
      // This already types the space that leaves the start-up screen, so the row's keys go
      // straight to the main loop.
      MarkRelief(before)(host);
      c.keys(host);
    });
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.drawn.reliefs - 1, 1);
    Relief expected = before;
    // The expected relief comes from the program's own rotation, so this test checks which key
    // turns which way and how often, not the rotation itself.
    RotateRelief(expected, c.direction);
    ExpectHeightsEqual(TheRelief, expected);
    EXPECT_EQ(CurrentView(), kStart);
  }
}

TEST(MainProgram, RGeneratesANewReliefFromTheSeededGeneratorAndKeepsTheOrigin) {
  Relief before;
  uint32_t seed = 0;
  const RunResult run = RunScript([&](ScriptedHost& host) {
    MarkRelief(before)(host);
    // The seed is read just before the key, because anything that draws random numbers earlier
    // would move it on.
    host.Check([&seed] { seed = RandSeed; }).Text("r");
  });
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.drawn.reliefs - 1, 1);
  // Putting the seed back makes the generator repeat the same sequence, so a second call on the
  // saved heights must give the relief the key gave.
  RandSeed = seed;
  Relief expected = before;
  GenerateRelief(expected);
  ExpectHeightsEqual(TheRelief, expected);
  EXPECT_EQ(CurrentView(), kStart);
}

TEST(MainProgram, StoresThePositionsOfTheLastDrawing) {
  // One pan is enough to tell the last drawing from the first, which had the anchor at 599.
  RunScript(Pressed({Key::Left}));
  EXPECT_EQ(TheRelief(43, 43).X, 584);
  EXPECT_EQ(TheRelief(43, 43).Y, 250);
  // Point (2, 2) lies 41 steps from the anchor along both indices: 41 * 7 = 287 units across and
  // 41 * 2 = 82 down. At scale 3 that is (-277, 496), outside the 640 x 480 screen, so positions
  // are stored for points that can't be seen too.
  EXPECT_EQ(TheRelief(2, 2).X, 584 - 3 * 287);
  EXPECT_EQ(TheRelief(2, 2).Y, 250 + 3 * 82);
}

TEST(MainProgram, EscapeEndsThePassWithExitCodeZeroAndIgnoresLaterKeys) {
  ScratchDirectory directory;
  ScriptedHost host;
  // The "g" after Esc must stay unread: the script then hasn't ended and the polygon mode is still
  // off.
  host.Text(" ").Key(Key::Escape).Text("g");
  EXPECT_EQ(RunProgram(host), 0);
  EXPECT_FALSE(host.ScriptEnded());
  EXPECT_FALSE(PolygonMode);
}

TEST(MainProgram, StartsInEditModeOnTheVgaScreenWithTheFlatReliefInGreen) {
  ScratchDirectory directory;
  ScriptedHost host;
  host.Text(" ").Wait(100).Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  const CapturedFrame& frame = host.LastFrame();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  EXPECT_EQ(frame.At(599, 250), 2);  // the anchor vertex
  // Ten points along the anchor's row: each is 5 units at scale 3, so x is 599 - 150 = 449, and a
  // flat relief keeps y at 250.
  EXPECT_EQ(frame.At(599 - 3 * 5 * 10, 250), 2);
  EXPECT_EQ(frame.At(300, 100), 0);  // above the picture
}

TEST(MainProgram, EnterShowsTheViewScreen) {
  ScratchDirectory directory;
  ScriptedHost host;
  host.Text(" ").Key(Key::Enter).Wait(100).Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  const CapturedFrame& frame = host.LastFrame();
  ASSERT_EQ(frame.width, 1024);
  ASSERT_EQ(frame.height, 768);
  EXPECT_EQ(frame.At(983, 250), 2);
}

// A key held down as a hand holds it: nothing follows it for a while (its release reaches no
// program), so nothing but the key wakes the loop. The redraw it causes is shown before the loop
// polls again with nothing new and waits, in both modes.
TEST(MainProgram, AKeyHeldDownIsShownBeforeTheNextIdleWait) {
  constexpr uint64_t kStepGapUs = 50'000;
  for (bool view_mode : {false, true}) {
    SCOPED_TRACE(view_mode ? "View mode" : "Edit mode");
    ScratchDirectory directory;
    ScriptedHost host;
    host.Text(" ");
    if (view_mode) host.Key(Key::Enter);
    uint64_t before_key_us = 0;
    // The time is taken while the run is under way, after the picture has settled, so frames of
    // the start-up and of the mode switch don't count.
    host.Wait(500).Check([&] { before_key_us = host.NowMicros(); });
    // The pause is longer than the limit checked below. A redraw held back until Esc woke the loop
    // would come some 100,000 microseconds after the key and fail.
    host.Key(Key::Left).Wait(100).Key(Key::Escape);
    EXPECT_EQ(RunProgram(host), 0);
    const std::deque<CapturedFrame>& frames = host.Frames();
    const auto shown = std::find_if(frames.begin(), frames.end(), [&](const CapturedFrame& f) {
      return f.time_us > before_key_us;
    });
    // Has to stop the test here, since the next lines read through the iterator.
    ASSERT_NE(shown, frames.end());
    EXPECT_EQ(shown->width, view_mode ? 1024 : 640);
    EXPECT_LT(shown->time_us - before_key_us, kStepGapUs + 1'000);
  }
}

std::string Repeat(int count, char c) {
  return std::string(static_cast<size_t>(count), c);
}

std::string ConsoleLine(int row) {
  std::string line;
  for (int column = 0; column < console::kColumns; ++column) {
    line += static_cast<char>(console::CharacterAt(row, column));
  }
  // For a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the result is an
  // empty string.
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

TEST(MainProgram, WritesTheStartScreenLineByLineAndClearsItOnTheFirstKey) {
  // The arrows are given by their code page 437 codes: 0x18 up, 0x19 down, 0x1A right and 0x1B
  // left.
  const std::vector<std::string> expected = {
      "",
      "Vrchovar v1.4",
      "by",
      "Zbyhovek",
      "",
      Repeat(34, ' ') + "\x18",
      "Posouvani reliefu" + Repeat(16, ' ') + "\x1B \x1A",
      Repeat(34, ' ') + "\x19",
      "Otaceni reliefu" + Repeat(14, ' ') + "\" , \",\" . \"",
      "Tato napoveda" + Repeat(19, ' ') + "\" h \"",
      "Vygenerovani nahodneho terenu   \" r \"",
      "Polygon / WireFrame zobrazeni   \" g \"",
      "Koeficient zvetseni (View mod)  + / -(NumPad)",
      "View / Edit mod" + Repeat(17, ' ') + "Enter",
      "Ulozeni reliefu (Edit mod)" + Repeat(6, ' ') + "\" s \"",
      "Nacteni reliefu (Edit mod)" + Repeat(6, ' ') + "\" l \"",
      "Konec" + Repeat(28, ' ') + "Esc",
      "",
      "Pokracujte libovolnou klavesou...",
  };
  ScratchDirectory directory;
  ScriptedHost host;
  std::vector<std::string> shown;
  int cursor_row = -1;
  // Runs before any key is sent, while the program is waiting on the start-up screen.
  host.Check([&] {
    for (int row = 0; row < console::kRows; ++row) shown.push_back(ConsoleLine(row));
    cursor_row = console::CursorRow();
  });
  host.Key(Key::Enter);
  std::vector<std::string> after_key;
  host.Check([&] {
    for (int row = 0; row < console::kRows; ++row) after_key.push_back(ConsoleLine(row));
  });
  host.Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  // Checked with ASSERT because the loops below index the rows.
  ASSERT_EQ(shown.size(), 25u);
  for (size_t row = 0; row < expected.size(); ++row) EXPECT_EQ(shown[row], expected[row]) << row;
  for (size_t row = expected.size(); row < shown.size(); ++row) EXPECT_EQ(shown[row], "") << row;
  // The text fills rows 0 to 18, so the cursor stands at row 19 only if the last line ended with a
  // line break too.
  EXPECT_EQ(cursor_row, 19);
  for (const std::string& line : after_key) EXPECT_EQ(line, "");
}

}  // namespace
