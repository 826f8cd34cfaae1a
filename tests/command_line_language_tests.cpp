// Tests of the editor's command line with the language option, the port's addition: --lang en or
// cs in any place, with its value after it or after "=", and the mistakes it can hold.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "commands/command_line.h"
#include "state/language.h"

namespace {

struct Case {
  std::vector<std::string_view> arguments;
  std::string place;
  Language language;
  std::string error;  // empty when the line parses
};

TEST(CommandLineLanguage, ChoosesTheLanguageOfTheEditorsTexts) {
  const Case cases[] = {
      {{}, "", Language::Czech, ""},
      {{"--lang", "en"}, "", Language::English, ""},
      {{"--lang=en", "hills.rds"}, "hills.rds", Language::English, ""},
      {{"maps", "--lang", "cs"}, "maps", Language::Czech, ""},
      {{"--lang", "en", "--lang", "cs"}, "", Language::Czech, ""},
      {{"--", "--lang"}, "--lang", Language::Czech, ""},
      {{"--lang"}, "", Language::Czech, "option --lang needs a value"},
      {{"--lang", "de"}, "", Language::Czech, "--lang wants cs or en, not 'de'"},
      {{"--language", "en"}, "", Language::Czech, "unknown option '--language'"},
      {{"a.rds", "--lang", "en", "b.rds"},
       "",
       Language::Czech,
       "one folder or relief file only, got 2"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (std::string_view argument : c.arguments) line += std::string(argument) + " ";
    SCOPED_TRACE(line);
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.error, c.error);
    if (!c.error.empty()) continue;
    ASSERT_TRUE(parsed.command);
    EXPECT_EQ(parsed.command->kind, CommandKind::Run);
    EXPECT_EQ(parsed.command->place, c.place);
    EXPECT_EQ(parsed.command->language, c.language);
  }
}

}  // namespace
