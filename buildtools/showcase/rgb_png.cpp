// Box-filtered scaling of a frame part, written as an RGB PNG.
#include "rgb_png.h"

#include <cstdint>
#include <vector>

#include "host/frame/png_writer.h"

namespace {

// The average colour of the frame pixels that fall into output pixel (x, y).
void AverageInto(const CapturedFrame& frame, int left, int top, int crop, int size, int x, int y,
                 uint8_t* rgb) {
  // Multiplying before dividing makes each box end where the next begins, so no pixel is skipped
  // or counted twice. With crop 100 and size 48, x = 11 covers offsets 22 to 24 and x = 12 covers
  // 25 and 26.
  int x0 = left + x * crop / size, x1 = left + (x + 1) * crop / size;
  int y0 = top + y * crop / size, y1 = top + (y + 1) * crop / size;
  unsigned sum[3] = {0, 0, 0};
  unsigned count = 0;
  for (int sy = y0; sy < y1; ++sy) {
    for (int sx = x0; sx < x1; ++sx) {
      // Frame pixels are palette indices, so the average must be taken over the looked-up colours.
      uint32_t argb = frame.palette[frame.At(sx, sy)];
      sum[0] += (argb >> 16) & 0xFF;
      sum[1] += (argb >> 8) & 0xFF;
      sum[2] += argb & 0xFF;
      ++count;
    }
  }
  // A crop smaller than size leaves some boxes empty; those come out black instead of dividing by
  // zero.
  for (int c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>(count ? sum[c] / count : 0);
}

}  // namespace

bool WriteScaledRgbPng(const CapturedFrame& frame, int left, int top, int crop, int size,
                       const std::string& path) {
  // A part reaching outside the frame is refused, not clipped, because AverageInto does no bounds
  // checks.
  if (left < 0 || top < 0 || left + crop > frame.width || top + crop > frame.height) return false;
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 3));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      AverageInto(frame, left, top, crop, size, x, y,
                  &pixels[static_cast<size_t>((y * size + x) * 3)]);
    }
  }
  return WriteRgbPng(path, size, size, pixels.data());
}
