// The play screen's presses: near misses retried, finds and their combo, misses and their
// penalty, carrying.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/PlayScreenFixture.h"

namespace {

using Ids = std::vector<std::string>;

class GameScreenGameClicks : public PlayScreenFixture {
 protected:
  void StartWith(int type = 0, const std::string& attrs = "play_mode=\"0\"") {
    Progress(type, Param("given_time", "300000"), attrs);
    ASSERT_TRUE(StartLevel());
  }
  int Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
  }
  // Scores counted up to the end.
  void CountUp() {
    for (int i = 0; i < 400 && screen->Features().scores.Pending() > 0; ++i) screen->AddScores(0);
  }
};

// The box takes x 100..120 and y 100..120 (its edges included).
TEST_F(GameScreenGameClicks, NearMissesAreRetriedAroundThePress) {
  struct Case {
    int x, y;
    bool found;
  };
  const Case cases[] = {
      {110, 110, true},   // inside
      {122, 110, true},   // 2 px right of the edge
      {124, 110, false},  // 4 px right
      {110, 97, true},    // 3 px above
      {122, 122, true},   // 2 px off the corner diagonally
      {123, 123, false},  // 3 px diagonally
      {96, 110, false},   // 4 px left
  };
  StartWith();
  AddObject("objects_group", "cup", 0, 100, 100);
  manager->findable = {"cup"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    manager->calls.clear();
    int wrong = screen->Features().scores.WrongClicks();
    Click({c.x, c.y});
    EXPECT_EQ(Count(manager->calls, "ObjectClicked(cup"), c.found ? 1 : 0);
    EXPECT_EQ(screen->Features().scores.WrongClicks(), wrong + (c.found ? 0 : 1));
  }
}

TEST_F(GameScreenGameClicks, FindsInARowPayTheComboAndAPauseEndsIt) {
  StartWith();
  AddObject("objects_group", "cup", 0, 100, 100);
  manager->findable = {"cup"};
  for (int i = 0; i < 3; ++i) {
    Click({110, 110});
    Frame(300);
  }
  CountUp();
  EXPECT_EQ(screen->Features().scores.Shown(), 300);
  EXPECT_TRUE(W("animation_group/ps_star_circle_wide"));
  EXPECT_EQ(Count(engine->playedSounds, "sound_success_click"), 3);

  Frame(4000);
  EXPECT_EQ(screen->Features().scores.Combo(), 0) << "4000 ms after the last click";
  Click({110, 110});
  Click({110, 110});
  Click({110, 110});
  CountUp();
  EXPECT_EQ(screen->Features().scores.Shown(), 600);
}

TEST_F(GameScreenGameClicks, FifteenFindsPayEveryStepAndStartAgain) {
  StartWith();
  AddObject("objects_group", "cup", 0, 100, 100);
  manager->findable = {"cup"};
  for (int i = 0; i < 15; ++i) Click({110, 110});
  CountUp();
  EXPECT_EQ(screen->Features().scores.Shown(), 300 + 700 + 1200 + 2000 + 3000);
  EXPECT_EQ(screen->Features().scores.Combo(), 0);
  // Each step's label with its bonus, at the place of the find that earned it.
  const char* labels[] = {"%SUPER!% +300", "%EXCELLENT!% +700", "%GRAND!% +1200",
                          "%PERFECT!% +2000", "%PERFECT!% +3000"};
  for (int step = 0; step < 5; ++step) {
    Ref<IWidget> label =
        W("animation_group/combo_bonus" + (step ? std::to_string(step) : std::string()));
    ASSERT_TRUE(label) << step;
    EXPECT_EQ(label->GetProperty("caption").ToString(), labels[step]);
  }
  EXPECT_FALSE(W("animation_group/combo_bonus5"));
}

// A combo's label stands in the half of the scene away from the find that earned it, clear
// of the find's caption above the press and of the pointer.
TEST_F(GameScreenGameClicks, ComboLabelStandsAwayFromTheFind) {
  StartWith();
  AddObject("objects_group", "high", 0, 100, 100);
  AddObject("objects_group", "low", 0, 100, 560);
  manager->findable = {"high", "low"};
  struct Case {
    TPoint press;
    const char* label;
    bool below;
  };
  const Case cases[] = {{{110, 110}, "animation_group/combo_bonus", true},
                        {{110, 570}, "animation_group/combo_bonus1", false}};
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) Click(c.press);
    Ref<IWidget> label = W(c.label);
    ASSERT_TRUE(label) << c.label;
    const float top = label->GetAnchorTop();
    if (c.below) {
      EXPECT_GT(top, c.press.Y + 60.0f) << c.label;
    } else {
      EXPECT_LT(top + 56.0f, c.press.Y - 50.0f) << c.label;
    }
  }
}

TEST_F(GameScreenGameClicks, SixQuickMissesCostThirtySecondsFiveDoNot) {
  struct Case {
    int type;
    const char* attrs;
    int misses;
    bool penalty;
  };
  const Case cases[] = {
      {0, "play_mode=\"0\"", 5, false},
      {0, "play_mode=\"0\"", 6, true},
      {4, "play_mode=\"0\"", 6, false},  // find places: no accumulator
      {0, "play_mode=\"1\"", 6, false},  // untimed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.attrs + " " + std::to_string(c.misses));
    manager = TAbstractObject::Create<PlayLevelManager>();
    TestPlayScreen::nextLevelManager = Ref<ILevelManager>(manager.get());
    StartGame();
    StartWith(c.type, c.attrs);
    int32_t timer = screen->Features().timer.Value();
    engine->playedSounds.clear();
    for (int i = 0; i < c.misses; ++i) Click({600, 300});
    // Trying spots for a place counts as well, but never adds up to a penalty.
    EXPECT_EQ(screen->Features().scores.WrongClicks(), c.misses);
    EXPECT_EQ(
        std::count(engine->playedSounds.begin(), engine->playedSounds.end(), "sound_wrong_click"),
        c.misses);
    EXPECT_EQ(bool(W("animation_group/wrong_clicks_penalty")), c.penalty);
    if (c.penalty) {  // the time lost in whole seconds beside the milliseconds, for its text
      EXPECT_EQ(W("animation_group/wrong_clicks_penalty")->GetProperty("caption").ToString(),
                "30000 30");
    }
    EXPECT_EQ(Count(engine->playedSounds, "sound_wrong_clicks_penalty"), c.penalty ? 1 : 0);
    if (c.penalty) {
      EXPECT_EQ(screen->Features().timer.Value(), timer - 1000) << "paid out 1000 ms per update";
      EXPECT_EQ(screen->Features().timer.Banked(), 29000);
      EXPECT_EQ(screen->Features().scores.WrongAccumulator(), 0);
    } else if (c.type != 4) {
      EXPECT_EQ(screen->Features().timer.Value(), timer);
    }
    if (c.type == 4) {
      EXPECT_EQ(screen->Features().scores.WrongAccumulator(), 0);
    }
    game->Done();
    game = nullptr;
  }
}

// Every miss, the first too, is answered where it happened: its sound and its mark at the
// press; in a find-places level as well, where it counts too.
TEST_F(GameScreenGameClicks, EachMissIsAnsweredAtThePress) {
  for (int type : {0, 4}) {
    SCOPED_TRACE(type);
    manager = TAbstractObject::Create<PlayLevelManager>();
    TestPlayScreen::nextLevelManager = Ref<ILevelManager>(manager.get());
    StartGame();
    StartWith(type);
    engine->playedSounds.clear();
    Click({600, 300});
    EXPECT_EQ(Count(engine->playedSounds, "sound_wrong_click"), 1);
    Ref<IWidget> mark = W("animation_group/wrong_click");
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->GetProperty("caption").ToString(), "600,300");
    Click({40, 650});  // on the line above the panel: still the scene
    ASSERT_TRUE(W("animation_group/wrong_click1"));
    EXPECT_EQ(W("animation_group/wrong_click1")->GetProperty("caption").ToString(), "40,650");
    EXPECT_EQ(screen->Features().scores.WrongClicks(), 2);
    game->Done();
    game = nullptr;
  }
}

// A press beside an open close-up only closes it, with no miss: a door under the press
// opens at the next press.
TEST_F(GameScreenGameClicks, APressBesideACloseUpOnlyClosesIt) {
  StartWith();
  Ref<IWidget> cupboard = AddApproach("cupboard");
  AddObject("approaches_group/cupboard", "background_widget", 5, 0, 0, 600, 440);
  AddObject("objects_group", "door_shelf", 6, 960, 240, 40, 40);
  for (const TPoint& press : {TPoint{980, 260}, TPoint{100, 650}}) {
    screen->OpenApproach("cupboard", 0);
    ASSERT_EQ(screen->GetOpenApproach(), cupboard);
    Click(press);
    EXPECT_FALSE(screen->GetOpenApproach());
  }
  EXPECT_EQ(Count(manager->calls, "ActivateAtLocation(door_shelf"), 0);
  EXPECT_EQ(screen->Features().scores.WrongClicks(), 0);
  EXPECT_FALSE(W("animation_group/wrong_click"));
  Click({980, 260});
  EXPECT_EQ(Count(manager->calls, "ActivateAtLocation(door_shelf"), 1);
}

// What only stands before the things (an active area with nothing to do) takes the press
// as a miss: counted and answered where it fell, never silently swallowed.
TEST_F(GameScreenGameClicks, APressOnWhatCoversAThingIsAMiss) {
  StartWith();
  AddObject("objects_group", "cup", 0, 100, 100);
  AddObject("objects_group", "jar_before_cup", 6, 100, 100, 10, 20);
  manager->findable = {"cup"};
  engine->playedSounds.clear();
  Click({105, 110});
  EXPECT_EQ(Count(manager->calls, "ObjectClicked(cup"), 0);
  EXPECT_EQ(screen->Features().scores.WrongClicks(), 1);
  EXPECT_EQ(Count(engine->playedSounds, "sound_wrong_click"), 1);
  Ref<IWidget> mark = W("animation_group/wrong_click");
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->GetProperty("caption").ToString(), "105,110");
  Click({116, 110});
  EXPECT_EQ(Count(manager->calls, "ObjectClicked(cup"), 1);
  EXPECT_EQ(screen->Features().scores.WrongClicks(), 1);
}

// With a thing in hand a press on nothing is no miss: neither counted nor answered, and
// the thing stays in hand.
TEST_F(GameScreenGameClicks, APressOnNothingWithAThingInHandIsNoMiss) {
  StartWith();
  Ref<IWidget> key = AddObject("objects_group", "key", 4, 100, 100);
  ASSERT_TRUE(screen->TakeSceneObject(key, key, true, {110, 110}, {110, 110}));
  engine->playedSounds.clear();
  Click({600, 300});
  EXPECT_TRUE(screen->Features().carried.IsCarrying());
  EXPECT_EQ(screen->Features().scores.WrongClicks(), 0);
  EXPECT_EQ(Count(engine->playedSounds, "sound_wrong_click"), 0);
  EXPECT_FALSE(W("animation_group/wrong_click"));
}

TEST_F(GameScreenGameClicks, PressesOverAnimationsOrInTheBlackAreIgnored) {
  StartWith();
  AddObject("objects_group", "cup", 0, 100, 100);
  manager->findable = {"cup"};
  screen->SetBlackScreen(true);
  Click({110, 110});
  EXPECT_EQ(Count(manager->calls, "ObjectClicked"), 0);
  screen->SetBlackScreen(false);
  W("animation_group")->SetMouseStop(true);
  AddObject("animation_group", "effect", 5, 90, 90, 50, 50);
  Click({110, 110});
  EXPECT_EQ(Count(manager->calls, "ObjectClicked"), 0);
  EXPECT_EQ(screen->Features().scores.WrongClicks(), 0);
}

TEST_F(GameScreenGameClicks, CarriedItemIsPlacedOnlyAboveThePanel) {
  StartWith();
  Ref<IWidget> key = AddObject("objects_group", "key", 4, 100, 100);
  Ref<IWidget> lock = AddObject("objects_group", "lock", 4, 400, 300);
  manager->placeTarget = lock;
  manager->findable = {"lock"};
  ASSERT_TRUE(screen->TakeSceneObject(key, key, true, {110, 110}, {110, 110}));
  ASSERT_TRUE(screen->Features().carried.IsCarrying());
  EXPECT_TRUE(W("animation_group/key"));
  Release({410, 700});
  EXPECT_EQ(Count(manager->calls, "ObjectClicked"), 0) << "over the panel";
  EXPECT_TRUE(screen->Features().carried.IsCarrying());
  Release({410, 310});
  EXPECT_EQ(Count(manager->calls, "AfterActivation(lock"), 1);
  EXPECT_EQ(Count(manager->calls, "ObjectClicked(lock"), 1);
  EXPECT_FALSE(screen->Features().carried.IsCarrying());
  EXPECT_FALSE(W("animation_group/key"));
}

TEST_F(GameScreenGameClicks, RightPressPutsACarriedSceneItemBack) {
  StartWith();
  Ref<IWidget> key = AddObject("objects_group", "key", 0, 100, 100);
  Ref<IWidget> drawer = AddObject("objects_group", "drawer", 6, 300, 300);
  key->SetVisible(false);
  ASSERT_TRUE(screen->TakeSceneObject(key, drawer, false, {310, 310}, {310, 310}));
  Press({600, 300}, 1);
  EXPECT_FALSE(screen->Features().carried.IsCarrying());
  EXPECT_TRUE(drawer->IsVisible());
}

TEST_F(GameScreenGameClicks, IdenticalHalvesAreBothTested) {
  StartWith(2);
  AddObject("left_part/objects_group", "lamp_l", 1, 100, 100);
  AddObject("right_part/objects_group", "lamp_r", 1, 100, 100);
  W("right_part")->SetAnchorLeft(512);
  manager->findable = {"lamp_r"};
  Click({612, 110});
  EXPECT_EQ(Count(manager->calls, "ActivateAtLocation(lamp_r"), 1);
  EXPECT_EQ(Count(manager->calls, "ObjectClicked(lamp_r"), 1);
  EXPECT_EQ(screen->Features().scores.Combo(), 1);
}

}  // namespace
