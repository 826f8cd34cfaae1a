// Vrchovar: an editor and viewer of terrain reliefs. Reads the command line, then opens the window
// and runs the program in it, or runs a command that needs no display.
#include <cstdio>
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

int UsageError(const std::string& message) {
  std::fprintf(stderr, "vrchovar: %s\n%.*s", TerminalSafe(message).c_str(),
               static_cast<int>(UsageText().size()), UsageText().data());
  ShowWhereUnseen(message);
  return kUsageError;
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
  switch (command.kind) {
    case CommandKind::Help:
      ShowText(UsageText());
      return 0;
    case CommandKind::Version:
      ShowText(VersionText());
      return 0;
    case CommandKind::Run:
      return RunEditor(command.place, command.language);
    default: {
      const CommandOutcome outcome = RunHeadlessCommand(command);
      if (outcome.exit_code != 0)
        std::fprintf(stderr, "vrchovar: %s\n", TerminalSafe(outcome.error).c_str());
      return outcome.exit_code;
    }
  }
}
