// Tests of undo and redo: the history's steps on their own, and Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z in
// whole-program runs on the scripted host, where each change is undone to the heights and the
// frame from before it and redone to those after it.
#include "state/relief_history.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "host/host_keys.h"
#include "host/scripted/scripted_host.h"
#include "platform/graph.h"
#include "state/globals.h"
#include "state/relief.h"
#include "support/file_dialog_run.h"
#include "support/program_run.h"
#include "support/test_reliefs.h"

namespace {

using file_dialog::Heights;

// ---- The history on its own ----

Relief ReliefOfHeight(int16_t height) {
  Relief relief = FlatRelief();
  relief(10, 20).H = height;
  return relief;
}

class History : public ::testing::Test {
 protected:
  History() {
    ClearHistory();
    TheRelief = FlatRelief();
    OriginY = 250;
  }
  ~History() override { ClearHistory(); }

  // Changes the relief to one whose point (10, 20) has this height, as a command would.
  static void Change(int16_t height, int16_t origin_shift = 0) {
    const Relief before = TheRelief;
    TheRelief = ReliefOfHeight(height);
    OriginY = static_cast<int16_t>(OriginY + origin_shift);
    RecordChange(before, origin_shift);
  }
  static int16_t Height() { return TheRelief(10, 20).H; }
};

TEST_F(History, UndoesAndRedoesTheNewestStepsInTurn) {
  Change(1);
  Change(2);
  ASSERT_TRUE(UndoChange());
  EXPECT_EQ(Height(), 1);
  ASSERT_TRUE(UndoChange());
  EXPECT_EQ(Height(), 0);
  EXPECT_FALSE(UndoChange());
  EXPECT_EQ(Height(), 0);
  ASSERT_TRUE(RedoChange());
  EXPECT_EQ(Height(), 1);
  ASSERT_TRUE(RedoChange());
  EXPECT_EQ(Height(), 2);
  EXPECT_FALSE(RedoChange());
  EXPECT_EQ(Height(), 2);
}

TEST_F(History, MovesTheOriginByADragsShiftOnlyAndKeepsPanningDoneSince) {
  Change(5, -15);
  ASSERT_EQ(OriginY, 235);
  OriginY = 300;  // panned after the drag
  ASSERT_TRUE(UndoChange());
  EXPECT_EQ(OriginY, 315);
  ASSERT_TRUE(RedoChange());
  EXPECT_EQ(OriginY, 300);
}

TEST_F(History, WrapsTheOriginAtTheSixteenBitLimits) {
  OriginY = -32768;
  Change(5, 0);
  const Relief before = TheRelief;
  TheRelief = ReliefOfHeight(6);
  OriginY = 32767;
  RecordChange(before, -1);  // -32768 less one
  ASSERT_TRUE(UndoChange());
  EXPECT_EQ(OriginY, -32768);
}

TEST_F(History, ANewChangeClearsTheUndoneSteps) {
  Change(1);
  Change(2);
  ASSERT_TRUE(UndoChange());
  Change(3);
  EXPECT_FALSE(RedoChange());
  EXPECT_EQ(Height(), 3);
  ASSERT_TRUE(UndoChange());
  EXPECT_EQ(Height(), 1);
}

TEST_F(History, KeepsTheNewest200Steps) {
  for (int16_t height = 1; height <= 201; ++height) Change(height);
  for (int undo = 0; undo < 200; ++undo) ASSERT_TRUE(UndoChange()) << "undo " << undo;
  EXPECT_EQ(Height(), 1);
  EXPECT_FALSE(UndoChange());
  EXPECT_EQ(Height(), 1);
  for (int redo = 0; redo < 200; ++redo) ASSERT_TRUE(RedoChange()) << "redo " << redo;
  EXPECT_EQ(Height(), 201);
}

TEST_F(History, TakesAChangeOfNoHeightAndNoShiftAsNoStep) {
  const Relief before = TheRelief;
  TheRelief(10, 20).X = 77;  // a redraw's positions only
  RecordChange(before);
  EXPECT_FALSE(UndoChange());
  RecordChange(TheRelief, 3);  // the anchor dragged to where it was, the origin moved
  EXPECT_TRUE(UndoChange());
}

TEST_F(History, PutsBackTheWholeReliefOfAStepTheRingIncluded) {
  const Relief before = TheRelief;
  TheRelief(1, 1).H = 5;
  TheRelief(1, 1).X = 9;
  RecordChange(before);
  ASSERT_TRUE(UndoChange());
  EXPECT_EQ(TheRelief(1, 1).H, NoHeight);
  EXPECT_EQ(TheRelief(1, 1).X, 0);
}

// ---- Undo and redo in whole runs ----

// Heights of a few low hills, so that every change shows in the frame.
void MarkHeights() {
  for (int c = 2; c <= 43; ++c) {
    for (int r = 2; r <= 43; ++r) TheRelief(r, c).H = static_cast<int16_t>((r * 7 + c * 3) % 40);
  }
}

using Script = std::function<void(ScriptedHost&)>;

// Where the marked relief's vertex (30, 43) on the back edge is drawn in each mode.
constexpr int kBackY = 250 - 3 * ((30 * 7 + 43 * 3) % 40 - (43 * 7 + 43 * 3) % 40);
constexpr int kBackXEdit = 404;
constexpr int kBackXView = 788;
constexpr int kAnchorXEdit = 599;

Script Typed(const char* text) {
  return [text](ScriptedHost& host) { host.Text(text); };
}

Script Dragged(int x, int y, int dy) {
  return [=](ScriptedHost& host) {
    host.MoveMouse(x, y).Press().MoveMouse(x, y + dy / 2).MoveMouse(x, y + dy).Release();
    host.MoveMouse(file_dialog::kParked.x, file_dialog::kParked.y);
  };
}

const char kLoadedName[] = "hills.rds";

Script Loaded() {
  return [](ScriptedHost& host) {
    file_dialog::OpenLoadDialog(host);
    file_dialog::Click(host, file_dialog::LinePoint(1));
  };
}

ScriptedHost& Undo(ScriptedHost& host) {
  return host.Key(Key::Z, {.ctrl = true});
}

struct UndoCase {
  const char* name;
  Script change;
  bool view_mode = false;
  Script redo = [](ScriptedHost& host) { host.Key(Key::Y, {.ctrl = true}); };
};

void PrintTo(const UndoCase& undo, std::ostream* out) {
  *out << undo.name;
}

// What a run showed at one moment: the heights, the origin and the last frame's pixels.
struct Moment {
  std::vector<int16_t> heights;
  int16_t origin_x = 0;
  int16_t origin_y = 0;
  std::vector<uint8_t> pixels;
};

class UndoRun : public ::testing::TestWithParam<UndoCase> {
 protected:
  ~UndoRun() override { SetGraphObserver({}); }

  // Waits until the last redraw is shown, then notes the moment.
  ScriptedHost& Note(Moment& moment) {
    return host.Wait(300).Check([this, &moment] {
      moment = {Heights(TheRelief), OriginX, OriginY, host.LastFrame().pixels};
    });
  }
  // Counts the redraws from here on.
  ScriptedHost& CountRedraws() {
    return host.Check([this] {
      redraws = 0;
      SetGraphObserver([this](const GraphCall& call) {
        if (call.kind == GraphCall::Kind::ClearDevice) ++redraws;
      });
    });
  }
  // Leaves the start-up screen, marks the relief and draws it (g twice) with the mouse parked.
  void Start(bool view_mode) {
    Relief hills = FlatRelief();
    for (int c = 2; c <= 43; ++c) {
      for (int r = 2; r <= 43; ++r) hills(r, c).H = static_cast<int16_t>((r + c) % 25);
    }
    file_dialog::WriteBytes(kLoadedName, file_dialog::ImageBytes(hills));
    host.Text(" ");
    if (view_mode) host.Key(Key::Enter);
    host.MoveMouse(file_dialog::kParked.x, file_dialog::kParked.y)
        .Check(MarkHeights)
        .Text("g")
        .Text("g");
  }
  void Finish() {
    host.Wait(300).Key(Key::Escape);
    EXPECT_EQ(RunProgram(host), 0);
    EXPECT_TRUE(host.ScriptEnded());
  }

  ScratchDirectory scratch;
  ScriptedHost host;
  int redraws = 0;
};

void ExpectSameMoment(const Moment& actual, const Moment& expected) {
  EXPECT_EQ(actual.heights, expected.heights);
  EXPECT_EQ(actual.origin_x, expected.origin_x);
  EXPECT_EQ(actual.origin_y, expected.origin_y);
  EXPECT_TRUE(actual.pixels == expected.pixels) << "the frames differ";
}

TEST_P(UndoRun, UndoGivesTheMomentBeforeTheChangeAndRedoTheMomentAfterIt) {
  const UndoCase& undo = GetParam();
  Moment before, after, undone, redone;
  Start(undo.view_mode);
  Note(before);
  undo.change(host);
  Note(after);
  Undo(host);
  Note(undone);
  undo.redo(host);
  Note(redone);
  Finish();
  ASSERT_NE(after.heights, before.heights) << "the change changed nothing";
  ExpectSameMoment(undone, before);
  ExpectSameMoment(redone, after);
  EXPECT_EQ(ViewMode, undo.view_mode);
}

const UndoCase kUndoCases[] = {
    {"DragOfAVertex", Dragged(kBackXEdit, kBackY, -12)},
    {"DragOfTheAnchorWithItsOriginShift", Dragged(kAnchorXEdit, 250, 9)},
    {"Generation", Typed("r")},
    {"TurnCounterclockwise", Typed(",")},
    {"TurnClockwise", Typed(".")},
    {"Load", Loaded()},
    {"GenerationInViewMode", Typed("r"), true},
    {"DragInViewMode", Dragged(kBackXView, kBackY, -12), true},
    {"RedoByCtrlShiftZ", Typed("r"), false,
     [](ScriptedHost& host) { host.Key(Key::Z, {.shift = true, .ctrl = true}); }},
    // Its second code is Ctrl+Y's character, as every extended key acts: the program's behaviour.
    {"RedoByAltPThroughItsSecondCode", Typed("r"), false,
     [](ScriptedHost& host) { host.Key(Key::P, {.alt = true}); }},
};

INSTANTIATE_TEST_SUITE_P(, UndoRun, ::testing::ValuesIn(kUndoCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(UndoRun, UndoAndRedoWithNothingToUndoOrRedoDrawNothing) {
  Start(false);
  CountRedraws();
  Undo(host).Key(Key::Y, {.ctrl = true}).Key(Key::Z, {.shift = true, .ctrl = true});
  Finish();
  EXPECT_EQ(redraws, 0);
}

TEST_F(UndoRun, AChangeAfterAnUndoClearsTheRedo) {
  Moment turned;
  Start(false);
  host.Text("r");
  Undo(host);
  host.Text(",");
  Note(turned);
  CountRedraws();
  host.Key(Key::Y, {.ctrl = true});
  Moment after_redo;
  Note(after_redo);
  Finish();
  EXPECT_EQ(redraws, 0);
  ExpectSameMoment(after_redo, turned);
}

TEST_F(UndoRun, TwoHundredUndosOf201ChangesReachTheReliefAfterTheFirst) {
  Moment first;
  Start(false);
  host.Text("r");
  Note(first);
  for (int change = 2; change <= 201; ++change) host.Text(change % 2 == 0 ? "," : "r");
  for (int undo = 0; undo < 200; ++undo) Undo(host);
  Moment undone;
  Note(undone);
  CountRedraws();
  Undo(host);
  Finish();
  ExpectSameMoment(undone, first);
  EXPECT_EQ(redraws, 0);
}

// A relief named at the start opens straight in the editor, loaded as one step: undone, the flat
// start relief comes back, and the title still names the file, now marked changed.
TEST(UndoOfTheStartsFile, GivesBackTheFlatReliefAndMarksTheNamedFileChanged) {
  ScratchDirectory scratch;
  const Relief hills = file_dialog::PatternRelief();
  file_dialog::WriteBytes(kLoadedName, file_dialog::ImageBytes(hills));
  ScriptedHost host;
  std::vector<int16_t> opened;
  host.Wait(300).Check([&] { opened = Heights(TheRelief); });
  Undo(host).Wait(300).Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunVrchovar(host, kLoadedName), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(opened, Heights(hills));
  EXPECT_EQ(Heights(TheRelief), Heights(FlatRelief()));
  EXPECT_EQ(host.Titles(),
            (std::vector<std::string>{"hills.rds - Vrchovar", "*hills.rds - Vrchovar"}));
}

}  // namespace
