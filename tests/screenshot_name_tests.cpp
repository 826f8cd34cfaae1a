// The numbering of screenshots: the first free number, never a file that exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/system/screenshot_name.h"
#include "support/program_run.h"

namespace {

TEST(NextScreenshotPath, StartsAtOneAndSkipsTakenNumbers) {
  ScratchDirectory directory;
  EXPECT_EQ(NextScreenshotPath(".").filename(), "vrchovar-0001.png");
  std::ofstream("vrchovar-0001.png") << "x";
  std::ofstream("vrchovar-0003.png") << "x";
  EXPECT_EQ(NextScreenshotPath(".").filename(), "vrchovar-0002.png");
  std::ofstream("vrchovar-0002.png") << "x";
  EXPECT_EQ(NextScreenshotPath(".").filename(), "vrchovar-0004.png");
}

}  // namespace
