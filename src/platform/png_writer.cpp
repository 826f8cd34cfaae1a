// An 8-bit paletted PNG through libpng: the frame's indices and palette are stored as they are,
// so a screenshot is exact and small.
#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Writes a frame through libpng in two layers. WritePalettedPng owns the stream, and WriteRows
// owns the libpng structures and turns libpng errors into a false result.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool WriteRows(std::FILE* file, const Frame& frame) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // A libpng error in a later call jumps back here with a non-zero value, so this branch also
  // handles failures during writing.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
               static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colours(256);
  for (size_t i = 0; i < colours.size(); ++i) {
    // Alpha is dropped: 0xFFAA5500 becomes red 170, green 85, blue 0.
    uint32_t argb = (*frame.palette)[i];
    colours[i] = {static_cast<png_byte>(argb >> 16), static_cast<png_byte>(argb >> 8),
                  static_cast<png_byte>(argb)};
  }
  png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  png_write_info(png, info);
  for (int y = 0; y < frame.height; ++y) {
    // Rows are packed at one byte per pixel, so with width 320 row 2 starts at byte 640.
    png_write_row(png, frame.pixels + static_cast<size_t>(y) * static_cast<size_t>(frame.width));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePalettedPng(const std::string& path, const Frame& frame) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  bool written = WriteRows(file.get(), frame);
  // The release keeps the deleter from closing the file twice. Closing comes first in the
  // condition, so it happens even after a failed write, and its result counts because buffered
  // bytes may only reach the disk here.
  return std::fclose(file.release()) == 0 && written;
}
