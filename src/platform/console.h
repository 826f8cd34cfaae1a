// The 80 x 25 text console: what Write, WriteLn and ClrScr change, and its picture for the display.
// Characters are bytes of the PC character set (code page 437), light grey on black.
#pragma once

#include <cstdint>
#include <string_view>

void Write(std::string_view text);
void WriteLn(std::string_view text = {});
void ClrScr();

namespace console {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kPixelWidth = 640;   // 80 cells of 8 pixels
inline constexpr int kPixelHeight = 400;  // 25 cells of 16 pixels

void Reset();
uint8_t CharacterAt(int row, int column);  // 0-based
int CursorRow();
int CursorColumn();
// Draws the console into a 640 x 400 frame of colour indices; the cursor underline when cursor_on.
void Render(uint8_t* pixels, bool cursor_on);

}  // namespace console
