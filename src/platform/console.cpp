// The 80 x 25 text console: a grid of code page 437 bytes with a cursor, written by Write and
// WriteLn, and drawn light grey on black in the 8 x 16 console font with a blinking underline
// cursor.
#include "platform/console.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/fonts.h"
#include "platform/machine.h"

namespace {

constexpr uint8_t kBlank = ' ';
constexpr uint8_t kForeground = 7;  // light grey
constexpr uint8_t kBackground = 0;  // black
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kCursorFirstLine = 14;  // the underline: the last two lines of the cell

using Line = std::array<uint8_t, console::kColumns>;
std::array<Line, console::kRows> cells;
int cursor_row = 0;
int cursor_column = 0;

void Clear() {
  for (Line& line : cells) line.fill(kBlank);
  cursor_row = 0;
  cursor_column = 0;
}

// Moves the cursor to the start of the next line, scrolling the screen up at the bottom.
void NewLine() {
  cursor_column = 0;
  if (cursor_row + 1 < console::kRows) {
    ++cursor_row;
    return;
  }
  std::rotate(cells.begin(), cells.begin() + 1, cells.end());
  cells.back().fill(kBlank);
}

// Every byte is a glyph, control codes included; the line wraps after the last column.
void Put(uint8_t character) {
  cells[static_cast<size_t>(cursor_row)][static_cast<size_t>(cursor_column)] = character;
  if (++cursor_column == console::kColumns) NewLine();
}

void DrawCell(uint8_t* pixels, int row, int column) {
  const uint8_t* glyph =
      fonts::kConsole8x16[cells[static_cast<size_t>(row)][static_cast<size_t>(column)]];
  for (int line = 0; line < kCellHeight; ++line) {
    uint8_t* out = pixels + (row * kCellHeight + line) * console::kPixelWidth + column * kCellWidth;
    for (int bit = 0; bit < kCellWidth; ++bit) {
      const bool on = (glyph[line] & (0x80 >> bit)) != 0;
      out[bit] = on ? kForeground : kBackground;
    }
  }
}

void DrawCursor(uint8_t* pixels) {
  for (int line = kCursorFirstLine; line < kCellHeight; ++line) {
    uint8_t* out = pixels + (cursor_row * kCellHeight + line) * console::kPixelWidth +
                   cursor_column * kCellWidth;
    std::fill(out, out + kCellWidth, kForeground);
  }
}

}  // namespace

void Write(std::string_view text) {
  if (text.empty()) return;
  for (char character : text) Put(static_cast<uint8_t>(character));
  machine::Touch();
}

void WriteLn(std::string_view text) {
  for (char character : text) Put(static_cast<uint8_t>(character));
  NewLine();
  machine::Touch();
}

void ClrScr() {
  Clear();
  machine::Touch();
}

namespace console {

void Reset() {
  Clear();
}

uint8_t CharacterAt(int row, int column) {
  return cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

int CursorRow() {
  return cursor_row;
}

int CursorColumn() {
  return cursor_column;
}

void Render(uint8_t* pixels, bool cursor_on) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) DrawCell(pixels, row, column);
  }
  if (cursor_on) DrawCursor(pixels);
}

}  // namespace console
