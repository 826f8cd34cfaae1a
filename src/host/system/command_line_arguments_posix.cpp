// On a POSIX host the arguments are the bytes the caller passed, UTF-8 on any current system.
#include "host/system/command_line_arguments.h"

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return {argv + (argc > 0 ? 1 : 0), argv + argc};
}
