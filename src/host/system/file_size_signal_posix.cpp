// SIGXFSZ ignored, so that the write returns EFBIG.
#include <signal.h>

#include "host/system/file_size_signal.h"

void IgnoreFileSizeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}
