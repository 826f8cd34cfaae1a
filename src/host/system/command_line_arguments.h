// The program's arguments as UTF-8, the program's own name left out. Windows hands main() its
// arguments in the ANSI code page, which has no room for most names; there they are read again
// from the wide command line.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> CommandLineArguments(int argc, char** argv);
