// The message that a save or a load failed, in the file chooser's style: a grey box with black
// text over the lower right of the picture, the failure on the first line and its reason on the
// second, shown until a key or a left click.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "state/language.h"

// The widest line the box takes: a longer reason is cut.
inline constexpr size_t kFileMessageWidth = 40;

enum class FailedAction : uint8_t { Save, Load };
// The first line's texts, a column per language (the port's English beside the program's Czech):
// what failed, by FailedAction, and the word before the DOS error code.
extern const std::array<ScreenText, 2> FailedActionTexts;
extern const ScreenText ErrorWordText;
// The first line in the language of this run: "Soubor nelze ulozit (chyba 5)".
std::string FailureLine(FailedAction action, int16_t code);

// The character of the key that closed the message; 0 for a click or an extended key.
uint8_t ShowFileErrorMessage(std::string_view text, std::string_view reason);
