// The mouse cursor over a shown frame, by one rule wherever a frame is shown: drawn into a copy of
// the colour indices (the scripted host, screenshots), or over a frame already converted to 32-bit
// pixels, where only the cells under the cursor are converted again.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

// Draws the cursor into a screen's colour indices: every cell it covers on the screen becomes
// (old AND screen bit) XOR cursor bit. Nothing when the cursor is not visible.
void DrawCursorOverlay(const CursorOverlay& cursor, uint8_t* pixels, int width, int height);

// The frame's colour indices with its cursor drawn over them.
std::vector<uint8_t> ShownPixels(const Frame& frame);

// Row y of the frame as shown, cursor included: frame.width indices into `out`.
void ShownRow(const Frame& frame, int y, uint8_t* out);

// Writes the frame through its palette into `out`, rows `out_pitch_pixels` apart, with the cursor
// over it: ConvertFrame, then the cursor's cells again from their indices.
void ConvertShownFrame(const Frame& frame, uint32_t* out, int out_pitch_pixels);
// The same for `count` rows from `first` only; `out` is where row `first` goes.
void ConvertShownRows(const Frame& frame, int first, int count, uint32_t* out,
                      int out_pitch_pixels);
