// The conversion of colour indices to 32-bit pixels. Indices below 16, all of a 16-colour frame and
// most of a 256-colour one, go through byte-shuffle tables: palette entries 0 to 15 split into four
// planes, one per byte of a pixel as it lies in memory, so that one shuffle per plane gives that
// byte for 16 or 32 indices at once, and unpacking interleaves the planes into pixels. A block with
// indices up to 31 (the grey ramp, whose first entry outlines the filled relief on the 256-colour
// screen) also shuffles the planes of entries 16 to 31 and picks by bit 4; any other block is
// looked up pixel by pixel. The instruction set is chosen at run time, so that the program runs on
// any x86-64; other machines take the plain lookup.
#include "host/frame/palette_conversion.h"

#include <array>
#include <cstddef>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace palette_conversion {
namespace {

constexpr size_t kPlaneEntries = 32;

// Byte k of palette entries 0 to 31 is planes[k][entry].
struct Planes {
  alignas(32) std::array<std::array<uint8_t, kPlaneEntries>, 4> bytes{};
};

Planes PlanesOf(const Palette& palette) {
  Planes planes;
  for (size_t k = 0; k < planes.bytes.size(); ++k) {
    for (size_t entry = 0; entry < kPlaneEntries; ++entry) {
      planes.bytes[k][entry] = static_cast<uint8_t>(palette[entry] >> (8 * k));
    }
  }
  return planes;
}

void LookUp(const uint8_t* source, uint32_t* target, size_t count, const Palette& palette) {
  for (size_t x = 0; x < count; ++x) target[x] = palette[source[x]];
}

using RowConverter = void (*)(const uint8_t* source, uint32_t* target, size_t width,
                              const Palette& palette, const Planes& planes);

void ConvertRowPortable(const uint8_t* source, uint32_t* target, size_t width,
                        const Palette& palette, const Planes& /*planes*/) {
  LookUp(source, target, width, palette);
}

#if defined(__x86_64__) && defined(__GNUC__)

// The 16 pixels whose bytes are in `bytes`, plane by plane, written from `target`.
[[gnu::target("ssse3")]] void StorePixels(const __m128i (&bytes)[4], uint32_t* target) {
  const __m128i blue_green_low = _mm_unpacklo_epi8(bytes[0], bytes[1]);
  const __m128i blue_green_high = _mm_unpackhi_epi8(bytes[0], bytes[1]);
  const __m128i red_alpha_low = _mm_unpacklo_epi8(bytes[2], bytes[3]);
  const __m128i red_alpha_high = _mm_unpackhi_epi8(bytes[2], bytes[3]);
  auto* out = reinterpret_cast<__m128i*>(target);
  _mm_storeu_si128(out, _mm_unpacklo_epi16(blue_green_low, red_alpha_low));
  _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(blue_green_low, red_alpha_low));
  _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(blue_green_high, red_alpha_high));
  _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(blue_green_high, red_alpha_high));
}

[[gnu::target("ssse3")]] void ConvertRowSsse3(const uint8_t* source, uint32_t* target, size_t width,
                                              const Palette& palette, const Planes& planes) {
  __m128i low[4];
  __m128i high[4];
  for (size_t k = 0; k < 4; ++k) {
    low[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(planes.bytes[k].data()));
    high[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(planes.bytes[k].data() + 16));
  }
  const __m128i zero = _mm_setzero_si128();
  const __m128i above_15 = _mm_set1_epi8(static_cast<char>(0xF0));
  const __m128i above_31 = _mm_set1_epi8(static_cast<char>(0xE0));
  const __m128i bit_4 = _mm_set1_epi8(0x10);
  constexpr int kAllLanes = 0xFFFF;
  size_t x = 0;
  for (; x + 16 <= width; x += 16) {
    const __m128i indices = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
    __m128i bytes[4];
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(indices, above_15), zero)) == kAllLanes) {
      for (size_t k = 0; k < 4; ++k) bytes[k] = _mm_shuffle_epi8(low[k], indices);
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(indices, above_31), zero)) ==
               kAllLanes) {
      const __m128i upper = _mm_cmpeq_epi8(_mm_and_si128(indices, bit_4), bit_4);
      for (size_t k = 0; k < 4; ++k) {
        bytes[k] = _mm_or_si128(_mm_andnot_si128(upper, _mm_shuffle_epi8(low[k], indices)),
                                _mm_and_si128(upper, _mm_shuffle_epi8(high[k], indices)));
      }
    } else {
      LookUp(source + x, target + x, 16, palette);
      continue;
    }
    StorePixels(bytes, target + x);
  }
  LookUp(source + x, target + x, width - x, palette);
}

// The unpacking works within each 128-bit half, so the indices come in with their groups of four
// reordered (see ConvertRowAvx2) and each result holds eight pixels in order.
[[gnu::target("avx2")]] void StorePixels(const __m256i (&bytes)[4], uint32_t* target) {
  const __m256i blue_green_low = _mm256_unpacklo_epi8(bytes[0], bytes[1]);
  const __m256i blue_green_high = _mm256_unpackhi_epi8(bytes[0], bytes[1]);
  const __m256i red_alpha_low = _mm256_unpacklo_epi8(bytes[2], bytes[3]);
  const __m256i red_alpha_high = _mm256_unpackhi_epi8(bytes[2], bytes[3]);
  auto* out = reinterpret_cast<__m256i*>(target);
  _mm256_storeu_si256(out, _mm256_unpacklo_epi16(blue_green_low, red_alpha_low));
  _mm256_storeu_si256(out + 1, _mm256_unpackhi_epi16(blue_green_low, red_alpha_low));
  _mm256_storeu_si256(out + 2, _mm256_unpacklo_epi16(blue_green_high, red_alpha_high));
  _mm256_storeu_si256(out + 3, _mm256_unpackhi_epi16(blue_green_high, red_alpha_high));
}

[[gnu::target("avx2")]] void ConvertRowAvx2(const uint8_t* source, uint32_t* target, size_t width,
                                            const Palette& palette, const Planes& planes) {
  __m256i low[4];
  __m256i high[4];
  for (size_t k = 0; k < 4; ++k) {
    const auto* plane = reinterpret_cast<const __m128i*>(planes.bytes[k].data());
    low[k] = _mm256_broadcastsi128_si256(_mm_load_si128(plane));
    high[k] = _mm256_broadcastsi128_si256(_mm_load_si128(plane + 1));
  }
  const __m256i zero = _mm256_setzero_si256();
  const __m256i above_15 = _mm256_set1_epi8(static_cast<char>(0xF0));
  const __m256i above_31 = _mm256_set1_epi8(static_cast<char>(0xE0));
  const __m256i bit_4 = _mm256_set1_epi8(0x10);
  constexpr int kAllLanes = -1;
  // Groups of four indices 0, 2, 4, 6 to the low half and 1, 3, 5, 7 to the high half: each half
  // then unpacks into pixels 0-3 and 4-7, 8-11 and 12-15, and so on.
  const __m256i group_order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  size_t x = 0;
  for (; x + 32 <= width; x += 32) {
    const __m256i indices = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x)), group_order);
    __m256i bytes[4];
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(indices, above_15), zero)) ==
        kAllLanes) {
      for (size_t k = 0; k < 4; ++k) bytes[k] = _mm256_shuffle_epi8(low[k], indices);
    } else if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(indices, above_31), zero)) ==
               kAllLanes) {
      const __m256i upper = _mm256_cmpeq_epi8(_mm256_and_si256(indices, bit_4), bit_4);
      for (size_t k = 0; k < 4; ++k) {
        bytes[k] = _mm256_blendv_epi8(_mm256_shuffle_epi8(low[k], indices),
                                      _mm256_shuffle_epi8(high[k], indices), upper);
      }
    } else {
      LookUp(source + x, target + x, 32, palette);
      continue;
    }
    StorePixels(bytes, target + x);
  }
  ConvertRowSsse3(source + x, target + x, width - x, palette, planes);
}

bool CpuHas(InstructionSet set) {
  __builtin_cpu_init();
  switch (set) {
    case InstructionSet::kSsse3:
      return __builtin_cpu_supports("ssse3");
    case InstructionSet::kAvx2:
      return __builtin_cpu_supports("avx2");
    case InstructionSet::kPortable:
      break;
  }
  return true;
}

RowConverter RowConverterFor(InstructionSet set) {
  switch (set) {
    case InstructionSet::kSsse3:
      return ConvertRowSsse3;
    case InstructionSet::kAvx2:
      return ConvertRowAvx2;
    case InstructionSet::kPortable:
      break;
  }
  return ConvertRowPortable;
}

#else

bool CpuHas(InstructionSet set) {
  return set == InstructionSet::kPortable;
}

RowConverter RowConverterFor(InstructionSet /*set*/) {
  return ConvertRowPortable;
}

#endif

}  // namespace

bool Runs(InstructionSet set) {
  return CpuHas(set);
}

InstructionSet Best() {
  static const InstructionSet best = [] {
    for (const InstructionSet set : {InstructionSet::kAvx2, InstructionSet::kSsse3}) {
      if (Runs(set)) return set;
    }
    return InstructionSet::kPortable;
  }();
  return best;
}

void Convert(InstructionSet set, const Frame& frame, uint32_t* out, int out_pitch_pixels) {
  const Palette& palette = *frame.palette;
  const Planes planes = PlanesOf(palette);
  const RowConverter convert_row = RowConverterFor(set);
  const auto width = static_cast<size_t>(frame.width);
  for (int y = 0; y < frame.height; ++y) {
    convert_row(frame.Row(y), out + static_cast<ptrdiff_t>(y) * out_pitch_pixels, width, palette,
                planes);
  }
}

}  // namespace palette_conversion

void ConvertFrame(const Frame& frame, uint32_t* out, int out_pitch_pixels) {
  palette_conversion::Convert(palette_conversion::Best(), frame, out, out_pitch_pixels);
}
