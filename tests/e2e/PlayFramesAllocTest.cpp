// The play screen's frames allocate nothing, as the program runs the atelier: left alone,
// with the mouse moving over the scene, and while a find flies to the panel. The test
// program's own allocation functions count (tests/support/CountingAllocator.h), so this
// holds in every build, sanitized or not.

#include <gtest/gtest.h>

#include "screens/Tv2GameScreenGame.h"
#include "tests/e2e/SampleGameFixture.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/SampleGameEngine.h"

namespace {

TEST(PlayFrames, AllocateNothing) {
  SampleGameEngine run(SAMPLE_GAME_DIR, SampleGameKey());
  ASSERT_TRUE(run.Ok()) << run.Failure();
  run.Platform().SetFrameInterval(16);
  TTavelor2GameScreenGame* screen = run.StartAtelier();
  ASSERT_TRUE(screen) << "the atelier never started; top: " << run.TopScreen();
  // Past the tutorial text and the loading picture's fade.
  run.Wait(3000);
  const TPlayScores& scores = screen->Features().scores;

  // Left alone: the clock, the timer's text, the hint's charge. A second and a half, which
  // stays under the idle shine (6 s without a find); the shine makes a widget.
  EXPECT_EQ(allocation_count::PerCall(90, [&] { run.StepFrame(); }), 0) << "left alone";

  // The mouse across the scene: over the objects and the places between them.
  int step = 0;
  EXPECT_EQ(allocation_count::PerCall(90,
                                      [&] {
                                        ++step;
                                        run.Move({(step * 37) % 1024, 120 + (step * 5) % 500});
                                      }),
            0)
      << "hovering";

  // A find has its events: the object shows itself found, flies to the panel (a widget
  // born, its scenario started), lands, the panel's item moves, the dead widgets go. Those
  // frames allocate; every other frame of the find allocates nothing, so only a handful of
  // its 150 frames may. (A cost paid every frame, a name looked up as a new string, makes
  // them all allocate.) The first two finds have made the score's text as long as the
  // third needs.
  for (const TPoint& object : {TPoint{150, 200}, TPoint{330, 430}, TPoint{520, 300}}) {
    const int32_t before = scores.Shown() + scores.Pending();
    run.Click(object);
    ASSERT_GT(scores.Shown() + scores.Pending(), before) << "nothing found at " << object.X;
    int allocating = 0;
    for (int i = 0; i < 150; ++i)
      allocating += allocation_count::PerCall(1, [&] { run.StepFrame(); }) > 0;
    if (object.X == 520) {
      EXPECT_LE(allocating, 12) << "frames of 150 that allocate after a find";
    }
  }
}

}  // namespace
