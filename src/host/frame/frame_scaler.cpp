// The two-step fit as one pass: per axis, a table of the frame pixels each area pixel samples. On
// x86-64 the blends take four pixels at a time (SSE2, which every x86-64 has), their channels
// widened to 16 bits; elsewhere one pixel at a time, by the same rule and to the same bits.
#include "host/frame/frame_scaler.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "host/frame/cursor_overlay.h"

namespace frame_scaler {
namespace {

#if defined(__x86_64__) || defined(_M_X64)
constexpr size_t kBlockPixels = 4;

// Eight 16-bit channels of a and b mixed by their weights: (a * (256 - w) + b * w + 128) / 256,
// exact in 16 bits since a * (256 - w) + b * w never passes 255 * 256.
inline __m128i MixChannels(__m128i a, __m128i b, __m128i weights) {
  const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), weights);
  const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, keep), _mm_mullo_epi16(b, weights));
  return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}

// Four pixels of a and b mixed channel by channel; `weights` holds one 16-bit weight per channel,
// eight for the first two pixels, then eight for the other two.
inline __m128i MixPixels(__m128i a, __m128i b, const uint16_t* weights) {
  const __m128i zero = _mm_setzero_si128();
  const auto* lanes = reinterpret_cast<const __m128i*>(weights);
  const __m128i low =
      MixChannels(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_loadu_si128(lanes));
  const __m128i high = MixChannels(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero),
                                   _mm_loadu_si128(lanes + 1));
  return _mm_packus_epi16(low, high);
}

// Four area pixels across: each from the frame pixel at its column's first index and the next
// one, loaded as a pair.
inline __m128i MixAcross(const uint32_t* colours, const int* firsts, const uint16_t* weights) {
  auto pair = [colours](int first) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(colours + first));
  };
  const __m128 low = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(firsts[0]), pair(firsts[1])));
  const __m128 high = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(firsts[2]), pair(firsts[3])));
  const __m128i a = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m128i b = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
  return MixPixels(a, b, weights);
}

void MixDown(const uint32_t* a, const uint32_t* b, const uint16_t* weights, uint32_t* out,
             size_t count) {
  size_t x = 0;
  for (; x + kBlockPixels <= count; x += kBlockPixels) {
    const __m128i mixed =
        MixPixels(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)),
                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x)), weights);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), mixed);
  }
  for (; x < count; ++x) out[x] = Mix(a[x], b[x], weights[0]);
}

// Each of `count` pixels `factor` times in a row; writes up to three pixels past the end.
void Replicate(const uint32_t* colours, size_t count, int factor, uint32_t* out) {
  if (factor == 2) {
    // Four pixels become eight, in two whole stores.
    size_t x = 0;
    for (; x + kBlockPixels <= count; x += kBlockPixels, out += 2 * kBlockPixels) {
      const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi32(pixels, pixels));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kBlockPixels),
                       _mm_unpackhi_epi32(pixels, pixels));
    }
    for (; x < count; ++x, out += 2) out[0] = out[1] = colours[x];
    return;
  }
  for (size_t x = 0; x < count; ++x, out += factor) {
    const __m128i colour = _mm_set1_epi32(static_cast<int>(colours[x]));
    for (int copy = 0; copy < factor; copy += static_cast<int>(kBlockPixels)) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + copy), colour);
    }
  }
}

void MixAcrossRow(const uint32_t* colours, const int* firsts, const uint16_t* weights,
                  uint32_t* out, size_t count) {
  size_t x = 0;
  for (; x + kBlockPixels <= count; x += kBlockPixels) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     MixAcross(colours, firsts + x, weights + x * 4));
  }
  for (; x < count; ++x) {
    out[x] = Mix(colours[firsts[x]], colours[firsts[x] + 1], weights[x * 4]);
  }
}
#else
void Replicate(const uint32_t* colours, size_t count, int factor, uint32_t* out) {
  for (size_t x = 0; x < count; ++x) {
    for (int copy = 0; copy < factor; ++copy) *out++ = colours[x];
  }
}

void MixDown(const uint32_t* a, const uint32_t* b, const uint16_t* weights, uint32_t* out,
             size_t count) {
  for (size_t x = 0; x < count; ++x) out[x] = Mix(a[x], b[x], weights[0]);
}

void MixAcrossRow(const uint32_t* colours, const int* firsts, const uint16_t* weights,
                  uint32_t* out, size_t count) {
  for (size_t x = 0; x < count; ++x) {
    out[x] = Mix(colours[firsts[x]], colours[firsts[x] + 1], weights[x * 4]);
  }
}
#endif

// A paint is shared out among threads only when it costs at least as much as copying this many
// pixels: below that, waking the threads and moving the area's rows between their caches cost as
// much as they save or more (measured: a 640 x 480 frame into a 1280 x 960 window, 1.2 million
// copied pixels, took 98-100 us on one thread and 254-344 us on eight; a 1024 x 768 frame into
// 640 x 480, 366-372 against 485-582 us). An area pixel blended across costs about six copied
// ones (1.15 against 0.17 ns a pixel).
constexpr size_t kThreadedCost = 3'000'000;
constexpr size_t kBlendedPixelCost = 6;
// Blocks for each helper, so that a helper that joins late still finds some: here the threads
// wake 40-160 us after the call, and 16 blocks a helper painted a 1024 x 768 frame into
// 2560 x 1920 in 517-557 us against 599-715 us with 4.
constexpr size_t kBlocksPerHelper = 16;

bool ReplicatesExactly(const std::vector<Sample>& samples, int frame_size) {
  const size_t factor = samples.size() / static_cast<size_t>(frame_size);
  if (factor * static_cast<size_t>(frame_size) != samples.size()) return false;
  for (size_t o = 0; o < samples.size(); ++o) {
    if (samples[o].weight != 0 || static_cast<size_t>(samples[o].first) != o / factor) {
      return false;
    }
  }
  return true;
}

}  // namespace

void MixRows(const uint32_t* a, const uint32_t* b, uint32_t weight, uint32_t* out, size_t count) {
  std::array<uint16_t, 16> weights;
  weights.fill(static_cast<uint16_t>(weight));
  MixDown(a, b, weights.data(), out, count);
}

// The area pixel o samples the enlarged image (whole factor f, size I = f * frame_size) at
// u = (o + 1/2) * I / A - 1/2, that is (num / 2A) with num = (2o + 1) * I - A, which is never
// negative as I >= A. Its two enlarged pixels are floor(u) and the next, clamped to the image.
std::vector<Sample> AxisSamples(int frame_size, int area_size) {
  const int factor = std::max(1, (area_size + frame_size - 1) / frame_size);
  const int64_t enlarged = int64_t{factor} * frame_size;
  const int64_t denominator = 2 * int64_t{area_size};
  std::vector<Sample> samples(static_cast<size_t>(area_size));
  for (int o = 0; o < area_size; ++o) {
    const int64_t numerator = (2 * int64_t{o} + 1) * enlarged - area_size;
    int64_t first = numerator / denominator;
    auto weight =
        static_cast<uint32_t>(((numerator % denominator) * 256 + area_size) / denominator);
    if (weight == 256) {
      ++first;
      weight = 0;
    }
    const int64_t second = std::min(first + 1, enlarged - 1);
    Sample& sample = samples[static_cast<size_t>(o)];
    sample.first = static_cast<int>(first / factor);
    sample.second = static_cast<int>(second / factor);
    sample.weight = sample.first == sample.second ? 0 : weight;
    if (sample.weight == 0) sample.second = sample.first;
  }
  return samples;
}

Scaler::Scaler(int frame_width, int frame_height, int area_width, int area_height)
    : frame_width_(frame_width),
      columns_(AxisSamples(frame_width, area_width)),
      rows_(AxisSamples(frame_height, area_height)),
      replicates_columns_(ReplicatesExactly(columns_, frame_width)),
      column_factor_(area_width / frame_width),
      // One pixel more: a blend across loads each first pixel with the next one.
      colour_copy_(static_cast<size_t>(frame_width) * static_cast<size_t>(frame_height) + 1) {
  column_firsts_.reserve(columns_.size());
  byte_weights_.reserve(columns_.size() * 4);
  for (const Sample& column : columns_) {
    column_firsts_.push_back(column.first);
    byte_weights_.insert(byte_weights_.end(), 4, static_cast<uint16_t>(column.weight));
  }
}

void Scaler::TakeRows(const Frame& frame, int first, int count) {
  ConvertShownRows(
      frame, first, count,
      colour_copy_.data() + static_cast<size_t>(first) * static_cast<size_t>(frame_width_),
      frame_width_);
  for (ScaledRows& scaled : scaled_) scaled.ys = {-1, -1};
}

// A whole-number fit copies colour rows to area rows one for one; every fit copies scaled rows to
// many area rows.
void Scaler::PlaceApartFrom(const uint32_t* area, size_t pitch_pixels) {
  const size_t pitch_bytes = pitch_pixels * sizeof *area;
  colour_copy_.Place(placed_buffer::PlaceApartFrom(
      area, pitch_bytes - static_cast<size_t>(frame_width_) * sizeof *area));
  const size_t scaled_place = placed_buffer::PlaceApartFrom(area, pitch_bytes);
  for (ScaledRows& scaled : scaled_) {
    for (PlacedBuffer<uint32_t>& row : scaled.rows) row.Place(scaled_place);
  }
  placed_area_ = area;
  placed_pitch_ = pitch_pixels;
}

const uint32_t* Scaler::ColourRow(int y) const {
  return colour_copy_.data() + static_cast<size_t>(y) * static_cast<size_t>(frame_width_);
}

const uint32_t* Scaler::ScaledRow(int y, ScaledRows& scaled) const {
  for (size_t slot = 0; slot < scaled.rows.size(); ++slot) {
    if (scaled.ys[slot] == y) return scaled.rows[slot].data();
  }
  const size_t slot = scaled.next_slot;
  scaled.next_slot = (slot + 1) % scaled.rows.size();
  ScaleColumns(ColourRow(y), scaled.rows[slot].data());
  scaled.ys[slot] = y;
  return scaled.rows[slot].data();
}

// The rows are shared out in blocks of consecutive rows, a few per helper, so that a helper that
// joins late still takes some; each helper keeps its own scaled rows, so a block's first rows may
// scale a frame row that the block before it scaled too.
void Scaler::PaintRows(std::span<const int> rows, uint32_t* area, size_t pitch_pixels,
                       WorkerPool& pool) {
  const size_t cost = rows.size() * columns_.size() * (replicates_columns_ ? 1 : kBlendedPixelCost);
  const auto helpers = static_cast<size_t>(pool.Helpers());
  const size_t blocks = cost < kThreadedCost ? 1 : helpers * kBlocksPerHelper;
  if (scaled_.size() < helpers) {
    scaled_.resize(helpers);
    // Room for the pixels that a replication writes past the row's end.
    for (ScaledRows& scaled : scaled_) {
      for (PlacedBuffer<uint32_t>& row : scaled.rows) row.Resize(columns_.size() + 3);
    }
    placed_area_ = nullptr;
  }
  if (area != placed_area_ || pitch_pixels != placed_pitch_) PlaceApartFrom(area, pitch_pixels);
  std::atomic<size_t> next_block = 0;
  pool.Run(static_cast<int>(std::min(blocks, helpers)), [&](int helper) {
    ScaledRows& scaled = scaled_[static_cast<size_t>(helper)];
    for (size_t block = next_block++; block < blocks; block = next_block++) {
      const size_t end = rows.size() * (block + 1) / blocks;
      for (size_t index = rows.size() * block / blocks; index < end; ++index) {
        PaintRow(rows[index], area + static_cast<size_t>(rows[index]) * pitch_pixels, scaled);
      }
    }
  });
}

void Scaler::PaintRow(int row, uint32_t* out, ScaledRows& scaled) const {
  const Sample& sample = RowSample(row);
  const size_t width = columns_.size();
  if (sample.weight == 0 && replicates_columns_ && column_factor_ == 1) {
    std::memcpy(out, ColourRow(sample.first), width * sizeof *out);
    return;
  }
  const uint32_t* first = ScaledRow(sample.first, scaled);
  if (sample.weight == 0) {
    std::memcpy(out, first, width * sizeof *out);
    return;
  }
  MixRows(first, ScaledRow(sample.second, scaled), sample.weight, out, width);
}

// A blended column's second pixel is the one after its first; an unblended one's weight is 0, so
// the pixel after it counts for nothing. Only the kept rows are replicated into, as that writes
// past their end.
void Scaler::ScaleColumns(const uint32_t* colours, uint32_t* out) const {
  if (!replicates_columns_) {
    MixAcrossRow(colours, column_firsts_.data(), byte_weights_.data(), out, columns_.size());
    return;
  }
  Replicate(colours, static_cast<size_t>(frame_width_), column_factor_, out);
}

}  // namespace frame_scaler
