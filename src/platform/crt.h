// Keyboard and timing services of the console: KeyPressed, ReadKey and Delay.
#pragma once

#include <cstdint>

// The characters ReadKey gives for the keys the program's dialogs act on.
inline constexpr uint8_t kBackspaceCharacter = 8;
inline constexpr uint8_t kEnterCharacter = 13;
inline constexpr uint8_t kEscapeCharacter = 27;

// True while a character or the pending second code of an extended key waits; consumes nothing.
bool KeyPressed();
// The next character, waiting for one. An extended key gives 0, then its scan code at the next
// call.
uint8_t ReadKey();
// Waits that many milliseconds, keeping the window alive and input buffered.
void Delay(uint16_t milliseconds);

namespace crt {
void Reset();
}
