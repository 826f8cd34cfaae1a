// On a POSIX host the text goes to standard output.
#include <cstdio>

#include "host/system/text_output.h"

bool ShowText(std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written && std::ferror(stdout) == 0;
}
