#pragma once
// What a frame asks of the display. A still frame (nothing dirty) costs nothing: no
// upload, no composing, no present. The window is shown again when it lost its picture
// or changed size, and the frame goes whole after a mode change or a new texture.
//
// A window needs showing no more often than the display refreshes: ShowPacer gathers
// what the frames in between changed and says when the next refresh has come.

#include <array>
#include <cstdint>
#include <span>

#include "platform/Video.h"

namespace platform {

struct PresentPlan {
  bool sendWhole = false;  // upload the whole frame
  bool sendDirty = false;  // upload the frame's dirty rectangles
  bool show = false;       // compose the window and present it
};

class PresentSchedule {
 public:
  // The display holds nothing of the frame any more (mode set, texture made anew).
  void SendWholeNext() { whole_ = true; }
  bool WholePending() const { return whole_; }
  // The window must be drawn again from what the display holds (exposed, resized).
  void RepaintNext() { repaint_ = true; }
  bool RepaintPending() const { return repaint_; }
  // The plan for this frame; what it covers is taken as done.
  PresentPlan Take(const Frame& frame);

 private:
  bool whole_ = true;
  bool repaint_ = false;
};

// The changed parts of the display waiting to be shown on the screen, and when they may
// be. Refreshes are counted on the clock (milliseconds, from any start): the window is
// shown at most once in each refresh period, so as often as the display refreshes and
// never more, whatever the frame rate.
class ShowPacer {
 public:
  // Past this many rectangles, the two that grow least when joined are joined.
  static constexpr int kMostRects = 16;
  static constexpr int kDefaultRefreshRate = 60;

  // Hertz; a display that reports none (0 or less) counts as kDefaultRefreshRate.
  void SetRefreshRate(int hertz);
  int RefreshRate() const { return hertz_; }

  // The whole window waits to be shown (exposed, resized, the frame sent whole).
  void HoldWhole() { whole_ = true; }
  // The part of r on a frame of this size waits to be shown.
  void Hold(const Rect& r, Size frame);
  bool Holding() const { return whole_ || count_ > 0; }

  // Something waits and the refresh period of now has had no show yet.
  bool Due(uint64_t now) const { return Holding() && (!shown_ || Period(now) != lastPeriod_); }
  // Milliseconds from now until Due, 0 when it is; -1 when nothing waits.
  int64_t MillisecondsUntilDue(uint64_t now) const;

  // What to show: the whole window, or these rectangles (within the frame, none inside another).
  bool Whole() const { return whole_; }
  std::span<const Rect> Rects() const { return {rects_.data(), size_t(count_)}; }
  // What waited has been shown at now.
  void Shown(uint64_t now);

 private:
  uint64_t Period(uint64_t now) const { return now * uint64_t(hertz_) / 1000; }

  int hertz_ = kDefaultRefreshRate;
  bool whole_ = false;
  std::array<Rect, kMostRects> rects_{};
  int count_ = 0;
  bool shown_ = false;
  uint64_t lastPeriod_ = 0;
};

}  // namespace platform
