// The balance scales: cargo units against plummets until a pattern's weight balances.
#include <gtest/gtest.h>

#include "minigames/MiniGameScales.h"
#include "minigames/MiniGamesRegistration.h"
#include "tests/minigames/FeedbackFactories.h"
#include "tests/support/WidgetFixture.h"

namespace {

// The default pans: pb takes the plummets, cb (no flag) the cargo units; a test that passes its
// own bowls can leave either out.
const char* const kBowls =
    R"(<bowls><bowl is_for_plummets="yes" name="pb"/><bowl name="cb"/></bowls>)";

class Scales : public WidgetFixture {
 protected:
  Scales() { RegisterMiniGamesClasses(); }
  // Cargos c0 and c1, plummets p5, p7 and p1 (their weights), bowls pb and cb.
  TScalesWidget* ShowGame(int c0Weight, int c0Amount, const std::string& patterns,
                          const std::string& bowls = kBowls, int c1Weight = 5) {
    // Only c0's unit weight and amount vary; c1 stays at one unit of the given weight, 5 unless a
    // test says otherwise.
    std::string cargos = "<cargos><cargo name=\"c0\" weight=\"" + std::to_string(c0Weight) +
                         "\" amount=\"" + std::to_string(c0Amount) +
                         "\"/><cargo name=\"c1\" weight=\"" + std::to_string(c1Weight) +
                         "\" amount=\"1\"/></cargos>";
    // The seven boxes lie 20 pixels apart along y 0 in the same order Click walks, so a name's box
    // starts at 20 times its place in that list.
    Ref<IWidget> w = Show(
        R"(<widget type="mg_scales_widget" name="minigame_scales" visible="yes" mousestop="yes">)" +
        FeedbackFactories({{"move_cargo_animation", "cargo_id,amount,weight,name"},
                           {"remove_cargo_animation", "cargo_id,amount,weight,name"},
                           {"wrong_animation", "cargo_id,name"},
                           {"move_plummet_animation", "plummet_id,name"},
                           {"remove_plummet_animation", "plummet_id,name"},
                           {"update_animation", "overweight"},
                           {"done_animation", "cargo_id,name,donecount"},
                           {"win", ""}}) +
        cargos +
        R"(<plummets><plummet name="p5" weight="5"/><plummet name="p7" weight="7"/><plummet name="p1" weight="1"/></plummets>)" +
        bowls + "<patterns>" + patterns + "</patterns><widgets>" +
        TestBoxes({{"c0", 0, 0},
                   {"c1", 20, 0},
                   {"p5", 40, 0},
                   {"p7", 60, 0},
                   {"p1", 80, 0},
                   {"pb", 100, 0},
                   {"cb", 120, 0}}) +
        "</widgets></widget>");
    return dynamic_cast<TScalesWidget*>(w.get());
  }
  // The click lands 5 pixels into the box: "p7", fourth, gives 5 + 3 × 20 = 65, inside its box at
  // 60. A name not in the list walks past all seven to 145, beyond every box.
  void Click(const char* name) {
    static const char* const order[] = {"c0", "c1", "p5", "p7", "p1", "pb", "cb"};
    int x = 5;
    for (const char* n : order) {
      if (std::string(n) == name) break;
      x += 20;
    }
    window->mouse = {x, 5};
    window->HandleMouse(513, {x, 5}, 0);
  }
};

// Pattern "12:1" is read here as weight 12 within 1: plummets 5 + 7 = 12 balance cargo of 11, 12,
// 13, or two units of 6.
TEST_F(Scales, APatternBalancesWithinItsTolerance) {
  struct Case {
    int unitWeight, units;
    std::vector<const char*> plummets;
    bool balanced;
  } cases[] =
      {
          {11, 1, {"p5", "p7"}, true},        {12, 1, {"p5", "p7"}, true},
          {13, 1, {"p5", "p7"}, true},        {6, 2, {"p5", "p7"}, true},
          {14, 1, {"p5", "p7", "p1"}, false},  // beams level within 1, but 2 off the pattern
          {10, 1, {"p5", "p7"}, false},        // 12 against 10
      };
  // A new game for every case, each with three units of c0; the second pattern is left unmet, so
  // no case wins.
  for (const Case& c : cases) {
    TScalesWidget* game =
        ShowGame(c.unitWeight, 3, R"(<pattern weight="12:1"/><pattern weight="1"/>)");
    for (int i = 0; i < c.units; ++i) Click("c0");
    for (const char* p : c.plummets) Click(p);
    EXPECT_EQ(game->BalanceCount(), c.balanced ? 1 : 0) << c.unitWeight;
    if (!c.balanced) continue;
    // After a balance both bowls are empty and every plummet is off.
    EXPECT_EQ(game->CargoBowl().cargo, -1);
    EXPECT_EQ(game->CargoBowl().weight, 0);
    EXPECT_EQ(game->PlummetBowl().weight, 0);
    EXPECT_EQ(game->PlummetBowl().count, 0);
    for (const auto& p : game->Plummets()) EXPECT_FALSE(p.onBowl);
    EXPECT_EQ(game->Cargos()[0].amount, 3);
    EXPECT_EQ(MadeValues(game, "done_animation", "donecount"), (std::vector<std::string>{"1"}));
    // One removal per plummet that was on the pan: two, or three with p1.
    EXPECT_EQ(MadeWidgets(game, "remove_plummet_animation_").size(), c.plummets.size());
    EXPECT_FALSE(game->IsWon());
  }
}

TEST_F(Scales, RefusedCargosAndClicksOnEmptyBowls) {
  TScalesWidget* game = ShowGame(4, 1, R"(<pattern weight="12"/>)");
  // Before anything is loaded the balance is reported as 0.
  Click("cb");  // an empty bowl still reports the balance
  EXPECT_EQ(MadeValues(game, "update_animation", "overweight"), (std::vector<std::string>{"0"}));
  Click("c0");
  EXPECT_EQ(MadeValues(game, "move_cargo_animation", "weight"), (std::vector<std::string>{"4"}));
  // c0 had one unit and it is on the pan; c1 is refused because the pan already carries c0.
  Click("c0");  // no amount left
  Click("c1");  // another cargo is on the bowl
  EXPECT_EQ(MadeValues(game, "wrong_animation", "name"), (std::vector<std::string>{"c0", "c1"}));
  EXPECT_EQ(game->CargoBowl().weight, 4);
  EXPECT_EQ(game->CargoBowl().count, 1);
  EXPECT_EQ(game->Cargos()[1].amount, 1);
  Click("p5");
  // Plummets 5 against cargo 4 now report 1.
  EXPECT_EQ(MadeValues(game, "update_animation", "overweight").back(), "1");
  // The refusal plays after the cargo's move without taking its place in the chain.
  Ref<IWidget> move = MadeWidgets(game, "move_cargo_animation_")[0];
  EXPECT_FALSE(move->IsPaused());
  std::vector<Ref<IWidget>> wrong = MadeWidgets(game, "wrong_animation_");
  EXPECT_EQ(move->GetProperty("next").ToString(), ";" + wrong[0]->GetName());
  EXPECT_TRUE(wrong[0]->IsPaused());
  // Emptying the bowl appends the removal to the same move's "next", after the refusal.
  Click("cb");
  EXPECT_EQ(
      move->GetProperty("next").ToString(),
      ";" + wrong[0]->GetName() + ";" + MadeWidgets(game, "remove_cargo_animation_")[0]->GetName());
}

TEST_F(Scales, EmptyingTheCargoBowlCountsUnitsWhateverTheyWeigh) {
  // Zero and negative unit weights still go on and off one unit at a time: two units give two
  // removal animations.
  for (int weight : {0, -3}) {
    TScalesWidget* game = ShowGame(weight, 2, R"(<pattern weight="50"/>)");
    Click("c0");
    Click("c0");
    Click("cb");
    EXPECT_EQ(game->CargoBowl().count, 0) << weight;
    EXPECT_EQ(game->CargoBowl().cargo, -1);
    EXPECT_EQ(game->Cargos()[0].amount, 2);
    EXPECT_EQ(MadeWidgets(game, "remove_cargo_animation_").size(), 2u);
  }
}

// Patterns go by cargo order: the first to c0, the second to c1.
TEST_F(Scales, EachPatternCountsOnceAndAllOfThemWin) {
  // Cargo 0 has a pattern of 12, cargo 1 (unit 5) one of 5.
  TScalesWidget* game = ShowGame(12, 3, R"(<pattern weight="12"/><pattern weight="5"/>)");
  for (int round = 0; round < 2; ++round) {
    Click("c0");
    Click("p5");
    Click("p7");
  }
  // Twice 12 against 5 + 7: only the first balance counts, because a pattern already met adds
  // nothing.
  EXPECT_EQ(game->BalanceCount(), 1);  // the second balance of cargo 0 counts nothing
  EXPECT_FALSE(game->IsWon());
  // Both pans are already empty after the balance; these clicks precede loading c1.
  Click("cb");
  Click("pb");
  Click("c1");
  Click("p5");
  EXPECT_EQ(game->BalanceCount(), 2);
  // c1's 5 against p5 meets the second pattern, and with both met the game is won.
  EXPECT_TRUE(game->IsWon());
  EXPECT_TRUE(game->FindWidget("win"));
  // The winning balance stays on the pans under the win.
  EXPECT_EQ(game->CargoBowl().cargo, 1);
  EXPECT_EQ(game->CargoBowl().weight, 5);
  EXPECT_EQ(game->PlummetBowl().weight, 5);
}

TEST_F(Scales, AMissingBowlIsAnEmptyOne) {
  TScalesWidget* game =
      ShowGame(5, 1, R"(<pattern weight="5"/>)", R"(<bowls><bowl name="cb"/></bowls>)");
  // pb is still a box, but with no bowl of that name the click yields no update.
  Click("pb");  // names no bowl: nothing
  EXPECT_TRUE(MadeWidgets(game, "update_animation_").empty());
  Click("c0");
  Click("p5");
  // p5 still goes to the plummet side without a pb bowl, and 5 against 5 wins.
  EXPECT_TRUE(game->IsWon());
  // A game with no patterns and no bowls; its clicks are run with nothing checked.
  ShowGame(5, 1, "", "");
  Click("c0");
  Click("cb");
  Click("p5");
}

}  // namespace
