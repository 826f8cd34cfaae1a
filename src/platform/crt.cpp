// KeyPressed, ReadKey and Delay: the standard BIOS read over the keyboard buffer, and waiting on
// the machine's clock. Every call polls the machine once, so input arrives and frames are shown
// while the program loops on these calls.
#include "platform/crt.h"

#include "platform/keyboard.h"
#include "platform/machine.h"

namespace {

// The second code of an extended keystroke whose 0 ReadKey has already returned.
bool scan_pending = false;
uint8_t pending_scan = 0;

bool KeyWaiting() {
  return scan_pending || !keyboard::Empty();
}

// A poll while a key waits must not block: the program is about to read it.
void PollKeyboard() {
  if (KeyWaiting()) {
    machine::PollWithoutWaiting();
  } else {
    machine::Poll();
  }
}

bool KeystrokeArrived() {
  return !keyboard::Empty();
}

}  // namespace

bool KeyPressed() {
  PollKeyboard();
  return KeyWaiting();
}

uint8_t ReadKey() {
  if (KeyWaiting()) {
    machine::PollWithoutWaiting();
  } else {
    machine::PollUntilKey(KeystrokeArrived);
  }
  if (scan_pending) {
    scan_pending = false;
    return pending_scan;
  }
  const Keystroke keystroke = keyboard::Pop();
  if (keystroke.character == 0) {
    scan_pending = true;
    pending_scan = keystroke.scan;
  }
  return keystroke.character;
}

void Delay(uint16_t milliseconds) {
  machine::Wait(uint64_t{milliseconds} * 1000);
}

namespace crt {

void Reset() {
  scan_pending = false;
  pending_scan = 0;
}

}  // namespace crt
