// Vrchovar: an editor and viewer of terrain reliefs. Reads the command line, then opens the window
// and runs the program in it, or runs a command that needs no display.
#include <cstddef>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_program.h"
#include "commands/command_line.h"
#include "commands/headless_commands.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_host_display_loss.h"
#include "host/sdl/sdl_host_end_signals.h"
#include "host/sdl/sdl_host_streams.h"
#include "host/system/command_line_arguments.h"
#include "host/system/file_size_signal.h"
#include "host/system/file_system.h"
#include "host/system/standard_error.h"
#include "host/system/start_place.h"
#include "host/system/text_output.h"
#include "safeguards/recovery.h"
#include "safeguards/terminal_text.h"

namespace {

constexpr int kUsageError = 2;

// Runs on the signal watch when the run could not end its own way (the display stopped answering
// while the program waited on it): an unsaved relief is kept for recovery before the process goes.
void KeepReliefBeforeForcedEnd() {
  recovery::KeepBeforeForcedEnd();
}

// Runs when the display went away under the run: the relief is kept with no call to the display,
// and the words say where it went, for the one line that ends the program.
std::string KeepReliefOfLostDisplay() {
  const recovery::Kept kept = recovery::KeepQuietlyBeforeEnd();
  if (!kept.needed) return "the relief had no unsaved changes";
  if (kept.error != 0) {
    return "the relief could not be kept anywhere: " + file_system::ErrorText(kept.error);
  }
  return "relief kept for recovery in " + TerminalSafe(kept.path);
}

// A failure of the start that the user must read: one line on standard error, and where that
// reaches nobody (a window program started from the desktop on Windows), in a message box.
void StartFailed(const std::string& message) {
  std::fprintf(stderr, "vrchovar: %s\n", TerminalSafe(message).c_str());
  ShowWhereUnseen(message);
}

// Batches of more files than this show their progress on a terminal.
constexpr size_t kFilesWithoutProgress = 3;

void PrintLine(const std::string& line) {
  std::fprintf(stderr, "vrchovar: %s\n", TerminalSafe(line).c_str());
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "vrchovar: %s\n%.*s", TerminalSafe(message).c_str(),
               static_cast<int>(UsageHint().size()), UsageHint().data());
  ShowWhereUnseen(message);
  return kUsageError;
}

// The usage or the version on standard output; a failed write is a failure too.
int Show(std::string_view text) {
  if (ShowText(text)) return 0;
  PrintLine("cannot write to standard output");
  return 1;
}

// "3/40" on one line of the terminal, written over as the batch goes on.
void ShowProgress(size_t done, size_t total) {
  std::fprintf(stderr, "\rvrchovar: %zu/%zu%s", done, total, done == total ? "\n" : "");
}

int RunCommand(const Command& command) {
  const bool progress = command.inputs.size() > kFilesWithoutProgress && StandardErrorIsTerminal();
  const CommandOutcome outcome = RunHeadlessCommand(command, progress ? ShowProgress : nullptr);
  for (const std::string& note : outcome.notes) PrintLine(note);
  for (const std::string& error : outcome.errors) PrintLine(error);
  return outcome.exit_code;
}

int RunEditor(const std::string& argument, Language language) {
  sdl_host::WatchEndSignals(KeepReliefBeforeForcedEnd);
  sdl_host::OnDisplayLoss(KeepReliefOfLostDisplay);
  StartPlace place;
  std::string error;
  if (!argument.empty()) {
    if (!FindStartPlace(argument, place, error)) return UsageError(error);
    if (!EnterFolder(place.folder, error)) {
      StartFailed(error);
      return 1;
    }
  }
  std::unique_ptr<Host> host = OpenSdlHost(error);
  if (!host) {
    StartFailed("cannot open a window: " + error);
    return 1;
  }
  const int exit_code = RunVrchovar(*host, place.relief, language);
  sdl_host::RunEnded();
  host.reset();
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  sdl_host::MakeStandardStreamsSafe();
  KeepStandardError();
  IgnoreFileSizeSignal();
  const std::vector<std::string> given = CommandLineArguments(argc, argv);
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  if (!parsed.command) return UsageError(parsed.error);
  const Command& command = *parsed.command;
  try {
    switch (command.kind) {
      case CommandKind::Help:
        return Show(UsageText());
      case CommandKind::Version:
        return Show(VersionText());
      case CommandKind::Run:
        return RunEditor(command.place, command.language);
      default:
        return RunCommand(command);
    }
  } catch (const std::bad_alloc&) {
    PrintLine("out of memory");
    return 1;
  }
}
