// The language runtime: the random generator, rounding, upper case, typed files with the I/O
// check, and ending the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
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

// A typed file whose records are blocks of record_size bytes.
struct TypedFile {
  std::string name;
  size_t record_size = 0;
  int descriptor = -1;
  bool writing = false;
  std::string temporary_name;  // a rewrite writes here and renames over name on Close
};

void Assign(TypedFile& file, std::string_view name);
// Opens an existing file for reading.
void Reset(TypedFile& file, size_t record_size);
// Starts a new file that replaces the named one only when Close has written it completely.
void Rewrite(TypedFile& file, size_t record_size);
void Read(TypedFile& file, std::span<uint8_t> record);
void Write(TypedFile& file, std::span<const uint8_t> record);
void Close(TypedFile& file);

// With I/O checks on (the default) a failing file operation is a runtime error; with them off it
// only records the DOS error code, which IOResult returns and clears.
void SetIOChecks(bool enabled);
int16_t IOResult();
// The host's words for the last file error, for a line on standard error.
std::string LastIOErrorReason();

namespace runtime {
void Reset();
}
