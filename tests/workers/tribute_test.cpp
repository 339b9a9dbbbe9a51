// Tribute houses: the levels counted from the configuration, a construction step with its workers
// and bubble, the payout cycle and its bubble, the phases kept across a save and a restore, the
// paid speed-up in both phases, taps in a closed zone and on ready houses; the fortress's building
// order; the timed house's event and its replacement; the walking tribute unit's treasures by level.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "den_fixture.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "events/event_icon_manager.h"
#include "farming/farming_components.h"
#include "events/event_message_window.h"
#include "input/replace.h"
#include "periphery/update_news_manager.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "support/golden.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/reward_button.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "workers/tribute.h"
#include "workers/tribute_manager.h"
#include "workers/walk.h"
#include "workers/worker_unit.h"
#include "world/island.h"
#include "world/open_zone_window.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// 400 a fortress house of three levels (each takes a worker and 10 coins, 60, 120 and 300 s, each
// pays 5 experience) paying "tr_test" every 100 s; 405 without levels; 410 a timed house of four
// levels whose event runs from 100 s before the fixture's clock to 1,000 s after it, turning into
// 500 to 504; 420 to 422 walking tribute units, 422 with only two treasures.
constexpr std::string_view kTributeEntries = R"({
  "400": {"type": "Tributehouse", "title": "Keep", "description": "Pays every hour", "area": {"w": "2", "h": "2"},
          "devel": {"obj": {"1": {"3": 10, "164": 1}, "2": {"3": 10, "164": 1}, "3": {"3": 10, "164": 1}},
                    "req": {"1": {"t": 60}, "2": {"t": 120}, "3": {"t": 300}},
                    "rew": {"1": {"4": "5"}, "2": {"4": "5"}, "3": {"4": "5"}}},
          "form": {"req": [{"t": "100", "tr": "tr_test"}]}, "treasure": "tr_test"},
  "405": {"type": "Tributehouse", "title": "Old tower", "area": {"w": "2", "h": "2"},
          "form": {"req": {"1": {"t": "100", "tr": "tr_test"}}}},
  "410": {"type": "Timertribute", "title": "Lodge", "area": {"w": "2", "h": "2"},
          "tstartAndroid": "1699999900", "tendAndroid": "1700001000",
          "devel": {"obj": {"1": {"3": 10}, "2": {"3": 10}, "3": {"3": 10}, "4": {"3": 10}},
                    "req": {"1": {"t": 60}, "2": {"t": 60}, "3": {"t": 60}, "4": {"t": 60}},
                    "rew": {"1": {"4": "5"}, "2": {"4": "5"}, "3": {"4": "5"}, "4": {"4": "5"}},
                    "turnsTo": {"1": "500", "2": "501", "3": "502", "4": "503", "5": "504"}},
          "form": {"req": [{"t": "100", "tr": "tr_test"}]}},
  "420": {"type": "Walktribute", "title": "Goat", "area": {"w": "1", "h": "1"}, "isWalk": "1",
          "devel": {"obj": {"1": {"3": 10}, "2": {"3": 10}, "3": {"3": 10}},
                    "req": {"1": {"t": 60}, "2": {"t": 60}, "3": {"t": 60}},
                    "rew": {"1": {"4": "5"}, "2": {"4": "5"}, "3": {"4": "5"}},
                    "treasure": ["tr_one", "tr_two", "tr_three"]},
          "form": {"req": [{"t": "100"}]}},
  "421": {"type": "Walktribute", "title": "Scarecrow", "area": {"w": "1", "h": "1"}, "isWalk": "0",
          "devel": {"obj": {"1": {"3": 10}}, "req": {"1": {"t": 60}}, "rew": {"1": {"4": "5"}},
                    "treasure": ["tr_one"]},
          "form": {"req": [{"t": "100"}]}},
  "422": {"type": "Walktribute", "title": "Short goat", "area": {"w": "1", "h": "1"}, "isWalk": "1",
          "devel": {"obj": {"1": {"3": 10}, "2": {"3": 10}, "3": {"3": 10}},
                    "req": {"1": {"t": 60}, "2": {"t": 60}, "3": {"t": 60}},
                    "rew": {"1": {"4": "5"}, "2": {"4": "5"}, "3": {"4": "5"}},
                    "treasure": ["tr_one", "tr_two"]},
          "form": {"req": [{"t": "100"}]}},
  "500": {"type": "Decor", "title": "Flowers", "area": {"w": "1", "h": "1"}},
  "501": {"type": "Decor", "title": "Bench", "area": {"w": "1", "h": "1"}},
  "502": {"type": "Decor", "title": "Lantern", "area": {"w": "1", "h": "1"}},
  "503": {"type": "Decor", "title": "Statue", "area": {"w": "1", "h": "1"}}
})";

// The tables pay 7, 1, 2 and 3 coins, each with certainty, so the amount alone tells which table a
// payout came from.
constexpr std::string_view kTributeTreasures = R"({"treasures": {
  "tr_test": {"tr_test": {"item": ["3"], "count": ["7"], "probability": ["100"], "try": ["1"]}},
  "tr_one": {"tr_one": {"item": ["3"], "count": ["1"], "probability": ["100"], "try": ["1"]}},
  "tr_two": {"tr_two": {"item": ["3"], "count": ["2"], "probability": ["100"], "try": ["1"]}},
  "tr_three": {"tr_three": {"item": ["3"], "count": ["3"], "probability": ["100"], "try": ["1"]}}}})";

// A decoration's template, as the replacement of a timed house is made from.
TemplatesManager::Template DecorTemplate(const std::string& sid) {
  // The text is joined from raw pieces around the sid, so "500" yields the name 500 and the sprite
  // unit_500. The sid goes in unescaped and must therefore be free of quotes and backslashes.
  return std::make_shared<const json::value>(*eng::json::parse(
      R"({"name": ")" + sid + R"(", "layer": "Unit", "components": [
        {"type": "SpriteRenderer", "sprite": "unit_)" + sid + R"(", "bounds": [-0.22, -0.24, 0.44, 0.4]},
        {"type": "Decor", "sid": ")" + sid + R"("}, {"type": "Replace"}]})"));
}

// Fixture for the tribute houses and the walking tribute units. SetUp builds the configuration,
// loads the island and fills the treasures, with two hooks for derived fixtures. Tests then place
// a unit in a chosen phase, move the clock or the frames on, tap it, and compare its fields with
// its saved record.
class TributeTest : public DenTest {
 protected:
  void SetUp() override {
    DenTest::SetUp();
    // Both registrations come before the island loads and before any unit is created.
    RegisterOpenZoneWindowComponents();
    RegisterFarmingComponents();  // the houses' looks follow their animators
    json::value config = *eng::json::parse(*eng::Resources::LoadText("dataJSON/game"));
    const json::value entries = *eng::json::parse(kTributeEntries);
    for (const auto& [sid, entry] : entries.as_object())
      config.as_object()["storage"].as_object()[sid] = entry;
    // Runs after the test's own entries are in and before the text is registered, so an override
    // can add or replace entries and the island still loads with them.
    Extend(config);
    eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
    LoadIsland();
    Treasures::instance()->treasures.UpdateData(*eng::json::parse(kTributeTreasures));
    Loaded();
    // 503 is left out on purpose: one test supplies that template itself, after its house has been
    // placed.
    for (const char* sid : {"500", "501", "502"}) TemplatesManager::instance()->AddUnit(sid, DecorTemplate(sid));
    // Tests compare the coins before and after a tap, so this amount and whatever the stock
    // already held do not matter to them.
    stock->Add(Stock::COINS, 1000, false);
  }

  // More configuration before the island loads, and more set-up after.
  virtual void Extend(json::value&) {}
  // Comes after the test's treasures are set, so an override may replace the tables.
  virtual void Loaded() {}

  // A unit of KIND and SID as the island restores it on CELL at LEVEL with its saved UPGRADE,
  // CRAFTED and phase FID (or, FROMSHOP, as the shop puts it down), in GROUP.
  template <class Kind>
  Kind* Place(const std::string& sid, eng::Vec2 cell, int level, int upgrade = 0, int crafted = 0,
              const std::string& fId = "0", GroupType group = GroupType::NONE, bool fromShop = false) {
    eng::GameObject* go = BareUnit(sid);
    auto* unit = go->AddComponent<Kind>();
    unit->sid = sid;
    // Compiled only for Tribute and kinds derived from it; for another kind GROUP is ignored.
    if constexpr (std::is_base_of_v<Tribute, Kind>) unit->groupType = group;
    if constexpr (std::is_same_v<Kind, WalkenTribute>) go->AddComponent<Walk>();
    // A raw pointer could dangle if the restore destroys the unit. Through the handle the caller
    // would get null instead.
    eng::Handle<Kind> h(unit);
    RestoreBare(go, sid, cell, level, upgrade, crafted, fId, fromShop);
    return h.get();
  }
  const UnitData* Saved(const Unit* u) const { return uc->unitData.Find(std::to_string(u->replace()->id)); }
  static ConstructConfirm* Site(const Unit* u) { return u->gameObject()->GetComponentInChildren<ConstructConfirm>(true); }
  static BonusItem* Payout(const Unit* u) { return u->gameObject()->GetComponentInChildren<BonusItem>(true); }
  static int Coins() { return Stock::instance()->GetMaterialCount(Stock::COINS); }
  // The window registry's shown window named NAME, or null.
  Window* Shown(const char* name) const {
    // A registered window may exist and still be closed, so being found is not enough; its object
    // must be active too.
    Window* w = wm->GetWindow(name);
    return w && w->gameObject()->activeSelf() ? w : nullptr;
  }
  // Closes only the windows that are shown, then gives them a second, so the next case starts with
  // none of these five open.
  void CloseAll() {
    for (const char* name : {"ConstructWindow", "SpeedWindow", "SpeedWindowAnimTree", "OpenZoneWindow", "EventMessageWindow"})
      if (Window* w = Shown(name)) w->CloseWindow();
    RunSeconds(1);
  }
  // Taps U as the player does: it is picked, then its tap runs.
  void Tap(Unit* u) {
    // Picking comes first because the game keeps the picked unit in App, and the tap's handling
    // may depend on it. The 0.6 s afterwards let the tap's effects play out.
    Pick(u->gameObject());
    u->Clicked();
    RunSeconds(0.6);
  }
  // The unit standing on cell (X, Y), or null.
  static Unit* OnCell(int x, int y) {
    const Island::GridNode* n = island()->Node(x, y);
    // Off the grid the node is null and an empty list is walked instead. Handles whose object is
    // already destroyed are skipped, and the first unit found on the cell wins.
    for (const auto& h : n ? n->obj : std::vector<eng::Handle<eng::GameObject>>{})
      if (h)
        if (Unit* u = h->GetComponentInChildren<Unit>()) return u;
    return nullptr;
  }
  TributeManager* Manager() {
    // The frame lets the new manager start. Its lists are filled by FindAllTributes, which callers
    // run once their houses stand.
    auto* m = eng::GameObject::Create("TributeManager")->AddComponent<TributeManager>();
    RunFrames(1);
    return m;
  }
};

TEST_F(TributeTest, TheLastKeyOfTheLevelsCountsThemAndAHouseWithoutLevelsPaysFromTheStart) {
  Tribute* keep = Place<Tribute>("400", {1, 1}, 0, 0, 0, "");
  EXPECT_EQ(keep->maxLevel, 3);
  EXPECT_EQ(keep->openProductLevel, 3);
  // Name, type and level count all come from the entry; the record only brings the position and
  // the state.
  EXPECT_EQ(keep->unitName, "Keep");
  EXPECT_EQ(keep->type, "tributehouse");
  RunSeconds(0.5);
  EXPECT_TRUE(Notice(keep->gameObject())) << "the build sign below the last level";

  Tribute* old = Place<Tribute>("405", {6, 6}, 0, 0, 0, "");
  EXPECT_EQ(old->maxLevel, 0);
  EXPECT_TRUE(old->FullyBuilt());
  // With no levels to build, level 0 already counts as fully built, so the payout phase starts
  // during the restore without a tap.
  EXPECT_EQ(old->formulaId.at(0), "1") << "its first cycle runs at once";
  EXPECT_TRUE(old->cantClick);
  // This entry keys its form by "1" where the entry of 400 uses a list; both forms give the 100 s.
  EXPECT_EQ(old->productTime, 100);
  EXPECT_EQ(Saved(old)->crafted, kDenT0 + 100);
  // One second more than the cycle, so the payout is due.
  RunSeconds(101);
  EXPECT_TRUE(old->needCollect);
  ASSERT_TRUE(Payout(old));
}

TEST_F(TributeTest, AStepTakesItsWorkerAndBubbleAndTheLastLevelStartsThePayoutCycle) {
  // Placed before the step starts, because Go attaches a worker at once and one is expected below.
  Worker({10, 10}, 1);
  Tribute* keep = Place<Tribute>("400", {2, 2}, 2, 0, 0, "1");
  const int paid = Unit::Now();
  // The arguments are the end of the step, no payout time and phase "0" for construction, in the
  // order in which the record keeps them.
  keep->Go(paid + 300, 0, "0");  // as the construction window does
  EXPECT_TRUE(keep->cantClick);
  EXPECT_EQ(keep->constructTime, 300);
  // The start is counted back from the end by the duration of the step being built. From level 2
  // that is step 3 with 300 s; taking step 2's 120 s would give paid + 180.
  EXPECT_EQ(keep->startTime, paid) << "step 3's time";
  EXPECT_EQ(keep->finishTime, paid + 300);
  EXPECT_EQ(keep->attachedFurry.size(), 1u);
  ASSERT_TRUE(Site(keep));
  EXPECT_EQ(Saved(keep)->upgrade, paid + 300);
  // The step is now due by the clock as well as by the frames, which run one second longer than
  // its 300 s.
  SetNow(paid + 300);
  RunSeconds(301);
  EXPECT_TRUE(keep->needCollect);
  EXPECT_FALSE(keep->cantClick);
  EXPECT_TRUE(keep->attachedFurry.empty()) << "the worker goes back";
  // The site is not removed when the time is up. It stays as a ready bubble until the tap, and
  // only that tap raises the level.
  ASSERT_TRUE(Site(keep)->ready);

  const int exp = stock->GetMaterialCount(4);
  Tap(keep);  // the bubble takes the tap
  // Level 3 is the last one, so the same tap gives the reward, clears the construction time and
  // starts the first payout cycle in phase "1".
  EXPECT_EQ(keep->unitLevel, 3);
  EXPECT_EQ(stock->GetMaterialCount(4), exp + 5) << "the step's reward";
  EXPECT_FALSE(keep->needCollect);
  EXPECT_EQ(keep->formulaId.at(0), "1");
  EXPECT_EQ(keep->upgrade, 0);
  EXPECT_EQ(keep->productTime, 100) << "one full cycle from the tap";
  EXPECT_EQ(Saved(keep)->level, 3);
  EXPECT_EQ(Saved(keep)->crafted, keep->crafted);
  // The tap above already ran 0.6 s, so this stops at 99.6 s of the 100 and the next wait reaches
  // 101.6 s.
  RunSeconds(99);
  EXPECT_FALSE(Payout(keep));
  RunSeconds(2);
  ASSERT_TRUE(Payout(keep)) << "its bubble one cycle later";
  EXPECT_TRUE(keep->needCollect);
  EXPECT_EQ(Payout(keep)->sidAndCount, (std::map<int, int>{{3, 7}}));
  const SpriteRenderer* look = Payout(keep)->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(look);
  // The picture does not follow the contents: the bubble holds 7 of item 3, yet its sprite has to
  // carry the 4.
  EXPECT_NE(look->sprite.find('4'), std::string::npos) << "the bubble shows item 4: " << look->sprite;
  keep->Product();  // a second end while the bubble hangs
  EXPECT_EQ(keep->gameObject()->GetComponentsInChildren<BonusItem>(true).size(), 1u) << "no second bubble";

  const int coins = Coins();
  Tap(keep);
  // The tap pays the 7 coins and starts the next cycle itself; none runs while the bubble hangs.
  EXPECT_EQ(Coins(), coins + 7);
  EXPECT_FALSE(keep->needCollect);
  EXPECT_EQ(keep->productTime, 100) << "the next cycle";
}

// Each row is restored twice: first from hand-written values, then from the record the first house
// left behind. A state that was shown correctly but saved wrongly would fail in the second half.
TEST_F(TributeTest, EveryStateOfTheHouseIsKeptAcrossASaveAndARestore) {
  struct Case {
    const char* name;
    int level, upgrade, crafted;
    const char* fId;
    bool cantClick, needCollect, site, payout, buildSign;
    int constructTime, productTime;
  } cases[] = {
      {"waiting for a level", 1, 0, 0, "1", false, false, false, false, true, 0, 0},
      {"constructing", 1, kDenT0 + 50, 0, "0", true, false, true, false, false, 50, 0},
      {"level done while away", 1, kDenT0 - 10, 0, "0", false, true, true, false, false, 0, 0},
      {"producing", 3, 0, kDenT0 + 40, "1", true, false, false, false, false, 0, 40},
      {"payout ready while away", 3, 0, kDenT0 - 500, "1", false, true, false, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetNow(kDenT0);
    Tribute* first = Place<Tribute>("400", {3, 3}, c.level, c.upgrade, c.crafted, c.fId);
    RunSeconds(1.2);  // a cycle that ended while away pays a second after the load
    // A copy, because the house is destroyed below and its record must outlive it.
    const UnitData saved = *Saved(first);
    EXPECT_EQ(first->cantClick, c.cantClick);
    EXPECT_EQ(first->needCollect, c.needCollect);
    EXPECT_EQ(Site(first) != nullptr, c.site);
    EXPECT_EQ(Payout(first) != nullptr, c.payout);
    EXPECT_EQ(Notice(first->gameObject()), c.buildSign);
    // The same record restored again gives the same state.
    eng::Destroy(first->gameObject());
    RunFrames(1);
    SetNow(kDenT0 + 1);
    // A record without a phase is restored with an empty one, so the missing value does not end
    // the test with an exception.
    Tribute* again = Place<Tribute>("400", {3, 3}, saved.level, saved.upgrade, saved.crafted,
                                    saved.formulaId.value_or(std::vector<std::string>{""}).at(0));
    RunSeconds(1.2);
    EXPECT_EQ(again->unitLevel, c.level);
    EXPECT_EQ(again->needCollect, c.needCollect);
    EXPECT_EQ(Site(again) != nullptr, c.site);
    EXPECT_EQ(Payout(again) != nullptr, c.payout);
    // The second house starts 1 s later and runs 1.2 s, so two to three seconds are gone: 50 must
    // read 46 to 48, and in the line below 40 must read 36 to 38. Rows without a timer hold 0 and
    // are skipped.
    if (c.constructTime) EXPECT_NEAR(again->constructTime, c.constructTime - 3, 1);
    if (c.productTime) EXPECT_NEAR(again->productTime, c.productTime - 3, 1);
    eng::Destroy(again->gameObject());
    RunFrames(1);
  }
}

TEST_F(TributeTest, ThePaidSpeedUpEndsTheRunningTimerInEitherPhase) {
  Tribute* keep = Place<Tribute>("400", {2, 2}, 1, kDenT0 + 120, 0, "0");
  ASSERT_TRUE(keep->constructTime > 0);
  // Of the 120 s nothing is left: the end moves to the present and is saved, so a reload would
  // find the step done rather than still running.
  keep->EndCycle();
  EXPECT_EQ(keep->constructTime, 0);
  EXPECT_EQ(keep->upgrade, kDenT0);
  EXPECT_TRUE(keep->needCollect);
  ASSERT_TRUE(Site(keep) && Site(keep)->ready) << "the bubble shows done at once";
  EXPECT_EQ(Saved(keep)->upgrade, kDenT0);

  // Stands clear of the first house, whose two by two cells start at (2, 2), so both phases can be
  // checked on one island.
  Tribute* paying = Place<Tribute>("400", {6, 6}, 3, 0, kDenT0 + 80, "1");
  paying->EndCycle();
  ASSERT_TRUE(Payout(paying)) << "the bubble at once";
  EXPECT_EQ(paying->productTime, 0);
  // In the payout phase the moved end is the one in crafted, while construction moved upgrade.
  EXPECT_EQ(paying->crafted, kDenT0);
  EXPECT_EQ(Saved(paying)->crafted, kDenT0);
  // Longer than a full cycle of 100 s, so a cycle started too early would have left a second
  // bubble.
  RunSeconds(150);
  EXPECT_EQ(paying->gameObject()->GetComponentsInChildren<BonusItem>(true).size(), 1u)
      << "the next cycle waits for the bubble's tap";
}

TEST_F(TributeTest, ATapInAClosedZoneOffersThatZoneAndNothingInZoneOne) {
  struct Case {
    int zone;
    bool window;
  } cases[] = {{1, false}, {2, true}};
  // The island needs an entry for zone 2 before a tap can offer it.
  island()->zoneManager.zoneStructure.push_back({"2", "2", {}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    Tribute* keep = Place<Tribute>("400", {4, 4}, 1, 0, 0, "1");
    // The blocked state sends the tap to the zone instead of the house. This level 1 house would
    // otherwise be ready to open its construction window.
    keep->replace()->blockState = IReplace::BlockState::BLOCKED;
    // The house covers two by two cells from (4, 4), and all four get the zone, so it does not
    // matter which of them the tap looks at.
    for (int x = 4; x < 6; ++x)
      for (int y = 4; y < 6; ++y) island()->Node(x, y)->zoneId = c.zone;
    Tap(keep);
    // Opened for that zone (this island's zones have no opening of their own: it may refuse at once).
    auto* zone = wm->GetTyped<OpenZoneWindow>("OpenZoneWindow");
    ASSERT_TRUE(zone);
    // The requested zone is checked, not whether the window is visible. A 0 means that no zone was
    // asked for.
    EXPECT_EQ(zone->zoneSid, c.window ? c.zone : 0);
    EXPECT_FALSE(Shown("ConstructWindow"));
    CloseAll();
    eng::Destroy(keep->gameObject());
    RunFrames(1);
  }
}

TEST_F(TributeTest, WhichWindowATapOpensFollowsThePhase) {
  struct Case {
    const char* name;
    int level, upgrade, crafted;
    const char* fId;
    const char* window;
  } cases[] = {
      {"a level to pay", 1, 0, 0, "1", "ConstructWindow"},
      {"a step running", 1, kDenT0 + 60, 0, "0", "SpeedWindow"},
      {"paying", 3, 0, kDenT0 + 60, "1", "SpeedWindowAnimTree"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tribute* keep = Place<Tribute>("400", {4, 4}, c.level, c.upgrade, c.crafted, c.fId);
    Tap(keep);
    // Clicked alone is not relied on to open the window, so the second half of the tap is called
    // directly.
    keep->OpenWindow();  // what the tap's click event leads to
    RunSeconds(0.5);
    EXPECT_TRUE(Shown(c.window));
    CloseAll();
    eng::Destroy(keep->gameObject());
    RunFrames(1);
  }
}

TEST_F(TributeTest, ALevelReportsItsRewardAndTheLastLevelItsUpgradeAndAWalkerOnlyItsLastLevel) {
  struct Case {
    const char* sid;
    int reached;
    std::vector<std::string> events;  // reported for the unit's own type
  } cases[] = {
      {"400", 2, {"reward"}},
      {"400", 3, {"reward", "upgrade"}},
      {"420", 1, {}},
      {"420", 2, {}},
      {"420", 3, {"reward"}},
  };
  QuestManager* quests = QuestManager::instance();
  ASSERT_TRUE(quests);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sid) + " reaching " + std::to_string(c.reached));
    // The casts give both arms of the conditional a common type, which two different unit pointers
    // lack. Each unit starts one level below the one it is to reach.
    Unit* u = std::string(c.sid) == "420" ? static_cast<Unit*>(Place<WalkenTribute>(c.sid, {3, 3}, c.reached - 1, 0, 0, "1"))
                                          : static_cast<Unit*>(Place<Tribute>(c.sid, {3, 3}, c.reached - 1, 0, 0, "1"));
    // Drops whatever the placing reported, so only the events of the collect below are compared.
    quests->reported.clear();
    // Collect reads the level already reached, so raising it afterwards would report for the level
    // before.
    ++u->unitLevel;  // as the construction bubble does before its collect
    u->Collect(true);
    std::vector<std::string> events;
    // Reports for other controllers or other sids are left out; the order of the remaining ones is
    // compared too.
    for (const auto& r : quests->reported)
      if (r.controller == u->type && r.fId == c.sid) events.push_back(r.event);
    EXPECT_EQ(events, c.events);
    eng::Destroy(u->gameObject());
    RunFrames(1);
  }
}

// ---- The fortress's building order ----

struct OrderCase {
  const char* name;
  int castle;
  std::vector<std::pair<GroupType, int>> others;  // group and level, in the island's order
  int tapped;  // -1 the castle, else the index into others
  bool needCollectOfFirst;
  int ledTo;  // -2 none (the tap may build), -1 the castle, else the index into others
};

// Runs one test body over the rows below, on the same island and entries as the other house tests.
class TributeOrder : public TributeTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TributeOrder, ATapLeadsToTheHouseThatMustRiseFirst) {
  const OrderCase& c = GetParam();
  Tribute* castle = Place<Tribute>("400", {0, 0}, c.castle, 0, 0, "1", GroupType::CASTLE);
  std::vector<Tribute*> others;
  // The castle takes (0, 0). The others stand two cells apart from (2, 2) on, and the fifth would
  // wrap to (0, 4), so no two of the two by two houses overlap.
  for (std::size_t i = 0; i < c.others.size(); ++i)
    others.push_back(Place<Tribute>("400", {float(2 * (i + 1) % 10), float(2 * ((i + 1) / 5) + 2)}, c.others[i].second,
                                    0, 0, "1", c.others[i].first));
  // Set directly on the first house, without building or waiting, since only the flag matters to
  // the order.
  if (c.needCollectOfFirst) others[0]->needCollect = true;
  TributeManager* m = Manager();
  m->FindAllTributes();
  Tribute* tapped = c.tapped < 0 ? castle : others[std::size_t(c.tapped)];
  Pick(tapped->gameObject());
  // Besides answering, a refusal moves the pick to the house that has to rise first. That is why
  // the tapped house is picked before the call and the pick is read after it.
  const bool may = m->CanBuild(tapped);
  App* app = App::instance();
  Tribute* led = app->pickedUnit ? app->pickedUnit->GetComponent<Tribute>() : nullptr;
  if (c.ledTo == -2) {
    EXPECT_TRUE(may);
    EXPECT_EQ(led, tapped) << "nothing else picked";
  } else {
    EXPECT_FALSE(may);
    // The lead ends at the lowest house that may rise.
    EXPECT_EQ(led, c.ledTo < 0 ? castle : others[std::size_t(c.ledTo)]);
  }
}

// The rows fix this order: the castle rises only when the other grouped houses are above it, a
// house already above the castle waits for the castle, and one level with it waits for lower
// houses. So with the castle at 2 and walls at 3, 3 and 2, the last wall goes first. Houses
// waiting for their tap are passed over.
INSTANTIATE_TEST_SUITE_P(
    Cases, TributeOrder,
    ::testing::Values(
        OrderCase{"castle 2 walls 3 3 2: the wall at 2", 2,
                  {{GroupType::WALL, 3}, {GroupType::WALL, 3}, {GroupType::WALL, 2}}, -1, false, 2},
        OrderCase{"castle 1, a tower at 2: the castle", 1, {{GroupType::TOWER, 2}}, 0, false, -1},
        OrderCase{"castle 2, walls 2 and 1, a gate at 2: the wall at 1", 2,
                  {{GroupType::WALL, 2}, {GroupType::WALL, 1}, {GroupType::GATE, 2}}, 2, false, 1},
        OrderCase{"a lower wall waiting for its tap holds nobody back", 2,
                  {{GroupType::WALL, 1}, {GroupType::GATE, 2}}, 1, true, -2},
        OrderCase{"every other house above the castle: it rises", 1,
                  {{GroupType::WALL, 2}, {GroupType::IGLOO, 2}, {GroupType::TOWER, 2}}, -1, false, -2},
        OrderCase{"a house without a group is never held", 0, {{GroupType::NONE, 3}}, 0, false, -2}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "castle 1, a tower at 2: the
      // castle" becomes castle_1__a_tower_at_2__the_castle. The cast is needed because isalnum is
      // undefined for negative char values.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(TributeTest, HousesRemovedOrAddedAfterTheListsAndAFortressWithoutACastle) {
  Tribute* castle = Place<Tribute>("400", {0, 0}, 1, 0, 0, "1", GroupType::CASTLE);
  // At level 0 this wall is below the castle's 1 and would hold it back for as long as it stands.
  Tribute* low = Place<Tribute>("400", {4, 0}, 0, 0, 0, "", GroupType::WALL);
  Tribute* wall = Place<Tribute>("400", {8, 0}, 2, 0, 0, "1", GroupType::WALL);
  TributeManager* m = Manager();
  m->FindAllTributes();
  ASSERT_EQ(m->allWalls.size(), 2u);
  // The list still has its entry for the wall, and the manager must cope with the destroyed house
  // without a new search.
  eng::Destroy(low->gameObject());
  RunFrames(1);
  Pick(castle->gameObject());
  // The remaining wall at level 2 is above the castle at 1, so nothing else holds it back.
  EXPECT_TRUE(m->CanBuild(castle)) << "the removed wall is passed over";

  // A house put down after the lists were made takes no part until the next load.
  Tribute* late = Place<Tribute>("400", {0, 6}, 0, 0, 0, "", GroupType::WALL);
  EXPECT_TRUE(m->CanBuild(castle));
  // A house ready for its tap would be collected if the manager knew it, so the flag that stays
  // set shows that it is not on the lists.
  late->needCollect = true;
  m->TryCollectAllTributes();  // nothing hangs over the listed houses; the late one is not listed
  EXPECT_TRUE(late->needCollect);

  eng::Destroy(castle->gameObject());
  RunFrames(1);
  // The wall is still on the lists here; only the castle it would be measured against is gone.
  EXPECT_TRUE(m->CanBuild(wall)) << "without a castle a wall rises as a house without a group";
}

TEST_F(TributeTest, ATapOnOneReadyHouseCollectsEveryReadyHouseOfTheFortress) {
  Tribute* a = Place<Tribute>("400", {0, 0}, 3, 0, kDenT0 - 10, "1", GroupType::CASTLE);
  Tribute* b = Place<Tribute>("400", {4, 0}, 3, 0, kDenT0 - 10, "1", GroupType::WALL);
  // Ready through a finished step rather than a payout, so the common tap has to handle both kinds
  // of bubble.
  Tribute* c = Place<Tribute>("400", {8, 0}, 1, kDenT0 - 5, 0, "0", GroupType::WALL);  // its step is done
  Tribute* d = Place<Tribute>("400", {0, 6}, 3, 0, kDenT0 + 500, "1", GroupType::GATE);  // still paying
  Manager()->FindAllTributes();
  // A payout that ended while away appears about a second after the load, so the wait must be
  // longer than that.
  RunSeconds(1.5);
  ASSERT_TRUE(a->needCollect && b->needCollect && c->needCollect);
  const int coins = Coins();
  Tap(a);
  // Two payouts of 7 coins each. The step's reward is experience and does not show in this count.
  EXPECT_EQ(Coins(), coins + 14) << "both payouts";
  EXPECT_FALSE(a->needCollect);
  EXPECT_FALSE(b->needCollect);
  EXPECT_EQ(c->unitLevel, 2) << "the done step's bubble rose its level in the same tap";
  // The gate still has most of its 500 s left, so the common tap must not end or restart its
  // cycle.
  EXPECT_FALSE(d->needCollect);
  EXPECT_TRUE(d->cantClick);
}

// ---- The timed tribute house ----

TEST_F(TributeTest, AtTheEventsEndAnUnfinishedHouseTurnsIntoTheUnitOfItsLevel) {
  struct Case {
    int level;
    const char* becomes;  // "" stays
  } cases[] = {{0, "500"}, {2, "502"}, {4, ""}};
  // The key into turnsTo is the level plus one: level 0 takes "1", which is 500, and level 2 takes
  // "3", which is 502. Level 4 is the last, so that house stays, and its distant payout end keeps
  // it busy throughout.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetNow(kDenT0);
    auto* house = Place<TimerTribute>("410", {5, 5}, c.level, 0, c.level == 4 ? kDenT0 + 5000 : 0, "1");
    // Kept aside, because the house is gone by the time its record is looked up.
    const int id = house->replace()->id;
    EXPECT_EQ(house->GetEndTime(), 1700001000);
    // One second past the end, since the end second itself still belongs to the event.
    SetNow(1700001001);
    RunSeconds(1.5);
    if (!*c.becomes) {
      ASSERT_TRUE(eng::Handle<TimerTribute>(house)) << "a fully built house stays";
      EXPECT_TRUE(house->cantClick) << "and pays";
      eng::Destroy(house->gameObject());
      RunFrames(1);
      continue;
    }
    EXPECT_FALSE(uc->unitData.Find(std::to_string(id))) << "the house's record is gone";
    const Island::GridNode* n = island()->Node(5, 5);
    ASSERT_TRUE(n);
    Unit* result = OnCell(5, 5);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->sid, c.becomes);
    EXPECT_TRUE(n->isWall) << "its cell blocks paths";
    // The house covered two by two cells from (5, 5), its replacement only one, so the far corner
    // must be open again.
    EXPECT_FALSE(island()->Node(6, 6)->isWall) << "the rest of the house's cells are free";
    const UnitData* record = uc->unitData.Find(std::to_string(result->replace()->id));
    ASSERT_TRUE(record) << "the replacement is saved";
    EXPECT_EQ(record->sid, c.becomes);
    EXPECT_EQ(record->x, 5);
    // Frees the cells before destroying the object. Otherwise the wall mark could stay on (5, 5),
    // where the next case puts its house.
    result->replace()->FreeAfterDelete();
    eng::Destroy(result->replace()->Root());
    RunFrames(1);
  }
}

TEST_F(TributeTest, AReplacementWhoseTemplateComesLaterStillBlocksItsCellAndALiftedHouseWaits) {
  auto* house = Place<TimerTribute>("410", {5, 5}, 3, 0, 0, "1");  // "4" is 503, not loaded yet
  // Marks the house as lifted by the player before the event ends, so the change has to be put
  // off.
  house->replace()->isUp = true;
  SetNow(1700001001);
  // Twice the 1.5 s in which the test above expects the change to be over.
  RunSeconds(3);
  ASSERT_TRUE(eng::Handle<TimerTribute>(house)) << "held lifted, it waits";
  house->replace()->isUp = false;
  TemplatesManager::instance()->AddUnit("503", DecorTemplate("503"));  // arrives with its bundle
  RunSeconds(1);
  Unit* result = OnCell(5, 5);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->sid, "503");
  EXPECT_TRUE(island()->Node(5, 5)->isWall);
}

TEST_F(TributeTest, TheEventButtonShowsWhileTheEventRunsAndTheFirstTapAnnounces) {
  struct Case {
    const char* name;
    int now, level;
    bool active;
  } cases[] = {
      {"before the start", 1699999899, 0, false},
      {"at the start", 1699999900, 0, true},
      {"at the end second", 1700001000, 0, true},
      {"after the end", 1700001001, 0, false},
      {"fully built", 1700000000, 4, false},
  };
  // Icon and button have to exist before the house is placed, because it claims the button in its
  // first frame and would find nothing to claim.
  auto* icons = eng::GameObject::Create("EventIconManager")->AddComponent<EventIconManager>();
  icons->eventButton = eng::GameObject::Create("EventButton");
  icons->eventButton->AddComponent<RewardButton>();
  auto* house = Place<TimerTribute>("410", {5, 5}, 1, 0, 0, "1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetNow(c.now);
    house->unitLevel = c.level;
    EXPECT_EQ(house->IsActive(), c.active);
  }
  // The table left the house fully built, a state in which the event counts as inactive, so level
  // and clock go back to a running event.
  house->unitLevel = 1;
  SetNow(kDenT0);
  EventIconManager* icon = EventIconManager::instance();
  ASSERT_TRUE(icon->checkIsActual) << "the house claimed the button at its first frame";
  EXPECT_TRUE(icon->IsCanShowIcon());
  EXPECT_EQ(icon->endTime, 1700001000);

  UpdateNewsManager::instance()->updateId = "7";
  // The stored value differs from the update's id, which marks the tap to come as the first one
  // since the update.
  eng::Prefs::SetString("eventBttnClick", "");
  icon->clickMethod();
  RunSeconds(0.5);
  EXPECT_TRUE(Shown("EventMessageWindow")) << "the first tap after an update announces";
  // The tap stores the id it announced. The second tap finds "7" equal to "7" and skips the
  // message.
  EXPECT_EQ(eng::Prefs::GetString("eventBttnClick"), "7");
  CloseAll();
  icon->clickMethod();
  RunSeconds(0.5);
  EXPECT_FALSE(Shown("EventMessageWindow")) << "later taps go to the help";
}

// ---- The walking tribute unit ----

TEST_F(TributeTest, EachLevelOfAWalkingTributePaysItsOwnTreasure) {
  struct Case {
    const char* sid;
    int level;
    const char* treasure;
  } cases[] = {{"420", 0, ""}, {"420", 1, "tr_one"}, {"420", 2, "tr_two"}, {"420", 3, "tr_three"}, {"422", 3, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sid) + " at " + std::to_string(c.level));
    auto* goat = Place<WalkenTribute>(c.sid, {3, 3}, c.level, 0, kDenT0 + 20, "1");
    EXPECT_EQ(goat->GetTreasureByCurrentLevel(), c.treasure);
    RunSeconds(0.5);
    // Sign and cycle exclude each other: a level with a treasure is busy paying, and one without
    // shows the build sign.
    EXPECT_EQ(Notice(goat->gameObject()), !*c.treasure) << "the build sign when it pays nothing";
    EXPECT_EQ(goat->cantClick, *c.treasure != 0);
    eng::Destroy(goat->gameObject());
    RunFrames(1);
  }
}

TEST_F(TributeTest, BuildingALevelWhilePayingDropsTheCycleAndTheNextPaysTheNewTreasure) {
  auto* goat = Place<WalkenTribute>("420", {3, 3}, 1, 0, kDenT0 + 50, "1");
  ASSERT_TRUE(goat->cantClick);
  // The step takes 60 s and the running cycle has 50 s left, so a cycle that was kept would have
  // ended first and left its bubble by the check below.
  goat->Go(Unit::Now() + 60, 0, "0");  // the next level is paid
  RunSeconds(61);
  EXPECT_FALSE(Payout(goat)) << "the running cycle is dropped";
  ASSERT_TRUE(goat->needCollect && Site(goat));
  Tap(goat);
  EXPECT_EQ(goat->unitLevel, 2);
  EXPECT_EQ(goat->productTime, 100) << "a new cycle from the bubble's tap";
  goat->EndCycle();
  ASSERT_TRUE(Payout(goat));
  // Two coins come from tr_two; the old level would have paid the single coin of tr_one.
  EXPECT_EQ(Payout(goat)->sidAndCount, (std::map<int, int>{{3, 2}})) << "level 2's treasure";
}

TEST_F(TributeTest, OnlyAWalkingTributeMarkedToWalkStrollsAndLeavesItsCellsOpen) {
  auto* goat = Place<WalkenTribute>("420", {3, 3}, 1, 0, kDenT0 + 500, "1");
  // Both units carry a Walk component, so only isWalk in their entries can make the difference.
  auto* crow = Place<WalkenTribute>("421", {7, 7}, 1, 0, kDenT0 + 500, "1");
  EXPECT_TRUE(goat->canWalk);
  EXPECT_TRUE(goat->replace()->isAnimal);
  EXPECT_FALSE(crow->canWalk);
  EXPECT_FALSE(crow->replace()->isAnimal);
  // The walks are centred on the cell the unit was restored on.
  EXPECT_EQ(goat->GetComponent<Walk>()->walkCenter, (eng::Vec2{3, 3}));
  RunSeconds(16);
  // Either sign is enough, as the goat may be on its way or may already have arrived elsewhere.
  // The outer parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_TRUE((goat->GetComponent<Walk>()->walk || goat->replace()->positionInGrid != eng::Vec2{3, 3}))
      << "it went for a stroll within 15 s";
  EXPECT_EQ(crow->replace()->positionInGrid, (eng::Vec2{7, 7}));
  EXPECT_FALSE(crow->GetComponent<Walk>()->walk);
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// The game's own fortress and winter lodge: their templates, configuration and loot tables.
class TributePictures : public TributeTest {
 protected:
  // Called before the island loads, so the picture mode is set and the game's entries replace any
  // test entries of the same sid. A missing sid makes at() throw, which stops the test instead of
  // drawing a wrong picture.
  void Extend(json::value& config) override {
    ForPictures();
    std::ifstream in(AssetsRoot() / "dataJSON/game.json");
    game_ = *eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    for (const char* sid : {"3300", "3301", "3302", "3303", "3304", "3", "4", "5", "50", "51"})
      config.as_object()["storage"].as_object()[sid] = game_.at("storage").at(sid);
  }
  // Puts the game's treasure tables in place of the test's and adds the five houses' templates,
  // which Restore needs.
  void Loaded() override {
    Treasures::instance()->treasures.UpdateData(json::object{{"treasures", game_.at("treasures")}});
    for (const char* sid : {"3300", "3301", "3302", "3303", "3304"}) {
      std::ifstream t(AssetsRoot() / "bundles/buildings/templates" / (std::string(sid) + ".json"));
      TemplatesManager::instance()->AddUnit(
          sid, std::make_shared<const json::value>(*eng::json::parse(std::string(std::istreambuf_iterator<char>(t), {}))));
    }
  }
  // Read in Extend and kept, because its treasures are needed only after the island has loaded.
  json::value game_;

  // The game's unit SID restored on CELL at LEVEL with its saved UPGRADE, CRAFTED and phase FID.
  template <class Kind>
  Kind* Restore(const std::string& sid, eng::Vec2 cell, int level, int upgrade, int crafted, const std::string& fId) {
    // Builds the unit from its template, where Place puts a bare one together, so the picture
    // shows the real looks.
    eng::GameObject* go = TemplatesManager::instance()->InstantiateUnit(sid);
    // Draws on the counter of the bare units, so the two ways of placing do not hand out the same
    // id.
    const int id = ++bareIds_;
    const UnitData record(sid, id, int(cell.x), int(cell.y), 1, level, upgrade, crafted, {fId}, 0, "Island1");
    UnitPool::Instance()->RegistrateLoadUnits(1);
    island()->PlaceOnIsland(go, record);
    if (Replace* r = go->GetComponentInChildren<Replace>()) r->blockState = IReplace::BlockState::FREE;
    uc->unitData.Set(std::to_string(id), record);
    uc->id = std::max(uc->id, id);
    // Frames run before the return, so the unit is held by a handle and a destroyed one comes back
    // as null.
    eng::Handle<Kind> h(go->GetComponentInChildren<Kind>());
    RunSeconds(0.3);
    return h.get();
  }
};

TEST_F(TributePictures, TheFortressWithAConstructionAndTwoPayoutsMatchesItsPicture) {
  // The worker has to be there before the gate is restored in the middle of its construction.
  Worker({10, 10}, 1);
  Restore<Tribute>("3300", {4, 4}, 3, 0, kDenT0 - 10, "1");
  Restore<Tribute>("3301", {2, 7}, 3, 0, kDenT0 - 10, "1");
  Restore<Tribute>("3303", {7, 2}, 2, 0, kDenT0 + 900, "1");
  Tribute* gate = Restore<Tribute>("3302", {7, 6}, 1, kDenT0 + 60, 0, "0");
  // Payouts that ended while away need about a second to show, and both bubbles must hang before
  // the frame is taken.
  RunSeconds(1.5);
  // Stops here if the gate is not under construction, which explains a failure better than a
  // differing picture would.
  ASSERT_TRUE(gate->cantClick);
  ExpectFrameMatchesGolden("tribute_fortress_bubbles", 720, 1280);
}

TEST_F(TributePictures, TheWinterLodgesConstructionWindowCountsDownToTheFestivalsEnd) {
  // Set before the lodge is restored, so it finds its event running. The countdown is part of the
  // picture: 1,353,600 s are 15 days and 16 hours, and another clock would draw other digits.
  SetNow(1800000000);  // the festival ends 1,353,600 s later
  TimerTribute* lodge = Restore<TimerTribute>("3304", {4, 4}, 1, 0, 0, "1");
  Tap(lodge);
  lodge->OpenWindow();
  // Lets the window finish opening, so the picture does not catch it halfway.
  RunSeconds(1);
  ASSERT_TRUE(Shown("ConstructWindow"));
  ExpectFrameMatchesGolden("tribute_winter_construct_window", 720, 1280);
}

}  // namespace
}  // namespace sky::test
