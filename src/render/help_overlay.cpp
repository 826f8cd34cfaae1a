// The help overlay: a light-grey box grows from its middle over the picture, then the title and
// the key list are written on it in black, and one key closes it. The caller redraws the relief.
#include "render/help_overlay.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/int16.h"
#include "render/key_list.h"
#include "state/language.h"

// The title stands about centred over the box: "Napoveda" is 91 pixels wide at size 3, "Help"
// 40.
const std::array<HelpTitle, kLanguageCount> HelpTitles = {{{"Napoveda", 45}, {"Help", 20}}};

namespace {

// The y of each key line above the text's base; one line's place (198) stays empty so that the
// last three lines stand apart.
constexpr std::array<int, kKeyListLength> kKeyLineY = {90,  102, 114, 126, 138, 150,
                                                       162, 174, 186, 210, 222, 234};

void GrowBox(int centre_x, int quarter_y) {
  SetFillStyle(SolidFill, 7);
  for (int i = 1; i <= 200; ++i) {
    Bar(Wrap16(centre_x - i), Wrap16(quarter_y - i / 2 + 30), Wrap16(centre_x + i),
        Wrap16(quarter_y + i / 2 + 30));
    Delay(1);
  }
}

void WriteText(int centre_x, int text_base) {
  SetColor(0);
  const uint16_t title_font = static_cast<uint16_t>(InstallUserFont("simp"));
  SetTextStyle(title_font, HorizDir, HelpTitleSize);
  const HelpTitle& title = HelpTitles[static_cast<size_t>(TextLanguage)];
  OutTextXY(Wrap16(centre_x - title.left_of_middle), Wrap16(text_base + 40), title.text);
  SetTextStyle(DefaultFont, HorizDir, 1);
  for (size_t line = 0; line < kKeyListLength; ++line) {
    OutTextXY(Wrap16(centre_x - 160), Wrap16(text_base + kKeyLineY[line]), KeyListLine(line));
  }
}

}  // namespace

// The mouse cursor is left as it is: it stays visible over the box.
void ShowHelp(bool viewMode) {
  const int centre_x = GetMaxX() / 2;
  const int quarter_y = GetMaxY() / 4;
  const int text_base = viewMode ? 70 : 0;
  GrowBox(centre_x, quarter_y);
  WriteText(centre_x, text_base);
  ReadKey();
}
