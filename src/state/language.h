// The language of the program's texts, the port's addition: Czech, the original's and the default,
// or English for whoever asks. Every screen keeps its texts in one table with a column per
// language, so a third language is one more column.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

enum class Language : uint8_t { Czech, English };
inline constexpr size_t kLanguageCount = 2;

// One text of the program in every language, in the order of Language.
using Texts = std::array<std::string_view, kLanguageCount>;

// A text and the most characters its place on the screen holds.
struct ScreenText {
  Texts texts;
  size_t most_characters;
};

// The language of this run; set at the start of every run.
extern Language TextLanguage;

// The text in the language of this run.
std::string_view InLanguage(const Texts& texts);
// The language of a code given on the command line or by the page: "cs" or "en".
std::optional<Language> LanguageOfCode(std::string_view code);
