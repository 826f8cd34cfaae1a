// PNG files through libpng. A frame is stored as its indices and palette, so a screenshot is exact
// and small. A picture is encoded in memory and written as a whole file (file_publishing.h), so a
// full disk leaves no truncated or empty file and nothing planted at a name is written through.
#include "host/frame/png_writer.h"

#include <errno.h>
#include <png.h>

#include <vector>

#include "host/system/file_publishing.h"

namespace {

// What one picture gives libpng: its header, an optional palette and its rows.
struct Picture {
  int width = 0;
  int height = 0;
  int colour_type = PNG_COLOR_TYPE_RGB;
  size_t row_bytes = 0;
  const uint8_t* rows = nullptr;
  std::vector<png_color> palette;
};

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Nothing here changes after setjmp, so a libpng error unwinds cleanly.
bool EncodeRows(const Picture& picture, std::vector<uint8_t>& bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, Append, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, picture.colour_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!picture.palette.empty()) {
    png_set_PLTE(png, info, picture.palette.data(), static_cast<int>(picture.palette.size()));
  }
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    png_write_row(png, picture.rows + static_cast<size_t>(y) * picture.row_bytes);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

int WritePicture(const std::string& path, const Picture& picture,
                 file_publishing::Placing placing) {
  std::vector<uint8_t> bytes;
  if (!EncodeRows(picture, bytes)) return ENOMEM;
  return file_publishing::WriteWhole(path, bytes, placing);
}

Picture PictureOf(const Frame& frame) {
  Picture picture{frame.width,
                  frame.height,
                  PNG_COLOR_TYPE_PALETTE,
                  static_cast<size_t>(frame.pitch),
                  frame.pixels,
                  {}};
  for (uint32_t argb : *frame.palette) {
    picture.palette.push_back({static_cast<png_byte>(argb >> 16), static_cast<png_byte>(argb >> 8),
                               static_cast<png_byte>(argb)});
  }
  return picture;
}

}  // namespace

bool WritePalettedPng(const std::string& path, const Frame& frame) {
  return WritePicture(path, PictureOf(frame), file_publishing::Placing::Replace) == 0;
}

int WriteNewPalettedPng(const std::string& path, const Frame& frame) {
  return WritePicture(path, PictureOf(frame), file_publishing::Placing::OnlyWhereFree);
}
