// The program's memory as the PC sees it: far pointers that name blocks of it, and the BIOS data
// area.
#pragma once

#include <cstdint>

// A far pointer to a block of the program's memory: Seg names the block, Ofs is its offset.
uint16_t Seg(const void* block);
uint16_t Ofs(const void* block);
// The block that a segment and offset name, or nullptr when they name none.
const uint8_t* FarPointer(uint16_t segment, uint16_t offset);

// A byte of the BIOS data area (segment 40h).
uint8_t& BiosDataByte(uint16_t offset);

namespace memory {
void Reset();  // no blocks named; the BIOS data area as at power-on, in 80 x 25 colour text
}
