// The mouse unit: resets the resident mouse driver and records whether one answered, shows and
// hides its cursor, reads the position and the buttons, and installs the program's arrow cursor.
#include "mouse/mouse.h"

#include "platform/dos.h"
#include "platform/machine.h"

bool MousePresent = false;
uint16_t MouseButtons = 0;

namespace {

constexpr uint16_t kHerculesDriver = 7;
constexpr uint16_t kBiosVideoModeOffset = 0x49;
constexpr uint8_t kBiosMode640x200TwoColour = 6;

// One word per cursor row: the screen masks of rows 0 to 15, then their cursor masks.
constexpr std::array<uint16_t, 32> kArrowWords = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F, 0x001F,
    0x00FF, 0x30FF, 0xF87F, 0xF87F, 0xFC7F, 0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
    0x7E00, 0x7F00, 0x7F80, 0x7FC0, 0x7C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000,
};

constexpr std::array<uint8_t, 64> LittleEndian(const std::array<uint16_t, 32>& words) {
  std::array<uint8_t, 64> bytes{};
  for (size_t i = 0; i < words.size(); ++i) {
    bytes[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
  }
  return bytes;
}

}  // namespace

const std::array<uint8_t, 64> ArrowShape = LittleEndian(kArrowWords);

void MouseCall(uint8_t func, uint16_t& ax_result, uint16_t& bx, uint16_t& cx, uint16_t& dx) {
  Registers registers;
  registers.AX = func;
  registers.BX = bx;
  registers.CX = cx;
  registers.DX = dx;
  Intr(MouseInterrupt, registers);
  ax_result = registers.AX;
  bx = registers.BX;
  cx = registers.CX;
  dx = registers.DX;
}

void MouseReset(uint16_t mode) {
  if (mode == kHerculesDriver) BiosDataByte(kBiosVideoModeOffset) = kBiosMode640x200TwoColour;
  // The driver is only called when the host has a pointing device to drive.
  if (!machine::PointingDevicePresent()) {
    MousePresent = false;
    return;
  }
  uint16_t status = 0;
  uint16_t scratch = 0;
  MouseCall(0, status, MouseButtons, scratch, scratch);
  MousePresent = status != 0;
}

void MouseShow() {
  uint16_t scratch = 0;
  MouseCall(1, scratch, scratch, scratch, scratch);
}

void MouseHide() {
  uint16_t scratch = 0;
  MouseCall(2, scratch, scratch, scratch, scratch);
}

void MouseRead(uint16_t& x, uint16_t& y, bool& left, bool& right, bool& middle) {
  uint16_t status = 0;
  uint16_t buttons = 0;
  MouseCall(3, status, buttons, x, y);
  left = (buttons & 0x1) != 0;
  right = (buttons & 0x2) != 0;
  middle = (buttons & 0x4) != 0;
}

void MouseSetShape(int16_t hot_x, int16_t hot_y, const void* shape) {
  Registers registers;
  registers.AX = 9;
  registers.BX = static_cast<uint16_t>(hot_x);
  registers.CX = static_cast<uint16_t>(hot_y);
  registers.DX = Ofs(shape);
  registers.ES = Seg(shape);
  Intr(MouseInterrupt, registers);
}

void MouseUseArrow() {
  MouseSetShape(0, 0, ArrowShape.data());
}

void ResetMouseUnit() {
  MousePresent = false;
  MouseButtons = 0;
}
