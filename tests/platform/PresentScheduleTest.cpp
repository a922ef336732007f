// When a frame reaches the display: a still frame costs nothing, a changed one sends only
// its rectangles, and a window that lost its picture or a new mode is drawn again.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/PresentSchedule.h"

namespace platform {
namespace {

TEST(PresentSchedule, StillFramesAreNotShownUntilSomethingChanges) {
  enum Before { None, Whole, Repaint };
  struct Case {
    const char* name;
    Before before;
    std::vector<Rect> dirty;
    PresentPlan expected;
  };
  const Case cases[] = {
      {"nothing dirty", None, {}, {false, false, false}},
      {"dirty only outside the frame",
       None,
       {{-9, 0, 0, 5}, {20, 0, 30, 5}},
       {false, false, false}},
      {"an empty rectangle", None, {{3, 3, 3, 7}}, {false, false, false}},
      {"a dirty rectangle", None, {{2, 2, 4, 4}}, {false, true, true}},
      {"a rectangle partly inside", None, {{-5, -5, 1, 1}}, {false, true, true}},
      {"exposed, nothing dirty", Repaint, {}, {false, false, true}},
      {"exposed and dirty", Repaint, {{0, 0, 1, 1}}, {false, true, true}},
      {"a new mode, nothing dirty", Whole, {}, {true, false, true}},
      {"a new mode and dirty", Whole, {{0, 0, 1, 1}}, {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PresentSchedule schedule;
    std::vector<uint32_t> pixels(10 * 8);
    Frame frame{pixels.data(), 10, 8, 10, {}};
    schedule.Take(frame);  // the first frame goes whole
    if (c.before == Whole) schedule.SendWholeNext();
    if (c.before == Repaint) schedule.RepaintNext();
    frame.dirty = c.dirty;
    PresentPlan plan = schedule.Take(frame);
    EXPECT_EQ(plan.sendWhole, c.expected.sendWhole);
    EXPECT_EQ(plan.sendDirty, c.expected.sendDirty);
    EXPECT_EQ(plan.show, c.expected.show);
    // What was owed is done: the same still frame again shows nothing.
    frame.dirty = {};
    PresentPlan after = schedule.Take(frame);
    EXPECT_FALSE(after.show || after.sendWhole || after.sendDirty);
  }
}

TEST(PresentSchedule, TheFirstFrameGoesWhole) {
  PresentSchedule schedule;
  std::vector<uint32_t> pixels(4);
  PresentPlan plan = schedule.Take({pixels.data(), 2, 2, 2, {}});
  EXPECT_TRUE(plan.sendWhole);
  EXPECT_TRUE(plan.show);
}

// The window is shown at most once a display refresh: frames faster than the display
// are gathered, slower ones are each shown.
TEST(ShowPacer, ShowsAtMostOnceARefresh) {
  struct Case {
    const char* name;
    int hertz;
    uint64_t frameMs;
    int expectedShows;  // over one second of frames, each changing something
  };
  const Case cases[] = {
      {"8 ms frames on 60 Hz", 60, 8, 60},
      {"none reported counts as 60 Hz", 0, 8, 60},
      {"8 ms frames on 144 Hz", 144, 8, 125},
      {"1 ms frames on 75 Hz", 75, 1, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowPacer pacer;
    pacer.SetRefreshRate(c.hertz);
    int shows = 0;
    uint64_t lastShow = 0;
    for (uint64_t now = 5000; now < 6000; now += c.frameMs) {
      pacer.Hold({1, 1, 2, 2}, {10, 10});
      if (!pacer.Due(now)) continue;
      // Never twice in one period of the display.
      auto period = [&](uint64_t ms) { return ms * uint64_t(pacer.RefreshRate()) / 1000; };
      if (shows > 0) {
        EXPECT_GT(period(now), period(lastShow));
      }
      pacer.Shown(now);
      lastShow = now;
      ++shows;
    }
    EXPECT_EQ(shows, c.expectedShows);
  }
}

TEST(ShowPacer, WhatWaitsIsShownAtTheNextRefreshWithoutAnotherFrame) {
  ShowPacer pacer;  // 60 Hz: periods start at 0, 16.7, 33.3, 50 ms
  EXPECT_FALSE(pacer.Due(0));
  EXPECT_EQ(pacer.MillisecondsUntilDue(0), -1);
  pacer.Hold({0, 0, 4, 4}, {10, 10});
  EXPECT_TRUE(pacer.Due(20));
  pacer.Shown(20);
  EXPECT_FALSE(pacer.Holding());
  pacer.Hold({0, 0, 4, 4}, {10, 10});  // changed again within the same period
  EXPECT_FALSE(pacer.Due(30));
  EXPECT_EQ(pacer.MillisecondsUntilDue(30), 4);  // 34 is the first millisecond of the next
  EXPECT_FALSE(pacer.Due(33));
  EXPECT_TRUE(pacer.Due(34));
  EXPECT_EQ(pacer.MillisecondsUntilDue(34), 0);
  // A new rate starts afresh: no period of the old one holds a show back.
  pacer.SetRefreshRate(30);
  EXPECT_TRUE(pacer.Due(30));
}

TEST(ShowPacer, RectanglesAreJoinedWhereThatCostsNothing) {
  struct Case {
    const char* name;
    std::vector<Rect> held;
    std::vector<Rect> expected;
  };
  const Case cases[] = {
      {"apart", {{0, 0, 2, 2}, {10, 10, 12, 12}}, {{0, 0, 2, 2}, {10, 10, 12, 12}}},
      {"inside", {{0, 0, 8, 8}, {2, 2, 4, 4}}, {{0, 0, 8, 8}}},
      {"around", {{2, 2, 4, 4}, {0, 0, 8, 8}}, {{0, 0, 8, 8}}},
      {"beside", {{0, 0, 4, 4}, {4, 0, 8, 4}}, {{0, 0, 8, 4}}},
      {"the same twice", {{1, 1, 3, 3}, {1, 1, 3, 3}}, {{1, 1, 3, 3}}},
      // Each of the last two joins the first; their union then takes the middle one in.
      {"a chain", {{0, 0, 4, 4}, {8, 0, 12, 4}, {4, 0, 8, 4}}, {{0, 0, 12, 4}}},
      {"off the frame", {{-5, -5, 0, 0}, {30, 0, 40, 5}}, {}},
      {"partly off the frame", {{-5, 18, 3, 30}}, {{0, 18, 3, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowPacer pacer;
    for (const Rect& r : c.held) pacer.Hold(r, {20, 20});
    std::vector<Rect> rects(pacer.Rects().begin(), pacer.Rects().end());
    EXPECT_EQ(rects, c.expected);
  }
}

TEST(ShowPacer, ManyRectanglesStayFewAndCoverAllThatChanged) {
  ShowPacer pacer;
  constexpr Size kFrame{200, 150};
  std::vector<Rect> held;
  uint32_t seed = 12345;
  auto next = [&](int32_t below) {
    seed = seed * 1103515245u + 12345u;
    return int32_t((seed >> 8) % uint32_t(below));
  };
  for (int i = 0; i < 60; ++i) {
    int32_t x = next(kFrame.Width), y = next(kFrame.Height);
    held.push_back({x, y, x + 1 + next(12), y + 1 + next(12)});
    pacer.Hold(held.back(), kFrame);
  }
  ASSERT_LE(pacer.Rects().size(), size_t(ShowPacer::kMostRects));
  for (const Rect& h : held) {
    for (int32_t y = h.Top; y < std::min(h.Bottom, kFrame.Height); ++y) {
      for (int32_t x = h.Left; x < std::min(h.Right, kFrame.Width); ++x) {
        bool covered = false;
        for (const Rect& r : pacer.Rects()) {
          covered = covered || (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom);
        }
        ASSERT_TRUE(covered) << x << ", " << y;
      }
    }
  }
  // Joined by least growth, not into one box over everything.
  int64_t area = 0;
  for (const Rect& r : pacer.Rects()) area += int64_t(r.Width()) * r.Height();
  EXPECT_LT(area, int64_t(kFrame.Width) * kFrame.Height / 2);
  // The whole window waiting makes the rectangles moot.
  pacer.HoldWhole();
  EXPECT_TRUE(pacer.Whole());
  pacer.Shown(0);
  EXPECT_FALSE(pacer.Whole());
  EXPECT_TRUE(pacer.Rects().empty());
}

}  // namespace
}  // namespace platform
