// Tests of the window's title: its text for a name and a change, and the titles a whole run gives
// the window as a relief is loaded, changed, saved, undone past its save and redone.
#include "app/window_title.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/host_keys.h"
#include "host/scripted/scripted_host.h"
#include "support/file_dialog_run.h"
#include "support/program_run.h"

namespace {

using namespace file_dialog;

TEST(WindowTitle, NamesTheFileAndMarksAChangeBeforeIt) {
  struct Case {
    std::string name;
    bool changed;
    std::string title;
  };
  const Case cases[] = {
      {"", false, "Vrchovar"},
      {"", true, "* - Vrchovar"},
      {"hills.rds", false, "hills.rds - Vrchovar"},
      {"HILLS.RDS", true, "*HILLS.RDS - Vrchovar"},
      {"k\xc5\xafl.rds", false, "k\xc5\xafl.rds - Vrchovar"},  // UTF-8 stays as it is
      {"a\nb\xff.rds", true, "*a\\x0ab\\xff.rds - Vrchovar"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TitleText(c.name, c.changed), c.title) << c.name << (c.changed ? ", changed" : "");
  }
}

ScriptedHost& Drag(ScriptedHost& host) {
  // Vertex (30, 43) of a flat relief, on the back edge, raised by 10.
  return host.MoveMouse(404, 250).Press().MoveMouse(404, 240).Release().MoveMouse(8, 8).Wait(300);
}

ScriptedHost& CtrlKey(ScriptedHost& host, Key key) {
  return host.Key(key, {.ctrl = true}).Wait(300);
}

struct TitleRun {
  const char* name;
  std::function<void(ScriptedHost&)> script;
  std::vector<std::string> titles;  // every title the window was given, in order
};

void PrintTo(const TitleRun& run, std::ostream* out) {
  *out << run.name;
}

class WindowTitleRun : public ::testing::TestWithParam<TitleRun> {};

TEST_P(WindowTitleRun, GivesTheWindowEachTitleAsTheReliefChanges) {
  const TitleRun& run = GetParam();
  ScratchDirectory directory;
  WriteBytes("hills.rds", ImageBytes(PatternRelief()));
  ScriptedHost host;
  StartInEditMode(host);
  run.script(host);
  host.Wait(300).Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(host.ScriptEnded());
  EXPECT_EQ(host.Titles(), run.titles);
}

const TitleRun kTitleRuns[] = {
    {"Unchanged", [](ScriptedHost&) {}, {"Vrchovar"}},
    {"ChangedAndUndoneWithoutAFile",
     [](ScriptedHost& host) {
       host.Text("r").Wait(300);
       CtrlKey(host, Key::Z);
       CtrlKey(host, Key::Y);
     },
     {"Vrchovar", "* - Vrchovar", "Vrchovar", "* - Vrchovar"}},
    {"LoadDragSaveUndoPastTheSaveAndRedo",
     [](ScriptedHost& host) {
       OpenLoadDialog(host);
       Click(host, LinePoint(1));
       Drag(host);
       OpenSaveDialog(host);
       Click(host, LinePoint(1));
       CtrlKey(host, Key::Z);
       CtrlKey(host, Key::Y);
     },
     {"Vrchovar", "hills.rds - Vrchovar", "*hills.rds - Vrchovar", "hills.rds - Vrchovar",
      "*hills.rds - Vrchovar", "hills.rds - Vrchovar"}},
    {"SavedUnderANewName",
     [](ScriptedHost& host) {
       host.Text("r").Wait(300);
       OpenSaveDialog(host);
       Click(host, kNew);
       host.Text("ab1").Key(Key::Enter).Wait(kSettleMs);
     },
     {"Vrchovar", "* - Vrchovar", "ab1.rds - Vrchovar"}},
    {"UndoOfALoadMarksTheFileItNamesChanged",
     [](ScriptedHost& host) {
       OpenLoadDialog(host);
       Click(host, LinePoint(1));
       CtrlKey(host, Key::Z);
     },
     // The flat relief differs from hills.rds, which the title still names.
     {"Vrchovar", "hills.rds - Vrchovar", "*hills.rds - Vrchovar"}},
    {"FailedLoadKeepsTheTitle",
     [](ScriptedHost& host) {
       WriteBytes("hills.rds", std::vector<uint8_t>(100, 0));
       OpenLoadDialog(host);
       Click(host, LinePoint(1));
       host.Key(Key::Space).Wait(300);
     },
     {"Vrchovar"}},
};

INSTANTIATE_TEST_SUITE_P(, WindowTitleRun, ::testing::ValuesIn(kTitleRuns),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
