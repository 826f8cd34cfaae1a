// Buffers that the present path copies from or into, placed within the 4 KiB page by the program
// rather than by the allocator. A load whose address matches an earlier, still pending store's in
// its low 12 bits waits for that store ("4 KiB aliasing"), so a row copy whose destination lies
// just after its source modulo 4 KiB runs several times slower (a fit of 640 x 480 into 640 x 480
// took 470 µs at a distance of 0 and 65 µs at 16 or 1,056 bytes). The allocator gives large
// buffers the same place in their pages, so two of them meet exactly that case.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace placed_buffer {

inline constexpr size_t kPage = 4096;

// The place within a page for a buffer whose rows are copied to or from rows that start at
// `first_row` and then every `step` bytes further than the buffer's own rows do (0 when both
// advance alike): in the middle of the widest gap that those rows' starts leave in the page, so
// that every row is as far as it can be from the buffer's in either direction.
size_t PlaceApartFrom(const void* first_row, size_t step);

}  // namespace placed_buffer

// `count` values of T whose first one lies at a chosen place within its page. A copy holds the
// same values, placed where its own storage allows.
template <typename T>
class PlacedBuffer {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  explicit PlacedBuffer(size_t count = 0) { Resize(count); }

  T* data() { return reinterpret_cast<T*>(storage_.data() + skip_); }
  const T* data() const { return reinterpret_cast<const T*>(storage_.data() + skip_); }
  size_t size() const { return count_; }

  // Keeps the values that both sizes hold.
  void Resize(size_t count) {
    std::vector<unsigned char> storage(count * sizeof(T) + placed_buffer::kPage);
    const size_t skip = Skip(storage, place_);
    if (!storage_.empty()) {
      std::memcpy(storage.data() + skip, data(), std::min(count, count_) * sizeof(T));
    }
    storage_.swap(storage);
    skip_ = skip;
    count_ = count;
  }

  // Moves the values so that the first one lies `place` bytes into its page, rounded down to T's
  // alignment.
  void Place(size_t place) {
    place_ = place % placed_buffer::kPage / alignof(T) * alignof(T);
    const size_t skip = Skip(storage_, place_);
    std::memmove(storage_.data() + skip, data(), count_ * sizeof(T));
    skip_ = skip;
  }

 private:
  // Where in the storage the values start to lie at `place` within a page; the storage holds a
  // page more than the values, and new[] aligns it for any T.
  static size_t Skip(const std::vector<unsigned char>& storage, size_t place) {
    const auto base = reinterpret_cast<uintptr_t>(storage.data()) % placed_buffer::kPage;
    return (place + placed_buffer::kPage - base) % placed_buffer::kPage;
  }

  std::vector<unsigned char> storage_;
  size_t skip_ = 0;
  size_t count_ = 0;
  size_t place_ = 0;
};
