// The PNG writer writes a picture completely or not at all: a write cut short by the file size
// limit, or by a full file system where one is given, leaves no file and no part of one.
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "host/frame/png_writer.h"
#include "support/file_dialog_run.h"
#include "support/file_size_limit.h"
#include "support/program_run.h"

namespace {

// A 640 x 480 frame of noise: its PNG is far larger than a few kilobytes.
struct NoiseFrame {
  NoiseFrame() : pixels(640 * 480) {
    std::mt19937 random(7);
    for (uint8_t& pixel : pixels) pixel = static_cast<uint8_t>(random() % 16);
    for (uint32_t i = 0; i < palette.size(); ++i) palette[i] = 0xFF000000u | (i * 0x010101u);
  }
  Frame AsFrame() const { return Frame(640, 480, pixels.data(), &palette); }

  std::vector<uint8_t> pixels;
  Palette palette{};
};

TEST(PngWriter, WritesThePictureAndLeavesNothingElse) {
  ScratchDirectory directory;
  const NoiseFrame noise;
  ASSERT_TRUE(WritePalettedPng("vrchovar-0001.png", noise.AsFrame()));
  EXPECT_EQ(file_dialog::DirectoryNames(), std::vector<std::string>{"vrchovar-0001.png"});
  EXPECT_GT(std::filesystem::file_size("vrchovar-0001.png"), 100'000u);
}

TEST(PngWriter, AWriteCutShortByTheFileSizeLimitLeavesNoFile) {
  ScratchDirectory directory;
  const NoiseFrame noise;
  const FileSizeLimit limit(8192);
  limit.Apply();
  const bool written = WritePalettedPng("vrchovar-0001.png", noise.AsFrame());
  limit.Lift();
  EXPECT_FALSE(written);
  EXPECT_TRUE(file_dialog::DirectoryNames().empty());
}

// A screenshot's name that something took since it was found free (a planted link, a FIFO, another
// file) is neither written through nor replaced, and no part of the picture is left.
TEST(PngWriter, ANewPictureNeverTakesANameThatAnythingHas) {
  const NoiseFrame noise;
  for (const char* taken : {"link to a missing file", "link to a file", "FIFO", "file"}) {
    ScratchDirectory directory;
    const std::string what = taken;
    const std::vector<uint8_t> precious = {1, 2, 3};
    file_dialog::WriteBytes("precious.txt", precious);
    if (what == "link to a missing file") std::filesystem::create_symlink("nowhere", "shot.png");
    if (what == "link to a file") std::filesystem::create_symlink("precious.txt", "shot.png");
    if (what == "FIFO") {
      ASSERT_EQ(mkfifo("shot.png", 0600), 0);
    }
    if (what == "file") file_dialog::WriteBytes("shot.png", precious);
    const std::vector<std::string> before = file_dialog::DirectoryNames();
    EXPECT_EQ(WriteNewPalettedPng("shot.png", noise.AsFrame()), EEXIST) << taken;
    EXPECT_EQ(file_dialog::DirectoryNames(), before) << taken;
    EXPECT_EQ(file_dialog::ReadBytes("precious.txt"), precious) << taken;
  }
  ScratchDirectory directory;
  EXPECT_EQ(WriteNewPalettedPng("shot.png", noise.AsFrame()), 0);
  EXPECT_EQ(file_dialog::DirectoryNames(), std::vector<std::string>{"shot.png"});
}

// VRCHOVAR_FULL_FS_DIR names a writable directory on a full file system (for example a small
// tmpfs filled to the last block).
TEST(PngWriterOnAFullFileSystem, LeavesNoFile) {
  const char* full = std::getenv("VRCHOVAR_FULL_FS_DIR");
  if (full == nullptr || *full == '\0') GTEST_SKIP() << "VRCHOVAR_FULL_FS_DIR is not set";
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(full);
  const std::vector<std::string> before = file_dialog::DirectoryNames();
  const NoiseFrame noise;
  EXPECT_FALSE(WritePalettedPng("vrchovar-0001.png", noise.AsFrame()));
  EXPECT_EQ(file_dialog::DirectoryNames(), before);
  std::filesystem::current_path(previous);
}

}  // namespace
