// The farm contest's windows on their own: the category window's rows (reused, surplus ones put
// away, their looks for short and covered items, a buy redrawing every row) and the leaderboard's
// pages (the page buttons at both ends, the places of page 5, the alternating backs and the own
// row, a short page after a full one, a failed page, the own place without one).
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/farm_contest_manager.h"
#include "events/farm_contest_windows.h"
#include "farm_contest_fixture.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// A missing label gives a text that matches no expectation, so the check fails with a readable
// message instead of crashing on a null pointer.
std::string TextOf(eng::ui::Label* l) { return l ? l->text() : std::string("<none>"); }

class FarmContestWindows : public FarmContestTest {
 protected:
  void SetUp() override {
    FarmContestTest::SetUp();
    Start();
    LogIn();
  }
  // The id counts categories from 0. The result is null when no window or another kind of window
  // is open, so a test should check it before use.
  FarmContestCategoryWindow* OpenCategory(int id) {
    contest->OpenCategoryWindow(id);
    return dynamic_cast<FarmContestCategoryWindow*>(contest->currentOpenWindow.get());
  }
  FarmContestStatisticWindow* OpenBoard() {
    contest->OpenStatisticWindow();
    return dynamic_cast<FarmContestStatisticWindow*>(contest->currentOpenWindow.get());
  }
  // A "topplayers" reply for PAGE (from 1) of category 1 with N rows; row k is "dev-k:fb-k".
  void Page(int page, int n) {
    // Builds the rows with points falling from 500. With n = 0 the result is empty, which the
    // statistic treats as no news, keeping the page it has.
    std::string rows;
    for (int k = 0; k < n; ++k)
      rows += (k ? "," : "") + std::string("\"") + std::to_string(k) + R"(": {"id": "dev-)" + std::to_string(k) +
              ":fb-" + std::to_string(k) + R"(", "name": "P)" + std::to_string(k) + R"(", "data": {"points": )" +
              std::to_string(500 - k) + "}}";
    contest->statistic->WebRequestPost_RequestCompleteGetTopPlayers(
        Reply(R"({"mID": 1, "page": )" + std::to_string(page) + R"(, "result": {)" + rows + "}}"));
  }
};

TEST_F(FarmContestWindows, RowsAreReusedAndTheSurplusPutAway) {
  // Shortens the second category in the model before its window opens, so that four existing rows
  // meet only two missions.
  contest->fullModel->categoryWindows[1].missions.resize(2);
  FarmContestCategoryWindow* w = OpenCategory(0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ShownRows().size(), 4u);
  // Keeps a copy of the row pointers, because the next opening changes which rows are shown;
  // comparing with it proves that the same object is used again.
  const auto first = w->ShownRows();
  w = OpenCategory(1);
  ASSERT_EQ(w->ShownRows().size(), 2u) << "a category with fewer missions";
  EXPECT_EQ(w->missionsItems.size(), 4u) << "the other rows wait, put away";
  EXPECT_EQ(w->ShownRows()[0], first[0]) << "rows are reused";
  EXPECT_EQ(w->ShownRows()[0]->model.needMaterialSid, 60) << "none held: the most points first";
  w = OpenCategory(7);
  EXPECT_EQ(contest->currentCategoryWindowIndex, 0) << "an id past the last opens the first";
  EXPECT_EQ(w->ShownRows().size(), 4u);
}

TEST_F(FarmContestWindows, ARowShowsWhatIsShortAndWhatIsCovered) {
  // Stocked before the window opens: item 10 and item 40 just reach their needed counts, and the
  // additional item is left out.
  stock->Add(10, 10, false);
  stock->Add(40, 6, false);
  FarmContestCategoryWindow* w = OpenCategory(0);
  // Rows are looked up by their needed item because their position depends on what is held:
  // covered missions are sorted to the top.
  std::map<int, FarmContestCategoryWindowItem*> rows;  // by needed item
  for (FarmContestCategoryWindowItem* r : w->ShownRows()) rows[r->model.needMaterialSid] = r;
  const struct {
    // Each icon is judged separately and drawn at half alpha while its own item is short. The
    // complete button needs both items covered, and the buy button shows while the additional one
    // is short; a count of x0 is covered from the start.
    int need;
    std::string count, extra;
    float needAlpha, extraAlpha;
    bool complete, buy;
  } cases[] = {
      {10, "10/10", "x1", 1.f, 0.5f, false, true},   // the needed item held, the ribbon short
      {20, "0/5", "x2", 0.5f, 0.5f, false, true},    // both short
      {40, "6/6", "x0", 1.f, 1.f, true, false},      // no additional item: the needed item alone
  };
  for (const auto& c : cases) {
    FarmContestCategoryWindowItem* r = rows[c.need];
    ASSERT_NE(r, nullptr) << c.need;
    EXPECT_EQ(TextOf(r->firstMaterialCount), c.count) << c.need;
    EXPECT_EQ(TextOf(r->secondMaterialCount), c.extra) << c.need;
    EXPECT_FLOAT_EQ(r->firstMaterialSprite->color().a, c.needAlpha) << c.need;
    EXPECT_FLOAT_EQ(r->secondMaterialSprite->color().a, c.extraAlpha) << c.need;
    EXPECT_EQ(r->completeMissionButton->activeSelf(), c.complete) << c.need;
    EXPECT_EQ(r->buyAdditionalMaterialButtonGO->activeSelf(), c.buy) << c.need;
  }
  EXPECT_EQ(TextOf(rows[10]->firstMaterialName), "Wheat");
  // One ribbon bought redraws every row at once.
  rows[20]->BuyAdditionalMaterial();
  // One piece is now held, which covers the row asking for x1 but not the one asking for x2, so
  // the latter keeps its buy button.
  EXPECT_EQ(TextOf(w->additionalMaterialCount), "1");
  EXPECT_TRUE(rows[10]->completeMissionButton->activeSelf());
  EXPECT_FALSE(rows[10]->buyAdditionalMaterialButtonGO->activeSelf());
  EXPECT_FLOAT_EQ(rows[11]->secondMaterialSprite->color().a, 1.f);
  EXPECT_TRUE(rows[20]->buyAdditionalMaterialButtonGO->activeSelf()) << "that one asks for two";
}

TEST_F(FarmContestWindows, TheLeaderboardTurnsItsPages) {
  FarmContestStatisticWindow* w = OpenBoard();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(*contest->statistic->lastRequest.Find("page"), "1");
  EXPECT_FALSE(w->previousPageButton->activeSelf());
  EXPECT_TRUE(w->nextPageButton->activeSelf());
  // Four presses lead from page 1 to page 5, the last, and the page is requested from the server
  // with the same number, counted from 1.
  for (int i = 0; i < 4; ++i) w->NextPageButtonPress();
  EXPECT_EQ(TextOf(w->pageLabel), "5/5");
  EXPECT_EQ(*contest->statistic->lastRequest.Find("page"), "5");
  EXPECT_FALSE(w->nextPageButton->activeSelf());
  EXPECT_TRUE(w->previousPageButton->activeSelf());
  Page(5, 20);
  auto rows = w->ShownRows();
  ASSERT_EQ(rows.size(), 20u);
  // Page 5 starts at (5 - 1) * 20 = 80 counted from 0, which the label shows as 81.
  EXPECT_EQ(TextOf(rows.front()->placeLabel), "81");
  EXPECT_EQ(TextOf(rows.back()->placeLabel), "100");
  w->NextPageButtonPress();
  EXPECT_EQ(TextOf(w->pageLabel), "5/5") << "no page past the fifth";
}

TEST_F(FarmContestWindows, RowsAlternateTheirBackAndMarkTheOwnOne) {
  FarmContestStatisticWindow* w = OpenBoard();
  // The own identity is set before the page arrives, since the rows are marked when they are
  // filled. Both halves match the id "dev-2:fb-2" of row 2.
  sn->platformId = "fb-2";
  contest->statistic->UID = "dev-2";
  Page(1, 20);
  auto rows = w->ShownRows();
  ASSERT_EQ(rows.size(), 20u);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // Row 2 is even and would have no back by the alternation, so a back on it can only come from
    // the own mark.
    const bool own = k == 2, odd = k % 2 == 1;
    EXPECT_EQ(rows[k]->backSprite->enabled(), own || odd) << k;
    // The sprite name is checked only where the back is enabled, because plain even rows merely
    // switch it off.
    if (own || odd) EXPECT_EQ(rows[k]->backSprite->spriteName(), own ? "RateInterBack1" : "RateInterBack2") << k;
  }
  EXPECT_EQ(TextOf(rows[0]->pointsCountLabel), "500");
  // A page of 7 after one of 20: the other 13 rows go.
  contest->statistic->topPlayers.clear();
  Page(1, 7);
  EXPECT_EQ(w->ShownRows().size(), 7u);
  // The 13 surplus rows are hidden, not destroyed, and can be filled again by a longer page.
  EXPECT_EQ(w->playersItems.size(), 20u);
}

TEST_F(FarmContestWindows, AFailedPageKeepsWhatWasThereAndTheOwnPlaceMayBeNone) {
  FarmContestStatisticWindow* w = OpenBoard();
  Page(1, 3);
  // The failed reply still ends the update and the window redraws, so the three rows must come
  // from the stored page.
  contest->statistic->WebRequestPost_RequestCompleteGetTopPlayers("Error");
  EXPECT_EQ(w->ShownRows().size(), 3u) << "the stored page stays";
  w->NextPageButtonPress();
  contest->statistic->WebRequestPost_RequestCompleteGetTopPlayers("Error");
  EXPECT_TRUE(w->ShownRows().empty()) << "nothing stored for page 2";
  // Without a place the label shows the stored -1 as it is; only the cup is hidden.
  EXPECT_EQ(TextOf(w->currentPlayerItem->placeLabel), "-1");
  EXPECT_FALSE(w->playerPlaceCupGO->activeSelf()) << "no place, no cup";
  contest->statistic->WebRequestPost_RequestCompletePlayerInfo(Reply(R"({"place": 4, "mID": 1, "info": {"points": 9}})"));
  EXPECT_EQ(TextOf(w->currentPlayerItem->placeLabel), "4");
  EXPECT_EQ(TextOf(w->currentPlayerItem->pointsCountLabel), "9");
  EXPECT_TRUE(w->playerPlaceCupGO->activeSelf());
}

TEST_F(FarmContestWindows, TheSameTabAsksNothingAndEveryOpeningStartsAtTheFirst) {
  FarmContestStatisticWindow* w = OpenBoard();
  // The tab's index arrives as text and counts from 0, so "1" asks the server for mID 2.
  w->OpenCategoryByIndex("1");
  EXPECT_EQ(*contest->statistic->lastRequest.Find("mID"), "2");
  auto* current = w->categoriesBookmarks[1]->GetComponent<eng::ui::Sprite>();
  auto* other = w->categoriesBookmarks[0]->GetComponent<eng::ui::Sprite>();
  EXPECT_EQ(current->depth(), 3);
  EXPECT_EQ(other->depth(), 2);
  EXPECT_FLOAT_EQ(other->color().r, 0.85f);
  // With the record emptied, any request sent by the second press on the same tab would show up.
  contest->statistic->lastRequest = {};
  w->OpenCategoryByIndex("1");
  EXPECT_TRUE(contest->statistic->lastRequest.empty()) << "the tab already shown";
  // Moves off the first page while the second tab is current, so the next opening has both a tab
  // and a page to reset.
  w->NextPageButtonPress();
  w = OpenBoard();
  EXPECT_EQ(w->currentCategoryIndex, 0);
  EXPECT_EQ(TextOf(w->pageLabel), "1/5");
  EXPECT_EQ(*contest->statistic->lastRequest.Find("mID"), "1");
}

}  // namespace
}  // namespace sky::test
