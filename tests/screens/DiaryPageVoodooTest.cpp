// The diary's voodoo-doll page: found dolls shown and counted; the thirteenth starts the
// page's mini-game.
#include <gtest/gtest.h>

#include "screens/ScreensRegistration.h"
#include "screens/Tv2DiaryPageVoodoo.h"
#include "tests/support/WidgetFixture.h"

namespace {

// Fixture whose page member holds the page last shown by ShowPage, so Counter and MiniGameStarted
// read from the page of the current case.
class DiaryPageVoodoo : public WidgetFixture {
 protected:
  DiaryPageVoodoo() { RegisterScreensClasses(); }

  // A page whose mini-game group holds the dolls d1 .. d14, all hidden.
  TDiaryDiaryPageVoodoo* ShowPage(bool withMiniGame = true, const std::string& attrs = {}) {
    // Fourteen dolls, one more than the thirteen that start the game, so the cases can show what a
    // fourteenth does.
    std::string dolls;
    for (int i = 1; i <= 14; ++i)
      dolls += R"(<widget type="test_box" name="d)" + std::to_string(i) + R"(" visible="no"/>)";
    // With withMiniGame false the page has no "minigame" group at all, the state
    // WithoutItsMiniGameThePageIgnoresTheList checks.
    std::string miniGame = withMiniGame
                               ? R"(<widget type="group_widget" name="minigame"><widgets>)" +
                                     dolls + "</widgets></widget>"
                               : std::string();
    // attrs go into the page's opening tag, so a caller can set attributes such as
    // voodoo_count_need. Both counters start as "untouched" so a test can tell whether the page
    // wrote them, and start_minigame and show_won start paused because being unpaused is how the
    // page's start and win show.
    page = Show(R"(<widget type="diary_page_voodoo" name="page_voodoo" )" + attrs + "><widgets>" +
                miniGame + R"(
        <widget type="test_box" name="voodoo_counter1" extraparams="\text=untouched"/>
        <widget type="test_box" name="voodoo_counter2" extraparams="\text=untouched"/>
        <widget type="test_box" name="start_minigame" paused="yes"/>
        <widget type="test_box" name="show_won" paused="yes"/>
        </widgets></widget>)");
    // ASSERT cannot be used in a helper that returns a value, so a page of another type is
    // reported with EXPECT and null is returned.
    auto* voodoo = dynamic_cast<TDiaryDiaryPageVoodoo*>(page.get());
    EXPECT_TRUE(voodoo);
    return voodoo;
  }
  // "d1;d2;...;dN;", as the progress writes it.
  static std::string Dolls(int count, const std::string& extra = {}) {
    std::string list;
    // Dolls(3, "x;") gives "d1;d2;d3;x;": each name ends with its own separator and extra follows
    // the last one.
    for (int i = 1; i <= count; ++i) list += "d" + std::to_string(i) + ";";
    return list + extra;
  }
  std::string Counter(const std::string& name = "voodoo_counter1") {
    return page->FindWidget(name)->GetProperty("text").ToString();
  }
  // Started means the page unpaused start_minigame.
  bool MiniGameStarted() { return !page->FindWidget("start_minigame")->IsPaused(); }

  Ref<IWidget> page;
};

}  // namespace

TEST_F(DiaryPageVoodoo, TheThirteenthDollStartsTheMiniGame) {
  struct Case {
    std::string list;
    int found;
    bool starts;
    const char* toFind;  // "voodoo_counter2": the dolls still to find
  };
  // Traced through the cases: Dolls(12) leaves 13 - 12 = 1 to find, and Dolls(14) leaves "0", not
  // "-1". Only exactly 13 found starts the game, because 14 does not. The empty item from a
  // leading ";" counts as no doll.
  for (const Case& c : {
           Case{"", 0, false, "13"},
           Case{Dolls(12), 12, false, "1"},
           Case{Dolls(13), 13, true, "0"},
           Case{Dolls(14), 14, false, "0"},
           // Names the group does not hold are no dolls; a doll named twice counts once.
           Case{Dolls(12, "ghost;"), 12, false, "1"},
           Case{Dolls(12, "d12;"), 12, false, "1"},
           Case{";" + Dolls(13), 13, true, "0"},
       }) {
    // Each case gets a freshly shown page, so nothing carries over from the previous case.
    TDiaryDiaryPageVoodoo* voodoo = ShowPage();
    voodoo->UpdateCounter(c.list);
    EXPECT_EQ(voodoo->GetFoundCount(), c.found) << c.list;
    EXPECT_EQ(Counter(), std::to_string(c.found)) << c.list;
    EXPECT_EQ(Counter("voodoo_counter2"), c.toFind) << c.list;
    EXPECT_EQ(MiniGameStarted(), c.starts) << c.list;
    // Each doll's visibility follows its own name in the list: d12 needs twelve found, d14 all
    // fourteen.
    EXPECT_EQ(page->FindWidget("minigame/d12")->IsVisible(), c.found >= 12) << c.list;
    EXPECT_EQ(page->FindWidget("minigame/d14")->IsVisible(), c.found == 14) << c.list;
  }
}

TEST_F(DiaryPageVoodoo, AGameAlreadyPlayedShowsItsResultInsteadOfStartingAgain) {
  struct Case {
    std::string result;
    bool starts;
    bool showsWon;
  };
  for (const Case& c : {Case{"", true, false}, Case{"won", false, true},
                        // No widget for that result: nothing restarts, nothing breaks.
                        Case{"skipped", false, false}}) {
    TDiaryDiaryPageVoodoo* voodoo = ShowPage();
    // The result is set before the thirteenth doll arrives, so the page consults it at the moment
    // the game would start.
    page->SetProperty("minigame_result", Variant(c.result));
    voodoo->UpdateCounter(Dolls(13));
    EXPECT_EQ(Counter(), "13") << c.result;
    EXPECT_EQ(MiniGameStarted(), c.starts) << c.result;
    EXPECT_EQ(!page->FindWidget("show_won")->IsPaused(), c.showsWon) << c.result;
    // The result is read back unchanged, including the empty one.
    EXPECT_EQ(voodoo->GetMiniGameResult(), c.result);
  }
}

TEST_F(DiaryPageVoodoo, WithoutItsMiniGameThePageIgnoresTheList) {
  TDiaryDiaryPageVoodoo* voodoo = ShowPage(false);
  // Thirteen dolls would start the game on a full page, so this shows the missing group alone
  // stops it.
  voodoo->UpdateCounter(Dolls(13));
  EXPECT_EQ(Counter(), "untouched");
  EXPECT_FALSE(MiniGameStarted());
}

TEST_F(DiaryPageVoodoo, TheDiaryReadsHowManyDollsAFinishedTaskNeeds) {
  // The need is read both from a plain attribute and from extraparams.
  EXPECT_EQ(ShowPage(true, R"(voodoo_count_need="12")")->GetProperty("voodoo_count_need").ToInt(),
            12);
  EXPECT_EQ(ShowPage(true, R"(extraparams="\voodoo_count_need=7")")
                ->GetProperty("voodoo_count_need")
                .ToInt(),
            7);
}

TEST_F(DiaryPageVoodoo, TheMiniGameGroupGoesWithThePage) {
  ShowPage();
  // The Ref keeps the group object alive after its page is released, so IsDead can still be asked
  // of it.
  Ref<IWidget> miniGame = page->FindWidget("minigame");
  page->ReleaseOwner();
  EXPECT_TRUE(miniGame->IsDead());
}
