/*
 * Converts doubles to integers by rounding or truncating, with saturation in place of undefined
 * overflow; it also clamps coordinates to ±kDataCoordinateLimit and divides without trapping.
 * Every route ends in a defined value, and NaN or a zero divisor gives 0.
 */
#include "foundation/CheckedMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

template <class Int>
Int SaturatingFromDouble(double value) {
  if (std::isnan(value)) return 0;
  // Compare against the first double past the range: both bounds are exact powers of 2.
  constexpr double upper = -2.0 * (double(std::numeric_limits<Int>::min()) / 2);
  // For int32, upper is 2^31, so 3e9 gives INT32_MAX, while -2^31 itself still converts exactly.
  if (value >= upper) return std::numeric_limits<Int>::max();
  if (value < double(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  return static_cast<Int>(value);
}

}  // namespace

// 2.5 gives 2 and 3.5 gives 4; results beyond the int64 range saturate.
int64_t RoundHalfEven64(double value) {
  // nearbyint rounds ties to even in the default rounding mode.
  return SaturatingFromDouble<int64_t>(std::nearbyint(value));
}

int32_t RoundHalfEvenFar(double value) {
  return SaturatingFromDouble<int32_t>(std::nearbyint(value));
}

int32_t TruncSat(double value) { return SaturatingFromDouble<int32_t>(std::trunc(value)); }

int64_t TruncSat64(double value) { return SaturatingFromDouble<int64_t>(std::trunc(value)); }

int32_t ClampCoordinate(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, -kDataCoordinateLimit, kDataCoordinateLimit));
}

double ClampCoordinate(double value) {
  if (std::isnan(value)) return 0;
  return std::clamp(value, double(-kDataCoordinateLimit), double(kDataCoordinateLimit));
}

int32_t SaturateInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Widened to 64 bits, so INT32_MIN / -1 yields 2^31, which then saturates to INT32_MAX.
int32_t DivSafe(int32_t dividend, int32_t divisor) {
  return SaturateInt32(DivSafe64(dividend, divisor));
}

int32_t ModSafe(int32_t dividend, int32_t divisor) {
  return static_cast<int32_t>(ModSafe64(dividend, divisor));
}

int64_t DivSafe64(int64_t dividend, int64_t divisor) {
  if (divisor == 0) return 0;
  // Negating INT64_MIN overflows, so that one quotient saturates to INT64_MAX instead.
  if (divisor == -1) {
    return dividend == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max()
                                                           : -dividend;
  }
  return dividend / divisor;
}

int64_t ModSafe64(int64_t dividend, int64_t divisor) {
  // x % -1 is always 0, and returning it directly avoids evaluating the overflowing INT64_MIN %
  // -1.
  if (divisor == 0 || divisor == -1) return 0;
  return dividend % divisor;
}
