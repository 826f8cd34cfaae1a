// The relief grid at start and its file image: 1,936 points of three signed 16-bit fields, X, Y
// and H, each stored low byte first whatever the host's byte order.
#include "state/relief.h"

namespace {

constexpr size_t kPointBytes = 6;

void PutInt16(uint8_t* bytes, int16_t value) {
  auto word = static_cast<uint16_t>(value);
  bytes[0] = static_cast<uint8_t>(word & 0xFF);
  bytes[1] = static_cast<uint8_t>(word >> 8);
}

int16_t GetInt16(const uint8_t* bytes) {
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

}  // namespace

Relief TheRelief;

void InitRelief() {
  for (ReliefPoint& point : TheRelief.points) point.H = NoHeight;
  for (int row = FirstInterior; row <= LastInterior; ++row) {
    for (int column = FirstInterior; column <= LastInterior; ++column) TheRelief(row, column).H = 0;
  }
}

ReliefImage EncodeRelief(const Relief& relief) {
  ReliefImage image{};
  uint8_t* bytes = image.data();
  for (const ReliefPoint& point : relief.points) {
    PutInt16(bytes, point.X);
    PutInt16(bytes + 2, point.Y);
    PutInt16(bytes + 4, point.H);
    bytes += kPointBytes;
  }
  return image;
}

void DecodeRelief(std::span<const uint8_t, ReliefFileSize> image, Relief& relief) {
  const uint8_t* bytes = image.data();
  for (ReliefPoint& point : relief.points) {
    point.X = GetInt16(bytes);
    point.Y = GetInt16(bytes + 2);
    point.H = GetInt16(bytes + 4);
    bytes += kPointBytes;
  }
}
