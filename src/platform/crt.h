// Keyboard and timing services of the console: KeyPressed, ReadKey and Delay.
#pragma once

#include <cstdint>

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
