// The font step of the build: reads the 8 x 8 and 8 x 16 console fonts and the stroked font and
// writes them as C++ tables (the definitions that platform/fonts.h declares). Each bitmap size
// takes a list of fonts in order of preference: a glyph comes from the first font that has it.
//
//   vrchovar_fontgen --small 8x8.psf.gz... --console 8x16.psf.gz... --stroked font.jhf
//                    --output fonts.cpp
#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cp437.h"
#include "jhf_font.h"
#include "platform/fonts.h"
#include "psf_font.h"

namespace fontgen {
namespace {

using fonts::kStrokeFirstCode;
using fonts::kStrokeGlyphCount;
// H's place in the glyph list, where entry 0 stands for kStrokeFirstCode; if that code were 32, H
// (72) would be entry 40.
constexpr size_t kCapitalH = 'H' - kStrokeFirstCode;

// The 256 glyphs of the PC character set, each `height` rows, from the first font that has the
// code's Unicode value; a code that no font has stays blank.
void WriteBitmapFont(std::ostream& out, const std::vector<PsfFont>& fonts, int height,
                     const char* name) {
  out << "const uint8_t " << name << "[256][" << height << "] = {\n";
  for (int code = 0; code < 256; ++code) {
    const char32_t unicode = Cp437ToUnicode(static_cast<uint8_t>(code));
    // Points into a font of the caller's list, so no glyph is copied; null until a font has the
    // character.
    const std::vector<uint8_t>* rows = nullptr;
    for (const PsfFont& font : fonts) {
      // Once rows is set the later fonts are not asked, which makes the list's order the order of
      // preference. Code 0 maps to 0 and is not looked up, so it stays blank whatever the fonts
      // hold.
      if (rows == nullptr && unicode != 0) rows = font.Find(unicode);
    }
    out << "    {";
    for (int row = 0; row < height; ++row) {
      // Both arms are int, so a row prints as a decimal number; a bare uint8_t would go to the
      // stream as a character. The index is unchecked and relies on LoadPsfFonts having compared
      // the font's height.
      out << (row == 0 ? "" : ", ")
          << (rows == nullptr ? 0 : int{(*rows)[static_cast<size_t>(row)]});
    }
    out << "},  // " << code << "\n";
  }
  out << "};\n\n";
}

// Fills two tables in one pass: each glyph's entry holds its extent, the index of its first point
// and its point count, and all points lie end to end in the second table. Glyphs of 0, 8 and 5
// points start at 0, 0 and 8.
void WriteStrokedFont(std::ostream& out, const std::vector<JhfGlyph>& glyphs) {
  std::ostringstream table;
  std::ostringstream points;
  size_t first_point = 0;
  for (int index = 0; index < kStrokeGlyphCount; ++index) {
    const auto position = static_cast<size_t>(index);
    const JhfGlyph empty;
    // A font with too few glyphs is filled up with empty ones, and glyphs beyond kStrokeGlyphCount
    // are dropped, so the table has exactly its declared length.
    const JhfGlyph& glyph = position < glyphs.size() ? glyphs[position] : empty;
    table << "    {" << glyph.left << ", " << glyph.right << ", " << first_point << ", "
          << glyph.points.size() << "},  // " << index + kStrokeFirstCode << "\n";
    for (const JhfPoint& point : glyph.points) {
      points << "    {" << point.x << ", " << point.y << ", " << (point.pen_down ? "true" : "false")
             << "},\n";
    }
    first_point += glyph.points.size();
  }
  // An array of unknown bound needs at least one initializer, so a font without points gets one
  // default entry that no glyph counts.
  if (first_point == 0) points << "    {},\n";
  out << "const StrokeGlyph kStrokeGlyphs[kStrokeGlyphCount] = {\n" << table.str() << "};\n\n";
  out << "const StrokePoint kStrokePoints[] = {\n" << points.str() << "};\n\n";
}

// The capitals' height, taken from the letter H.
void WriteStrokeMetrics(std::ostream& out, const std::vector<JhfGlyph>& glyphs) {
  // Both stay 0 when the font ends before H or its H has no points; the test also keeps
  // minmax_element from returning end iterators, which must not be dereferenced.
  int top = 0;
  int bottom = 0;
  if (glyphs.size() > kCapitalH && !glyphs[kCapitalH].points.empty()) {
    const auto& points = glyphs[kCapitalH].points;
    const auto [lowest, highest] =
        std::minmax_element(points.begin(), points.end(),
                            [](const JhfPoint& a, const JhfPoint& b) { return a.y < b.y; });
    // y grows downwards, so the smallest y is the top: an H running from -12 to 9 gives a cap top
    // of -12 and a baseline of 9.
    top = lowest->y;
    bottom = highest->y;
  }
  out << "const int8_t kStrokeCapTop = " << top << ";\n";
  out << "const int8_t kStrokeBaseline = " << bottom << ";\n\n";
}

struct Arguments {
  std::vector<std::string> small_fonts;
  std::vector<std::string> console_fonts;
  std::string stroked_font;
  std::string output;
};

// Takes strict option and value pairs, so each font needs its own --small or --console. Those two
// add to their lists in the order given, while a repeated --stroked or --output replaces the
// earlier value.
std::optional<Arguments> ParseArguments(int argc, char** argv) {
  Arguments arguments;
  for (int index = 1; index + 1 < argc; index += 2) {
    const std::string option = argv[index];
    const std::string value = argv[index + 1];
    if (option == "--small") {
      arguments.small_fonts.push_back(value);
    } else if (option == "--console") {
      arguments.console_fonts.push_back(value);
    } else if (option == "--stroked") {
      arguments.stroked_font = value;
    } else if (option == "--output") {
      arguments.output = value;
    } else {
      return std::nullopt;
    }
  }
  // The program name plus pairs makes argc odd, at least 9 here; an even argc means a last option
  // without its value, which the loop passes over.
  const bool complete = argc % 2 == 1 && !arguments.small_fonts.empty() &&
                        !arguments.console_fonts.empty() && !arguments.stroked_font.empty() &&
                        !arguments.output.empty();
  return complete ? std::optional(arguments) : std::nullopt;
}

// Every font of the list, each `height` rows high.
std::optional<std::vector<PsfFont>> LoadPsfFonts(const std::vector<std::string>& paths, int height,
                                                 std::string& error) {
  std::vector<PsfFont> fonts;
  for (const std::string& path : paths) {
    auto font = LoadPsfFont(path, error);
    if (!font) return std::nullopt;
    // WriteBitmapFont reads exactly this many rows from each glyph, so a font of another height
    // must not get through.
    if (font->height != height) {
      error = path + " is not " + std::to_string(height) + " rows high";
      return std::nullopt;
    }
    fonts.push_back(std::move(*font));
  }
  return fonts;
}

// Returns 2 for bad arguments, 1 when a font cannot be loaded or the output cannot be written, and
// 0 on success.
int Run(int argc, char** argv) {
  const auto arguments = ParseArguments(argc, argv);
  if (!arguments) {
    std::cerr << "usage: vrchovar_fontgen --small FONT8X8.psf.gz... --console FONT8X16.psf.gz... "
                 "--stroked FONT.jhf --output FONTS.cpp\n";
    return 2;
  }
  std::string error;
  const auto small = LoadPsfFonts(arguments->small_fonts, 8, error);
  // Each load runs only if the one before succeeded, so error keeps the first failure's reason and
  // a value in stroked implies one in small and console.
  const auto console = small ? LoadPsfFonts(arguments->console_fonts, 16, error) : std::nullopt;
  const auto stroked = console ? LoadJhfFont(arguments->stroked_font, error) : std::nullopt;
  if (!stroked) {
    std::cerr << "vrchovar_fontgen: " << error << "\n";
    return 1;
  }
  // The text is built in memory and the output opened only after every font has loaded, so a bad
  // font leaves an existing output file untouched.
  std::ostringstream out;
  out << "// Generated by vrchovar_fontgen from Debian's font packages; not to be edited.\n"
      << "#include \"platform/fonts.h\"\n\nnamespace fonts {\n\n";
  WriteBitmapFont(out, *small, 8, "kDefault8x8");
  WriteBitmapFont(out, *console, 16, "kConsole8x16");
  WriteStrokedFont(out, *stroked);
  WriteStrokeMetrics(out, *stroked);
  out << "}  // namespace fonts\n";
  std::ofstream file(arguments->output, std::ios::binary);
  file << out.str();
  // A failed open or write leaves the stream in a failed state, so this one test after flushing
  // the buffer catches both.
  if (!file.flush()) {
    std::cerr << "vrchovar_fontgen: cannot write " << arguments->output << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace fontgen

int main(int argc, char** argv) {
  return fontgen::Run(argc, argv);
}
