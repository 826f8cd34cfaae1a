// The key list, written once for the start-up screen and the help overlay, in one table with a
// column per language (the port's English beside the program's own Czech).
#include "render/key_list.h"

namespace {

// Descriptions are padded to 32 characters, so most keys begin at character 33; the arrows stand
// around character 35 and the rotation keys begin at character 30. A description leaves at least
// one space before its keys.
constexpr KeyLine Line(Texts description, size_t key_column, std::string_view keys) {
  return {{description, key_column - 2}, key_column, keys};
}

}  // namespace

// clang-format off
const std::array<KeyLine, kKeyListLength> KeyListTable = {
    Line({"", ""}, 35, "\x18"),
    Line({"Posouvani reliefu", "Move the relief"}, 34, "\x1b \x1a"),
    Line({"", ""}, 35, "\x19"),
    Line({"Otaceni reliefu", "Turn the relief"}, 30, "\" , \",\" . \""),
    Line({"Tato napoveda", "This help"}, 33, "\" h \""),
    Line({"Vygenerovani nahodneho terenu", "Generate a random landscape"}, 33, "\" r \""),
    Line({"Polygon / WireFrame zobrazeni", "Polygon / WireFrame display"}, 33, "\" g \""),
    Line({"Koeficient zvetseni (View mod)", "Zoom (View mode)"}, 33, "+ / -(NumPad)"),
    Line({"View / Edit mod", "View / Edit mode"}, 33, "Enter"),
    Line({"Ulozeni reliefu (Edit mod)", "Save the relief (Edit mode)"}, 33, "\" s \""),
    Line({"Nacteni reliefu (Edit mod)", "Load a relief (Edit mode)"}, 33, "\" l \""),
    Line({"Konec", "Quit"}, 34, "Esc"),
};
// clang-format on

std::string KeyListLine(size_t line) {
  const KeyLine& key_line = KeyListTable[line];
  std::string text(InLanguage(key_line.description.texts));
  text.resize(key_line.key_column - 1, ' ');
  return text + std::string(key_line.keys);
}
