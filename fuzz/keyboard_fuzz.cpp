// Any sequence of host key events and typed text, through the translation into the keyboard buffer
// and out through ReadKey: never more than 15 keystrokes wait, and every extended key's 0 is
// followed by its scan code at the next read.
#include <cstdlib>

#include "fuzz_input.h"
#include "platform/crt.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/pc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  ScriptedHost host(ScriptedHost::Options{.frames_kept = 0, .step_gap_ms = 0});
  while (!input.Empty()) {
    uint8_t burst = input.Byte() % 24;
    for (uint8_t i = 0; i < burst && !input.Empty(); ++i) {
      host.Key(static_cast<Key>(input.Byte() % kKeyCount),
               Modifiers{.shift = (input.Byte() & 1) != 0,
                         .ctrl = (input.Byte() & 1) != 0,
                         .alt = (input.Byte() & 1) != 0,
                         .caps_lock = (input.Byte() & 1) != 0,
                         .num_lock = (input.Byte() & 1) != 0});
      if (input.Byte() % 4 == 0) host.Text(std::string(1, static_cast<char>(input.Byte())));
    }
    host.Wait(1);
  }

  pc::PowerOn(host);
  while (!host.ScriptEnded()) {
    machine::Poll();
    if (keyboard::Count() > keyboard::kBufferSize) std::abort();
    while (KeyPressed()) {
      if (ReadKey() != 0) continue;
      if (!KeyPressed()) std::abort();
      ReadKey();
    }
  }
  pc::PowerOff();
  return 0;
}
