// Tests over the tables of the program's texts: in every language each text fits the place its
// screen gives it, uses only characters the screen's font draws, and a language leaves no text of
// the program out; the key list keeps its keys in their column; the help's title stands centred
// over its box; the language of a code.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/file_error_message.h"
#include "app/file_failure_reason.h"
#include "platform/raster.h"
#include "render/help_overlay.h"
#include "render/key_list.h"
#include "render/startup_screen.h"
#include "state/language.h"
#include "tools/file_chooser.h"

namespace {

constexpr Language kLanguages[] = {Language::Czech, Language::English};

// Each screen's texts, named for the failure message.
struct NamedText {
  std::string where;
  ScreenText text;
};

std::vector<NamedText> EveryScreenText() {
  std::vector<NamedText> texts;
  for (size_t line = 0; line < StartupBanner.size(); ++line) {
    texts.push_back({"start-up banner line " + std::to_string(line), StartupBanner[line]});
  }
  texts.push_back({"start-up prompt", StartupPrompt});
  for (size_t line = 0; line < KeyListTable.size(); ++line) {
    texts.push_back({"key list line " + std::to_string(line), KeyListTable[line].description});
  }
  texts.push_back({"chooser's Zpet", BackButtonWord});
  texts.push_back({"chooser's Novy", NewButtonWord});
  texts.push_back({"failed save", FailedActionTexts[static_cast<size_t>(FailedAction::Save)]});
  texts.push_back({"failed load", FailedActionTexts[static_cast<size_t>(FailedAction::Load)]});
  texts.push_back({"error word", ErrorWordText});
  for (const NamedFailure& failure : NamedFailures) {
    texts.push_back({"reason " + std::to_string(static_cast<int>(failure.kind)), failure.reason});
  }
  return texts;
}

// Printable ASCII: every font of the screens draws it (the arrows and triangles of the key list
// and the chooser are no part of a language's column).
bool DrawnByEveryFont(std::string_view text) {
  for (char character : text) {
    if (character < ' ' || character > '~') return false;
  }
  return true;
}

TEST(LanguageTexts, EveryTextFitsItsPlaceInEveryLanguage) {
  for (const NamedText& named : EveryScreenText()) {
    for (Language language : kLanguages) {
      const std::string_view text = named.text.texts[static_cast<size_t>(language)];
      EXPECT_LE(text.size(), named.text.most_characters)
          << named.where << " in language " << static_cast<int>(language) << ": " << text;
      EXPECT_TRUE(DrawnByEveryFont(text)) << named.where << ": " << text;
    }
  }
}

TEST(LanguageTexts, EveryLanguageHasEveryTextTheProgramShows) {
  for (const NamedText& named : EveryScreenText()) {
    const bool czech_empty = named.text.texts[static_cast<size_t>(Language::Czech)].empty();
    for (Language language : kLanguages) {
      EXPECT_EQ(named.text.texts[static_cast<size_t>(language)].empty(), czech_empty)
          << named.where << " in language " << static_cast<int>(language);
    }
  }
}

// The help writes the lines at W - 160 in a box that ends at W + 200: 45 characters of 8 pixels.
TEST(LanguageTexts, EveryKeyLineKeepsItsKeysInTheirColumnWithinTheHelpBox) {
  constexpr size_t kHelpLineCharacters = (200 + 160) / 8;
  for (Language language : kLanguages) {
    TextLanguage = language;
    for (size_t line = 0; line < kKeyListLength; ++line) {
      const KeyLine& key_line = KeyListTable[line];
      const std::string text = KeyListLine(line);
      EXPECT_LE(text.size(), kHelpLineCharacters) << text;
      EXPECT_EQ(text.substr(key_line.key_column - 1), key_line.keys) << text;
      EXPECT_EQ(text[key_line.key_column - 2], ' ') << "no space before the keys: " << text;
    }
  }
  TextLanguage = Language::Czech;
}

TEST(LanguageTexts, TheHelpTitleStandsCentredOverTheBox) {
  for (const HelpTitle& title : HelpTitles) {
    const int width = raster::StrokedTextWidth(title.text, HelpTitleSize);
    EXPECT_LE(std::abs(width - 2 * title.left_of_middle), 2) << title.text << " is " << width;
    EXPECT_TRUE(DrawnByEveryFont(title.text)) << title.text;
  }
}

TEST(LanguageTexts, AFailureLineWithTheLongestCodeFitsTheMessageBox) {
  for (Language language : kLanguages) {
    TextLanguage = language;
    for (FailedAction action : {FailedAction::Save, FailedAction::Load}) {
      const std::string line = FailureLine(action, -32768);
      EXPECT_LE(line.size(), kFileMessageWidth) << line;
    }
  }
  TextLanguage = Language::English;
  EXPECT_EQ(FailureLine(FailedAction::Save, 5), "Cannot save the file (error 5)");
  TextLanguage = Language::Czech;
  EXPECT_EQ(FailureLine(FailedAction::Load, 100), "Soubor nelze nacist (chyba 100)");
}

TEST(LanguageTexts, TellsTheLanguageOfACode) {
  EXPECT_EQ(LanguageOfCode("cs"), Language::Czech);
  EXPECT_EQ(LanguageOfCode("en"), Language::English);
  EXPECT_EQ(LanguageOfCode("EN"), std::nullopt);
  EXPECT_EQ(LanguageOfCode(""), std::nullopt);
  EXPECT_EQ(LanguageOfCode("de"), std::nullopt);
}

}  // namespace
