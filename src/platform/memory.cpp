// The program's memory as the PC sees it: far pointers that name blocks of it, and the BIOS data
// area.
#include "platform/memory.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <vector>

namespace {

// Segment numbers of registered blocks start here, clear of the BIOS data area's segment 40h.
constexpr uint16_t kFirstBlockSegment = 0x1000;
// The BIOS data area's byte that holds the current video mode.
constexpr uint16_t kVideoModeOffset = 0x49;
constexpr uint8_t kColourTextMode = 3;  // 80 x 25 colour text

std::vector<const void*>& Blocks() {
  static std::vector<const void*> blocks;
  return blocks;
}

std::array<uint8_t, 256>& BiosData() {
  static std::array<uint8_t, 256> bytes{};
  return bytes;
}

}  // namespace

uint16_t Seg(const void* block) {
  std::vector<const void*>& blocks = Blocks();
  auto found = std::find(blocks.begin(), blocks.end(), block);
  if (found == blocks.end()) found = blocks.insert(blocks.end(), block);
  return static_cast<uint16_t>(kFirstBlockSegment + (found - blocks.begin()));
}

uint16_t Ofs(const void*) {
  return 0;
}

const uint8_t* FarPointer(uint16_t segment, uint16_t offset) {
  const std::vector<const void*>& blocks = Blocks();
  if (segment < kFirstBlockSegment) return nullptr;
  auto index = static_cast<size_t>(segment - kFirstBlockSegment);
  if (index >= blocks.size()) return nullptr;
  return static_cast<const uint8_t*>(blocks[index]) + offset;
}

uint8_t& BiosDataByte(uint16_t offset) {
  assert(offset < BiosData().size());
  return BiosData()[offset];
}

namespace memory {

void Reset() {
  Blocks().clear();
  BiosData().fill(0);
  BiosData()[kVideoModeOffset] = kColourTextMode;
}

}  // namespace memory
