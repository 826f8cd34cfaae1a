// A text chunk of a PNG file: a key and its text, as the heightmaps carry their height range.
#pragma once

#include <string>

namespace png_images {

struct TextChunk {
  std::string key;
  std::string text;
};

}  // namespace png_images
