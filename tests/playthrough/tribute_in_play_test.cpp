// The fortress on the home island, through the pointer stream: a tap on the castle while a wall
// stands no higher than it leads to that wall's construction window; the wall's level is paid, its
// time passes with a worker at it and its bubble's tap raises it; with every house at its last
// level one cycle passes, and a tap on one ready house takes every ready house's payout, the stock
// and the save agreeing.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/store.h"
#include "events/event_icon_manager.h"
#include "events/event_message_window.h"
#include "input/replace.h"
#include "production/speed_window.h"
#include "playthrough_fixture.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "ui/window_manager.h"
#include "workers/tribute.h"
#include "workers/tribute_manager.h"
#include "support/past_tutorial.h"

namespace sky::test {
namespace {
namespace json = boost::json;

constexpr int kCastle = 901, kHighWall = 902, kLowWall = 903;

class TributeInPlay : public PlaythroughTest {
 protected:
  TributeInPlay() { keepShots_ = true; }
  // The new player's island with a castle at level 1, a wall above it and a wall level with it.
  static void SeedFortress() {
    eng::Prefs::SetString("User", PastTutorialUserText());
    std::ifstream in(AssetsRoot() / "DefaultSaveData/WorldSave.json");
    json::value world = *eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    json::object& units = world.at("81").at("units").as_object();
    const auto add = [&](int id, const char* sid, int x, int z, int level) {
      units[std::to_string(id)] = json::object{
          {"sid", sid}, {"id", id}, {"x", x}, {"z", z}, {"rotation", 1}, {"level", level}, {"upgrade", 0},
          {"crafted", 0}, {"formulaId", json::array{"1"}}, {"capacity", 0}, {"islandName", "StartIsland"}};
    };
    add(kCastle, "3300", 8, 4, 1);
    add(kHighWall, "3301", 14, 2, 2);
    add(kLowWall, "3301", 17, 2, 1);
    eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(world));
  }
  static Tribute* House(int id) {
    for (Tribute* t : All<Tribute>())
      if (t->replace() && t->replace()->id == id) return t;
    return nullptr;
  }
  static ConstructConfirm* Site(const Unit* u) { return u->gameObject()->GetComponentInChildren<ConstructConfirm>(true); }
  static BonusItem* Payout(const Unit* u) { return u->gameObject()->GetComponentInChildren<BonusItem>(true); }
  // The saved record of the house ID in the stored island.
  static const json::object* Record(const json::value& world, int id) {
    const json::value* u = eng::json::path(world, {"81", "units", std::to_string(id)});
    return u ? u->if_object() : nullptr;
  }
};

TEST_F(TributeInPlay, TheCastleLeadsToTheLowWallWhichRisesAndOneTapTakesEveryPayout) {
  ASSERT_TRUE(StartGame(SeedFortress));
  Tribute* castle = House(kCastle);
  Tribute* high = House(kHighWall);
  Tribute* low = House(kLowWall);
  ASSERT_TRUE(castle && high && low) << "the seeded fortress";
  ASSERT_TRUE(TributeManager::instance()) << "the home island keeps the fortress's order";
  EXPECT_EQ(castle->groupType, GroupType::CASTLE);
  EXPECT_EQ(low->groupType, GroupType::WALL);
  Stock::instance()->Add(51, 10, false);  // the wall's stone

  // The castle may not rise while the low wall stands level with it: the tap leads there.
  ASSERT_TRUE(BringIntoView(castle));
  Tap(VisiblePointOf(castle));
  RunSeconds(1.5);
  auto* window = WindowManager::instance()->GetTyped<ConstructWindow>("ConstructWindow");
  ASSERT_TRUE(window && window->isShown()) << "a construction window opens";
  EXPECT_EQ(Unit::Picked(), low) << "for the low wall";
  Shot("tribute_low_wall_window");
  const int coins = Held(Stock::COINS);
  Tap(ScreenOfWidget(window->upgradeButton.get()));
  RunSeconds(1);
  EXPECT_EQ(Held(Stock::COINS), coins - 40) << "level 2's coins";
  EXPECT_EQ(Held(51), 6) << "and its stone";
  EXPECT_TRUE(low->cantClick);
  EXPECT_EQ(low->attachedFurry.size(), 1u) << "a worker builds it";
  ASSERT_TRUE(RunUntil([&] { return low->needCollect; }, 150)) << "its two minutes pass";
  ASSERT_TRUE(Site(low) && Site(low)->ready);
  ASSERT_TRUE(BringIntoView(low));
  Tap(ScreenOfPicture(Site(low)->gameObject()));
  RunSeconds(1);
  TakeReward();
  TakeLevelUp();
  EXPECT_EQ(low->unitLevel, 2) << "the bubble's tap raised it";

  // Every house at its last level: one cycle passes and one tap takes every payout.
  for (Tribute* t : {castle, high, low}) {
    t->unitLevel = t->maxLevel;
    t->Collect(true);
  }
  // The hour of the cycle passes while the game is away; the clock's answer brings it back.
  UnixTime::instance()->serverTime += 3600;
  UnixTime::OnServerTimeSync().Invoke();
  ASSERT_TRUE(RunUntil([&] { return castle->needCollect && high->needCollect && low->needCollect; }, 5))
      << "one cycle";
  ASSERT_TRUE(BringIntoView(high));
  Shot("tribute_payouts_waiting");
  std::map<int, int> expected;
  for (Tribute* t : {castle, high, low})
    if (BonusItem* b = Payout(t))
      for (const auto& [item, n] : b->sidAndCount) expected[item] += n;
  std::map<int, int> before;
  for (const auto& [item, n] : expected) before[item] = Held(item);
  Tap(VisiblePointOf(high));  // the wall itself, not its bubble
  RunSeconds(2);
  TakeReward();
  TakeLevelUp();
  for (const auto& [item, n] : expected) EXPECT_GE(Held(item), before[item] + n) << "item " << item;
  for (Tribute* t : {castle, high, low}) {
    EXPECT_FALSE(t->needCollect);
    EXPECT_FALSE(Payout(t));
  }
  RunSeconds(2);
  const json::value world = SavedWorld();
  for (Tribute* t : {castle, high, low}) {
    const json::object* r = Record(world, t->replace()->id);
    ASSERT_TRUE(r);
    EXPECT_EQ(eng::json::getInt(*r, "level"), 3);
    EXPECT_EQ(eng::json::getInt(*r, "crafted"), t->crafted) << "the next cycle is saved";
  }
  EXPECT_EQ(StoredCount(SavedUser(), Stock::COINS), Held(Stock::COINS)) << "the stock as saved";
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// The winter lodge and the tribute goat, bought from the shop: the event button announces the
// festival; one level of the lodge is built; when the festival is over the lodge turns into the
// bench its level names, on its cell, and the save holds the bench. The goat pays from its first
// level; its payout window's upgrade button leads to the next level, whose payment drops the
// running cycle, and the next cycle pays level 2's treasure.
class TimedTributeInPlay : public TributeInPlay {
 protected:
  static ConstructWindow* Construction() {
    auto* w = WindowManager::instance()->GetTyped<ConstructWindow>("ConstructWindow");
    return w && w->isShown() ? w : nullptr;
  }
  // Pays the open construction window and waits for the level's bubble, then taps it.
  static bool BuildLevel(Unit* u, double seconds) {
    ConstructWindow* w = Construction();
    if (!w) return false;
    Tap(ScreenOfWidget(w->upgradeButton.get()));
    RunSeconds(1);
    if (!RunUntil([&] { return u->needCollect; }, seconds)) return false;
    ConstructConfirm* site = Site(u);
    if (!site || !site->ready) return false;
    BringIntoView(u);
    const int level = u->unitLevel;
    Tap(ScreenOfPicture(site->gameObject()));
    RunSeconds(1);
    TakeReward();
    TakeLevelUp();
    return u->unitLevel == level + 1;
  }
};

TEST_F(TimedTributeInPlay, TheLodgeTurnsIntoItsBenchAndTheGoatsUpgradePaysTheNextTreasure) {
  ASSERT_TRUE(StartGame());
  TakeReward();
  Stock::instance()->Add(Stock::COINS, 2000, false);
  Stock::instance()->Add(50, 10, false);  // the lodge's wood
  Stock::instance()->Add(10, 5, false);   // the goat's wheat
  auto* lodge = dynamic_cast<TimerTribute*>(BuyAndPlace("3304", {10, 10}));
  ASSERT_TRUE(lodge) << "the shop sells the winter lodge";
  const eng::Vec2 cell = lodge->replace()->positionInGrid;
  RunSeconds(1.5);
  if (Construction()) Construction()->CloseWindow();  // the placing's own tap opened it
  RunSeconds(1);
  eng::GameObject* button = EventIconManager::instance()->eventButton;
  ASSERT_TRUE(button && button->activeInHierarchy()) << "the lodge claims the event button";
  eng::Prefs::SetString("eventBttnClick", "");
  Tap(ScreenOfWidget(button));
  RunSeconds(1.5);
  EventMessageWindow* news = EventMessageWindow::instance();
  ASSERT_TRUE(news && news->isShown()) << "the first tap announces the festival";
  Shot("lodge_announcement");
  news->CloseWindow();
  RunSeconds(1);

  ASSERT_TRUE(BringIntoView(lodge));
  Tap(VisiblePointOf(lodge));
  RunSeconds(1.5);
  ASSERT_TRUE(Construction()) << "the lodge's construction window";
  ASSERT_TRUE(BuildLevel(lodge, 90)) << "level 1 of the lodge";
  const eng::Handle<TimerTribute> gone(lodge);

  UnixTime::instance()->serverTime = 1801353601;  // the festival is over
  ASSERT_TRUE(RunUntil([&] { return !gone; }, 5)) << "the lodge leaves";
  RunSeconds(1);
  Unit* bench = nullptr;
  for (Unit* u : All<Unit>())
    if (u->sid == "501" && u->replace() && u->replace()->positionInGrid == cell) bench = u;
  ASSERT_TRUE(bench) << "the bench of level 1 stands on the lodge's cell";
  bool saved = false;
  const json::value world = SavedWorld();
  if (const json::value* units = eng::json::path(world, {"81", "units"}))
    for (const auto& [id, record] : units->as_object())
      saved = saved || (eng::json::getString(record, "sid") == "501" && eng::json::getInt(record, "x") == int(cell.x) &&
                        eng::json::getInt(record, "z") == int(cell.y));
  EXPECT_TRUE(saved) << "the save holds the bench";
  Shot("lodge_became_bench");
  TakeReward();
  TakeLevelUp();
  for (const auto& open : std::vector(WindowManager::instance()->openWindows))
    if (Window* w = open ? open->GetComponent<Window>() : nullptr) {
      std::cout << "[ NOTE     ] closing " << w->gameObject()->name() << "\n";
      w->CloseWindow();
    }
  RunSeconds(1);

  auto* goat = dynamic_cast<WalkenTribute*>(BuyAndPlace("3305", {12, 12}));
  ASSERT_TRUE(goat) << "the shop sells the tribute goat";
  RunSeconds(1.5);
  if (!Construction()) {
    BringIntoView(goat);
    Tap(VisiblePointOf(goat));
    RunSeconds(1.5);
  }
  ASSERT_TRUE(BuildLevel(goat, 90)) << "the goat's first level";
  EXPECT_TRUE(goat->cantClick) << "it pays from level 1";
  BringIntoView(goat);
  Tap(VisiblePointOf(goat));
  RunSeconds(1.5);
  SpeedWindowExtended* payout = WindowManager::instance()->speedWindowAnimalTree();
  ASSERT_TRUE(payout && payout->isShown()) << "its payout window";
  ASSERT_TRUE(payout->upgradeButtonGO && payout->upgradeButtonGO->activeSelf()) << "with its upgrade button";
  Shot("goat_payout_window");
  Tap(ScreenOfWidget(payout->upgradeButtonGO));
  RunSeconds(1.5);
  ASSERT_TRUE(Construction()) << "the upgrade button opens the construction window";
  ASSERT_TRUE(BuildLevel(goat, 150)) << "the goat's second level";
  EXPECT_FALSE(Payout(goat)) << "the first cycle was dropped";
  goat->EndCycle();  // the new cycle paid at once
  ASSERT_TRUE(Payout(goat));
  EXPECT_EQ(Payout(goat)->sidAndCount, (std::map<int, int>{{3, 20}, {10, 2}})) << "level 2's treasure";
}

}  // namespace
}  // namespace sky::test
