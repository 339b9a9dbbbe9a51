// The butterfly catcher: what a tap opens, her catches (resumed, overdue, sped up), the window's
// missions and chest, the catching rows' buy and start buttons and the search that lights a net.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "creature_fixture.h"
#include "engine/build.h"
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "minigames/butterfly_window.h"
#include "minigames/task_barter.h"
#include "offers/purchase_window.h"
#include "production/speed_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "support/golden.h"
#include "ui/simple_window.h"
#include "ui/tool_tip_manager.h"
#include "ui/window_manager.h"
#include "units/spawn_manager.h"
#include "world/island.h"
#include "world/world_manager.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// Sids and figures that the tests expect from the game data: the silk net costs three gems, and
// the catch it pays for lasts thirty seconds. A change to the character's template or to the net's
// price has to be followed here.
constexpr int kSilkNet = 2956;
constexpr int kGoldNet = 2957;
constexpr int kBlue = 2958;
constexpr int kLemon = 2959;
constexpr int kPeacock = 2961;
constexpr int kMoon = 2962;
constexpr int kSilkPrice = 3;
constexpr int kSilkTime = 30;

// Start loads the island and the character's template, Place puts her down from a made-up save
// record, and Tap acts as the player. The barter member always points at the character placed
// last, so Tap and the tests that read it follow the latest Place.
class Butterflies : public CreatureTest {
 protected:
  void AddToScene(eng::GameObject* camera, eng::GameObject* islandGo) override {
    CreatureTest::AddToScene(camera, islandGo);
    // Her windows beside the ones the creatures' scene has.
    auto* w = eng::FindObject("WindowManager")->GetComponent<WindowManager>();
    for (const char* name : {"ButterflyWindow", "SpeedWindowWithoutBorder", "SpeedWindowAnimTree", "PurchaseWindow", "HelpWindow"})
      w->windowsPrefabs.push_back(name);
    // The base scene has already set the manager up, so it is switched off and on again to go
    // through its enabling with the longer list of prefabs.
    w->gameObject()->SetActive(false);
    w->gameObject()->SetActive(true);
  }
  // The default level 6 is the first at which she can be used; at level 5 a tap only brings up a
  // message.
  void Start(int level = 6) {
    LoadAtLevel(level);
    WorldManager::instance()->zonesData.Set("0", "Island1");
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/creatures/templates/2955.json");
    // The template is read from the shipped asset, so the tests check the real recipes and
    // missions. If the file cannot be opened, parsing the empty text throws and the test fails
    // there.
    templates->AddUnit("2955", std::make_shared<const json::value>(json::parse(std::string(std::istreambuf_iterator<char>(in), {}))));
    manager = eng::GameObject::Create("SpawnManager")->AddComponent<SpawnManager>();
    SpawnManagerDataAsset asset;
    SpawnManagerDataAsset::ConcreteSpawnerData rule;
    rule.sidsToSpawn = {2955};
    rule.worldsToSpawn = {"81"};
    // One rule with room for a single character, so the manager has exactly one spawner whose list
    // can be checked.
    rule.maxCountToSpawn = 1;
    asset.spawners.push_back(rule);
    manager->LoadRules(asset);
    RunFrames(1);
  }
  // The character restored from a record with LEVEL missions done and the catch of FORMULA ending
  // at CRAFTED.
  TaskBarter* Place(int level = 0, int crafted = 0, std::vector<std::string> formula = {"0"}, eng::Vec2 cell = {6, 6}) {
    // The saved level doubles as the number of missions done, and the crafted field holds the
    // second at which the catch ends. The formula "0" with an end of 0 stands for no catch.
    const UnitData record("2955", 0, int(cell.x), int(cell.y), 1, level, 0, crafted, formula, 0, "");
    // The component sits on a child of the unit's root object, hence the search through the
    // children.
    TaskBarter* b = PlaceCreature("2955", cell, &record)->GetComponentInChildren<TaskBarter>();
    barter = b;
    return b;
  }
  static int Now() { return static_cast<int>(UnixTime::instance()->GetNowTime()); }
  bool Shown(const char* name) const {
    // A window that cannot be found counts as not shown, so tests can ask about one before it has
    // been created.
    Window* w = wm->GetWindow(name);
    return w && w->isShown();
  }
  ButterflyWindow* Win() const { return ButterflyWindow::instance(); }
  void Tap() {
    // The picked unit has to be set before the click, as it would be after a real touch. The
    // second that follows gives windows time to open and rewards time to be paid.
    app->pickedUnit = eng::Handle<eng::GameObject>(barter->gameObject());
    barter->Clicked();
    RunSeconds(1);
  }
  void CloseAll() {
    wm->CloseAllWindows();
    app->EnableDisableCamera(false);
    // Two frames let the closing finish. A window still open would swallow the next tap.
    RunFrames(2);
  }
  std::string MessageTitle() const {
    SimpleWindow* s = wm->simpleWindow();
    return s && s->isShown() && s->titleLabel ? s->titleLabel->text() : std::string();
  }
  ButterflyNetItem* Row(int net) const {
    for (ButterflyNetItem* r : Win()->NetItems())
      if (r->Sid() == net) return r;
    return nullptr;
  }
  ButterflyItem* Wanted(int sid) const {
    for (ButterflyItem* r : Win()->Items())
      if (r->Sid() == sid) return r;
    return nullptr;
  }
  const UnitData& Saved(TaskBarter* b) const {
    // The function returns a reference, so the empty record for a missing unit must be static to
    // outlive the call. An unsaved character therefore reads as a blank record.
    static const UnitData none;
    const UnitData* d = uc->unitData.Find(std::to_string(b->replace()->id));
    return d ? *d : none;
  }
  void Hold(int sid, int count) { stock->SetStockValue(sid, count); }
  int Held(int sid) const { return stock->GetMaterialCount(sid); }
  // Gives write access to the shared game data, not a copy. Tests that change a recipe or mission
  // keep the old value and put it back at the end, or later tests would see the change.
  json::value& Entry() { return App::jsonData().as_object()["storage"].as_object()["2955"]; }

  SpawnManager* manager = nullptr;
  TaskBarter* barter = nullptr;
};

TEST_F(Butterflies, ATapOpensWhatTheCharacterStandsAt) {
  struct Case {
    const char* name;
    int playerLevel;
    int missionsDone;
    int leftOfCatch;  // 0: none runs
    const char* window;
    const char* title;  // of the message, when one shows
  };
  const Case cases[] = {
      {"below her start level", 5, 0, 0, "SimpleWindow", "Not enough"},
      {"idle", 6, 0, 0, TaskBarter::kWindowName, ""},
      {"a catch running", 6, 0, 20, "SpeedWindowWithoutBorder", ""},
      {"every mission done", 6, 3, 0, "SimpleWindow", "Congratulations!"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uc->userLevel = c.playerLevel;
    // The index of the case, taken from the address difference, spreads the characters over x = 4,
    // 6, 8 and 10 so that none is placed on top of an earlier one.
    Place(c.missionsDone, c.leftOfCatch ? Now() + c.leftOfCatch : 0, {c.leftOfCatch ? "1" : "0"},
          {float(4 + (&c - cases) * 2), 4});
    Tap();
    // All three windows are checked for each case, so a wrong one opening beside the right one
    // fails too.
    for (const char* name : {"SimpleWindow", TaskBarter::kWindowName, "SpeedWindowWithoutBorder"})
      EXPECT_EQ(Shown(name), std::string(name) == c.window) << name;
    if (*c.title) EXPECT_EQ(MessageTitle(), c.title);
    CloseAll();
  }
}

TEST_F(Butterflies, NothingOpensOverAnOpenWindowAndAFriendsCharacterPaysHerFriendBonus) {
  Start();
  Place();
  // Any open window is enough to block the tap; this one has nothing to do with butterflies.
  wm->GetWindow("ConstructWindow")->gameObject()->SetActive(true);
  Tap();
  EXPECT_FALSE(Shown(TaskBarter::kWindowName));
  CloseAll();

  // Set before placing, because the bonus bubble is already expected right after the character is
  // restored.
  app->isFriendWorld = true;
  TaskBarter* guest = Place(0, 0, {"0"}, {10, 4});
  ASSERT_TRUE(guest->needCollect) << "a visitor's bonus bubble";
  ASSERT_NE(guest->RewardBubble(), nullptr);
  const int coins = Held(Stock::COINS);
  Hold(Stock::GUESTFANTASY, 5);
  Tap();
  EXPECT_GT(Held(Stock::COINS), coins) << "the friend bonus of her \"treasure\"";
  EXPECT_FALSE(Shown(TaskBarter::kWindowName));
  app->isFriendWorld = false;
}

TEST_F(Butterflies, ACatchIsReadyOneSecondAfterTheStartWhenItsTimeIsAlmostOrLongGone) {
  struct Case {
    const char* name;
    int left;
  };
  const Case cases[] = {{"one second left", 1}, {"ended while away", -500}, {"ended just now", 0}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskBarter* b = Place(0, Now() + c.left, {"1"}, {float(4 + (&c - cases) * 2), 8});
    // The remaining time never goes below one second: 1, 0 and -500 all give 1, so an overdue
    // catch also finishes through the ordinary countdown.
    EXPECT_EQ(b->productTime, 1);
    // The start is worked back from the end by the recipe's length, so a catch that ended 500
    // seconds ago began 530 seconds ago.
    EXPECT_EQ(b->startTime, b->finishTime - kSilkTime);
    RunSeconds(0.5);
    EXPECT_FALSE(b->needCollect) << "not before the second";
    // Half a second is before the one-second mark; the further 0.7 brings the total to 1.2 and
    // past it.
    RunSeconds(0.7);
    EXPECT_TRUE(b->needCollect);
    ASSERT_NE(b->RewardBubble(), nullptr);
  }
}

TEST_F(Butterflies, ARestoredCatchCountsDownAndItsBubblePaysTheButterflies) {
  Start();
  TaskBarter* b = Place(0, Now() + 5, {"1"});
  EXPECT_TRUE(b->Catching());
  EXPECT_EQ(b->formulaId, std::vector<std::string>{"1"});
  RunSeconds(3);
  EXPECT_FALSE(b->needCollect);
  // The server's clock jumps ahead: the countdown follows it.
  UnixTime::instance()->serverTime += 60;
  // The running countdown takes in the new time on this signal. Two seconds were left, the jump
  // makes the catch overdue, and an overdue catch needs one more second, which the 1.2 below
  // covers.
  UnixTime::OnServerTimeSync().Invoke();
  RunSeconds(1.2);
  ASSERT_TRUE(b->needCollect);
  BonusItem* bubble = b->RewardBubble()->GetComponent<BonusItem>();
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->sidAndCount.at(kBlue), 2) << "the silk net's catch: always two blue morphos";
  // With a bubble waiting, the same tap that would otherwise open a window collects the reward.
  Tap();
  EXPECT_EQ(Held(kBlue), 2);
  EXPECT_FALSE(b->needCollect);
  EXPECT_TRUE(b->formulaId.empty());
  const UnitData& saved = Saved(b);
  // Both an absent and an empty formula count as no catch. One left in the record would bring the
  // catch back at the next load.
  EXPECT_TRUE(!saved.formulaId || saved.formulaId->empty()) << "the record forgets the catch";
}

TEST_F(Butterflies, TheSpeedUpWindowEndsTheCatchAtOnce) {
  Start();
  TaskBarter* b = Place(0, Now() + 100, {"1"});
  Tap();
  ASSERT_TRUE(Shown("SpeedWindowWithoutBorder"));
  auto* speed = wm->GetTyped<SpeedWindowWithoutBorder>("SpeedWindowWithoutBorder");
  EXPECT_EQ(speed->startTime, b->startTime);
  EXPECT_EQ(speed->finishTime, b->finishTime);
  // The catch is ended directly on the character, with about a hundred seconds still to go, so no
  // gems or window buttons are involved.
  b->EndCycle();
  RunFrames(2);
  EXPECT_TRUE(b->needCollect);
  EXPECT_EQ(b->productTime, 0);
  // The stored end moves to the present, so a reload would find the catch finished rather than
  // still running.
  EXPECT_EQ(b->crafted, Now());
  RunSeconds(2);
  EXPECT_EQ(b->RewardBubble() ? 1 : 0, 1) << "one bubble, however the catch ended";
}

TEST_F(Butterflies, TheChestOpensOnlyWithEveryButterflyAndTakesExactlyTheCounts) {
  Start();
  // One mission done means the second of three is on show, which is why the counter reads 2/3.
  TaskBarter* b = Place(1);  // the second mission: two blue morphos and a lemon butterfly
  Hold(kBlue, 5);
  Hold(kLemon, 0);
  Tap();
  ButterflyWindow* w = Win();
  ASSERT_TRUE(Shown(TaskBarter::kWindowName));
  EXPECT_EQ(w->state, ButterflyWindow::CurSateOfButterflyWindow::Quests);
  EXPECT_EQ(w->questCounter->text(), "Mission 2/3");
  ASSERT_EQ(w->Items().size(), 2u);
  EXPECT_TRUE(Wanted(kBlue)->IsEnough());
  EXPECT_EQ(Wanted(kBlue)->haveNeedCountLabel->text(), "5/2");
  EXPECT_FALSE(Wanted(kBlue)->searchButton->activeSelf());
  EXPECT_FALSE(Wanted(kLemon)->IsEnough());
  EXPECT_TRUE(Wanted(kLemon)->searchButton->activeSelf());
  EXPECT_NE(Wanted(kLemon)->haveNeedCountLabel->color(), Wanted(kBlue)->haveNeedCountLabel->color());
  EXPECT_FALSE(w->IsChestAvailable);
  EXPECT_FALSE(w->OpenChestButton->activeSelf());
  // The button is hidden, but the method is called anyway: it has to refuse by itself, not rely on
  // the button.
  w->OnChestClick();
  EXPECT_EQ(b->unitLevel, 1) << "a closed chest pays nothing";

  Hold(kLemon, 1);
  // Whether the chest can be opened is worked out when the tab is filled, so after the stock
  // changes the tab has to be shown again.
  w->SwitchTo(ButterflyWindow::CurSateOfButterflyWindow::Quests);
  ASSERT_TRUE(w->IsChestAvailable);
  const int coins = Held(Stock::COINS);
  w->OnChestClick();
  // From 5 blue and 1 lemon the mission takes 2 and 1, leaving 3 and 0. What is held beyond the
  // price stays in the stock.
  EXPECT_EQ(Held(kBlue), 3);
  EXPECT_EQ(Held(kLemon), 0);
  EXPECT_EQ(Held(Stock::COINS), coins + 100);
  EXPECT_EQ(Held(kGoldNet), 1) << "the second mission's golden net";
  // The mission is finished at once on the character and in the save, though the window goes on
  // showing it for a while. Closing the game during the pause loses nothing.
  EXPECT_EQ(b->unitLevel, 2);
  EXPECT_EQ(Saved(b).level, 2) << "saved";
  EXPECT_EQ(w->ChestSprite->spriteName(), ButterflyWindow::kOpenChest);
  w->OnChestClick();
  EXPECT_EQ(b->unitLevel, 2) << "an opened chest pays once";
  int reports = 0;
  for (const QuestManager::Reported& r : QuestManager::instance()->reported)
    reports += r.controller == "taskbarter" && r.event == "reward" && r.fId == "2955";
  RunSeconds(0.7);
  // The report may come with the click or a moment later, so the list is counted at both times.
  // One report can be counted twice, hence the check for at least one.
  for (const QuestManager::Reported& r : QuestManager::instance()->reported)
    reports += r.controller == "taskbarter" && r.event == "reward" && r.fId == "2955";
  EXPECT_GE(reports, 1);
  // Together with the 0.7 seconds above this makes 3.7, just short of the four-second pause; the
  // next half second takes it to 4.2.
  RunSeconds(3);
  EXPECT_EQ(w->questCounter->text(), "Mission 2/3") << "the next mission only four seconds later";
  RunSeconds(0.5);
  EXPECT_EQ(w->questCounter->text(), "Mission 3/3");
  EXPECT_EQ(w->ChestSprite->spriteName(), ButterflyWindow::kClosedChest);
}

TEST_F(Butterflies, TheLastChestEndsTheChain) {
  Start();
  Place(2);
  Hold(kPeacock, 1);
  Hold(kMoon, 1);
  Tap();
  ButterflyWindow* w = Win();
  ASSERT_TRUE(w->IsChestAvailable);
  w->OnChestClick();
  EXPECT_EQ(barter->unitLevel, 3);
  // Past the four seconds after which the window moves on. With three missions done there is no
  // next one, so it closes instead.
  RunSeconds(4.5);
  EXPECT_FALSE(Shown(TaskBarter::kWindowName)) << "nothing is left to show";
  CloseAll();
  Tap();
  EXPECT_EQ(MessageTitle(), "Congratulations!");
  EXPECT_FALSE(Shown(TaskBarter::kWindowName));
}

TEST_F(Butterflies, TheBuyButtonPricesOnlyTheMissingNets) {
  struct Case {
    const char* name;
    int nets;
    int gems;
    bool buyShown;
    int price;         // shown
    int gemsAfter;     // after a press
    int netsAfter;
    bool bankOpens;
  };
  // The recipe needs two nets at three gems each. Holding one leaves one to buy, so 20 gems become
  // 17. With 5 gems the price of 6 is out of reach: nothing is spent and the bank opens.
  const Case cases[] = {
      {"none held", 0, 20, true, 2 * kSilkPrice, 20 - 2 * kSilkPrice, 2, false},
      {"one held", 1, 20, true, kSilkPrice, 20 - kSilkPrice, 2, false},
      {"enough held", 2, 20, false, 0, 20, 2, false},
      {"too few gems", 0, 5, true, 2 * kSilkPrice, 5, 0, true},
  };
  Start();
  Place();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hold(kSilkNet, c.nets);
    Hold(Stock::GEMS, c.gems);
    Tap();
    Win()->OnCathingSwitch();
    ButterflyNetItem* row = Row(kSilkNet);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->buyButton->activeSelf(), c.buyShown);
    EXPECT_EQ(row->collectButton->activeSelf(), !c.buyShown);
    if (c.buyShown) EXPECT_EQ(row->buyPriceLabel->text(), std::to_string(c.price));
    // The bank counts its openings over the whole run, so only the difference made by this press
    // is compared.
    const int banks = BankWindowSpecial::instance()->opened;
    // Pressed in every case, even where the button is hidden, to show that having enough nets buys
    // nothing.
    row->BuyMaterials();
    RunFrames(2);
    EXPECT_EQ(Held(Stock::GEMS), c.gemsAfter);
    EXPECT_EQ(Held(kSilkNet), c.netsAfter);
    EXPECT_EQ(BankWindowSpecial::instance()->opened - banks, c.bankOpens ? 1 : 0);
    if (c.bankOpens) EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, "Gems");
    EXPECT_EQ(Shown(TaskBarter::kWindowName), !c.bankOpens);
    CloseAll();
  }
  ButterflyNetItem* gold = nullptr;
  Tap();
  Win()->OnCathingSwitch();
  gold = Row(kGoldNet);
  ASSERT_NE(gold, nullptr);
  EXPECT_FALSE(gold->buyButton->activeSelf()) << "the golden net is not sold";
  EXPECT_EQ(gold->timeLabel->text(), "2 min ");
}

TEST_F(Butterflies, EnergyNetsOpenTheEnergyPurchase) {
  Start();
  json::object& recipe = Entry().as_object()["formula"].as_object()["1"].as_object();
  const json::value kept = recipe["require"];
  // The first recipe now asks for four energy instead of nets. This happens before the character
  // is placed and the rows are built, so they show the changed requirement.
  recipe["require"] = json::object{{"2", 4}};
  Place();
  Hold(Stock::GEMS, 50);
  Hold(Stock::FANTASY, 0);
  Tap();
  Win()->OnCathingSwitch();
  ButterflyNetItem* row = Row(Stock::FANTASY);
  ASSERT_NE(row, nullptr);
  row->BuyMaterials();
  RunFrames(2);
  EXPECT_TRUE(Shown("PurchaseWindow"));
  EXPECT_EQ(Held(Stock::GEMS), 50) << "nothing bought here";
  recipe["require"] = kept;
}

TEST_F(Butterflies, StartTakesTheNetsAndRunsTheRecipeByTheServerClock) {
  Start();
  TaskBarter* b = Place();
  Hold(kSilkNet, 3);
  Tap();
  Win()->OnCathingSwitch();
  ButterflyNetItem* row = Row(kSilkNet);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->collectButton->activeSelf());
  // Read before the press, since the end of the catch is counted from that moment: a start at 1000
  // must give 1030, both on the character and in the record.
  const int now = Now();
  row->OnCollectBttnClick();
  RunFrames(2);
  EXPECT_EQ(Held(kSilkNet), 1);
  EXPECT_FALSE(Shown(TaskBarter::kWindowName));
  EXPECT_EQ(b->formulaId, std::vector<std::string>{"1"});
  EXPECT_EQ(b->crafted, now + kSilkTime);
  EXPECT_TRUE(b->Catching());
  EXPECT_EQ(Saved(b).crafted, now + kSilkTime);
}

TEST_F(Butterflies, TheSearchLightsTheNetThatGivesTheButterflyMostOften) {
  struct Case {
    const char* name;
    int butterfly;
    int lit;  // 0: none
  };
  // The lemon butterfly: 50 in the silk net's catch, 60 in the golden one's.
  const Case cases[] = {{"blue morpho", kBlue, kSilkNet},
                        {"lemon butterfly", kLemon, kGoldNet},
                        {"moon moth", kMoon, kGoldNet},
                        {"a butterfly no net catches", 10, 0}};
  Start();
  Place();
  Tap();
  ButterflyWindow* w = Win();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w->SwitchTo(ButterflyWindow::CurSateOfButterflyWindow::Quests);
    w->LightButterflyNetItem(0);  // the missions tab lists no nets: nothing to light
    w->SwitchTo(ButterflyWindow::CurSateOfButterflyWindow::Catching);
    w->LightButterflyNetItem(c.butterfly);
    // Both rows are checked each time, so a light left over from the previous case would show up
    // as a failure.
    for (int net : {kSilkNet, kGoldNet}) EXPECT_EQ(Row(net)->Shining(), net == c.lit) << net;
  }
  // From a short item of the missions tab.
  w->SwitchTo(ButterflyWindow::CurSateOfButterflyWindow::Quests);
  Hold(kBlue, 0);
  // The tab is filled again after the stock drops to 0, so the item is short when its search is
  // pressed.
  w->SwitchTo(ButterflyWindow::CurSateOfButterflyWindow::Quests);
  ASSERT_NE(Wanted(kBlue), nullptr);
  Wanted(kBlue)->HelpButtonClick();
  EXPECT_EQ(w->state, ButterflyWindow::CurSateOfButterflyWindow::Catching);
  EXPECT_TRUE(Row(kSilkNet)->Shining());
}

TEST_F(Butterflies, AnEntryWithRecipesButNoMissionsLeavesTheWindowUnfilled) {
  Start();
  json::object& entry = Entry().as_object();
  const json::value kept = entry["mission"];
  // Removed before the character is placed, so she has recipes to offer but no mission to show.
  entry.erase("mission");
  Place();
  ButterflyWindow* w = Win();
  w->gameObject()->SetActive(true);
  app->pickedUnit = eng::Handle<eng::GameObject>(barter->gameObject());
  // Called directly rather than through a tap, to reach the window's own check. It must give up
  // before it keeps the character or creates any rows, so nothing is left to clear.
  w->Initialization("2955", barter);
  EXPECT_EQ(w->taskBarter, nullptr);
  EXPECT_TRUE(w->objectsToClear.empty());
  entry["mission"] = kept;
}

TEST_F(Butterflies, TheSpawnManagerCountsHer) {
  Start();
  Place();
  ASSERT_EQ(manager->spawners.front()->spawnedUnits.size(), 1u);
  // The whole unit is destroyed from its root, as the barter is only a child. The frames after it
  // let the destruction take effect and reach the spawner's list.
  eng::Destroy(barter->replace()->Root());
  RunFrames(2);
  EXPECT_TRUE(manager->spawners.front()->spawnedUnits.empty());
}

TEST_F(Butterflies, APressOnARowShowsItsItemsTipForAMinute) {
  struct Case {
    const char* name;
    int net;
    bool description;
  };
  // Energy, coins and gems are only named.
  const Case cases[] = {{"a net", kSilkNet, true}, {"energy", Stock::FANTASY, false}};
  Start();
  json::object& recipe = Entry().as_object()["formula"].as_object()["2"].as_object();
  const json::value kept = recipe["require"];
  // Only the second recipe is turned into an energy one. The first keeps its silk net, so one
  // window offers both kinds of row.
  recipe["require"] = json::object{{"2", 4}};
  Place();
  Tap();
  Win()->OnCathingSwitch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolTipManager* tips = ToolTipManager::instance();
    // The general display time is set to something clearly different, so a tip lasting a minute
    // can only have got that from the row.
    tips->setShowTime(5);
    Row(c.net)->OnPress(true);
    RunFrames(2);
    ASSERT_TRUE(tips->TipRef() && tips->TipRef()->labelText);
    EXPECT_NEAR(tips->TipRef()->lifeTime, ButterflyRow::kTipSeconds, 0.5) << "a minute, not the usual 20 s";
    const std::string text = tips->TipRef()->labelText->text();
    const std::string description = StorageText(std::to_string(c.net), "description");
    EXPECT_NE(text.find(StorageText(std::to_string(c.net), "title")), std::string::npos) << text;
    EXPECT_EQ(text.find(description) != std::string::npos, c.description) << text;
    // The tip is hidden and given two frames to go, so the next case cannot read this one's text.
    tips->HideToolTip();
    RunFrames(2);
  }
  recipe["require"] = kept;
}

TEST_F(Butterflies, TheDevelopersKeyStartsACatchWithoutNetsOnlyInADeveloperBuild) {
  Start();
  TaskBarter* b = Place();
  Hold(kSilkNet, 0);
  // The player's build comes first on purpose: once the developer's key has started a catch, a
  // press that does nothing could no longer be told apart.
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "developer build" : "player's build");
    eng::Build::setDebugBuild(debug);
    eng::Input::PushKey(eng::Key::K, true);
    RunFrames(1);
    eng::Input::PushKey(eng::Key::K, false);
    RunFrames(1);
    EXPECT_EQ(b->Catching(), debug);
  }
  EXPECT_EQ(b->formulaId, std::vector<std::string>{"1"});
  // Still zero after a catch has started, so the key neither needs nets nor takes any.
  EXPECT_EQ(Held(kSilkNet), 0);
}

TEST_F(Butterflies, TheWindowsTabsAsTheyShow) {
  Start();
  Place();
  // Two blue morphos are all the first mission asks for, so the picture shows the chest ready to
  // open.
  Hold(kBlue, 2);
  Tap();
  ButterflyWindow* w = Win();
  ASSERT_TRUE(w->IsChestAvailable);
  // The window alone over the sky: the island's own units would make every picture differ.
  for (Island* i : eng::FindObjectsOfType<Island>()) i->gameObject()->SetActive(false);
  RunSeconds(1);
  ExpectFrameMatchesGolden("butterfly_missions_chest", 720, 1280);
  w->SwitchTo(ButterflyWindow::CurSateOfButterflyWindow::Catching);
  // The moon moth lights the golden net's row, so the second picture covers the highlight as well
  // as the list.
  w->LightButterflyNetItem(kMoon);
  RunFrames(3);
  ExpectFrameMatchesGolden("butterfly_catching_lit_net", 720, 1280);
}

}  // namespace
}  // namespace sky::test
