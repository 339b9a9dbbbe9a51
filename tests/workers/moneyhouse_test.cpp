// Money houses: the levels read from "devel", the construction road, one income per cycle (one only
// after a long absence), the window's countdown against the server's time answers, its buttons'
// places, the paid speed-up (and none while the coins already wait), a friend's island, the quest
// help's shine, and the stored picture of the window at the last level.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "den_fixture.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "input/camera_control.h"
#include "input/replace.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "production/material_sample.h"
#include "production/speed_window.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "workers/moneyhouse.h"
#include "workers/moneyhouse_window.h"
#include "workers/worker_unit.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// 240: three levels paying 50, 80 and 120 coins an hour; level 1 takes a worker for 60 s. 241 has no
// "open" and so never pays. 242's levels take 3600 s and 3601 s to build.
constexpr std::string_view kMoneyhouseEntries = R"({
  "240": {"type": "Moneyhouse", "title": "Money house", "area": {"w": "2", "h": "2"},
          "devel": {"open": {"1": ["50"], "2": ["80"], "3": ["120"]},
                    "obj": {"1": {"3": 50, "164": 1}, "2": {"3": 150}, "3": {"3": 300}},
                    "req": {"1": {"t": 60, "tm": "3600"}, "2": {"t": 300, "tm": "3600"}, "3": {"t": 900, "tm": "3600"}},
                    "rew": {"1": {"4": "10"}, "2": {"4": "20"}, "3": {"4": "40"}}}},
  "241": {"type": "Moneyhouse", "title": "Empty house", "area": {"w": "2", "h": "2"},
          "devel": {"obj": {"1": {"3": 50}}, "req": {"1": {"t": 60, "tm": "3600"}}}},
  "242": {"type": "Moneyhouse", "title": "Slow house", "area": {"w": "2", "h": "2"},
          "devel": {"open": {"1": ["10"], "2": ["20"]}, "obj": {"1": {"3": 5}, "2": {"3": 5}},
                    "req": {"1": {"t": 3600, "tm": "600"}, "2": {"t": 3601, "tm": "600"}}}}
})";

// Fixture for money houses, built like the one for mining but with one difference to keep in mind:
// here crafted is the moment the running cycle ends, not when it began. A house restored with
// crafted = now + 600 has 600 s to go, and one with a crafted in the past has coins due.
class MoneyhouseTest : public DenTest {
 protected:
  // The entries must be in the config text before LoadIsland reads it, and the base set-up has to
  // come before both.
  void SetUp() override {
    DenTest::SetUp();
    json::value config = *eng::json::parse(*eng::Resources::LoadText("dataJSON/game"));
    const json::value entries = *eng::json::parse(kMoneyhouseEntries);
    for (const auto& [sid, entry] : entries.as_object()) config.as_object()["storage"].as_object()[sid] = entry;
    eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
    LoadIsland();
  }
  // A money house of SID restored on CELL at LEVEL with its saved UPGRADE, CRAFTED and phase FID (or,
  // FROMSHOP, as the shop puts it down); the island's load finishes.
  Moneyhouse* Place(const std::string& sid, int level, int upgrade, int crafted, const std::string& fId,
                    bool fromShop = false, eng::Vec2 cell = {2, 2}) {
    eng::GameObject* go = BareUnit(sid);
    auto* unit = go->AddComponent<Moneyhouse>();
    unit->sid = sid;
    eng::Handle<Moneyhouse> h(unit);
    RestoreBare(go, sid, cell, level, upgrade, crafted, fId, fromShop);
    return h.get();
  }
  const UnitData* Saved(const Moneyhouse* m) const { return uc->unitData.Find(std::to_string(m->replace()->id)); }
  // The bubble exists only while coins wait, so a null here means that the cycle is still running
  // or none was started.
  static MaterialSample* Coins(const Moneyhouse* m) { return ReadyBubbleOf(*m, false); }
  static ConstructConfirm* Site(const Moneyhouse* m) {
    return m->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  }
  static int Held(int sid) { return Stock::instance()->GetMaterialCount(sid); }
  static bool CameraFrozen() { return CameraControl::instance()->IsReplace(); }
  // Opens the house's window; the window when it shows.
  MoneyhouseWindow* Open(Moneyhouse* m) {
    Pick(m->gameObject());
    m->OpenWindow();  // as the camera's arrival after a tap does
    RunFrames(2);
    MoneyhouseWindow* w = wm->moneyhouseWindow();
    return w && w->isShown() ? w : nullptr;
  }
  static std::string Text(const eng::ui::Label* l) { return l ? l->text() : "<none>"; }
  static eng::GameObject* SpeedUpButton(MoneyhouseWindow* w) { return w->gameObject()->Find("ButtonAction"); }
  // The day's statistics of the money houses' paid speed-ups.
  static std::int64_t SpeedUpsCounted() {
    // A running total; tests take the difference around a tap, and a missing counter reads as 0.
    return StatisticsCollector::instance()->Counter("actions", {"moneyhouse", "speedUp", "5"}).value_or(0);
  }
};

// The producing levels come from "open". 241 has a price and a building time for level 1 but no
// "open", and ends up with 0 for both the first producing and the highest level.
TEST_F(MoneyhouseTest, ItsLevelsComeFromOpenAndObjAndWithoutOpenItNeverPays) {
  struct Case {
    const char* sid;
    int openProductLevel, maxLevel;
  } cases[] = {{"240", 1, 3}, {"241", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sid);
    Moneyhouse* m = Place(c.sid, 0, 0, 0, "", true);
    EXPECT_EQ(m->openProductLevel, c.openProductLevel);
    EXPECT_EQ(m->maxLevel, c.maxLevel);
    EXPECT_EQ(m->type, "moneyhouse");
    eng::Destroy(m->gameObject());
    RunFrames(1);
  }
  Moneyhouse* m = Place("240", 0, 0, 0, "", true);
  EXPECT_EQ(m->IncomeOf(1), 50);
  EXPECT_EQ(m->IncomeOf(3), 120);
  // One past the last level has to answer 0 instead of failing, as the levels of 240 end at 3.
  EXPECT_EQ(m->IncomeOf(4), 0) << "no such level";
  EXPECT_EQ(m->CycleOf(2), 3600);
}

// Follows a house from the purchase to its first cycle. The worker is held only while the building
// goes on, and the tap on the finished site raises the level and starts the cycle without paying
// anything.
TEST_F(MoneyhouseTest, TheFirstLevelIsBuiltWithAWorkerAndItsTapStartsTheFirstCycle) {
  WorkerUnit* worker = Worker({9, 9}, 1);
  Moneyhouse* m = Place("240", 0, 0, 0, "");  // bought and saved, nothing built
  m->AfterPurchase();
  RunSeconds(0.5);
  EXPECT_TRUE(Notice(m->gameObject())) << "the build sign";
  const int paid = Unit::Now();
  m->Go(paid + 60, 0, "0");  // as the construction window does
  EXPECT_TRUE(m->cantClick);
  EXPECT_EQ(m->constructTime, 60);
  EXPECT_EQ(m->startTime, paid);
  ASSERT_EQ(m->attachedFurry.size(), 1u);
  EXPECT_EQ(m->attachedFurry[0].get(), worker);
  ASSERT_TRUE(Site(m));
  // The bubble's height comes from the sprite: its lower bound plus nine tenths of its height. A
  // change of picture therefore moves the bubble along.
  EXPECT_NEAR(Site(m)->gameObject()->localPosition().y, m->sprite()->bounds.y + m->spriteHeight() * 0.9f, 1e-4)
      << "the bubble just over the picture";
  EXPECT_EQ(m->GetWindow(), wm->speedWindow()) << "the speed-up while it is built";
  // One second more than the building time. The countdown runs out by itself here, with no answer
  // from the server.
  RunSeconds(61);
  EXPECT_TRUE(m->needCollect);
  EXPECT_TRUE(m->attachedFurry.empty()) << "the worker goes";
  ASSERT_TRUE(Site(m)->ready);
  const int coins = Held(Stock::COINS);
  Pick(m->gameObject());
  const int tapped = Unit::Now();
  m->Clicked();  // the finished construction's bubble takes the tap
  RunFrames(2);
  EXPECT_EQ(m->unitLevel, 1);
  EXPECT_EQ(m->formulaId.at(0), "1");
  // The saved value is the end of the cycle: 3600 s after the tap, not the tap itself.
  EXPECT_EQ(m->crafted, tapped + 3600) << "the first income one full cycle later";
  EXPECT_EQ(m->itemsPerTime, 50);
  EXPECT_TRUE(m->cantClick);
  EXPECT_EQ(Held(Stock::COINS), coins) << "no coins yet";
  EXPECT_EQ(Saved(m)->crafted, tapped + 3600);
}

// A cycle pays 50 once and then stops until the coins are taken. The long absence shows why this
// matters: two hours past the end would hold two more cycles, yet a single income waits.
TEST_F(MoneyhouseTest, ACyclePaysOneIncomeAndTheNextStartsAFullCycleAfterTheTapAlsoAfterALongAbsence) {
  struct Case {
    const char* name;
    int away;  // seconds the island was closed past the cycle's end
  } cases[] = {{"played through", 0}, {"two hours away", 7200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int start = Unit::Now();
    // The away case puts the end of the cycle 7200 s into the past, the other a full hour ahead.
    Moneyhouse* m = Place("240", 1, 0, c.away ? start - c.away : start + 3600, "1");
    if (c.away) {
      EXPECT_EQ(m->productTime, 1) << "an ended cycle pays a second after the load";
      EXPECT_FALSE(Coins(m));
      RunSeconds(1.1);
    } else {
      EXPECT_EQ(m->productTime, 3600);
      // Stops half a second short of the hour; the next second crosses it, which pins the payment
      // to the end of the cycle.
      RunSeconds(3599.5);
      EXPECT_FALSE(Coins(m)) << "not before the hour";
      RunSeconds(1);
    }
    ASSERT_TRUE(Coins(m));
    EXPECT_EQ(Coins(m)->count, 50);
    EXPECT_EQ(Coins(m)->sid, Stock::COINS);
    EXPECT_TRUE(Coins(m)->ready()) << "ready at once";
    EXPECT_TRUE(m->needCollect);
    EXPECT_FALSE(m->cantClick);
    // Longer than a whole cycle, so a cycle still running behind the waiting coins would have
    // ended by now.
    RunSeconds(3700);
    int bubbles = 0;
    for (eng::GameObject* child : m->gameObject()->children()) bubbles += child->GetComponentInChildren<MaterialSample>(true) != nullptr;
    EXPECT_EQ(bubbles, 1) << "no cycle runs while the coins wait";
    EXPECT_EQ(Coins(m)->count, 50) << "and no second income";
    const int coins = Held(Stock::COINS);
    Pick(m->gameObject());
    const int tapped = Unit::Now();
    m->Clicked();
    EXPECT_EQ(Held(Stock::COINS), coins + 50);
    RunFrames(2);
    EXPECT_FALSE(m->needCollect);
    // Counted from the tap and not from the old end of the cycle, so the time the coins were left
    // waiting is not made up for.
    EXPECT_EQ(m->crafted, tapped + 3600);
    EXPECT_EQ(Saved(m)->crafted, tapped + 3600) << "the next cycle is saved";
    eng::Destroy(m->gameObject());
    RunFrames(1);
  }
}

// Between two answers the window counts down alone; at an answer it takes the time that the house
// has just worked out. When this shows the cycle to be over, the window closes, while the coins
// come only with the house's next step.
TEST_F(MoneyhouseTest, TheWindowFollowsTheServersTimeAndClosesWhenItFindsTheCycleOver) {
  Moneyhouse* m = Place("240", 1, 0, Unit::Now() + 2000, "1");
  MoneyhouseWindow* w = Open(m);
  ASSERT_TRUE(w);
  EXPECT_TRUE(CameraFrozen());
  EXPECT_EQ(Text(w->incomeCountLabel), "50");
  EXPECT_EQ(Text(w->incomeLabel), "Income:");
  EXPECT_EQ(Text(w->unitName), "Money house");
  EXPECT_EQ(Text(w->leftTimeLabel), TimeConverter::timeToString(2000));
  // 2000 of 3600 s are left, so the bar is filled to about 0.44.
  EXPECT_FLOAT_EQ(w->progressBar->fillAmount(), 1.f - 2000.f / 3600.f);
  RunSeconds(2.05);
  EXPECT_EQ(w->leftTime, 1998) << "its own countdown";
  struct Case {
    const char* name;
    int now;  // seconds before the cycle's end
    bool open;
  } cases[] = {{"mid-cycle", 1500, true}, {"after it", -5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Places the clock relative to the end of the cycle: 1500 s before it, and with -5 five
    // seconds after it.
    SetNow(m->crafted - c.now);
    UnixTime::OnServerTimeSync().Invoke();
    EXPECT_EQ(w->isShown(), c.open);
    if (c.open) {
      EXPECT_EQ(m->productTime, c.now);
      EXPECT_EQ(w->leftTime, c.now);
      EXPECT_EQ(Text(w->leftTimeLabel), TimeConverter::timeToString(c.now));
    }
  }
  RunSeconds(0.5);
  EXPECT_FALSE(CameraFrozen()) << "the camera is back";
  RunSeconds(1.5);
  EXPECT_TRUE(Coins(m)) << "the late cycle paid at the routine's next step";
}

// With an upgrade to offer, two buttons share the row and the speed-up stands to the right. At
// level 3 the upgrade is hidden and the speed-up moves to the middle, x = 0. The window is used
// again for every house, so the place has to be set at each opening.
TEST_F(MoneyhouseTest, TheSpeedUpSitsBesideTheUpgradeOrAloneAtTheLastLevel) {
  struct Case {
    int level;
    bool upgrade;
    eng::Vec3 speedUp;
  } cases[] = {{1, true, {97.2f, -97.9f, 0}}, {2, true, {97.2f, -97.9f, 0}}, {3, false, {0, -95.4f, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Moneyhouse* m = Place("240", c.level, 0, Unit::Now() + 600, "1");
    MoneyhouseWindow* w = Open(m);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->buttonUpgrade->activeSelf(), c.upgrade);
    const eng::Vec3 at = SpeedUpButton(w)->localPosition();
    EXPECT_FLOAT_EQ(at.x, c.speedUp.x);
    EXPECT_FLOAT_EQ(at.y, c.speedUp.y);
    EXPECT_EQ(Text(w->incomeCountLabel), std::to_string(m->IncomeOf(c.level)));
    w->CloseWindow();
    RunSeconds(0.5);
    eng::Destroy(m->gameObject());
    RunFrames(1);
  }
}

// The third case is the subtle one: the cycle ends while the window is open, so its button can
// still be tapped although there is nothing left to speed up. The tap then just closes the window;
// all 3 gems stay and nothing is counted.
TEST_F(MoneyhouseTest, TheSpeedUpPaysTheCoinsAtOnceForAGemOrOpensTheBankAndTakesNoGemWhenTheyAlreadyWait) {
  struct Case {
    const char* name;
    int gems;
    bool waiting;  // the cycle ended while the window stayed open
    int gemsAfter, banks;
    bool shown;
  } cases[] = {
      {"no gem", 0, false, 0, 1, true},
      {"one gem", 1, false, 0, 0, false},
      {"the coins already wait", 3, true, 3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Moneyhouse* m = Place("240", 1, 0, Unit::Now() + (c.waiting ? 3 : 600), "1");
    MoneyhouseWindow* w = Open(m);
    ASSERT_TRUE(w);
    if (c.waiting) {
      // The cycle had 3 s left, so the coins are out by now, and the window has not closed by
      // itself.
      RunSeconds(3.5);
      ASSERT_TRUE(Coins(m));
      ASSERT_TRUE(w->isShown());
    }
    stock->SetStockValue(Stock::GEMS, c.gems);
    const int banks = BankWindowSpecial::instance()->opened;
    const std::int64_t counted = SpeedUpsCounted();
    const int paid = Unit::Now();
    TapWidget(SpeedUpButton(w));
    RunFrames(2);
    EXPECT_EQ(Held(Stock::GEMS), c.gemsAfter);
    EXPECT_EQ(BankWindowSpecial::instance()->opened, banks + c.banks);
    EXPECT_EQ(w->isShown(), c.shown);
    EXPECT_EQ(CameraFrozen(), c.shown);
    const std::int64_t spent = SpeedUpsCounted() - counted;
    EXPECT_EQ(spent, c.gems == 1 ? 1 : 0) << "the statistics hear of a paid speed-up only";
    if (c.gems == 1) {
      ASSERT_TRUE(Coins(m)) << "the coins at once";
      EXPECT_EQ(Coins(m)->count, 50);
      // The speed-up moves the end of the cycle to the present and saves it. A reload then finds
      // an ended cycle and not the 600 s that were still to run.
      EXPECT_EQ(m->crafted, paid);
      EXPECT_EQ(Saved(m)->crafted, paid);
    }
    if (c.gems == 0) EXPECT_FALSE(Coins(m));
    if (w->isShown()) w->CloseWindow();
    RunSeconds(0.5);
    eng::Destroy(m->gameObject());
    RunFrames(1);
  }
}

// Level 1 takes 3600 s to build and level 2 takes 3601, the two sides of the price step. The house
// starts one level below the one being built, which is why level 0 goes with the price of 1.
TEST_F(MoneyhouseTest, TheConstructionsSpeedUpCostsOneGemUpToAnHourAndTwoBeyondAndEndsItAtOnce) {
  struct Case {
    int level, price;
  } cases[] = {{0, 1}, {1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Moneyhouse* m = Place("242", c.level, 0, 0, "0");
    const int t = c.level == 0 ? 3600 : 3601;
    m->Go(Unit::Now() + t, 0, "0");
    Pick(m->gameObject());
    m->OpenWindow();
    RunFrames(2);
    auto* speed = wm->GetTyped<SpeedWindow>("SpeedWindow");
    ASSERT_TRUE(speed && speed->isShown());
    EXPECT_EQ(speed->speedPriceCount, c.price);
    // Paid: the construction ends at once and its bubble waits.
    stock->SetStockValue(Stock::GEMS, c.price);
    // The stock holds exactly the price, so the 0 checked below means that all of it was taken,
    // and no more.
    const int paid = Unit::Now();
    speed->Click();
    RunFrames(2);
    EXPECT_EQ(Held(Stock::GEMS), 0);
    EXPECT_EQ(m->constructTime, 0);
    // The finish is pulled from an hour ahead to the moment of payment. The level still waits for
    // the tap on the bubble.
    EXPECT_EQ(m->upgrade, paid);
    EXPECT_TRUE(m->needCollect);
    ASSERT_TRUE(Site(m));
    EXPECT_TRUE(Site(m)->ready);
    EXPECT_EQ(Saved(m)->upgrade, paid);
    RunSeconds(0.5);
    eng::Destroy(m->gameObject());
    RunFrames(1);
  }
}

// The owner's cycle had 600 s left but is not shown or run for a visitor. Once the bonus is taken,
// a fresh cycle of the full 3600 s begins, where a mining building in the same place starts
// nothing.
TEST_F(MoneyhouseTest, OnAFriendsIslandTheVisitorsTapStartsACycleWhoseCoinsPayTheVisitor) {
  LoadIsland(true);
  Moneyhouse* m = Place("240", 1, 0, Unit::Now() + 600, "1");
  EXPECT_TRUE(m->gameObject()->GetComponentInChildren<BonusItem>(true)) << "the visitor's bonus";
  EXPECT_EQ(m->productTime, 0) << "the owner's cycle is not run";
  // A sync would normally set the countdown from crafted; here it must not bring the owner's 600 s
  // back.
  m->RefreshTime();
  EXPECT_EQ(m->productTime, 0) << "nor the server's time answer";
  m->Collect(false);  // the visitor's bonus taken
  EXPECT_EQ(m->productTime, 3600) << "a cycle starts for the visit";
  RunSeconds(3601);
  ASSERT_TRUE(Coins(m));
  const int coins = Held(Stock::COINS);
  // The bubble is released directly, so the payment is checked without going through the house's
  // tap.
  Coins(m)->MouseUp();
  EXPECT_EQ(Held(Stock::COINS), coins + 50) << "into the visitor's stock";
}

// The help leaves a flag that the next opening turns into a shining, pulsing upgrade button and
// clears at once. The shine itself lasts until the button is tapped.
TEST_F(MoneyhouseTest, TheQuestHelpOpensTheWindowWithTheUpgradeShining) {
  Moneyhouse* m = Place("240", 1, 0, Unit::Now() + 600, "1");
  Pick(m->gameObject());
  m->OnHelp(nullptr);
  EXPECT_TRUE(m->helpFromQuest);
  MoneyhouseWindow* w = Open(m);
  ASSERT_TRUE(w);
  EXPECT_FALSE(m->helpFromQuest) << "used by this opening";
  EXPECT_TRUE(w->upgradeButtonParticles->activeSelf());
  EXPECT_TRUE(w->buttonUpgrade->GetComponent<eng::ui::TweenScale>()->enabled());
  EXPECT_TRUE(CameraFrozen()) << "the camera off as for a plain tap";
  // The construction window opens on top and the house's window stays open beneath it.
  TapWidget(w->buttonUpgrade);
  RunFrames(2);
  EXPECT_FALSE(w->upgradeButtonParticles->activeSelf()) << "the upgrade's tap ends the shine";
  EXPECT_TRUE(wm->GetWindow("ConstructWindow")->isShown()) << "the construction window over it";
  EXPECT_TRUE(w->isShown());
}

// Both houses have the same sid and differ in level only. The search starts from the one at level
// 0, which must not find itself but pass on to the finished one.
TEST_F(MoneyhouseTest, FindUnitSkipsAHouseNotYetBuilt) {
  Moneyhouse* bought = Place("240", 0, 0, 0, "", true, {2, 2});
  Moneyhouse* built = Place("240", 1, 0, Unit::Now() + 600, "1", false, {6, 6});
  EXPECT_EQ(bought->FindUnit({"240"}, false, "x"), built);
}

// The last level is pictured because its layout differs: no upgrade button and the speed-up in the
// middle. With 1800 of 3600 s left the bar stands at about half.
TEST_F(MoneyhouseTest, TheWindowAtTheLastLevelMatchesItsPicture) {
  ForPictures();
  // Loaded once more after the picture mode is set, as the island from SetUp came before it.
  LoadIsland();
  Moneyhouse* m = Place("240", 3, 0, Unit::Now() + 1800, "1");
  MoneyhouseWindow* w = Open(m);
  ASSERT_TRUE(w);
  RunSeconds(1);
  EXPECT_EQ(Text(w->incomeCountLabel), "120");
  ExpectFrameMatchesGolden("moneyhouse_window_last_level", 720, 1280);
}

}  // namespace
}  // namespace sky::test
