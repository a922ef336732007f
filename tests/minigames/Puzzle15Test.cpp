// The sliding-tile puzzle: the scramble and its feedback, slides and swaps back to the
// solved board, and boards that cannot be scrambled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "foundation/Random.h"
#include "minigames/MiniGame15Puzzle.h"
#include "minigames/MiniGamesRegistration.h"
#include "tests/minigames/ChildClicks.h"
#include "tests/minigames/FeedbackFactories.h"
#include "tests/support/WarningCapture.h"
#include "tests/support/WidgetFixture.h"
#include "widgets/WidgetsRegistration.h"

namespace {

using child_clicks::Finish;
using child_clicks::Named;

// clang-format off
const std::string kFactories = FeedbackFactories({
    {.factory = "shuffle", .params = "n1=name1,n2=name2,x1,y1,x2,y2", .widget = "sh_%id%"},
    {.factory = "move", .params = "n1=name1,n2=name2,x1,y1,x2,y2", .widget = "mv_%id%"},
    {.factory = "pick", .params = "tile=name", .chained = false},
    {.factory = "unpick", .params = "tile=name", .chained = false},
    {.factory = "blocked", .params = "tile=name,x,y", .chained = false},
    {.factory = "win", .chained = false}
});
// clang-format on

class Puzzle15 : public WidgetFixture {
 protected:
  Puzzle15() { RegisterMiniGamesClasses(); }
  // Tiles t0..t15, 10 x 10, at x = 12 i (they stay where they are: only feedback moves).
  T15PuzzleWidget* ShowGame(const std::string& attributes) {
    std::string children;
    for (int i = 0; i < 16; ++i)
      children += "<widget type=\"test_box\" name=\"t" + std::to_string(i) + "\" anchor_left=\"" +
                  std::to_string(12 * i) +
                  "\" width=\"10\" height=\"10\" visible=\"yes\" mousestop=\"yes\"/>";
    Ref<IWidget> w = Show(
        R"(<widget type="mg_15puzzle_widget" name="minigame_tiles" visible="yes" mousestop="yes"
        shift_left="100" shift_top="200" shift_width="30" shift_height="40" )" +
        attributes + ">" + kFactories + "<widgets>" + children + "</widgets></widget>");
    return dynamic_cast<T15PuzzleWidget*>(w.get());
  }
  void Click(const std::string& name) { child_clicks::Press(*window, *window->root, name); }
  // The move plays out; the next frame checks the board.
  void Settle(T15PuzzleWidget* game) {
    Finish(*game, {"mv_", "pick_", "unpick_"});
    Frame(16);
  }
  static std::vector<std::string> Board(T15PuzzleWidget* game) {
    std::vector<std::string> cells;
    for (int y = 0; y < game->DimY(); ++y)
      for (int x = 0; x < game->DimX(); ++x) cells.push_back(game->At(x, y).widget);
    return cells;
  }
};

// The slides, tile by tile, that take Board (row order, dim_x = Width, one hole named
// Hole) to Goal by the fewest moves; empty when none do. A board is searched as a string of
// one letter per tile.
std::vector<std::string> SlidesHome(const std::vector<std::string>& board,
                                    const std::vector<std::string>& goal, int width,
                                    const std::string& hole) {
  auto letters = [&](const std::vector<std::string>& tiles) {
    std::string text;
    for (const std::string& tile : tiles)
      text += char('a' + (std::find(goal.begin(), goal.end(), tile) - goal.begin()));
    return text;
  };
  const std::string start = letters(board), end = letters(goal);
  const char holeLetter = letters({hole})[0];
  std::unordered_map<std::string, std::pair<std::string, char>> came{{start, {}}};
  std::vector<std::string> wave = {start};
  const int cells = int(start.size());
  while (!wave.empty() && !came.count(end)) {
    std::vector<std::string> next;
    for (const std::string& at : wave) {
      const int h = int(at.find(holeLetter));
      for (int step : {-1, 1, -width, width}) {
        const int t = h + step;
        if (t < 0 || t >= cells || (std::abs(step) == 1 && t / width != h / width)) continue;
        std::string after = at;
        std::swap(after[size_t(h)], after[size_t(t)]);
        if (came.emplace(after, std::make_pair(at, at[size_t(t)])).second) next.push_back(after);
      }
    }
    wave = std::move(next);
  }
  std::vector<std::string> slides;
  if (!came.count(end)) return slides;
  for (std::string at = end; at != start; at = came[at].first)
    slides.push_back(goal[size_t(came[at].second - 'a')]);
  std::reverse(slides.begin(), slides.end());
  return slides;
}

// Replays the scramble's feedback on the tiles' points (name1 goes to (x1, y1), name2 to
// (x2, y2)) and checks that every tile the feedback moved stands on its cell's point.
void ExpectFeedbackShowsTheBoard(T15PuzzleWidget* game) {
  std::map<std::string, TPoint> at;
  for (const Ref<IWidget>& s : Named(*game, "sh_")) {
    at[s->GetProperty("n1").ToString()] = {s->GetProperty("x1").ToInt(),
                                           s->GetProperty("y1").ToInt()};
    at[s->GetProperty("n2").ToString()] = {s->GetProperty("x2").ToInt(),
                                           s->GetProperty("y2").ToInt()};
  }
  for (int32_t y = 0; y < game->DimY(); ++y)
    for (int32_t x = 0; x < game->DimX(); ++x) {
      const T15PuzzleWidget::TItem& item = game->At(x, y);
      auto shown = at.find(item.widget);
      if (shown != at.end())
        EXPECT_EQ(shown->second, game->CellPoint(x, y)) << item.widget;
      else  // never moved: still at home
        EXPECT_EQ(item.home, x + game->DimX() * y) << item.widget;
    }
}

TEST_F(Puzzle15, ScrambleUndoneBySlidesWins) {
  SetRandomSeed(17);
  T15PuzzleWidget* game = ShowGame(R"(items="t0;t1;t2;t3;t4;t5;t6;t7;t8" hole_ids="8")");
  ASSERT_FALSE(Named(*game, "sh_").empty());
  EXPECT_EQ(game->State(), T15PuzzleWidget::kPlay);
  EXPECT_TRUE(game->IsPlaying());
  ExpectFeedbackShowsTheBoard(game);
  ASSERT_FALSE(game->IsSolved());
  Finish(*game, {"sh_"});

  // Sliding the tiles home the shortest way wins on the last slide; the hole counts too.
  const std::vector<std::string> home = {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8"};
  const std::vector<std::string> slides = SlidesHome(Board(game), home, 3, "t8");
  ASSERT_FALSE(slides.empty()) << "the deal cannot be slid home";
  for (size_t i = 0; i < slides.size(); ++i) {
    ASSERT_FALSE(game->IsWon()) << i;
    Click(slides[i]);
    auto moves = Named(*game, "mv_");
    ASSERT_EQ(moves.size(), 1u) << i;
    EXPECT_EQ(moves[0]->GetProperty("n1").ToString(), slides[i]);
    EXPECT_EQ(moves[0]->GetProperty("n2").ToString(), "t8");
    EXPECT_EQ(game->State(), T15PuzzleWidget::kCheck);
    Frame(16);
    EXPECT_EQ(game->State(), T15PuzzleWidget::kCheck);  // the move still plays
    Settle(game);
  }
  EXPECT_TRUE(game->IsSolved());
  EXPECT_TRUE(game->IsWon());
  EXPECT_EQ(game->State(), T15PuzzleWidget::kWon);
}

// A quick hand clicks the next tile while the last one still slides: the click is kept and
// played as soon as the slide has landed (not before), so the deal slid home two clicks at
// a time still wins.
TEST_F(Puzzle15, AClickWhileATileSlidesIsPlayedOnceItLands) {
  SetRandomSeed(17);
  T15PuzzleWidget* game = ShowGame(R"(items="t0;t1;t2;t3;t4;t5;t6;t7;t8" hole_ids="8")");
  Finish(*game, {"sh_"});
  const std::vector<std::string> home = {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8"};
  const std::vector<std::string> slides = SlidesHome(Board(game), home, 3, "t8");
  ASSERT_GE(slides.size(), 2u) << "the deal needs two slides home at least";
  for (size_t i = 0; i < slides.size(); ++i) {
    Click(slides[i]);
    ASSERT_EQ(game->State(), T15PuzzleWidget::kCheck) << i;
    if (i + 1 == slides.size()) {
      Settle(game);
      break;
    }
    const std::string& next = slides[++i];
    Click(next);
    ASSERT_EQ(Named(*game, "mv_").size(), 1u) << "kept while the first slides, at " << i;
    Settle(game);
    auto moves = Named(*game, "mv_");
    ASSERT_EQ(moves.size(), 1u) << "the kept click slides its tile, at " << i;
    EXPECT_EQ(moves[0]->GetProperty("n1").ToString(), next);
    EXPECT_EQ(game->State(), T15PuzzleWidget::kCheck);
    Settle(game);
  }
  EXPECT_TRUE(game->IsSolved());
  EXPECT_TRUE(game->IsWon());
}

TEST_F(Puzzle15, OnlyTilesNextToAHoleMove) {
  T15PuzzleWidget* game = ShowGame(R"(dim_x="2" dim_y="2" items="t0;t1;t2;t3" hole_ids="3")");
  Finish(*game, {"sh_"});
  std::vector<std::string> before = Board(game);
  // The tile diagonal to the hole.
  int hole = int(std::find(before.begin(), before.end(), "t3") - before.begin());
  std::string far = before[size_t(3 - hole)];
  Click(far);
  EXPECT_TRUE(Named(*game, "mv_").empty());
  EXPECT_EQ(game->State(), T15PuzzleWidget::kPlay);
  EXPECT_EQ(Board(game), before);
  // The click is answered on that tile, at its cell.
  std::vector<Ref<IWidget>> blocked = Named(*game, "blocked_");
  ASSERT_EQ(blocked.size(), 1u);
  EXPECT_EQ(blocked[0]->GetProperty("tile").ToString(), far);
  TPoint cell = game->CellPoint(1 - hole % 2, 1 - hole / 2);
  EXPECT_EQ(blocked[0]->GetProperty("x").ToInt(), cell.X);
  EXPECT_EQ(blocked[0]->GetProperty("y").ToInt(), cell.Y);
}

TEST_F(Puzzle15, SwapModePicksAnyTwoTiles) {
  SetRandomSeed(4);
  T15PuzzleWidget* game = ShowGame(
      R"(dim_x="3" dim_y="2" all_neibours="yes" all_holes="yes" items="t0;t1;t2;t3;t4;t5")");
  ExpectFeedbackShowsTheBoard(game);
  Finish(*game, {"sh_"});
  // Put each home cell's tile in place by swaps, row by row.
  for (int cell = 0; cell < 6; ++cell) {
    std::string wanted = "t" + std::to_string(cell);
    std::string there = game->At(cell % 3, cell / 3).widget;
    if (there == wanted) continue;
    Click(there);
    auto picks = Named(*game, "pick_");
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0]->GetProperty("tile").ToString(), there);
    EXPECT_FALSE(picks[0]->IsPaused());
    Click(wanted);
    EXPECT_EQ(game->At(cell % 3, cell / 3).widget, wanted);
    auto unpicks = Named(*game, "unpick_");
    ASSERT_EQ(unpicks.size(), 1u);
    EXPECT_EQ(unpicks[0]->GetProperty("tile").ToString(), wanted);
    Settle(game);
  }
  EXPECT_TRUE(game->IsWon());
}

TEST_F(Puzzle15, MovesNeedBothWidgets) {
  // The hole's cell has no tile: nothing can move.
  T15PuzzleWidget* game = ShowGame(R"(dim_x="2" dim_y="2" items="t0;;t2;t3" hole_ids="1")");
  EXPECT_TRUE(Named(*game, "sh_").empty());
  EXPECT_EQ(Board(game), (std::vector<std::string>{"t0", "null_widget", "t2", "t3"}));
  Click("t0");
  EXPECT_TRUE(Named(*game, "mv_").empty());
  EXPECT_EQ(Board(game), (std::vector<std::string>{"t0", "null_widget", "t2", "t3"}));
}

TEST_F(Puzzle15, BoardsThatCannotScramble) {
  WarningCapture warnings;
  struct Case {
    const char* attributes;
    int dimX, dimY;
    bool scrambles;
    size_t warnings;
  } cases[] = {
      {R"(dim_x="2" dim_y="2" items="t0;t1;t2;t3")", 2, 2, false, 0},  // no hole
      {R"(dim_x="2" dim_y="2")", 2, 2, false, 0},  // no items: a set, solved grid
      {R"(dim_x="1" dim_y="1" items="t0" hole_ids="0")", 1, 1, false,
       0},  // a hole with no neighbour
      {R"(dim_x="2" dim_y="1" items="t0;t1" hole_ids="0;1")", 2, 1, false,
       0},  // holes move only with tiles
      {R"(dim_x="2" dim_y="2" items="t0;;t2;t3" hole_ids="0")", 2, 2, true,
       0},  // the cell without a tile stays out of every move
      {R"(dim_x="1" dim_y="3" items="t0;t1;t2" hole_ids="2;9;-1")", 1, 3, true, 0},  // one column
      {R"(dim_x="65" dim_y="2" items="t0")", 0, 0, false, 2},  // refused, then 1 item for 0 cells
      {R"(dim_x="-3" dim_y="2" items="t0")", 0, 2, false, 1},
      {R"(dim_x="2" dim_y="1" items="t0;t1;t2" hole_ids="x;1")", 2, 1, true, 2},
  };
  for (const Case& c : cases) {
    warnings.Clear();
    ResetWarnings();  // each case says its lines again
    T15PuzzleWidget* game = ShowGame(c.attributes);
    EXPECT_EQ(game->DimX(), c.dimX) << c.attributes;
    EXPECT_EQ(game->DimY(), c.dimY) << c.attributes;
    SCOPED_TRACE(c.attributes);
    EXPECT_EQ(!Named(*game, "sh_").empty(), c.scrambles);
    EXPECT_EQ(warnings.Lines().size(), c.warnings);
    EXPECT_EQ(game->State(), T15PuzzleWidget::kPlay);
    ExpectFeedbackShowsTheBoard(game);
    if (!c.scrambles) {
      EXPECT_TRUE(game->IsSolved());
    }
    for (int32_t x = 0; x < game->DimX(); ++x)
      for (int32_t y = 0; y < game->DimY(); ++y)
        if (game->At(x, y).widget == "null_widget") {
          EXPECT_EQ(game->At(x, y).home, x + game->DimX() * y);
        }
    EXPECT_FALSE(game->IsWon()) << c.attributes;
  }
}

TEST_F(Puzzle15, TwoHolesNeverSwapInTheScramble) {
  // In a strip of four, the tiles slide on both sides of the two holes, but nothing can
  // carry one hole past the other, whatever the draws.
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SetRandomSeed(seed);
    T15PuzzleWidget* game = ShowGame(R"(dim_x="4" dim_y="1" items="t0;t1;t2;t3" hole_ids="1;2")");
    ExpectFeedbackShowsTheBoard(game);
    const std::vector<std::string> board = Board(game);
    EXPECT_LT(std::find(board.begin(), board.end(), "t1"),
              std::find(board.begin(), board.end(), "t2"));
  }
}

// The element of the first widget of Type in Text, from its tag to the tag that closes it;
// empty when there is none.
std::string WidgetElement(const std::string& text, const std::string& type) {
  const size_t start = text.find("<widget type=\"" + type + "\"");
  if (start == std::string::npos) return {};
  int depth = 0;
  for (size_t at = start;;) {
    size_t open = text.find("<widget", at);
    // "<widgets>", "<widgetfactory" and "<widgetstring>" are other elements.
    while (open != std::string::npos && text[open + 7] != ' ' && text[open + 7] != '>')
      open = text.find("<widget", open + 1);
    const size_t close = text.find("</widget>", at);
    if (close == std::string::npos) return {};
    if (open < close) {
      const size_t tagEnd = text.find('>', open);
      if (text[tagEnd - 1] != '/') ++depth;
      at = tagEnd + 1;
    } else {
      at = close + 9;
      if (--depth == 0) return text.substr(start, at - start);
    }
  }
}

// The sample's clock faces, as the gallery and the clock tower deal them: the scramble's
// own feedback (the data's chain of moves) plays out, and every tile then stands where the
// game holds it, in a layout that slides home: with the hole at home the tiles' order has
// an even number of inversions, or no slides could ever mend it.
TEST_F(Puzzle15, EveryDealOfTheSampleClockFacesIsShownAsHeldAndSolvable) {
  RegisterWidgetsClasses();
  const std::filesystem::path root(SOURCE_ROOT);
  for (const char* file : {"data/screens/gallery/tiles.xml", "data/scenes/clocktower.xml"}) {
    std::ifstream in(root / file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string data = text.str();
    const std::string element = WidgetElement(data, "mg_15puzzle_widget");
    ASSERT_FALSE(element.empty()) << file;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(std::string(file) + " seed " + std::to_string(seed));
      SetRandomSeed(seed);
      auto* game = dynamic_cast<T15PuzzleWidget*>(Show(element).get());
      ASSERT_NE(game, nullptr);
      for (int frame = 0; frame < 2000 && !Named(*game, "sh_").empty(); ++frame) Frame(16);
      ASSERT_TRUE(Named(*game, "sh_").empty());
      std::vector<int32_t> order;
      for (int32_t y = 0; y < game->DimY(); ++y)
        for (int32_t x = 0; x < game->DimX(); ++x) {
          const T15PuzzleWidget::TItem& item = game->At(x, y);
          Ref<IWidget> tile = game->FindWidget(item.widget);
          ASSERT_TRUE(tile) << item.widget;
          EXPECT_EQ((TPoint{int32_t(tile->GetAnchorLeft()), int32_t(tile->GetAnchorTop())}),
                    (TPoint{120 + 110 * x, 40 + 110 * y}))
              << item.widget;
          if (!item.hole) order.push_back(item.home);
        }
      int inversions = 0;
      for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j) inversions += order[i] > order[j];
      // On a board of odd width a slide keeps the parity of the tiles' order.
      EXPECT_EQ(inversions % 2, 0);
      EXPECT_FALSE(game->IsWon());
    }
  }
}

TEST_F(Puzzle15, SkipEndsPlay) {
  T15PuzzleWidget* game = ShowGame(R"(dim_x="2" dim_y="1" items="t0;t1" hole_ids="1")");
  Finish(*game, {"sh_"});
  game->SetProperty("need_skip", Variant(1));
  EXPECT_TRUE(game->IsWon());
  Click("t0");
  EXPECT_TRUE(Named(*game, "mv_").empty());
}

}  // namespace
