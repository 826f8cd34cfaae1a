// Reading a fuzz input as a stream of small values, and building scripts of host input from it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/scripted/scripted_host.h"

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Empty() const { return position_ >= size_; }
  uint8_t Byte() { return Empty() ? 0 : data_[position_++]; }
  uint16_t Word() {
    uint16_t low = Byte();
    return static_cast<uint16_t>(low | (Byte() << 8));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// One step of host input made from the next bytes: a key with modifiers, typed text, a pointer
// move anywhere on (and a little beyond) the screen, a button change, or a pause.
void AddScriptStep(FuzzInput& input, ScriptedHost& host);
