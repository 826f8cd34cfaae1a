// The range in the text chunks counts only when both ends are there, whole numbers, in order and
// within the heights a relief holds; otherwise the note says what was wrong with it.
#include "commands/heightmap_import.h"

#include <charconv>
#include <vector>

#include "commands/area_average.h"
#include "commands/command_input.h"
#include "host/frame/png_rows.h"

namespace {

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

std::string RangeText(HeightRange range) {
  return "heights " + std::to_string(range.lowest) + " to " + std::to_string(range.highest);
}

// The whole text must be the number: from_chars takes a leading minus but no plus sign or space,
// and the check of stop refuses a tail, as in "12m". Empty text and values too large for an int
// give nothing as well.
std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
  return value;
}

// The range the PNG names, or why there is none: the words for the note.
struct NamedRange {
  // Set only when the range is usable; otherwise why_not holds the words that ChooseRange puts
  // after the file's name.
  std::optional<HeightRange> range;
  std::string why_not;
};

NamedRange RangeInTexts(const std::vector<png_images::TextChunk>& texts) {
  const png_images::TextChunk* lowest = nullptr;
  const png_images::TextChunk* highest = nullptr;
  for (const png_images::TextChunk& chunk : texts) {
    // When a key is repeated, its last chunk counts.
    if (chunk.key == kLowestKey) lowest = &chunk;
    if (chunk.key == kHighestKey) highest = &chunk;
  }
  if (lowest == nullptr && highest == nullptr) return {std::nullopt, "names no height range"};
  // An end that is missing is quoted as empty, so a file with only the highest height 119 is
  // reported as '' to '119'.
  const std::string given = Quoted(lowest != nullptr ? lowest->text : "") + " to " +
                            Quoted(highest != nullptr ? highest->text : "");
  const std::optional<int> low = lowest != nullptr ? WholeNumber(lowest->text) : std::nullopt;
  const std::optional<int> high = highest != nullptr ? WholeNumber(highest->text) : std::nullopt;
  // Both ends must be known before they are compared, so the tests for a missing number come
  // first. NoHeight itself is refused, since a point at that value would count as having no
  // height. Equal ends pass, and every sample then maps to that one height.
  if (!low || !high || *low > *high || *low < -32768 || *high >= NoHeight) {
    return {std::nullopt, "names a broken height range, " + given};
  }
  return {HeightRange{*low, *high}, {}};
}

// The range used and the note that says which it is.
HeightRange ChooseRange(std::optional<HeightRange> given, const NamedRange& named,
                        const std::string& input, std::string& note) {
  // A range from the command line wins before the file's is looked at, so a broken range in the
  // file is then not mentioned.
  if (given) {
    note = "import: " + RangeText(*given) + ", from --range";
    return *given;
  }
  if (named.range) {
    note = "import: " + RangeText(*named.range) + ", the range " + Quoted(input) + " names";
    return *named.range;
  }
  note = "import: " + RangeText(kDefaultImportRange) + ", the default, as " + Quoted(input) + " " +
         named.why_not;
  return kDefaultImportRange;
}

}  // namespace

HeightmapImport ImportHeightmap(const std::string& input, std::optional<HeightRange> range) {
  HeightmapImport result;
  command_input::Source source;
  std::string error;
  if (!source.Open(input, error)) {
    result.error = "cannot read " + Quoted(input) + ": " + error;
    return result;
  }
  // Adapts the source to the reader: a nonzero code from ReadSome becomes false with the system's
  // words as the reason. It holds the source by reference, so the source must stay open until the
  // reading is over.
  const png_rows::ByteSource bytes = [&source](std::span<uint8_t> into, size_t& count,
                                               std::string& reason) {
    if (int failure = source.ReadSome(into, count)) {
      reason = file_system::ErrorText(failure);
      return false;
    }
    return true;
  };
  // Empty until on_size learns the picture's dimensions, so the size must be reported before the
  // first row; on_row uses the accumulator without a check.
  std::optional<AreaAccumulator> interior;
  const auto on_size = [&interior](const png_rows::Picture& picture) {
    interior.emplace(picture.width, picture.height, kInteriorSize, kInteriorSize);
  };
  // One call may bring only some of a row's pixels, x_step apart: with first_x 4 and x_step 8 the
  // samples belong to columns 4, 12 and 20. Each is added at its own place, so the passes of an
  // interlaced picture need no buffer for the whole picture.
  const auto on_row = [&interior](int y, int first_x, int x_step,
                                  std::span<const uint16_t> samples) {
    int x = first_x;
    for (uint16_t sample : samples) {
      interior->Add(x, y, sample);
      x += x_step;
    }
  };
  png_rows::Picture picture;
  if (!png_rows::ReadGrey16(bytes, on_size, on_row, picture, error)) {
    result.error = "cannot import " + Quoted(input) + ": " + error;
    return result;
  }
  // The range is chosen only after the whole read, because a PNG may carry its text chunks behind
  // the image data.
  const HeightRange used = ChooseRange(range, RangeInTexts(picture.texts), input, result.note);
  result.relief = ReliefFromHeightmap(interior->Result(), used);
  // Set last, so each earlier return leaves it false with the error filled in and no note.
  result.imported = true;
  return result;
}
