// The register record that software interrupts take and give back.
#pragma once

#include <cstdint>

struct Registers {
  uint16_t AX = 0, BX = 0, CX = 0, DX = 0, BP = 0, SI = 0, DI = 0, DS = 0, ES = 0, Flags = 0;
};
