// A limit on the size of the files this process writes, which stops a write part way as a full
// disk does. While the object lives SIGXFSZ is ignored, so that a write past the limit fails with
// EFBIG instead of ending the process; Apply() sets the limit, Lift() and the object's end lift it.
#pragma once

#include <signal.h>
#include <sys/resource.h>

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &original_);
    limited_ = {bytes, original_.rlim_max};
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous_);
  }
  ~FileSizeLimit() {
    Lift();
    sigaction(SIGXFSZ, &previous_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  void Apply() const { setrlimit(RLIMIT_FSIZE, &limited_); }
  void Lift() const { setrlimit(RLIMIT_FSIZE, &original_); }

 private:
  rlimit original_{};
  rlimit limited_{};
  struct sigaction previous_ {};
};
