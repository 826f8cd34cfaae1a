// DOS services: the register record and software interrupts, far pointers into the program's
// memory, the BIOS data area, and the directory search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Registers {
  uint16_t AX = 0, BX = 0, CX = 0, DX = 0, BP = 0, SI = 0, DI = 0, DS = 0, ES = 0, Flags = 0;
};

// Loads the registers, issues the interrupt and stores all ten words back. Interrupt 33h reaches
// the mouse driver; other interrupts do nothing.
void Intr(uint8_t interrupt_number, Registers& registers);

// A far pointer to a block of the program's memory: Seg names the block, Ofs is its offset.
uint16_t Seg(const void* block);
uint16_t Ofs(const void* block);
// The block that a segment and offset name, or nullptr when they name none.
const uint8_t* FarPointer(uint16_t segment, uint16_t offset);

// A byte of the BIOS data area (segment 40h).
uint8_t& BiosDataByte(uint16_t offset);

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
