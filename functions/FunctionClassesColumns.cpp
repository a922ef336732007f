// The calculating classes: one result per column, per pair of columns, and Monte Carlo.
#include <cmath>
#include <exception>

#include "foundation/CheckedMath.h"
#include "foundation/Random.h"
#include "functions/FunctionClasses.h"
#include "functions/SurfaceHandles.h"

namespace {

constexpr double kPi = 3.1415926535897932385;
constexpr double kTwoPi = 6.283185307179586477;

}  // namespace

// --- One result per column ------------------------------------------------------------

void TColumnFunction::Calculate() {
  // Column k, counted from 1, feeds out(k - 1): with 3 columns, column 1 gives out(0) and column 2
  // gives out(1). An unbound output, or any unbound cell in the column, skips that column and
  // keeps its output.
  int32_t columns = ColCount();
  for (int32_t k = 1; k < columns; ++k) {
    float* out = Cell(0, k - 1);
    const std::vector<float*>& column = Column(k);
    if (!out || !AllBound(column)) continue;
    float result = 0;
    // The output is written only when the class reports success, so a false return keeps the last
    // value.
    if (CalculateColumn(column, result)) *out = result;
  }
}

bool TSumFunction::CalculateColumn(const std::vector<float*>& column, float& result) {
  result = 0;
  for (float* cell : column) result += *cell;
  return true;
}

bool TMultiplyFunction::CalculateColumn(const std::vector<float*>& column, float& result) {
  result = 1;
  for (float* cell : column) result *= *cell;
  return true;
}

bool TSubstrFunction::CalculateColumn(const std::vector<float*>& column, float& result) {
  // The first cell minus the rest: 10, 3, 2 gives 5.
  result = column.empty() ? 0.0f : *column[0];
  for (size_t i = 1; i < column.size(); ++i) result -= *column[i];
  return true;
}

bool TDivisionFunction::CalculateColumn(const std::vector<float*>& column, float& result) {
  result = column.empty() ? 0.0f : *column[0];
  for (size_t i = 1; i < column.size(); ++i)
    if (*column[i] != 0) result /= *column[i];
  return true;
}

bool TPolinom2Function::CalculateColumn(const std::vector<float*>& column, float& result) {
  // With fewer than four cells the output is kept. For x 2, a 3, b 1, c 5 the result is 4*3 + 2 +
  // 5 = 19.
  if (column.size() < 4) return false;
  float x = *column[0], a = *column[1], b = *column[2], c = *column[3];
  result = x * x * a + x * b + c;
  return true;
}

bool TSinFunction::CalculateColumn(const std::vector<float*>& column, float& result) {
  if (column.size() < 3) return false;
  float amplitude = *column[0], t = *column[1], period = *column[2];
  if (period == 0) return false;
  float phase = column.size() >= 4 ? *column[3] : 0.0f;
  // The phase counts in half turns and t/period in full turns: amplitude 2, t 0.25, period 1,
  // phase 0 gives 2*sin(pi/2) = 2. The sum is taken in double and narrowed afterwards.
  result = static_cast<float>(amplitude * std::sin(phase * kPi + t * kTwoPi / period));
  for (size_t i = 4; i < column.size(); ++i) result += *column[i];
  return true;
}

bool TLinearSegmentFunction::CalculateColumn(const std::vector<float*>& column, float& result) {
  if (column.size() < 4) return false;
  float from = *column[0], to = *column[1], t = *column[2], duration = *column[3];
  // A zero duration jumps straight to "to". t is not clamped: from 0, to 10, duration 4 gives 2.5
  // at t 1 and 25 at t 10.
  result = duration == 0 ? to : from + (to - from) * t / duration;
  return true;
}

bool TRandomFunction::CalculateColumn(const std::vector<float*>& column, float& result) {
  // An empty column writes 0 rather than keeping the output.
  if (column.empty()) {
    result = 0;
    return true;
  }
  result = static_cast<float>(RandomFloat() * *column[0]);
  // Cells after the range are offsets: range 10 with one offset 5 gives a value in [5, 15).
  for (size_t i = 1; i < column.size(); ++i) result += *column[i];
  return true;
}

bool TIntRandomFunction::CalculateColumn(const std::vector<float*>& column, float& result) {
  if (column.empty()) {
    result = 0;
    return true;
  }
  // Random gives 0 for a range of 0 or less.
  result = static_cast<float>(Random(TruncSat(*column[0])));
  for (size_t i = 1; i < column.size(); ++i) result += *column[i];
  return true;
}

bool TSwitchFunction::CalculateColumn(const std::vector<float*>& column, float& result) {
  // Fewer than five cells keep the output. If a or b is NaN, both comparisons are false and the
  // "greater" cell is chosen.
  if (column.size() < 5) return false;
  float a = *column[0], b = *column[1];
  if (a < b)
    result = *column[2];
  else if (a == b)
    result = *column[3];
  else
    result = *column[4];
  return true;
}

// --- Pairs of columns -----------------------------------------------------------------

namespace {

// Joins v and w by an operation code; false leaves v as it is.
bool ApplyCode(int32_t code, float& v, float w) {
  // An unknown code returns false, so that operand is skipped and the value carries on unchanged.
  switch (code) {
    case 0:
      v = v + w;
      return true;
    case 1:
      v = v - w;
      return true;
    case 2:
      v = v * w;
      return true;
    case 3:
      if (w == 0) return false;
      v = v / w;
      return true;
    case 4:
      // std::fmax and std::fmin return the other argument when one of them is NaN.
      v = std::fmax(w, v);
      return true;
    case 5:
      v = std::fmin(w, v);
      return true;
    case 6:
    case 7: {
      // Both sides are converted to 64-bit integers first, so codes 6 and 7 give whole results.
      int64_t left = TruncSat64(v), right = TruncSat64(w);
      if (right == 0) return false;
      v = static_cast<float>(code == 6 ? ModSafe64(left, right) : DivSafe64(left, right));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

void TArithmeticFunction::Calculate() {
  int32_t columns = ColCount();
  // Columns 1 and 2 form pair 0, columns 3 and 4 pair 1, and so on. When a pair's operand column
  // does not exist, that pair is skipped. With only 2 columns, pair 0 has an empty code column,
  // which still serves a single operand.
  int32_t pairs = DivSafe(columns - 2, 2) + 1;
  for (int32_t i = 0; i < pairs; ++i) {
    float* out = Cell(0, i);
    const std::vector<float*>& operands = Column(2 * i + 1);
    const std::vector<float*>& codes = Column(2 * i + 2);
    // One code joins each operand after the first.
    if (!out || operands.empty() || !AllBound(operands) || !AllBound(codes) ||
        codes.size() + 1 < operands.size())
      continue;
    // Codes apply left to right with no precedence: operands 2, 3, 4 with codes 0, 2 give (2 + 3)
    // * 4 = 20.
    float v = *operands[0];
    for (size_t j = 1; j < operands.size(); ++j)
      ApplyCode(TruncSat(*codes[j - 1]), v, *operands[j]);
    *out = v;
  }
}

void TIntervalFunction::Calculate() {
  int32_t columns = ColCount();
  const std::vector<float*>& inputs = Column(1);
  // Each row i of column 1 is its own x, with its thresholds in column 2i + 2 and its values in
  // column 2i + 3.
  for (size_t row = 0; row < inputs.size(); ++row) {
    int32_t i = static_cast<int32_t>(row);
    float* out = Cell(0, i);
    if (!out || !inputs[row]) continue;
    // Unlike the other skips, a missing column pair writes 0. Row 0 needs 4 columns.
    if (columns < 2 * i + 4) {
      *out = 0;
      continue;
    }
    const std::vector<float*>& thresholds = Column(2 * i + 2);
    const std::vector<float*>& values = Column(2 * i + 3);
    size_t m = thresholds.size();
    // Values shorter than the thresholds, or any unbound cell, keep the output.
    if (m == 0 || values.size() < m || !AllBound(thresholds) || !AllBound(values)) continue;
    float x = *inputs[row];
    float result = *values[m - 1];
    // The last threshold is never compared; its value serves every x above the earlier ones. With
    // thresholds 1, 5, 9 and values 10, 20, 30, x 3 gives 20 while x 7 and x 100 both give 30.
    for (size_t k = 0; k + 1 < m; ++k) {
      if (x <= *thresholds[k]) {
        result = *values[k];
        break;
      }
    }
    *out = result;
  }
}

void TPiecewiseLinearInterpolationFunction::Calculate() {
  float* input = Cell(1, 0);
  if (!input) return;
  float x = *input;
  // A single x from cell (1, 0) serves every result. Result i uses the knots in column 2i + 2 and
  // the values in column 2i + 3.
  int32_t results = DivSafe(ColCount() - 2, 2);
  for (int32_t i = 0; i < results; ++i) {
    float* out = Cell(0, i);
    const std::vector<float*>& knots = Column(2 * i + 2);
    const std::vector<float*>& values = Column(2 * i + 3);
    size_t m = knots.size();
    if (!out || m == 0 || values.size() < m || !AllBound(knots) || !AllBound(values)) continue;
    float result = *values[m - 1];
    if (!(x >= *knots[m - 1])) {
      // Scans from the top knot down for the first knot not above x. With knots 0, 10 and values
      // 0, 100, x 2.5 gives 0 + 100 * 2.5 / 10 = 25.
      for (size_t j = m - 1; j-- > 0;) {
        if (x >= *knots[j]) {
          // Reached only when x < knot j + 1, so the knots differ here.
          float span = *knots[j + 1] - *knots[j];
          if (span != 0)
            result = *values[j] + (*values[j + 1] - *values[j]) * (x - *knots[j]) / span;
          break;
        }
      }
    }
    *out = result;
  }
}

// --- Monte Carlo ----------------------------------------------------------------------

void TMonteCarloFunction::Calculate() {
  const std::vector<float*>& outputs = Column(0);
  if (outputs.empty()) return;
  auto put = [&](size_t index, float value) {
    if (index < outputs.size() && outputs[index]) *outputs[index] = value;
  };
  // "found" is reset on every call, so a failed search reads as not found. Outputs 1 to 6 keep the
  // last pixel that was found.
  put(0, 0);
  const std::vector<float*>& inputs = Column(1);
  if (ColCount() < 2 || inputs.empty() || !inputs[0]) return;
  ISurface* surface = SurfaceFromHandle(SurfaceHandleFromCell(*inputs[0]));
  if (!surface) return;
  // A row that does not exist defaults to threshold 1 and one try. A row that exists but is
  // unbound gives 0, so a zero try count makes no search and a zero threshold accepts any pixel.
  float threshold = inputs.size() >= 2 ? (inputs[1] ? *inputs[1] : 0.0f) : 1.0f;
  int32_t tries = inputs.size() >= 3 ? (inputs[2] ? RoundHalfEven(*inputs[2]) : 0) : 1;
  // Zero or negative tries skip the loop.
  if (tries > kMaxTries) tries = kMaxTries;
  try {
    int32_t width = surface->GetWidth(), height = surface->GetHeight();
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
      int32_t x = Random(width), y = Random(height);
      uint32_t pixel = surface->GetPixel(x, y);
      // The top byte is the alpha of a 0xAARRGGBB pixel: threshold 128 accepts alpha 128 to 255.
      // Outputs 3 to 6 split the pixel into red, green, blue and alpha.
      if (static_cast<float>(pixel >> 24) < threshold) continue;
      put(0, 1);
      put(1, static_cast<float>(x));
      put(2, static_cast<float>(y));
      put(3, static_cast<float>((pixel >> 16) & 0xFF));
      put(4, static_cast<float>((pixel >> 8) & 0xFF));
      put(5, static_cast<float>(pixel & 0xFF));
      put(6, static_cast<float>(pixel >> 24));
      return;
    }
  } catch (const std::exception&) {
    // A surface that cannot be read has no pixel to give: the same answer as no pixel
    // found, every frame. The picture's own loading said why it is unreadable.
    put(0, 0);
  }
}
