// Shows a file failure to the user and waits until it has been seen: a key, or a left click that
// began after the message appeared (the click that picked the file may still be held).
#include "app/file_error_message.h"

#include <cstdint>

#include "mouse/mouse.h"
#include "platform/crt.h"
#include "platform/graph.h"

namespace {

constexpr int CharacterWidth = 8;
constexpr int Padding = 8;
constexpr int BoxRight = 634;
constexpr int16_t BoxTop = 345;
constexpr int16_t BoxBottom = 365;
constexpr int16_t TextTop = 351;

void DrawMessage(std::string_view text) {
  const int width = static_cast<int>(text.size()) * CharacterWidth + 2 * Padding;
  const int left = BoxRight + 1 - width;
  SetFillStyle(SolidFill, 7);
  Bar(static_cast<int16_t>(left), BoxTop, static_cast<int16_t>(BoxRight), BoxBottom);
  SetColor(0);
  OutTextXY(static_cast<int16_t>(left + Padding), TextTop, text);
}

bool LeftButtonDown() {
  uint16_t x = 0;
  uint16_t y = 0;
  bool left = false;
  bool right = false;
  bool middle = false;
  MouseRead(x, y, left, right, middle);
  return left;
}

// Takes the whole keystroke, the second code of an extended key included, so that it does not
// act as a command afterwards.
void TakeKey() {
  if (ReadKey() == 0 && KeyPressed()) ReadKey();
}

void WaitForKeyOrClick() {
  bool was_down = LeftButtonDown();
  for (;;) {
    if (KeyPressed()) {
      TakeKey();
      return;
    }
    const bool down = LeftButtonDown();
    if (down && !was_down) {
      while (LeftButtonDown()) {
      }
      return;
    }
    was_down = down;
  }
}

}  // namespace

void ShowFileErrorMessage(std::string_view text) {
  MouseHide();
  DrawMessage(text);
  MouseShow();
  WaitForKeyOrClick();
}
