// The relief: a 44 x 44 grid of points, each with the screen position of its last drawing and a
// height, and its file image of 11,616 bytes (little-endian, no header).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr int GridSize = 44;
// The interior, rows and columns 2 to 43, holds the terrain; the outer ring holds NoHeight.
inline constexpr int FirstInterior = 2;
inline constexpr int LastInterior = GridSize - 1;
// The anchor vertex: the renderer walks the grid from it, and the origin is where it is drawn.
inline constexpr int AnchorRow = LastInterior;
inline constexpr int AnchorColumn = LastInterior;
inline constexpr int16_t NoHeight = 32767;
inline constexpr size_t ReliefFileSize = 11616;

struct ReliefPoint {
  int16_t X = 0;
  int16_t Y = 0;
  int16_t H = 0;
};

// Rows and columns are numbered 1 to 44; the column varies fastest in memory and in the file.
struct Relief {
  std::array<ReliefPoint, GridSize * GridSize> points{};

  ReliefPoint& operator()(int row, int column) { return points[Index(row, column)]; }
  const ReliefPoint& operator()(int row, int column) const { return points[Index(row, column)]; }

 private:
  static constexpr size_t Index(int row, int column) {
    return static_cast<size_t>((row - 1) * GridSize + (column - 1));
  }
};

using ReliefImage = std::array<uint8_t, ReliefFileSize>;

// A flat relief of height 0 inside a ring of NoHeight; X and Y are not written.
// The relief the program edits.
extern Relief TheRelief;

void InitRelief();
ReliefImage EncodeRelief(const Relief& relief);
void DecodeRelief(std::span<const uint8_t, ReliefFileSize> image, Relief& relief);
