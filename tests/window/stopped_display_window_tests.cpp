// A display that stops answering (its server stopped with SIGSTOP, as a hung or suspended X server
// is): SIGTERM still ends the program, with exit code 0, whether the program was in its main loop
// or still starting, blocked on the display. The waits are bounded; the program's own bound is
// half a second after the signal. An edited relief is kept in the recovery folder even so.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "state/relief.h"
#include "support/program_run.h"
#include "window/window_harness.h"
#include "window/window_test.h"

namespace {

// Well above the program's own half second, for a loaded machine and the sanitizers.
constexpr Milliseconds kEndAfterSignal{5'000};

// Stops the server for the life of the object.
class StoppedServer {
 public:
  explicit StoppedServer(XServer& server) : server_(server) { server_.Signal(SIGSTOP); }
  ~StoppedServer() { server_.Signal(SIGCONT); }
  StoppedServer(const StoppedServer&) = delete;
  StoppedServer& operator=(const StoppedServer&) = delete;

 private:
  XServer& server_;
};

// Whether the process has a handler of its own for the signal, from its status in /proc.
bool Catches(pid_t pid, int signal_number) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with("SigCgt:")) continue;
    const uint64_t caught = std::stoull(line.substr(7), nullptr, 16);
    return (caught >> (signal_number - 1) & 1) != 0;
  }
  return false;
}

// Waits, bounded, until a starting program has its handler for the signal in place: before that
// the signal would end it as it ends any process.
bool WaitUntilCatching(pid_t pid, int signal_number) {
  const auto deadline = std::chrono::steady_clock::now() + kWindowTimeout;
  while (!Catches(pid, signal_number)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(Milliseconds{20});
  }
  return true;
}

// Stops the server, lets the program keep drawing and waiting on the display until it blocks
// there, then sends SIGTERM; the program's exit code, if it ended in time.
std::optional<int> SigtermWhileTheDisplayIsStopped(XServer& server, ProgramWindow& program) {
  const StoppedServer stopped(server);
  std::this_thread::sleep_for(Milliseconds{300});
  program.Signal(SIGTERM);
  return program.WaitForExit(kEndAfterSignal);
}

using WindowStoppedDisplay = WindowTest;

TEST_F(WindowStoppedDisplay, SigtermEndsTheProgramInItsMainLoop) {
  ProgramWindow* program = Launch(VRCHOVAR_PROGRAM_PATH);
  ASSERT_TRUE(program);
  ASSERT_TRUE(program->Key("space"));
  EXPECT_EQ(SigtermWhileTheDisplayIsStopped(*server_, *program), 0);
}

TEST_F(WindowStoppedDisplay, SigtermKeepsAnEditedReliefForRecovery) {
  ScratchStateHome state_home;
  ProgramWindow* program = Launch(VRCHOVAR_PROGRAM_PATH);
  ASSERT_TRUE(program);
  ASSERT_TRUE(program->Key("space"));
  ASSERT_TRUE(program->Key("r"));
  std::this_thread::sleep_for(Milliseconds{300});
  EXPECT_EQ(SigtermWhileTheDisplayIsStopped(*server_, *program), 0);
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(state_home.RecoveryFolder())) {
    kept.push_back(entry.path());
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0].filename().string().ends_with("-quit.rds")) << kept[0];
  EXPECT_EQ(std::filesystem::file_size(kept[0]), ReliefFileSize);
}

TEST_F(WindowStoppedDisplay, SigtermEndsAStartThatWaitsForTheDisplay) {
  server_ = StartXServer();
  ASSERT_TRUE(server_);
  std::optional<int> exit_code;
  {
    StoppedServer stopped(*server_);
    ProgramWindow program(*server_, VRCHOVAR_PROGRAM_PATH);
    ASSERT_TRUE(program.Started()) << program.Error();
    ASSERT_TRUE(WaitUntilCatching(program.ProcessId(), SIGTERM));
    // On to its wait for the stopped display.
    std::this_thread::sleep_for(Milliseconds{500});
    program.Signal(SIGTERM);
    exit_code = program.WaitForExit(kEndAfterSignal);
  }
  EXPECT_EQ(exit_code, 0);
}

}  // namespace
