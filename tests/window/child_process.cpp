// Child processes of the real-window tests: fork and exec with a prepared environment, a pipe for
// standard output, bounded waits, and SIGKILL on every path out.
#include "window/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

// Starts a program through fork and exec, collects its standard output through a pipe, and turns
// its end into one exit code. Everything the child needs is built before the fork, so the forked
// side only rearranges descriptors and execs. Output passes from the pipe through FillBuffer into
// buffer_, from which ReadLine and ReadAll take it. WaitForExit stores the decoded status in
// exit_code_, and Running, Signal and Kill go through it, so a process already reaped is not
// signalled.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr Milliseconds kReapStep{5};

// Inherited entries whose name is set or unset by the options are dropped first, then the set ones
// are appended, so PATH=/bin with PATH set to /x leaves just PATH=/x. A name in both lists ends up
// set.
std::vector<std::string> ChildEnvironment(const ProcessOptions& options) {
  std::vector<std::string> environment;
  auto overridden = [&options](const std::string& entry) {
    std::string name = entry.substr(0, entry.find('='));
    for (const auto& [set_name, value] : options.set_environment) {
      if (name == set_name) return true;
    }
    return std::find(options.unset_environment.begin(), options.unset_environment.end(), name) !=
           options.unset_environment.end();
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!overridden(*entry)) environment.emplace_back(*entry);
  }
  for (const auto& [name, value] : options.set_environment)
    environment.push_back(name + "=" + value);
  return environment;
}

// The result points into the given strings and ends with the null that exec expects; the strings
// must outlive it and stay unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(const ProcessOptions& options, pid_t parent, int output_write,
                            int error_write, char** argv, char** envp,
                            const char* working_directory) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent died before prctl took effect, no death signal would come; a changed parent id
  // reveals that.
  if (getppid() != parent) _exit(127);
  // The copy made by dup2 does not carry close-on-exec, so it survives the exec while the original
  // pipe end closes.
  dup2(output_write, STDOUT_FILENO);
  if (error_write >= 0) dup2(error_write, STDERR_FILENO);
  int in = open("/dev/null", O_RDONLY);
  if (in >= 0) dup2(in, STDIN_FILENO);
  // When open returned 0, 1 or 2 the descriptor is itself a standard stream and stays open.
  if (in > STDERR_FILENO) close(in);
  // Closed only after /dev/null was opened: with 2 already free, open could have returned it and
  // standard error would not be closed.
  if (options.error_stream == ErrorStream::Closed) close(STDERR_FILENO);
  if (options.inherited_descriptor >= 0) {
    int flags = fcntl(options.inherited_descriptor, F_GETFD);
    // Descriptor flags belong to the process, so clearing this one in the child leaves the
    // parent's descriptor as it was.
    fcntl(options.inherited_descriptor, F_SETFD, flags & ~FD_CLOEXEC);
  }
  if (working_directory != nullptr && chdir(working_directory) != 0) _exit(127);
  // The search for the program uses PATH of the calling process, not the one in envp. A failed
  // exec shows up as exit code 127, with Started() still true.
  execvpe(argv[0], argv, envp);
  _exit(127);
}

// A child ended by SIGKILL (9) gives 137, as a shell would report it.
int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

ChildProcess::ChildProcess(const ProcessOptions& options, std::string& error) {
  std::vector<std::string> arguments = options.argv;
  std::vector<std::string> environment = ChildEnvironment(options);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  const char* working_directory =
      options.working_directory.empty() ? nullptr : options.working_directory.c_str();

  int error_write = -1;
  if (options.error_stream == ErrorStream::PipeWithoutReader) {
    int error_ends[2];
    if (pipe2(error_ends, O_CLOEXEC) != 0) {
      error = std::string("pipe: ") + std::strerror(errno);
      return;
    }
    // With the only read end closed before the fork, the child's writes to standard error find a
    // pipe without a reader.
    close(error_ends[0]);
    error_write = error_ends[1];
  } else if (options.error_stream == ErrorStream::Open && !options.error_path.empty()) {
    error_write = open(options.error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (error_write < 0) {
      error = options.error_path + ": " + std::strerror(errno);
      return;
    }
  }
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    if (error_write >= 0) close(error_write);
    return;
  }
  int output_read = pipe_ends[0];
  int output_write = pipe_ends[1];

  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    ExecChild(options, parent, output_write, error_write, argv.data(), envp.data(),
              working_directory);
  }
  // The parent must give up its write end, or the pipe would never report its end after the child
  // exits.
  close(output_write);
  if (error_write >= 0) close(error_write);
  if (pid < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    close(output_read);
    return;
  }
  pid_ = pid;
  output_descriptor_ = output_read;
}

ChildProcess::~ChildProcess() {
  Kill();
  if (output_descriptor_ >= 0) close(output_descriptor_);
}

// False means timeout, end of output or failure alike. At the end the descriptor is closed and set
// to -1, so later calls return at once and the destructor does not close it again.
bool ChildProcess::FillBuffer(Milliseconds timeout) {
  if (output_descriptor_ < 0) return false;
  pollfd descriptor{output_descriptor_, POLLIN, 0};
  int ready = poll(&descriptor, 1, static_cast<int>(timeout.count()));
  if (ready <= 0) return false;
  char chunk[4096];
  ssize_t count = read(output_descriptor_, chunk, sizeof chunk);
  if (count <= 0) {
    close(output_descriptor_);
    output_descriptor_ = -1;
    return false;
  }
  buffer_.append(chunk, static_cast<size_t>(count));
  return true;
}

std::optional<std::string> ChildProcess::ReadLine(Milliseconds timeout) {
  Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    size_t newline = buffer_.find('\n');
    if (newline != std::string::npos) {
      std::string line = buffer_.substr(0, newline);
      buffer_.erase(0, newline + 1);
      return line;
    }
    auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now());
    // A negative timeout would make poll wait without limit, so an expired deadline stops here. An
    // unfinished last line stays in buffer_ for ReadAll.
    if (left.count() <= 0 || !FillBuffer(left)) return std::nullopt;
  }
}

std::string ChildProcess::ReadAll(Milliseconds timeout) {
  Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || !FillBuffer(left)) break;
  }
  std::string all = std::move(buffer_);
  buffer_.clear();
  return all;
}

std::optional<int> ChildProcess::WaitForExit(Milliseconds timeout) {
  // A child can be reaped only once, so later calls answer from the stored code.
  if (exit_code_ || pid_ <= 0) return exit_code_;
  Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    pid_t reaped = waitpid(pid_, &status, WNOHANG);
    if (reaped == pid_) {
      exit_code_ = DecodeStatus(status);
      return exit_code_;
    }
    if (reaped < 0 || Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kReapStep);
  }
}

bool ChildProcess::Running() {
  // A zero timeout makes a single waitpid attempt, which also reaps a child that has just ended.
  return pid_ > 0 && !WaitForExit(Milliseconds{0});
}

void ChildProcess::Signal(int signal_number) {
  if (Running()) kill(pid_, signal_number);
}

void ChildProcess::Kill() {
  if (!Running()) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // This wait has no deadline, as SIGKILL cannot be caught or ignored.
  if (waitpid(pid_, &status, 0) == pid_) exit_code_ = DecodeStatus(status);
}

ToolResult RunTool(const std::vector<std::string>& argv,
                   const std::vector<std::pair<std::string, std::string>>& environment,
                   Milliseconds timeout) {
  ProcessOptions options;
  options.argv = argv;
  options.set_environment = environment;
  std::string error;
  ChildProcess tool(options, error);
  ToolResult result;
  if (!tool.Started()) {
    result.output = error;
    return result;
  }
  // Reading and waiting share one deadline: of 5000 ms, 3000 spent reading leave 2000 for the
  // exit. A tool still running then leaves exit_code empty and is killed by the destructor of
  // tool.
  Clock::time_point deadline = Clock::now() + timeout;
  result.output = tool.ReadAll(timeout);
  auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now());
  result.exit_code = tool.WaitForExit(std::max(left, Milliseconds{0}));
  return result;
}
