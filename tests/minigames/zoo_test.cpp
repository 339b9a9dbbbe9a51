// The zoo and its cats: a cat's feeding by level, the zoo's construction, the window its tap picks,
// the rows of the zoo window, the installing of animals and the reward periods, and a zoo restored
// from the save in each phase.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "creature_fixture.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "input/hand.h"
#include "input/replace.h"
#include "minigames/zoo.h"
#include "minigames/zoo_cat.h"
#include "production/speed_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "support/golden.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "world/island.h"

namespace sky {
void RegisterProductionComponents();
void RegisterStockComponents();
void RegisterFarmingComponents();
}  // namespace sky

namespace sky::test {
namespace {
namespace json = boost::json;

// Read at each call, not kept, so an expectation compares with the clock at the moment it is
// checked.
int Now() { return static_cast<int>(UnixTime::instance()->serverTime); }

// The windows a zoo opens, beside the tap game's.
void AddZooWindows(WindowManager* wm) {
  RegisterProductionComponents();
  RegisterFarmingComponents();  // the zoo's pictures follow its level
  // The name is both the key the window is asked for by and the last part of its template path, so
  // the two must stay equal.
  for (const char* name : {"ZooWindowController", "SpeedWindow", "SpeedWindowAnimTree"})
    wm->allWindows.emplace(name, std::string(WindowManager::kTemplateFolder) + name);
}

// Builds on the creature fixture with a player of level 3. Zoo and cats are placed by hand, and a
// test that needs another level writes uc->userLevel before the tap.
class ZooTest : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    // The feeding expectations lean on this level: at 3 the cat 2405 asks for item 31, at 25 for
    // something else.
    LoadAtLevel(3);
    AddZooWindows(wm);
  }
  // The default cell suits one cat beside the zoo at {6, 6}. A test with a second cat or a zoo in
  // view gives another cell.
  ZooCat* PlaceCat(const std::string& sid, eng::Vec2 cell = {10, 10}) {
    return PlaceCreature(sid, cell)->GetComponentInChildren<ZooCat>();
  }
  // A zoo on the island at LEVEL with FORMULA, its first frame run.
  Zoo* PlaceZoo(int level, std::vector<std::string> formula = {"0"}) {
    // Puts the zoo straight into a phase by writing its fields, without running a construction or
    // an installation. The formula tells the phase: "0" before it is built, the installed animals'
    // ids while some are missing, and "1" once all three are in.
    Zoo* zoo = PlaceCreature("2400", {6, 6})->GetComponentInChildren<Zoo>();
    zoo->unitLevel = level;
    zoo->formulaId = std::move(formula);
    // FORMULA has been moved from, so the loop reads the zoo's own copy. An id that is no key of
    // habitants is passed over, which is why the bubble's picture test, starting from "1",
    // switches the animals on itself.
    for (const std::string& id : zoo->formulaId) {
      auto it = zoo->habitants.find(id);
      if (it != zoo->habitants.end()) it->second->SetActive(true);
    }
    if (level >= 1) zoo->HideNotification();
    if (zoo->animator) zoo->animator->SetInteger("Level", level);
    // When a test places two zoos, the later one ends up as the picked unit.
    app->pickedUnit = zoo->gameObject();
    return zoo;
  }
  int Held(int sid) const { return stock->GetMaterialCount(sid); }
  // Counts the matching entries in the quest manager's running list. Nothing here clears that
  // list, so a test that repeats an action compares with a count taken before it.
  static int Reports(const std::string& controller, const std::string& event, const std::string& sid) {
    int n = 0;
    for (const auto& r : QuestManager::instance()->reported)
      if (r.controller == controller && r.event == event && r.fId == sid) ++n;
    return n;
  }
  ZooWindowController* ZooWindow() const { return wm->GetTyped<ZooWindowController>("ZooWindowController"); }
};

// ---- the cat ----

TEST_F(ZooTest, ACatFedTakesOnePieceWhateverItAskedPaysItsAnimalAndLeaves) {
  struct Case {
    const char* name;
    int level;        // the player's level at the tap
    const char* feed;  // what the hand asks for
    int asked;
  };
  // One cat, three player levels. The item and the amount both come from the level: 3 of item 30,
  // 3 of item 31, then 2 of item 60 for a level beyond the last range.
  const Case cases[] = {
      {"the first range: 3 of milk asked", 3, "30", 3},
      {"the second range", 15, "31", 3},
      {"above every range: the greatest upper bound", 150, "60", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uc->userLevel = c.level;
    ZooCat* cat = PlaceCat("2404");
    // Taken while the cat is still whole, because Complete removes its record and the check below
    // needs the key it had in unitData.
    const int id = cat->replace()->id;
    const int feed = std::stoi(c.feed);
    // The stock holds exactly what is asked, so taking one piece (3 to 2) can be told from taking
    // the whole amount (3 to 0).
    stock->SetStockValue(feed, c.asked);
    // The round before left one panda in the stock; without the reset the second round would count
    // 2.
    stock->SetStockValue(2401, 0);
    cat->Clicked();
    ASSERT_EQ(cat->needSid, c.feed);
    EXPECT_EQ(hand->calledUnit.get(), cat->gameObject());
    EXPECT_EQ(hand->needCount, c.asked);
    EXPECT_EQ(Reports("invader", "one_click", "2404"), 0) << "a cat's tap reports nothing";
    // Kills of earlier rounds stay in the list, so the second round must go from 1 to 2 and not
    // from 0 to 1.
    const int kills = Reports("invader", "kill", "2404");
    cat->Complete();
    EXPECT_EQ(Held(feed), c.asked - 1) << "one piece is taken";
    EXPECT_EQ(Held(2401), 1) << "the cat's loot is its panda";
    EXPECT_EQ(Reports("invader", "kill", "2404"), kills + 1);
    EXPECT_TRUE(cat->leaving());
    EXPECT_FALSE(uc->unitData.ContainsKey(std::to_string(id))) << "gone from the save at once";
    // The cat is still on the island during its 0.8 s of leaving, so a second delivery can reach
    // it. At least one piece is left in each round, so an unwanted second taking would show.
    cat->Complete();
    EXPECT_EQ(Held(feed), c.asked - 1) << "a leaving cat takes nothing more";
    // The handle turns empty when the object is destroyed, while the plain pointer would dangle
    // after the wait.
    const eng::Handle<ZooCat> gone(cat);
    RunSeconds(0.9);
    EXPECT_FALSE(gone) << "and from the island 0.8 s later";
  }
}

TEST_F(ZooTest, ACatWhoseRangeNoLongerAsksForTheItemTakesNothingAndKeepsTheHand) {
  ZooCat* cat = PlaceCat("2405");
  // Five eggs are plenty, so the refusal below cannot come from a shortage.
  stock->SetStockValue(31, 5);
  cat->Clicked();  // level 3: eggs
  ASSERT_EQ(cat->needSid, "31");
  // The level changes between the tap and the delivery. needSid still says 31, and Complete has to
  // compare it with what the new range asks for.
  uc->userLevel = 25;  // the third range asks for apple pie
  cat->Complete();
  EXPECT_EQ(Held(31), 5);
  // Item 2402 is this cat's animal, as 2401 is that of cat 2404; none is paid for a refused
  // feeding.
  EXPECT_EQ(Held(2402), 0);
  EXPECT_FALSE(cat->leaving());
  EXPECT_EQ(hand->calledUnit.get(), cat->gameObject()) << "the hand stays over it";
}

TEST_F(ZooTest, ACatShortOfFeedNamesTheItemAndOnAFriendsIslandShowsNoHand) {
  ZooCat* cat = PlaceCat("2406");
  cat->Clicked();
  // Called directly, in place of a hand that finds too little in the stock. The message is a fixed
  // text followed by the title of item 60, which this cat asks for at level 3.
  cat->NotEnough();
  SimpleWindow* simple = wm->simpleWindow();
  ASSERT_TRUE(simple && simple->gameObject()->activeSelf());
  EXPECT_EQ(simple->messageLabel->text(), window_services::Text("flash:1471603301938") +
                                              window_services::Text("storage:60:title"));
  simple->CloseWindow();

  // The first cat still stands on the default cell.
  ZooCat* other = PlaceCat("2404", {12, 12});
  // The first cat's tap left the hand over it. Unless it is emptied here, the check below would
  // find the old cat and fail.
  hand->calledUnit = {};
  app->isFriendWorld = true;
  other->Clicked();
  EXPECT_FALSE(hand->calledUnit) << "a friend's cat is not fed";
  app->isFriendWorld = false;
}

// ---- the zoo ----

TEST_F(ZooTest, ItIsBuiltOnceFromLevelZeroAndASpeedUpEndsTheConstruction) {
  Zoo* built = PlaceZoo(1);
  // Go takes the end of a construction, the end of a period and a formula id, with 0 for a time
  // that does not apply. Here it asks for a construction of 60 s on a zoo that is already at level
  // 1.
  built->Go(Now() + 60, 0, "0");
  EXPECT_EQ(built->upgrade, 0) << "a built zoo never starts another construction";
  EXPECT_FALSE(built->gameObject()->GetComponentInChildren<ConstructConfirm>(true));

  Zoo* zoo = PlaceZoo(0);
  zoo->Go(Now() + 60, 0, "0");
  EXPECT_TRUE(zoo->cantClick);
  EXPECT_EQ(zoo->constructTime, 60);
  EXPECT_EQ(zoo->finishTime - zoo->startTime, 60) << "counted from the level's construction time";
  ConstructConfirm* sign = zoo->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  ASSERT_TRUE(sign);
  // Ten of the 60 seconds pass, so the construction is well short of its end and only EndCycle can
  // finish it.
  RunSeconds(10);
  EXPECT_FALSE(zoo->needCollect);
  zoo->EndCycle();
  EXPECT_TRUE(zoo->needCollect) << "the speed-up ends the construction";
  EXPECT_FALSE(zoo->cantClick);
  // The end time moves from the planned one to the present moment, so the zoo counts as finished
  // now.
  EXPECT_EQ(zoo->upgrade, Now());
  EXPECT_TRUE(sign->ready);

  zoo->unitLevel = 1;  // the bubble's tap raises the level, then collects
  zoo->Collect(true);
  // Collecting sets the time back to 0, the value of a zoo with no construction, so the same
  // construction cannot be collected again.
  EXPECT_EQ(zoo->upgrade, 0);
  EXPECT_FALSE(zoo->needCollect);
  EXPECT_EQ(Reports("zoo", "reward", "2400"), 1);
}

TEST_F(ZooTest, ATapPicksTheWindowOfItsPhase) {
  struct Case {
    const char* name;
    int level;
    std::vector<std::string> formula;
    int construct;  // seconds of construction left
    int period;     // seconds of the period left
    bool otherOpen;
    const char* opens;
  };
  // At most one of the two times is set per row. The last row sets neither: formula "1" with no
  // running period means a reward is waiting, and the tap then opens no window.
  const Case cases[] = {
      {"building", 0, {"0"}, 30, 0, false, "SpeedWindow"},
      {"animals missing", 1, {"2401"}, 0, 0, false, "ZooWindowController"},
      {"a period runs", 1, {"1"}, 0, 100, false, "SpeedWindowAnimTree"},
      {"another window is open", 1, {"2401"}, 0, 0, true, ""},
      {"all in, bubble waiting", 1, {"1"}, 0, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Zoo* zoo = PlaceZoo(c.level, c.formula);
    // The table holds seconds left, while Go wants a point in time, so the present is added. A 0
    // skips the call and leaves the zoo as PlaceZoo made it.
    if (c.construct) zoo->Go(Now() + c.construct, 0, "0");
    if (c.period) zoo->Go(0, Now() + c.period, "1");
    // The same zoo as in the "animals missing" row, but with a message window up, which must keep
    // the zoo's own window from opening.
    if (c.otherOpen) {
      wm->simpleWindow()->gameObject()->SetActive(true);
      wm->simpleWindow()->Initialization("t", "m", "", false, "");
    }
    zoo->OpenWindow();
    // The window the zoo chose and set up (the speed-up windows show themselves only where the
    // HUD they fill exists).
    std::string chosen;
    // The match goes by the zoo's unitWindow, not by what is visible. Names are joined, so two
    // matching windows would give a string equal to none of the expected ones.
    for (const char* name : {"SpeedWindow", "SpeedWindowAnimTree", "ZooWindowController"})
      if (Window* w = wm->GetWindow(name); w && zoo->unitWindow.get() == w->gameObject()) chosen += name;
    EXPECT_EQ(chosen, c.opens);
    // Windows close before their zoo is destroyed, and frames run after each step, so the next row
    // starts with no window up and the cell {6, 6} empty.
    wm->CloseAllWindows();
    RunFrames(2);
    eng::Destroy(zoo->gameObject());
    RunFrames(1);
  }
}

TEST_F(ZooTest, TheWindowsRowsFindAddOrShowTheInstalledAnimal) {
  // Two of the three animals are in, so 2403 alone is missing. With none in the stock its row is
  // DISABLED and its button offers to find the cat.
  Zoo* zoo = PlaceZoo(1, {"2401", "2402"});
  stock->SetStockValue(2403, 0);
  zoo->OpenWindow();
  ZooWindowController* w = ZooWindow();
  ASSERT_TRUE(w && w->isShown());
  ASSERT_EQ(w->items.size(), 3u);
  EXPECT_EQ(w->ItemOf("2401")->state, ZooItem::ItemState::INSTALLED);
  EXPECT_FALSE(w->ItemOf("2401")->button->activeSelf()) << "an installed animal has no button";
  EXPECT_EQ(w->ItemOf("2403")->state, ZooItem::ItemState::DISABLED);
  EXPECT_EQ(w->ItemOf("2403")->buttonLabel->text(), window_services::Text("flash:1405687705056"));

  // Find: the window closes and the camera goes to the cat of that animal in 2 s.
  ZooCat* cat = PlaceCat("2406", {14, 12});
  // The row of animal 2403 leads to cat 2406, the one that pays it.
  w->ItemOf("2403")->Click();
  EXPECT_FALSE(w->isShown());
  // A little longer than the 2 s of the camera's move, so the position is compared after it has
  // come to rest.
  RunSeconds(2.2);
  EXPECT_NEAR(cam->gameObject()->position().x, cat->gameObject()->position().x, 0.05f);

  // Held now: the add button; the last animal closes every window and starts the first period.
  stock->SetStockValue(2403, 1);
  // Opening again works out the row states afresh: the same row goes from DISABLED to COLLECTED
  // because one is now held.
  zoo->OpenWindow();
  ASSERT_EQ(w->ItemOf("2403")->state, ZooItem::ItemState::COLLECTED);
  EXPECT_EQ(w->ItemOf("2403")->buttonLabel->text(), window_services::Text("flash:1382952380210"));
  w->ItemOf("2403")->Click();
  EXPECT_EQ(Held(2403), 0);
  // The report carries the sid of the cat, 2406, and not that of the animal installed, 2403.
  EXPECT_EQ(Reports("zoo", "storage", "2406"), 1);
  EXPECT_TRUE(wm->openWindows.empty()) << "every window closes";
  // With the third animal in, the list of ids gives way to the single "1" instead of growing to
  // three entries.
  EXPECT_EQ(zoo->formulaId, (std::vector<std::string>{"1"}));
  for (const auto& [id, go] : zoo->habitants) EXPECT_TRUE(go->activeSelf()) << id;
  // The bubble must not appear with the click itself; the wait below covers its delay of a second.
  EXPECT_FALSE(zoo->gameObject()->GetComponentInChildren<BonusItem>(true));
  RunSeconds(1.5);
  EXPECT_TRUE(zoo->gameObject()->GetComponentInChildren<BonusItem>(true)) << "the first bubble a second later";
  EXPECT_TRUE(zoo->needCollect);
}

TEST_F(ZooTest, ARowWhoseAnimalLeftTheStockMeanwhileIsNeitherInstalledNorReported) {
  Zoo* zoo = PlaceZoo(1, {"2401", "2402"});
  stock->SetStockValue(2403, 1);
  zoo->OpenWindow();
  ZooWindowController* w = ZooWindow();
  ASSERT_TRUE(w && w->isShown());
  ASSERT_EQ(w->ItemOf("2403")->state, ZooItem::ItemState::COLLECTED);
  // The open window does not hear of this, so its row still says COLLECTED. The click therefore
  // has to rely on the stock and not on the row's state.
  stock->SetStockValue(2403, 0);  // spent elsewhere while the window was open
  w->ItemOf("2403")->Click();
  EXPECT_EQ(zoo->formulaId, (std::vector<std::string>{"2401", "2402"})) << "the zoo refused it";
  EXPECT_EQ(w->ItemOf("2403")->state, ZooItem::ItemState::DISABLED);
  EXPECT_TRUE(w->ItemOf("2403")->button->activeSelf());
  // Time for a report that comes with a delay to show up before the count is read.
  RunSeconds(1);
  EXPECT_EQ(Reports("zoo", "storage", "2406"), 0);
}

TEST_F(ZooTest, AnAnimalAddedTwiceGoesInOnce) {
  Zoo* zoo = PlaceZoo(1, {"2401"});
  // Two are held, so only the id already in the formula can be the reason for the refusal, and
  // both must remain.
  stock->SetStockValue(2401, 2);
  zoo->Go(0, 0, "2401");
  EXPECT_EQ(zoo->formulaId, (std::vector<std::string>{"2401"}));
  EXPECT_EQ(Held(2401), 2);
  // The other refusal: an id that is not yet in, with nothing in the stock to pay for it.
  stock->SetStockValue(2402, 0);
  zoo->Go(0, 0, "2402");
  EXPECT_EQ(zoo->formulaId, (std::vector<std::string>{"2401"})) << "an animal not held does not go in";
}

TEST_F(ZooTest, ThePeriodsBubbleShowsTheLastItemsCollectionAndItsTapStartsTheNext) {
  // Replaces the random source of the shared Treasures object with a constant, so the rewards, and
  // with them the 60 coins below, are the same on every run.
  Treasures::instance()->random = [](int) { return 0; };  // every chance comes up
  Zoo* zoo = PlaceZoo(1, {"1"});
  // A period that ends now is already over, so the bubble follows after its delay without waiting
  // out an hour.
  zoo->Go(0, Now(), "1");
  RunSeconds(1.5);
  BonusItem* bubble = zoo->gameObject()->GetComponentInChildren<BonusItem>(true);
  ASSERT_TRUE(bubble);
  // The bubble's picture depends on the entry with the highest key. Here that is item 905, and the
  // sprite shown is not its own but that of its collection, 900.
  ASSERT_EQ(bubble->sidAndCount.rbegin()->first, 905);
  const SpriteAsset* collection = MaterialSpriteManager::instance()->GetSprite("900");
  ASSERT_TRUE(collection);
  EXPECT_EQ(bubble->GetComponent<SpriteRenderer>()->sprite, collection->WorldName())
      << "the scallop shell's collection";
  const int coins = Held(Stock::COINS);
  bubble->MouseUp();
  EXPECT_EQ(Held(Stock::COINS), coins + 60);
  EXPECT_FALSE(zoo->needCollect);
  // The new period is counted from the tap that collects, not from the end of the last one: 3600 s
  // from now.
  EXPECT_EQ(zoo->crafted, Now() + 3600);
  EXPECT_TRUE(zoo->cantClick);
  EXPECT_GT(zoo->productTime, 3590);
}

// ---- restored from the save ----

struct RestoreCase {
  const char* name;
  // Offsets in seconds from the moment of loading, negative for the past. A 0 stands for no time
  // at all, not for the present.
  int level, upgrade, crafted;  // times from now
  const char* formula;
  int constructLeft, periodLeft;
  bool bubble;  // a second after the load
  int habitantsShown;
};

class ZooRestore : public CreatureTest, public ::testing::WithParamInterface<RestoreCase> {
 protected:
  // The zoo restored from its record as the island does: the record before its first frame, then
  // the signal that every unit exists.
  void SetUp() override {
    CreatureTest::SetUp();
    LoadAtLevel(5);
    AddZooWindows(wm);
    const RestoreCase& c = GetParam();
    const int now = static_cast<int>(kClickerNow);
    // Keeps 0 as 0: 40 becomes now + 40 and -50 becomes now - 50, but an unset time must not turn
    // into the present, which would read as a phase that has just ended.
    const auto at = [now](int t) { return t == 0 ? 0 : now + t; };
    eng::GameObject* copy = templates->InstantiateUnit("2400");
    Unit* unit = copy->GetComponentInChildren<Unit>();
    // The record is filled in before any frame runs, because the unit takes its state from it when
    // it starts.
    unit->initializationData.level = c.level;
    unit->initializationData.upgrade = at(c.upgrade);
    unit->initializationData.crafted = at(c.crafted);
    unit->initializationData.formulaId = json::value_to<std::vector<std::string>>(json::parse(c.formula));
    Replace* rep = copy->GetComponentInChildren<Replace>();
    rep->fromShop = false;
    rep->unitIsland = island;
    rep->positionInGrid = {6, 6};
    copy->SetParent(island->gameObject());
    uc->BuyUnit(copy);
    RunFrames(2);
    // Comes after the zoo's first frames, the order described above. Raising it earlier would
    // reach a zoo that has not started yet.
    UserController::InvokedOnAllUnitsLoad().Invoke();
    RunFrames(1);
  }
};

TEST_P(ZooRestore, ThePhaseComesBackFromTheUnitRecord) {
  const RestoreCase& c = GetParam();
  Zoo* zoo = eng::FindObjectOfType<Zoo>();
  ASSERT_TRUE(zoo);
  EXPECT_EQ(zoo->unitLevel, c.level);
  EXPECT_NEAR(zoo->constructTime, c.constructLeft, 1);
  // Checked only for a row with a period still running; the ended period is judged by its bubble
  // instead.
  if (c.periodLeft) EXPECT_NEAR(zoo->productTime, c.periodLeft, 1);
  EXPECT_EQ(static_cast<bool>(zoo->gameObject()->GetComponentInChildren<ConstructConfirm>(true)), c.constructLeft > 0);
  // The bubble comes about a second after the load, so the wait goes just past that.
  RunSeconds(1.2);
  EXPECT_EQ(static_cast<bool>(zoo->gameObject()->GetComponentInChildren<BonusItem>(true)), c.bubble);
  int shown = 0;
  for (const auto& [id, go] : zoo->habitants) shown += go->activeSelf();
  EXPECT_EQ(shown, c.habitantsShown);
}

// The rows' names become part of the test names, so they hold only letters, digits and
// underscores. The third row's period ended 50 s before the load, and its bubble must appear
// without a tap.
INSTANTIATE_TEST_SUITE_P(
    Phases, ZooRestore,
    ::testing::Values(RestoreCase{"during_the_construction", 0, 40, 0, R"(["0"])", 40, 0, false, 0},
                      RestoreCase{"during_a_period", 1, 0, 500, R"(["1"])", 0, 500, false, 3},
                      RestoreCase{"a_period_ended_while_closed", 1, 0, -50, R"(["1"])", 0, 0, true, 3},
                      RestoreCase{"two_of_three_animals", 1, 0, 0, R"(["2401","2402"])", 0, 0, false, 2}),
    [](const ::testing::TestParamInfo<RestoreCase>& i) { return std::string(i.param.name); });

// ---- the stored picture ----

TEST_F(ZooTest, StoredPictureOfTheZooWindowWithARowOfEachState) {
  // Gives the three rows three different states: 2401 is installed, 2402 is held and can be added,
  // 2403 is missing.
  Zoo* zoo = PlaceZoo(1, {"2401"});
  stock->SetStockValue(2402, 1);
  stock->SetStockValue(2403, 0);
  zoo->OpenWindow();
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("zoo_window_row_states", 720, 1280);
}

TEST_F(ZooTest, StoredPictureOfTheZooWithItsRewardBubble) {
  // Constant rolls keep the bubble's picture the same from run to run.
  Treasures::instance()->random = [](int) { return 0; };
  RegisterStockComponents();
  // Names the bubble's template, and the components it needs are registered first, so that the
  // bubble can be drawn in full for the picture.
  templates->bonusItem = "Templates/BonusItem";
  Zoo* zoo = PlaceZoo(1, {"1"});
  for (const auto& [id, go] : zoo->habitants) go->SetActive(true);
  zoo->Go(0, Now(), "1");
  RunSeconds(1.5);
  ASSERT_TRUE(zoo->gameObject()->GetComponentInChildren<BonusItem>(true));
  const eng::Vec3 at = zoo->gameObject()->position();
  // Centres the view a little above the zoo, where the bubble hangs, and keeps the camera's own
  // depth.
  cam->gameObject()->setPosition({at.x, at.y + 0.4f, cam->gameObject()->position().z});
  RunSeconds(0.5);
  ExpectFrameMatchesGolden("zoo_with_reward_bubble", 720, 1280);
}

}  // namespace
}  // namespace sky::test
