// The emulated resident mouse driver behind interrupt 33h: functions 0 (reset), 1 (show), 2 (hide),
// 3 (read) and 9 (graphics cursor shape), the visibility counter, and the cursor drawn over every
// shown frame (never into the framebuffer).
#pragma once

#include <cstdint>

#include "platform/dos.h"
#include "platform/host_keys.h"

namespace mousedrv {

void Reset();  // power-on state: no reset seen yet, cursor hidden
void HandleInterrupt(Registers& registers);

// Host input, from the machine: the pointer as a fraction of the display area, and the buttons.
void SetPointer(double x, double y);
void SetButton(MouseButton button, bool down);

int VisibilityCounter();
bool CursorVisible();
// Interrupt 33h calls since power-on, counting those ignored for want of a pointing device.
uint32_t CallsReceived();
// Draws the cursor into a copy of the shown screen: new = (old AND screen bit) XOR cursor bit.
void DrawCursor(uint8_t* pixels, int width, int height, uint8_t colour_mask);

}  // namespace mousedrv
