// The CPU fit of a frame to the display area: whole factors show every frame pixel unblended, and
// every other fit gives what the renderer's two steps give (a whole-factor enlargement, then a
// linear sample at each area pixel's centre), within rounding.
#include "host/frame/frame_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <ostream>
#include <vector>

#include "host/frame/worker_pool.h"
#include "support/named_case.h"

namespace {

using frame_scaler::Colours;
using frame_scaler::Mix;
using frame_scaler::Scaler;

// Colours that differ in every channel, so that a blend of the wrong pixels shows.
Colours TestColours() {
  Colours colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    colours[i] = 0xFF000000u | static_cast<uint32_t>((i * 37) % 256) << 16 |
                 static_cast<uint32_t>((i * 91 + 50) % 256) << 8 |
                 static_cast<uint32_t>((255 - i * 13) % 256);
  }
  return colours;
}

std::vector<uint8_t> TestFrame(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>((x * 7 + y * 13) % 256);
    }
  }
  return pixels;
}

std::vector<int> AllRows(int count) {
  std::vector<int> rows(static_cast<size_t>(count));
  std::iota(rows.begin(), rows.end(), 0);
  return rows;
}

std::vector<uint32_t> Scale(const std::vector<uint8_t>& frame, int width, int height,
                            int area_width, int area_height, const Colours& colours) {
  Scaler scaler(width, height, area_width, area_height);
  std::vector<uint32_t> area(static_cast<size_t>(area_width * area_height));
  scaler.TakeRows(Frame(width, height, frame.data(), &colours), 0, height);
  WorkerPool this_thread_only(0);
  scaler.PaintRows(AllRows(area_height), area.data(), static_cast<size_t>(area_width),
                   this_thread_only);
  return area;
}

// The renderer's way, step by step: the enlarged image, then a bilinear sample of it.
uint32_t Reference(const std::vector<uint8_t>& frame, int width, int height, int area_width,
                   int area_height, const Colours& colours, int ox, int oy) {
  const int fx = std::max(1, (area_width + width - 1) / width);
  const int fy = std::max(1, (area_height + height - 1) / height);
  const int iw = width * fx;
  const int ih = height * fy;
  const double u = (ox + 0.5) * iw / area_width - 0.5;
  const double v = (oy + 0.5) * ih / area_height - 0.5;
  const int u0 = static_cast<int>(std::floor(u));
  const int v0 = static_cast<int>(std::floor(v));
  const double fu = u - u0;
  const double fv = v - v0;
  auto enlarged = [&](int ix, int iy, int shift) {
    ix = std::clamp(ix, 0, iw - 1);
    iy = std::clamp(iy, 0, ih - 1);
    const uint8_t index = frame[static_cast<size_t>((iy / fy) * width + ix / fx)];
    return static_cast<double>((colours[index] >> shift) & 0xFF);
  };
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double top = enlarged(u0, v0, shift) * (1 - fu) + enlarged(u0 + 1, v0, shift) * fu;
    const double bottom =
        enlarged(u0, v0 + 1, shift) * (1 - fu) + enlarged(u0 + 1, v0 + 1, shift) * fu;
    result |= static_cast<uint32_t>(std::lround(top * (1 - fv) + bottom * fv)) << shift;
  }
  return result;
}

int ChannelDistance(uint32_t a, uint32_t b) {
  int distance = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    distance = std::max(distance, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                           static_cast<int>((b >> shift) & 0xFF)));
  }
  return distance;
}

struct FitCase : NamedCase {
  int width;
  int height;
  int area_width;
  int area_height;
};

class FrameScalerFit : public testing::TestWithParam<FitCase> {};

TEST_P(FrameScalerFit, GivesTheRenderersTwoStepPicture) {
  const FitCase& fit = GetParam();
  const Colours colours = TestColours();
  const std::vector<uint8_t> frame = TestFrame(fit.width, fit.height);
  const std::vector<uint32_t> area =
      Scale(frame, fit.width, fit.height, fit.area_width, fit.area_height, colours);
  for (int oy = 0; oy < fit.area_height; ++oy) {
    for (int ox = 0; ox < fit.area_width; ++ox) {
      const uint32_t want =
          Reference(frame, fit.width, fit.height, fit.area_width, fit.area_height, colours, ox, oy);
      ASSERT_LE(ChannelDistance(area[static_cast<size_t>(oy * fit.area_width + ox)], want), 2)
          << "area pixel " << ox << ", " << oy;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrameScalerFit,
                         testing::Values(FitCase{"ConsoleShapeStretchedToFourByThree", 32, 20, 64,
                                                 48},
                                         FitCase{"LargerScreenInASmallerWholeStep", 64, 48, 80, 60},
                                         FitCase{"ScreenLargerThanTheArea", 64, 48, 40, 30},
                                         FitCase{"OddSizes", 13, 7, 37, 29}),
                         CaseName());

// The blends of four pixels at a time give what the one-pixel rule gives, bit for bit: across,
// then down, at every size of the table (tails of one to three pixels included).
TEST(FrameScaler, BlendsExactlyAsTheOnePixelRule) {
  const Colours colours = TestColours();
  const FitCase fits[] = {
      {"", 13, 7, 37, 29}, {"", 64, 48, 81, 61}, {"", 40, 30, 98, 74}, {"", 32, 24, 100, 75}};
  for (const FitCase& fit : fits) {
    const std::vector<uint8_t> frame = TestFrame(fit.width, fit.height);
    const std::vector<uint32_t> area =
        Scale(frame, fit.width, fit.height, fit.area_width, fit.area_height, colours);
    const auto columns = frame_scaler::AxisSamples(fit.width, fit.area_width);
    const auto rows = frame_scaler::AxisSamples(fit.height, fit.area_height);
    auto across = [&](int y, int ox) {
      const frame_scaler::Sample& column = columns[static_cast<size_t>(ox)];
      return Mix(colours[frame[static_cast<size_t>(y * fit.width + column.first)]],
                 colours[frame[static_cast<size_t>(y * fit.width + column.second)]], column.weight);
    };
    for (int oy = 0; oy < fit.area_height; ++oy) {
      const frame_scaler::Sample& row = rows[static_cast<size_t>(oy)];
      for (int ox = 0; ox < fit.area_width; ++ox) {
        const uint32_t want = Mix(across(row.first, ox), across(row.second, ox), row.weight);
        ASSERT_EQ(area[static_cast<size_t>(oy * fit.area_width + ox)], want)
            << fit.width << " x " << fit.height << " into " << fit.area_width << " x "
            << fit.area_height << ", area pixel " << ox << ", " << oy;
      }
    }
  }
}

// Rows taken alone, with the cursor over them, show what the whole frame taken at once shows.
TEST(FrameScaler, RowsTakenAloneShowWhatTheWholeFrameShows) {
  const Colours colours = TestColours();
  const int width = 40;
  const int height = 30;
  std::vector<uint8_t> pixels = TestFrame(width, height);
  CursorOverlay cursor;
  cursor.visible = true;
  cursor.x = 10;
  cursor.y = 12;
  cursor.colour_mask = 255;
  cursor.cursor_mask.fill(0xF0F0);
  const Frame frame(width, height, pixels.data(), &colours, cursor);
  Scaler whole(width, height, 100, 75);
  whole.TakeRows(frame, 0, height);
  Scaler in_runs(width, height, 100, 75);
  for (int first = 0; first < height; first += 7) {
    in_runs.TakeRows(frame, first, std::min(7, height - first));
  }
  std::vector<uint32_t> want(100 * 75);
  std::vector<uint32_t> got(100 * 75);
  WorkerPool this_thread_only(0);
  whole.PaintRows(AllRows(75), want.data(), 100, this_thread_only);
  in_runs.PaintRows(AllRows(75), got.data(), 100, this_thread_only);
  EXPECT_EQ(got, want);
}

// Areas large enough to be painted by several threads, at sizes whose rows do not share out
// evenly: the threads paint what one thread paints, bit for bit, for the whole area, then again
// and again after some or all frame rows changed, in scattered area rows (each thread keeps
// scaled rows of its own between paints, which must not show the rows as they were).
TEST(FrameScaler, PaintsOnSeveralThreadsWhatOneThreadPaints) {
  const Colours colours = TestColours();
  const FitCase fits[] = {{"blended", 333, 251, 1999, 1499},
                          {"replicated", 640, 480, 2560, 1920},
                          {"shrunk", 1024, 768, 1021, 767}};
  WorkerPool this_thread_only(0);
  WorkerPool threads(5);
  for (const FitCase& fit : fits) {
    SCOPED_TRACE(fit.name);
    std::vector<uint8_t> frame = TestFrame(fit.width, fit.height);
    const Frame shown(fit.width, fit.height, frame.data(), &colours);
    Scaler single(fit.width, fit.height, fit.area_width, fit.area_height);
    Scaler shared(fit.width, fit.height, fit.area_width, fit.area_height);
    const auto pitch = static_cast<size_t>(fit.area_width);
    std::vector<uint32_t> want(pitch * static_cast<size_t>(fit.area_height));
    std::vector<uint32_t> got(want.size(), 1);
    single.TakeRows(shown, 0, fit.height);
    shared.TakeRows(shown, 0, fit.height);
    single.PaintRows(AllRows(fit.area_height), want.data(), pitch, this_thread_only);
    shared.PaintRows(AllRows(fit.area_height), got.data(), pitch, threads);
    ASSERT_EQ(got, want) << "the whole area";
    std::vector<int> scattered = AllRows(fit.area_height);
    std::erase_if(scattered, [](int row) { return row % 3 == 1; });
    // A band of rows new, or every row: then any scaled row a thread kept would be a stale one.
    for (int change = 1; change <= 8; ++change) {
      const int first = change % 2 == 1 ? fit.height * change / 9 : 0;
      const int count = change % 2 == 1 ? 5 * change : fit.height;
      for (auto pixel = frame.begin() + first * fit.width;
           pixel != frame.begin() + (first + count) * fit.width; ++pixel) {
        *pixel = static_cast<uint8_t>(*pixel ^ (change * 37));
      }
      single.TakeRows(shown, first, count);
      shared.TakeRows(shown, first, count);
      single.PaintRows(scattered, want.data(), pitch, this_thread_only);
      shared.PaintRows(scattered, got.data(), pitch, threads);
      ASSERT_EQ(got, want) << "after change " << change;
    }
  }
}

TEST(FrameScaler, ShowsEveryFramePixelUnblendedAtAWholeFactor) {
  const Colours colours = TestColours();
  for (const int factor : {1, 2, 3}) {
    const int width = 24;
    const int height = 18;
    const std::vector<uint8_t> frame = TestFrame(width, height);
    const std::vector<uint32_t> area =
        Scale(frame, width, height, width * factor, height * factor, colours);
    for (int oy = 0; oy < height * factor; ++oy) {
      for (int ox = 0; ox < width * factor; ++ox) {
        const uint8_t index = frame[static_cast<size_t>((oy / factor) * width + ox / factor)];
        ASSERT_EQ(area[static_cast<size_t>(oy * width * factor + ox)], colours[index])
            << "factor " << factor << ", area pixel " << ox << ", " << oy;
      }
    }
  }
}

TEST(FrameScaler, AxisSamplesNameTheSameFramePixelTwiceWhenNothingIsBlended) {
  for (const frame_scaler::Sample& sample : frame_scaler::AxisSamples(400, 960)) {
    if (sample.weight == 0) {
      EXPECT_EQ(sample.first, sample.second);
    } else {
      EXPECT_EQ(sample.second, sample.first + 1);
      EXPECT_LT(sample.weight, 256u);
    }
  }
}

TEST(FrameScalerMix, MixesEachChannelByTheWeight) {
  EXPECT_EQ(Mix(0x00000000u, 0xFFFFFFFFu, 0), 0x00000000u);
  EXPECT_EQ(Mix(0x00000000u, 0xFFFFFFFFu, 256), 0xFFFFFFFFu);
  EXPECT_EQ(Mix(0xFF00FF00u, 0x00FF00FFu, 128), 0x80808080u);
  EXPECT_EQ(Mix(0x10203040u, 0x50607080u, 64), 0x20304050u);
}

}  // namespace
