// Window screenshots: XGetImage of the window, each pixel decoded through the visual's colour
// masks, and an RGB PNG writer for the pictures that failed tests leave behind.
#include "window/screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <bit>
#include <cstdio>
#include <memory>

#include "window/x_server.h"

namespace {

// The 8-bit value of the channel that this mask selects.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
  // A zero mask has no lowest set bit to shift by and would make the maximum below zero, a
  // division by zero.
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  unsigned long value = (pixel & mask) >> shift;
  unsigned long maximum = mask >> shift;
  // Scales the channel's own range to 0..255, rounding down: for mask 0xF800 the shift is 11 and
  // the maximum 31, so 31 gives 255 and 16 gives 131.
  return static_cast<uint8_t>(value * 255 / maximum);
}

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

// The casts keep the low 8 bits of each shift, so the alpha byte is dropped.
Rgb RgbOf(uint32_t argb) {
  return {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
          static_cast<uint8_t>(argb)};
}

std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
  // As uint8_t the channels would print as characters, hence the int.
  return out << "(" << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue}
             << ")";
}

bool Screenshot::WritePng(const std::string& path) const {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file || width <= 0 || height <= 0) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports an error in the calls below by jumping back here; the file is closed by its
  // owner on return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows go to libpng as raw bytes, so an Rgb must be exactly three bytes, without padding.
  static_assert(sizeof(Rgb) == 3);
  for (int y = 0; y < height; ++y) {
    const Rgb* row = &pixels[static_cast<size_t>(y * width)];
    png_write_row(png, reinterpret_cast<png_const_bytep>(row));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::optional<Screenshot> CaptureWindow(Display* connection, unsigned long window) {
  XWindowAttributes attributes;
  // Takes any earlier error first, so that the check after XGetImage concerns this capture.
  XServer::TakeLastError();
  // XGetImage fails with an X error on a window that is not viewable.
  if (XGetWindowAttributes(connection, window, &attributes) == 0 ||
      attributes.map_state != IsViewable) {
    return std::nullopt;
  }
  XImage* image = XGetImage(connection, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  // X errors arrive asynchronously; the round trip brings them in before the check.
  XSync(connection, False);
  if (image == nullptr || XServer::TakeLastError() != 0) {
    if (image != nullptr) XDestroyImage(image);
    return std::nullopt;
  }
  Screenshot shot;
  shot.width = attributes.width;
  shot.height = attributes.height;
  shot.pixels.reserve(static_cast<size_t>(shot.width * shot.height));
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      // Pushed row by row, the order in which At computes its index.
      shot.pixels.push_back({Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                             Channel(pixel, image->blue_mask)});
    }
  }
  XDestroyImage(image);
  return shot;
}
