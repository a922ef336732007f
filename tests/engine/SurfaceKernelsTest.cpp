// Every vector kernel against its plain kernel on random rows: odd widths, rows starting
// at any pixel (so not aligned to the vector size), alpha bytes biased to 0 and 255 as
// sprites have them. Results may differ by one unit per channel at most (the AVX-512
// bilinear spans, in each of their forms, not at all). Source rows end at the end of their
// allocation, so a kernel reading past them is caught by AddressSanitizer, and guard pixels
// around each destination row catch writes past it.

#include <random>

#include "tests/engine/SurfaceTestSupport.h"

namespace {

constexpr uint32_t kGuard = 0xDEADBEEF;
// The number of guard pixels kept on each side of a destination row.
constexpr int32_t kMargin = 9;

// Fixture that feeds every non-plain kernel table and its plain counterpart the same random input
// and compares their outputs channel by channel.
class KernelComparison : public ::testing::Test {
 protected:
  // Alpha is zero a quarter of the time, full a quarter of the time, and a random byte otherwise,
  // so the zero and full cases are common.
  uint32_t RandomPixel() {
    uint32_t colour = uint32_t(random_()) & kColourMask;
    switch (random_() % 4) {
      case 0:
        return colour;
      case 1:
        return colour | kAlphaMask;
      default:
        return colour | (uint32_t(random_() % 256) << 24);
    }
  }
  // Returns a value in [0, n); n must be positive.
  int32_t Below(int32_t n) { return int32_t(random_() % uint32_t(n)); }

  // A source row of Count pixels that ends exactly where its allocation ends.
  const uint32_t* SourceRow(std::vector<uint32_t>& store, int32_t count) {
    // Zero to seven extra pixels come before the row, so its start shifts against the allocation
    // while its end stays at the allocation's end; for count 5 and 3 extra pixels, the row starts
    // at index 3 of 8.
    store.assign(size_t(Below(8) + count), 0);
    for (uint32_t& p : store) p = RandomPixel();
    return store.data() + (store.size() - size_t(count));
  }

  // Surrounds a row with kMargin guard pixels on each side; the kernel is given a pointer kMargin
  // pixels in.
  static std::vector<uint32_t> Guarded(const std::vector<uint32_t>& row) {
    std::vector<uint32_t> out(size_t(kMargin), kGuard);
    out.insert(out.end(), row.begin(), row.end());
    out.insert(out.end(), size_t(kMargin), kGuard);
    return out;
  }

  // Compares each of the four bytes of every pixel; a failing ASSERT returns from this helper
  // only, so the test goes on with its next round.
  static void ExpectClose(const std::vector<uint32_t>& plain, const std::vector<uint32_t>& vec,
                          const std::string& what, int tolerance = 1) {
    ASSERT_EQ(plain.size(), vec.size());
    for (size_t i = 0; i < plain.size(); ++i) {
      for (int shift = 0; shift < 32; shift += 8) {
        int a = int((plain[i] >> shift) & 0xFF), b = int((vec[i] >> shift) & 0xFF);
        ASSERT_LE(std::abs(a - b), tolerance)
            << what << " pixel " << i << " plain " << Hex(plain[i]) << " vector " << Hex(vec[i]);
      }
    }
  }

  // Relies on AllKernelTables listing the plain table first.
  std::vector<const TSurfaceKernels*> VectorTables() {
    std::vector<const TSurfaceKernels*> tables = AllKernelTables();
    tables.erase(tables.begin());  // the plain one
    return tables;
  }

  // A fixed seed makes every round repeatable.
  std::mt19937 random_{20240611};
};

// Pairs a name with a pointer to a member of the kernel table, so one loop runs each kernel of
// each table.
struct BlendEntry {
  const char* Name;
  TBlendRowKernel TSurfaceKernels::*Kernel;
};
const BlendEntry kBlendEntries[] = {
    {"Copy", &TSurfaceKernels::Copy},
    {"AlphaBlend", &TSurfaceKernels::AlphaBlend},
    {"ScaledAlphaBlend", &TSurfaceKernels::ScaledAlphaBlend},
    {"GlobalAlphaBlend", &TSurfaceKernels::GlobalAlphaBlend},
};

struct ColorEntry {
  const char* Name;
  TColorRowKernel TSurfaceKernels::*Kernel;
};
const ColorEntry kColorEntries[] = {
    {"ColorFill", &TSurfaceKernels::ColorFill},
    {"ColorThroughAlpha", &TSurfaceKernels::ColorThroughAlpha},
    {"ScaledColorThroughAlpha", &TSurfaceKernels::ScaledColorThroughAlpha},
};

TEST_F(KernelComparison, BlendRowsMatchThePlainKernels) {
  const TSurfaceKernels& plain = PlainSurfaceKernels();
  for (const TSurfaceKernels* table : VectorTables()) {
    for (const BlendEntry& entry : kBlendEntries) {
      for (int round = 0; round < 300; ++round) {
        int32_t count = Below(70);
        bool hasAlpha = Below(2) == 1;
        // Every fifth round uses full alpha; otherwise alpha is 1 to 254.
        uint32_t alpha = round % 5 == 0 ? 255 : uint32_t(1 + Below(254));
        std::vector<uint32_t> srcStore;
        const uint32_t* src = SourceRow(srcStore, count);
        std::vector<uint32_t> dst(static_cast<size_t>(count));
        for (uint32_t& p : dst) p = RandomPixel();
        // Both outputs start from the same guarded copy, so any difference, guard pixels included,
        // comes from the kernels alone.
        std::vector<uint32_t> expected = Guarded(dst), actual = Guarded(dst);
        (plain.*entry.Kernel)(expected.data() + kMargin, src, count, alpha, hasAlpha);
        (table->*entry.Kernel)(actual.data() + kMargin, src, count, alpha, hasAlpha);
        ExpectClose(expected, actual, std::string(table->Name) + " " + entry.Name);
      }
    }
  }
}

TEST_F(KernelComparison, ColourRowsMatchThePlainKernels) {
  const TSurfaceKernels& plain = PlainSurfaceKernels();
  for (const TSurfaceKernels* table : VectorTables()) {
    for (const ColorEntry& entry : kColorEntries) {
      for (int round = 0; round < 300; ++round) {
        int32_t count = Below(70);
        bool hasAlpha = Below(2) == 1;
        uint32_t colour = RandomPixel();
        // Unlike the blend rounds, alpha may be zero here.
        uint32_t alpha = round % 5 == 0 ? 255 : uint32_t(Below(256));
        std::vector<uint32_t> srcStore;
        const uint32_t* src = SourceRow(srcStore, count);
        std::vector<uint32_t> dst(static_cast<size_t>(count));
        for (uint32_t& p : dst) p = RandomPixel();
        std::vector<uint32_t> expected = Guarded(dst), actual = Guarded(dst);
        (plain.*entry.Kernel)(expected.data() + kMargin, src, count, colour, alpha, hasAlpha);
        (table->*entry.Kernel)(actual.data() + kMargin, src, count, colour, alpha, hasAlpha);
        ExpectClose(expected, actual, std::string(table->Name) + " " + entry.Name);
      }
    }
  }
}

// The rectangle kernels against the plain row kernels, row by row: rows of any width
// (often ragged against the vector size) that lie apart by any stride, either way.
TEST_F(KernelComparison, RectanglesMatchThePlainRowKernels) {
  struct RectEntry {
    const char* Name;
    TBlendRectKernel TRectKernels::*Rect;
    TBlendRowKernel TSurfaceKernels::*Row;
  };
  const RectEntry blends[] = {
      {"Copy", &TRectKernels::Copy, &TSurfaceKernels::Copy},
      {"AlphaBlend", &TRectKernels::AlphaBlend, &TSurfaceKernels::AlphaBlend},
      {"ScaledAlphaBlend", &TRectKernels::ScaledAlphaBlend, &TSurfaceKernels::ScaledAlphaBlend},
      {"GlobalAlphaBlend", &TRectKernels::GlobalAlphaBlend, &TSurfaceKernels::GlobalAlphaBlend},
  };
  struct ColorRectEntry {
    const char* Name;
    TColorRectKernel TRectKernels::*Rect;
    TColorRowKernel TSurfaceKernels::*Row;
  };
  const ColorRectEntry colours[] = {
      {"ColorFill", &TRectKernels::ColorFill, &TSurfaceKernels::ColorFill},
      {"ColorThroughAlpha", &TRectKernels::ColorThroughAlpha, &TSurfaceKernels::ColorThroughAlpha},
      {"ScaledColorThroughAlpha", &TRectKernels::ScaledColorThroughAlpha,
       &TSurfaceKernels::ScaledColorThroughAlpha},
  };
  const TSurfaceKernels& plain = PlainSurfaceKernels();
  std::vector<const TSurfaceKernels*> tables = VectorTables();
  // The plain table is added as well, so its own rectangle kernels are also checked against its
  // row kernels.
  tables.push_back(&plain);
  for (const TSurfaceKernels* table : tables) {
    for (int round = 0; round < 200; ++round) {
      const int32_t count = 1 + Below(90), rows = 1 + Below(6);
      // The stride exceeds the width by 0 to 4 pixels; these gap pixels lie between rows and must
      // stay as they were.
      const int32_t stride = count + Below(5);
      const bool upwards = Below(2) == 1, hasAlpha = Below(2) == 1;
      const uint32_t colour = RandomPixel(), alpha = 1 + uint32_t(Below(255));
      std::vector<uint32_t> source(size_t(stride) * size_t(rows));
      for (uint32_t& p : source) p = RandomPixel();
      // Random content everywhere, gaps included, with guard values only in the margins.
      std::vector<uint32_t> start(size_t(stride) * size_t(rows) + 2 * kMargin, kGuard);
      for (size_t i = kMargin; i + kMargin < start.size(); ++i) start[i] = RandomPixel();
      // Row y of the walk is stored at row (upwards ? rows - 1 - y : y).
      const ptrdiff_t step = upwards ? -stride : stride;
      // Walking upwards starts at the last stored row: for 3 rows of stride 10, the walk visits
      // rows starting at 20, 10 and 0.
      const size_t firstRow = upwards ? size_t(rows - 1) * size_t(stride) : 0;
      // The expected result comes from the row kernel applied row by row; the actual result comes
      // from one rectangle call given the same first row and the same signed step.
      auto check = [&](auto rect, auto row, const char* name) {
        std::vector<uint32_t> expected = start, actual = start;
        for (int32_t y = 0; y < rows; ++y) {
          size_t at = firstRow + size_t(ptrdiff_t(y) * step);
          row(expected.data() + kMargin + at, source.data() + at);
        }
        rect(actual.data() + kMargin + firstRow, source.data() + firstRow);
        ExpectClose(expected, actual, std::string(table->Name) + " rectangle " + name);
      };
      for (const RectEntry& e : blends)
        check(
            [&](uint32_t* d, const uint32_t* s) {
              (table->Rects.*e.Rect)(d, step, s, step, count, rows, alpha, hasAlpha);
            },
            [&](uint32_t* d, const uint32_t* s) { (plain.*e.Row)(d, s, count, alpha, hasAlpha); },
            e.Name);
      for (const ColorRectEntry& e : colours)
        check(
            [&](uint32_t* d, const uint32_t* s) {
              (table->Rects.*e.Rect)(d, step, s, step, count, rows, colour, alpha, hasAlpha);
            },
            [&](uint32_t* d, const uint32_t* s) {
              (plain.*e.Row)(d, s, count, colour, alpha, hasAlpha);
            },
            e.Name);
    }
  }
}

TEST_F(KernelComparison, BilinearScaleRowsMatchThePlainKernel) {
  const TSurfaceKernels& plain = PlainSurfaceKernels();
  for (const TSurfaceKernels* table : VectorTables()) {
    for (int round = 0; round < 400; ++round) {
      int32_t width = 1 + Below(60);
      int32_t count = Below(50);
      std::vector<uint32_t> topStore, bottomStore;
      TScaleRow row;
      row.Top = SourceRow(topStore, width);
      // Every seventh round both source rows are the same row.
      row.Bottom = round % 7 == 0 ? row.Top : SourceRow(bottomStore, width);
      row.WeightY = uint32_t(Below(256));
      row.SourceWidth = width;
      std::vector<int32_t> columns(static_cast<size_t>(count));
      std::vector<uint32_t> weights(static_cast<size_t>(count));
      // Either a scaling's steady walk (either way) or arbitrary columns.
      int32_t start = Below(width), step = Below(3) - 1;
      for (int32_t i = 0; i < count; ++i) {
        int32_t c = round % 2 ? start + step * i : Below(width);
        columns[size_t(i)] = std::clamp(c, 0, width - 1);
        uint32_t wx = uint32_t(Below(256));
        // Packs the second column's weight above the first: wx 64 gives 64 << 16 | 192.
        weights[size_t(i)] = (wx << 16) | (256 - wx);
      }
      // The random draws above still happen in an empty round, so later rounds do not change; the
      // skip also avoids calling min_element and max_element on empty ranges.
      if (count == 0) continue;
      row.Columns = columns.data();
      row.WeightsX = weights.data();
      row.FirstColumn = *std::min_element(columns.begin(), columns.end());
      row.LastColumn = *std::max_element(columns.begin(), columns.end());
      // Scratch covers the used columns plus one extra, four values per column, with 16 values to
      // spare.
      std::vector<uint16_t> scratch(size_t(row.LastColumn - row.FirstColumn + 2) * 4 + 16);
      row.Scratch = scratch.data();
      bool hasAlpha = Below(2) == 1;
      std::vector<uint32_t> expected(size_t(count) + 2 * kMargin, kGuard), actual = expected;
      plain.BilinearScaleRow(expected.data() + kMargin, count, row, hasAlpha);
      table->BilinearScaleRow(actual.data() + kMargin, count, row, hasAlpha);
      ExpectClose(expected, actual, std::string(table->Name) + " BilinearScaleRow");
    }
  }
}

TEST_F(KernelComparison, BilinearSpansMatchThePlainKernel) {
  const TSurfaceKernels& plain = PlainSurfaceKernels();
  // Every table's span, and each form the AVX-512 table may choose, exact as that table is.
  struct Span {
    std::string Name;
    TBilinearSpanKernel Kernel;
    int Tolerance;
  };
  std::vector<Span> spans;
  for (const TSurfaceKernels* table : VectorTables())
    spans.push_back({table->Name, table->BilinearSpan, table == Avx512SurfaceKernels() ? 0 : 1});
  for (const TSpanForm& form : Avx512SpanForms())
    spans.push_back({std::string("avx512 ") + form.Name, form.Kernel, 0});
  for (const Span& span : spans) {
    for (int round = 0; round < 400; ++round) {
      int32_t width = 2 + Below(40), height = 2 + Below(40);
      std::vector<uint32_t> store;
      const uint32_t* pixels = SourceRow(store, width * height);
      // Positions are 16.16 fixed point; for width 5 the limit is 4 << 16, so samples stay left of
      // the last column.
      const int32_t limitU = (width - 1) << 16, limitV = (height - 1) << 16;
      int32_t u = Below(limitU), v = Below(limitV);
      // Steps are drawn from [−98304, 98303], about −1.5 to 1.5 pixels per sample in either
      // direction.
      int32_t du = Below(3 << 16) - (3 << 15), dv = Below(3 << 16) - (3 << 15);
      // As many samples as stay inside, up to 70 (several blocks of the widest kernel and a part).
      int32_t count = 0;
      while (count < 70) {
        // Positions are summed in 64 bits, so a large step times a count cannot overflow.
        int64_t pu = int64_t(u) + int64_t(count) * du, pv = int64_t(v) + int64_t(count) * dv;
        if (pu < 0 || pu >= limitU || pv < 0 || pv >= limitV) break;
        ++count;
      }
      bool hasAlpha = Below(2) == 1;
      // A hint to look ahead, also to places far off the source, changes nothing.
      int32_t ahead = Below(3) == 0 ? 0 : Below(1 << 24) - (1 << 23);
      std::vector<uint32_t> expected(size_t(count) + 2 * kMargin, kGuard), actual = expected;
      plain.BilinearSpan(expected.data() + kMargin, count, pixels, width, u, v, du, dv, hasAlpha,
                         0);
      span.Kernel(actual.data() + kMargin, count, pixels, width, u, v, du, dv, hasAlpha, ahead);
      ExpectClose(expected, actual, span.Name + " BilinearSpan", span.Tolerance);
    }
  }
}

// SurfaceKernels returns the last table of AllKernelTables, and the same object on a second call.
TEST(SurfaceKernels, TheBestTableIsChosenOnce) {
  const TSurfaceKernels& chosen = SurfaceKernels();
  const TSurfaceKernels* best = AllKernelTables().back();
  EXPECT_EQ(&chosen, best);
  EXPECT_EQ(&SurfaceKernels(), &chosen);
}

}  // namespace
