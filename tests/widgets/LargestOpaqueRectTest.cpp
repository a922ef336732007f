// The largest rectangle of full-alpha pixels of a picture's part.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/FakeResources.h"
#include "widgets/LargestOpaqueRect.h"

namespace {

// A picture from rows of text: '#' full alpha, '+' partly transparent, '.' transparent.
Ref<TSurface> Picture(const std::vector<std::string>& rows) {
  // The surface is as wide as the first row and as tall as the row count, so rows must be
  // non-empty and every row as long as the first.
  Ref<TSurface> picture = NewAlphaSurface(int32_t(rows[0].size()), int32_t(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      // Any character other than '#' and '+' gives a fully transparent pixel. '+' differs from '#'
      // only in its top alpha byte, 0xFE instead of 0xFF, so the "almost opaque" case shows that
      // one step below full alpha already breaks a rectangle.
      const char c = rows[y][x];
      picture->SetPixel(int32_t(x), int32_t(y),
                        c == '#'   ? 0xFF336699u
                        : c == '+' ? 0xFE336699u
                                   : 0x00FFFFFFu);
    }
  return picture;
}

// Rectangles are left, top, right, bottom, with right and bottom exclusive. In the staircase, the
// 3 x 3 block over rows 2..4 (9 pixels) beats 2 x 4 and 4 x 2 (8 each) and a full row or column
// (5).
TEST(LargestOpaqueRect, FindsTheLargestFullAlphaRectangleOfThePart) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    TRect area;
    bool found;
    TRect rect;
  } cases[] = {
      {"all opaque", {"###", "###"}, {0, 0, 3, 2}, true, {0, 0, 3, 2}},
      {"none", {"...", "+++"}, {0, 0, 3, 2}, false, {}},
      {"a frame around a middle",
       {"....", ".##.", ".##.", "...."},
       {0, 0, 4, 4},
       true,
       {1, 1, 3, 3}},
      {"wide beats tall",
       {"#.....", "#.....", "#.####", "#.####", "#....."},
       {0, 0, 6, 5},
       true,
       {2, 2, 6, 4}},
      {"tall beats wide",
       {"##....", "##.##.", "##....", "##....", "##...."},
       {0, 0, 6, 5},
       true,
       {0, 0, 2, 5}},
      {"almost opaque is not opaque", {"##+#", "##+#"}, {0, 0, 4, 2}, true, {0, 0, 2, 2}},
      {"only within the part", {"####", "####", "####"}, {1, 1, 3, 3}, true, {1, 1, 3, 3}},
      {"a part reaching out is cut to the picture",
       {"##", "##"},
       {-2, 1, 5, 9},
       true,
       {0, 1, 2, 2}},
      {"a part outside", {"##", "##"}, {4, 4, 6, 6}, false, {}},
      {"a staircase",
       {"#....", "##...", "###..", "####.", "#####"},
       {0, 0, 5, 5},
       true,
       {0, 2, 3, 5}},
  };
  for (const Case& c : cases) {
    Ref<TSurface> picture = Picture(c.rows);
    TRect found;
    // found is compared only when a rectangle is expected; on a false return the test makes no
    // claim about it.
    EXPECT_EQ(FindLargestOpaqueRect(*picture, c.area, found), c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(found, c.rect) << c.what;
    }
  }
}

// A surface flagged as having no alpha counts as opaque everywhere, whatever its pixels hold. The
// part {1, 0, 9, 9} cut to the 3 x 2 picture gives {1, 0, 3, 2}.
TEST(LargestOpaqueRect, APictureWithoutAlphaIsOpaqueOverThePart) {
  Ref<TSurface> picture = Picture({"...", "..."});
  picture->SetHasAlpha(false);
  TRect found;
  ASSERT_TRUE(FindLargestOpaqueRect(*picture, TRect{1, 0, 9, 9}, found));
  EXPECT_EQ(found, (TRect{1, 0, 3, 2}));
}

}  // namespace
