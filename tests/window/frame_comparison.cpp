// Pixel-for-pixel comparison of a window's picture with a scripted host's frame, through the
// display area's mapping, and the pictures of a failed comparison saved for a person to look at.
#include "window/frame_comparison.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

namespace {

// Needs a running test, because current_test_info is null outside one. The PNG goes to the
// temporary directory as suite.test.label.expected.png, so the label keeps several frames of one
// test apart.
void SaveExpectedFrame(const CapturedFrame& frame, const std::string& label) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  // Parameterised tests carry slashes in their names, which the path would take for directories.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  std::filesystem::path png =
      std::filesystem::temp_directory_path() / (name + "." + label + ".expected.png");
  if (frame.WritePng(png.string())) std::cout << "expected frame: " << png.string() << "\n";
}

}  // namespace

std::string FrameMismatches(const Screenshot& picture, const CapturedFrame& frame) {
  Rect area = display_area::Fit(picture.width, picture.height);
  int count = 0;
  std::ostringstream first;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      Point at = WindowPixel(area, frame.width, frame.height, x, y);
      Rgb want = RgbOf(frame.palette[frame.At(x, y)]);
      Rgb shown = picture.At(at.x, at.y);
      if (shown == want) continue;
      // Only the first five are spelled out, but the loop goes on so that the count covers the
      // whole frame.
      if (++count <= 5) {
        first << "  logical (" << x << ", " << y << "): " << shown << ", expected " << want << "\n";
      }
    }
  }
  if (count == 0) return {};
  return std::to_string(count) + " pixels differ, the first:\n" + first.str();
}

bool WaitForFrame(ProgramWindow& program, const CapturedFrame& frame, const std::string& label) {
  Screenshot picture;
  bool shown = program.WaitForPicture(
      [&](const Screenshot& shot) { return FrameMismatches(shot, frame).empty(); }, picture);
  if (shown) return true;
  // ADD_FAILURE does not end the test, so the pictures are still saved and the caller decides by
  // the result. A width of 0 means no picture was read; then only the expected frame is saved.
  ADD_FAILURE() << label << ": the window does not show the expected frame; "
                << (picture.width == 0 ? "it could not be read" : FrameMismatches(picture, frame));
  if (picture.width != 0) SavePictureOfFailure(picture, label);
  SaveExpectedFrame(frame, label);
  return false;
}
