// The mouse unit: the program's thin layer over the resident mouse driver (interrupt 33h).
#pragma once

#include <array>
#include <cstdint>

extern bool MousePresent;      // the last reset found a driver
extern uint16_t MouseButtons;  // number of buttons the last reset reported
// 16 screen-mask words, then 16 cursor-mask words, one per row, stored little-endian.
extern const std::array<uint8_t, 64> ArrowShape;

void MouseCall(uint8_t func, uint16_t& ax_result, uint16_t& bx, uint16_t& cx, uint16_t& dx);
void MouseReset(uint16_t mode);
void MouseShow();
void MouseHide();
void MouseRead(uint16_t& x, uint16_t& y, bool& left, bool& right, bool& middle);
void MouseSetShape(int16_t hot_x, int16_t hot_y, const void* shape);
void MouseUseArrow();

// Back to the state before the first reset, at the start of a run.
void ResetMouseUnit();
