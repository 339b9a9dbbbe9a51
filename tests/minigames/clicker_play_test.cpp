// Playing the tap game: the keks's pieces, the levels with their rewards and time-outs, the
// boosters' effects and ends, and the record the play leaves, tapped through the pointer stream.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "clicker_fixture.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "minigames/clicker_manager.h"
#include "minigames/clicker_windows.h"
#include "minigames/new_clicker.h"
#include "offers/bank_windows.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {
namespace json = boost::json;

constexpr int kSpoon = 2252;      // hold: 4 taps a second while held, 10 s
constexpr int kWhisk = 2253;      // multiplier 2, 15 s
constexpr int kHelper = 2254;     // adds 3 taps a second, 20 s
constexpr int kHourglass = 2255;  // 10 s more, once

// The clicker's id is a text key in the saved map. The reset time lies after the fixture's clock,
// so LEVEL is still valid when the record loads.
json::value PlayRecord(int id, int level, json::array boosters = {}) {
  return json::object{{"clickerWindowIsAlredyShow", 0},
                      {"clickersSave", json::object{{std::to_string(id), json::object{{"improvements", boosters},
                                                                                      {"currentLevel", level},
                                                                                      {"timeToReset", kNextMidnight}}}}}};
}

class KeksPieces : public EngineTest {};

TEST_F(KeksPieces, FillInOrderAsTheTapsAddUp) {
  struct Case {
    const char* what;
    int pieces, need, taps;
    std::vector<float> fills;
  };
  // In the first case a piece is worth 50 / 5 = 10 taps, so 23 taps fill two pieces and 3 / 10 of
  // the third. With 3 taps over 4 pieces there is less than one tap a piece, and the expected
  // picture stays at one whole piece even when all taps are made.
  const Case cases[] = {
      {"50 taps over 5 pieces, 23 made", 5, 50, 23, {1, 1, 0.3f, 0, 0}},
      {"none made", 5, 50, 0, {0, 0, 0, 0, 0}},
      {"the last tap", 5, 50, 50, {1, 1, 1, 1, 1}},
      {"fewer taps than pieces: the first piece whole at the first tap", 4, 3, 1, {1, 0, 0, 0}},
      {"fewer taps than pieces, all made", 4, 3, 3, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* go = eng::GameObject::Create("Keks");
    auto* keks = go->AddComponent<NewKeks>();
    for (int i = 0; i < c.pieces; ++i)
      keks->allSprites.push_back(eng::GameObject::Create("Piece", go)->AddComponent<eng::ui::Sprite>());
    keks->ResetKeks(c.need);
    // The count passed is the running total, not one tap, and it goes up by one at a time as in
    // play.
    for (int t = 1; t <= c.taps; ++t) keks->UpdateKeks(t, c.need);
    for (int i = 0; i < c.pieces; ++i) EXPECT_NEAR(keks->allSprites[i]->fillAmount(), c.fills[i], 1e-5) << i;
  }
}

class ClickerPlay : public ClickerTest {
 protected:
  ClickerSystemWindow* Play() const { return wm->GetTyped<ClickerSystemWindow>("ClickerSystemWindow"); }
  NewClicker* Game() const { return Play()->GetComponent<NewClicker>(); }
  ClickerNotificationWindow* Note() const {
    return wm->GetTyped<ClickerNotificationWindow>("ClickerNotificationWindow");
  }
  // Null when the open window has no row for SID. The callers here use the result directly, so
  // they ask only for boosters of the clicker that is open.
  NewClickerImprovement* Row(int sid) const {
    for (NewClickerImprovement* r : Play()->boosters)
      if (r->sid == sid) return r;
    return nullptr;
  }
  // Loads RECORD (none: an empty one) and opens clicker ID's play window through the manager.
  NewClicker* Open(int id, const json::value* record = nullptr) {
    // Loads only when the test has not done so itself. A test that needs stock first calls
    // LoadWithRecord, adds the items and then opens; a record given here after that would be
    // ignored.
    if (!clicker) LoadWithRecord(record);
    clicker->ChoiseClickerBySid(id);
    RunSeconds(0.7);
    EXPECT_TRUE(Play()->isShown());
    return Game();
  }
  // Passes no time beyond the two frames of each tap, so long runs of taps cost little of the
  // level's countdown. The keks is looked up anew for every tap.
  void TapKeks(int times = 1) {
    for (int i = 0; i < times; ++i) Tap(Game()->keks->buttonToPunch, 0);
  }
  // Takes the reward's message away, as the player does with its cross.
  void CloseNote() {
    if (Note()->isShown()) Tap(Note()->closeButton, 0.3);
  }
  // Throws when the clicker has no entry yet, and refers into the manager's live record, so each
  // call sees the latest state.
  const ClickerConcreteSaveData& Record(int id) { return clicker->clickerSaveData.clickersSave.at(id); }
  int Held(int sid) const { return stock->GetMaterialCount(sid); }
  // The row's use button, as the player presses it; whether one was taken from the stock.
  bool Use(int sid) {
    // Success is read from the stock, since a refused use leaves the count as it was.
    const int before = Held(sid);
    Row(sid)->Use();
    return Held(sid) < before;
  }
};

TEST_F(ClickerPlay, ALevelCountsTapsFromTheFirstAndPaysItsRewardAtTheGoal) {
  NewClicker* game = Open(0);
  EXPECT_EQ(Play()->clicksCount->text(), "0/40");
  EXPECT_EQ(game->leftTime, 30);
  RunSeconds(3);
  EXPECT_EQ(game->leftTime, 30) << "the countdown waits for the first tap";
  const int cookies = Held(2245);
  TapKeks();
  EXPECT_TRUE(game->started);
  EXPECT_EQ(Play()->clicksCount->text(), "1/40");
  EXPECT_EQ(game->keks->allSprites[0]->fillAmount(), 0.1f) << "10 taps a piece";
  // Slightly over two seconds, so two whole steps of the countdown have passed: 30 becomes 28.
  RunSeconds(2.05);
  EXPECT_EQ(game->leftTime, 28);
  EXPECT_EQ(Play()->timer->text(), "00:00:28");
  // With the first tap this makes 40, the goal of this level.
  TapKeks(39);
  EXPECT_EQ(game->currLevel, 1) << "the next level is prepared";
  EXPECT_EQ(Play()->clicksCount->text(), "0/60");
  EXPECT_FALSE(game->started);
  ASSERT_TRUE(Note()->isShown()) << "the reward's message";
  EXPECT_FALSE(Note()->okButton->activeSelf());
  EXPECT_FALSE(Note()->shopButton->activeSelf());
  EXPECT_GT(Held(2245), cookies) << "the level's loot is in the stock";
  EXPECT_EQ(Record(0).currentLevel, 1);
  EXPECT_EQ(Record(0).timeToReset, kNextMidnight);
  CloseNote();
  EXPECT_TRUE(Play()->isShown());
}

TEST_F(ClickerPlay, AMultiplierCompletingAtTheGoalStopsTheCountThere) {
  NewClicker* game = Open(0);
  TapKeks();
  // Count and factor are set by hand to pass the goal in one tap: 38 + 3 = 41 against 40. The
  // level must go up by exactly one.
  game->currClick = 38;
  game->multiplyer = 3;
  TapKeks();
  EXPECT_EQ(game->currLevel, 1);
  EXPECT_EQ(Record(0).currentLevel, 1);
}

TEST_F(ClickerPlay, OnTheDaysLastLevelTheCountStaysAtTheGoalAMultiplierPassed) {
  // No next level resets the count here, so it shows where the goal stopped it.
  const json::value record = PlayRecord(1, 2);
  // Level 2 is the last of this clicker's day and needs 120 taps, so finishing it leaves 3 in the
  // record.
  NewClicker* game = Open(1, &record);
  TapKeks();
  // 118 + 3 would be 121, one past the goal.
  game->currClick = 118;
  game->multiplyer = 3;
  TapKeks();
  EXPECT_EQ(Record(1).currentLevel, 3);
  EXPECT_EQ(game->needClick, 120);
  EXPECT_EQ(game->currClick, 120) << "three taps' worth past 118 stop at the goal";
}

TEST_F(ClickerPlay, TimeUpOneTapShortStartsTheLevelAgainAndTheBoostersRunOn) {
  LoadWithRecord(nullptr);
  stock->Add(kWhisk, 1, false);
  NewClicker* game = Open(0);
  TapKeks();
  ASSERT_TRUE(Use(kWhisk));
  TapKeks();  // the multiplier takes effect with this tap
  EXPECT_EQ(game->multiplyer, 2);
  // One second and one tap are left: 39 of 40. The wait of 1.05 s that follows lets the time run
  // out without a further tap.
  game->leftTime = 1;
  game->currClick = 39;
  RunSeconds(1.05);
  EXPECT_EQ(game->currLevel, 0);
  EXPECT_EQ(game->currClick, 0);
  EXPECT_EQ(game->leftTime, 30) << "the same level with its full time";
  EXPECT_FALSE(game->started);
  EXPECT_EQ(Record(0).currentLevel, 0);
  SimpleWindow* timeUp = wm->simpleWindow();
  ASSERT_TRUE(timeUp && timeUp->isShown()) << "the time-out message";
  EXPECT_EQ(game->multiplyer, 2) << "the multiplier runs on";
  // Read after the restart, when no level runs, so three more seconds must leave it unchanged.
  const int left = Row(kWhisk)->useLeftTime;
  EXPECT_GT(left, 0);
  RunSeconds(3);
  EXPECT_EQ(Row(kWhisk)->useLeftTime, left) << "and counts down only in a running level";
}

TEST_F(ClickerPlay, EachKindTakesEffectWhenItsTableSays) {
  struct Case {
    const char* what;
    int sid;
    bool duringLevel;
    int multiplyer, extraClicks, addedSeconds;  // at once
    bool waits;
  };
  // The fields after the sid are: used after the first tap or before it, then factor, added taps
  // and added seconds right after the use, and whether the booster is queued until a tap. The
  // helper stands twice because its answer depends on that first tap.
  const Case cases[] = {
      {"a multiplier during a level waits for the next tap", kWhisk, true, 1, 0, 0, true},
      {"an adding booster during a level adds at once", kHelper, true, 1, 3, 0, false},
      {"a time booster before the first tap adds to the coming countdown", kHourglass, false, 1, 0, 10, false},
      {"a hold booster waits for the next tap", kSpoon, true, 1, 0, 0, true},
      {"an adding booster before the first tap waits for it", kHelper, false, 1, 0, 0, true},
  };
  LoadWithRecord(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stock->Add(c.sid, 1, false);
    NewClicker* game = Open(0);
    if (c.duringLevel) TapKeks();
    // Use runs no frame, so the countdown can't move between this reading and the check. The
    // hourglass row reads 30 here and 40 afterwards, a difference of 10.
    const int before = game->leftTime;
    ASSERT_TRUE(Use(c.sid));
    EXPECT_EQ(game->multiplyer, c.multiplyer);
    EXPECT_EQ(game->extraClicks, c.extraClicks);
    EXPECT_EQ(game->leftTime - before, c.addedSeconds);
    EXPECT_EQ(game->boostWaitList.size(), c.waits ? 1u : 0u);
    if (c.waits) {
      TapKeks();
      EXPECT_TRUE(game->boostWaitList.empty()) << "in effect from the tap";
    }
    Play()->CloseWindow();
    RunSeconds(0.3);
    // Closing stores boosters with their time left, so without this the next case would open with
    // the last one's booster still in its record.
    clicker->clickerSaveData.clickersSave.clear();
  }
}

TEST_F(ClickerPlay, UsesThatAreRefusedTakeNothing) {
  LoadWithRecord(nullptr);
  stock->Add(kWhisk, 2, false);
  stock->Add(kHourglass, 2, false);
  NewClicker* game = Open(0);
  EXPECT_FALSE(game->UseBooster(kHelper)) << "none held";
  TapKeks();
  ASSERT_TRUE(Use(kWhisk));
  // This tap puts the whisk into effect; the refusal after it is thus for a running booster, not
  // for one that is missing, as a second whisk is still in stock.
  TapKeks();
  EXPECT_FALSE(game->UseBooster(kWhisk)) << "it runs";
  ASSERT_TRUE(Use(kHourglass));
  EXPECT_FALSE(game->UseBooster(kHourglass)) << "applied in this level";
  EXPECT_EQ(Held(kWhisk), 1);
  EXPECT_EQ(Held(kHourglass), 1);
  EXPECT_EQ(Held(kHelper), 0);
}

TEST_F(ClickerPlay, TwoMultipliersMultiplyAndTheEndOfOneLeavesTheOther) {
  LoadWithRecord(nullptr);
  // The whisk doubles for 4 s; the helper, made a multiplier here, triples for 30 s.
  ClickerSOData c = clicker->clickerData.clickers.at(0);
  for (ClickerImprovementData& b : c.improvements) {
    if (b.sid == kWhisk) b.time = 4;
    if (b.sid == kHelper) b.boostType = ClickerImprovementData::BoostType::multy, b.sum = 3, b.time = 30;
  }
  // The window is opened here without the manager's choice, so the current clicker is set by hand
  // to the same changed copy.
  clicker->curClickerData = c;
  stock->Add(kWhisk, 1, false);
  stock->Add(kHelper, 1, false);
  Play()->gameObject()->SetActive(true);
  NewClicker* game = Game();
  game->Init(c, {}, [] {}, clicker->GetKeksBySid(0));
  RunSeconds(0.6);
  TapKeks();
  ASSERT_TRUE(Use(kWhisk));
  ASSERT_TRUE(Use(kHelper));
  TapKeks();
  // 2 * 3: the factors multiply and are not added, which would give 5.
  EXPECT_EQ(game->multiplyer, 6);
  const int before = game->currClick;
  TapKeks();
  EXPECT_EQ(game->currClick - before, 6);
  // Longer than the whisk's 4 s and far shorter than the helper's 30 s, so just one of them ends.
  // The taps so far add up to 1 + 6 + 6 = 13, well below the goal of 40, so the level still runs.
  RunSeconds(4.5);
  EXPECT_EQ(game->multiplyer, 3) << "the factor 2 ended";
  EXPECT_EQ(Row(kWhisk)->useLeftTime, 0);
  EXPECT_TRUE(Row(kWhisk)->buyButton->activeSelf()) << "none left: buy again";
  EXPECT_EQ(game->clickerSaveData.GetImprovementBySid(kWhisk), nullptr) << "it left the record";
  EXPECT_NE(game->clickerSaveData.GetImprovementBySid(kHelper), nullptr);
}

TEST_F(ClickerPlay, AMultiplierClosedMidwayWaitsForTheFirstTapAndRunsItsRest) {
  // 40 s is more than a fresh whisk gives (15 s), so a row that shows 40 must have taken it from
  // the record.
  const json::value record = PlayRecord(0, 0, json::array{json::object{{"sid", kWhisk}, {"time", 40}}});
  NewClicker* game = Open(0, &record);
  EXPECT_EQ(game->multiplyer, 1) << "waiting for the first tap";
  EXPECT_EQ(Row(kWhisk)->useLeftTime, 40);
  TapKeks();
  EXPECT_EQ(game->multiplyer, 2);
  EXPECT_EQ(game->currClick, 2);
  // Five whole seconds of the running level: 40 - 5 = 35.
  RunSeconds(5.05);
  EXPECT_EQ(Row(kWhisk)->useLeftTime, 35);
  Tap(Play()->closeButton, 0.3);
  EXPECT_FALSE(Play()->isShown());
  EXPECT_EQ(Record(0).GetUseTimeBySid(kWhisk), 35) << "stored with its time left";
  EXPECT_EQ(Record(0).currentLevel, 0) << "the unfinished level's taps are lost";
  // The second opening reads the entry the close has just stored; no record is loaded again.
  game = Open(0);
  EXPECT_EQ(game->multiplyer, 1);
  EXPECT_EQ(game->currClick, 0);
  RunSeconds(3);
  EXPECT_EQ(Row(kWhisk)->useLeftTime, 35) << "booster time passes only while a level runs";
  TapKeks();
  EXPECT_EQ(game->multiplyer, 2);
}

TEST_F(ClickerPlay, TheLastLevelClosesTheWindowAndTheClickerIsDoneUntilMidnight) {
  const json::value record = PlayRecord(1, 2);
  NewClicker* game = Open(1, &record);
  EXPECT_EQ(game->currLevel, 2);
  EXPECT_EQ(Play()->clicksCount->text(), "0/120");
  // Every tap counts one here, as no booster is in the record, so 120 taps meet the goal exactly.
  TapKeks(120);
  RunSeconds(0.3);
  EXPECT_FALSE(Play()->isShown()) << "the day's levels are done";
  EXPECT_EQ(Record(1).currentLevel, 3);
  EXPECT_EQ(Record(1).timeToReset, kNextMidnight);
  EXPECT_FALSE(clicker->CanPlayClickerBySid(1));
  CloseNote();
  clicker->ChoiseClickerBySid(1);
  RunSeconds(0.7);
  EXPECT_FALSE(Play()->isShown()) << "its shop instead";
  EXPECT_EQ(SavedUser().at("Clicker").at("clickersSave").at("1").at("currentLevel"), 3);
}

TEST_F(ClickerPlay, BuyingPaysGemsAndTooFewAddNothing) {
  NewClicker* game = Open(0);
  // Takes whatever the new player holds, so the balance is zero whatever the starting stock is.
  stock->Take(5, Held(5));
  EXPECT_FALSE(game->BuyBooster(kWhisk));
  EXPECT_EQ(Held(kWhisk), 0);
  EXPECT_EQ(Held(5), 0);
  RunFrames(3);  // the bank opens on its gems page; the player closes it
  BankWindow* bank = BankWindow::instance();
  ASSERT_TRUE(bank && bank->isShown());
  EXPECT_EQ(bank->currentView, "gems");
  bank->CloseWindow();
  // The whisk costs 5, so 7 leaves the 2 checked below.
  stock->Add(5, 7, false);
  Tap(Row(kWhisk)->buyButton, 0.1);
  EXPECT_EQ(Held(kWhisk), 1);
  EXPECT_EQ(Held(5), 2);
  EXPECT_TRUE(Row(kWhisk)->useButton->activeSelf()) << "buy turned into use";
}

TEST_F(ClickerPlay, AHeldSpoonTapsWhileTheKeksIsDown) {
  LoadWithRecord(nullptr);
  stock->Add(kSpoon, 1, false);
  NewClicker* game = Open(0);
  // The level has to run before the spoon is used, as its time counts down only then.
  TapKeks();
  Tap(Row(kSpoon)->useButton, 0.1);
  EXPECT_GT(Row(kSpoon)->useLeftTime, 0);
  TapKeks();  // the spoon starts with this tap
  EXPECT_TRUE(game->isActiveHoldBooster);
  const int before = game->currClick;
  const eng::Vec2 at = ScreenOf(game->keks->buttonToPunch);
  Down(at);
  RunSeconds(1.0);
  Up(at);
  RunFrames(2);
  // A range and not one number, because the press itself and the edges of the held second can each
  // add a tap.
  EXPECT_GE(game->currClick - before, 4) << "4 taps a second, the press's own included";
  EXPECT_LE(game->currClick - before, 6);
  // Taken after the release, so the next second shows that the spoon, though its 10 s are not
  // over, makes no taps by itself.
  const int held = game->currClick;
  RunSeconds(1.0);
  EXPECT_EQ(game->currClick, held) << "none once released";
}

TEST_F(ClickerPlay, StoredPictureMidLevelWithARunningBooster) {
  LoadWithRecord(nullptr);
  // The crumbs fall where a fixed sequence puts them, so the picture is the same at every run.
  const auto draw = NewKeks::Random();
  int k = 0;
  // The fractions go 0, 0.37, 0.74, 0.10 and so on: for k = 3, 111 % 101 = 10. As 101 is prime,
  // all 101 steps from LO to HI come up before the sequence repeats. The pictured crumbs depend on
  // the number of draws, so a change in how many are drawn changes the picture.
  NewKeks::Random() = [&k](float lo, float hi) { return lo + (hi - lo) * static_cast<float>((k++ * 37) % 101) / 100; };
  stock->Add(kWhisk, 1, false);
  NewClicker* game = Open(0);
  TapKeks(3);
  ASSERT_TRUE(Use(kWhisk));
  // These nine count double: 3 + 18 = 21, and the two after the pause make 25 of 40, so the
  // picture shows a level still running.
  TapKeks(9);
  RunSeconds(1.2);
  TapKeks(2);
  EXPECT_EQ(game->multiplyer, 2);
  EXPECT_GT(Row(kWhisk)->useLeftTime, 0);
  RunFrames(6);
  ExpectFrameMatchesGolden("clicker_play_running_booster", 720, 1280);
  NewKeks::Random() = draw;
}

}  // namespace
}  // namespace sky::test
