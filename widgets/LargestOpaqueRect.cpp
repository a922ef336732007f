#include "widgets/LargestOpaqueRect.h"

#include <algorithm>
#include <vector>

bool FindLargestOpaqueRect(ISurface& picture, const TRect& area, TRect& found) {
  TRect part;
  if (!platform::IntersectRects(area, TRect{0, 0, picture.GetWidth(), picture.GetHeight()}, part))
    return false;
  if (!picture.GetHasAlpha()) {
    found = part;
    return true;
  }
  // Row by row, each column's run of opaque pixels ending at the row; the largest
  // rectangle standing on the row is then the largest under that skyline, found with a
  // stack of columns of rising height. Kept between calls: only a new picture asks.
  static std::vector<int32_t> heights, rising;
  const int32_t width = part.Width();
  heights.assign(size_t(width) + 1, 0);  // the last column, always 0, empties the stack
  int64_t best = 0;
  for (int32_t y = part.Top; y < part.Bottom; ++y) {
    const uint32_t* row = picture.GetScanLine(y);
    if (!row) return false;
    for (int32_t x = 0; x < width; ++x)
      heights[size_t(x)] = (row[part.Left + x] >> 24) == 255 ? heights[size_t(x)] + 1 : 0;
    rising.clear();
    for (int32_t x = 0; x <= width; ++x) {
      while (!rising.empty() && heights[size_t(rising.back())] >= heights[size_t(x)]) {
        const int32_t height = heights[size_t(rising.back())];
        rising.pop_back();
        const int32_t left = rising.empty() ? 0 : rising.back() + 1;
        if (int64_t(height) * (x - left) <= best) continue;
        best = int64_t(height) * (x - left);
        found = TRect{part.Left + left, y + 1 - height, part.Left + x, y + 1};
      }
      rising.push_back(x);
    }
  }
  return best > 0;
}
