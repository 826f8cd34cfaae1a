// The window probe: a small test-only program on the real window host and the platform layer. It
// shows the text console with known text, reports every code ReadKey gives on a line of its own,
// and on command shows each graphics screen with known primitives (probe_layout.h), reports the
// mouse, or ends.
#include <cstdio>
#include <memory>
#include <string>

#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_host_end_signals.h"
#include "host/sdl/sdl_host_streams.h"
#include "platform/console.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/runtime.h"
#include "window/probe_layout.h"

namespace {

void Report(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void ShowTextConsole() {
  ClrScr();
  for (int row = 0; row < console::kRows; ++row) {
    std::string line;
    for (const probe::CellRun& run : probe::kTextBlocks) {
      if (run.row != row) continue;
      if (line.size() < static_cast<size_t>(run.column + run.count)) {
        line.resize(static_cast<size_t>(run.column + run.count), ' ');
      }
      line.replace(static_cast<size_t>(run.column), static_cast<size_t>(run.count),
                   static_cast<size_t>(run.count), static_cast<char>(probe::kFullBlock));
    }
    if (row == 0) line.resize(probe::kTitleColumn, ' ');
    if (row == 0) line.append(probe::kTitle);
    // The last row without a line break, so the console does not scroll.
    if (row + 1 < console::kRows) {
      WriteLn(line);
    } else {
      Write(line);
    }
  }
}

void DrawLayout(const probe::GraphicsLayout& layout) {
  ClearDevice();
  for (const probe::Bar& bar : layout.bars) {
    SetFillStyle(SolidFill, bar.colour);
    Bar(static_cast<int16_t>(bar.x1), static_cast<int16_t>(bar.y1), static_cast<int16_t>(bar.x2),
        static_cast<int16_t>(bar.y2));
  }
  SetColor(layout.line.colour);
  Line(static_cast<int16_t>(layout.line.x1), static_cast<int16_t>(layout.line.y1),
       static_cast<int16_t>(layout.line.x2), static_cast<int16_t>(layout.line.y2));
  SetColor(layout.text_colour);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(static_cast<int16_t>(layout.text_x), static_cast<int16_t>(layout.text_y), probe::kText);
  Report(std::string(probe::kScreenReport) + " " + std::to_string(GetMaxX() + 1) + " " +
         std::to_string(GetMaxY() + 1));
}

void ShowEditScreen() {
  CloseGraph();
  int16_t driver = Detect;
  int16_t mode = 0;
  InitGraph(driver, mode, "");
  if (GraphResult() != grOk) Halt(2);
  DrawLayout(probe::kEditLayout);
}

void ShowViewScreen() {
  CloseGraph();
  int16_t driver = InstallUserDriver("svga256", nullptr);
  int16_t mode = 4;
  InitGraph(driver, mode, "");
  if (GraphResult() != grOk) Halt(2);
  DrawLayout(probe::kViewLayout);
}

void ShowText() {
  CloseGraph();
  ShowTextConsole();
}

void ReportMouse() {
  Registers registers;
  registers.AX = 3;
  Intr(MouseInterrupt, registers);
  Report(std::string(probe::kMouseReport) + " " + std::to_string(registers.CX) + " " +
         std::to_string(registers.DX) + " " + std::to_string(registers.BX));
}

// Reads and reports keys until Esc; the second code of an extended key is never a command.
void RunProbe() {
  Registers reset;
  Intr(MouseInterrupt, reset);
  ShowTextConsole();
  bool second_code_next = false;
  for (;;) {
    uint8_t code = ReadKey();
    Report(std::to_string(code));
    if (second_code_next) {
      second_code_next = false;
      continue;
    }
    switch (code) {
      case 0:
        second_code_next = true;
        break;
      case probe::kEditScreenKey:
        ShowEditScreen();
        break;
      case probe::kViewScreenKey:
        ShowViewScreen();
        break;
      case probe::kTextScreenKey:
        ShowText();
        break;
      case probe::kMouseReportKey:
        ReportMouse();
        break;
      case probe::kExitKey:
        return;
      default:
        break;
    }
  }
}

}  // namespace

int main() {
  // The process as the program sets it up: the end signals end the probe as they end the program.
  sdl_host::MakeStandardStreamsSafe();
  sdl_host::WatchEndSignals([] {});
  std::string error;
  std::unique_ptr<Host> host = OpenSdlHost(error);
  if (!host) {
    std::fprintf(stderr, "vrchovar_window_probe: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  pc::PowerOn(*host);
  int exit_code = 0;
  try {
    RunProbe();
  } catch (const ProgramHalt& halt) {
    exit_code = halt.exit_code;
  }
  pc::PowerOff();
  sdl_host::RunEnded();
  return exit_code;
}
