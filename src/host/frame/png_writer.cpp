// PNG files through libpng. A frame is stored as its indices and palette, so a screenshot is exact
// and small. A picture is written under a hidden name beside its own and renamed to it only once
// complete, so a full disk leaves no truncated or empty file.
#include "host/frame/png_writer.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// What one picture gives libpng: its header, an optional palette and its rows.
struct Picture {
  int width = 0;
  int height = 0;
  int colour_type = PNG_COLOR_TYPE_RGB;
  size_t row_bytes = 0;
  const uint8_t* rows = nullptr;
  std::vector<png_color> palette;
};

// Nothing here changes after setjmp, so a libpng error unwinds cleanly.
bool WriteRows(std::FILE* file, const Picture& picture) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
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

bool WriteFile(const std::filesystem::path& path, const Picture& picture) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "wb"));
  if (!file) return false;
  const bool written = WriteRows(file.get(), picture) && std::fflush(file.get()) == 0;
  return std::fclose(file.release()) == 0 && written;
}

bool WritePicture(const std::string& path, const Picture& picture) {
  const std::filesystem::path target(path);
  // Appended piece by piece: GCC 12's release build takes "." + name for an overlapping copy
  // (-Wrestrict) and the benchmarks build with warnings as errors.
  std::string part_name = ".";
  part_name += target.filename().string();
  part_name += ".part";
  const std::filesystem::path part = target.parent_path() / part_name;
  std::error_code error;
  if (WriteFile(part, picture)) {
    std::filesystem::rename(part, target, error);
    if (!error) return true;
  }
  std::filesystem::remove(part, error);
  return false;
}

}  // namespace

bool WritePalettedPng(const std::string& path, const Frame& frame) {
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
  return WritePicture(path, picture);
}
