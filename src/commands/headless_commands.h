// The commands that need no display: render, export, import and thumbnail. Each reads its input
// whole, makes its output in memory and writes it in one step, so a failure leaves no file.
#pragma once

#include <string>

#include "commands/command_line.h"

struct CommandOutcome {
  int exit_code = 0;
  std::string error;  // one line, when exit_code is not 0
};

CommandOutcome RunHeadlessCommand(const Command& command);
