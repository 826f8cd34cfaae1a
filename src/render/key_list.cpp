// The key list, written once for the start-up screen and the help overlay.
#include "render/key_list.h"

using namespace std::string_view_literals;

// Descriptions are padded to 32 characters, so the keys begin at character 33; the arrows stand
// around character 35 and the rotation keys begin at character 30.
// clang-format off
const std::array<std::string_view, 12> KeyListLines = {
    "                                  \x18"sv,
    "Posouvani reliefu                \x1b \x1a"sv,
    "                                  \x19"sv,
    "Otaceni reliefu              \" , \",\" . \""sv,
    "Tato napoveda                   \" h \""sv,
    "Vygenerovani nahodneho terenu   \" r \""sv,
    "Polygon / WireFrame zobrazeni   \" g \""sv,
    "Koeficient zvetseni (View mod)  + / -(NumPad)"sv,
    "View / Edit mod                 Enter"sv,
    "Ulozeni reliefu (Edit mod)      \" s \""sv,
    "Nacteni reliefu (Edit mod)      \" l \""sv,
    "Konec                            Esc"sv,
};
// clang-format on
