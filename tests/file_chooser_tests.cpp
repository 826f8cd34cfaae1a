// The file chooser in whole-program runs: the pages and their glyphs, the clicks that act and those
// that do not, the name entry, and the order of the checks in one pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "state/globals.h"
#include "support/file_dialog_run.h"
#include "support/named_case.h"
#include "support/program_run.h"

namespace {

using namespace file_dialog;

// Three bytes, a size no saved relief has, so a file's size alone tells whether a save went over
// it.
constexpr uint8_t kFiller[3] = {1, 2, 3};

// Two zero-padded digits keep f02.rds ahead of f10.rds in name order; that holds for indexes up to
// 99.
std::string ListedName(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "f%02d.rds", index);
  return name;
}

// Files f00.rds, f01.rds, ... of three bytes each; their name order is their number order.
void MakeFiles(int count) {
  for (int i = 0; i < count; ++i) WriteBytes(ListedName(i), kFiller);
}

// A count of 0 gives an empty list, which is what the page of an empty directory must equal;
// ListedNames(20, 5) gives f20.rds to f24.rds.
std::vector<std::string> ListedNames(int first, int count) {
  std::vector<std::string> names;
  for (int i = first; i < first + count; ++i) names.push_back(ListedName(i));
  return names;
}

// Ends a run whose dialog is still open in the list view.
ScriptedHost& BackOutAndQuit(ScriptedHost& host) {
  // The first Escape closes the list and the second ends the program. The wait between them lets
  // the dialog finish closing, so that the second key reaches Edit mode.
  return host.Key(Key::Escape).Wait(kSettleMs).Key(Key::Escape);
}

// One walk through the pages: the clicks tried and the page they must end on. The clicks may
// outnumber the steps taken, since a step to a page that does not exist is refused and builds
// nothing.
struct PageCase : NamedCase {
  int entries;
  int page_downs;
  int page_ups;
  int first_shown;
  int shown;
  // Counts the first page and each step that was accepted. With 25 files, two steps down and one
  // up give 1 + 2 + 1 = 4; in an empty directory both clicks are refused and it stays 1.
  int pages_built;
  // Colour 8 marks a greyed glyph and 0 a black one.
  uint8_t up_glyph;
  uint8_t down_glyph;
};

class FileChooserPages : public EditModeRunOf<::testing::TestWithParam<PageCase>> {};

TEST_P(FileChooserPages, ListTenNamesAPageAndGreyAGlyphWhenItsPageCannotBeShown) {
  const PageCase& c = GetParam();
  ScratchDirectory directory;
  MakeFiles(c.entries);
  OpenLoadDialog(host);
  // The downs all come before the ups, so 25 files with two downs and one up go from entry 0 to
  // 10, to 20 and back to 10.
  for (int i = 0; i < c.page_downs; ++i) Click(host, kPageDown);
  for (int i = 0; i < c.page_ups; ++i) Click(host, kPageUp);
  // The checks are queued here and run inside RunProgram, when the script gets this far. What they
  // capture by reference must live until that call returns.
  host.Check([&] {
    const CapturedFrame& frame = host.LastFrame();
    EXPECT_EQ(log.PagesBuilt(), c.pages_built);
    EXPECT_EQ(log.LastPageNames(), ListedNames(c.first_shown, c.shown));
    EXPECT_EQ(InkColours(frame, 616, 326), std::set<uint8_t>{c.up_glyph});
    EXPECT_EQ(InkColours(frame, 616, 366), std::set<uint8_t>{c.down_glyph});
    for (int line = 1; line <= 10; ++line) {
      const std::set<uint8_t> ink = InkColours(frame, 486, 301 + 11 * (line - 1), 109, 8);
      EXPECT_EQ(ink, line <= c.shown ? std::set<uint8_t>{0} : std::set<uint8_t>{})
          << "line " << line;
    }
  });
  BackOutAndQuit(host);
  EXPECT_EQ(RunProgram(host), 0);
}

// A page-down glyph stays black on a last page of exactly ten names, although the step is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileChooserPages,
    ::testing::Values(PageCase{"EmptyDirectory", 0, 1, 1, 0, 0, 1, 8, 8},
                      PageCase{"TenFilesOnePage", 10, 1, 0, 0, 10, 1, 8, 0},
                      PageCase{"ElevenFilesSecondPage", 11, 1, 0, 10, 1, 2, 0, 8},
                      PageCase{"TwentyFilesLastPageOfTen", 20, 2, 0, 10, 10, 2, 0, 0},
                      PageCase{"TwentyFiveFilesFirstPage", 25, 0, 0, 0, 10, 1, 8, 0},
                      PageCase{"TwentyFiveFilesSecondPage", 25, 1, 0, 10, 10, 2, 0, 0},
                      PageCase{"TwentyFiveFilesThirdPage", 25, 3, 0, 20, 5, 3, 0, 8},
                      PageCase{"TwentyFiveFilesBackUp", 25, 2, 1, 10, 10, 4, 0, 0}),
    CaseName());

// One action in a dialog with nothing to list. The two flags say where the action leaves the
// program, and the test derives from them how many Escapes it takes to end the run.
struct EmptyDirectoryCase : NamedCase {
  bool saving;
  std::function<void(ScriptedHost&)> act;
  bool closes;
  bool opens_entry;
};

class FileChooserInAnEmptyDirectory
    : public EditModeRunOf<::testing::TestWithParam<EmptyDirectoryCase>> {};

TEST_P(FileChooserInAnEmptyDirectory, ActsOnlyOnBackEscapeAndNewWhenSaving) {
  const EmptyDirectoryCase& c = GetParam();
  ScratchDirectory directory;
  c.saving ? OpenSaveDialog(host) : OpenLoadDialog(host);
  c.act(host);
  host.Check([&] {
    // The count is 1 in every case: with no entries, the page glyphs do not even rebuild the page
    // they are on.
    EXPECT_EQ(log.PagesBuilt(), 1);
    EXPECT_EQ(log.DialogClosed(), c.closes);
    EXPECT_EQ(log.EntryOpened(), c.opens_entry);
  });
  // Escape in the name entry goes back to the list, not out of the dialog, so the case that opens
  // the entry needs three Escapes in all.
  if (c.opens_entry) host.Key(Key::Escape).Wait(kSettleMs);
  if (c.closes) {
    // The action has already closed the dialog, and a second Escape would have no program left to
    // go to.
    host.Key(Key::Escape);
  } else {
    BackOutAndQuit(host);
  }
  EXPECT_EQ(RunProgram(host), 0);
  // This covers the save dialog too: opening the entry and leaving it by Escape creates no file.
  EXPECT_TRUE(DirectoryNames().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileChooserInAnEmptyDirectory,
    ::testing::Values(
        EmptyDirectoryCase{"ClickOnALine", false, [](ScriptedHost& h) { Click(h, LinePoint(1)); },
                           false, false},
        EmptyDirectoryCase{"ClickOnPageUp", false, [](ScriptedHost& h) { Click(h, kPageUp); },
                           false, false},
        EmptyDirectoryCase{"ClickOnPageDown", false, [](ScriptedHost& h) { Click(h, kPageDown); },
                           false, false},
        EmptyDirectoryCase{"ClickWhereNewWouldBeWhenLoading", false,
                           [](ScriptedHost& h) { Click(h, kNew); }, false, false},
        EmptyDirectoryCase{"ClickOnBack", false, [](ScriptedHost& h) { Click(h, kBack); }, true,
                           false},
        EmptyDirectoryCase{"Escape", false,
                           [](ScriptedHost& h) { h.Key(Key::Escape).Wait(kSettleMs); }, true,
                           false},
        EmptyDirectoryCase{"ClickOnNewWhenSaving", true, [](ScriptedHost& h) { Click(h, kNew); },
                           false, true}),
    CaseName());

struct ClickCase : NamedCase {
  Point point;
  int picked;  // the file that the click picks, or -1
};

class FileChooserClick : public EditModeRunOf<::testing::TestWithParam<ClickCase>> {};

// Saving over a picked name shows which one the click returned.
TEST_P(FileChooserClick, LeftOfTheButtonsPicksTheLineOfItsRowOnlyWithinTheTenLines) {
  const ClickCase& c = GetParam();
  ScratchDirectory directory;
  MakeFiles(10);
  OpenSaveDialog(host);
  Click(host, c.point);
  host.Check([&] { EXPECT_EQ(log.DialogClosed(), c.picked >= 0); });
  if (c.picked >= 0) {
    // A pick saves and closes the dialog, which leaves only the program to end.
    host.Key(Key::Escape);
  } else {
    BackOutAndQuit(host);
  }
  EXPECT_EQ(RunProgram(host), 0);
  for (int i = 0; i < 10; ++i) {
    // The picked file grows from three bytes to a whole relief and the other nine keep their
    // three, so a click taken for a neighbouring row fails on two files.
    EXPECT_EQ(ReadBytes(ListedName(i)).size(), i == c.picked ? ReliefFileSize : 3u) << i;
  }
}

// The rows cover y 300 to 409, 11 pixels each: y 355 gives (355 - 300) / 11 = 5, y 409 gives 9,
// and 299 and 410 pick nothing. Across, 594 still picks and 595 does not, while x 100, well left
// of the box, picks as well.
INSTANTIATE_TEST_SUITE_P(Cases, FileChooserClick,
                         ::testing::Values(ClickCase{"TopOfFirstLine", {490, 300}, 0},
                                           ClickCase{"BottomOfTenthLine", {594, 409}, 9},
                                           ClickCase{"OutsideTheBoxOnTheLeft", {100, 355}, 5},
                                           ClickCase{"JustAboveTheList", {490, 299}, -1},
                                           ClickCase{"JustBelowTheList", {490, 410}, -1},
                                           ClickCase{"AtTheTopOfTheScreen", {0, 0}, -1},
                                           ClickCase{"AtTheBottomOfTheScreen", {0, 479}, -1},
                                           ClickCase{"OnTheRightEdgeOfTheBox", {595, 355}, -1}),
                         CaseName());

struct EntryCase : NamedCase {
  // Queues the keys typed between the click that opens the entry and the Enter that saves.
  std::function<void(ScriptedHost&)> type;
  const char* saved_as;
};

class FileChooserNameEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FileChooserNameEntry, SavesUnderTheTypedLettersAndDigitsWithTheExtension) {
  const EntryCase& c = GetParam();
  ScratchDirectory directory;
  ScriptedHost host;
  StartInEditMode(host);
  OpenSaveDialog(host);
  Click(host, kNew);
  c.type(host);
  host.Key(Key::Enter).Wait(kSettleMs).Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  // The directory starts empty, so the exact list also shows that the save left no second file
  // behind.
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{c.saved_as});
  EXPECT_EQ(ReadBytes(c.saved_as).size(), ReliefFileSize);
}

// The entry holds eight characters. After "abcdefgh" and Backspace, x takes the eighth place again
// and y is dropped, which gives "abcdefgx". An arrow key arrives as an extended key whose scan
// code is also the code of a capital letter: Up 72 is H, Left 75 is K, Right 77 is M and Down 80
// is P.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileChooserNameEntry,
    ::testing::Values(
        EntryCase{"LettersKeepTheirCase", [](ScriptedHost& h) { h.Text("ab1"); }, "ab1.rds"},
        EntryCase{"MixedCase", [](ScriptedHost& h) { h.Text("Ab9Z"); }, "Ab9Z.rds"},
        EntryCase{"NinthCharacterIsIgnored", [](ScriptedHost& h) { h.Text("abcdefghi"); },
                  "abcdefgh.rds"},
        EntryCase{"OtherCharactersAreDropped", [](ScriptedHost& h) { h.Text("a-_ .z!"); },
                  "az.rds"},
        EntryCase{"BackspaceOnAnEmptyEntryDoesNothing",
                  [](ScriptedHost& h) { h.Key(Key::Backspace).Text("x"); }, "x.rds"},
        EntryCase{"BackspaceRemovesTheLastCharacter",
                  [](ScriptedHost& h) { h.Text("ab").Key(Key::Backspace).Text("c"); }, "ac.rds"},
        EntryCase{"BackspaceMakesRoomAgain",
                  [](ScriptedHost& h) { h.Text("abcdefgh").Key(Key::Backspace).Text("xy"); },
                  "abcdefgx.rds"},
        EntryCase{
            "ArrowKeysTypeTheirScanCodes",
            [](ScriptedHost& h) { h.Key(Key::Up).Key(Key::Left).Key(Key::Right).Key(Key::Down); },
            "HKMP.rds"}),
    CaseName());

TEST(FileChooserNameEntry, BackspaceWipesTheCellOfTheLastCharacter) {
  ScratchDirectory directory;
  ScriptedHost host;
  // One copy of the entry's pixels for each snapshot, in script order: after "a", after "ab", and
  // after the Backspace. It fills while the program runs, so it is compared only after RunProgram.
  std::vector<std::vector<uint8_t>> boxes;
  // Waits before it copies, so that the key sent just before has been drawn.
  auto snapshot = [&] {
    host.Wait(100).Check([&] {
      const CapturedFrame& frame = host.LastFrame();
      std::vector<uint8_t> box;
      for (int y = 300; y <= 320; ++y) {
        for (int x = 485; x <= 595; ++x) box.push_back(frame.At(x, y));
      }
      boxes.push_back(box);
    });
  };
  StartInEditMode(host);
  OpenSaveDialog(host);
  Click(host, kNew);
  host.Text("a");
  snapshot();
  host.Text("b");
  snapshot();
  host.Key(Key::Backspace);
  snapshot();
  host.Key(Key::Escape).Wait(kSettleMs);
  BackOutAndQuit(host);
  EXPECT_EQ(RunProgram(host), 0);
  ASSERT_EQ(boxes.size(), 3u);
  // Without this check the next one would also hold if "b" had never been drawn.
  EXPECT_NE(boxes[1], boxes[0]);
  EXPECT_EQ(boxes[2], boxes[0]);
}

struct LeaveCase : NamedCase {
  std::function<void(ScriptedHost&)> leave;
};

class FileChooserLeavingTheEntry : public EditModeRunOf<::testing::TestWithParam<LeaveCase>> {};

TEST_P(FileChooserLeavingTheEntry, ReturnsToTheListReadAgainFromTheDirectory) {
  ScratchDirectory directory;
  MakeFiles(1);
  OpenSaveDialog(host);
  Click(host, kNew);
  // The file appears after the first list was read, so only a second reading can show it. The
  // typed "zz" must be lost on the way out: no zz.rds may turn up in the directory.
  host.Text("zz").Check([] { WriteBytes("added.rds", kFiller); });
  GetParam().leave(host);
  host.Check([&] {
    EXPECT_EQ(log.PagesBuilt(), 2);
    EXPECT_FALSE(log.DialogClosed());
    EXPECT_EQ(log.LastPageNames(), (std::vector<std::string>{"added.rds", "f00.rds"}));
  });
  BackOutAndQuit(host);
  EXPECT_EQ(RunProgram(host), 0);
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"added.rds", "f00.rds"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileChooserLeavingTheEntry,
    ::testing::Values(LeaveCase{"Escape",
                                [](ScriptedHost& h) { h.Key(Key::Escape).Wait(kSettleMs); }},
                      LeaveCase{"Back", [](ScriptedHost& h) { Click(h, kBack); }}),
    CaseName());

using FileChooserPass = EditModeRun;

// Escape wins over a page click seen in the same pass: the dialog closes and the step is not
// carried out.
TEST_F(FileChooserPass, EndsOnEscapeWithoutBuildingThePageClickedInTheSamePass) {
  ScratchDirectory directory;
  MakeFiles(25);
  // Both arrive while the list box still grows, so the first pass of the list sees them together.
  host.Text("l").MoveMouse(kPageDown.x, kPageDown.y).Press().Key(Key::Escape).Wait(300).Release();
  host.MoveMouse(kParked.x, kParked.y).Wait(kSettleMs).Check([&] {
    EXPECT_EQ(log.PagesBuilt(), 1);
    EXPECT_TRUE(log.DialogClosed());
    // f10.rds would be the first name on the second page.
    EXPECT_FALSE(log.Drew(ListedName(10)));
  });
  host.Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
}

TEST_F(FileChooserPass, StepsOnePageForEachRebuildWhilePageDownIsHeld) {
  ScratchDirectory directory;
  MakeFiles(25);
  OpenLoadDialog(host);
  // One long press must make both steps that 25 files allow, 0 to 10 to 20. The hold goes on past
  // the last page, where further steps are refused and the count of built pages stays at 3.
  host.MoveMouse(kPageDown.x, kPageDown.y).Press().Wait(1500).Release();
  host.MoveMouse(kParked.x, kParked.y).Wait(kSettleMs).Check([&] {
    EXPECT_EQ(log.PagesBuilt(), 3);
    EXPECT_EQ(log.LastPageNames(), ListedNames(20, 5));
  });
  BackOutAndQuit(host);
  EXPECT_EQ(RunProgram(host), 0);
}

TEST_F(FileChooserPass, ClosesWhenBackInTheEntryIsStillHeldAfterTheListIsRebuilt) {
  ScratchDirectory directory;
  OpenSaveDialog(host);
  Click(host, kNew);
  // A single press acts twice: Back in the entry returns to the list, which is built a second
  // time, and the button, still down, then hits Back in the list and closes the dialog. A shorter
  // click stops at the list, as the test of leaving the entry shows.
  host.MoveMouse(kBack.x, kBack.y).Press().Wait(600).Release();
  host.MoveMouse(kParked.x, kParked.y).Wait(kSettleMs).Check([&] {
    EXPECT_TRUE(log.EntryOpened());
    EXPECT_EQ(log.PagesBuilt(), 2);
    EXPECT_TRUE(log.DialogClosed());
  });
  host.Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  EXPECT_TRUE(DirectoryNames().empty());
}

using FileChooserList = EditModeRun;

TEST_F(FileChooserList, ShowsALongNameCutAtTheBoxEdgeAndReturnsItWhole) {
  ScratchDirectory directory;
  const Relief pattern = PatternRelief();
  WriteBytes("abcdefghijklmnopqrstu.rds", ImageBytes(pattern));
  OpenLoadDialog(host);
  // The name has 21 letters before its extension, and only the first 13 are drawn.
  host.Check([&] { EXPECT_EQ(log.LastPageNames(), std::vector<std::string>{"abcdefghijklm"}); });
  Click(host, LinePoint(1));
  // The heights can come only from the file with the full name, since no file has the name shown
  // on the line.
  host.Check([&] { EXPECT_EQ(Heights(TheRelief), Heights(pattern)); });
  host.Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
}

}  // namespace
