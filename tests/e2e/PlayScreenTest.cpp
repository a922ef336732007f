// The first case's levels played as the program plays them: the real engine over the
// headless backend on the built program folder, its game file, windows, pictures and
// texts; the gameplay's documents read by the game's loaders and a new story published as
// the main menu and the diary will publish them; "GS_Game" shown with the case, stage and
// task; the level loaded by the real loading screen, generated with a seed and played by
// presses through the window's event queue. What the player sees is read back from the
// display.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "foundation/MultiLanguages.h"
#include "foundation/Routines.h"
#include "platform/InputConstants.h"
#include "platform/headless/HeadlessPlatform.h"
#include "screens/Tv2GameScreenGame.h"
#include "screens/Tv2PlayFeatures.h"
#include "shell/WidgetFactories.h"
#include "tests/e2e/SampleGameFixture.h"
#include "tests/support/FakeAudio.h"
#include "tests/support/SampleGameEngine.h"
#include "tests/support/TempFolder.h"

namespace {

class PlayScreen : public ::testing::Test {
 protected:
  // The atelier started with 16 ms frames, as the diary starts it.
  void StartLevel(const std::string& givenTime = {}) {
    StartTask("c1_lantern", "t1", "odile", givenTime);
  }
  void StartTask(const std::string& caseName, const std::string& taskName,
                 const std::string& participant, const std::string& givenTime = {}) {
    ASSERT_TRUE(run.Ok()) << run.Failure();
    run.Platform().SetFrameInterval(16);
    screen = run.StartTask(caseName, taskName, participant, givenTime);
    ASSERT_TRUE(screen) << taskName << " never started; top: " << run.TopScreen();
    progress = run.progress;
    task = run.task;
  }

  // With one thing left of the list, shut in the close-up that Door opens: the hint shows
  // that door; the close-up opened stays open, the thing taken there and the close-up closed
  // leave only the level's dolls, and the goal line turns to them.
  void TakeTheLastThingFromItsCloseUp(const std::string& door, TPoint doorAt, TPoint thingAt,
                                      int32_t dolls) {
    ASSERT_TRUE(
        run.WaitFor([&] { return Widget("ui_group/hint_group/button_hint")->IsEnabled(); }, 40000));
    run.Click({55, 728});
    EXPECT_TRUE(Widget("animation_group/hint_scenario_" + door)) << "the hint shows " << door;
    run.Wait(3000);
    run.Click(doorAt);
    ASSERT_TRUE(screen->GetOpenApproach());
    run.Wait(1600);
    ASSERT_TRUE(screen->GetOpenApproach()) << "the close-up closed again by itself";
    run.Click(thingAt);
    run.Wait(1000);
    run.Click({40, 600});
    run.Wait(500);
    EXPECT_FALSE(screen->GetOpenApproach());
    ASSERT_EQ(screen->GetLevelManager()->LeftToFindCount(), dolls) << "only the dolls";
    EXPECT_EQ(Widget("ui_group/ui_task_type_text")->GetProperty("text").ToString(),
              TranslateText("%goal_dolls%"))
        << "the goal turns to the dolls once the last thing is found in its close-up";
  }

  // The pixel of a loaded picture.
  uint32_t ImagePixel(const std::string& name, int32_t x, int32_t y) {
    Ref<IImageResource> image = Supports<IImageResource>(run.Engine().GetResource(name));
    Ref<ISurface> surface = image ? image->GetSurface() : nullptr;
    return surface ? surface->GetPixel(x, y) : 0;
  }
  // Pixels of the display in [Left, Right) x [Top, Bottom) that are exactly Colour.
  int CountPixels(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) {
    int count = 0;
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = left; x < right; ++x) count += run.Pixel(x, y) == colour;
    return count;
  }
  // Whether every colour channel of A and B differs by at most Tolerance.
  static bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
      if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > tolerance) return false;
    return true;
  }
  int32_t Score() {
    return screen->Features().scores.Shown() + screen->Features().scores.Pending();
  }
  Ref<IWidget> Widget(const std::string& path) { return screen->FindWidget(path); }
  bool Won(const std::string& game) {
    Ref<IWidget> widget = Widget("approaches_group/" + game);
    return widget && widget->GetProperty("win").ToBool();
  }
  // The number a text widget of the top screen shows ("6,603" reads 6603).
  int32_t ShownNumber(const std::string& path) {
    Ref<IGameScreenSlave> top = run.Game()->GetScreens()->GetScreen(Variant(run.TopScreen()));
    Ref<IWidget> text = top ? top->GetRootWidget()->FindWidget(path) : nullptr;
    std::string digits;
    for (char c : text ? text->GetProperty("text").ToString() : std::string())
      if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? -1 : std::stoi(digits);
  }

  SampleGameEngine run{SAMPLE_GAME_DIR, SampleGameKey()};
  TTavelor2GameScreenGame* screen = nullptr;
  Ref<TUserGameData> progress;
  Ref<IUGDTask> task;
};

// Silhouettes of the panel's shapes: their pictures filled with one colour.
constexpr uint32_t kSilhouette = 0xFF2A2A2A;

TEST_F(PlayScreen, AtelierPlayedToItsEnd) {
  ASSERT_NO_FATAL_FAILURE(StartLevel());
  ASSERT_TRUE(screen->GetLevelManager());
  EXPECT_EQ(screen->GetLevelManager()->RemainingCount(), 14) << "eleven shapes and three dolls";
  EXPECT_GT(screen->Features().timer.Value(), 590000) << "ten minutes";
  EXPECT_LE(screen->Features().timer.Value(), 600000);

  // Past the tutorial text and the loading picture's fade: the scene's picture where
  // nothing lies on it, the lantern over it, the eleven silhouettes in the panel.
  run.Wait(3000);
  EXPECT_EQ(run.Pixel(60, 120), ImagePixel("img_SceneBackground", 60, 120));
  EXPECT_EQ(run.Pixel(150, 200), ImagePixel("img_obj_lantern", 24, 32));
  const int silhouettes = CountPixels(150, 675, 874, 768, kSilhouette);
  EXPECT_GT(silhouettes, 11 * 300);

  // The hint, ready after half a second of play, points at an object.
  run.Click({55, 728});
  EXPECT_EQ(screen->Features().hint.Used(), 1);
  Ref<IWidget> animations = Widget("animation_group");
  bool pointing = false;
  for (int i = 0; i < animations->GetChildren()->Count(); ++i)
    pointing |= animations->GetChildren()->GetByIndex(i)->GetName().starts_with("hint_scenario_");
  EXPECT_TRUE(pointing);
  run.Wait(2500);

  // Three quick finds, equally spaced: each pays the same for its speed, and the third
  // the combo's 300 on top; their silhouettes leave the panel.
  run.Click({150, 200});
  run.Wait(300);
  int32_t before = Score();
  run.Click({330, 430});
  const int32_t second = Score() - before;
  EXPECT_GT(second, 0);
  run.Wait(300);
  before = Score();
  run.Click({520, 300});
  EXPECT_EQ(screen->Features().scores.Combo(), 3);
  EXPECT_EQ(Score() - before, second + 300);
  run.Wait(3000);
  EXPECT_EQ(screen->GetLevelManager()->RemainingCount(), 11);
  EXPECT_LT(CountPixels(150, 675, 874, 768, kSilhouette), silhouettes * 7 / 8);

  // A miss on the bare wall.
  run.Click({60, 560});
  EXPECT_EQ(screen->Features().scores.WrongClicks(), 1);
  EXPECT_EQ(screen->Features().scores.Combo(), 0);

  // The wall cupboard: its inside and its game drawn, the game's quest shown once; the pairs
  // clicked one after the other solve it.
  run.Click({362, 70});
  ASSERT_TRUE(screen->GetOpenApproach());
  EXPECT_EQ(screen->GetOpenApproach()->GetName(), "cupboard");
  Ref<IWidget> quest = Widget("animation_group/task_quest");
  ASSERT_TRUE(quest);
  EXPECT_EQ(quest->GetProperty("text").ToString(), TranslateText("%mg_hint_pick%"));
  run.Wait(1800);
  EXPECT_EQ(run.Pixel(222, 100), ImagePixel("img_closeup_cupboard", 10, 10));
  // Twelve cards face down, each pair found one after the other.
  const uint32_t back = ImagePixel("img_mg_pair_cards", 40, 40);
  EXPECT_EQ(run.Pixel(330, 164), back);
  EXPECT_FALSE(Won("cupboard/minigame_pick"));
  for (const TPoint& card :
       {TPoint{332, 180}, TPoint{680, 306}, TPoint{448, 180}, TPoint{680, 432}, TPoint{564, 180},
        TPoint{448, 306}, TPoint{680, 180}, TPoint{332, 432}, TPoint{564, 306}, TPoint{448, 432},
        TPoint{332, 306}, TPoint{564, 432}}) {
    run.Click(card);
    run.Wait(150);
  }
  run.Wait(600);
  EXPECT_TRUE(Won("cupboard/minigame_pick"));
  EXPECT_NE(run.Pixel(330, 164), back) << "the solved pairs have left the board";
  run.Click({40, 600});
  EXPECT_FALSE(screen->GetOpenApproach());

  // The chest on the floor: its quest, then the skip button skips the jigsaw.
  run.Click({724, 576});
  quest = Widget("animation_group/task_quest");
  ASSERT_TRUE(quest);
  EXPECT_EQ(quest->GetProperty("text").ToString(), TranslateText("%mg_hint_jigsaw%"));
  run.Wait(1800);
  EXPECT_TRUE(Widget("ui_group/button_skip")->IsVisible());
  EXPECT_FALSE(Won("chest/minigame_jigsaw"));
  run.Click({912, 576});
  EXPECT_TRUE(Won("chest/minigame_jigsaw"));
  EXPECT_FALSE(Widget("ui_group/button_skip")->IsVisible());
  run.Wait(400);
  // The kettle waits in the chest, above its game: taken there, it is found.
  const int32_t beforeKettle = screen->GetLevelManager()->LeftToFindCount();
  run.Click({352, 474});
  EXPECT_TRUE(run.WaitFor(
      [&] { return screen->GetLevelManager()->LeftToFindCount() == beforeKettle - 1; }, 1000))
      << "the kettle found";
  run.Click({40, 600});
  EXPECT_FALSE(screen->GetOpenApproach());

  // The last shapes leave the doll, which the amulet finds: the darkness falls, the doll
  // shows under the crystal; found, the level is won.
  for (const TPoint& shape :
       {TPoint{700, 480}, TPoint{852, 200}, TPoint{626, 136}, TPoint{160, 306}, TPoint{677, 403},
        TPoint{796, 392}, TPoint{860, 484}}) {
    run.Click(shape);
    run.Wait(300);
  }
  run.Wait(800);
  // The two rose dolls, one amulet catch each, each after the last one's sparkle.
  // "Left" drops with the catch itself, not once the doll's dialog has gone.
  auto shownLeft = [&] {
    return Widget("ui_group/ui_objects_count_text")->GetProperty("text").ToString();
  };
  EXPECT_EQ(shownLeft(), "3");
  int left = 3;
  for (const TPoint& doll : {TPoint{90, 90}, TPoint{250, 312}}) {
    run.Click({824, 724});
    run.Wait(100);
    run.Click(doll);
    EXPECT_EQ(shownLeft(), std::to_string(--left)) << "the doll at " << doll.X << ", " << doll.Y;
    run.Wait(2700);
  }
  EXPECT_EQ(screen->GetLevelManager()->RemainingCount(), 1) << "the moth doll is left";
  EXPECT_EQ(CountPixels(150, 675, 874, 768, kSilhouette), 0);
  ASSERT_TRUE(screen->Features().amulet.Target());
  // The doll (28 x 36 at (420, 550)) is all but invisible until the crystal comes near it.
  // Its upper half is read: the arrow covers the lower right, and the crystal stands clear
  // of the doll, above and right of the arrow's head.
  auto dollPixelsShown = [&] {
    int shown = 0;
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 28; ++x) {
        const uint32_t doll = ImagePixel("img_doll_moth", x, y);
        if (doll >> 24 == 255) shown += Near(run.Pixel(406 + x, 532 + y), doll, 8);
      }
    return shown;
  };
  int dollPixels = 0;
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 28; ++x) dollPixels += ImagePixel("img_doll_moth", x, y) >> 24 == 255;
  ASSERT_GT(dollPixels, 50);
  EXPECT_EQ(dollPixelsShown(), 0);
  const uint32_t lit = run.Pixel(100, 300);
  run.Click({824, 724});
  EXPECT_TRUE(screen->Features().amulet.IsMode());
  // The crystal beside the pointer glows in the colour mask's colour for the distance to
  // the doll: dim far off, the mask's first colour right over it.
  auto crystal = [&](const TPoint& at) {
    run.Move(at);
    run.Wait(50);
    // The glow's rim left of the stone: the pointer's hot spot (2, 2), the crystal's
    // picture 24 right of and 36 above the pointer's corner, the rim 6 and 15 into it.
    return run.Pixel(at.X - 2 + 24 + 6, at.Y - 2 - 36 + 15);
  };
  const Ref<IWidget>& target = screen->Features().amulet.Target();
  const uint32_t far = crystal({900, 150});
  const int32_t farDistance =
      int32_t(std::lround(std::hypot(900 - target->GetAnchorLeft(), 150 - target->GetAnchorTop())));
  const uint32_t nearGlow = ImagePixel("img_color_mask", 0, 0);
  EXPECT_TRUE(Near(far, ImagePixel("img_color_mask", farDistance, 0), 8)) << std::hex << far;
  EXPECT_FALSE(Near(far, nearGlow, 40)) << std::hex << far;
  const TPoint onDoll{int32_t(target->GetAnchorLeft()), int32_t(target->GetAnchorTop())};
  const uint32_t glow = crystal(onDoll);
  EXPECT_TRUE(Near(glow, nearGlow, 8)) << std::hex << glow;
  run.Move({420, 550});
  EXPECT_EQ(screen->Features().amulet.Target()->GetProperty("transparentlevel").ToInt(), 255);
  run.Wait(50);
  EXPECT_GT(dollPixelsShown(), dollPixels * 9 / 10);
  EXPECT_LT(run.Pixel(100, 300) & 0xFF, lit & 0xFF) << "the darkness covers the room";
  run.Click({420, 550});
  EXPECT_EQ(shownLeft(), "0") << "the last doll is counted when caught";
  EXPECT_EQ(run.Game()->GetCursors()->GetCurrentCursor()->GetName(), "arrow")
      << "the crystal leaves the pointer with the amulet";
  ASSERT_TRUE(run.WaitFor([&] { return task->IsCompleted(); }, 5000));
  EXPECT_TRUE(progress->GetScenes()->GetItem(Variant("atelier"))->IsCompleted());
  const std::string dolls = progress->GetFindedVoodoo();
  EXPECT_EQ(std::count(dolls.begin(), dolls.end(), ';'), 3);
  EXPECT_NE((";" + dolls).find(";doll_moth;"), std::string::npos);

  // The statistics show the level's points (handed over when they open) and the new
  // total, which the story keeps.
  int32_t levelScore = 0;
  ASSERT_TRUE(run.WaitFor(
      [&] {
        if (Score()) levelScore = Score();
        return run.TopScreen() == "GS_LevelStat";
      },
      15000));
  run.Wait(500);
  EXPECT_EQ(ShownNumber("level_scores"), levelScore);
  const int32_t total = ShownNumber("all_scores");
  EXPECT_GT(total, levelScore);
  EXPECT_EQ(progress->GetScores(), total);
  run.Click({512, 700});
  ASSERT_TRUE(run.WaitFor([&] { return run.TopScreen() != "GS_LevelStat"; }, 5000));
  run.Wait(500);
  EXPECT_EQ(progress->GetScores(), total);
}

// What a level or the diary lets go of is theirs alone. A scene whose resource list names
// no group (here a copy of the atelier's) removes only the resources it defined when its
// level ends; the diary unloads the groups it frees, which load again when next drawn, so
// the pictures of a list that happens to be named "diary" (here the main menu's
// background) still draw after the diary has been shown and hidden.
TEST_F(PlayScreen, LevelEndAndDiaryLeaveOtherResourcesDrawing) {
  ASSERT_TRUE(run.Ok()) << run.Failure();
  std::ifstream file(std::string(SAMPLE_GAME_DIR) + "/data/scenes/atelier.xml");
  std::string atelier{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::string grouped = " resourcegroup=\"scene\"";
  const size_t at = atelier.find(grouped);
  ASSERT_NE(at, std::string::npos);
  atelier.erase(at, grouped.size());
  TempFolder copy;
  copy.Write("atelier.xml", atelier);
  run.beforeTask = [&](TGame& game) {
    Ref<ISceneDefRefCollection> scenes =
        Supports<ISceneDefRefCollection>(game.GetParamValue("scene_defs").RawInterface());
    ASSERT_TRUE(scenes && scenes->GetItem(Variant("atelier")));
    scenes->GetItem(Variant("atelier"))->SetFileName(copy / "atelier.xml");
  };
  ASSERT_TRUE(run.StepUntilLoaded());
  Ref<IResource> background = run.Engine().GetResource("img_harbour");
  ASSERT_TRUE(background);
  background->SetGroupName("diary");
  // The harbour where the main menu draws nothing over it.
  auto menuDrawn = [&] {
    if (!run.WaitFor([&] { return run.TopScreen() == "GS_Main"; }, 8000)) return false;
    run.Wait(1000);
    for (const TPoint p : {TPoint{20, 360}, TPoint{140, 280}, TPoint{980, 150}})
      if (run.Pixel(p.X, p.Y) != ImagePixel("img_harbour", p.X, p.Y)) return false;
    return true;
  };
  // A player, so that the main menu greets her; past the splash's continue button.
  run.Game()->GetUserProfiles()->GetOrCreate("Ann");
  run.Game()->GetUserProfiles()->SetCurrent("Ann");
  run.Wait(1500);
  run.Click({512, 700});
  ASSERT_TRUE(menuDrawn());

  ASSERT_NO_FATAL_FAILURE(StartLevel());
  EXPECT_TRUE(run.Engine().GetResource("img_SceneBackground"));
  ASSERT_TRUE(run.Game()->CloseScreen(screen, nullptr));
  EXPECT_TRUE(menuDrawn()) << "after the level";
  EXPECT_FALSE(run.Engine().GetResource("img_SceneBackground")) << "the scene's own go";

  // The diary of a new story opens its letter over itself; the letter read, the map shown,
  // the diary is left.
  auto closeTop = [&](const std::string& id) {
    ASSERT_TRUE(run.WaitFor([&] { return run.TopScreen() == id; }, 8000)) << run.TopScreen();
    run.Wait(1500);
    ASSERT_TRUE(
        run.Game()->CloseScreen(run.Game()->GetScreens()->GetScreen(Variant(id)).get(), nullptr));
  };
  ASSERT_TRUE(run.Game()->ShowScreen("GS_Diary", ParamsFromString("\\show_diary=1")));
  ASSERT_NO_FATAL_FAILURE(closeTop("GS_Letter"));
  ASSERT_NO_FATAL_FAILURE(closeTop("GS_Diary"));
  EXPECT_TRUE(menuDrawn()) << "after the diary";
  EXPECT_TRUE(run.Engine().GetResource("img_harbour"));
}

// Every text the play screen shows on one line holds there whole, in its font: each
// game's quest on its band and as the level's hint, the cellar's quest, the amulet's help
// (on its plate), the out-of-hints text, each level kind's line and each place's goal and
// title, and a six-digit score.
TEST_F(PlayScreen, EveryLineOfTheScreenHoldsItsTextWhole) {
  ASSERT_NO_FATAL_FAILURE(StartLevel());
  std::vector<std::string> hints = {"quest_cellar", "hint_cupidon_out_of_cash", "hint_dolls_amulet",
                                    "hint_amulet_lit"};
  const std::string marker = "instance_hint=";
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(SAMPLE_GAME_DIR) + "/data/scenes")) {
    std::ifstream file(entry.path());
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
      const size_t begin = at + marker.size();
      hints.push_back(text.substr(begin, text.find_first_of("\\\"", begin) - begin));
    }
  }
  ASSERT_GT(hints.size(), 10u);
  // The widget's text at its width: one line of it, not cut.
  auto fits = [](const Ref<IWidget>& line, const std::string& key) {
    ASSERT_TRUE(line) << key;
    line->SetProperty("text", Variant("%" + key + "%"));
    const std::string shown = line->GetProperty("text").ToString();
    EXPECT_EQ(shown.find('%'), std::string::npos) << key << ": no such text";
    EXPECT_LE(line->GetProperty("textwidth").ToInt(), line->GetWidth()) << shown;
  };
  Ref<IWidget> animations = Widget("animation_group");
  for (const std::string& key : hints) {
    Ref<IParamCollection> params = NewParamCollection();
    params->SetValue("text", Variant("%" + key + "%"));
    Ref<IWidget> quest = screen->CreateWidget("task_quest", params);
    ASSERT_TRUE(quest) << key;
    animations->GetChildren()->Add(quest);
    fits(quest->FindWidget("text"), key);
    quest->SetDead(true);
    animations->GetChildren()->RemoveDead();
    fits(Widget("texthint/text"), key);
  }
  fits(Widget("ui_group/voodoo_help_text/label"), "voodoo_help");
  // The amulet's help inside its plate.
  {
    Ref<IWidget> help = Widget("ui_group/voodoo_help_text/label");
    Ref<IWidget> plate = Widget("ui_group/voodoo_help_text/plate");
    ASSERT_TRUE(plate);
    const float width = float(help->GetProperty("textwidth").ToInt());
    const float left = help->GetAnchorLeft() + (help->GetWidth() - width) / 2;
    EXPECT_GE(left, plate->GetAnchorLeft());
    EXPECT_LE(left + width, plate->GetAnchorLeft() + plate->GetWidth());
  }
  // Each place's goals in the title line; a six-digit score in its box, which ends clear of
  // the title line's start.
  {
    std::ifstream file(std::string(SAMPLE_GAME_DIR) + "/lang/default.lng");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::string marker = "name=\"goal_";
    int goals = 0;
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
      const size_t begin = at + marker.size() - 5;
      fits(Widget("ui_group/ui_task_type_text"), text.substr(begin, text.find('"', begin) - begin));
      ++goals;
    }
    EXPECT_GT(goals, 0);
    Ref<IWidget> score = Widget("ui_group/ui_scores_text");
    ASSERT_TRUE(score);
    score->SetProperty("text", Variant("999,999"));
    EXPECT_LE(score->GetProperty("textwidth").ToInt(), score->GetWidth());
    EXPECT_GE(Widget("ui_group/ui_task_type_text")->GetAnchorLeft(),
              score->GetAnchorLeft() + score->GetWidth() + 12);
  }
  for (int kind = 0; kind <= 5; ++kind)
    fits(Widget("ui_group/ui_task_type_text"), "task_type_" + std::to_string(kind));
  for (const char* task : {"task_t1", "task_t2", "task_t3", "task_t4", "task_t5", "task_t6"}) {
    Ref<IWidget> start = screen->CreateWidget("start_level_anim", NewParamCollection());
    ASSERT_TRUE(start);
    animations->GetChildren()->Add(start);
    fits(start->FindWidget("title_plate/title"), task);
    start->SetDead(true);
    animations->GetChildren()->RemoveDead();
  }
}

// The game's data puts the panel and the hint button where the rules measured from before
// they were read from it: the scene ends at y 675, the hint flies from (55, 728).
TEST_F(PlayScreen, LayoutReadFromTheDataIsTheGames) {
  ASSERT_NO_FATAL_FAILURE(StartLevel());
  const TPlayLayout& layout = screen->Features().widgets.layout;
  EXPECT_EQ(layout.sceneEndBelowUi, 56);
  EXPECT_EQ(layout.panelTop, 675);
  EXPECT_EQ(layout.hintButton.X, 55);
  EXPECT_EQ(layout.hintButton.Y, 728);
}

// The panel's pictures show whole, at their own sizes (a picture widget cuts, it does not
// scale): the frame, the items' well, the menu's and the diary's buttons, the clock's
// dial and a find-places item's count badge.
TEST_F(PlayScreen, PanelPicturesShowWhole) {
  ASSERT_NO_FATAL_FAILURE(StartLevel());
  std::vector<Ref<IWidget>> pictures;
  for (const char* path :
       {"ui_group/panel_back", "ui_group/panel_items_back", "ui_group/clock_dial",
        "ui_group/buttons/button_menu/image_normal", "ui_group/buttons/button_menu/image_selected",
        "ui_group/button_diary/image_normal", "ui_group/button_diary/image_selected"})
    pictures.push_back(Widget(path));
  Ref<IItemListPanelWidget> panel =
      Supports<IItemListPanelWidget>(Widget("ui_group/panel_scrollarea/ui_obj_list_panel"));
  ASSERT_TRUE(panel);
  Ref<IWidget> item = panel->CreateItemWidget("vase_test", "img_SceneBackground",
                                              "panel_item_disposable_create", 0, 0, 40, 40);
  ASSERT_TRUE(item);
  pictures.push_back(item->FindWidget("count_bar"));
  for (const Ref<IWidget>& picture : pictures) {
    ASSERT_TRUE(picture);
    SCOPED_TRACE(picture->GetName());
    const std::string name = picture->GetProperty("resourcename").ToString();
    Ref<IImageResource> image = Supports<IImageResource>(run.Engine().GetResource(name));
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(picture->GetWidth(), image->GetWidth()) << name;
    EXPECT_EQ(picture->GetHeight(), image->GetHeight()) << name;
  }
}

TEST_F(PlayScreen, AtelierLostWhenTheTimeRunsOut) {
  ASSERT_NO_FATAL_FAILURE(StartLevel("25000"));
  const int32_t total = progress->GetScores();
  run.Click({150, 200});
  ASSERT_TRUE(run.WaitFor([&] { return screen->Features().level.over; }, 30000));
  EXPECT_FALSE(screen->Features().level.completion);
  EXPECT_FALSE(task->IsCompleted());
  ASSERT_TRUE(run.WaitFor([&] { return run.TopScreen() == "GS_LevelStat"; }, 15000));
  EXPECT_EQ(progress->GetScores(), total);
}

// The timer asks for its accent at every update until the last ten seconds. Over five
// seconds of play with the output running along, the sample's accent starts about once a
// second: never again while it plays, and long enough not to end every few frames.
TEST(TimedLevel, TheTimersAccentStartsAboutOnceASecond) {
  auto owned = std::make_unique<FakeAudio>();
  FakeAudio& audio = *owned;
  SampleGameEngine run{SAMPLE_GAME_DIR, SampleGameKey(), std::move(owned)};
  ASSERT_TRUE(run.Ok()) << run.Failure();
  run.Platform().SetFrameInterval(16);
  TTavelor2GameScreenGame* screen = run.StartAtelier("60000");
  ASSERT_TRUE(screen);
  Ref<IWidget> timer = screen->FindWidget("ui_group/ui_level_timer/timer");
  Ref<ISound> accent = timer ? timer->FindSound("sound_accent_time") : nullptr;
  ASSERT_TRUE(accent);
  Ref<ISoundResource> resource =
      Supports<ISoundResource>(run.Engine().GetResource(accent->GetResourceName()));
  ASSERT_TRUE(resource && resource->GetSampleHandle());
  const AudioHandle sample = resource->GetSampleHandle();
  auto play = [&](uint32_t milliseconds) {
    const uint32_t end = run.Platform().Milliseconds() + milliseconds;
    while (run.Platform().Milliseconds() < end) {
      const uint32_t before = run.Platform().Milliseconds();
      run.Step();
      audio.Advance(int(run.Platform().Milliseconds() - before));
    }
  };
  play(500);
  const size_t from = audio.calls.size();
  play(5000);
  std::vector<AudioHandle> channels;
  int starts = 0;
  for (size_t i = from; i < audio.calls.size(); ++i) {
    const AudioCall& call = audio.calls[i];
    if (call.op == "GetSampleChannel" && call.handle == sample && call.result)
      channels.push_back(call.result);
    if (call.op == "Play" && std::count(channels.begin(), channels.end(), call.handle)) ++starts;
  }
  EXPECT_GE(starts, 4);
  EXPECT_LE(starts, 6);
  EXPECT_GT(screen->Features().timer.Value(), 10000)
      << "the accent is asked for only before the last ten seconds";
}

TEST_F(PlayScreen, ClockTowerEndsWhenItsTwelvePartsAreInTheTray) {
  ASSERT_NO_FATAL_FAILURE(StartTask("stylist_case", "t4", ""));
  ASSERT_TRUE(screen->GetLevelManager());
  EXPECT_EQ(screen->GetLevelManager()->RemainingCount(), 12);
  run.Wait(2000);

  // The gear cabinet's unsolved game takes the hint: its hint text shows below the
  // close-up, then fades away.
  run.Click({296, 448});
  ASSERT_TRUE(screen->GetOpenApproach());
  run.Wait(1800);  // past the game's quest text
  std::vector<uint32_t> before;
  for (int32_t y = 545; y < 605; ++y)
    for (int32_t x = 212; x < 812; ++x) before.push_back(run.Pixel(x, y));
  const int32_t hintsUsed = screen->Features().hint.Used();
  run.Click({55, 728});
  run.Wait(500);
  EXPECT_EQ(screen->Features().hint.Used(), hintsUsed) << "the game took the hint";
  Ref<IWidget> hint = Widget("texthint/text");
  ASSERT_TRUE(hint);
  EXPECT_EQ(TranslateText(hint->GetProperty("text").ToString()), TranslateText("%mg_hint_gears%"));
  EXPECT_EQ(hint->GetTransparentLevel(), 255);
  int changed = 0;
  for (int32_t y = 545, i = 0; y < 605; ++y)
    for (int32_t x = 212; x < 812; ++x) changed += run.Pixel(x, y) != before[size_t(i++)];
  EXPECT_GT(changed, 200) << "the hint's letters";
  run.Wait(4000);
  EXPECT_EQ(hint->GetTransparentLevel(), 0);
  run.Click({40, 600});
  EXPECT_FALSE(screen->GetOpenApproach());
  run.Wait(500);

  // Each part where the generator hid it, pressed where it shows past what stands before
  // it (a press there on the thing before it finds nothing); its flight into the tray
  // counts it. A part that waits in the clock case is taken there, last, the case opened
  // from the pendulum's bob: the level's ending closes the case and shows over the tower.
  Ref<IUGDScene> scene = progress->GetScenes()->GetItem(Variant("clocktower"));
  ASSERT_TRUE(scene);
  std::vector<std::string> names;
  for (const std::string& entry :
       SplitString(scene->GetParamValueDef("hp_names", Variant("")).ToString(), ';')) {
    std::string_view object, location;
    SplitWidgetPath(entry, object, location);
    names.push_back(std::string(object) + "_" + std::string(location));
  }
  std::stable_partition(names.begin(), names.end(),
                        [&](const std::string& name) { return Widget("objects_group/" + name); });
  // Every part still to find is one the hint may point at, the last one too, though the
  // panel shows none of them before it is found.
  int clicked = 0;
  for (const std::string& name : names) {
    Ref<IWidget> part = Widget("objects_group/" + name);
    Ref<IWidget> objects = Widget("objects_group");
    const bool inCase = !part;
    if (inCase) {
      run.Click({512, 482});
      run.Wait(1200);
      objects = screen->GetOpenApproach();
      ASSERT_TRUE(objects) << name;
      part = Widget("approaches_group/" + objects->GetName() + "/" + name);
    }
    ASSERT_TRUE(part) << name;
    if (clicked == 11)
      EXPECT_EQ(screen->GetLevelManager()->ChooseWantedHintObject(), part);
    else
      EXPECT_TRUE(screen->GetLevelManager()->ChooseWantedHintObject()) << clicked;
    // A part in the case stands where the case's close-up stands on the screen.
    const TRect box = part->GetRect();
    const TPoint at =
        inCase ? TPoint{objects->GetRect().Left, objects->GetRect().Top} : TPoint{0, 0};
    std::optional<TPoint> shown;
    for (int32_t y = box.Top + at.Y; y < box.Bottom + at.Y && !shown; y += 2)
      for (int32_t x = box.Left + at.X; x < box.Right + at.X && !shown; x += 2)
        if (objects->WidgetAtPos({x, y}) == part) shown = TPoint{x, y};
    ASSERT_TRUE(shown) << name << " shows nowhere";
    run.Click(*shown);
    run.Wait(400);
    ++clicked;
  }
  EXPECT_EQ(clicked, 12);
  ASSERT_TRUE(run.WaitFor([&] { return screen->GetLevelManager()->RemainingCount() == 0; }, 5000));
  run.Wait(100);
  ASSERT_EQ(run.TopScreen(), "GS_Game");
  EXPECT_FALSE(screen->GetOpenApproach())
      << "the ending shows over the close-up of the last part found";
  EXPECT_EQ(Widget("ui_group/ui_objects_count_text")->GetProperty("text").ToString(), "0");
  ASSERT_TRUE(run.WaitFor([&] { return run.TopScreen() == "GS_LevelStat"; }, 15000));
  EXPECT_TRUE(task->IsCompleted());
  EXPECT_TRUE(scene->IsCompleted());
}

// The cellar's pipes, turned at random when they load, solved by clicks: each of the nine
// pieces between the cistern and the bucket is turned on by left clicks until the water's
// way is whole (the straight pipes by an even number of turns, the elbows by whole turns;
// the cistern and the bucket, first and last, take no clicks). The game never ends itself;
// its watcher sees the win, lets the water run and ends it as the other games end:
// "Solved!" over it, no skip offered any more, its door ticked, then its close-up closed.
TEST_F(PlayScreen, CellarPipesSolvedByClicksEndTheirGame) {
  ASSERT_NO_FATAL_FAILURE(StartTask("stylist_case", "t6", "", "300000"));
  run.Wait(1500);
  run.Click({520, 280});  // the water pipe's valve
  ASSERT_TRUE(screen->GetOpenApproach());
  run.Wait(1800);
  Ref<IWidget> game = Widget("approaches_group/pipes/minigame_pipes");
  ASSERT_TRUE(game);
  const auto turns = SplitString(game->GetProperty("turns").ToString(), ';');
  ASSERT_EQ(turns.size(), 11u);
  struct Element {
    TPoint centre;
    int period;  // turns that give the same passage again
  } elements[] = {{{382, 300}, 4}, {{382, 400}, 4}, {{482, 400}, 4},
                  {{482, 300}, 2}, {{482, 200}, 4}, {{582, 200}, 2},
                  {{682, 200}, 4}, {{682, 300}, 2}, {{682, 400}, 2}};
  for (size_t i = 0; i < 9; ++i) {
    const int period = elements[i].period;
    const int clicks = (period - std::stoi(turns[i + 1]) % period) % period;
    for (int k = 0; k < clicks; ++k) run.Click(elements[i].centre);
  }
  // The water shows in one pipe after another, 70 ms apart. (Reading "win" plays the water:
  // it is read only after.)
  run.Wait(650);
  Ref<IWidget> lastWater =
      Widget("approaches_group/pipes/minigame_pipes/desk/e9_turn/layers/water");
  ASSERT_TRUE(lastWater);
  EXPECT_TRUE(lastWater->IsVisible()) << "the water has reached the outlet";
  EXPECT_TRUE(game->GetProperty("win").ToBool()) << game->GetProperty("turns").ToString();
  EXPECT_TRUE(game->GetProperty("need_skip").ToBool());
  EXPECT_TRUE(game->IsVisible());
  // The water run, the game ends: "Solved!" over it, the door ticked and shut, no skip.
  ASSERT_TRUE(run.WaitFor([&] { return !game->GetProperty("need_skip").ToBool(); }, 2000));
  run.Wait(100);
  ASSERT_TRUE(screen->GetOpenApproach());
  Ref<IWidget> win = Widget("approaches_group/pipes/minigame_pipes/win");
  ASSERT_TRUE(win);
  EXPECT_TRUE(win->IsVisible());
  EXPECT_EQ(TranslateText(win->FindWidget("text")->GetProperty("text").ToString()),
            TranslateText("%mg_solved%"));
  EXPECT_FALSE(Widget("ui_group/button_skip")->IsVisible());
  EXPECT_EQ(Widget("objects_group/door_pipes_l1/inner_widget/inner_widget")
                ->GetProperty("resourceleft")
                .ToInt(),
            48);
  EXPECT_FALSE(Widget("objects_group/door_pipes_l1")->IsMouseStop());
  // Then the close-up closes by itself.
  ASSERT_TRUE(run.WaitFor([&] { return !screen->GetOpenApproach(); }, 2000));
  EXPECT_FALSE(Widget("approaches_group/pipes")->IsVisible());
}

// The parlour's packing game solved by quick drags, each piece dropped onto its cells while
// the pick's own step still runs: the win follows that step (which starts it again rather
// than unpausing it) and shows as the other games' do. "Solved!" over the board for its
// time, the door ticked as it starts; then the close-up closes by itself.
TEST_F(PlayScreen, PackingGameSolvedByQuickDragsShowsItsWin) {
  ASSERT_NO_FATAL_FAILURE(StartTask("stylist_case", "t5_gift", ""));
  run.Wait(1500);
  run.Click({326, 586});  // the sewing box
  ASSERT_TRUE(screen->GetOpenApproach());
  run.Wait(1800);
  const std::string game = "approaches_group/sewing_box/minigame_package";
  ASSERT_TRUE(Widget(game));
  Ref<IWidget> door = Widget("objects_group/door_sewing_box_l1/inner_widget/inner_widget");
  ASSERT_TRUE(door);
  EXPECT_EQ(door->GetProperty("resourceleft").ToInt(), 0);
  const uint32_t board = run.Pixel(240, 540);  // where the band lies, away from its text
  // Each piece taken where it is solid and put down over its compartments at once: the
  // reels at the box's left end, the shears along the top, the thimble and the tin below.
  const TPoint drags[][2] = {{{402, 175}, {562, 260}},
                             {{352, 335}, {682, 260}},
                             {{302, 255}, {722, 340}},
                             {{302, 170}, {642, 340}}};
  for (const auto& [from, to] : drags) {
    EXPECT_FALSE(Won("sewing_box/minigame_package")) << "won with a piece still out";
    run.Click(from);
    run.Move(to);
    run.Click(to);
  }
  EXPECT_TRUE(Won("sewing_box/minigame_package"));
  run.Wait(300);
  ASSERT_TRUE(screen->GetOpenApproach()) << "closed before its win showed";
  EXPECT_EQ(door->GetProperty("resourceleft").ToInt(), 48) << "the door ticked with the win";
  EXPECT_FALSE(Widget("objects_group/door_sewing_box_l1")->IsMouseStop());
  Ref<IWidget> win = Widget(game + "/win");
  ASSERT_TRUE(win);
  EXPECT_TRUE(win->IsVisible());
  EXPECT_EQ(TranslateText(win->FindWidget("text")->GetProperty("text").ToString()),
            TranslateText("%mg_solved%"));
  EXPECT_LT(run.Pixel(240, 540) & 0xFF, board & 0xFF) << "the band darkens the goal's plate";
  run.Wait(800);
  EXPECT_TRUE(screen->GetOpenApproach()) << "the message lasts its time";
  ASSERT_TRUE(run.WaitFor([&] { return !screen->GetOpenApproach(); }, 1000));
  EXPECT_EQ(door->GetProperty("resourceleft").ToInt(), 48);
}

// The market's four games behind its tray, crate, keg and sign board: each shows its quest on its
// first opening and none on the next of the same play, then its skip button. The crate's compare
// game takes a press beside its differences as a miss and is solved by a click on each of its five
// differences, on either side (the game's corner is at (232, 110)); the others are skipped, each
// with its own button. The won game says "Solved!" over its game, a skipped one "Skipped"; each
// ticks its door and closes its close-up by itself. A door opens its close-up no more, but the
// keg's, which holds a wanted cup.
TEST_F(PlayScreen, MarketGamesShowTheirQuestsOnceAndAreSolvedOrSkipped) {
  ASSERT_NO_FATAL_FAILURE(StartTask("c1_lantern", "t2", "bastien", "300000"));
  run.Wait(1500);
  struct Game {
    TPoint door;       // the thing of the street that opens it
    const char* path;  // approach/game
    const char* hint;
    bool solved;
    bool holdsWanted;  // its door opens it again after its game
  };
  const Game games[] = {
      {{930, 473}, "stall/minigame_match3", "mg_hint_match3", false, false},
      {{554, 590}, "crate/minigame_compare", "mg_hint_compare", true, false},
      {{225, 584}, "barrel/minigame_simon", "mg_hint_simon", false, true},
      {{926, 560}, "awning/minigame_words", "mg_hint_words", false, false},
  };
  for (const Game& g : games) {
    SCOPED_TRACE(g.path);
    const std::string approach(g.path, std::string_view(g.path).find('/'));
    run.Click(g.door);
    ASSERT_TRUE(screen->GetOpenApproach());
    EXPECT_EQ(screen->GetOpenApproach()->GetName(), approach);
    Ref<IWidget> quest = Widget("animation_group/task_quest");
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->GetProperty("text").ToString(),
              TranslateText(std::string("%") + g.hint + "%"));
    run.Wait(1800);
    run.Click({40, 600});
    EXPECT_FALSE(screen->GetOpenApproach());
    run.Wait(300);
    run.Click(g.door);
    ASSERT_TRUE(screen->GetOpenApproach());
    EXPECT_FALSE(Widget("animation_group/task_quest")) << "a second quest in one play";
    run.Wait(400);
    EXPECT_TRUE(Widget("ui_group/button_skip")->IsVisible());
    EXPECT_FALSE(Won(g.path));
    if (g.solved) {
      // A press on the board beside every difference is a miss; the close-up stays.
      const int32_t wrong = screen->Features().scores.WrongClicks();
      run.Click({372, 230});
      run.Wait(100);
      EXPECT_EQ(screen->Features().scores.WrongClicks(), wrong + 1);
      ASSERT_TRUE(screen->GetOpenApproach());
      EXPECT_FALSE(Won(g.path));
      for (const TPoint& difference :
           {TPoint{292, 170}, TPoint{726, 190}, TPoint{387, 300}, TPoint{292, 440}}) {
        run.Click(difference);
        run.Wait(100);
      }
      EXPECT_FALSE(Won(g.path));
      run.Click({736, 450});
    } else {
      run.Click({912, 576});
      EXPECT_FALSE(Widget("ui_group/button_skip")->IsVisible());
    }
    EXPECT_TRUE(Won(g.path));
    // Its result over the board, the door on its ticked frame (solved) or on the one with
    // the skip's grey mark (skipped), and shut unless a wanted thing waits inside; the skip
    // gone.
    run.Wait(300);
    ASSERT_TRUE(screen->GetOpenApproach());
    Ref<IWidget> win = Widget("approaches_group/" + std::string(g.path) + "/win");
    ASSERT_TRUE(win);
    EXPECT_TRUE(win->IsVisible());
    EXPECT_EQ(TranslateText(win->FindWidget("text")->GetProperty("text").ToString()),
              TranslateText(g.solved ? "%mg_solved%" : "%mg_skipped%"));
    EXPECT_FALSE(Widget("ui_group/button_skip")->IsVisible());
    const std::string door = "objects_group/door_" + approach + "_l1";
    EXPECT_EQ(Widget(door + "/inner_widget/inner_widget")->GetProperty("resourceleft").ToInt(),
              g.solved ? 48 : 96);
    EXPECT_EQ(Widget(door)->IsMouseStop(), g.holdsWanted);
    // The close-up closes by itself once the message has shown.
    run.Wait(700);
    EXPECT_TRUE(screen->GetOpenApproach()) << "closed before its message ended";
    ASSERT_TRUE(run.WaitFor([&] { return !screen->GetOpenApproach(); }, 1500));
    EXPECT_FALSE(Widget("approaches_group/" + approach)->IsVisible());
    EXPECT_FALSE(Widget("ui_group/button_skip")->IsVisible());
    run.Wait(300);
  }
  // A done door opens its close-up no more.
  run.Click(games[0].door);
  EXPECT_FALSE(screen->GetOpenApproach());
}

// The market's cup waits on the keg, above the keg's game. Its game skipped and the keg
// closed before the game's message ended, the keg opens again and stays open. Left last of
// the names, shut in the keg, the cup is hinted at through the keg; taken there, only the
// dolls are left and the goal line turns to them.
TEST_F(PlayScreen, MarketsCupOnTheKegIsHintedAndTakenThere) {
  ASSERT_NO_FATAL_FAILURE(StartTask("c1_lantern", "t2", "bastien", "600000"));
  run.Wait(1500);
  EXPECT_EQ(Widget("ui_group/ui_task_type_text")->GetProperty("text").ToString(),
            TranslateText("%goal_market%"));
  run.Click({225, 584});
  run.Wait(1800);
  run.Click({912, 576});
  EXPECT_TRUE(Won("barrel/minigame_simon"));
  run.Wait(400);
  run.Click({40, 600});
  EXPECT_FALSE(screen->GetOpenApproach()) << "closed before its message ended";
  run.Wait(300);
  // The lights first (they head the panel), then the street's other names.
  for (const TPoint& name :
       {TPoint{200, 177}, TPoint{300, 316}, TPoint{598, 254}, TPoint{660, 380}, TPoint{140, 180},
        TPoint{300, 420}, TPoint{480, 250}, TPoint{800, 200}, TPoint{880, 470}}) {
    run.Click(name);
    run.Wait(1000);
  }
  ASSERT_EQ(screen->GetLevelManager()->LeftToFindCount(), 1) << "only the cup on the keg";
  ASSERT_NO_FATAL_FAILURE(
      TakeTheLastThingFromItsCloseUp("door_barrel_l1", {225, 584}, {732, 240}, 5));
}

}  // namespace

// A press that finds nothing is a miss, answered where it happened: on the garden's painted
// watering can (no object of the level there). With the parlour's vase in hand a press on
// the place of another thing is no miss: nothing answers it, nothing counts.
class Misses : public PlayScreen {
 protected:
  bool Answered(const TPoint& at) {
    Ref<IWidget> animations = Widget("animation_group");
    for (int i = 0; i < animations->GetChildren()->Count(); ++i) {
      Ref<IWidget> child = animations->GetChildren()->GetByIndex(i);
      const std::string name = child->GetName();
      if (name.starts_with("wrong_click") && !name.starts_with("wrong_clicks") &&
          int32_t(child->GetAnchorLeft()) == at.X && int32_t(child->GetAnchorTop()) == at.Y)
        return true;
    }
    return false;
  }
};

TEST_F(Misses, OnTheGardensPaintedCanCountsAndIsAnswered) {
  ASSERT_NO_FATAL_FAILURE(StartTask("c1_lantern", "t3", "odile"));
  run.Wait(3000);
  run.Click({470, 300});
  EXPECT_TRUE(Answered({470, 300}));
  EXPECT_EQ(screen->Features().scores.WrongClicks(), 1);
}

// Presses over the whole of a level, its close-ups and all: each that counts as a mistake
// is answered where it was made, and the answer shows on the display there (red over what
// was drawn), above every layer of the scene.
// One level of each kind: its task and the participant it is played for.
struct SweptLevel {
  const char* place;
  const char* caseName;
  const char* task;
  const char* participant;
};
constexpr SweptLevel kSweptLevels[] = {
    {"Garden", "c1_lantern", "t3", "milo"},     {"ClockTower", "stylist_case", "t4", ""},
    {"Atelier", "c1_lantern", "t1", "odile"},   {"Market", "c1_lantern", "t2", "bastien"},
    {"Parlour", "stylist_case", "t5_gift", ""}, {"Cellar", "stylist_case", "t6", ""},
};

class EveryMissShows : public Misses, public ::testing::WithParamInterface<SweptLevel> {
 protected:
  void Sweep(const char* caseName, const char* task, const char* participant) {
    ASSERT_NO_FATAL_FAILURE(StartTask(caseName, task, participant, "5999000"));
    run.Wait(3000);
    int misses = 0;
    for (int32_t y = 20; y < 660 && run.TopScreen() == "GS_Game"; y += 61)
      for (int32_t x = 15; x < 1024 && run.TopScreen() == "GS_Game"; x += 83) {
        const int before = screen->Features().scores.WrongClicks();
        const uint32_t drawn = run.Pixel(x, y);
        run.Click({x, y});
        if (screen->Features().scores.WrongClicks() == before) {
          run.Wait(700);
          continue;
        }
        ++misses;
        EXPECT_TRUE(Answered({x, y})) << "at " << x << "," << y;
        // Looked at at once and still most of a second later: a player who glances at the
        // spot after the press sees what it cost.
        int32_t waited = 0;
        for (const int32_t after : {50, 900}) {
          run.Wait(after - waited);
          waited = after;
          bool seen = false;
          for (int32_t dy = -20; dy <= 20 && !seen; dy += 4)
            for (int32_t dx = -20; dx <= 20 && !seen; dx += 4) {
              const uint32_t pixel =
                  run.Pixel(std::clamp(x + dx, 0, 1023), std::clamp(y + dy, 0, 767));
              seen = pixel != drawn && (pixel >> 16 & 255) > 200 && (pixel >> 8 & 255) < 80;
            }
          EXPECT_TRUE(seen) << "nothing red shows at " << x << "," << y << " " << after
                            << " ms after the press";
        }
        run.Wait(400);
      }
    EXPECT_GT(misses, 20) << "the sweep pressed where nothing is";
  }
};

TEST_P(EveryMissShows, InTheLevel) {
  Sweep(GetParam().caseName, GetParam().task, GetParam().participant);
}
INSTANTIATE_TEST_SUITE_P(EachKind, EveryMissShows, ::testing::ValuesIn(kSweptLevels),
                         [](const ::testing::TestParamInfo<SweptLevel>& info) {
                           return std::string(info.param.place);
                         });

// A hand that presses on the lawn and lets go over the panel still made a miss on the
// lawn: it is answered where the press was, not under the panel where nothing shows.
TEST_F(Misses, AMissLetGoOverThePanelIsAnsweredWhereItWasPressed) {
  ASSERT_NO_FATAL_FAILURE(StartTask("c1_lantern", "t3", "milo"));
  run.Wait(3000);
  const TPoint pressed{470, 600}, released{476, 700};
  platform::HeadlessPlatform& platform = run.Platform();
  platform.WarpCursor(pressed);
  platform.PostEvent(platform::MouseEvent(input::kMouseMove, pressed.X, pressed.Y, 0));
  run.Step();
  platform.PostEvent(
      platform::MouseEvent(input::kLeftButtonDown, pressed.X, pressed.Y, platform::kMouseFlagLeft));
  run.Step();
  platform.WarpCursor(released);
  platform.PostEvent(
      platform::MouseEvent(input::kMouseMove, released.X, released.Y, platform::kMouseFlagLeft));
  run.Step();
  platform.PostEvent(platform::MouseEvent(input::kLeftButtonUp, released.X, released.Y, 0));
  run.Step();
  run.StepFrame();
  EXPECT_EQ(screen->Features().scores.WrongClicks(), 1);
  EXPECT_TRUE(Answered(pressed));
  EXPECT_FALSE(Answered(released));
}

TEST_F(Misses, AWrongPlaceWithAThingInHandIsNoMiss) {
  ASSERT_NO_FATAL_FAILURE(StartTask("stylist_case", "t5_gift", ""));
  run.Wait(3000);
  run.Click({265, 720});
  ASSERT_TRUE(screen->Features().carried.IsCarrying());
  Ref<IWidget> other = Widget("objects_group/candlestick_l1");
  ASSERT_TRUE(other);
  const TPoint spot{int32_t(other->GetAnchorLeft()), int32_t(other->GetAnchorTop())};
  const int32_t left = screen->GetLevelManager()->RemainingCount();
  run.Click(spot);
  EXPECT_FALSE(Answered(spot));
  EXPECT_EQ(screen->Features().scores.WrongClicks(), 0);
  EXPECT_EQ(screen->GetLevelManager()->RemainingCount(), left) << "nothing placed";
}

// The parlour placed by hand, thing after thing from the panel's first slot: what is carried
// shows a count only while the thing has places left (the vase's two, then one; the
// portrait's none), and not over the vase just put down; once the panel is empty, the goal
// line names the thing still wanted and where it lies, and the hint points there.
TEST_F(PlayScreen, ParlourTellsWhatIsLeftOnceThePanelIsEmpty) {
  ASSERT_NO_FATAL_FAILURE(StartTask("stylist_case", "t5_gift", "", "600000"));
  run.Wait(3000);
  auto goal = [&] {
    return TranslateText(Widget("ui_group/ui_task_type_text")->GetProperty("text").ToString());
  };
  EXPECT_EQ(goal(), TranslateText("%goal_parlour%"));
  auto badge = [&]() -> std::string {
    Ref<IWidget> carried = screen->GetCarriedItem();
    Ref<IWidget> text = carried ? carried->FindWidget("inner/count_text") : nullptr;
    Ref<IWidget> bar = carried ? carried->FindWidget("inner/count_bar") : nullptr;
    if (!text || !bar || !text->IsVisible() || !bar->IsVisible()) return "none";
    return text->GetProperty("text").ToString();
  };
  int placed = 0;
  for (int step = 0; step < 12 && screen->GetLevelManager()->LeftToFindCount() > 1; ++step) {
    if (!screen->Features().carried.IsCarrying()) run.Click({192, 720});
    ASSERT_TRUE(screen->Features().carried.IsCarrying()) << "the panel's first slot is empty";
    const std::string name = screen->GetCurrentObject()->GetName();
    run.Move({500, 420});
    Ref<IWidget> place;
    for (const char* location : {"_l1", "_l2"})
      if (Ref<IWidget> p = Widget("objects_group/" + name + location); p && !p->IsVisible()) {
        place = p;
        break;
      }
    ASSERT_TRUE(place) << name << " has no open place";
    if (name == "vase") {
      EXPECT_EQ(badge(), place->GetName() == "vase_l1" ? "2" : "1") << "places left";
    } else {
      EXPECT_EQ(badge(), "none") << name << " has one place";
    }
    run.Click({int32_t(place->GetAnchorLeft()), int32_t(place->GetAnchorTop())});
    run.Wait(1500);
    ++placed;
    if (name == "vase" && place->GetName() == "vase_l1") {
      // Still in hand, it keeps out of sight over the one just put down (no count over the
      // placed vase) until the mouse carries it on.
      ASSERT_TRUE(screen->GetCarriedItem());
      EXPECT_FALSE(screen->GetCarriedItem()->IsVisible()) << "over the placed vase";
      run.Move({int32_t(place->GetAnchorLeft()) + 5, int32_t(place->GetAnchorTop())});
      EXPECT_FALSE(screen->GetCarriedItem()->IsVisible()) << "a few pixels on";
      run.Move({500, 420});
      EXPECT_TRUE(screen->GetCarriedItem()->IsVisible()) << "carried on";
    }
  }
  EXPECT_EQ(placed, 10) << "nine things, the vase twice";
  EXPECT_FALSE(screen->Features().carried.IsCarrying());
  EXPECT_EQ(goal(), TranslateText("%goal_parlour_thimble%"));
  // The hint points at the drawer that holds it.
  run.Wait(30000);
  run.Click({55, 728});
  EXPECT_TRUE(Widget("animation_group/hint_scenario_sewing_drawer_l1"));
  // Taken from the drawer and put in its place, it leaves the dolls' goal.
  run.Wait(3000);
  run.Click({150, 520});
  ASSERT_TRUE(screen->Features().carried.IsCarrying());
  EXPECT_EQ(screen->GetCurrentObject()->GetName(), "thimble");
  EXPECT_EQ(badge(), "none");
  run.Click({420, 520});
  run.Wait(1500);
  EXPECT_EQ(goal(), TranslateText("%goal_dolls%"));
}

// A thing let go in the parlour where it has no place stays in hand, and shows so at once in
// red; carried on, it loses the mark, and put in its place it goes; the thimble taken up from
// the drawer is not marked by the press that took it.
TEST_F(PlayScreen, AThingLetGoWhereItHasNoPlaceShowsRedAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartTask("stylist_case", "t5_gift", "", "600000"));
  run.Wait(3000);
  auto marked = [&] {
    Ref<IWidget> carried = screen->GetCarriedItem();
    Ref<IWidget> mark = carried ? carried->FindWidget("inner/refused") : nullptr;
    return mark && mark->IsVisible();
  };
  run.Click({192, 720});
  ASSERT_TRUE(screen->Features().carried.IsCarrying());
  EXPECT_FALSE(marked()) << "taken from the panel";
  const std::string name = screen->GetCurrentObject()->GetName();
  Ref<IWidget> place = Widget("objects_group/" + name + "_l1");
  ASSERT_TRUE(place);
  struct Step {
    const char* what;
    TPoint move;
    bool click;
    bool carrying, marked;
  };
  const TPoint wrong{500, 420};
  const Step steps[] = {
      {"let go where it has no place", wrong, true, true, true},
      {"a few pixels on", {wrong.X + 6, wrong.Y - 5}, false, true, true},
      {"carried on", {wrong.X + 40, wrong.Y}, false, true, false},
      {"let go there again", {wrong.X + 40, wrong.Y}, true, true, true},
      {"put in its place",
       {int32_t(place->GetAnchorLeft()), int32_t(place->GetAnchorTop())},
       true,
       false,
       false},
  };
  for (const Step& step : steps) {
    if (step.click)
      run.Click(step.move);
    else
      run.Move(step.move);
    EXPECT_EQ(screen->Features().carried.IsCarrying(), step.carrying) << step.what;
    EXPECT_EQ(marked(), step.marked) << step.what;
  }
  run.Wait(1500);
  run.Click({150, 520});
  ASSERT_TRUE(screen->Features().carried.IsCarrying());
  EXPECT_EQ(screen->GetCurrentObject()->GetName(), "thimble");
  EXPECT_FALSE(marked()) << "the press that took it from the drawer";
}

// The cellar by hand: the key found by the crate goes into the door's lock, and the goal
// then names the lamp; the lamp, its oil, its wick and the candle found and carried to
// their places, each finder gone from where it lay; the aunt's note, the last thing, stays
// in view until it is closed, the results coming only after it.
TEST_F(PlayScreen, CellarSearchEndsOnTheAuntsNote) {
  ASSERT_NO_FATAL_FAILURE(StartTask("stylist_case", "t6", "", "600000"));
  run.Wait(3000);
  auto goal = [&] {
    return TranslateText(Widget("ui_group/ui_task_type_text")->GetProperty("text").ToString());
  };
  EXPECT_EQ(goal(), TranslateText("%goal_cellar_key%"));
  run.Click({340, 568});
  ASSERT_TRUE(screen->Features().carried.IsCarrying());
  EXPECT_FALSE(Widget("objects_group/key_spot_l1")->IsVisible()) << "the key is in the hand";
  run.Wait(100);
  EXPECT_EQ(goal(), TranslateText("%goal_cellar_lock%"));
  run.Move({860, 300});
  run.Click({880, 300});
  run.Wait(2500);
  EXPECT_EQ(goal(), TranslateText("%goal_cellar_lamp%"));
  const struct {
    TPoint finder, place;
    const char* spot;
    const char* placed;
    const char* goalAfter;
  } steps[] = {
      {{571, 590}, {112, 192}, "oil_spot_l1", "cellar_oil_l1", "%goal_cellar_lamp%"},
      {{386, 313}, {156, 197}, "wick_spot_l1", "cellar_wick_l1", "%goal_cellar_lamp%"},
      {{228, 374}, {200, 146}, "lamp_spot_l1", "oil_lamp_l1", "%goal_cellar_candle%"},
  };
  for (const auto& step : steps) {
    run.Click(step.finder);
    ASSERT_TRUE(screen->Features().carried.IsCarrying()) << step.spot;
    EXPECT_FALSE(Widget(std::string("objects_group/") + step.spot)->IsVisible()) << step.spot;
    run.Move({300, 200});
    run.Click(step.place);
    ASSERT_FALSE(screen->Features().carried.IsCarrying()) << step.placed;
    EXPECT_TRUE(Widget(std::string("objects_group/") + step.placed)->IsVisible()) << step.placed;
    EXPECT_FALSE(Widget(std::string("objects_group/") + step.spot)->IsVisible()) << step.spot;
    run.Wait(1000);
    EXPECT_EQ(goal(), TranslateText(step.goalAfter)) << step.placed;
  }
  run.Click({188, 604});
  run.Wait(100);
  EXPECT_EQ(goal(), TranslateText("%goal_cellar_niche%"));
  run.Click({422, 199});
  run.Wait(300);
  EXPECT_EQ(goal(), TranslateText("%goal_cellar_lit%"));
  run.Wait(9000);
  EXPECT_EQ(run.TopScreen(), "GS_Game") << "the aunt's note closed by itself";
  run.Click({512, 536});  // its Close
  ASSERT_TRUE(run.WaitFor([&] { return run.TopScreen() == "GS_LevelStat"; }, 8000));
}

// A hint used, the orb shows its recharge: dimmed, with a pie that refills it clockwise
// from its top over the charge's time; charged, the pie is gone and the orb is whole.
TEST_F(PlayScreen, HintOrbShowsItsRecharge) {
  ASSERT_NO_FATAL_FAILURE(StartLevel("600000"));
  run.Wait(3000);
  Ref<IWidget> charge = Widget("ui_group/hint_group/charge");
  ASSERT_TRUE(charge);
  EXPECT_FALSE(charge->IsVisible()) << "charged at the start";
  run.Click({55, 728});
  ASSERT_EQ(screen->Features().hint.Used(), 1);
  // The charge starts once the hint's flight to its target has ended.
  ASSERT_TRUE(run.WaitFor([&] { return charge->IsVisible(); }, 5000));
  const double early = charge->GetProperty("startangle").ToDouble();
  EXPECT_LT(early, 0) << "just begun, from the top";
  const uint32_t dimmed = run.Pixel(40, 740);  // left of the orb's middle, not refilled yet
  run.Wait(14000);
  const double later = charge->GetProperty("startangle").ToDouble();
  EXPECT_GT(later, early + 90) << "it fills as the charge grows";
  EXPECT_FALSE(Widget("ui_group/hint_group/button_hint")->IsEnabled());
  ASSERT_TRUE(
      run.WaitFor([&] { return Widget("ui_group/hint_group/button_hint")->IsEnabled(); }, 30000));
  run.Wait(100);
  EXPECT_FALSE(charge->IsVisible());
  EXPECT_NE(run.Pixel(40, 740), dimmed) << "the whole orb is back";
}

// A quick player presses the amulet again while the last doll's catch still sparkles: the
// press is kept, and the amulet comes on by itself for the next doll once the sparkle has
// gone; out of use meanwhile, the amulet's button stands faded, and lit while it works. The
// hint's orb pressed while the amulet works answers in words.
TEST_F(PlayScreen, AnAmuletPressDuringACatchIsKeptForTheNextDoll) {
  ASSERT_NO_FATAL_FAILURE(StartLevel("600000"));
  run.Wait(3000);
  Ref<IWidget> button = Widget("ui_group/button_amulet");
  auto shows = [&](const char* path) {
    Ref<IWidget> part = Widget(path);
    return part && part->IsVisible();
  };
  run.Click({823, 722});
  ASSERT_TRUE(screen->Features().amulet.IsActive());
  EXPECT_TRUE(shows("ui_group/button_amulet_return/lit"));
  run.Click({90, 90});
  EXPECT_FALSE(screen->Features().amulet.IsMode());
  EXPECT_TRUE(shows("ui_group/button_amulet/image_disabled"));
  EXPECT_FALSE(shows("ui_group/button_amulet/image_normal"));
  run.Wait(200);
  run.Click({825, 725});
  EXPECT_FALSE(screen->Features().amulet.IsMode()) << "not before the next doll is handed over";
  ASSERT_TRUE(run.WaitFor([&] { return screen->Features().amulet.IsMode(); }, 4000))
      << "the press was lost";
  EXPECT_TRUE(screen->Features().amulet.IsActive());
  EXPECT_EQ(screen->Features().scores.WrongClicks(), 0);
  run.Click({250, 312});
  EXPECT_FALSE(screen->Features().amulet.IsMode()) << "the second doll caught";
  // Back in use for the moth doll, a press starts it at once; the hint's orb pressed then
  // says why it shows nothing; put out, the amulet stands plain.
  ASSERT_TRUE(run.WaitFor([&] { return button->IsEnabled(); }, 4000));
  ASSERT_TRUE(
      run.WaitFor([&] { return Widget("ui_group/hint_group/button_hint")->IsEnabled(); }, 40000));
  run.Click({823, 722});
  ASSERT_TRUE(screen->Features().amulet.IsActive());
  run.Click({55, 728});
  EXPECT_EQ(Widget("texthint/text")->GetProperty("text").ToString(),
            TranslateText("%hint_amulet_lit%"));
  EXPECT_TRUE(screen->Features().amulet.IsActive()) << "the orb leaves the amulet at work";
  run.Click({900, 150}, true);
  EXPECT_FALSE(screen->Features().amulet.IsMode());
  EXPECT_TRUE(shows("ui_group/button_amulet/image_normal"));
}

// A quick player presses on while a found thing flies to the panel: the flying copy takes
// no press, so the next press over which it passes reaches the scene and is answered.
TEST_F(PlayScreen, AFindInFlightLeavesThePressesToTheScene) {
  ASSERT_NO_FATAL_FAILURE(StartLevel("600000"));
  run.Wait(3000);
  run.Click({700, 480});
  Ref<IWidget> animations = Widget("animation_group");
  Ref<IWidget> flying;
  for (int i = 0; i < animations->GetChildren()->Count(); ++i) {
    Ref<IWidget> child = animations->GetChildren()->GetByIndex(i);
    if (child->GetName().ends_with("_clone0")) flying = child;
  }
  ASSERT_TRUE(flying) << "the teapot's copy in flight";
  for (const int32_t after : {100, 300, 200}) {
    run.Wait(after);
    if (flying->IsDead() || !flying->GetOwner()) break;
    const TPoint at{int32_t(flying->GetAnchorLeft()), int32_t(flying->GetAnchorTop())};
    ASSERT_TRUE(flying->IsVisible());
    EXPECT_FALSE(animations->WidgetAtPos(at)) << "at " << at.X << "," << at.Y;
    const int before = screen->Features().scores.WrongClicks();
    run.Click({std::clamp(at.X, 1, 1022), std::clamp(at.Y, 1, 600)});
    EXPECT_TRUE(screen->Features().scores.WrongClicks() > before ||
                screen->GetLevelManager()->LeftToFindCount() < 10)
        << "the press under the flight was answered, at " << at.X << "," << at.Y;
  }
}

// The atelier's three dolls and the amulet: the crystal glows for whichever doll the mouse
// comes near (a hundred pixels off already), each doll showing as the mouse nears it, not
// only the one the amulet was last given. With only the kettle left in the room's list, shut
// in the chest, the hint shows the chest; with only dolls left, it says it cannot find them;
// the level left, the map's line says dolls.
TEST_F(PlayScreen, AmuletAnswersEveryDollAndTheHintSendsToIt) {
  ASSERT_NO_FATAL_FAILURE(StartLevel("600000"));
  run.Wait(3000);
  run.Click({823, 722});
  ASSERT_TRUE(screen->Features().amulet.IsActive());
  auto shine = [&] {
    Ref<ICursor> cursor = screen->Features().cursor.Current();
    Ref<IWidget> widget = cursor ? cursor->GetWidget()->FindWidget("shine") : nullptr;
    return widget ? uint32_t(widget->GetProperty("fillcolor").ToInt()) : 0u;
  };
  run.Move({900, 150});
  const uint32_t far = shine();
  for (const char* name : {"doll_moth_l1", "doll_rose_a_l1", "doll_rose_b_l1"}) {
    SCOPED_TRACE(name);
    Ref<IWidget> doll = Widget(std::string("objects_group/") + name);
    ASSERT_TRUE(doll);
    const TPoint at{int32_t(doll->GetAnchorLeft()), int32_t(doll->GetAnchorTop())};
    run.Move({at.X + 100, at.Y});
    EXPECT_GT(shine() >> 16 & 255, (far >> 16 & 255) + 60) << "the crystal glows";
    run.Move({at.X + 15, at.Y});
    EXPECT_GT(doll->GetTransparentLevel(), 150) << "the doll shows";
    run.Move({900, 150});
    EXPECT_LT(doll->GetTransparentLevel(), 10) << "and hides again";
  }
  run.Click({900, 150}, true);  // a right press ends the amulet
  EXPECT_FALSE(screen->Features().amulet.IsActive());

  for (const TPoint& shape :
       {TPoint{150, 200}, TPoint{330, 430}, TPoint{520, 300}, TPoint{700, 480}, TPoint{852, 200},
        TPoint{626, 136}, TPoint{160, 306}, TPoint{677, 403}, TPoint{796, 392}, TPoint{860, 484}}) {
    run.Click(shape);
    run.Wait(300);
  }
  run.Wait(1500);
  // Only the kettle is left of the shapes, shut in the chest: the hint shows the chest.
  ASSERT_EQ(screen->GetLevelManager()->LeftToFindCount(), 1);
  ASSERT_NO_FATAL_FAILURE(
      TakeTheLastThingFromItsCloseUp("door_chest_l1", {724, 576}, {352, 474}, 3));
  ASSERT_TRUE(
      run.WaitFor([&] { return Widget("ui_group/hint_group/button_hint")->IsEnabled(); }, 40000));
  run.Click({55, 728});
  EXPECT_EQ(Widget("texthint/text")->GetProperty("text").ToString(),
            TranslateText("%hint_dolls_amulet%"));
  run.Game()->CloseScreen(run.Game()->GetScreens()->GetScreen(Variant("GS_Game")).get(), nullptr);
  ASSERT_TRUE(run.WaitFor([&] { return run.TopScreen() != "GS_Game"; }, 5000));
  run.Wait(500);
  EXPECT_EQ(task->GetParams()->GetValue("objects_left_dolls", Variant("")).ToString(), "yes");
  EXPECT_EQ(task->GetParams()->GetValue("objects_left_count", Variant(0)).ToInt(), 3);
}
