// Host input steps from fuzz bytes.
#include "fuzz_input.h"

#include <string>

namespace {

// Bits 5 to 7 are ignored, so 0 gives no modifiers and 5 gives Shift with Alt.
Modifiers ModifiersFrom(uint8_t bits) {
  return {.shift = (bits & 1) != 0,
          .ctrl = (bits & 2) != 0,
          .alt = (bits & 4) != 0,
          .caps_lock = (bits & 8) != 0,
          .num_lock = (bits & 16) != 0};
}

}  // namespace

void AddScriptStep(FuzzInput& input, ScriptedHost& host) {
  // An exhausted input reads as zeros, so a step cut short still completes.
  switch (input.Byte() % 8) {
    case 0:
    case 1: {
      auto key = static_cast<Key>(input.Byte() % kKeyCount);
      host.Key(key, ModifiersFrom(input.Byte()));
      break;
    }
    case 2: {
      std::string text(1, static_cast<char>(input.Byte()));
      // A lone byte from 0x80 up is not valid UTF-8, so the two bytes of é stand in for it.
      if (static_cast<unsigned char>(text[0]) >= 0x80) text = "\xC3\xA9";
      host.Text(text);
      break;
    }
    case 3:
    case 4: {
      // The pointer ranges over x from -30 to 1069 and y from -30 to 819.
      int x = static_cast<int>(input.Word() % 1100) - 30;
      int y = static_cast<int>(input.Word() % 850) - 30;
      host.MoveMouse(x, y);
      break;
    }
    case 5: {
      auto button = static_cast<MouseButton>(input.Byte() % 3);
      if (input.Byte() % 2 == 0) {
        host.Press(button);
      } else {
        host.Release(button);
      }
      break;
    }
    default:
      host.Wait(input.Byte());
      break;
  }
}
