// Descriptors 0 to 2 opened on /dev/null when closed, and SIGPIPE and SIGXFSZ ignored, so that a
// failed write to standard error, a closed pipe or a write past the file size limit (ulimit -f)
// is only a failed write.
#include "host/sdl/sdl_host_streams.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace sdl_host {

void MakeStandardStreamsSafe() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1) continue;
    // The lowest free number is the closed one: every lower one is open by now.
    const int opened = open("/dev/null", O_RDWR);
    if (opened != descriptor && opened >= 0) close(opened);
  }
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace sdl_host
