/*
 * Keeps more queued switch entries than count_: Reset makes twenty empty ones, and Queue grows the
 * vector so that at least one free entry remains after each write.
 */
#include "screens/Tv2PlayDelayedSwitches.h"

void TPlayDelayedSwitches::Reset() {
  entries_.assign(20, TEntry{});
  count_ = 0;
}

void TPlayDelayedSwitches::Release() {
  entries_.clear();
  count_ = 0;
}

void TPlayDelayedSwitches::Queue(const Ref<IWidget>& widget, bool on, bool approach,
                                 int32_t delay) {
  if (int32_t(entries_.size()) - count_ <= 1) entries_.resize(count_ + 3);
  entries_[count_++] = TEntry{widget, on, delay, approach};
}
