// On Windows the arguments come from the wide command line, split by the system's own rules and
// turned into UTF-8.
#include <windows.h>

#include <shellapi.h>

#include "host/system/command_line_arguments.h"
#include "host/system/wide_text.h"

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return {argv + (argc > 0 ? 1 : 0), argv + argc};
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}
