// A small JSON reader for the benchmark results: the whole document into a tree of values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct Json {
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };
  Type type = Type::kNull;
  bool boolean = false;
  double number = 0;
  std::string string{};
  std::vector<Json> items{};
  std::vector<std::pair<std::string, Json>> members{};

  // The member of this object with that key, or nullptr.
  const Json* Find(std::string_view key) const;
  // The member's string, or empty when it is missing or no string.
  std::string StringAt(std::string_view key) const;
};

// The document, or nothing when the text is not well-formed JSON.
std::optional<Json> ParseJson(std::string_view text);
