// The language runtime's small services: the random generator, rounding, upper case, and ending
// the program with an exit code or a runtime error report.
#include "platform/runtime.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/machine.h"
#include "safeguards/terminal_text.h"

uint32_t RandSeed = 0;

namespace {

RandomScript& Script() {
  static RandomScript script;
  return script;
}

}  // namespace

// Random(0) still draws from the generator, as the classic runtime does, and yields 0.
uint16_t Random(uint16_t range) {
  if (Script()) return Script()(range);
  RandSeed = RandSeed * 134775813u + 1u;
  return static_cast<uint16_t>((uint64_t{RandSeed} * range) >> 32);
}

void Randomize() {
  uint64_t micros = machine::TimeOfDayMicros();
  RandSeed = static_cast<uint32_t>(micros ^ (micros >> 32));
}

void SetRandomScript(RandomScript script) {
  Script() = std::move(script);
}

int32_t Round(double value) {
  double rounded = std::round(value);  // halves away from zero
  // Written so that NaN fails too.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) RunError(207, "Round");
  return static_cast<int32_t>(rounded);
}

uint8_t UpCase(uint8_t character) {
  if (character >= 'a' && character <= 'z') return static_cast<uint8_t>(character - ('a' - 'A'));
  return character;
}

// The files still open are closed where the run ends (pc::PowerOff).
void Halt(int exit_code) {
  throw ProgramHalt{exit_code};
}

void RunError(int code, std::string_view location) {
  std::string report =
      "Runtime error " + std::to_string(code) + " at " + TerminalSafe(location) + ".\n";
  std::fputs(report.c_str(), stderr);
  Halt(code);
}

namespace runtime {

void Reset() {
  RandSeed = 0;
}

}  // namespace runtime
