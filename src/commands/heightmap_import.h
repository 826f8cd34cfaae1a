// A relief from a PNG heightmap, read row by row from a file or standard input into the 42 x 42
// area means, so that memory stays small whatever size the picture declares. Black stands for
// the range's lowest height and white for its highest: the range given, else the one the PNG's
// text chunks name ("Height lowest", "Height highest"), else the default.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands/heightmap.h"
#include "state/relief.h"

inline constexpr std::string_view kLowestKey = "Height lowest";
inline constexpr std::string_view kHighestKey = "Height highest";

struct HeightmapImport {
  bool imported = false;
  Relief relief;
  std::string note;   // which range was used and why, one line
  std::string error;  // one line, when not imported
};

HeightmapImport ImportHeightmap(const std::string& input, std::optional<HeightRange> range);
