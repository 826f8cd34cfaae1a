// On a POSIX host the text goes to standard output.
#include <cstdio>

#include "host/system/text_output.h"

void ShowText(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}
