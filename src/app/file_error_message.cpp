// Shows a file failure to the user and waits until it has been seen: a key, or a left click that
// began after the message appeared (the click that picked the file may still be held).
#include "app/file_error_message.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "mouse/mouse.h"
#include "platform/crt.h"
#include "platform/graph.h"

namespace {

constexpr int kCharacterWidth = 8;
constexpr int kPadding = 8;
constexpr int kBoxRight = 634;
constexpr int16_t kBoxTop = 345;
constexpr int kBoxBottomOfOneLine = 365;
constexpr int16_t kTextTop = 351;
constexpr int kLineHeight = 10;

// The box grows to the left for the longer line and down for the reason.
void DrawMessage(std::string_view text, std::string_view reason) {
  const std::string_view shown_reason = reason.substr(0, kFileMessageWidth);
  const size_t characters = std::max(text.size(), shown_reason.size());
  const int width = static_cast<int>(characters) * kCharacterWidth + 2 * kPadding;
  const int left = kBoxRight + 1 - width;
  const int lines = shown_reason.empty() ? 1 : 2;
  const int bottom = kBoxBottomOfOneLine + (lines - 1) * kLineHeight;
  SetFillStyle(SolidFill, 7);
  Bar(static_cast<int16_t>(left), kBoxTop, static_cast<int16_t>(kBoxRight),
      static_cast<int16_t>(bottom));
  SetColor(0);
  OutTextXY(static_cast<int16_t>(left + kPadding), kTextTop, text);
  if (!shown_reason.empty()) {
    OutTextXY(static_cast<int16_t>(left + kPadding), static_cast<int16_t>(kTextTop + kLineHeight),
              shown_reason);
  }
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
// act as a command afterwards; its character comes back.
uint8_t TakeKey() {
  const uint8_t character = ReadKey();
  if (character == 0 && KeyPressed()) ReadKey();
  return character;
}

uint8_t WaitForKeyOrClick() {
  bool was_down = LeftButtonDown();
  for (;;) {
    if (KeyPressed()) return TakeKey();
    const bool down = LeftButtonDown();
    if (down && !was_down) {
      while (LeftButtonDown()) {
      }
      return 0;
    }
    was_down = down;
  }
}

}  // namespace

// " (chyba -32768)" at its longest: the space, the brackets, the word and a code of six characters.
constexpr size_t kErrorWordLimit = 6;
constexpr size_t kCodePart = 2 + kErrorWordLimit + 1 + 6 + 1;

const std::array<ScreenText, 2> FailedActionTexts = {{
    {{"Soubor nelze ulozit", "Cannot save the file"}, kFileMessageWidth - kCodePart},
    {{"Soubor nelze nacist", "Cannot load the file"}, kFileMessageWidth - kCodePart},
}};
const ScreenText ErrorWordText = {{"chyba", "error"}, kErrorWordLimit};

std::string FailureLine(FailedAction action, int16_t code) {
  const ScreenText& what = FailedActionTexts[static_cast<size_t>(action)];
  return std::string(InLanguage(what.texts)) + " (" + std::string(InLanguage(ErrorWordText.texts)) +
         " " + std::to_string(code) + ")";
}

uint8_t ShowFileErrorMessage(std::string_view text, std::string_view reason) {
  MouseHide();
  DrawMessage(text, reason);
  MouseShow();
  return WaitForKeyOrClick();
}
