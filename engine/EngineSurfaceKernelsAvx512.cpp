// AVX-512 kernels (F, BW and VL), compiled through target attributes and chosen at run time
// only on processors that have them. Nothing here may be called before that check. The
// table starts as the AVX2 one; only the bilinear span, the turned picture's inner loop, has
// a wider form, in two ways of reading the pixels, of which the faster one here is chosen.

#include "engine/EngineSurfaceKernels.h"

#if defined(__x86_64__)

#if !defined(__clang__)
// GCC 12 warns of the undefined register that many AVX-512 intrinsics start from.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

#define SIMD_FN [[gnu::always_inline, gnu::target("avx512f,avx512bw,avx512vl")]] inline
#define SIMD_KERNEL [[gnu::target("avx512f,avx512bw,avx512vl")]]

using V = __m512i;

// ---- Bilinear spans ----
// Sixteen samples at a time, in two groups of eight. Each sample's four neighbours are two
// pixel pairs, of the top and of the bottom row, read at scalar addresses (gathers are
// slower). The weights come from the positions' fractions, kept in the four 16-bit lanes of
// their sample. The arithmetic is the plain rule's, exactly: no product or sum is rounded.

SIMD_FN __m128i TwoPairs(const uint32_t* base, int32_t first, int32_t second) {
  __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + first));
  return _mm_castpd_si128(
      _mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(base + second)));
}

// The pixel pairs at eight offsets, in their order.
SIMD_FN V EightPairs(const uint32_t* base, const int32_t* at) {
  __m256i low = _mm256_inserti128_si256(_mm256_castsi128_si256(TwoPairs(base, at[0], at[1])),
                                        TwoPairs(base, at[2], at[3]), 1);
  __m256i high = _mm256_inserti128_si256(_mm256_castsi128_si256(TwoPairs(base, at[4], at[5])),
                                         TwoPairs(base, at[6], at[7]), 1);
  return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
}

// The low 16 bits of eight positions start + k * step (k = first..first + 7), each in the
// four 16-bit lanes of its sample.
SIMD_FN V FractionLanes(uint32_t start, uint32_t step, int first) {
  const __m256i k = _mm256_add_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                     _mm256_set1_epi32(first));
  const __m256i positions = _mm256_add_epi32(
      _mm256_set1_epi32(int(start)), _mm256_mullo_epi32(k, _mm256_set1_epi32(int(step))));
  const V spread = _mm512_set4_epi32(0x09080908, 0x09080908, 0x01000100, 0x01000100);
  return _mm512_shuffle_epi8(_mm512_cvtepu32_epi64(positions), spread);
}

// Each pair's left and right pixel mixed by the weight in its lanes:
// l * (256 - wx) + r * wx, which lies in 0..65280, so the wrapping 16-bit products give it
// whole. 16-bit channels in the pairs' order.
SIMD_FN V MixColumns(V pairs, V wx) {
  const V left = _mm512_set4_epi32(int(0xFF0BFF0A), int(0xFF09FF08), int(0xFF03FF02),
                                   int(0xFF01FF00));
  const V right = _mm512_set4_epi32(int(0xFF0FFF0E), int(0xFF0DFF0C), int(0xFF07FF06),
                                    int(0xFF05FF04));
  V l = _mm512_shuffle_epi8(pairs, left), r = _mm512_shuffle_epi8(pairs, right);
  return _mm512_add_epi16(_mm512_mullo_epi16(l, _mm512_sub_epi16(_mm512_set1_epi16(256), wx)),
                          _mm512_mullo_epi16(r, wx));
}

// (top * (256 - wy) + bottom * wy) >> 16 from the high and low halves of the two products:
// the sum of the high halves, plus one where the low halves' sum carries.
SIMD_FN V MixRows(V top, V bottom, V wy) {
  const V rest = _mm512_sub_epi16(_mm512_set1_epi16(256), wy);
  const V lowTop = _mm512_mullo_epi16(top, rest);
  const V low = _mm512_add_epi16(lowTop, _mm512_mullo_epi16(bottom, wy));
  const V high = _mm512_add_epi16(_mm512_mulhi_epu16(top, rest), _mm512_mulhi_epu16(bottom, wy));
  return _mm512_mask_add_epi16(high, _mm512_cmplt_epu16_mask(low, lowTop), high,
                               _mm512_set1_epi16(1));
}

SIMD_FN V Lanes() {
  return _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

// The walk along a span, sixteen samples a block.
struct TSpanWalk {
  const uint32_t* top;
  const uint32_t* bottom;
  V positionU, positionV;  // of the next block whose offsets are wanted, in 32-bit lanes
  V blockU, blockV;        // sixteen steps
  V stride;
  V fractionU[2], fractionV[2];  // of the next block to mix, per group of eight
  V stepU, stepV;                // sixteen steps of the fractions
  V forced;

  SIMD_FN TSpanWalk(const uint32_t* pixels, int32_t rowStride, uint32_t u, uint32_t v,
                    uint32_t du, uint32_t dv, bool hasAlpha)
      : top(pixels),
        bottom(pixels + rowStride),
        positionU(_mm512_add_epi32(_mm512_set1_epi32(int(u)),
                                   _mm512_mullo_epi32(Lanes(), _mm512_set1_epi32(int(du))))),
        positionV(_mm512_add_epi32(_mm512_set1_epi32(int(v)),
                                   _mm512_mullo_epi32(Lanes(), _mm512_set1_epi32(int(dv))))),
        blockU(_mm512_set1_epi32(int(du * 16))),
        blockV(_mm512_set1_epi32(int(dv * 16))),
        stride(_mm512_set1_epi32(rowStride)),
        fractionU{FractionLanes(u, du, 0), FractionLanes(u, du, 8)},
        fractionV{FractionLanes(v, dv, 0), FractionLanes(v, dv, 8)},
        stepU(_mm512_set1_epi16(short(du * 16))),
        stepV(_mm512_set1_epi16(short(dv * 16))),
        forced(_mm512_set1_epi32(hasAlpha ? 0 : int(kAlphaMask))) {}

  // The pixel offsets of the next N samples (1..16). Positions past the span's end may
  // have wrapped: those lanes take the first sample's offset.
  SIMD_FN V Offsets(int32_t n) {
    V offsets = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(positionV, 16), stride),
                                 _mm512_srai_epi32(positionU, 16));
    if (n < 16)
      offsets = _mm512_mask_blend_epi32(_mm512_cmpgt_epi32_mask(_mm512_set1_epi32(n), Lanes()),
                                        _mm512_broadcastd_epi32(_mm512_castsi512_si128(offsets)),
                                        offsets);
    positionU = _mm512_add_epi32(positionU, blockU);
    positionV = _mm512_add_epi32(positionV, blockV);
    return offsets;
  }

  // The sixteen samples of the next block, from their offsets in memory.
  SIMD_FN V Mix(const int32_t* at) {
    return MixPairs(EightPairs(top, at), EightPairs(bottom, at), EightPairs(top, at + 8),
                    EightPairs(bottom, at + 8));
  }

  // The same from their offsets in a vector, the pairs gathered.
  SIMD_FN V MixGathered(V offsets) {
    const __m256i first = _mm512_castsi512_si256(offsets);
    const __m256i second = _mm512_extracti64x4_epi64(offsets, 1);
    const auto* upper = reinterpret_cast<const long long*>(top);
    const auto* lower = reinterpret_cast<const long long*>(bottom);
    return MixPairs(
        _mm512_i32gather_epi64(first, upper, 4), _mm512_i32gather_epi64(first, lower, 4),
        _mm512_i32gather_epi64(second, upper, 4), _mm512_i32gather_epi64(second, lower, 4));
  }

  // The sixteen samples from the top and bottom pairs of their two groups of eight.
  SIMD_FN V MixPairs(V top0, V bottom0, V top1, V bottom1) {
    const V tops[2] = {top0, top1}, bottoms[2] = {bottom0, bottom1};
    V mixed[2];
    for (int g = 0; g < 2; ++g) {
      const V wx = _mm512_srli_epi16(fractionU[g], 8);
      mixed[g] = MixRows(MixColumns(tops[g], wx), MixColumns(bottoms[g], wx),
                         _mm512_srli_epi16(fractionV[g], 8));
      fractionU[g] = _mm512_add_epi16(fractionU[g], stepU);
      fractionV[g] = _mm512_add_epi16(fractionV[g], stepV);
    }
    // Packing interleaves the groups by 128-bit lane; the permutation puts them in order.
    const V inOrder = _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7);
    return _mm512_or_si512(
        _mm512_permutexvar_epi64(inOrder, _mm512_packus_epi16(mixed[0], mixed[1])), forced);
  }
};

SIMD_KERNEL void Avx512BilinearSpan(uint32_t* dst, int32_t count, const uint32_t* pixels,
                                    int32_t stride, int32_t u, int32_t v, int32_t du, int32_t dv,
                                    bool hasAlpha, int32_t ahead) {
  if (count <= 0) return;
  TSpanWalk walk(pixels, stride, uint32_t(u), uint32_t(v), uint32_t(du), uint32_t(dv), hasAlpha);
  // A turned picture's row crosses hundreds of source rows, whose lines the processor's own
  // prefetching never foresees. Two requests a block for the span some rows on (as an
  // address only: it may lie off the source) bring most of them into the second-level cache
  // in time; more requests cost more than they save.
  const uintptr_t early = reinterpret_cast<uintptr_t>(pixels) + uintptr_t(intptr_t(ahead) * 4);
  // The offsets are worked out in vectors a block ahead and read back from memory as
  // scalars: taking the lanes out one by one costs more, and reading a store just made
  // waits for it to be written.
  alignas(64) int32_t at[2][16];
  _mm512_store_si512(at[0], walk.Offsets(count < 16 ? count : 16));
  for (int32_t i = 0, b = 0; i < count; i += 16, b ^= 1) {
    const int32_t after = count - i - 16;
    if (after > 0) _mm512_store_si512(at[b ^ 1], walk.Offsets(after < 16 ? after : 16));
    // Keeps the compiler from taking the lanes out of the registers instead.
    asm("" : "+m"(at));
    if (ahead != 0) {
      _mm_prefetch(reinterpret_cast<const char*>(early + uintptr_t(intptr_t(at[b][0]) * 4)),
                   _MM_HINT_T1);
      _mm_prefetch(reinterpret_cast<const char*>(early + uintptr_t(intptr_t(at[b][8]) * 4)),
                   _MM_HINT_T1);
    }
    const V out = walk.Mix(at[b]);
    if (after >= 0)
      _mm512_storeu_si512(dst + i, out);
    else
      _mm512_mask_storeu_epi32(dst + i, __mmask16((1u << (count - i)) - 1), out);
  }
}

// The same span with the pixel pairs gathered: four gathers a block instead of 32 loads and
// the 28 shuffles that put them together.
SIMD_KERNEL void Avx512GatherBilinearSpan(uint32_t* dst, int32_t count, const uint32_t* pixels,
                                          int32_t stride, int32_t u, int32_t v, int32_t du,
                                          int32_t dv, bool hasAlpha, int32_t ahead) {
  if (count <= 0) return;
  TSpanWalk walk(pixels, stride, uint32_t(u), uint32_t(v), uint32_t(du), uint32_t(dv), hasAlpha);
  const uintptr_t early = reinterpret_cast<uintptr_t>(pixels) + uintptr_t(intptr_t(ahead) * 4);
  for (int32_t i = 0; i < count; i += 16) {
    const int32_t left = count - i;
    const V offsets = walk.Offsets(left < 16 ? left : 16);
    if (ahead != 0) {
      const intptr_t first = _mm_cvtsi128_si32(_mm512_castsi512_si128(offsets));
      const intptr_t ninth = _mm_cvtsi128_si32(_mm512_extracti32x4_epi32(offsets, 2));
      _mm_prefetch(reinterpret_cast<const char*>(early + uintptr_t(first * 4)), _MM_HINT_T1);
      _mm_prefetch(reinterpret_cast<const char*>(early + uintptr_t(ninth * 4)), _MM_HINT_T1);
    }
    const V out = walk.MixGathered(offsets);
    if (left >= 16)
      _mm512_storeu_si512(dst + i, out);
    else
      _mm512_mask_storeu_epi32(dst + i, __mmask16((1u << left) - 1), out);
  }
}

const TSpanForm kSpanForms[] = {{"loads", Avx512BilinearSpan},
                                {"gathers", Avx512GatherBilinearSpan}};

// Gathers are as quick as loads on some processors and several times slower on others (by
// design, or made safe by microcode). Where they keep up with loads on a picture in the
// cache they win on a frame that is not (fewer instructions leave more room to wait for
// several lines at once: about an eighth of the time of a 1920 x 1080 turn), so each form
// turns a small picture a few times, once, and gathers are taken unless clearly slower.
// Both give the same pixels.
TBilinearSpanKernel FasterSpan() {
  constexpr int32_t kWidth = 384, kHeight = 192, kSpan = 256, kRows = 48;
  std::vector<uint32_t> picture(size_t(kWidth) * kHeight), row(kSpan);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint32_t(i * 2654435761u);
  double best[2] = {1e9, 1e9};
  for (int round = 0; round < 3; ++round) {
    for (int form = 0; form < 2; ++form) {
      const auto start = std::chrono::steady_clock::now();
      // Thirty degrees, every sample well inside the picture.
      for (int32_t r = 0; r < kRows; ++r)
        kSpanForms[form].Kernel(row.data(), kSpan, picture.data(), kWidth, (8 + r) << 16,
                                (2 + r) << 16, 56756, 32768, true, 0);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      best[form] = std::min(best[form], took.count());
    }
  }
  return best[1] <= best[0] * 1.1 ? Avx512GatherBilinearSpan : Avx512BilinearSpan;
}

}  // namespace

void FillAvx512Kernels(TSurfaceKernels& k) {
  k.BilinearSpan = FasterSpan();
  k.Name = k.BilinearSpan == Avx512GatherBilinearSpan ? "avx512 (gathers)" : "avx512";
}

std::span<const TSpanForm> Avx512SpanForms() {
  return Avx512SurfaceKernels() ? std::span<const TSpanForm>(kSpanForms)
                                : std::span<const TSpanForm>();
}

#else

void FillAvx512Kernels(TSurfaceKernels&) {}

std::span<const TSpanForm> Avx512SpanForms() {
  return {};
}

#endif
