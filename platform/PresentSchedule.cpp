#include "platform/PresentSchedule.h"

namespace platform {
namespace {

int64_t Area(const Rect& r) {
  return int64_t(r.Width()) * int64_t(r.Height());
}

}  // namespace

PresentPlan PresentSchedule::Take(const Frame& frame) {
  PresentPlan plan;
  bool dirty = false;
  for (const Rect& r : frame.dirty) {
    if (!OnFrame(frame, r).Empty()) {
      dirty = true;
      break;
    }
  }
  plan.sendWhole = whole_;
  plan.sendDirty = !whole_ && dirty;
  plan.show = whole_ || dirty || repaint_;
  whole_ = false;
  repaint_ = false;
  return plan;
}

void ShowPacer::SetRefreshRate(int hertz) {
  hertz = hertz > 0 ? hertz : kDefaultRefreshRate;
  if (hertz == hertz_) return;
  hertz_ = hertz;
  // Periods of the old rate say nothing of the new one.
  shown_ = false;
}

void ShowPacer::Hold(const Rect& rect, Size frame) {
  Rect r;
  if (whole_ || !IntersectRects(rect, {0, 0, frame.Width, frame.Height}, r)) return;
  // Joined with one that costs no more as one rectangle (inside it, around it, beside it,
  // mostly over it); when the list is full, with the one that grows least. The union may
  // now meet others: it is held again.
  for (;;) {
    int best = -1;
    int64_t leastGrowth = INT64_MAX;
    for (int i = 0; i < count_; ++i) {
      Rect joined;
      UnionRects(rects_[i], r, joined);
      int64_t growth = Area(joined) - Area(rects_[i]) - Area(r);
      if (growth <= 0) {
        best = i;
        break;
      }
      if (count_ == kMostRects && growth < leastGrowth) {
        best = i;
        leastGrowth = growth;
      }
    }
    if (best < 0) {
      rects_[size_t(count_++)] = r;
      return;
    }
    UnionRects(rects_[size_t(best)], r, r);
    rects_[size_t(best)] = rects_[size_t(--count_)];
  }
}

int64_t ShowPacer::MillisecondsUntilDue(uint64_t now) const {
  if (!Holding()) return -1;
  if (Due(now)) return 0;
  // The first millisecond of the next period.
  uint64_t next = ((lastPeriod_ + 1) * 1000 + uint64_t(hertz_) - 1) / uint64_t(hertz_);
  return next > now ? int64_t(next - now) : 0;
}

void ShowPacer::Shown(uint64_t now) {
  whole_ = false;
  count_ = 0;
  shown_ = true;
  lastPeriod_ = Period(now);
}

}  // namespace platform
