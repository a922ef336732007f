// The level statistics: rows and bonuses, the player's total, the part of each level kind,
// the found objects in their frames, the high score and the level record.

#include <climits>

#include "foundation/Random.h"
#include "gameplay/Tv2Participants.h"
#include "tests/screens/LevelStatTestSupport.h"

namespace {

// Builds the data a statistics window reads (a scene, a cast, categories) and reads back what the
// window placed: the widgets in each category frame, their extra properties, the high-score tables
// and the level records.
class LevelStat : public ScreensFixture {
 protected:
  // The scene "room": a, b, c hidden objects (categories light, tea, light), d of a
  // category nobody has, "prop" scenery, "flat" without a height.
  void WriteRoom(const std::string& extraObjects = {}) {
    // c's category differs from a's only by case, yet both land in odile's first frame, whose list
    // says light; prop is of objecttype 5, and flat has a height of 0.
    WriteData("data\\scenes\\room.xml",
              R"(<scene_def><object_defs>
                   <object_def name="a" objecttype="0" caption="%cap_a%" width="40" height="40"
                               category="light"/>
                   <object_def name="b" objecttype="0" caption="%cap_b%" width="20" height="60"
                               category="tea"/>
                   <object_def name="c" objecttype="0" caption="%cap_c%" width="200" height="150"
                               category="Light"/>
                   <object_def name="d" objecttype="0" caption="%cap_d%" width="40" height="40"
                               category="other"/>
                   <object_def name="prop" objecttype="5" width="40" height="40"
                               category="light"/>
                   <object_def name="flat" objecttype="0" caption="%cap_flat%" width="30"
                               height="0"/>)" +
                  extraObjects + "</object_defs></scene_def>");
    // Registers the room under the file just written, so a statistics showing with scene room
    // finds these objects.
    PublishSceneDefs(R"(<scene_defs><scene_def name="room" filename="data\scenes\room.xml"/>
                        </scene_defs>)");
  }
  void WriteCast() {
    // odile is a client with two categories, milo an ideal match with none, and zoe a client with
    // seven, two more than the five frames.
    PublishParticipants(
        R"(<participants>
             <participant name="odile" type="client" categories="light;tea" avatar="img_odile"
                          description="desc_odile"/>
             <participant name="milo" type="ideal_match" avatar="img_milo"/>
             <participant name="zoe" type="client" categories="c1;c2;c3;c4;c5;c6;c7"/>
           </participants>)");
    std::string categories = R"(<categories><category name="light" caption="Light"/>
                                <category name="tea" caption="Tea"/>)";
    // Categories c1 to c7 get captions C1 to C7, so zoe's fifth frame shows C5.
    for (int i = 1; i <= 7; ++i)
      categories +=
          "<category name=\"c" + std::to_string(i) + "\" caption=\"C" + std::to_string(i) + "\"/>";
    WriteData("data\\ini\\categories.ini", categories + "</categories>");
    // The loaded categories are set as a game parameter, from which the participant part gets
    // captions such as Light and Tea.
    SetGameParam("categories", Ref<IInterface>(LoadCategories("data\\ini\\categories.ini").get()));
  }

  // A timed player with nothing stored, the cast and the room written: the statistics of a
  // level in the room where the participant found the objects listed ("name/location;").
  Stats FoundInRoom(const std::string& participant, const std::string& objects,
                    const std::string& extraRoomObjects = {}) {
    // Screens, cast and room are set up before the timed player with 0 stored; the caller shows
    // the returned stats.
    StartScreens();
    WriteCast();
    WriteRoom(extraRoomObjects);
    StartPlayer(0, 0);
    Stats stats;
    stats.participant = participant;
    stats.scene = "room";
    stats.objects = objects;
    return stats;
  }

  // Returns the named child of the frame's window/category_N container, or null when the frame is
  // absent.
  Ref<IWidget> Placed(int frame, const std::string& name) {
    Ref<IWidget> parent = Find("GS_LevelStat", "window/category_" + std::to_string(frame));
    return parent ? parent->GetChildren()->GetByName(name) : nullptr;
  }
  // Lists the frame's children in their order, which the tests compare exactly.
  Ids PlacedNames(int frame) {
    Ids names;
    Ref<IWidgetCollection> children =
        Find("GS_LevelStat", "window/category_" + std::to_string(frame))->GetChildren();
    for (int i = 0; i < children->Count(); ++i) names.push_back(children->GetByIndex(i)->GetName());
    return names;
  }
  // A missing widget reads as (none), which no expected value equals, so the comparison fails
  // instead of dereferencing null.
  static std::string Extra(const Ref<IWidget>& widget, const std::string& name) {
    return widget ? widget->GetProperty(name).ToString() : "(none)";
  }

  // Tables are keyed by the play mode as text: 0 for timed, 1 for untimed.
  Ref<IRecordTable> ScoreTable(const char* name) {
    return game->GetHighScores()->GetTables()->GetItem(Variant(name));
  }
  // Reads the record of one level from a play mode's table.
  Ref<ILevelRecord> LevelRecord(const char* table, int level) {
    return game->GetLevelRecords()->GetTables()->GetItem(Variant(table))->GetRecord(level);
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Bonuses

TEST_F(LevelStat, TimeBonusFallsAtOneTwoFourAndEightMinutes) {
  StartScreens();
  StartPlayer(0, 0);
  struct Case {
    int seconds, bonus;
  };
  // Each boundary is tested on both sides: 59 s earns 2000 and 60 s 1000, down to 479 s at 250 and
  // 480 s at 0.
  for (Case c : {Case{59, 2000}, Case{60, 1000}, Case{119, 1000}, Case{120, 500}, Case{239, 500},
                 Case{240, 250}, Case{479, 250}, Case{480, 0}}) {
    Stats stats;
    // Scores equal to the stored total, so the level adds no points of its own.
    stats.scores = progress->GetScores();
    stats.time = c.seconds;
    ShowStats(stats);
    EXPECT_EQ(StatText("level_time_scores"), std::to_string(c.bonus)) << c.seconds;
    CloseStats();
  }
}

TEST_F(LevelStat, HintsAndMistakesBonusesFromNoneToThreeOnly) {
  StartScreens();
  StartPlayer(1, 0);
  struct Case {
    int count, bonus;
  };
  // Hints and mistakes share one table: 0 earns 2000, halving per count down to 250 at 3; 4 and −1
  // earn 0, while the count rows still show the number given.
  for (Case c :
       {Case{-1, 0}, Case{0, 2000}, Case{1, 1000}, Case{2, 500}, Case{3, 250}, Case{4, 0}}) {
    Stats stats;
    stats.scores = progress->GetScores();
    stats.hints = c.count;
    stats.mistakes = c.count;
    ShowStats(stats);
    EXPECT_EQ(StatText("level_hints"), std::to_string(c.count));
    EXPECT_EQ(StatText("level_hints_scores"), std::to_string(c.bonus)) << c.count;
    EXPECT_EQ(StatText("level_mistakes"), std::to_string(c.count));
    EXPECT_EQ(StatText("level_mistakes_scores"), std::to_string(c.bonus)) << c.count;
    CloseStats();
  }
}

// ---------------------------------------------------------------------------------------
// Rows and the player's total

TEST_F(LevelStat, CompleteLevelShowsTheTimeRowsOnlyWhenTimed) {
  StartScreens();
  struct Case {
    int playMode, total;
    int scores, time, hints, mistakes;
    bool timed;
    int levelScoresTop;
    const char* timeScores;
    const char* mistakesScores;
    int levelScore;
    const char* totalScores;
    int allScores;
  };
  // Untimed: 500 for the level, 1000 + 500 for one hint and two mistakes. Timed: 800 for
  // the level, 1000 for 75 s, 2000 for no hint, nothing for four mistakes.
  for (const Case& c : {Case{1, 1000, 1500, 30, 1, 2, false, 245, "0", "500", 500, "2000", 3000},
                        Case{0, 200, 1000, 75, 0, 4, true, 210, "1000", "0", 800, "3800", 4000}}) {
    // Each case starts its own player with its play mode and stored total.
    StartPlayer(c.playMode, c.total);
    Stats stats;
    stats.scores = c.scores;
    stats.time = c.time;
    stats.hints = c.hints;
    stats.mistakes = c.mistakes;
    TTavelor2GameScreenLevelStat* stat = ShowStats(stats);
    SCOPED_TRACE(c.timed ? "timed" : "untimed");
    EXPECT_TRUE(stat->IsComplete());
    // The screen reached through Slave answers the same as the returned pointer.
    EXPECT_TRUE(Supports<ILevelStatScreen>(Ref<IInterface>(Slave("GS_LevelStat")))->IsComplete());
    for (const char* row : {"label_level_time", "level_time", "level_time_scores"})
      EXPECT_EQ(StatVisible(row), c.timed) << row;
    for (const char* row :
         {"label_total_scores", "total_scores", "label_level_scores", "level_scores", "all_scores"})
      EXPECT_TRUE(StatVisible(row)) << row;
    if (c.timed) {
      EXPECT_EQ(StatText("level_time"), "01:15");
    }
    EXPECT_EQ(StatText("level_time_scores"), c.timeScores);
    EXPECT_EQ(StatText("level_mistakes_scores"), c.mistakesScores);
    // The level-score row sits at 245 untimed and at 210 timed.
    EXPECT_EQ(Find("GS_LevelStat", "label_level_scores")->GetAnchorTop(), c.levelScoresTop);
    EXPECT_EQ(Find("GS_LevelStat", "level_scores")->GetAnchorTop(), c.levelScoresTop);
    // total_scores is the level score plus the bonuses (500 + 1000 + 500 = 2000; 800 + 1000 + 2000
    // = 3800); all_scores adds the stored total (1000 + 2000, 200 + 3800) and becomes the player's
    // stored total.
    EXPECT_EQ(StatText("level_scores"), std::to_string(c.levelScore));
    EXPECT_EQ(stat->GetLevelScore(), c.levelScore);
    EXPECT_EQ(StatText("total_scores"), c.totalScores);
    EXPECT_EQ(StatText("all_scores"), std::to_string(c.allScores));
    EXPECT_EQ(progress->GetScores(), c.allScores);
    CloseStats();
  }
}

// A level played on after it was left half-played: the points of the first sitting are in
// the stored total already, and still the level's.
TEST_F(LevelStat, TheLevelScoreCountsWhatTheLevelEarnedBeforeItWasLeft) {
  StartScreens();
  StartPlayer(1, 1300);  // 1000 before the level, 300 of its first sitting
  Stats stats;
  stats.scores = 1800;
  Ref<IParamCollection> params = StatParams(stats);
  // The kept 300 is added back: 1800 − 1300 + 300 = 800.
  params->SetValue("level_scores_kept", Variant(300));
  ShowStats(params);
  EXPECT_EQ(StatText("level_scores"), "800");
  EXPECT_EQ(Stat()->GetLevelScore(), 800);
  EXPECT_EQ(progress->GetScores(), 1800 + 4000) << "no hint, no mistake: 2000 each, once";
}

TEST_F(LevelStat, TimedLostLevelShowsOnlyTheConsolation) {
  StartScreens();
  StartPlayer(0, 1000);
  // A won level first leaves a stored total and a timed high-score row to compare against.
  Stats won;
  won.scores = 1400;
  ShowStats(won);
  CloseStats();
  const int stored = progress->GetScores();
  const int rows = ScoreTable("0")->GetRecords()->Count();

  Stats lost;
  lost.complete = false;
  // Lost with 300 more points than stored; neither the total nor the table takes them.
  lost.scores = stored + 300;
  lost.participant = "odile";
  TTavelor2GameScreenLevelStat* stat = ShowStats(lost);
  EXPECT_FALSE(stat->IsComplete());
  EXPECT_EQ(Parts(), (Ids{"loose_part"}));
  EXPECT_EQ(progress->GetScores(), stored);
  EXPECT_EQ(ScoreTable("0")->GetRecords()->Count(), rows);
  // The rows of the won level are not left standing beside it.
  for (const char* row : {"total_scores", "level_scores", "all_scores", "level_time"})
    EXPECT_FALSE(StatVisible(row)) << row;
  // Nor are its hints and mistakes, whose rows show as the window has them.
  for (const char* row :
       {"level_hints", "level_hints_scores", "level_mistakes", "level_mistakes_scores"})
    EXPECT_EQ(StatText(row), "") << row;
}

TEST_F(LevelStat, UntimedLostLevelFillsRowsWithoutBonusesAndConsoles) {
  StartScreens();
  StartPlayer(1, 1000);
  Stats lost;
  lost.complete = false;
  lost.scores = 1000;
  // Untimed and lost: the bonus rows show 0 and every total row is hidden.
  ShowStats(lost);
  EXPECT_EQ(StatText("level_hints_scores"), "0");
  EXPECT_EQ(StatText("level_mistakes_scores"), "0");
  EXPECT_EQ(StatText("level_time_scores"), "0");
  for (const char* row : {"label_total_scores", "total_scores", "label_level_scores",
                          "level_scores", "all_scores", "level_time"})
    EXPECT_FALSE(StatVisible(row)) << row;
  EXPECT_EQ(Parts(), (Ids{"loose_part"}));
  EXPECT_EQ(progress->GetScores(), 1000);
  // A lost level enters no high-score row and leaves no record for level 3.
  EXPECT_EQ(ScoreTable("1")->GetRecords()->Count(), 0);
  EXPECT_FALSE(LevelRecord("1", 3));
}

TEST_F(LevelStat, TotalPlusBonusesSaturates) {
  StartScreens();
  // Stored INT_MAX − 100 and scores INT_MAX − 10: the level earns 90, and 90 plus 6000 of bonuses
  // is 6090.
  StartPlayer(0, INT_MAX - 100);
  Stats stats;
  stats.scores = INT_MAX - 10;
  ShowStats(stats);
  // INT_MAX − 100 + 6090 would pass INT_MAX, so the row and the stored total both stop there.
  EXPECT_EQ(StatText("all_scores"), std::to_string(INT_MAX));
  EXPECT_EQ(StatText("level_scores"), "90");
  EXPECT_EQ(StatText("total_scores"), "6090");
  EXPECT_EQ(progress->GetScores(), INT_MAX);
}

TEST_F(LevelStat, EveryShowingReadsItsOwnTotal) {
  StartScreens();
  StartPlayer(1, 5000);
  Stats stats;
  stats.scores = 6000;
  ShowStats(stats);
  CloseStats();
  // Untimed with no hint and no mistake: 1000 for the level plus 2000 twice.
  ASSERT_EQ(progress->GetScores(), 5000 + 1000 + 4000);

  // Another player, and statistics without a running total: nothing of Ann's remains.
  game->GetUserProfiles()->GetOrCreate("Bob");
  game->GetUserProfiles()->SetCurrent("Bob");
  progress = PublishProgress(
      R"(<usergamedata play_mode="1" scores="200"><cases><case name="c1"/></cases></usergamedata>)");
  Ref<IParamCollection> params = StatParams(stats);
  // Without a scores parameter the level earns 0 and the total is Bob's 200 plus the same 4000 of
  // bonuses, nothing carried over from Ann's showing.
  params->Delete(Variant("scores"));
  TTavelor2GameScreenLevelStat* stat = ShowStats(params);
  EXPECT_EQ(stat->GetLevelScore(), 0);
  EXPECT_EQ(StatText("level_scores"), "0");
  EXPECT_EQ(progress->GetScores(), 200 + 4000);
}

TEST_F(LevelStat, UnreadableStatisticsCloseAtOnceWithoutResult) {
  StartScreens();
  StartPlayer(0, 100);
  struct Case {
    const char* param;
    Variant value;  // empty: removed
  };
  // Each case removes a needed parameter or replaces one with text that does not parse.
  for (const Case& c : {Case{"tasktype", {}}, Case{"complete", {}}, Case{"level_statistic", {}},
                        Case{"complete", Variant("maybe")}, Case{"tasktype", Variant("two")}}) {
    Ref<IParamCollection> params = StatParams(Stats{});
    if (c.value.IsEmpty())
      params->Delete(Variant(c.param));
    else
      params->SetValue(c.param, c.value);
    ASSERT_TRUE(game->ShowScreen("GS_LevelStat", params));
    // One update is enough for the window to close itself: only the play screen remains, it is
    // told of the close with an empty result, and the total stays 100.
    Frame(16);
    EXPECT_EQ(Stack(), (Ids{"GS_Game"})) << c.param;
    EXPECT_EQ(progress->GetScores(), 100) << c.param;
    EXPECT_EQ(TakeLog().back(), "GS_Game.OnChildClosed(GS_LevelStat,)") << c.param;
  }
  EXPECT_EQ(ScoreTable("0")->GetRecords()->Count(), 0);
}

TEST_F(LevelStat, WithoutProgressTheLevelScoreStaysAndNothingIsStored) {
  // No player is started, so there is no progress: the level score stays 0, all_scores still shows
  // 6700 and no kind part appears.
  StartScreens();
  Stats stats;
  stats.scores = 700;
  stats.participant = "odile";
  TTavelor2GameScreenLevelStat* stat = ShowStats(stats);
  EXPECT_EQ(stat->GetLevelScore(), 0);
  EXPECT_EQ(StatText("all_scores"), "6700");
  EXPECT_EQ(Parts(), Ids{});
}

// ---------------------------------------------------------------------------------------
// The part of the level kind

TEST_F(LevelStat, EachLevelKindShowsItsPart) {
  StartScreens();
  WriteCast();
  WriteRoom();
  struct Case {
    int kind;
    const char* statistic;
    const char* participant;
    const char* task;
    Ids parts;
  };
  // Kind 1 shows the participant part, kind 4 the gift part only with task t5_gift, kind 5 no
  // part, and every other case the default part, even with an empty statistic or no participant.
  for (const Case& c :
       {Case{0, "empty", "odile", "t1", {"default_part"}},
        Case{0, "normal", "", "t1", {"default_part"}},
        Case{1, "normal", "odile", "t1", {"ho_part"}},
        Case{2, "normal", "odile", "t3", {"default_part"}},
        Case{3, "normal", "odile", "t3", {"default_part"}},
        Case{4, "normal", "", "t5_gift", {"gift_part"}},
        Case{4, "normal", "", "t4", {"default_part"}}, Case{5, "normal", "odile", "t6", {}},
        // The task type's top bit is no part of the level kind.
        Case{128 | 1, "normal", "odile", "t1", {"ho_part"}},
        Case{128 | 4, "normal", "", "t5_gift", {"gift_part"}}}) {
    StartPlayer(1, 0);
    Stats stats;
    stats.kind = c.kind;
    stats.statistic = c.statistic;
    stats.participant = c.participant;
    stats.task = c.task;
    stats.scene = "room";
    ShowStats(stats);
    EXPECT_EQ(Parts(), c.parts) << c.kind << " " << c.task;
    if (c.parts == Ids{"gift_part"}) {
      // The gift part is given the scene's name as its resource.
      EXPECT_EQ(Extra(Find("GS_LevelStat", "specific_part_group/gift_part"), "resourcename"),
                "room");
    }
    CloseStats();
  }
  // A progress without a current case shows no part.
  progress = PublishProgress(R"(<usergamedata play_mode="1"/>)");
  ShowStats(Stats{});
  EXPECT_EQ(Parts(), Ids{});
}

TEST_F(LevelStat, ParticipantPartCarriesTheCardAndTheFirstFiveCategories) {
  StartScreens();
  WriteCast();
  WriteRoom();
  StartPlayer(0, 0);
  // A fixed seed keeps the random frame and angle repeatable; the checks hold them only to 0–4 and
  // −5 to 6.
  SetRandomSeed(7);
  struct Case {
    const char* participant;
    const char* avatar;
    const char* isClient;
    const char* isNotClient;
    std::array<std::string, 5> names;
  };
  // odile fills two of five names and leaves three empty; zoe's seven are cut to the first five;
  // milo and the unknown stranger have none, and the stranger counts as no client.
  for (const Case& c : {Case{"odile", "img_odile", "yes", "no", {"light", "tea", "", "", ""}},
                        Case{"milo", "img_milo", "no", "yes", {}},
                        Case{"zoe", "", "yes", "no", {"c1", "c2", "c3", "c4", "c5"}},
                        Case{"stranger", "", "no", "yes", {}}}) {
    Stats stats;
    stats.participant = c.participant;
    TTavelor2GameScreenLevelStat* stat = ShowStats(stats);
    Ref<IWidget> part = Find("GS_LevelStat", "specific_part_group/ho_part");
    ASSERT_TRUE(part) << c.participant;
    EXPECT_EQ(Extra(part, "avatar"), c.avatar);
    EXPECT_EQ(Extra(part, "is_client"), c.isClient);
    EXPECT_EQ(Extra(part, "is_not_client"), c.isNotClient);
    // The defaults −1 and −100 fall outside the accepted ranges, so a missing property fails.
    int frame = part->GetProperty("frame_num").ToInt(-1);
    EXPECT_TRUE(frame >= 0 && frame <= 4) << frame;
    int angle = part->GetProperty("frame_angle").ToInt(-100);
    EXPECT_TRUE(angle >= -5 && angle <= 6) << angle;
    EXPECT_EQ(stat->GetCategoryNames(), c.names) << c.participant;
    if (std::string(c.participant) == "odile") {
      EXPECT_EQ(Extra(part, "description"), "desc_odile");
      EXPECT_EQ(Extra(part, "category0"), "Light");
      EXPECT_EQ(Extra(part, "category1"), "Tea");
    }
    // Rows past the participant's categories are empty, not the factory's own macro.
    if (c.names[4].empty()) {
      EXPECT_EQ(Extra(part, "category4"), "") << c.participant;
    }
    if (std::string(c.participant) == "zoe") {
      EXPECT_EQ(Extra(part, "category4"), "C5");
    }
    CloseStats();
  }
}

// ---------------------------------------------------------------------------------------
// Found objects

TEST_F(LevelStat, ThreeObjectsWithoutCategoriesLineUpInTheMiddleFrame) {
  ShowStats(FoundInRoom("milo", "a/l1;b/l1;c/l1;"));
  for (int frame : {0, 1, 3, 4}) EXPECT_EQ(PlacedNames(frame), Ids{}) << frame;
  ASSERT_EQ(PlacedNames(2), (Ids{"a", "b", "c"}));
  struct Case {
    const char* name;
    int left;
    double zoom, zoom2;
  };
  // The column starts at 170 - 18 x 3 = 116 and steps by 55; the frame's top is 320.
  for (const Case& c :
       {Case{"a", 196, 0.95, 1}, Case{"b", 251, 0.8, 1}, Case{"c", 306, 0.19, 0.817}}) {
    // Each left is the column start plus 80 plus 55 per earlier object: 196, 251, 306; shiftleft
    // is the left negated less 355, and shifttop is 280 − 320 = −40.
    Ref<IWidget> widget = Placed(2, c.name);
    EXPECT_EQ(widget->GetAnchorLeft(), c.left) << c.name;
    EXPECT_EQ(widget->GetAnchorTop(), 320) << c.name;
    EXPECT_NEAR(widget->GetProperty("zoom").ToDouble(), c.zoom, 1e-9) << c.name;
    EXPECT_NEAR(widget->GetProperty("zoom2").ToDouble(), c.zoom2, 1e-9) << c.name;
    EXPECT_EQ(widget->GetProperty("shiftleft").ToInt(), -c.left - 355) << c.name;
    EXPECT_EQ(widget->GetProperty("shifttop").ToInt(), 280 - 320) << c.name;
  }
  // Placed objects keep the scene's caption macro as written.
  EXPECT_EQ(Extra(Placed(2, "a"), "caption"), "%cap_a%");
  EXPECT_EQ(Extra(Placed(2, "c"), "maskwidget"), "image_normal");
  EXPECT_NE(Extra(Placed(2, "a"), "maskwidget"), "image_normal");
}

TEST_F(LevelStat, ObjectsGoToTheFramesOfTheirCategories) {
  // Of the seven names only a, b and c are placed: d, prop, ghost and flat go to no frame.
  Stats stats = FoundInRoom("odile", "a/l1;b/l1;c/l1;d/l1;prop/l1;ghost/l1;flat/l1;");
  TTavelor2GameScreenLevelStat* stat = ShowStats(stats);
  EXPECT_EQ(PlacedNames(0), (Ids{"a", "c"}));
  EXPECT_EQ(PlacedNames(1), (Ids{"b"}));
  for (int frame : {2, 3, 4}) EXPECT_EQ(PlacedNames(frame), Ids{}) << frame;
  EXPECT_EQ(stat->GetCategoryCounts(), (std::array<int32_t, 5>{2, 1, 0, 0, 0}));
  // Every column starts at 0; the fullest frame holds two, so the step is 55.
  EXPECT_EQ(Placed(0, "a")->GetAnchorLeft(), 80);
  EXPECT_EQ(Placed(0, "c")->GetAnchorLeft(), 135);
  EXPECT_EQ(Placed(1, "b")->GetAnchorLeft(), 80);
  // b's top in the second frame is 310, against 320 in the middle frame.
  EXPECT_EQ(Placed(1, "b")->GetAnchorTop(), 310);
  EXPECT_EQ(Extra(Placed(0, "c"), "maskwidget"), "image_normal");
  EXPECT_EQ(Extra(Placed(1, "b"), "maskwidget"), "image_normal");
  EXPECT_NE(Extra(Placed(0, "a"), "maskwidget"), "image_normal");

  // The next showing starts with empty frames.
  CloseStats();
  // Only b this time: frame 0 must not keep a and c from the last showing.
  stats.objects = "b/l1;";
  ShowStats(stats);
  EXPECT_EQ(PlacedNames(0), Ids{});
  EXPECT_EQ(PlacedNames(1), (Ids{"b"}));
}

// The step stays 55 from two to seven objects, drops to 47, 41 and 28 for 8, 9 and 13, and is 36
// for a single object.
TEST_F(LevelStat, ColumnStepNarrowsWithTheFullestFrame) {
  struct Case {
    int deepest, step;
  };
  // 13: 70 + round(-42.5) rounds half to even.
  for (Case c : {Case{1, 36}, Case{2, 55}, Case{3, 55}, Case{5, 55}, Case{7, 55}, Case{8, 47},
                 Case{9, 41}, Case{13, 28}})
    EXPECT_EQ(TTavelor2GameScreenLevelStat::ColumnStep(c.deepest), c.step) << c.deepest;
}

TEST_F(LevelStat, TwelveObjectsOrMoreStartLeftOfTheFrame) {
  std::string objects, names;
  // Thirteen plain objects with no category are added to the room, so milo's level puts all of
  // them in the middle frame.
  for (int i = 0; i < 13; ++i) {
    std::string name = "o" + std::to_string(i);
    objects +=
        "<object_def name=\"" + name + R"(" objecttype="0" caption="x" width="40" height="40"/>)";
    names += name + "/l1;";
  }
  ShowStats(FoundInRoom("milo", names, objects));
  ASSERT_EQ(PlacedNames(2).size(), 13u);
  // The column starts one step of 28 left of the frame: −28 + 80 = 52, and o12 lands at 52 + 12 ×
  // 28 = 388.
  EXPECT_EQ(Placed(2, "o0")->GetAnchorLeft(), -28 + 80);
  EXPECT_EQ(Placed(2, "o1")->GetAnchorLeft(), -28 + 80 + 28);
  EXPECT_EQ(Placed(2, "o12")->GetAnchorLeft(), -28 + 80 + 12 * 28);
}

TEST_F(LevelStat, ZoomFitsTheLongerSideAndSparesObjectsWithoutArea) {
  struct Case {
    int width, height;
    double zoom;
  };
  // An object of 20 × 20 stays at 1, as does any object with a zero or negative side; 55 × 40
  // gives 38/55 while 56 × 40 gives 48/56.
  for (Case c :
       {Case{40, 40, 0.95}, Case{20, 20, 1}, Case{55, 40, 38.0 / 55}, Case{56, 40, 48.0 / 56},
        Case{20, 60, 0.8}, Case{0, 30, 1}, Case{30, 0, 1}, Case{0, 0, 1}, Case{-5, 40, 1}})
    EXPECT_NEAR(TTavelor2GameScreenLevelStat::FrameZoom(c.width, c.height), c.zoom, 1e-12)
        << c.width << "x" << c.height;

  // flat, 30 wide and 0 high, is still placed, at zoom 1.
  ShowStats(FoundInRoom("milo", "flat/l1;"));
  ASSERT_TRUE(Placed(2, "flat"));
  EXPECT_EQ(Placed(2, "flat")->GetProperty("zoom").ToDouble(), 1);
}

// ---------------------------------------------------------------------------------------
// High score and level record

TEST_F(LevelStat, CompleteLevelEntersTheHighScoresOfItsPlayMode) {
  StartScreens();
  // A timed player at level 4 with nothing stored.
  StartPlayer(0, 0, 4);
  Stats stats;
  stats.scores = 500;
  stats.time = 80;
  ShowStats(stats);
  Ref<IRecordTable> timed = ScoreTable("0");
  ASSERT_EQ(timed->GetRecords()->Count(), 1);
  Ref<IParamCollection> row = timed->GetRecords()->GetItem(Variant(0))->GetParams();
  EXPECT_EQ(row->GetValue("Player").ToString(), "Ann");
  // 500 for the level, 1000 for 80 s and 2000 each for no hint and no mistake.
  EXPECT_EQ(row->GetValue("Score").ToInt(), 500 + 1000 + 2000 + 2000);
  EXPECT_EQ(row->GetValue("Level").ToInt(), 4);
  EXPECT_EQ(ScoreTable("1")->GetRecords()->Count(), 0);
  // Entering a score sets the profile's ShowHighScores to yes.
  EXPECT_EQ(
      game->GetUserProfiles()->GetCurrent()->GetParams()->GetValue("ShowHighScores").ToString(),
      "yes");
  // High scores, records and users are all written to the preferences folder.
  for (const char* file : {"highscores.dat", "records.dat", "users.dat"})
    EXPECT_TRUE(std::filesystem::exists(preferences / file)) << file;
}

TEST_F(LevelStat, LevelRecordKeepsTheBestScoreAndTheShortestTime) {
  StartScreens();
  struct Case {
    int level;
    int recordScore, recordTime;  // -1: no such value
    int score, time;
    int expectedScore;
    const char* scoreName;
    int expectedTime;
    const char* timeName;
  };
  // Case 1 keeps Bob's higher 900 but takes Ann's faster 80 s; case 2 takes Ann's 500 over 100 but
  // keeps Bob's 60 s; case 3, with no record, is all Ann's.
  for (const Case& c : {Case{1, 900, 95, 500, 80, 900, "Bob", 80, "Ann"},
                        Case{2, 100, 60, 500, 80, 500, "Ann", 60, "Bob"},
                        Case{3, -1, -1, 500, 80, 500, "Ann", 80, "Ann"}}) {
    Ref<ILevelRecord> record = game->GetLevelRecords()->GetRecord(nullptr, "0", c.level);
    if (c.recordScore >= 0) {
      record->SetIntValue("Score", c.recordScore);
      record->SetValue("Scorename", "Bob");
      record->SetIntValue("time", c.recordTime);
      record->SetValue("timename", "Bob");
    }
    StartPlayer(0, 1000, c.level);
    Stats stats;
    // 1000 stored plus the case's score, so the level's own points equal c.score; the record
    // compares those, not the total with bonuses.
    stats.scores = 1000 + c.score;
    stats.time = c.time;
    ShowStats(stats);
    Ref<ILevelRecord> after = LevelRecord("0", c.level);
    ASSERT_TRUE(after) << c.level;
    EXPECT_EQ(after->GetIntValue("Score", -1, false), c.expectedScore) << c.level;
    EXPECT_EQ(after->GetValue("Scorename", "", false), c.scoreName) << c.level;
    EXPECT_EQ(after->GetIntValue("time", -1, false), c.expectedTime) << c.level;
    EXPECT_EQ(after->GetValue("timename", "", false), c.timeName) << c.level;
    CloseStats();
  }
}

// ---------------------------------------------------------------------------------------
// A player's total through a session

TEST_F(LevelStat, PlayersTotalFollowsWonLostRestartedQuitAndOptionsVisitedLevels) {
  StartScreens();
  StartPlayer(0, 0);
  // Each play counts from the current stored total, then shows and closes the statistics.
  auto play = [&](bool complete, int levelPoints, int time, int hints, int mistakes) {
    Stats stats;
    stats.complete = complete;
    // The play screen counts from the player's stored total.
    stats.scores = progress->GetScores() + levelPoints;
    stats.time = time;
    stats.hints = hints;
    stats.mistakes = mistakes;
    ShowStats(stats);
    CloseStats();
  };
  // Opens the game menu, lets 250 ms pass and clicks the named button; when an answer is given, it
  // closes the screen the button opened, with that answer as its Button reply.
  auto menu = [&](const std::string& button, const char* answer) {
    ASSERT_TRUE(game->ShowScreen("GS_GameMenu", nullptr));
    Frame(250);
    IGameScreenSlave* menuScreen = Slave("GS_GameMenu");
    dynamic_cast<IEventHandler*>(menuScreen)
        ->OnWidgetEvent(Find("GS_GameMenu", button).get(), control_event::kButtonClick, 0);
    Frame(16);
    if (!answer) return;
    Ref<IParamCollection> reply(TAbstractObject::Create<TParamCollection>().get());
    reply->SetValue("Button", Variant(answer));
    game->CloseScreen(Slave(game->GetTopScreenName()), reply);
    Frame(16);
  };

  play(true, 1200, 50, 0, 1);  // 2000 + 2000 + 1000
  EXPECT_EQ(progress->GetScores(), 6200);
  play(false, 300, 600, 0, 6);  // time ran out: nothing kept
  EXPECT_EQ(progress->GetScores(), 6200);

  menu("button_restart", "button_yes");
  EXPECT_EQ(TakeLog().back(), "GS_Game.OnChildClosed(GS_GameMenu,Button=GS_QueryRestart;)");
  play(true, 700, 130, 2, 0);  // 500 + 500 + 2000
  // 6200 + 700 + 500 + 500 + 2000 = 9900.
  EXPECT_EQ(progress->GetScores(), 9900);

  menu("button_options", "button_close");
  // Closing the options returns to the menu, still open over the game; unpause then closes it.
  ASSERT_EQ(Stack(), (Ids{"GS_Game", "GS_GameMenu"}));
  dynamic_cast<IEventHandler*>(Slave("GS_GameMenu"))
      ->OnWidgetEvent(Find("GS_GameMenu", "button_unpause").get(), control_event::kButtonClick, 0);
  Frame(16);
  play(true, 400, 300, 3, 3);  // 250 x 3
  // 9900 + 400 + 750 = 11050.
  EXPECT_EQ(progress->GetScores(), 11050);

  // Quitting to the main menu keeps the total, and the timed table holds a single row at 11050.
  menu("button_main_menu", "button_yes");
  EXPECT_EQ(TakeLog().back(), "GS_Game.OnChildClosed(GS_GameMenu,Button=GS_QueryMainMenu;)");
  EXPECT_EQ(progress->GetScores(), 11050);
  Ref<IRecordTable> timed = ScoreTable("0");
  ASSERT_EQ(timed->GetRecords()->Count(), 1);
  EXPECT_EQ(timed->GetRecords()->GetItem(Variant(0))->GetScore(), 11050);
}
