// The plain row kernels, one call of a per-pixel function per pixel, and the choice of the
// table the surfaces use.

#include "engine/EngineSurfaceKernels.h"

#include <cstring>

namespace {

// With hasAlpha the row is copied byte for byte; without it, each pixel is ORed with kAlphaMask so
// that every written pixel is opaque. A count of zero or less returns before memcpy sees a size.
void CopyRow(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t, bool hasAlpha) {
  if (count <= 0) return;
  if (hasAlpha) {
    std::memcpy(dst, src, size_t(count) * 4);
    return;
  }
  for (int32_t i = 0; i < count; ++i) dst[i] = src[i] | kAlphaMask;
}

void AlphaBlendRow(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t, bool hasAlpha) {
  for (int32_t i = 0; i < count; ++i) dst[i] = AlphaBlendPixel(dst[i], src[i], hasAlpha);
}

void ScaledAlphaBlendRow(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t g,
                         bool hasAlpha) {
  for (int32_t i = 0; i < count; ++i) dst[i] = ScaledAlphaBlendPixel(dst[i], src[i], g, hasAlpha);
}

void GlobalAlphaBlendRow(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t g,
                         bool hasAlpha) {
  for (int32_t i = 0; i < count; ++i) dst[i] = GlobalAlphaBlendPixel(dst[i], src[i], g, hasAlpha);
}

// At a >= 255 every pixel becomes the same value, with k's own alpha byte kept when hasAlpha and
// forced to 255 otherwise, so no per-pixel blend is needed; below 255, each pixel goes through
// ColorFillPixel.
void ColorFillRow(uint32_t* dst, const uint32_t*, int32_t count, uint32_t k, uint32_t a,
                  bool hasAlpha) {
  if (a >= 255) {
    uint32_t whole = hasAlpha ? k : k | kAlphaMask;
    for (int32_t i = 0; i < count; ++i) dst[i] = whole;
    return;
  }
  for (int32_t i = 0; i < count; ++i) dst[i] = ColorFillPixel(dst[i], k, a, hasAlpha);
}

void ColorThroughAlphaRow(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t k, uint32_t,
                          bool hasAlpha) {
  for (int32_t i = 0; i < count; ++i) dst[i] = ColorThroughAlphaPixel(dst[i], src[i], k, hasAlpha);
}

void ScaledColorThroughAlphaRow(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t k,
                                uint32_t a, bool hasAlpha) {
  for (int32_t i = 0; i < count; ++i)
    dst[i] = ScaledColorThroughAlphaPixel(dst[i], src[i], k, a, hasAlpha);
}

// WeightsX holds (wx << 16) | (256 - wx), so the shift by 16 leaves wx alone. The right neighbour
// is clamped to the last column: with SourceWidth 10 and c = 9, c1 stays 9.
void BilinearScaleRow(uint32_t* dst, int32_t count, const TScaleRow& row, bool hasAlpha) {
  uint32_t forced = hasAlpha ? 0 : kAlphaMask;
  for (int32_t i = 0; i < count; ++i) {
    int32_t c = row.Columns[i];
    int32_t c1 = c + 1 < row.SourceWidth ? c + 1 : c;
    uint32_t wx = row.WeightsX[i] >> 16;
    dst[i] =
        BilinearPixel(row.Top[c], row.Top[c1], row.Bottom[c], row.Bottom[c1], wx, row.WeightY) |
        forced;
  }
}

void BilinearSpan(uint32_t* dst, int32_t count, const uint32_t* pixels, int32_t stride, int32_t u,
                  int32_t v, int32_t du, int32_t dv, bool hasAlpha, int32_t) {
  uint32_t forced = hasAlpha ? 0 : kAlphaMask;
  for (int32_t i = 0; i < count; ++i) {
    // In 64 bits: the position after the last pixel may leave the 32-bit range.
    int64_t pu = int64_t(u) + int64_t(i) * du;
    int64_t pv = int64_t(v) + int64_t(i) * dv;
    const uint32_t* p = pixels + (pv >> 16) * stride + (pu >> 16);
    dst[i] = BilinearPixel(p[0], p[1], p[stride], p[stride + 1], uint32_t(pu >> 8) & 0xFF,
                           uint32_t(pv >> 8) & 0xFF) |
             forced;
  }
}

// Each rectangle entry wraps the matching row kernel in a loop over rows, and FillPlainBlendModes
// then adds the mode entries to the same table.
TSurfaceKernels MakePlainKernels() {
  TSurfaceKernels k;
  k.Name = "plain";
  k.Copy = CopyRow;
  k.AlphaBlend = AlphaBlendRow;
  k.ScaledAlphaBlend = ScaledAlphaBlendRow;
  k.GlobalAlphaBlend = GlobalAlphaBlendRow;
  k.ColorFill = ColorFillRow;
  k.ColorThroughAlpha = ColorThroughAlphaRow;
  k.ScaledColorThroughAlpha = ScaledColorThroughAlphaRow;
  k.BilinearScaleRow = BilinearScaleRow;
  k.BilinearSpan = BilinearSpan;
  k.Rects.Copy = BlendRectOfRows<CopyRow>;
  k.Rects.AlphaBlend = BlendRectOfRows<AlphaBlendRow>;
  k.Rects.ScaledAlphaBlend = BlendRectOfRows<ScaledAlphaBlendRow>;
  k.Rects.GlobalAlphaBlend = BlendRectOfRows<GlobalAlphaBlendRow>;
  k.Rects.ColorFill = ColorRectOfRows<ColorFillRow>;
  k.Rects.ColorThroughAlpha = ColorRectOfRows<ColorThroughAlphaRow>;
  k.Rects.ScaledColorThroughAlpha = ColorRectOfRows<ScaledColorThroughAlphaRow>;
  FillPlainBlendModes(k);
  return k;
}

// __builtin_cpu_init is called before __builtin_cpu_supports so that the feature query works even
// if this runs before static constructors. Any build other than x86-64 reports false.
bool ProcessorHasAvx2() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// F for the registers, BW for 16-bit lanes, VL for the masked forms of narrower vectors.
bool ProcessorHasAvx512() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl");
#else
  return false;
#endif
}

// A table that starts as Base and has Fill's entries over it, made on first use.
template <void (*kFill)(TSurfaceKernels&)>
const TSurfaceKernels* Extended(const TSurfaceKernels* base) {
  if (!base) return nullptr;
  static const TSurfaceKernels kernels = [base] {
    TSurfaceKernels k = *base;
    kFill(k);
    return k;
  }();
  return &kernels;
}

// This stays null until SurfaceKernels picks a table or UseSurfaceKernels sets one; once set, it
// is returned as is.
const TSurfaceKernels* activeKernels = nullptr;

}  // namespace

const TSurfaceKernels& PlainSurfaceKernels() {
  static const TSurfaceKernels kernels = MakePlainKernels();
  return kernels;
}

// SSE2 is part of every x86-64 processor, so this table needs no run-time check there.
const TSurfaceKernels* Sse2SurfaceKernels() {
#if defined(__x86_64__)
  return Extended<FillSse2Kernels>(&PlainSurfaceKernels());
#else
  return nullptr;
#endif
}

// Each wider table is a copy of the next narrower one with its own entries written over it, so a
// null narrower table makes the wider one null too.
const TSurfaceKernels* Avx2SurfaceKernels() {
  return ProcessorHasAvx2() ? Extended<FillAvx2Kernels>(Sse2SurfaceKernels()) : nullptr;
}

const TSurfaceKernels* Avx512SurfaceKernels() {
  return ProcessorHasAvx512() ? Extended<FillAvx512Kernels>(Avx2SurfaceKernels()) : nullptr;
}

// The widest table the processor supports wins. The plain table is the last fallback and always
// exists, so the result is never null.
const TSurfaceKernels& SurfaceKernels() {
  if (activeKernels) return *activeKernels;
  activeKernels = Avx512SurfaceKernels();
  if (!activeKernels) activeKernels = Avx2SurfaceKernels();
  if (!activeKernels) activeKernels = Sse2SurfaceKernels();
  if (!activeKernels) activeKernels = &PlainSurfaceKernels();
  return *activeKernels;
}

// Only the address is kept, so the table must outlive every later SurfaceKernels call; the
// built-in tables are function statics.
void UseSurfaceKernels(const TSurfaceKernels& kernels) {
  activeKernels = &kernels;
}
