#pragma once
// The play screen's delayed widget switches: scene widgets the managers switch on or off,
// and approaches they open, after a delay in ms. Entries stay in the queue, spent, until
// the scene is cleared.

#include <cstdint>
#include <vector>

#include "foundation/CheckedMath.h"
#include "gameplay/Tv2Interfaces.h"

class TPlayDelayedSwitches {
 public:
  struct TEntry {
    Ref<IWidget> widget;
    bool on = false;
    int32_t delay = 0;
    bool approach = false;
  };

  // Twenty free entries and none queued.
  void Reset();
  // Nothing kept at all (the screen lets go of its window).
  void Release();
  void Queue(const Ref<IWidget>& widget, bool on, bool approach, int32_t delay);
  // Counts every waiting entry down by Elapsed and hands each that runs out to Due, in
  // queue order; Due returns false to stop there (the screen closed itself).
  template <class Handler>
  void Process(int32_t elapsed, Handler&& due);

  const std::vector<TEntry>& Entries() const { return entries_; }
  int32_t Count() const { return count_; }

 private:
  std::vector<TEntry> entries_;
  int32_t count_ = 0;
};

template <class Handler>
void TPlayDelayedSwitches::Process(int32_t elapsed, Handler&& due) {
  // Switching may queue more: entries are read by index, never held.
  for (int32_t i = 0; i < count_; ++i) {
    TEntry& entry = entries_[i];
    if (!entry.widget || entry.delay <= 0) continue;
    entry.delay = SaturateInt32(int64_t(entry.delay) - elapsed);
    if (entry.delay > 0) continue;
    TEntry copy = entry;
    if (!due(copy)) return;
  }
}
