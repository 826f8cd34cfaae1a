// On a POSIX host standard error stays where the caller put it: the terminal, a journal, a file;
// what it reaches is the caller's choice.
#include "host/system/standard_error.h"

#include <unistd.h>

void KeepStandardError() {}

void ShowWhereUnseen(std::string_view /*line*/) {}

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}
