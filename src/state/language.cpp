// The language of this run's texts, the port's addition.
#include "state/language.h"

Language TextLanguage = Language::Czech;

std::string_view InLanguage(const Texts& texts) {
  return texts[static_cast<size_t>(TextLanguage)];
}

std::optional<Language> LanguageOfCode(std::string_view code) {
  if (code == "cs") return Language::Czech;
  if (code == "en") return Language::English;
  return std::nullopt;
}
