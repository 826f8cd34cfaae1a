// A JHF record: a 5-column glyph number, a 3-column count of coordinate pairs, then that many pairs
// of characters (long records continue on the next line). Each coordinate is the character minus
// 'R'; the first pair is the left and right extent, " R" lifts the pen, every other pair is a
// point.
#include "jhf_font.h"

#include <fstream>
#include <sstream>

namespace fontgen {
namespace {

constexpr char kOrigin = 'R';

struct Reader {
  const std::string& text;
  size_t at = 0;

  void SkipLineBreaks() {
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
  }
  bool AtEnd() {
    SkipLineBreaks();
    return at >= text.size();
  }
  // The next character of a record, where a record may continue past a line break.
  std::optional<char> Next() {
    SkipLineBreaks();
    if (at >= text.size()) return std::nullopt;
    return text[at++];
  }
  std::optional<int> Number(size_t columns) {
    int value = 0;
    bool any_digit = false;
    for (size_t column = 0; column < columns; ++column) {
      const auto character = Next();
      if (!character) return std::nullopt;
      if (*character == ' ' && !any_digit) continue;
      if (*character < '0' || *character > '9') return std::nullopt;
      value = value * 10 + (*character - '0');
      any_digit = true;
    }
    if (!any_digit) return std::nullopt;
    return value;
  }
};

std::optional<JhfGlyph> ReadGlyph(Reader& reader) {
  if (!reader.Number(5)) return std::nullopt;
  const auto pairs = reader.Number(3);
  if (!pairs || *pairs < 1) return std::nullopt;
  JhfGlyph glyph;
  bool pen_down = false;
  for (int pair = 0; pair < *pairs; ++pair) {
    const auto x = reader.Next();
    const auto y = reader.Next();
    if (!x || !y) return std::nullopt;
    if (pair == 0) {
      glyph.left = *x - kOrigin;
      glyph.right = *y - kOrigin;
    } else if (*x == ' ' && *y == kOrigin) {
      pen_down = false;
    } else {
      glyph.points.push_back({*x - kOrigin, *y - kOrigin, pen_down});
      pen_down = true;
    }
  }
  return glyph;
}

}  // namespace

std::optional<std::vector<JhfGlyph>> LoadJhfFont(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  std::stringstream contents;
  contents << file.rdbuf();
  const std::string text = contents.str();
  Reader reader{text};
  std::vector<JhfGlyph> glyphs;
  while (!reader.AtEnd()) {
    auto glyph = ReadGlyph(reader);
    if (!glyph) {
      error = path + ": malformed glyph record " + std::to_string(glyphs.size() + 1);
      return std::nullopt;
    }
    glyphs.push_back(std::move(*glyph));
  }
  return glyphs;
}

}  // namespace fontgen
