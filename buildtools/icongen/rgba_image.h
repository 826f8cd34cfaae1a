// A square picture of straight (not premultiplied) RGBA pixels, row by row from the top: what the
// icon design draws and the PNG and ICO writers store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct RgbaImage {
  int size = 0;
  std::vector<uint8_t> pixels;  // size * size * 4 bytes: red, green, blue, alpha

  explicit RgbaImage(int side) : size(side), pixels(static_cast<size_t>(side * side * 4), 0) {}
  uint8_t* At(int x, int y) { return &pixels[static_cast<size_t>((y * size + x) * 4)]; }
  const uint8_t* At(int x, int y) const { return &pixels[static_cast<size_t>((y * size + x) * 4)]; }
};
