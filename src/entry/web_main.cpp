// Vrchovar in a web page: runs the program on the browser host. The page (web/) shows how the run
// ended from the exit code and from what the program wrote to standard error, and passes the
// language its user chose.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "app/main_program.h"
#include "host/web/web_files.h"
#include "host/web/web_host.h"
#include "state/language.h"

namespace {

// The language the page's user chose, passed as "--lang en" (the port's addition); Czech when
// none.
Language LanguageOfArguments(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) != "--lang") continue;
    if (const std::optional<Language> language = LanguageOfCode(argv[i + 1])) return *language;
  }
  return Language::Czech;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::unique_ptr<WebHost> host = WebHost::Open(error);
  if (!host) {
    std::fprintf(stderr, "vrchovar: cannot start in this page: %s\n", error.c_str());
    WebHost::EndRun(1);
  }
  web_files::KeepInBrowserStorage();
  const int exit_code = RunVrchovar(*host, {}, LanguageOfArguments(argc, argv));
  host.reset();
  WebHost::EndRun(exit_code);
}
