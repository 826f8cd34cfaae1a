// Whole-file reads: a file is read whole when it fits the limit, refused when it does not, and a
// read takes memory for what the file holds, not for the limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "safeguards/whole_files.h"
#include "support/scratch_directory.h"

namespace {

void WriteBytes(const std::string& path, size_t count) {
  std::ofstream file(path, std::ios::binary);
  for (size_t i = 0; i < count; ++i) file.put(static_cast<char>(i * 7 + 3));
}

struct SizeCase {
  size_t file_size;
  size_t max_size;
  bool read;
};

class WholeFileRead : public testing::TestWithParam<SizeCase> {};

TEST_P(WholeFileRead, GivesEveryByteOfAFileThatFitsAndRefusesALongerOne) {
  ScratchDirectory directory;
  const SizeCase& size = GetParam();
  WriteBytes("file.bin", size.file_size);
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_EQ(whole_files::Read("file.bin", size.max_size, bytes, error), size.read) << error;
  if (!size.read) {
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
    return;
  }
  ASSERT_EQ(bytes.size(), size.file_size);
  for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], static_cast<uint8_t>(i * 7 + 3));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WholeFileRead,
                         testing::Values(SizeCase{0, 100, true}, SizeCase{1, 1, true},
                                         SizeCase{11616, 11616, true},
                                         SizeCase{11617, 11616, false},
                                         SizeCase{70000, 64 << 20, true}));

TEST(WholeFileRead, TakesMemoryForTheFileNotForTheLimit) {
  ScratchDirectory directory;
  WriteBytes("small.bin", 11616);
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(whole_files::Read("small.bin", 64 << 20, bytes, error)) << error;
  EXPECT_EQ(bytes.size(), 11616u);
  EXPECT_LT(bytes.capacity(), 2u * 11616);
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The kernel gives its status files as regular files of size 0 that hold text: a file that has
// more to read than its status said, as one that grows while it is read.
TEST(WholeFileRead, ReadsPastTheSizeTheStatusGaveAndStillRefusesWhatPassesTheLimit) {
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(whole_files::Read("/proc/self/status", 1 << 20, bytes, error)) << error;
  EXPECT_GT(bytes.size(), 100u);
  EXPECT_FALSE(whole_files::Read("/proc/self/status", 100, bytes, error));
  EXPECT_EQ(error, "too long");
}
#endif

}  // namespace
