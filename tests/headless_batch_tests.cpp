// The batch form of the commands when a write fails part way: an output stopped by the file-size
// limit in the middle of its bytes, or one whose rename into place fails after every output was
// written and flushed, is its input's one failure and leaves no file behind, and the others are
// still written whole; and a batch of more outputs than it holds open at once writes them all.
// POSIX only (a file-size limit).
#include <errno.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_line.h"
#include "commands/headless_commands.h"
#include "safeguards/runtime_faults.h"
#include "safeguards/whole_files.h"
#include "state/relief.h"
#include "support/file_size_limit.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// A relief of one height everywhere, or of heights from a fixed sequence, whose thumbnail
// compresses far worse.
Relief MadeRelief(bool rough) {
  Relief relief;
  uint32_t state = 7;
  for (int row = 2; row < GridSize; ++row) {
    for (int column = 2; column < GridSize; ++column) {
      state = state * 1664525u + 1013904223u;
      relief(row, column).H = static_cast<int16_t>(rough ? (state >> 16) % 200 : 10);
    }
  }
  return relief;
}

void WriteRelief(const fs::path& path, const Relief& relief) {
  const ReliefImage image = EncodeRelief(relief);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<std::streamsize>(image.size()));
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

CommandOutcome RunCommand(std::vector<std::string_view> arguments) {
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  if (!parsed.command) return {2, {parsed.error}, {}};
  return RunHeadlessCommand(*parsed.command);
}

// Every file in the folder with its bytes.
std::map<std::string, std::vector<uint8_t>> FolderFiles(const fs::path& folder) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadBytes(entry.path());
  }
  return files;
}

class HeadlessBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_faults::Clear();
    WriteRelief("a.rds", MadeRelief(false));
    WriteRelief("b.rds", MadeRelief(false));
    WriteRelief("rough.rds", MadeRelief(true));
    WriteRelief("c.rds", MadeRelief(false));
    fs::create_directory("whole");
    fs::create_directory("out");
    // Each output as a batch writes it when nothing fails.
    const CommandOutcome whole =
        RunCommand({"thumbnail", "--output-dir", "whole", "a.rds", "b.rds", "rough.rds", "c.rds"});
    ASSERT_EQ(whole.exit_code, 0);
    expected_ = FolderFiles("whole");
    ASSERT_EQ(expected_.size(), 4u);
  }
  void TearDown() override { runtime_faults::Clear(); }

  ScratchDirectory scratch_;
  std::map<std::string, std::vector<uint8_t>> expected_;
};

TEST_F(HeadlessBatch, AnOutputCutShortByTheFileSizeLimitLeavesNoFileAndTheOthersAreWritten) {
  const size_t smooth = expected_["a.png"].size();
  const size_t rough = expected_["rough.png"].size();
  ASSERT_LT(smooth * 2, rough) << "the rough relief's thumbnail should be the largest by far";
  // Room for the smooth ones, not for the rough one: its write stops in the middle of its bytes.
  const FileSizeLimit limit(static_cast<rlim_t>((smooth + rough) / 2));
  limit.Apply();
  const CommandOutcome outcome =
      RunCommand({"thumbnail", "--output-dir", "out", "a.rds", "b.rds", "rough.rds", "c.rds"});
  limit.Lift();
  EXPECT_EQ(outcome.exit_code, 1);
  ASSERT_EQ(outcome.errors.size(), 1u);
  EXPECT_EQ(outcome.errors[0].rfind("cannot write 'out/rough.png': ", 0), 0u) << outcome.errors[0];
  EXPECT_EQ(outcome.errors[0].find('\n'), std::string::npos);
  std::map<std::string, std::vector<uint8_t>> written = FolderFiles("out");
  expected_.erase("rough.png");
  EXPECT_EQ(written, expected_) << "a temporary file was left, or an output is not whole";
}

TEST_F(HeadlessBatch, AnOutputWhoseRenameFailsAtTheEndLeavesNoFileAndTheOthersAreWritten) {
  std::ofstream("short.rds", std::ios::binary) << "short";
  // The first output to be put in its place, after every output was written and flushed.
  runtime_faults::FailNext(runtime_faults::Step::Rename, EACCES);
  const CommandOutcome outcome = RunCommand(
      {"thumbnail", "--output-dir", "out", "a.rds", "short.rds", "b.rds", "rough.rds", "c.rds"});
  EXPECT_EQ(outcome.exit_code, 1);
  ASSERT_EQ(outcome.errors.size(), 2u);
  // In the order of the inputs, whenever each failed.
  EXPECT_EQ(outcome.errors[0].rfind("cannot write 'out/a.png': ", 0), 0u) << outcome.errors[0];
  EXPECT_EQ(outcome.errors[1].rfind("cannot read 'short.rds'", 0), 0u) << outcome.errors[1];
  std::map<std::string, std::vector<uint8_t>> written = FolderFiles("out");
  expected_.erase("a.png");
  EXPECT_EQ(written, expected_) << "a temporary file was left, or an output is not whole";
}

TEST_F(HeadlessBatch, MoreOutputsThanTheBatchHoldsOpenAtOnceAreAllWritten) {
  const size_t count = whole_files::Batch::kMostStaged * 2 + 1;
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) {
    names.push_back("many-" + std::to_string(i) + ".rds");
    fs::copy_file("rough.rds", names.back());
  }
  std::vector<std::string_view> arguments = {"export", "--format", "obj", "--output-dir", "out"};
  arguments.insert(arguments.end(), names.begin(), names.end());
  ASSERT_EQ(RunCommand({"export", "--format", "obj", "rough.rds", "one.obj"}).exit_code, 0);
  const std::vector<uint8_t> one = ReadBytes("one.obj");
  const CommandOutcome outcome = RunCommand(arguments);
  EXPECT_EQ(outcome.exit_code, 0);
  const std::map<std::string, std::vector<uint8_t>> written = FolderFiles("out");
  EXPECT_EQ(written.size(), count) << "an output is missing, or a temporary file was left";
  for (const auto& [name, bytes] : written) {
    ASSERT_TRUE(name.starts_with("many-") && name.ends_with(".obj")) << name;
    ASSERT_EQ(bytes, one) << name;
  }
}

}  // namespace
