// The emulated resident mouse driver behind interrupt 33h: functions 0 (reset), 1 (show), 2 (hide),
// 3 (read) and 9 (graphics cursor shape), the visibility counter, and the cursor that goes over
// every shown frame (never into the framebuffer).
#pragma once

#include <cstdint>

#include "host/host.h"
#include "host/host_keys.h"
#include "platform/registers.h"

namespace mousedrv {

void Reset();  // power-on state: no reset seen yet, cursor hidden
void HandleInterrupt(Registers& registers);

// Host input, from the machine: the pointer as a fraction of the display area, and the buttons.
void SetPointer(double x, double y);
void SetPointerPixel(int x, int y);  // a pixel of the screen shown now
void SetButton(MouseButton button, bool down);
// Whether a button change waits for a read (a press and its release that came together).
bool ChangesUnreported();

int VisibilityCounter();
bool CursorVisible();
// Interrupt 33h calls since power-on, counting those ignored for want of a pointing device.
uint32_t CallsReceived();
// The cursor as it goes over a frame of a width x height screen: at the pointer, by its hot spot,
// with its masks widened to colour_mask; visible while the counter is 0.
CursorOverlay Cursor(int width, int height, uint8_t colour_mask);

}  // namespace mousedrv
