// One number for a picture's colour indices (FNV-1a over every pixel), so that the frame tests
// name each expected picture by its hash.
#pragma once

#include <cstdint>
#include <vector>

inline uint64_t HashOf(const std::vector<uint8_t>& pixels) {
  uint64_t hash = 14695981039346656037ull;
  for (const uint8_t pixel : pixels) {
    hash ^= pixel;
    hash *= 1099511628211ull;
  }
  return hash;
}
