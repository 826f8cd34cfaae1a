// Windows' own file behaviour in whole-program runs: reliefs whose bytes hold 0x1A (the end of a
// text-mode file), replacing a file that exists (its old bytes kept in the recovery folder), names
// beyond ASCII, read-only files, a replace that Windows refuses because another program holds
// the file open, and the names of devices, which are no files.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "state/globals.h"
#include "support/file_dialog_run.h"
#include "support/named_case.h"
#include "support/program_run.h"

namespace {

using namespace file_dialog;

// A relief whose file holds the byte 0x1A in most of its heights.
Relief ReliefWithEndOfFileBytes() {
  Relief relief = FlatRelief();
  for (int row = 2; row < GridSize; ++row) {
    for (int column = 2; column < GridSize; ++column) {
      relief(row, column).H = static_cast<int16_t>(0x1A00 + (row * column) % 0x40);
    }
  }
  return relief;
}

namespace fs = std::filesystem;

// Names are UTF-8 in the program; the streams of the C++ library would take them in the ANSI code
// page, so the test reads and writes through paths.
fs::path Utf8Path(const std::string& name) {
  return fs::path(std::u8string(name.begin(), name.end()));
}

std::wstring Wide(const std::string& name) {
  return Utf8Path(name).wstring();
}

void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream file(Utf8Path(name), std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadFile(const std::string& name) {
  std::ifstream file(Utf8Path(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The names in the working directory, as UTF-8.
std::vector<std::string> NamesHere() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::u8string name = entry.path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Another program's hold on a file: open for reading, sharing neither writes nor deletes.
class HeldOpen {
 public:
  explicit HeldOpen(const std::string& name)
      : handle_(CreateFileW(Wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldOpen() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

struct WindowsFileCase : NamedCase {
  const char* file;  // UTF-8, the only file in the folder
  bool read_only;
  bool held_open;
  bool load;      // load the file with a click on the first line
  bool save;      // then save the pattern relief over it the same way
  int save_code;  // the DOS code of a refused save, 0 when it succeeds
};

// The files that the recovery folder keeps, as their bytes.
std::vector<std::vector<uint8_t>> KeptFiles(const fs::path& folder) {
  std::vector<std::vector<uint8_t>> kept;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::ifstream file(entry.path(), std::ios::binary);
    kept.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return kept;
}

class WindowsFile : public ::testing::TestWithParam<WindowsFileCase> {
 protected:
  ScratchDirectory directory_;
  ScratchStateHome state_home_;
};

TEST_P(WindowsFile, ListsLoadsAndSavesAsOnOtherSystems) {
  const WindowsFileCase& c = GetParam();
  const std::vector<uint8_t> old_bytes = ImageBytes(ReliefWithEndOfFileBytes());
  ASSERT_GT(std::count(old_bytes.begin(), old_bytes.end(), 0x1A), 1000);
  WriteFile(c.file, old_bytes);
  if (c.read_only) {
    ASSERT_TRUE(SetFileAttributesW(Wide(c.file).c_str(), FILE_ATTRIBUTE_READONLY));
  }
  HeldOpen hold(c.held_open ? c.file : "");
  ASSERT_EQ(hold.held(), c.held_open);

  const std::string refusal = "Soubor nelze ulozit (chyba " + std::to_string(c.save_code) + ")";
  ScriptedHost host;
  DrawingLog log;
  StartInEditMode(host);
  log.Attach(host);
  OpenLoadDialog(host);
  host.Check([&] { EXPECT_EQ(log.LastPageNames(), std::vector<std::string>{c.file}); });
  if (c.load) {
    Click(host, LinePoint(1));
    host.Check([] { EXPECT_EQ(Heights(TheRelief), Heights(ReliefWithEndOfFileBytes())); });
  } else {
    Click(host, kBack);
  }
  if (c.save) {
    host.Check([] { TheRelief = PatternRelief(); });
    OpenSaveDialog(host);
    Click(host, LinePoint(1));
    host.Wait(500).Check([&] { EXPECT_EQ(log.Drew(refusal), c.save_code != 0); });
    if (c.save_code != 0) host.Text(" ").Wait(200);
  }
  host.Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReportedLineCount(WithoutKeptNotes(errors)), c.save_code == 0 ? 0 : 1) << errors;

  const bool replaced = c.save && c.save_code == 0;
  EXPECT_EQ(ReadFile(c.file), replaced ? ImageBytes(PatternRelief()) : old_bytes);
  // A save that replaces a file keeps its old bytes in the recovery folder first.
  if (replaced) {
    const auto kept = KeptFiles(state_home_.RecoveryFolder());
    EXPECT_NE(std::find(kept.begin(), kept.end(), old_bytes), kept.end());
  }
  EXPECT_EQ(NamesHere(), std::vector<std::string>{c.file});
  if (c.read_only) SetFileAttributesW(Wide(c.file).c_str(), FILE_ATTRIBUTE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsFile,
    ::testing::Values(WindowsFileCase{"ReliefWithEndOfFileBytesLoadsWhole", "eof.rds", false, false,
                                      true, false, 0},
                      WindowsFileCase{"SavingOverAnExistingFileReplacesIt", "old.rds", false, false,
                                      false, true, 0},
                      WindowsFileCase{"NameBeyondAsciiListsLoadsAndSaves", "\xc4\x8d\x61u.rds",
                                      false, false, true, true, 0},
                      WindowsFileCase{"ReadOnlyFileLoadsAndRefusesASave", "locked.rds", true, false,
                                      true, true, 5},
                      WindowsFileCase{"RefusedReplaceKeepsTheOldFileAndLeavesNoTemporaryFile",
                                      "held.rds", false, true, false, true, 5}),
    CaseName());

// Windows keeps these names for its devices in every folder, with any extension and in any case:
// a save under one is refused as a save to a device is on other systems, and creates nothing.
// Names that only begin as one are files like any other.
struct DeviceNameCase : NamedCase {
  const char* typed;  // the new name typed in the save dialog; the program adds ".rds"
  bool device;
};

class DeviceName : public ::testing::TestWithParam<DeviceNameCase> {
 protected:
  ScratchDirectory directory_;
  ScratchStateHome state_home_;
};

TEST_P(DeviceName, IsRefusedAsNoFileAndOtherNamesSave) {
  const DeviceNameCase& c = GetParam();
  ScriptedHost host;
  DrawingLog log;
  StartInEditMode(host);
  log.Attach(host);
  OpenSaveDialog(host);
  Click(host, kNew);
  host.Text(c.typed).Key(Key::Enter).Wait(kSettleMs + 500).Check([&] {
    EXPECT_EQ(log.Drew("Soubor nelze ulozit (chyba 5)"), c.device);
    EXPECT_EQ(log.Drew("neni to soubor"), c.device);
  });
  if (c.device) host.Text(" ").Wait(200);
  host.Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReportedLineCount(WithoutKeptNotes(errors)), c.device ? 1 : 0) << errors;
  EXPECT_EQ(NamesHere(), c.device ? std::vector<std::string>{}
                                  : std::vector<std::string>{std::string(c.typed) + ".rds"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceName,
    ::testing::Values(DeviceNameCase{"Nul", "nul", true}, DeviceNameCase{"Con", "con", true},
                      DeviceNameCase{"Aux", "aux", true}, DeviceNameCase{"Prn", "prn", true},
                      DeviceNameCase{"Com1", "com1", true}, DeviceNameCase{"Lpt1", "lpt1", true},
                      DeviceNameCase{"NulInCapitals", "NUL", true},
                      DeviceNameCase{"Com9", "com9", true},
                      DeviceNameCase{"LongerThanADevice", "nula", false},
                      DeviceNameCase{"ATwoDigitPort", "com10", false},
                      DeviceNameCase{"APortWithoutNumber", "lpt", false}),
    CaseName());

}  // namespace
