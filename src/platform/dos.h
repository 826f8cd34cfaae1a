// DOS services: software interrupts and the directory search; with them the register record and
// the program's memory (far pointers, the BIOS data area) that interrupts use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory.h"
#include "platform/registers.h"

// The interrupt of the mouse driver.
inline constexpr uint8_t MouseInterrupt = 0x33;

// Loads the registers, issues the interrupt and stores all ten words back. Interrupt 33h reaches
// the mouse driver; other interrupts do nothing.
void Intr(uint8_t interrupt_number, Registers& registers);

inline constexpr uint8_t Archive = 32;

struct SearchRec {
  std::string Name;
  uint8_t Attr = 0;
  int32_t Size = 0;
  // The listing taken by FindFirst and the place of the next entry.
  std::vector<std::string> entries;
  size_t next = 0;
};

// 0 while an entry was found, 18 when there are no more.
extern int16_t DosError;

// Lists the current directory's regular files matching "*.ext" (extension in any case), no
// directories, devices, FIFOs or hidden dot-files, in name order. Nothing is ever opened.
void FindFirst(std::string_view pattern, uint8_t attribute, SearchRec& record);
void FindNext(SearchRec& record);

namespace dos {
void Reset();
}
