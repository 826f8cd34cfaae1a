// The fault matrix of the file commands: every host call of the typed files made to fail in turn
// through the runtime's fault seam, for a save over a listed file, a save under a new name and a
// load, and the real host failures that root cannot wave through (a directory in place of the
// file, a path through a file, a file size limit, a full file system where one is given). For
// each: the message on screen, the relief in memory unchanged, the old file byte for byte, no
// stray file here or beside the directory, one line on standard error, and a program that still
// obeys the next key. A call the command never makes stays armed: a load never creates, writes
// or renames, and a save never opens for reading.
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/typed_files.h"
#include "safeguards/runtime_faults.h"
#include "state/globals.h"
#include "support/file_dialog_run.h"
#include "support/file_message_check.h"
#include "support/file_size_limit.h"
#include "support/named_case.h"
#include "support/program_run.h"

namespace {

using namespace file_dialog;
using runtime_faults::Step;

constexpr const char* kOldName = "keep.rds";
constexpr const char* kNewName = "fresh";

// The relief a load brings in, and the one in memory when a command runs.
Relief FileRelief() {
  return PatternRelief();
}

Relief MemoryRelief() {
  Relief relief = FlatRelief();
  for (int row = 2; row < GridSize; ++row) relief(row, row).H = static_cast<int16_t>(row * 100);
  return relief;
}

// The names in a directory.
std::set<std::string> NamesIn(const std::filesystem::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A key dismisses the message; the next one still acts as a command.
void ExpectStillRunning(ScriptedHost& host) {
  host.Text(" ").Wait(200).Text("g").Wait(200).Check([] {
    EXPECT_TRUE(PolygonMode) << "the program no longer obeys its keys";
    EXPECT_EQ(Heights(TheRelief), Heights(MemoryRelief()));
  });
}

enum class Command { SaveOverListedFile, SaveUnderNewName, Load };

// The steps of one command in a run that is in Edit mode with the relief in memory set: the
// dialog opened, the file picked or the name typed.
void RunCommand(ScriptedHost& host, Command command) {
  if (command == Command::Load) {
    OpenLoadDialog(host);
    Click(host, LinePoint(1));
    return;
  }
  OpenSaveDialog(host);
  if (command == Command::SaveOverListedFile) {
    Click(host, LinePoint(1));
    return;
  }
  Click(host, kNew);
  host.Text(kNewName).Key(Key::Enter).Wait(kSettleMs);
}

std::string Message(Command command, int dos_code) {
  return std::string(command == Command::Load ? "Soubor nelze nacist" : "Soubor nelze ulozit") +
         " (chyba " + std::to_string(dos_code) + ")";
}

class FaultRun : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_faults::Clear();
    WriteBytes(kOldName, old_file_);
    parent_names_ = NamesIn(directory_.parent());
  }
  void TearDown() override { runtime_faults::Clear(); }

  // Runs the command and checks everything a failure with this code must leave; `between` runs
  // inside the program just before the command (a fault to arm, a file to change), `after` once
  // the message is shown.
  void RunFailing(Command command, int dos_code, const std::string& reason,
                  std::function<void()> between = {}, std::function<void()> after = {}) {
    const std::string message = Message(command, dos_code);
    ScriptedHost host;
    DrawingLog log;
    StartInEditMode(host);
    log.Attach(host);
    host.Check([between] {
      TheRelief = MemoryRelief();
      if (between) between();
    });
    RunCommand(host, command);
    host.Wait(500).Check([&] {
      EXPECT_TRUE(log.Drew(message)) << message;
      EXPECT_EQ(log.ClearsSince(message), 0) << "the message must stay until a key";
      ExpectMessageOnScreen(host.LastFrame(), message, reason);
      EXPECT_EQ(Heights(TheRelief), Heights(MemoryRelief()));
      if (after) after();
    });
    ExpectStillRunning(host);
    host.Check([&] { EXPECT_GE(log.ClearsSince(message), 1); }).Key(Key::Escape);
    ::testing::internal::CaptureStderr();
    const int exit_code = RunProgram(host);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(ReportedLineCount(errors), 1) << errors;
    EXPECT_EQ(ReadBytes(kOldName), old_file_);
    EXPECT_EQ(NamesIn(directory_.parent()), parent_names_);
  }

  // Alone in its parent, so that anything written beside it is seen.
  LoneScratchDirectory directory_;
  const std::vector<uint8_t> old_file_ = ImageBytes(FileRelief());
  std::set<std::string> parent_names_;
};

struct SeamCase {
  Command command;
  Step step;
  int host_error;
  // 0: the command never makes this call, so it succeeds and the fault stays armed;
  // kInPlace: the call fails, and the save turns to the write in place and succeeds.
  int dos_code;
  const char* reason = "";  // the message's second line
};

constexpr int kInPlace = -1;

const char* StepName(Step step) {
  switch (step) {
    case Step::Create:
      return "Create";
    case Step::Open:
      return "Open";
    case Step::Read:
      return "Read";
    case Step::Write:
      return "Write";
    case Step::Flush:
      return "Flush";
    case Step::Close:
      return "Close";
    case Step::Rename:
      return "Rename";
  }
  return "?";
}

const char* ErrorName(int host_error) {
  switch (host_error) {
    case EACCES:
      return "EACCES";
    case EROFS:
      return "EROFS";
    case ENOSPC:
      return "ENOSPC";
    case EDQUOT:
      return "EDQUOT";
    case EMFILE:
      return "EMFILE";
    case ENOENT:
      return "ENOENT";
    case ELOOP:
      return "ELOOP";
    case EISDIR:
      return "EISDIR";
    case EIO:
      return "EIO";
    case ENAMETOOLONG:
      return "ENAMETOOLONG";
    case ENOTDIR:
      return "ENOTDIR";
    case EFBIG:
      return "EFBIG";
    case EPERM:
      return "EPERM";
    case ESHUTDOWN:
      return "ESHUTDOWN";
  }
  return "OtherError";
}

const char* CommandName(Command command) {
  switch (command) {
    case Command::SaveOverListedFile:
      return "SaveOverListedFile";
    case Command::SaveUnderNewName:
      return "SaveUnderNewName";
    case Command::Load:
      return "Load";
  }
  return "?";
}

std::string SeamCaseName(const SeamCase& c) {
  std::string name = std::string(CommandName(c.command)) + "_" + StepName(c.step);
  if (c.dos_code == 0) return name + "IsNeverCalled";
  if (c.dos_code == kInPlace) return name + "FailsWith" + ErrorName(c.host_error) + "SavedInPlace";
  return name + "FailsWith" + ErrorName(c.host_error) + "GivingError" + std::to_string(c.dos_code);
}

void PrintTo(const SeamCase& c, std::ostream* os) {
  *os << SeamCaseName(c);
}

class FileFaultMatrix : public EditModeRunOf<FaultRun>,
                        public ::testing::WithParamInterface<SeamCase> {};

TEST_P(FileFaultMatrix, KeepsTheReliefTheOldFileAndTheProgramAndShowsTheCode) {
  const SeamCase& c = GetParam();
  runtime_faults::FailNext(c.step, c.host_error);
  if (c.dos_code > 0) {
    RunFailing(c.command, c.dos_code, c.reason);
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{kOldName}) << "a stray file is left";
    EXPECT_EQ(runtime_faults::Take(c.step), 0) << "the armed call was never made";
    return;
  }
  // The command does not make this call, or finds another way: it succeeds.
  ScratchStateHome state_home;
  host.Check([] { TheRelief = MemoryRelief(); });
  RunCommand(host, c.command);
  host.Check([&] {
    const Relief expected = c.command == Command::Load ? FileRelief() : MemoryRelief();
    EXPECT_EQ(Heights(TheRelief), Heights(expected));
  });
  host.Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReportedLineCount(errors), 0) << "no failure may be reported: " << errors;
  EXPECT_EQ(runtime_faults::Take(c.step), c.dos_code == kInPlace ? 0 : c.host_error);
  const std::vector<uint8_t> saved = ImageBytes(MemoryRelief());
  const std::filesystem::path recovery = state_home.RecoveryFolder();
  if (c.dos_code == kInPlace) {
    ASSERT_TRUE(std::filesystem::exists(recovery));
    const auto kept = std::filesystem::directory_iterator(recovery);
    EXPECT_TRUE(kept->path().filename().string().ends_with("-overwritten-keep.rds"));
    EXPECT_EQ(ReadBytes(kept->path().string()), old_file_);
  }
  switch (c.command) {
    case Command::SaveOverListedFile:
      EXPECT_EQ(ReadBytes(kOldName), saved);
      EXPECT_EQ(DirectoryNames(), std::vector<std::string>{kOldName});
      break;
    case Command::SaveUnderNewName:
      EXPECT_EQ(ReadBytes(std::string(kNewName) + ".rds"), saved);
      EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"fresh.rds", kOldName}));
      break;
    case Command::Load:
      EXPECT_EQ(ReadBytes(kOldName), old_file_);
      EXPECT_EQ(DirectoryNames(), std::vector<std::string>{kOldName});
      break;
  }
}

constexpr Command kOver = Command::SaveOverListedFile;
constexpr Command kNew = Command::SaveUnderNewName;
constexpr Command kLoad = Command::Load;

INSTANTIATE_TEST_SUITE_P(
    Cases, FileFaultMatrix,
    ::testing::Values(SeamCase{kOver, Step::Create, EACCES, kInPlace},
                      SeamCase{kOver, Step::Create, EROFS, 5, "Read-only file system"},
                      SeamCase{kOver, Step::Create, ENOSPC, kInPlace},
                      SeamCase{kOver, Step::Create, EMFILE, 4, "Too many open files"},
                      SeamCase{kOver, Step::Write, ENOSPC, kInPlace},
                      SeamCase{kOver, Step::Write, EDQUOT, kInPlace},
                      SeamCase{kOver, Step::Write, EIO, 101, "Input/output error"},
                      SeamCase{kOver, Step::Flush, EIO, 101, "Input/output error"},
                      SeamCase{kOver, Step::Flush, ENOSPC, kInPlace},
                      SeamCase{kOver, Step::Close, EIO, 101, "Input/output error"},
                      SeamCase{kOver, Step::Rename, EACCES, kInPlace},
                      SeamCase{kOver, Step::Rename, EROFS, 5, "Read-only file system"},
                      SeamCase{kOver, Step::Rename, EIO, 101, "Input/output error"},
                      SeamCase{kOver, Step::Open, EACCES, 0}, SeamCase{kOver, Step::Read, EIO, 0},
                      SeamCase{kNew, Step::Create, EACCES, 5, "pristup odepren"},
                      SeamCase{kNew, Step::Create, ENOENT, 3, "slozka nelze cist"},
                      SeamCase{kNew, Step::Write, ENOSPC, 101, "disk je plny"},
                      SeamCase{kNew, Step::Flush, EIO, 101, "Input/output error"},
                      SeamCase{kNew, Step::Close, EIO, 101, "Input/output error"},
                      SeamCase{kNew, Step::Rename, EACCES, 5, "pristup odepren"},
                      SeamCase{kNew, Step::Open, EACCES, 0}, SeamCase{kNew, Step::Read, EIO, 0},
                      SeamCase{kLoad, Step::Open, EACCES, 5, "pristup odepren"},
                      SeamCase{kLoad, Step::Open, EPERM, 5, "pristup odepren"},
                      SeamCase{kLoad, Step::Open, ENOTDIR, 3, "slozka nelze cist"},
                      SeamCase{kNew, Step::Create, ENAMETOOLONG, 3, "neplatne jmeno souboru"},
                      SeamCase{kOver, Step::Write, EFBIG, 101, "soubor je prilis velky"},
                      // The host's words for the rest, cut to the box.
                      SeamCase{kOver, Step::Write, ESHUTDOWN, 101,
                               "Cannot send after transport endpoint shu"},
                      SeamCase{kLoad, Step::Open, ENOENT, 2, "soubor nenalezen"},
                      SeamCase{kLoad, Step::Open, EMFILE, 4, "Too many open files"},
                      SeamCase{kLoad, Step::Open, ELOOP, 3, "Too many levels of symbolic links"},
                      SeamCase{kLoad, Step::Read, EIO, 100, "Input/output error"},
                      SeamCase{kLoad, Step::Read, EISDIR, 5, "neni to soubor"},
                      SeamCase{kLoad, Step::Close, EIO, 101, "Input/output error"},
                      SeamCase{kLoad, Step::Create, EACCES, 0},
                      SeamCase{kLoad, Step::Write, ENOSPC, 0}, SeamCase{kLoad, Step::Flush, EIO, 0},
                      SeamCase{kLoad, Step::Rename, EACCES, 0}),
    [](const ::testing::TestParamInfo<SeamCase>& test) { return SeamCaseName(test.param); });

using FileHostFailure = FaultRun;

TEST_F(FileHostFailure, SaveUnderTheNameOfADirectoryLeavesTheDirectoryAlone) {
  std::filesystem::create_directory("fresh.rds");
  RunFailing(Command::SaveUnderNewName, 5, "neni to soubor");
  EXPECT_TRUE(std::filesystem::is_directory("fresh.rds"));
  EXPECT_TRUE(std::filesystem::is_empty("fresh.rds"));
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"fresh.rds", kOldName}));
}

TEST_F(FileHostFailure, LoadOfAListedFileThatBecameADirectoryChangesNothing) {
  WriteBytes("zz.rds", old_file_);
  // After the list is drawn: the last line's file is now a directory holding a relief file.
  auto swap = [] {
    std::filesystem::remove("zz.rds");
    std::filesystem::create_directory("zz.rds");
    WriteBytes("zz.rds/inner.rds", ImageBytes(FileRelief()));
  };
  ScriptedHost host;
  DrawingLog log;
  const std::string message = Message(Command::Load, 5);
  StartInEditMode(host);
  log.Attach(host);
  host.Check([] { TheRelief = MemoryRelief(); });
  OpenLoadDialog(host);
  host.Check(swap);
  Click(host, LinePoint(2));
  host.Wait(500).Check([&] {
    EXPECT_TRUE(log.Drew(message));
    ExpectMessageOnScreen(host.LastFrame(), message, "neni to soubor");
  });
  ExpectStillRunning(host);
  host.Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  EXPECT_EQ(ReportedLineCount(::testing::internal::GetCapturedStderr()), 1);
  EXPECT_EQ(ReadBytes("zz.rds/inner.rds"), ImageBytes(FileRelief()));
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{kOldName, "zz.rds"}));
}

// The reasons that real files give where root meets them too (the short file, the missing file
// and the refused permission are in the hostile directory's tests): each on the message's second
// line, and the program goes on.
struct RealReasonCase : NamedCase {
  std::function<void()> between;  // inside the program, after the dialog has listed the files
  std::string typed;              // the new name typed after "Novy"
  std::string message;
  std::string reason;
};

class FileFailureReason : public EditModeRunOf<FaultRun>,
                          public ::testing::WithParamInterface<RealReasonCase> {};

TEST_P(FileFailureReason, IsTheMessagesSecondLine) {
  const RealReasonCase& c = GetParam();
  OpenSaveDialog(host);
  host.Check(c.between);
  Click(host, file_dialog::kNew);
  host.Text(c.typed).Key(Key::Enter).Wait(kSettleMs + 500).Check([&] {
    EXPECT_TRUE(log.Drew(c.message)) << c.message;
    ExpectMessageOnScreen(host.LastFrame(), c.message, c.reason);
  });
  host.Text(" ").Wait(200).Text("g").Wait(200).Check([] { EXPECT_TRUE(PolygonMode); });
  host.Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  EXPECT_EQ(ReportedLineCount(::testing::internal::GetCapturedStderr()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileFailureReason,
    ::testing::Values(RealReasonCase{"NothingBeforeTheExtension", [] {}, "",
                                     "Soubor nelze ulozit (chyba 3)", "neplatne jmeno souboru"},
                      RealReasonCase{
                          "TheFolderWasRemoved",
                          [] { std::filesystem::remove_all(std::filesystem::current_path()); },
                          kNewName, "Soubor nelze ulozit (chyba 3)", "slozka nelze cist"}),
    CaseName());

// A load of a file the user may not read, in a folder of the user's own. Root reads it all the
// same, so as root the run is made in a child process as the user nobody.
void LoadAnUnreadableFile() {
  ScratchDirectory directory;
  WriteBytes("locked.rds", ImageBytes(FileRelief()));
  ASSERT_EQ(chmod("locked.rds", 0), 0);
  const std::string message = "Soubor nelze nacist (chyba 5)";
  ScriptedHost host;
  DrawingLog log;
  StartInEditMode(host);
  log.Attach(host);
  OpenLoadDialog(host);
  Click(host, LinePoint(1));
  host.Wait(500).Check([&] {
    EXPECT_TRUE(log.Drew(message));
    ExpectMessageOnScreen(host.LastFrame(), message, "pristup odepren");
    EXPECT_EQ(Heights(TheRelief), Heights(FlatRelief()));
  });
  host.Text(" ").Wait(200).Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  ::testing::internal::GetCapturedStderr();
}

TEST(FileFailureReasonOfTheHost, AFileTheUserMayNotReadIsAccessDenied) {
  runtime_faults::Clear();
  if (geteuid() != 0) return LoadAnUnreadableFile();
  constexpr uid_t kNobody = 65534;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The checkout may lie in a folder the user nobody cannot enter; the run goes back there.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    LoadAnUnreadableFile();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 2) << "the child could not become the user nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the run as the user nobody failed (its output is above)";
}

// The chooser can give no name with a slash in it, so the typed files take one directly.
TEST_F(FileHostFailure, APathThroughAFileIsPathNotFoundForReadingAndWriting) {
  typed_files::Reset();
  SetIOChecks(false);
  TypedFile file;
  Assign(file, std::string(kOldName) + "/inner.rds");
  Rewrite(file, ReliefFileSize);
  EXPECT_EQ(IOResult(), 3);
  Close(file);
  EXPECT_EQ(IOResult(), 103);
  Reset(file, ReliefFileSize);
  EXPECT_EQ(IOResult(), 3);
  SetIOChecks(true);
  EXPECT_EQ(ReadBytes(kOldName), old_file_);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{kOldName});
}

// The host's limit on the size of a file stops the write part way, as a full disk would.
TEST_F(FileHostFailure, SaveStoppedByTheFileSizeLimitKeepsTheOldFile) {
  const FileSizeLimit limit(8192);
  RunFailing(
      Command::SaveOverListedFile, 101, "soubor je prilis velky", [&limit] { limit.Apply(); },
      [&limit] { limit.Lift(); });
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{kOldName});
}

using FileHostFailureOnAFullFileSystem = EditModeRun;

// A real full file system cannot be had here without mounting one; VRCHOVAR_FULL_FS_DIR names a
// writable directory on one (for example a small tmpfs filled to the last block).
TEST_F(FileHostFailureOnAFullFileSystem, SaveLeavesNoFileAndShowsError101) {
  const char* full = std::getenv("VRCHOVAR_FULL_FS_DIR");
  if (full == nullptr || *full == '\0') GTEST_SKIP() << "VRCHOVAR_FULL_FS_DIR is not set";
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(full);
  const std::vector<std::string> before = DirectoryNames();
  const std::string message = Message(Command::SaveUnderNewName, 101);
  host.Check([] { TheRelief = MemoryRelief(); });
  RunCommand(host, Command::SaveUnderNewName);
  host.Wait(500).Check([&] {
    EXPECT_TRUE(log.Drew(message));
    ExpectMessageOnScreen(host.LastFrame(), message, "disk je plny");
  });
  ExpectStillRunning(host);
  host.Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  EXPECT_EQ(ReportedLineCount(::testing::internal::GetCapturedStderr()), 1);
  EXPECT_EQ(DirectoryNames(), before);
  std::filesystem::current_path(previous);
}

}  // namespace
