// Clicks whose press and release reach the program in one batch of input (a touchpad tap, a
// remote desktop): each reader of the buttons acts on them as on a click held for a while. Every
// case runs twice, held and quick, and both runs must leave the same traces.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "state/globals.h"
#include "support/file_dialog_run.h"
#include "support/named_case.h"
#include "support/program_run.h"

namespace {

using namespace file_dialog;

using Clicker = ScriptedHost& (*)(ScriptedHost&, Point);

// What a run leaves: the dialog's drawing, the files, the last picture and the drag's pick.
struct Traces {
  int pages_built = 0;
  bool dialog_closed = false;
  bool entry_opened = false;
  std::vector<std::string> last_page;
  std::vector<std::string> files;
  std::vector<size_t> file_sizes;
  std::vector<uint8_t> last_picture;
  int16_t pick_row = 0;
  int16_t pick_column = 0;

  bool operator==(const Traces&) const = default;
};

struct QuickClickCase : NamedCase {
  bool saving;
  Point point;
  // What the held click must have done, so that a click lost in both runs cannot pass.
  std::function<void(const Traces&)> expect_acted;
};

// Twelve listed files of three bytes each, so that the list has a second page.
void MakeFiles() {
  constexpr uint8_t kFiller[3] = {1, 2, 3};
  for (int i = 0; i < 12; ++i) {
    WriteBytes((i < 10 ? "f0" : "f") + std::to_string(i) + ".rds", kFiller);
  }
}

Traces RunDialogClick(const QuickClickCase& c, Clicker click) {
  ScratchDirectory directory;
  MakeFiles();
  Traces traces;
  ScriptedHost host;
  DrawingLog log;
  StartInEditMode(host);
  log.Attach(host);
  c.saving ? OpenSaveDialog(host) : OpenLoadDialog(host);
  click(host, c.point);
  host.Check([&] {
    traces.pages_built = log.PagesBuilt();
    traces.dialog_closed = log.DialogClosed();
    traces.entry_opened = log.EntryOpened();
    traces.last_page = log.LastPageNames();
    traces.last_picture = host.LastFrame().pixels;
  });
  // Whatever the click did, Esc three times ends the entry, the dialog and the program.
  host.Key(Key::Escape).Wait(kSettleMs).Key(Key::Escape).Wait(kSettleMs).Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  traces.files = DirectoryNames();
  for (const std::string& name : traces.files) traces.file_sizes.push_back(ReadBytes(name).size());
  return traces;
}

class QuickClickInTheFileChooser : public ::testing::TestWithParam<QuickClickCase> {};

TEST_P(QuickClickInTheFileChooser, ActsAsAHeldClickDoes) {
  const QuickClickCase& c = GetParam();
  const Traces held = RunDialogClick(c, Click);
  c.expect_acted(held);
  EXPECT_EQ(RunDialogClick(c, QuickClick), held);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, QuickClickInTheFileChooser,
    ::testing::Values(
        QuickClickCase{"Back", false, kBack,
                       [](const Traces& traces) { EXPECT_TRUE(traces.dialog_closed); }},
        QuickClickCase{"New", true, kNew,
                       [](const Traces& traces) { EXPECT_TRUE(traces.entry_opened); }},
        QuickClickCase{"PageDown", false, kPageDown,
                       [](const Traces& traces) {
                         EXPECT_EQ(traces.pages_built, 2);
                         ASSERT_FALSE(traces.last_page.empty());
                         EXPECT_EQ(traces.last_page.front(), "f10.rds");
                       }},
        QuickClickCase{"ListLine", true, LinePoint(3),
                       [](const Traces& traces) {
                         ASSERT_EQ(traces.files.size(), 12u);
                         EXPECT_EQ(traces.files[2], "f02.rds");
                         EXPECT_EQ(traces.file_sizes[2], ReliefFileSize);
                       }}),
    CaseName());

// A click on the picture picks the vertex under it, as the first step of a drag.
Traces RunPictureClick(Clicker click) {
  ScratchDirectory directory;
  Traces traces;
  ScriptedHost host;
  StartInEditMode(host);
  host.Check([] {
    PickRow = 0;
    PickColumn = 0;
  });
  click(host, {300, 250});
  host.Check([&] {
    traces.pick_row = PickRow;
    traces.pick_column = PickColumn;
    traces.last_picture = host.LastFrame().pixels;
  });
  host.Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  return traces;
}

TEST(QuickClickOnThePicture, PicksTheVertexAsAHeldClickDoes) {
  const Traces held = RunPictureClick(Click);
  EXPECT_GE(held.pick_row, 2);
  EXPECT_GE(held.pick_column, 2);
  EXPECT_EQ(RunPictureClick(QuickClick), held);
}

}  // namespace
