// The runtime: the random generator, rounding, upper case, the runtime error report, and the typed
// files with their DOS error codes, their safe replacement of a saved file and their refusals.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/runtime.h"
#include "platform/typed_files.h"
#include "safeguards/runtime_faults.h"
#include "support/program_run.h"

namespace {

using runtime_faults::Step;

// Runs the action, which must end the program with a runtime error; returns the report written.
std::string RuntimeErrorReport(int expected_code, const std::function<void()>& action) {
  // The test library allows one capture of stderr at a time, so a caller must end its own capture
  // before calling this function.
  testing::internal::CaptureStderr();
  try {
    action();
    // This failure does not leave the function, so the capture is still ended below when the
    // action returns normally.
    ADD_FAILURE() << "no runtime error";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.exit_code, expected_code);
  }
  return testing::internal::GetCapturedStderr();
}

class RandomTest : public testing::Test {
 protected:
  // The tests count on a seed of zero here, and several of them draw without setting it. The
  // script is cleared afterwards because it would otherwise replace the generator in later tests.
  void SetUp() override { runtime::Reset(); }
  void TearDown() override { SetRandomScript({}); }
};

TEST_F(RandomTest, StaysBelowItsRangeAndReachesEveryValue) {
  for (uint16_t range : std::vector<uint16_t>{1, 2, 7, 1000, 65535}) {
    std::set<uint16_t> seen;
    for (int i = 0; i < 4000; ++i) {
      uint16_t value = Random(range);
      ASSERT_LT(value, range);
      seen.insert(value);
    }
    // Only the small ranges must be covered completely: 4000 draws are plenty for 7 values but
    // cannot reach all of 65535.
    if (range <= 7) {
      EXPECT_EQ(seen.size(), range);
    }
  }
}

TEST_F(RandomTest, FollowsTheClassicGeneratorFromSeedZero) {
  const std::vector<uint16_t> thousands = {0, 31, 861, 202, 272, 671};
  std::vector<uint16_t> drawn;
  for (size_t i = 0; i < thousands.size(); ++i) drawn.push_back(Random(1000));
  EXPECT_EQ(drawn, thousands);
  // The seed after the sixth draw explains that draw: 2884733762 / 2^32 is about 0.67165, which
  // times 1000 gives 671 and times 65535 gives 44016, the last value of each list.
  EXPECT_EQ(RandSeed, 2884733762u);

  // Going back to seed zero makes the second list use the same seeds as the first, scaled to
  // another range: the second draw is 31 of 1000 and 2056 of 65535, both about 0.031.
  RandSeed = 0;
  const std::vector<uint16_t> full = {0, 2056, 56428, 13276, 17885, 44016};
  drawn.clear();
  for (size_t i = 0; i < full.size(); ++i) drawn.push_back(Random(65535));
  EXPECT_EQ(drawn, full);
}

TEST_F(RandomTest, OfZeroIsZeroAndStillAdvancesTheSeed) {
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(RandSeed, 1u);
  // 31 is the second value of the sequence from seed zero, which proves that the draw with range 0
  // used up the first.
  EXPECT_EQ(Random(1000), 31);
}

TEST_F(RandomTest, ScriptReplacesTheGeneratorUntilCleared) {
  SetRandomScript([](uint16_t range) { return static_cast<uint16_t>(range - 1); });
  EXPECT_EQ(Random(10), 9);
  EXPECT_EQ(Random(300), 299);
  // Scripted draws leave the seed alone, so once the script is cleared the sequence starts at its
  // beginning, 0 and then 31.
  EXPECT_EQ(RandSeed, 0u);
  SetRandomScript({});
  EXPECT_EQ(Random(1000), 0);
  EXPECT_EQ(Random(1000), 31);
}

TEST_F(RandomTest, RandomizeSeedsFromTheTimeOfDay) {
  ScriptedHost host;
  pc::PowerOn(host);
  Randomize();
  uint32_t first = RandSeed;
  // The wait moves the time of day on, so that the second Randomize has a different time to seed
  // from.
  machine::Wait(1500);
  Randomize();
  EXPECT_NE(RandSeed, first);
  pc::PowerOff();
}

TEST(Round, RoundsHalvesAwayFromZero) {
  // 2.5 tells this rule from rounding halves to even, which would give 2. The last two rows lie
  // outside the 32-bit range before rounding but inside it afterwards, so the range must be judged
  // on the rounded value.
  const struct {
    double value;
    int32_t rounded;
  } cases[] = {
      {0.5, 1},
      {-0.5, -1},
      {1.5, 2},
      {2.5, 3},
      {-2.5, -3},
      {0.4999, 0},
      {-1.4999, -1},
      {7.0, 7},
      {2147483647.4, 2147483647},
      {-2147483648.4, std::numeric_limits<int32_t>::min()},
  };
  for (const auto& c : cases) EXPECT_EQ(Round(c.value), c.rounded) << c.value;
}

TEST(Round, IsRuntimeError207OutsideThirtyTwoBits) {
  // The first two values are the nearest halves that fail: 2147483647.5 rounds away from zero to
  // 2147483648, one more than an int32_t holds. NaN and infinity must be caught as well, since
  // converting them to an integer is undefined.
  for (double value : {2147483647.5, -2147483648.5, 1e12, -1e12, std::nan(""),
                       std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(RuntimeErrorReport(207, [value] { Round(value); }), "Runtime error 207 at Round.\n")
        << value;
  }
}

TEST(UpCase, ChangesOnlyTheLettersAToZ) {
  const struct {
    // The backquote and the opening brace are the direct neighbours of 'a' and 'z' in ASCII, so
    // they catch a range that is one too wide; 0x84 stands for the bytes above ASCII, which stay
    // as they are.
    uint8_t in, out;
  } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'m', 'M'},   {'A', 'A'}, {'0', '0'},
               {'`', '`'}, {'{', '{'}, {0x84, 0x84}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(UpCase(c.in), c.out) << int{c.in};
}

// ---------------------------------------------------------------------------------------------
// Typed files, each test in a fresh working directory.

constexpr size_t kRecordSize = 11'616;

std::vector<uint8_t> Pattern(uint8_t seed, size_t size = kRecordSize) {
  std::vector<uint8_t> bytes(size);
  // The i / 256 term keeps the blocks of 256 bytes apart. Since 7 * 256 is a multiple of 256, the
  // pattern would otherwise repeat: with it, byte 0 is seed and byte 256 is seed + 1, so a block
  // read from the wrong place shows.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed + i / 256);
  return bytes;
}

void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  // Opening for output empties an existing file but keeps its permissions and its links, which
  // lets a test put old bytes back between cases.
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& name) {
  // A file that cannot be opened gives an empty vector, which then differs from any pattern it is
  // compared with.
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every name in the working directory, dot-files included.
std::set<std::string> DirectoryNames() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class TypedFileTest : public testing::Test {
 protected:
  // State is cleared on both sides of a test, because armed faults and the state of the typed
  // files are global and a test that stops early could leave some behind.
  void SetUp() override {
    typed_files::Reset();
    runtime_faults::Clear();
  }
  void TearDown() override {
    runtime_faults::Clear();
    typed_files::Reset();
  }

  // With the checks on, the first failing step throws ProgramHalt and the rest do not run. The old
  // file is replaced only in Close, which is why a failing flush or rename is reported there.
  void Save(const std::string& name, const std::vector<uint8_t>& record) {
    Assign(file_, name);
    Rewrite(file_, kRecordSize);
    Write(file_, record);
    Close(file_);
  }
  void Load(const std::string& name, std::vector<uint8_t>& record) {
    Assign(file_, name);
    Reset(file_, kRecordSize);
    Read(file_, record);
    Close(file_);
  }
  // The DOS code of the first failing step, with the checks off.
  int16_t SaveUnchecked(const std::string& name, const std::vector<uint8_t>& record) {
    // With the checks off, a failing step leaves its code pending and the later steps are skipped.
    // For a missing file, Reset leaves 2, and Read and Close do not cover it with the 103 of a
    // closed file. IOResult then returns the code and clears it for the next call.
    SetIOChecks(false);
    Save(name, record);
    SetIOChecks(true);
    return IOResult();
  }
  int16_t LoadUnchecked(const std::string& name, std::vector<uint8_t>& record) {
    SetIOChecks(false);
    Load(name, record);
    SetIOChecks(true);
    return IOResult();
  }

  // Members are destroyed in reverse order, so the file goes before the directory it was used in.
  ScratchDirectory directory_;
  TypedFile file_;
};

TEST_F(TypedFileTest, SavedRecordReadsBackExactlyAndNothingElseIsLeft) {
  Save("terrain.rds", Pattern(1));
  EXPECT_EQ(ReadBytes("terrain.rds"), Pattern(1));
  // The exact set of names also shows that no temporary file of the save is left.
  EXPECT_EQ(DirectoryNames(), std::set<std::string>{"terrain.rds"});
  std::vector<uint8_t> record(kRecordSize);
  Load("terrain.rds", record);
  EXPECT_EQ(record, Pattern(1));
  EXPECT_EQ(IOResult(), 0);
}

TEST_F(TypedFileTest, SaveReplacesAnExistingFileAndKeepsItsPermissions) {
  // The old file is longer than a record, so writing over it without cutting it would leave 8,384
  // old bytes at the end.
  WriteBytes("old.rds", Pattern(9, 20'000));
  chmod("old.rds", 0640);
  Save("old.rds", Pattern(2));
  EXPECT_EQ(ReadBytes("old.rds"), Pattern(2));
  struct stat info;
  ASSERT_EQ(stat("old.rds", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  // A new file's permissions depend on the process's mask, so it is fixed for this save, where
  // 0666 without 022 gives 0644, and put back straight afterwards.
  mode_t mask = umask(022);
  Save("new.rds", Pattern(3));
  umask(mask);
  ASSERT_EQ(stat("new.rds", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(TypedFileTest, LongerFileLoadsItsFirstRecord) {
  std::vector<uint8_t> bytes = Pattern(4, kRecordSize + 100);
  WriteBytes("long.rds", bytes);
  std::vector<uint8_t> record(kRecordSize);
  EXPECT_EQ(LoadUnchecked("long.rds", record), 0);
  EXPECT_EQ(record, std::vector<uint8_t>(bytes.begin(), bytes.begin() + kRecordSize));
}

TEST_F(TypedFileTest, ShortFileIsError100AndLeavesTheRecordAsItWas) {
  // One byte too few is the smallest shortage. The record starts with a pattern of its own, so
  // even a partly filled one would show.
  WriteBytes("short.rds", Pattern(5, kRecordSize - 1));
  std::vector<uint8_t> record = Pattern(6);
  EXPECT_EQ(LoadUnchecked("short.rds", record), 100);
  EXPECT_EQ(record, Pattern(6));
  EXPECT_EQ(RuntimeErrorReport(100, [&] { Load("short.rds", record); }),
            "Runtime error 100 at Read short.rds.\n");
  EXPECT_EQ(record, Pattern(6));
}

TEST_F(TypedFileTest, FailingReadLeavesTheRecordAsItWas) {
  WriteBytes("a.rds", Pattern(7));
  std::vector<uint8_t> record = Pattern(8);
  runtime_faults::FailNext(Step::Read, EIO);
  EXPECT_EQ(LoadUnchecked("a.rds", record), 100);
  EXPECT_EQ(record, Pattern(8));
}

TEST_F(TypedFileTest, ReadOnlyFileLoads) {
  WriteBytes("locked.rds", Pattern(10));
  chmod("locked.rds", 0444);
  // Root may write a read-only file, so look at how it was opened as well.
  Assign(file_, "locked.rds");
  Reset(file_, kRecordSize);
  // F_GETFL returns other flags along with the access mode, so the mask is needed before
  // comparing.
  EXPECT_EQ(fcntl(file_.descriptor, F_GETFL) & O_ACCMODE, O_RDONLY);
  Close(file_);
  std::vector<uint8_t> record(kRecordSize);
  EXPECT_EQ(LoadUnchecked("locked.rds", record), 0);
  EXPECT_EQ(record, Pattern(10));
}

TEST_F(TypedFileTest, FifoIsRefusedWithoutBlockingAndNotReplaced) {
  ASSERT_EQ(mkfifo("pipe.rds", 0644), 0);
  std::vector<uint8_t> record(kRecordSize);
  // Opening a FIFO for reading normally waits until a writer appears, and none ever does here, so
  // a blocking open would hang the test.
  EXPECT_EQ(LoadUnchecked("pipe.rds", record), 5);
  EXPECT_EQ(SaveUnchecked("pipe.rds", Pattern(1)), 5);
  struct stat info;
  ASSERT_EQ(lstat("pipe.rds", &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(DirectoryNames(), std::set<std::string>{"pipe.rds"});
}

TEST_F(TypedFileTest, LinkToAFileLoadsAndASaveThroughItKeepsTheLink) {
  std::filesystem::create_directory("store");
  WriteBytes("store/real.rds", Pattern(11));
  std::filesystem::create_symlink("store/real.rds", "link.rds");
  std::vector<uint8_t> record(kRecordSize);
  EXPECT_EQ(LoadUnchecked("link.rds", record), 0);
  EXPECT_EQ(record, Pattern(11));

  EXPECT_EQ(SaveUnchecked("link.rds", Pattern(12)), 0);
  // A rename onto the name of the link would replace the link by a plain file and leave
  // store/real.rds with the old bytes; the save has to work on the file the link leads to.
  EXPECT_TRUE(std::filesystem::is_symlink("link.rds"));
  EXPECT_EQ(ReadBytes("store/real.rds"), Pattern(12));
  EXPECT_EQ(DirectoryNames(), (std::set<std::string>{"link.rds", "store"}));
}

TEST_F(TypedFileTest, RefusedNamesAndPathsGiveTheirDosCodes) {
  std::filesystem::create_directory("folder.rds");
  std::vector<uint8_t> record(kRecordSize);
  // Code 2 means that only the file is absent, 3 that the folder is absent or the name cannot be
  // used, and 5 that something is there but is refused, such as a folder.
  const struct {
    bool save;
    const char* name;
    int16_t code;
  } cases[] = {
      {false, "missing.rds", 2},
      {false, "nowhere/x.rds", 3},
      {true, "nowhere/x.rds", 3},
      {true, ".rds", 3},
      {true, "", 3},
      {false, ".rds", 3},
      {false, "folder.rds", 5},
      {true, "folder.rds", 5},
      {true, "folder.rds/", 3},
  };
  for (const auto& c : cases) {
    int16_t code = c.save ? SaveUnchecked(c.name, Pattern(1)) : LoadUnchecked(c.name, record);
    EXPECT_EQ(code, c.code) << (c.save ? "save " : "load ") << '"' << c.name << '"';
  }
  EXPECT_EQ(DirectoryNames(), std::set<std::string>{"folder.rds"});
}

TEST_F(TypedFileTest, HostErrorsMapToDosCodes) {
  // The loads need a file that is in order, so that the armed fault is the only thing that can
  // fail.
  WriteBytes("a.rds", Pattern(1));
  // The same host error can mean different things by step: ENOENT is 2 on Open, where the file is
  // absent, but 3 on Create, where a new file can only lack its folder.
  const struct {
    Step step;
    int host_error;
    int16_t code;
  } cases[] = {
      {Step::Open, ENOENT, 2},         {Step::Open, ENOTDIR, 3},   {Step::Open, ENAMETOOLONG, 3},
      {Step::Open, EINVAL, 3},         {Step::Open, EACCES, 5},    {Step::Open, EPERM, 5},
      {Step::Open, EROFS, 5},          {Step::Open, EISDIR, 5},    {Step::Read, EIO, 100},
      {Step::Create, ENOENT, 3},       {Step::Create, EACCES, 5},  {Step::Create, EROFS, 5},
      {Step::Create, ENAMETOOLONG, 3}, {Step::Write, ENOSPC, 101}, {Step::Write, EDQUOT, 101},
      {Step::Write, EFBIG, 101},       {Step::Write, EIO, 101},    {Step::Flush, EIO, 101},
      {Step::Flush, ENOSPC, 101},      {Step::Close, EIO, 101},    {Step::Rename, EACCES, 5},
      {Step::Rename, EPERM, 5},
  };
  for (const auto& c : cases) {
    runtime_faults::FailNext(c.step, c.host_error);
    std::vector<uint8_t> record(kRecordSize);
    bool loading = c.step == Step::Open || c.step == Step::Read;
    // A new name: a save over a file may turn to the write in place where a new file is refused.
    int16_t code = loading ? LoadUnchecked("a.rds", record) : SaveUnchecked("b.rds", Pattern(2));
    EXPECT_EQ(code, c.code) << "step " << static_cast<int>(c.step) << ", errno " << c.host_error;
  }
}

// Failures that no other way of saving gets around; the write in place may fail as well (after
// the folder refused a new file) and then puts the old bytes back.
TEST_F(TypedFileTest, EachFailingStepOfASaveLeavesTheOldFileAndNoStrayFile) {
  const struct {
    Step step;
    int host_error;
    int16_t code;
    const char* report;
    // The rows with a second fault first have the new file refused, which turns the save to the
    // write in place, and then make that write fail too. Their report names Close, although the
    // first refusal came in Rewrite.
    Step in_place_step = Step::Open;  // a second fault, for the write in place
    int in_place_error = 0;
  } cases[] = {
      {Step::Create, EROFS, 5, "Runtime error 5 at Rewrite map.rds.\n"},
      {Step::Create, EMFILE, 4, "Runtime error 4 at Rewrite map.rds.\n"},
      {Step::Write, EIO, 101, "Runtime error 101 at Write map.rds.\n"},
      {Step::Flush, EIO, 101, "Runtime error 101 at Close map.rds.\n"},
      {Step::Close, EIO, 101, "Runtime error 101 at Close map.rds.\n"},
      {Step::Rename, EIO, 101, "Runtime error 101 at Close map.rds.\n"},
      {Step::Create, EACCES, 101, "Runtime error 101 at Close map.rds.\n", Step::Write, EIO},
      {Step::Create, EACCES, 101, "Runtime error 101 at Close map.rds.\n", Step::Flush, EIO},
      {Step::Create, EPERM, 101, "Runtime error 101 at Close map.rds.\n", Step::Close, EIO},
  };
  const std::vector<uint8_t> old_bytes = Pattern(20);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.step)) + " " + std::strerror(c.host_error));
    // A fault is used up by the step that meets it, so each of the two saves below, one with the
    // checks off and one with them on, needs its faults armed anew.
    const auto arm = [&c] {
      runtime_faults::FailNext(c.step, c.host_error);
      if (c.in_place_error != 0) runtime_faults::FailNext(c.in_place_step, c.in_place_error);
    };
    WriteBytes("map.rds", old_bytes);
    arm();
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveUnchecked("map.rds", Pattern(21)), c.code);
    // This capture only keeps the output quiet, and it has to end before RuntimeErrorReport starts
    // its own.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadBytes("map.rds"), old_bytes);
    EXPECT_EQ(DirectoryNames(), std::set<std::string>{"map.rds"});

    arm();
    EXPECT_EQ(WithoutKeptNotes(RuntimeErrorReport(c.code, [&] { Save("map.rds", Pattern(21)); })),
              c.report);
    EXPECT_EQ(ReadBytes("map.rds"), old_bytes);
    EXPECT_EQ(DirectoryNames(), std::set<std::string>{"map.rds"});
  }
}

// The copies of old bytes in the recovery folder, by the name of the file they were kept for.
std::multiset<std::string> KeptOccasions(const std::filesystem::path& folder) {
  std::multiset<std::string> occasions;
  if (!std::filesystem::exists(folder)) return occasions;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // For a name such as "x-overwritten-map.rds" this gives "overwritten-map.rds". Without the
    // marker, find returns npos, and npos + 1 wraps to 0, so the whole name is returned and shows
    // up as unexpected. The multiset keeps equal names apart, so a second copy would be counted.
    occasions.insert(name.substr(name.find("-overwritten-") + 1));
  }
  return occasions;
}

// Where a new file beside the target is refused, there is no room for a second copy, or the
// rename is refused, the save writes in place, once the old bytes are kept.
TEST_F(TypedFileTest, ASaveThatCannotReplaceByRenameWritesInPlaceAfterKeepingTheOldBytes) {
  const struct {
    Step step;
    int host_error;
  } cases[] = {
      {Step::Create, EACCES}, {Step::Create, EPERM}, {Step::Create, ENOSPC}, {Step::Write, ENOSPC},
      {Step::Write, EDQUOT},  {Step::Flush, ENOSPC}, {Step::Rename, EACCES}, {Step::Rename, EPERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.step)) + " " + std::strerror(c.host_error));
    // Each case gets its own state folder, so copies kept by earlier cases are not counted in this
    // one.
    ScratchStateHome state_home;
    WriteBytes("map.rds", Pattern(30));
    chmod("map.rds", 0640);
    runtime_faults::FailNext(c.step, c.host_error);
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveUnchecked("map.rds", Pattern(31)), 0);
    const std::string errors = testing::internal::GetCapturedStderr();
    // A fault still armed here would mean the save never reached that step and proved nothing.
    // Being met only once, a Write fault stops the first attempt but not the write in place.
    EXPECT_EQ(runtime_faults::Take(c.step), 0) << "the fault was never met";
    EXPECT_EQ(ReadBytes("map.rds"), Pattern(31));
    struct stat info;
    ASSERT_EQ(stat("map.rds", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(DirectoryNames(), std::set<std::string>{"map.rds"});
    EXPECT_EQ(KeptOccasions(state_home.RecoveryFolder()),
              std::multiset<std::string>{"overwritten-map.rds"});
    EXPECT_EQ(ReportedLineCount(errors), 0) << errors;
  }
}

TEST_F(TypedFileTest, ASaveOverAHardLinkedFileKeepsTheLinkAndTheOldBytes) {
  ScratchStateHome state_home;
  WriteBytes("map.rds", Pattern(40));
  ASSERT_EQ(link("map.rds", "other.rds"), 0);
  testing::internal::CaptureStderr();
  Save("map.rds", Pattern(41));
  testing::internal::GetCapturedStderr();
  // A rename would give map.rds a new file and leave other.rds with the old bytes. Both names
  // showing the new bytes, with a link count of 2, proves that the shared file itself was written.
  EXPECT_EQ(ReadBytes("other.rds"), Pattern(41));
  struct stat info;
  ASSERT_EQ(stat("map.rds", &info), 0);
  EXPECT_EQ(info.st_nlink, 2u);
  const std::filesystem::path folder = state_home.RecoveryFolder();
  // This must stop the test on any other count, because the next line reads the first entry of the
  // folder without checking that there is one.
  ASSERT_EQ(KeptOccasions(folder), std::multiset<std::string>{"overwritten-map.rds"});
  EXPECT_EQ(ReadBytes(std::filesystem::directory_iterator(folder)->path().string()), Pattern(40));
}

TEST_F(TypedFileTest, FailedSaveOfANewNameLeavesNoFile) {
  runtime_faults::FailNext(Step::Write, ENOSPC);
  // The same fault over an existing file ends in a successful write in place; with a new name
  // there is no old file to write into, so the error stands.
  EXPECT_EQ(SaveUnchecked("new.rds", Pattern(1)), 101);
  EXPECT_TRUE(DirectoryNames().empty());
}

TEST_F(TypedFileTest, OperationsOnAClosedFileAreError103) {
  std::vector<uint8_t> record = Pattern(1);
  // Assign only gives the file its name and opens nothing, so each operation below meets a closed
  // file but can still name it in its report.
  Assign(file_, "a.rds");
  EXPECT_EQ(RuntimeErrorReport(103, [&] { Read(file_, record); }),
            "Runtime error 103 at Read a.rds.\n");
  EXPECT_EQ(RuntimeErrorReport(103, [&] { Write(file_, record); }),
            "Runtime error 103 at Write a.rds.\n");
  EXPECT_EQ(RuntimeErrorReport(103, [&] { Close(file_); }), "Runtime error 103 at Close a.rds.\n");
  EXPECT_EQ(record, Pattern(1));
}

TEST_F(TypedFileTest, WritingAFileOpenedForReadingIsError5AndChangesNothing) {
  WriteBytes("a.rds", Pattern(1));
  Assign(file_, "a.rds");
  Reset(file_, kRecordSize);
  SetIOChecks(false);
  Write(file_, Pattern(2));
  // Reading the result also clears it; with the 5 still pending, Close would be skipped and the
  // file would stay open.
  EXPECT_EQ(IOResult(), 5);
  Close(file_);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(ReadBytes("a.rds"), Pattern(1));
}

TEST_F(TypedFileTest, PendingErrorSkipsLaterStepsUntilIOResultReadsIt) {
  WriteBytes("a.rds", Pattern(1));
  std::vector<uint8_t> record = Pattern(2);
  SetIOChecks(false);
  Assign(file_, "missing.rds");
  Reset(file_, kRecordSize);
  Assign(file_, "a.rds");
  Reset(file_, kRecordSize);  // skipped: the first error is still pending
  Read(file_, record);
  Close(file_);
  // The code is that of the first failure, and the second call gives 0 because the first one
  // cleared it. The unchanged record shows that Read was skipped, although a.rds exists and would
  // have loaded.
  EXPECT_EQ(IOResult(), 2);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(record, Pattern(2));
  Load("a.rds", record);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(record, Pattern(1));
}

TEST_F(TypedFileTest, ReasonNamesTheOperationTheFileAndTheHostError) {
  runtime_faults::FailNext(Step::Write, ENOSPC);
  SaveUnchecked("full.rds", Pattern(1));
  // SaveUnchecked has already called IOResult by now, so the reason must outlive the clearing of
  // the code.
  EXPECT_EQ(LastIOErrorReason(), std::string("Write full.rds: ") + std::strerror(ENOSPC));
}

TEST_F(TypedFileTest, AHaltedRunDiscardsASaveNotYetClosed) {
  ScriptedHost host;
  pc::PowerOn(host);
  WriteBytes("map.rds", Pattern(1));
  Assign(file_, "map.rds");
  Rewrite(file_, kRecordSize);
  Write(file_, Pattern(2));
  // Halt throws before Close is reached, so the new record has been written but has not yet
  // replaced map.rds. Once the power is off, the old bytes must be there and the unfinished file
  // gone.
  EXPECT_THROW(Halt(0), ProgramHalt);
  pc::PowerOff();
  EXPECT_EQ(ReadBytes("map.rds"), Pattern(1));
  EXPECT_EQ(DirectoryNames(), std::set<std::string>{"map.rds"});
}

}  // namespace
