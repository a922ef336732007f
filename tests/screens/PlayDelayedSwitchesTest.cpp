// The play screen's delayed switches: entries count down and run out in queue order, once.

#include <gtest/gtest.h>

#include "screens/Tv2PlayDelayedSwitches.h"
#include "tests/support/PlayScreenFixture.h"

namespace {

// The queue here is the test's own, apart from the screen's. The started game's groups serve only
// as targets to switch.
class PlayDelayedSwitches : public PlayScreenFixture {
 protected:
  void SetUp() override { StartGame(); }
  // Every entry that ran out, by its widget's name.
  std::vector<std::string> Process(int32_t elapsed, int stopAfter = -1) {
    std::vector<std::string> due;
    // The callback tags each entry "+" for on and "-" for off. It returns false once stopAfter
    // entries have run, which stops Process. The default of -1 never matches, so every due entry
    // runs.
    queue.Process(elapsed, [&](const TPlayDelayedSwitches::TEntry& entry) {
      due.push_back(entry.widget->GetName() + (entry.on ? "+" : "-"));
      return int(due.size()) != stopAfter;
    });
    return due;
  }
  TPlayDelayedSwitches queue;
};

using Names = std::vector<std::string>;

// The delays are 300, 100, 100 and 50. At 50 elapsed the null-widget entry runs out but never
// reaches the callback. At 100 both 100s reach zero together, reported in queue order. At 250 the
// 300 is still 50 short, and at 300 it runs.
TEST_F(PlayDelayedSwitches, EntriesRunOutInQueueOrderOnce) {
  queue.Reset();
  queue.Queue(W("objects_group"), true, false, 300);
  queue.Queue(W("ui_group"), false, false, 100);
  queue.Queue(W("background_group"), true, true, 100);
  queue.Queue(nullptr, true, false, 50);
  EXPECT_EQ(Process(50), Names{});
  EXPECT_EQ(Process(50), (Names{"ui_group-", "background_group+"}));
  EXPECT_EQ(Process(150), Names{});
  EXPECT_EQ(Process(50), Names{"objects_group+"});
  EXPECT_EQ(Process(1000), Names{}) << "a spent entry stays, and does not run again";
  EXPECT_EQ(queue.Count(), 4);
  // The third argument of Queue sets the approach flag, true only for the third entry.
  EXPECT_TRUE(queue.Entries()[2].approach);
}

TEST_F(PlayDelayedSwitches, AStopLeavesTheRestWaiting) {
  queue.Reset();
  queue.Queue(W("objects_group"), true, false, 100);
  queue.Queue(W("ui_group"), true, false, 100);
  EXPECT_EQ(Process(100, 1), Names{"objects_group+"});
  EXPECT_EQ(queue.Entries()[1].delay, 100) << "not counted down past the stop";
  EXPECT_EQ(Process(100), Names{"ui_group+"});
}

// Reset keeps twenty empty slots. Twenty-five queued entries grow the list past that, a second
// reset shrinks it back, and Release leaves no slots at all.
TEST_F(PlayDelayedSwitches, ResetLeavesTwentyFreeEntriesAndReleaseNone) {
  queue.Reset();
  EXPECT_EQ(queue.Entries().size(), 20u);
  for (int i = 0; i < 25; ++i) queue.Queue(W("ui_group"), true, false, 100);
  EXPECT_EQ(queue.Count(), 25);
  EXPECT_GE(queue.Entries().size(), 26u);
  queue.Reset();
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_EQ(queue.Entries().size(), 20u);
  EXPECT_FALSE(queue.Entries()[0].widget) << "nothing of the last scene is held";
  queue.Release();
  EXPECT_TRUE(queue.Entries().empty());
}

}  // namespace
