// The language runtime: the random generator, rounding, upper case, and ending the program. The
// typed files are in typed_files.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The classic 32-bit linear congruential generator; tests may set the seed.
extern uint32_t RandSeed;
uint16_t Random(uint16_t range);  // 0 to range - 1; Random(0) is 0
void Randomize();                 // seeds from the host's time of day
int32_t Round(double value);      // halves away from zero; runtime error 207 outside 32 bits

// Tests may replace the generator by a script of results; an empty function restores it.
using RandomScript = std::function<uint16_t(uint16_t range)>;
void SetRandomScript(RandomScript script);
uint8_t UpCase(uint8_t character);

// Thrown to end the program: unwinds to the top of the run, which closes the window.
struct ProgramHalt {
  int exit_code = 0;
};
[[noreturn]] void Halt(int exit_code);
// Writes "Runtime error N at LOCATION." to standard error and halts with N.
[[noreturn]] void RunError(int code, std::string_view location);

namespace runtime {
void Reset();
}
