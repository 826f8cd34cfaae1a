// The commands that need no display: render, export, import and thumbnail. Each reads its input,
// makes its output in memory and writes it in one step, so a failure leaves no file; in the batch
// form each input gets its own output, and one that fails leaves the others written.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "commands/command_line.h"

struct CommandOutcome {
  int exit_code = 0;
  std::vector<std::string> errors;  // a line for each failure, when exit_code is not 0
  std::vector<std::string> notes;   // lines that say how the work was done (import's range)
};

// Told after each input how many of them are done.
using CommandProgress = std::function<void(size_t done, size_t total)>;

CommandOutcome RunHeadlessCommand(const Command& command, const CommandProgress& progress = {});
