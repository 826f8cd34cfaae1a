// Buffers placed within the page: the place chosen keeps every row the copies meet away from the
// buffer's own, and a buffer keeps its values when it is resized and moved.
#include "host/frame/placed_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

namespace {

// The distance from the buffer's start to the nearest of the rows' starts, in either direction,
// within the page.
size_t NearestRow(size_t place, size_t first_row, size_t step) {
  size_t nearest = placed_buffer::kPage;
  for (size_t row = 0; row < placed_buffer::kPage; ++row) {
    const size_t ahead =
        (first_row + row * step + placed_buffer::kPage - place) % placed_buffer::kPage;
    nearest = std::min({nearest, ahead, placed_buffer::kPage - ahead});
  }
  return nearest;
}

struct PlaceCase {
  size_t first_row;  // within its page
  size_t step;       // bytes a row, beyond the buffer's own rows
  size_t nearest;    // the least distance the place must keep
};

class PlaceApartFrom : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceApartFrom, KeepsEveryRowAsFarAsThePageAllows) {
  const PlaceCase& c = GetParam();
  // An address with that place in its page, never read.
  const auto* first_row = reinterpret_cast<const void*>(uintptr_t{0x70000000} + c.first_row);
  const size_t place = placed_buffer::PlaceApartFrom(first_row, c.step);
  EXPECT_GE(NearestRow(place, c.first_row, c.step), c.nearest) << "place " << place;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PlaceApartFrom,
    testing::Values(PlaceCase{0, 0, 2048},       // one distance for every row: half a page
                    PlaceCase{16, 0, 2048},      // the allocator's usual place
                    PlaceCase{16, 4096, 2048},   // rows a whole number of pages apart
                    PlaceCase{64, 10240, 1024},  // 2560-pixel rows: two places in the page
                    PlaceCase{0, 5120, 512},     // 1280-pixel rows: four places
                    PlaceCase{0, 15360, 512},    // 3840-pixel rows: four places
                    PlaceCase{32, 2560, 256},    // 640-pixel rows: eight places
                    PlaceCase{0, 4000, 16}));    // 1000-pixel rows: 128 places, 32 bytes apart

TEST(PlacedBuffer, LiesAtItsPlaceAndKeepsItsValuesWhenResizedAndMoved) {
  PlacedBuffer<uint32_t> buffer(1000);
  std::iota(buffer.data(), buffer.data() + buffer.size(), 7u);
  for (size_t place : {2048u, 0u, 4092u, 1056u, 13u}) {
    buffer.Place(place);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data()) % placed_buffer::kPage, place / 4 * 4);
    for (size_t i = 0; i < buffer.size(); ++i) ASSERT_EQ(buffer.data()[i], 7u + i) << place;
  }
  buffer.Resize(3000);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data()) % placed_buffer::kPage, 12u);
  for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(buffer.data()[i], 7u + i);
  buffer.Resize(10);
  for (size_t i = 0; i < 10; ++i) ASSERT_EQ(buffer.data()[i], 7u + i);
}

}  // namespace
