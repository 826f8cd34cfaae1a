// Windows has no such signal: a write past a quota fails as it is.
#include "host/system/file_size_signal.h"

void IgnoreFileSizeSignal() {}
