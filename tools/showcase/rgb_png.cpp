// Box-filtered scaling of a frame part and an RGB PNG of the result, through libpng.
#include "rgb_png.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// The average colour of the frame pixels that fall into output pixel (x, y).
void AverageInto(const CapturedFrame& frame, int left, int top, int crop, int size, int x, int y,
                 png_byte* rgb) {
  int x0 = left + x * crop / size, x1 = left + (x + 1) * crop / size;
  int y0 = top + y * crop / size, y1 = top + (y + 1) * crop / size;
  unsigned sum[3] = {0, 0, 0};
  unsigned count = 0;
  for (int sy = y0; sy < y1; ++sy) {
    for (int sx = x0; sx < x1; ++sx) {
      uint32_t argb = frame.palette[frame.At(sx, sy)];
      sum[0] += (argb >> 16) & 0xFF;
      sum[1] += (argb >> 8) & 0xFF;
      sum[2] += argb & 0xFF;
      ++count;
    }
  }
  for (int c = 0; c < 3; ++c) rgb[c] = static_cast<png_byte>(count ? sum[c] / count : 0);
}

// Writes the rows through libpng; nothing here changes after setjmp, so a libpng error unwinds
// cleanly.
bool WriteRgbRows(std::FILE* file, const std::vector<png_byte>& pixels, int size) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y) png_write_row(png, &pixels[static_cast<size_t>(y * size * 3)]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteScaledRgbPng(const CapturedFrame& frame, int left, int top, int crop, int size,
                       const std::string& path) {
  if (left < 0 || top < 0 || left + crop > frame.width || top + crop > frame.height) return false;
  std::vector<png_byte> pixels(static_cast<size_t>(size * size * 3));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      AverageInto(frame, left, top, crop, size, x, y,
                  &pixels[static_cast<size_t>((y * size + x) * 3)]);
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool written = WriteRgbRows(file, pixels, size);
  return std::fclose(file) == 0 && written;
}
