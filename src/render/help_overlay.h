// The help overlay: the key list in a growing grey box over the picture, until a key is pressed.
#pragma once

#include <array>
#include <string_view>

#include "state/language.h"

// The title in the stroked font, a column per language (the port's English beside the program's
// Czech), and how far left of the box's middle it begins.
struct HelpTitle {
  std::string_view text;
  int left_of_middle;
};
inline constexpr int HelpTitleSize = 3;
extern const std::array<HelpTitle, kLanguageCount> HelpTitles;

void ShowHelp(bool viewMode);
