// On a POSIX host standard error stays where the caller put it: the terminal, a journal, a file.
#include "host/system/standard_error.h"

void KeepStandardError() {}
