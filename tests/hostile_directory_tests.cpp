// The file chooser and the file commands in hostile directories: a thousand relief files, names
// that are long, spaced, dashed, not UTF-8 or full of control bytes, entries named like relief
// files that are no regular files (a directory, a FIFO, a dangling link, a link to a directory),
// and a listed file that changes before it is clicked. Nothing may crash, hang, open a FIFO or
// write through a link. Every run has a bounded virtual time: a program still waiting when its
// script has ended fails the run instead of hanging the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "safeguards/runtime_faults.h"
#include "state/globals.h"
#include "support/file_dialog_run.h"
#include "support/file_message_check.h"
#include "support/named_case.h"
#include "support/program_run.h"

namespace {

using namespace file_dialog;
namespace fs = std::filesystem;

// Long enough for every dialog of a test; a run still waiting after it has failed.
ScriptedHost::Options Bounded() {
  return ScriptedHost::Options{.idle_limit_ms = 5'000};
}

// The relief in the files, and the one in memory when a command runs.
Relief FileRelief() {
  return PatternRelief();
}

Relief MemoryRelief() {
  Relief relief = FlatRelief();
  for (int row = 2; row < GridSize; ++row) relief(row, GridSize + 1 - row).H = -7;
  return relief;
}

// The names a chooser line shows: as many whole characters as fit the box.
std::string Shown(const std::string& name) {
  return name.substr(0, 13);
}

// Every entry of the current directory opened from now on, by name (inotify reports opens of
// FIFOs and devices too; the directory's own listing has no name and is left out).
class OpenWatch {
 public:
  OpenWatch()
      : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
        watch_(inotify_add_watch(descriptor_, ".", IN_OPEN)) {
    EXPECT_GE(watch_, 0) << "inotify is not available";
  }
  ~OpenWatch() { close(descriptor_); }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  std::set<std::string> Opened() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
      const ssize_t count = read(descriptor_, buffer, sizeof buffer);
      if (count <= 0) break;
      for (ssize_t at = 0; at < count;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->mask & IN_Q_OVERFLOW) ADD_FAILURE() << "inotify lost events";
        if (event->len > 0) opened_.insert(event->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return opened_;
  }
  // Forgets what was opened so far: the test's own opens.
  void Forget() {
    Opened();
    opened_.clear();
  }

 private:
  int descriptor_;
  int watch_;
  std::set<std::string> opened_;
};

// A FIFO that this test holds open for reading and writing with a record's worth of bytes in it,
// so that even a program that did open it could not block on it.
class HeldFifo {
 public:
  explicit HeldFifo(const std::string& name) {
    EXPECT_EQ(mkfifo(name.c_str(), 0644), 0) << name;
    descriptor_ = open(name.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(descriptor_, 0);
    const std::vector<uint8_t> bytes(ReliefFileSize + 100, 0x11);
    EXPECT_EQ(write(descriptor_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  ~HeldFifo() { close(descriptor_); }
  HeldFifo(const HeldFifo&) = delete;
  HeldFifo& operator=(const HeldFifo&) = delete;

 private:
  int descriptor_ = -1;
};

// Runs the script to its end and returns standard error; the run must end by its own Esc.
std::string RunToTheEnd(ScriptedHost& host) {
  host.Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  const int exit_code = RunProgram(host);
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(exit_code, 0) << (exit_code == kScriptEndedExitCode ? "the program hung" : "");
  return errors;
}

// Saves the relief under a typed name through "Novy".
ScriptedHost& SaveUnderTypedName(ScriptedHost& host, const std::string& name) {
  OpenSaveDialog(host);
  Click(host, kNew);
  return host.Text(name).Key(Key::Enter).Wait(kSettleMs);
}

std::string ListedName(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "r%04d.rds", index);
  return name;
}

TEST(HostileDirectory, PagesThroughAThousandReliefFilesToTheLastAndLoadsItsLastName) {
  ScratchDirectory directory;
  constexpr uint8_t kFiller[3] = {1, 2, 3};
  for (int i = 0; i < 999; ++i) WriteBytes(ListedName(i), kFiller);
  WriteBytes(ListedName(999), ImageBytes(FileRelief()));
  std::vector<std::string> last_page;
  for (int i = 990; i < 1000; ++i) last_page.push_back(ListedName(i));

  ScriptedHost host(Bounded());
  DrawingLog log;
  StartInEditMode(host);
  log.Attach(host);
  OpenLoadDialog(host);
  for (int page = 1; page < 100; ++page) Click(host, kPageDown);
  host.Check([&] {
    EXPECT_EQ(log.PagesBuilt(), 100);
    EXPECT_EQ(log.LastPageNames(), last_page);
  });
  Click(host, kPageDown);  // there is no page after the last
  host.Check([&] { EXPECT_EQ(log.PagesBuilt(), 100); });
  Click(host, LinePoint(10));
  host.Check([] { EXPECT_EQ(Heights(TheRelief), Heights(FileRelief())); });
  EXPECT_EQ(RunToTheEnd(host), "");
  EXPECT_EQ(DirectoryNames().size(), 1000u);
}

struct NameCase : NamedCase {
  std::string file_name;
};

class HostileName : public EditModeRunOf<::testing::TestWithParam<NameCase>> {
 protected:
  HostileName() : EditModeRunOf(Bounded()) {}
};

// Listed cut to the box, loaded by a click, and replaced whole by a save over it.
TEST_P(HostileName, IsListedCutToTheBoxLoadsByAClickAndIsReplacedByASave) {
  const std::string& name = GetParam().file_name;
  ScratchDirectory directory;
  WriteBytes(name, ImageBytes(FileRelief()));
  OpenLoadDialog(host);
  host.Check([&] { EXPECT_EQ(log.LastPageNames(), std::vector<std::string>{Shown(name)}); });
  Click(host, LinePoint(1));
  host.Check([] {
    EXPECT_EQ(Heights(TheRelief), Heights(FileRelief()));
    TheRelief = MemoryRelief();
  });
  OpenSaveDialog(host);
  Click(host, LinePoint(1));
  host.Check([&] { EXPECT_FALSE(log.Drew("Soubor nelze ulozit (chyba 3)")); });
  host.Text(" ").Wait(200);  // takes away a message, should there be one
  const std::string errors = RunToTheEnd(host);
  EXPECT_EQ(ReportedLineCount(errors), 0) << errors;
  EXPECT_EQ(ReadBytes(name), ImageBytes(MemoryRelief()));
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{name});
}

std::string NameOf255Bytes() {
  return std::string(251, 'n') + ".rds";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileName,
    ::testing::Values(NameCase{"TheLongestNameAFileSystemHolds", NameOf255Bytes()},
                      NameCase{"SpacesInside", "my old relief.rds"},
                      NameCase{"OnlyASpaceBeforeTheExtension", " .rds"},
                      NameCase{"LeadingDash", "-rf.rds"},
                      NameCase{"BytesThatAreNotUtf8", "\xff\xfe\x80\xc3(\xa0.rds"},
                      NameCase{"ControlBytes", "a\nb\x1b[2J\x07\t.rds"},
                      NameCase{"UpperCaseExtension", "LOUD.RDS"},
                      NameCase{"AsteriskAndQuestionMark", "*?.rds"}),
    CaseName());

// A failure with such a name writes one line to standard error, the control bytes as escapes, so
// that the name cannot drive the terminal or forge a line.
TEST(HostileDirectory, ANameWithControlBytesIsEscapedInTheErrorLine) {
  ScratchDirectory directory;
  WriteBytes("a\nb\x1b[2J\x07\t.rds", std::vector<uint8_t>(100, 1));
  ScriptedHost host(Bounded());
  StartInEditMode(host);
  OpenLoadDialog(host);
  Click(host, LinePoint(1));
  host.Text(" ").Wait(200);
  const std::string errors = WithoutKeptNotes(RunToTheEnd(host));
  EXPECT_EQ(ReportedLineCount(errors), 1) << errors;
  EXPECT_NE(errors.find("a\\x0ab\\x1b[2J\\x07\\x09.rds"), std::string::npos) << errors;
  for (char c : errors.substr(0, errors.size() - 1)) {
    EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "a raw control byte in: " << errors;
  }
}

// Entries named like relief files that are no regular files: never listed, never opened, and
// refused as save targets, except the dangling link, which a save replaces by a file without
// creating what it pointed to.
TEST(HostileDirectory, ListsOnlyRegularFilesAndNeverOpensOrWritesThroughTheOthers) {
  ScratchDirectory directory;
  WriteBytes("real.rds", ImageBytes(FileRelief()));
  WriteBytes(".hidden.rds", ImageBytes(FileRelief()));
  fs::create_directory("dir.rds");
  fs::create_directory("sub");
  WriteBytes("sub/inside.rds", ImageBytes(FileRelief()));
  fs::create_directory_symlink("sub", "dirlink.rds");
  fs::create_symlink("nowhere.rds", "dangling.rds");
  HeldFifo fifo("pipe.rds");
  OpenWatch watch;

  ScriptedHost host(Bounded());
  DrawingLog log;
  StartInEditMode(host);
  log.Attach(host);
  host.Check([] { TheRelief = MemoryRelief(); });
  OpenLoadDialog(host);
  host.Check([&] { EXPECT_EQ(log.LastPageNames(), std::vector<std::string>{"real.rds"}); });
  host.Key(Key::Escape).Wait(kSettleMs);
  for (const char* refused : {"pipe", "dir", "dirlink"}) {
    SaveUnderTypedName(host, refused).Wait(200).Check([&] {
      EXPECT_EQ(log.ClearsSince("Soubor nelze ulozit (chyba 5)"), 0) << refused;
      ExpectMessageOnScreen(host.LastFrame(), "Soubor nelze ulozit (chyba 5)", "neni to soubor");
    });
    host.Text(" ").Wait(200);
  }
  std::vector<uint8_t> saved;
  host.Check([&] { saved = ImageBytes(TheRelief); });
  SaveUnderTypedName(host, "dangling");
  host.Check([] { EXPECT_EQ(Heights(TheRelief), Heights(MemoryRelief())); });
  const std::string errors = RunToTheEnd(host);
  EXPECT_EQ(ReportedLineCount(errors), 3) << errors;

  const std::set<std::string> opened = watch.Opened();
  for (const char* name : {"pipe.rds", "dir.rds", "dirlink.rds", "dangling.rds", "nowhere.rds"}) {
    EXPECT_FALSE(opened.contains(name)) << name << " was opened";
  }
  EXPECT_TRUE(fs::is_fifo("pipe.rds"));
  EXPECT_TRUE(fs::is_empty("dir.rds"));
  EXPECT_TRUE(fs::is_symlink("dirlink.rds"));
  EXPECT_EQ(ReadBytes("sub/inside.rds"), ImageBytes(FileRelief()));
  EXPECT_EQ(std::distance(fs::directory_iterator("sub"), fs::directory_iterator()), 1);
  EXPECT_FALSE(fs::is_symlink("dangling.rds"));
  EXPECT_EQ(ReadBytes("dangling.rds"), saved);
  EXPECT_EQ(DirectoryNames(),
            (std::vector<std::string>{".hidden.rds", "dangling.rds", "dir.rds", "dirlink.rds",
                                      "pipe.rds", "real.rds", "sub"}));
  EXPECT_EQ(ReadBytes(".hidden.rds"), ImageBytes(FileRelief()));
}

struct ChangeCase : NamedCase {
  // Done to "b.rds" after the list is drawn; a FIFO made here is held open until the test ends.
  std::function<void(std::optional<HeldFifo>& fifo)> change;
  int dos_code;
  const char* reason;  // the message's second line
};

class ListedFileChanged : public ::testing::TestWithParam<ChangeCase> {
 protected:
  void SetUp() override { runtime_faults::Clear(); }
  void TearDown() override { runtime_faults::Clear(); }
};

// Between the listing and the click the file goes away or turns into something else: the load
// fails with the code, the relief stays, the other files stay, and nothing is opened that is not
// a regular file.
TEST_P(ListedFileChanged, BeforeItsClickFailsTheLoadAndLosesNothing) {
  const ChangeCase& c = GetParam();
  const std::string message = "Soubor nelze nacist (chyba " + std::to_string(c.dos_code) + ")";
  ScratchDirectory directory;
  WriteBytes("a.rds", ImageBytes(FileRelief()));
  WriteBytes("b.rds", ImageBytes(FileRelief()));
  WriteBytes("c.rds", ImageBytes(FileRelief()));
  OpenWatch watch;
  std::optional<HeldFifo> fifo;

  ScriptedHost host(Bounded());
  DrawingLog log;
  StartInEditMode(host);
  log.Attach(host);
  host.Check([] { TheRelief = MemoryRelief(); });
  OpenLoadDialog(host);
  host.Check([&] {
    EXPECT_EQ(log.LastPageNames(), (std::vector<std::string>{"a.rds", "b.rds", "c.rds"}));
    c.change(fifo);
    watch.Forget();
  });
  Click(host, LinePoint(2));
  host.Wait(300).Check([&] {
    EXPECT_TRUE(log.Drew(message)) << message;
    ExpectMessageOnScreen(host.LastFrame(), message, c.reason);
    EXPECT_EQ(Heights(TheRelief), Heights(MemoryRelief()));
  });
  host.Text(" ").Wait(200).Text("g").Wait(200).Check([] { EXPECT_TRUE(PolygonMode); });
  const std::string errors = RunToTheEnd(host);
  EXPECT_EQ(ReportedLineCount(errors), 1) << errors;
  EXPECT_EQ(ReadBytes("a.rds"), ImageBytes(FileRelief()));
  EXPECT_EQ(ReadBytes("c.rds"), ImageBytes(FileRelief()));
  if (!fs::is_regular_file("b.rds")) {
    EXPECT_FALSE(watch.Opened().contains("b.rds")) << "an entry that is no regular file was opened";
  }
  for (const std::string& name : DirectoryNames()) EXPECT_FALSE(name.starts_with('.')) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListedFileChanged,
    ::testing::Values(
        ChangeCase{"Removed", [](auto&) { fs::remove("b.rds"); }, 2, "soubor nenalezen"},
        ChangeCase{"BecameADirectory",
                   [](auto&) {
                     fs::remove("b.rds");
                     fs::create_directory("b.rds");
                   },
                   5, "neni to soubor"},
        ChangeCase{"BecameAFifo",
                   [](std::optional<HeldFifo>& fifo) {
                     fs::remove("b.rds");
                     fifo.emplace("b.rds");
                   },
                   5, "neni to soubor"},
        ChangeCase{"BecameADanglingLink",
                   [](auto&) {
                     fs::remove("b.rds");
                     fs::create_symlink("gone.rds", "b.rds");
                   },
                   2, "soubor nenalezen"},
        ChangeCase{"BecameALinkToADirectory",
                   [](auto&) {
                     fs::remove("b.rds");
                     fs::create_directory_symlink(".", "b.rds");
                   },
                   5, "neni to soubor"},
        ChangeCase{"BecameShort", [](auto&) { fs::resize_file("b.rds", 100); }, 100,
                   "soubor je kratsi nez relief"},
        // Root reads a file of mode 000 all the same: the seam refuses the open as the host
        // would refuse anyone else.
        ChangeCase{"LostItsReadPermission",
                   [](auto&) {
                     fs::permissions("b.rds", fs::perms::none);
                     if (geteuid() == 0)
                       runtime_faults::FailNext(runtime_faults::Step::Open, EACCES);
                   },
                   5, "pristup odepren"},
        ChangeCase{"CannotBeReadFromTheDisk",
                   [](auto&) { runtime_faults::FailNext(runtime_faults::Step::Read, EIO); }, 100,
                   "Input/output error"}),
    CaseName());

}  // namespace
