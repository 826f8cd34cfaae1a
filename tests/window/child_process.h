// Child processes of the real-window tests (the X server, the programs under test, the X tools):
// started with their own environment and working directory, their standard output read through a
// pipe, waited for with a deadline, and always killed and reaped when the object goes. A child
// also dies with the test process, so a crashed or killed test leaves nothing running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using Milliseconds = std::chrono::milliseconds;

// Where the child's standard error goes: the error path (or the test's own), nowhere (closed, as
// `2>&-` leaves it), or a pipe whose reader has gone (as `| head -n 1` leaves it once head ends).
enum class ErrorStream { Open, Closed, PipeWithoutReader };

struct ProcessOptions {
  std::vector<std::string> argv;  // argv[0] is the program, looked up in PATH
  std::vector<std::pair<std::string, std::string>> set_environment;
  std::vector<std::string> unset_environment;
  std::string working_directory;  // empty: the test's own
  std::string error_path;         // standard error goes to this file; empty: the test's own
  ErrorStream error_stream = ErrorStream::Open;
  int inherited_descriptor = -1;  // one more descriptor the child keeps open
};

class ChildProcess {
 public:
  // Starts the child; error says why when it could not be started.
  ChildProcess(const ProcessOptions& options, std::string& error);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // The next line of the child's standard output without its newline, or nothing when none came
  // within the timeout or the output ended.
  std::optional<std::string> ReadLine(Milliseconds timeout);
  // Everything the child writes to standard output until it closes it, within the timeout.
  std::string ReadAll(Milliseconds timeout);

  // The exit code, 128 + the signal number when a signal ended it, or nothing when it is still
  // running after the timeout.
  std::optional<int> WaitForExit(Milliseconds timeout);
  bool Running();
  void Signal(int signal_number);
  // Ends the child at once (SIGKILL) if it still runs, and reaps it.
  void Kill();

 private:
  bool FillBuffer(Milliseconds timeout);

  pid_t pid_ = -1;
  int output_descriptor_ = -1;
  std::string buffer_;
  std::optional<int> exit_code_;
};

struct ToolResult {
  std::optional<int> exit_code;  // nothing when the tool had to be killed at the timeout
  std::string output;

  bool Succeeded() const { return exit_code == 0; }
};

// Runs a command to its end, bounded by the timeout, with the given environment additions.
ToolResult RunTool(const std::vector<std::string>& argv,
                   const std::vector<std::pair<std::string, std::string>>& environment,
                   Milliseconds timeout);
