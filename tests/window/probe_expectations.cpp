// The probe's screens as sample points, and the reading of its reports.
#include "window/probe_expectations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "platform/console.h"
#include "platform/palette.h"

namespace {

// Samples stay this many logical pixels inside or outside an edge, clear of the smooth fit's
// blending at the edge.
constexpr int kMargin = 4;
// Channel difference allowed where the fit is not a whole factor.
constexpr int kSmoothTolerance = 6;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kGlyphSize = 8;

// Both corners belong to the rectangle. It is sampled at its middle and near its four corners, and
// colour 0 is expected five pixels beyond each side, so neighbours must keep that distance. A run
// of 5 cells at column 2, row 3 covers x 16 to 55 and y 48 to 63: the middle is (35, 55), the
// inner samples lie at x 20 and 51, y 52 and 59, and the outer ones at x 11 and 60, y 43 and 68.
void AddRectangle(ScreenExpectation& expected, int x1, int y1, int x2, int y2, uint8_t colour) {
  std::vector<ColourSample>& samples = expected.samples;
  int middle_x = (x1 + x2) / 2;
  int middle_y = (y1 + y2) / 2;
  samples.push_back({middle_x, middle_y, colour});
  for (int x : {x1 + kMargin, x2 - kMargin}) {
    for (int y : {y1 + kMargin, y2 - kMargin}) samples.push_back({x, y, colour});
  }
  // A rectangle close to the screen's edge has no logical pixel beyond that side, so the sample is
  // dropped.
  auto add_outside = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < expected.width && y < expected.height) samples.push_back({x, y, 0});
  };
  add_outside(x1 - kMargin - 1, middle_y);
  add_outside(x2 + kMargin + 1, middle_y);
  add_outside(middle_x, y1 - kMargin - 1);
  add_outside(middle_x, y2 + kMargin + 1);
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

// Searches window pixels, not logical ones, and one match is enough. The box's last logical pixel
// is at its start plus its size minus 1.
bool TextShown(const Screenshot& picture, const Rect& area, const ScreenExpectation& expected,
               int tolerance) {
  const Rect& box = expected.text_box;
  Point first = WindowPixel(area, expected.width, expected.height, box.x, box.y);
  Point last = WindowPixel(area, expected.width, expected.height, box.x + box.width - 1,
                           box.y + box.height - 1);
  Rgb colour = RgbOf((*expected.palette)[expected.text_colour]);
  for (int y = first.y; y <= last.y; ++y) {
    for (int x = first.x; x <= last.x; ++x) {
      if (Near(picture.At(x, y), colour, tolerance)) return true;
    }
  }
  return false;
}

// The middle of every strip of the window outside the area.
std::vector<Point> BorderPoints(const Screenshot& picture, const Rect& area) {
  // Relies on the area being centred: half of the left or top strip is also used as the offset
  // into the opposite one. An 800 x 600 area at x = 100 in a 1000 x 600 window gives (50, 300) and
  // (950, 300). A strip of width 0 gives no points.
  std::vector<Point> points;
  if (area.x > 0) {
    points.push_back({area.x / 2, picture.height / 2});
    points.push_back({area.x + area.width + area.x / 2, picture.height / 2});
  }
  if (area.y > 0) {
    points.push_back({picture.width / 2, area.y / 2});
    points.push_back({picture.width / 2, area.y + area.height + area.y / 2});
  }
  return points;
}

// Records the failure itself, so callers only have to stop on an empty result.
std::optional<std::string> ReadReport(ProgramWindow& probe) {
  std::optional<std::string> line = probe.ReadLine();
  if (!line)
    ADD_FAILURE() << "the probe reported nothing within " << kOutputTimeout.count() << " ms";
  return line;
}

}  // namespace

ScreenExpectation TextConsoleExpectation() {
  ScreenExpectation expected;
  expected.width = console::kPixelWidth;
  expected.height = console::kPixelHeight;
  expected.palette = &kPalette16;
  for (const probe::CellRun& run : probe::kTextBlocks) {
    // The cell after the run starts one pixel past its end, hence the minus 1 for the inclusive
    // corner.
    AddRectangle(expected, run.column * kCellWidth, run.row * kCellHeight,
                 (run.column + run.count) * kCellWidth - 1, (run.row + 1) * kCellHeight - 1, 7);
  }
  expected.text_box = {probe::kTitleColumn * kCellWidth, 0,
                       static_cast<int>(probe::kTitle.size()) * kCellWidth, kCellHeight};
  expected.text_colour = 7;
  return expected;
}

ScreenExpectation GraphicsExpectation(const probe::GraphicsLayout& layout, const Palette& palette) {
  ScreenExpectation expected;
  expected.width = layout.width;
  expected.height = layout.height;
  // Only the address is kept, so the caller's palette must outlive the expectation.
  expected.palette = &palette;
  for (const probe::Bar& bar : layout.bars) {
    AddRectangle(expected, bar.x1, bar.y1, bar.x2, bar.y2, bar.colour);
  }
  const probe::Segment& line = layout.line;
  // All samples use y1, so the line must be horizontal. Its own pixels are sharp_only because
  // smooth scaling blends a one-pixel line with the background; the points above and below it are
  // checked at any scale.
  for (int x : {line.x1, (line.x1 + line.x2) / 2, line.x2}) {
    expected.samples.push_back({x, line.y1, line.colour, true});
    expected.samples.push_back({x, line.y1 - kMargin, 0});
    expected.samples.push_back({x, line.y1 + kMargin, 0});
  }
  expected.text_box = {layout.text_x, layout.text_y,
                       static_cast<int>(probe::kText.size()) * kGlyphSize, kGlyphSize};
  expected.text_colour = layout.text_colour;
  return expected;
}

// For a 640 x 480 screen, an area of 1280 x 960 is whole, while 1600 x 1200 leaves a remainder of
// 320 and is not.
bool WholeScale(const Rect& area, const ScreenExpectation& expected) {
  return area.width % expected.width == 0 && area.height % expected.height == 0;
}

std::string Mismatches(const Screenshot& picture, const ScreenExpectation& expected) {
  Rect area = display_area::Fit(picture.width, picture.height);
  bool whole = WholeScale(area, expected);
  // At a whole factor colours must match exactly; otherwise each channel may differ by up to 6.
  int tolerance = whole ? 0 : kSmoothTolerance;
  std::ostringstream out;
  for (const ColourSample& sample : expected.samples) {
    if (sample.sharp_only && !whole) continue;
    Point at = WindowPixel(area, expected.width, expected.height, sample.x, sample.y);
    Rgb want = RgbOf((*expected.palette)[sample.colour]);
    if (!Near(picture.At(at.x, at.y), want, tolerance)) {
      out << "logical (" << sample.x << ", " << sample.y << ") at window (" << at.x << ", " << at.y
          << "): " << picture.At(at.x, at.y) << ", expected " << want << "\n";
    }
  }
  // Thin glyph strokes may blend away from their pure colour at other scales, so the text is
  // looked for only at a whole factor.
  if (whole && !TextShown(picture, area, expected, tolerance)) out << "the text is not shown\n";
  for (Point at : BorderPoints(picture, area)) {
    if (!(picture.At(at.x, at.y) == Rgb{})) {
      out << "outside the area at window (" << at.x << ", " << at.y
          << "): " << picture.At(at.x, at.y) << ", expected black\n";
    }
  }
  return out.str();
}

bool RunProbeCommand(ProgramWindow& probe, uint8_t command) {
  if (!probe.Key(std::string(1, static_cast<char>(command)))) return false;
  // The code line comes before the screen line, and reading consumes lines, so this order must
  // stay.
  if (!ExpectCodes(probe, {command})) return false;
  int width = 0;
  int height = 0;
  if (command == probe::kEditScreenKey) {
    width = probe::kEditLayout.width;
    height = probe::kEditLayout.height;
  } else if (command == probe::kViewScreenKey) {
    width = probe::kViewLayout.width;
    height = probe::kViewLayout.height;
  } else {
    // Other commands report nothing beyond their code; waiting for another line would run into the
    // timeout.
    return true;
  }
  std::optional<std::string> line = ReadReport(probe);
  std::string expected = std::string(probe::kScreenReport) + " " + std::to_string(width) + " " +
                         std::to_string(height);
  EXPECT_EQ(line, expected);
  // An empty optional never equals a string, so a missing report gives false as well.
  return line == expected;
}

// Reads no further than the expected codes, so an extra line stays for the next read. An extended
// key takes two lines: Up is 0, then 72. The first wrong or missing line ends the reading and
// leaves later ones unread.
bool ExpectCodes(ProgramWindow& probe, const std::vector<int>& codes) {
  for (int code : codes) {
    std::optional<std::string> line = ReadReport(probe);
    if (!line) return false;
    EXPECT_EQ(*line, std::to_string(code));
    if (*line != std::to_string(code)) return false;
  }
  return true;
}
