// The save and load commands in whole-program runs: the file image written, loads of files of
// every length, failures that keep the program, the relief and the old file, and the message that
// reports them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "safeguards/runtime_faults.h"
#include "state/globals.h"
#include "support/file_dialog_run.h"
#include "support/named_case.h"
#include "support/program_run.h"

namespace {

using namespace file_dialog;
using runtime_faults::Step;

// Every run starts without armed faults and leaves none behind.
class FileCommandsRun : public ::testing::Test {
 protected:
  // An armed fault waits until its step is called, so one that a run never reached would otherwise
  // strike the next test.
  void SetUp() override { runtime_faults::Clear(); }
  void TearDown() override { runtime_faults::Clear(); }

  // Made before the test body runs, so tests can write their files before they start the program.
  ScratchDirectory directory_;
};

using SaveRelief = FileCommandsRun;

TEST_F(SaveRelief, WritesTheImageOfTheReliefUnderTheTypedName) {
  ScriptedHost host;
  std::vector<uint8_t> image_after;
  StartInEditMode(host);
  OpenSaveDialog(host);
  Click(host, kNew);
  host.Text("ab1").Key(Key::Enter).Wait(kSettleMs);
  // Taken from memory once the save is over, to be compared with the file after the run.
  host.Check([&] { image_after = ImageBytes(TheRelief); }).Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  ASSERT_EQ(DirectoryNames(), std::vector<std::string>{"ab1.rds"});
  const std::vector<uint8_t> file = ReadBytes("ab1.rds");
  ASSERT_EQ(file.size(), ReliefFileSize);
  // These bytes are spelled out because the comparison below relies on ImageBytes for its expected
  // value; a change of layout there would otherwise go unnoticed.
  EXPECT_EQ(file[4], 0xFF);
  EXPECT_EQ(file[5], 0x7F);
  EXPECT_EQ(file[274], 0x00);
  EXPECT_EQ(file[275], 0x00);
  EXPECT_EQ(file, image_after);  // the redraw after the save puts every vertex where it was
}

TEST_F(SaveRelief, ReplacesAnExistingFilePickedFromTheList) {
  // A filler byte throughout, so that any part of the old file left in place breaks the comparison
  // with the new image.
  WriteBytes("old.rds", std::vector<uint8_t>(20000, 0xAB));
  ScriptedHost host;
  StartInEditMode(host);
  // Done inside the program, after it has reached Edit mode and just before the dialog opens, so
  // this is the relief that the save finds.
  host.Check([] { TheRelief = PatternRelief(); });
  OpenSaveDialog(host);
  Click(host, LinePoint(1));
  host.Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"old.rds"});
  // Nothing redrew between the change and the save, so the positions are the pattern's too.
  EXPECT_EQ(ReadBytes("old.rds"), ImageBytes(PatternRelief()));
}

TEST_F(SaveRelief, AndLoadReliefRoundTripEveryHeight) {
  ScriptedHost host;
  StartInEditMode(host);
  host.Check([] { TheRelief = PatternRelief(); });
  OpenSaveDialog(host);
  Click(host, kNew);
  host.Text("rt").Key(Key::Enter).Wait(kSettleMs);
  // Flattens the relief between the save and the load, so that the pattern can come back only from
  // the file.
  host.Check([] { TheRelief = FlatRelief(); });
  OpenLoadDialog(host);
  Click(host, LinePoint(1));
  host.Check([] { EXPECT_EQ(Heights(TheRelief), Heights(PatternRelief())); });
  host.Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
}

// One host call of the save made to fail, and the DOS code the user must then see. Different host
// errors may share a code.
struct SaveFailureCase : NamedCase {
  Step step;
  int host_error;
  int dos_code;
};

class SaveReliefFailing : public EditModeRunOf<FileCommandsRun>,
                          public ::testing::WithParamInterface<SaveFailureCase> {};

TEST_P(SaveReliefFailing, KeepsTheOldFileTheReliefAndTheProgramAndShowsTheCode) {
  const SaveFailureCase& c = GetParam();
  const std::vector<uint8_t> old_file = ImageBytes(PatternRelief());
  WriteBytes("keep.rds", old_file);
  const std::string message = "Soubor nelze ulozit (chyba " + std::to_string(c.dos_code) + ")";
  // Armed before the program starts; it stays pending until the save makes the first call of that
  // step.
  runtime_faults::FailNext(c.step, c.host_error);
  // One odd height tells a relief that was kept from one that was reset to flat or replaced by the
  // pattern in the old file.
  host.Check([] { TheRelief(10, 12).H = 77; });
  OpenSaveDialog(host);
  Click(host, LinePoint(1));
  host.Wait(1000).Check([&] {
    EXPECT_TRUE(log.Drew(message));
    // A full second after the pick the message must still stand: nothing but a new key or click
    // may clear it.
    EXPECT_EQ(log.ClearsSince(message), 0);
  });
  host.Text(" ").Wait(200).Check([&] {
    // Exactly one clear: the space removes the message and sets off no further redraw.
    EXPECT_EQ(log.ClearsSince(message), 1);
    Relief expected = FlatRelief();
    expected(10, 12).H = 77;
    EXPECT_EQ(Heights(TheRelief), Heights(expected));
  });
  host.Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  const int exit_code = RunProgram(host);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(exit_code, 0);
  // The old file survives even when the rename is what fails, so the new image must not touch it
  // before that last step.
  EXPECT_EQ(ReadBytes("keep.rds"), old_file);
  // Whatever the save had written before it failed must be gone too, or it would be listed beside
  // the old file.
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"keep.rds"});
  EXPECT_EQ(ReportedLineCount(errors), 1) << errors;
}

// A read-only file system gives 5, at the creation and at the rename alike; an input/output error
// gives 101 at the write, the flush and the close.
INSTANTIATE_TEST_SUITE_P(Cases, SaveReliefFailing,
                         ::testing::Values(SaveFailureCase{"CannotCreate", Step::Create, EROFS, 5},
                                           SaveFailureCase{"WriteFails", Step::Write, EIO, 101},
                                           SaveFailureCase{"FlushFails", Step::Flush, EIO, 101},
                                           SaveFailureCase{"CloseFails", Step::Close, EIO, 101},
                                           SaveFailureCase{"RenameFails", Step::Rename, EROFS, 5}),
                         CaseName());

// A name with nothing before the extension is refused like an invalid DOS name.
TEST_F(SaveRelief, UnderEnterAloneFailsForTheNameDotRdsAndCreatesNothing) {
  ScriptedHost host;
  DrawingLog log;
  StartInEditMode(host);
  log.Attach(host);
  OpenSaveDialog(host);
  Click(host, kNew);
  host.Key(Key::Enter).Wait(kSettleMs + 500).Check([&] {
    EXPECT_TRUE(log.Drew("Soubor nelze ulozit (chyba 3)"));
  });
  // The message swallows the key that dismisses it, so the space goes first and Escape is left to
  // end the program.
  host.Text(" ").Wait(200).Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  const int exit_code = RunProgram(host);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(exit_code, 0);
  EXPECT_TRUE(DirectoryNames().empty());
  EXPECT_EQ(ReportedLineCount(errors), 1) << errors;
}

struct LoadCase : NamedCase {
  // Called when the test runs, to make the content of in.rds.
  std::function<std::vector<uint8_t>()> bytes;
  std::optional<Relief> loaded;  // nothing: the relief stays as it was
  int dos_code;                  // 0: no failure
  // A load must manage with read permission alone.
  bool read_only;
  std::optional<std::pair<Step, int>> fault;  // a host call that fails, with its error
};

// Cuts or extends the pattern's image to the size asked for: one byte more than a record adds a
// single 0x55 after a whole image, one byte less loses the last byte.
std::vector<uint8_t> PatternBytes(size_t size) {
  std::vector<uint8_t> bytes = ImageBytes(PatternRelief());
  bytes.resize(size, 0x55);
  return bytes;
}

// A flat relief whose outermost rows and columns have the given height. Indexes run from 1 to
// GridSize, and each corner is set twice to the same value.
Relief WithRing(int16_t height) {
  Relief relief = FlatRelief();
  for (int i = 1; i <= GridSize; ++i) {
    relief(1, i).H = relief(GridSize, i).H = relief(i, 1).H = relief(i, GridSize).H = height;
  }
  return relief;
}

class LoadRelief : public EditModeRunOf<FileCommandsRun>,
                   public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadRelief, ReplacesTheReliefOnlyByAWholeRecord) {
  const LoadCase& c = GetParam();
  WriteBytes("in.rds", c.bytes());
  if (c.read_only) chmod("in.rds", 0444);
  if (c.fault) runtime_faults::FailNext(c.fault->first, c.fault->second);
  // With code 0 this text is never expected on screen: the check below then requires that it was
  // not drawn.
  const std::string message = "Soubor nelze nacist (chyba " + std::to_string(c.dos_code) + ")";
  // The same mark goes into the program's relief below, so that a failed load which left a flat
  // relief behind would be noticed.
  Relief before = FlatRelief();
  before(5, 6).H = -9;
  host.Check([] { TheRelief(5, 6).H = -9; });
  OpenLoadDialog(host);
  Click(host, LinePoint(1));
  host.Wait(500).Check([&] { EXPECT_EQ(log.Drew(message), c.dos_code != 0); });
  // The space is sent after a successful load too, where there is no message to dismiss. The
  // heights are compared after it, so they must also outlast the dismissal.
  host.Text(" ").Wait(200).Check(
      [&] { EXPECT_EQ(Heights(TheRelief), Heights(c.loaded ? *c.loaded : before)); });
  host.Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  const int exit_code = RunProgram(host);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(exit_code, 0);
  // A failure is reported on standard error once, and a successful load writes no report.
  EXPECT_EQ(ReportedLineCount(errors), c.dos_code != 0 ? 1 : 0) << errors;
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"in.rds"});
}

// A file one byte short gives 100, the same code as a read that fails. When the close fails the
// old relief stays although every byte had been read, so the relief may be replaced only after the
// close.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadRelief,
    ::testing::Values(LoadCase{"WholeRecord", [] { return PatternBytes(ReliefFileSize); },
                               PatternRelief(), 0, false, std::nullopt},
                      LoadCase{"LongerFileGivesItsFirstRecord",
                               [] { return PatternBytes(ReliefFileSize + 1); }, PatternRelief(), 0,
                               false, std::nullopt},
                      LoadCase{"RingOfOtherHeightsIsKept", [] { return ImageBytes(WithRing(-5)); },
                               WithRing(-5), 0, false, std::nullopt},
                      LoadCase{"ReadOnlyFile", [] { return PatternBytes(ReliefFileSize); },
                               PatternRelief(), 0, true, std::nullopt},
                      LoadCase{"ShortFileChangesNothing",
                               [] { return PatternBytes(ReliefFileSize - 1); }, std::nullopt, 100,
                               false, std::nullopt},
                      LoadCase{"OpenFails", [] { return PatternBytes(ReliefFileSize); },
                               std::nullopt, 5, false, std::pair{Step::Open, EACCES}},
                      LoadCase{"ReadFails", [] { return PatternBytes(ReliefFileSize); },
                               std::nullopt, 100, false, std::pair{Step::Read, EIO}},
                      LoadCase{"CloseFails", [] { return PatternBytes(ReliefFileSize); },
                               std::nullopt, 101, false, std::pair{Step::Close, EIO}}),
    CaseName());

struct DismissCase : NamedCase {
  std::function<void(ScriptedHost&)> dismiss;
};

class FileErrorMessage : public FileCommandsRun,
                         public ::testing::WithParamInterface<DismissCase> {};

// The message stays through a pick click still held; the key or click that dismisses it does
// nothing more: no pan, no drag.
TEST_P(FileErrorMessage, StaysUntilANewKeyOrClickAndThenOnlyGoesAway) {
  // One byte short of a record, which makes the load fail with code 100.
  WriteBytes("short.rds", PatternBytes(ReliefFileSize - 1));
  const std::string message = "Soubor nelze nacist (chyba 100)";
  ScriptedHost host;
  DrawingLog log;
  // Set by the first check and compared by the second; both run inside RunProgram, in script
  // order.
  int16_t origin_y = 0;
  StartInEditMode(host);
  log.Attach(host);
  OpenLoadDialog(host);
  // The button that picks the line stays down for a second, well into the time the message is up.
  // That old press must not count as the click that dismisses it.
  host.MoveMouse(LinePoint(1).x, LinePoint(1).y).Press().Wait(1000).Release();
  host.Wait(500).Check([&] {
    EXPECT_EQ(log.ClearsSince(message), 0);
    const CapturedFrame& frame = host.LastFrame();
    EXPECT_EQ(frame.At(630, 350), 7);
    EXPECT_EQ(InkColours(frame, 379, 351, 248, 8), std::set<uint8_t>{0});
    origin_y = OriginY;
  });
  GetParam().dismiss(host);
  host.Wait(200).Check([&] {
    EXPECT_EQ(log.ClearsSince(message), 1);
    // This and the two checks after it each catch one dismissal that leaked through: the Up key
    // would pan the view, "g" would switch PolygonMode on, and the held click moved over the
    // relief would change heights.
    EXPECT_EQ(OriginY, origin_y);
    EXPECT_FALSE(PolygonMode);
    EXPECT_EQ(Heights(TheRelief), Heights(FlatRelief()));
  });
  host.Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  ::testing::internal::GetCapturedStderr();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileErrorMessage,
    ::testing::Values(DismissCase{"Key", [](ScriptedHost& h) { h.Text("g"); }},
                      DismissCase{"ExtendedKey", [](ScriptedHost& h) { h.Key(Key::Up); }},
                      DismissCase{"Click",
                                  [](ScriptedHost& h) {
                                    // Held and moved over the relief: a drag if it reached it.
                                    h.MoveMouse(300, 200).Press().MoveMouse(300, 260).Release();
                                  }}),
    CaseName());

using FileCommandsInViewMode = FileCommandsRun;

TEST_F(FileCommandsInViewMode, ShowNothingAndCauseNoRedraw) {
  WriteBytes("in.rds", PatternBytes(ReliefFileSize));
  ScriptedHost host;
  DrawingLog log;
  StartInEditMode(host);
  // Enter leaves Edit mode for View mode.
  host.Key(Key::Enter).Wait(200);
  // Attached only after the change of mode, so that the drawing of the change itself is not
  // counted and the log must stay at zero calls.
  log.Attach(host);
  // Each key gets the time a dialog would need to open, so one that opened late would still be
  // logged before the check.
  host.Text("s").Wait(kSettleMs).Text("l").Wait(kSettleMs).Check([&] {
    EXPECT_EQ(log.PagesBuilt(), 0);
    EXPECT_FALSE(log.DialogClosed());
    EXPECT_EQ(log.CallCount(), 0u);
    EXPECT_EQ(Heights(TheRelief), Heights(FlatRelief()));
  });
  host.Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"in.rds"});
}

}  // namespace
