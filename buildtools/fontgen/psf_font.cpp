// PSF version 1: a 4-byte header (magic 36h 04h, mode, bytes per glyph), 256 or 512 glyphs of one
// byte per row, then, when the mode says so, a Unicode table: for each glyph its code points as
// 16-bit little-endian values, FFFEh before multi-code-point sequences, FFFFh at the end.
#include "psf_font.h"

#include <zlib.h>

#include <array>
#include <cstddef>

namespace fontgen {
namespace {

constexpr uint8_t kMagic0 = 0x36;
constexpr uint8_t kMagic1 = 0x04;
constexpr uint8_t kMode512 = 0x01;
constexpr uint8_t kModeHasTable = 0x02;
constexpr uint8_t kModeHasSequences = 0x04;
constexpr char16_t kSequenceStart = 0xFFFE;
constexpr char16_t kGlyphEnd = 0xFFFF;

std::optional<std::vector<uint8_t>> ReadGzipFile(const std::string& path, std::string& error) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  std::vector<uint8_t> data;
  std::array<uint8_t, 65536> chunk{};
  int got = 0;
  while ((got = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0) {
    data.insert(data.end(), chunk.begin(), chunk.begin() + got);
  }
  gzclose(file);
  if (got < 0) {
    error = "cannot decompress " + path;
    return std::nullopt;
  }
  return data;
}

// Reads the Unicode table; single code points map to their glyph, sequences are skipped.
bool ReadUnicodeTable(const std::vector<uint8_t>& data, size_t offset, PsfFont& font) {
  size_t glyph = 0;
  bool in_sequence = false;
  while (glyph < font.glyphs.size()) {
    if (offset + 2 > data.size()) return false;
    const auto value = static_cast<char16_t>(data[offset] | (data[offset + 1] << 8));
    offset += 2;
    if (value == kGlyphEnd) {
      ++glyph;
      in_sequence = false;
    } else if (value == kSequenceStart) {
      in_sequence = true;
    } else if (!in_sequence) {
      font.glyph_of.emplace(value, glyph);
    }
  }
  return true;
}

}  // namespace

const std::vector<uint8_t>* PsfFont::Find(char32_t unicode) const {
  const auto found = glyph_of.find(unicode);
  return found == glyph_of.end() ? nullptr : &glyphs[found->second];
}

std::optional<PsfFont> LoadPsfFont(const std::string& path, std::string& error) {
  const auto data = ReadGzipFile(path, error);
  if (!data) return std::nullopt;
  if (data->size() < 4 || (*data)[0] != kMagic0 || (*data)[1] != kMagic1) {
    error = path + " is not a PSF version 1 font";
    return std::nullopt;
  }
  const uint8_t mode = (*data)[2];
  PsfFont font;
  font.height = (*data)[3];
  const size_t count = (mode & kMode512) != 0 ? 512 : 256;
  const size_t glyph_bytes = static_cast<size_t>(font.height);
  if (data->size() < 4 + count * glyph_bytes) {
    error = path + " is too short for its glyphs";
    return std::nullopt;
  }
  for (size_t index = 0; index < count; ++index) {
    const auto first = data->begin() + static_cast<std::ptrdiff_t>(4 + index * glyph_bytes);
    font.glyphs.emplace_back(first, first + static_cast<std::ptrdiff_t>(glyph_bytes));
  }
  if ((mode & (kModeHasTable | kModeHasSequences)) == 0) {
    error = path + " has no Unicode table";
    return std::nullopt;
  }
  if (!ReadUnicodeTable(*data, 4 + count * glyph_bytes, font)) {
    error = path + " has a truncated Unicode table";
    return std::nullopt;
  }
  return font;
}

}  // namespace fontgen
