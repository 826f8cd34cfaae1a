// Vrchovar in a web page: runs the program on the browser host. The page (web/) shows how the run
// ended from the exit code and from what the program wrote to standard error.
#include <cstdio>
#include <string>

#include "app/main_program.h"
#include "host/web/web_host.h"

int main() {
  std::string error;
  std::unique_ptr<WebHost> host = WebHost::Open(error);
  if (!host) {
    std::fprintf(stderr, "vrchovar: cannot start in this page: %s\n", error.c_str());
    WebHost::EndRun(1);
  }
  const int exit_code = RunVrchovar(*host);
  host.reset();
  WebHost::EndRun(exit_code);
}
