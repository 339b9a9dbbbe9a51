// The expedition window: the prices of missing materials and the chance bars, picking heroes onto
// the stands by tap and drop, the go button, buying what is missing, the start of an expedition,
// the running room's view with its speed-up, and the first expedition's finger tip.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/app.h"
#include "core/templates_manager.h"
#include "den_fixture.h"
#include "engine/json.h"
#include "engine/particles/particles.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/purchase_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/window_manager.h"
#include "workers/instance.h"
#include "workers/instance_hero.h"
#include "workers/instance_item.h"
#include "workers/instance_manager.h"
#include "workers/instance_room_data.h"
#include "workers/instance_tutorial.h"
#include "workers/instance_window.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// House 243: room 2431 takes two heroes, one relic stone (2417, 4 gems each) and two ropes (2418,
// 3 gems each); it may bring a relic (2435: prince 30, princess 50), a map (2436: princess 70) and a
// crown (2437: 60 + 50, certain with both). The tutorial room 2432 takes one hero and nothing else.
constexpr std::string_view kWindowEntries = R"({
  "162": {"type": "Character", "title": "Prince", "area": {"w": "1", "h": "1"}},
  "163": {"type": "Character", "title": "Princess", "area": {"w": "1", "h": "1"}},
  "243": {"type": "Missionhouse", "title": "Tower", "land": "81", "rooms": ["2431", "2432"]},
  "2431": {"type": "Missionroom", "time": "7200", "count": "2", "require": {"2417": "1", "2418": "2"},
           "outs": {"2435": "1", "2436": "2", "2437": "1"}},
  "2432": {"type": "Missionroom", "time": "60", "count": "1", "require": {}, "outs": {"2435": "1"}},
  "2417": {"type": "Material", "title": "Stone", "price": {"5": "4"}},
  "2418": {"type": "Material", "title": "Rope", "price": ["3"]},
  "2435": {"type": "Material", "title": "Relic", "personages": {"162": 30, "163": 50}},
  "2436": {"type": "Material", "title": "Map", "personages": {"163": 70}},
  "2437": {"type": "Material", "title": "Crown", "personages": {"162": 60, "163": 50}}
})";

// These repeat the sids from the entries above, so a change there has to be made here too. Load
// chooses between the two rooms: a finished quest "36" gives 2431, an open one 2432.
constexpr int kWindowRoom = 2431, kWindowTutorialRoom = 2432;

// Shared steps of the window tests. A test calls Load, sets the stock it needs, then places a
// House and opens its window, since the price and the shortage are checked straight after opening.
// The static helpers read the window's state as plain values that can be compared.
class InstanceWindowTest : public DenTest {
 protected:
  void SetUp() override {
    DenTest::SetUp();
    eng::RegisterParticleComponents();  // the go button's sparks
    json::value config = *eng::json::parse(*eng::Resources::LoadText("dataJSON/game"));
    const json::value entries = *eng::json::parse(kWindowEntries);
    // Merges the entries into the fixture's own storage instead of replacing it. An entry with the
    // same sid is overwritten, the others stay.
    for (const auto& [sid, entry] : entries.as_object()) config.as_object()["storage"].as_object()[sid] = entry;
    // The merged config goes back as text under the same name, so this has to happen before Load
    // builds the island. Load is left to the tests because they choose the quest state.
    eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
  }
  // The island with the expedition window; quest "36" finished (the regular room) unless TUTORIAL.
  void Load(bool tutorial = false) {
    LoadIsland();
    wm->allWindows["InstanceWindow"] = "Windows/InstanceWindow";
    TemplatesManager::instance()->instanceSample = "Templates/InstanceSample";
    TemplatesManager::instance()->FingerTipTemplateUI = "Hud/FingerSlideUI";
    QuestManager* q = QuestManager::instance();
    if (!q) q = eng::GameObject::Create("QuestManager")->AddComponent<QuestManager>();
    // An open quest "36" selects the tutorial room, a finished one the regular room. The two
    // states live in different places: open quests in the quest manager, finished ones in the
    // user's quest data.
    if (tutorial)
      q->openQuests.Set("36", {});
    else
      uc->questData.Set("36", "{}");
    RunFrames(1);
  }
  // Places an idle house of sid 243 at cell 3, 3. The tutorial component is added before the house
  // is restored, and only on request, so the other tests run without the finger.
  Instance* House(bool withTutorial = false) {
    eng::GameObject* go = BareUnit("243");
    auto* house = go->AddComponent<Instance>();
    house->sid = "243";
    if (withTutorial) go->AddComponent<InstanceTutorial>();
    eng::Handle<Instance> h(house);
    RestoreBare(go, "243", {3, 3}, 0, 0, 0, "", false);
    return h.get();
  }
  // Opens the window the way a player does, by picking the house and clicking it, then runs a
  // frame. ASSERT macros cannot be used in a function that returns a value, so a failure here is
  // only recorded and the callers check the pointer again before using it.
  InstanceWindow* Open(Instance* house) {
    Pick(house->gameObject());
    house->Clicked();
    RunFrames(1);
    InstanceWindow* w = wm->instanceWindow();
    EXPECT_TRUE(w && w->isShown()) << "the window opens";
    return w;
  }
  // Finds a hero's card by sid. It returns null when the window has no such card, and most callers
  // use the result unchecked, so ask for 162 or 163 only.
  static InstanceHero* Card(InstanceWindow* w, int sid) {
    for (InstanceHero* c : w->Heroes)
      if (c && c->sid == sid) return c;
    return nullptr;
  }
  // Finds a reward by its material sid among the window's outsItems, or null. It serves the idle
  // and the running view alike.
  static InstanceItem* Reward(InstanceWindow* w, int sid) {
    for (InstanceItem* i : w->outsItems)
      if (i && i->sid == sid) return i;
    return nullptr;
  }
  static std::string Look(InstanceWindow* w) { return w->goButtonSprite->spriteName(); }
  // The hero on each shown stand (0 for a free one).
  static std::vector<int> Stands(InstanceWindow* w) {
    std::vector<int> out;
    // A stand is shown or hidden through its parent object, so hidden stands add nothing to the
    // list. A room for two heroes gives two elements even though the window holds a third stand,
    // and {162, 0} means the prince on the first and the second free.
    for (InstanceHeroStand* s : w->heroStands)
      if (s->gameObject()->parent()->activeSelf()) out.push_back(s->instanceHero ? s->instanceHero->sid : 0);
    return out;
  }
  // Exactly what room 2431 requires, with nothing to spare: one stone and two ropes.
  void HaveMaterials() {
    stock->SetStockValue(2417, 1);
    stock->SetStockValue(2418, 2);
  }
};

TEST(InstanceRules, ThePriceOfWhatIsMissing) {
  struct Case {
    const char* name;
    int sid, need, held, price, gems;
  };
  // Energy, sid 2, ignores the price column and costs 2 gems for each started 50: 120 missing
  // makes three parts, so 6 gems, and 51 makes two, so 4. Other items cost the missing count times
  // their price: 5 needed and 2 held at 3 gems gives 9. Holding enough or more costs nothing,
  // never a negative sum.
  const Case cases[] = {
      {"120 energy missing", 2, 120, 0, 0, 6},
      {"50 energy missing", 2, 50, 0, 0, 2},
      {"51 energy missing", 2, 60, 9, 0, 4},
      {"energy held in full", 2, 50, 50, 0, 0},
      {"energy held beyond", 2, 50, 80, 0, 0},
      {"an item held short", 2418, 5, 2, 3, 9},
      {"an item held in full", 2418, 5, 5, 3, 0},
      {"an item not held", 2418, 5, 0, 3, 15},
  };
  for (const Case& c : cases)
    EXPECT_EQ(instance_rules::MaterialPrice(c.sid, c.need, c.held, c.price), c.gems) << c.name;
}

TEST(InstanceRules, TheChanceBarsFillAndColour) {
  const eng::Color red{240 / 255.f, 50 / 255.f, 10 / 255.f, 170 / 255.f};
  const eng::Color orange{240 / 255.f, 150 / 255.f, 10 / 255.f, 170 / 255.f};
  const eng::Color green{60 / 255.f, 180 / 255.f, 20 / 255.f, 170 / 255.f};
  struct Case {
    float chance, fill;
    eng::Color colour;
  };
  // The cases sit on both sides of each limit. Up to 15 the bar gets ten points extra, so even 0
  // shows a strip of 0.10; from 80 it loses ten, so 100 fills 0.90; between them the fill is the
  // chance itself. The colour has its own limits, orange from 35 and green from 75.
  const Case cases[] = {
      {0, 0.10f, red},     {15, 0.25f, red},    {16, 0.16f, red},    {34, 0.34f, red},
      {35, 0.35f, orange}, {69, 0.69f, orange}, {70, 0.70f, orange}, {74, 0.74f, orange},
      {75, 0.75f, green},  {79, 0.79f, green},  {80, 0.70f, green},  {100, 0.90f, green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chance);
    EXPECT_NEAR(instance_rules::ChanceFill(c.chance), c.fill, 1e-5);
    const eng::Color got = instance_rules::ChanceColour(c.chance);
    EXPECT_NEAR(got.r, c.colour.r, 1e-5);
    EXPECT_NEAR(got.g, c.colour.g, 1e-5);
    EXPECT_NEAR(got.a, c.colour.a, 1e-5);
  }
}

TEST_F(InstanceWindowTest, TheRoomAsOffered) {
  Load();
  // One rope of two and no stone: the window has to ask for 1 x 4 + 1 x 3 = 7 gems, and not for
  // the full 4 + 6.
  stock->SetStockValue(2417, 0);
  stock->SetStockValue(2418, 1);
  Instance* house = House();
  InstanceWindow* w = Open(house);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->room, kWindowRoom);
  EXPECT_EQ(w->personageLimit, 2);
  EXPECT_EQ(w->instanceTitle->text(), "Tower");
  // The room's 7200 seconds are two hours. Only the first five characters are compared, so the
  // rest of the label is left open.
  EXPECT_EQ(w->needTimeLabel->text().substr(0, 5), "02:00");
  EXPECT_EQ(Stands(w), (std::vector<int>{0, 0})) << "the third stand is hidden";
  // The size is asserted first because the next lines index into the list. The items come in the
  // order of the room's "require".
  ASSERT_EQ(w->requireItems.size(), 2u);
  EXPECT_EQ(w->requireItems[0]->requireLabel->text(), "0/1");
  EXPECT_EQ(w->requireItems[1]->requireLabel->text(), "1/2");
  EXPECT_TRUE(w->requireItems[0]->helpBttn->activeSelf()) << "short: the help button";
  EXPECT_EQ(w->requireItems[0]->GetPrice(), 4) << "a stone not held";
  EXPECT_EQ(w->requireItems[1]->GetPrice(), 3) << "one rope short";
  EXPECT_TRUE(w->notEnough);
  EXPECT_EQ(w->materialsBuyPrice, 7);
  EXPECT_EQ(w->buyButtonPriceLabel->text(), "7");
  EXPECT_TRUE(w->buttons[1]->activeSelf()) << "the buy button";
  EXPECT_FALSE(w->buttons[0]->activeSelf());
  ASSERT_EQ(w->outsItems.size(), 3u);
  for (InstanceItem* i : w->outsItems) {
    EXPECT_EQ(i->chanceToGet, 0) << "nobody picked yet";
    // A chance of 0 still fills a tenth of the bar, by the rule for low chances tested above.
    EXPECT_NEAR(i->chanceSprite->fillAmount(), 0.1f, 1e-5);
  }
  EXPECT_EQ(Look(w), InstanceWindow::kGreyButton);
  EXPECT_EQ(w->goButtonLabel->text(), "flash:1393581021929") << "the go button's caption key";
}

// Picking: the first free stand, the first stand again when all are full, a named stand, a tap on
// a stand; the chances and the go button follow.
TEST_F(InstanceWindowTest, HeroesGoOnTheStandsAndTheButtonLights) {
  Load();
  // With the materials in stock, the button's changes below come from the number of heroes alone.
  HaveMaterials();
  InstanceWindow* w = Open(House());
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->notEnough);
  EXPECT_FALSE(w->buttons[1]->activeSelf()) << "nothing to buy";
  InstanceHero* prince = Card(w, 162);
  InstanceHero* princess = Card(w, 163);
  ASSERT_TRUE(prince && princess);
  prince->OnClick();
  EXPECT_EQ(Stands(w), (std::vector<int>{162, 0}));
  EXPECT_TRUE(prince->isPicked);
  EXPECT_EQ(Reward(w, 2435)->chanceToGet, 30);
  EXPECT_EQ(Look(w), InstanceWindow::kGreyButton) << "one hero of two";
  // The second tap must neither add the prince again nor send him back. Leaving a stand takes a
  // tap on the stand itself.
  prince->OnClick();
  EXPECT_EQ(w->personages, (std::vector<int>{162})) << "a picked card takes no second tap";
  princess->OnClick();
  EXPECT_EQ(Stands(w), (std::vector<int>{162, 163}));
  // The chances of the picked heroes add up: 30 + 50 for the relic. The crown's 60 + 50 = 110 is
  // cut to 100.
  EXPECT_EQ(Reward(w, 2435)->chanceToGet, 80);
  EXPECT_EQ(Reward(w, 2437)->chanceToGet, 100) << "capped";
  EXPECT_EQ(Look(w), InstanceWindow::kLitButton);
  EXPECT_TRUE(w->goBttnActive);
  EXPECT_TRUE(w->startButtonParticles->activeSelf());
  // A tap on the second stand sends the princess back: grey again.
  w->heroStands[1]->OnClick();
  EXPECT_EQ(Stands(w), (std::vector<int>{162, 0}));
  EXPECT_FALSE(princess->isPicked);
  EXPECT_EQ(w->personages, (std::vector<int>{162}));
  // The map's 70 came from the princess alone, so it falls straight back to 0 when she leaves.
  EXPECT_EQ(Reward(w, 2436)->chanceToGet, 0);
  EXPECT_EQ(Look(w), InstanceWindow::kGreyButton);
  EXPECT_FALSE(w->startButtonParticles->activeSelf());
  // Dropped on the first stand by name, she takes the prince's place.
  princess->OnPress(true);
  EXPECT_TRUE(princess->isUp);
  princess->OnPress(false);
  princess->OnDragDropRelease(w->heroStands[0]->gameObject()->parent());
  EXPECT_EQ(Stands(w), (std::vector<int>{163, 0}));
  EXPECT_FALSE(prince->isPicked);
  EXPECT_EQ(w->personages, (std::vector<int>{163}));
  // Closing forgets the picks.
  w->CloseWindow();
  RunFrames(1);
  // This is a new house with a new window pointer; the cards fetched above belong to the earlier
  // opening and are not used again.
  w = Open(House());
  EXPECT_TRUE(w->personages.empty());
  EXPECT_EQ(Stands(w), (std::vector<int>{0, 0}));
}

TEST_F(InstanceWindowTest, WithOneStandASecondHeroTakesThePlace) {
  // The quest is open, so the room has one stand and requires no materials. No stock is set for
  // that reason.
  Load(true);
  InstanceWindow* w = Open(House());
  ASSERT_TRUE(w);
  EXPECT_EQ(w->room, kWindowTutorialRoom);
  EXPECT_EQ(Stands(w), (std::vector<int>{0}));
  Card(w, 162)->OnClick();
  EXPECT_EQ(Look(w), InstanceWindow::kLitButton) << "no materials, one hero";
  // With no free stand left, the newcomer replaces the hero on the first one. The prince's card
  // must be released too, and the button stays lit because the room is still full.
  Card(w, 163)->OnClick();
  EXPECT_EQ(Stands(w), (std::vector<int>{163}));
  EXPECT_EQ(w->personages, (std::vector<int>{163}));
  EXPECT_FALSE(Card(w, 162)->isPicked);
  EXPECT_EQ(Look(w), InstanceWindow::kLitButton);
}

// A hero the player does not own carries a lock; dropped on a stand it leads to the shop, and a tap
// picks nothing.
TEST_F(InstanceWindowTest, AHeroNotOwnedLeadsToTheShop) {
  Load();
  auto& roster = uc->openCharacters.GetOpenCharacters();
  // The roster is held by reference, so this takes the princess from the user's own data. It is
  // done before the window opens, so her card is shown as not owned from the start.
  std::erase_if(roster, [](const auto& c) { return c._SID == 163; });
  InstanceWindow* w = Open(House());
  ASSERT_TRUE(w);
  InstanceHero* princess = Card(w, 163);
  EXPECT_FALSE(princess->isPersBuyed);
  EXPECT_TRUE(princess->lockObj->activeSelf());
  princess->OnClick();
  EXPECT_TRUE(w->personages.empty()) << "a tap picks nothing";
  princess->OnPress(true);
  princess->OnDragDropRelease(w->heroStands[0]->gameObject()->parent());
  RunFrames(1);
  EXPECT_TRUE(w->personages.empty());
  EXPECT_FALSE(w->isShown()) << "the window makes way for the shop";
  EXPECT_TRUE(princess->lockObj->activeSelf());
}

TEST_F(InstanceWindowTest, BuyingTopsUpWhatIsMissing) {
  struct Case {
    const char* name;
    int gems;
    bool bought;
  };
  // The missing materials cost 7 gems, as in the test of the offered room. With 10 gems 3 remain;
  // with 6, one short, the purchase must change neither gems nor materials, with no partial
  // buying.
  const Case cases[] = {{"enough gems", 10, true}, {"short of gems", 6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    stock->SetStockValue(Stock::GEMS, c.gems);
    stock->SetStockValue(2417, 0);
    stock->SetStockValue(2418, 1);
    InstanceWindow* w = Open(House());
    ASSERT_TRUE(w);
    // The bank's counter is read before the purchase and compared afterwards, so openings from an
    // earlier case do not count.
    const int banks = BankWindowSpecial::instance()->opened;
    w->Buy();
    RunFrames(1);
    EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), c.bought ? c.gems - 7 : c.gems);
    EXPECT_EQ(stock->GetMaterialCount(2417), c.bought ? 1 : 0);
    EXPECT_EQ(stock->GetMaterialCount(2418), c.bought ? 2 : 1);
    EXPECT_EQ(w->notEnough, !c.bought);
    EXPECT_EQ(w->buttons[1]->activeSelf(), !c.bought);
    if (c.bought) {
      EXPECT_EQ(w->requireItems[1]->requireLabel->text(), "2/2");
      EXPECT_FALSE(w->requireItems[0]->helpBttn->activeSelf());
    } else {
      EXPECT_GT(BankWindowSpecial::instance()->opened, banks) << "the bank opens instead";
    }
    // SetUp runs once per test and not once per case, so the scene is loaded anew here before the
    // next case calls Load and places its own house.
    eng::SceneManager::LoadScene("81");
    RunFrames(1);
  }
}

TEST_F(InstanceWindowTest, GoSendsThePickedHeroesWithTheMaterials) {
  Load();
  HaveMaterials();
  // Five ropes are more than the room needs, so the 3 left at the end show that the start takes
  // the required 2 and not the whole stock.
  stock->SetStockValue(2418, 5);
  Instance* house = House();
  InstanceWindow* w = Open(house);
  ASSERT_TRUE(w);
  // A grey press starts nothing.
  w->Click();
  EXPECT_FALSE(house->roomData);
  // The princess is tapped first on purpose. The expedition and the bubble must keep the order of
  // picking, {163, 162}, and not sort by sid.
  Card(w, 163)->OnClick();
  Card(w, 162)->OnClick();
  w->Click();
  RunFrames(1);
  ASSERT_TRUE(house->roomData) << "the expedition runs";
  EXPECT_EQ(house->roomData->roomSid, kWindowRoom);
  EXPECT_EQ(house->roomData->finishTime, kDenT0 + 7200);
  EXPECT_EQ(house->roomData->personagesSids, (std::vector<int>{163, 162}));
  EXPECT_TRUE(uc->openCharacters.CheckBusy(162) && uc->openCharacters.CheckBusy(163));
  EXPECT_EQ(stock->GetMaterialCount(2417), 0);
  EXPECT_EQ(stock->GetMaterialCount(2418), 3);
  EXPECT_FALSE(w->isShown());
  // Running expeditions are looked up by the room's sid, not by the house's.
  EXPECT_TRUE(InstanceManager::instance()->instanceData.contains(kWindowRoom));
  ASSERT_TRUE(house->Bubble());
  EXPECT_EQ(house->Bubble()->personages, (std::vector<int>{163, 162}));
}

// A running room: the time left, the heroes on the way, the certain and possible rewards; an idle
// room's window is not closed by the clock.
TEST_F(InstanceWindowTest, TheRunningRoomCountsDown) {
  Load();
  Instance* house = House();
  InstanceWindow* idle = Open(house);
  ASSERT_TRUE(idle);
  // Raises the time sync event by hand. The idle window has to survive both this and the two
  // seconds that follow, because it has no finish time to reach.
  UnixTime::OnServerTimeSync()();
  RunSeconds(2);
  EXPECT_TRUE(idle->isShown()) << "an idle room stays open";
  idle->CloseWindow();
  RunFrames(1);

  // The finish is counted from the current time, not from kDenT0, since seconds have already
  // passed in this test. Six seconds leave room for a check halfway and one after the end.
  house->Go({kWindowRoom, Unit::Now() + 6, {162, 163}});
  InstanceWindow* w = Open(house);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->full->activeSelf());
  EXPECT_FALSE(w->empty->activeSelf());
  EXPECT_TRUE(w->buttons[0]->activeSelf());
  EXPECT_FALSE(w->partToSpeed->activeSelf()) << "no speed-up without the help";
  EXPECT_EQ(w->decorHeroesGrid->children().size(), 2u) << "the heroes on the way";
  ASSERT_EQ(w->outputFullWindList.size(), 3u);
  // With both heroes away the crown reaches 100 and goes to the certain rewards. The relic at 80
  // and the map at 70 stay among the possible ones.
  EXPECT_EQ(w->output100Grid->children().size(), 1u) << "the crown comes for sure";
  EXPECT_EQ(w->maybeGrid->children().size(), 2u);
  EXPECT_EQ(Reward(w, 2435)->chanceToGet, 80);
  RunSeconds(3);
  EXPECT_TRUE(w->isShown());
  // About three seconds are left. The last digit is not compared, so a frame more or less does not
  // fail the test.
  EXPECT_EQ(w->leftTimeLabel->text().substr(0, 7), "00:00:0") << "counting down";
  // Three and four seconds make seven, past the six the expedition lasts.
  RunSeconds(4);
  EXPECT_FALSE(w->isShown()) << "the window closes when the time is up";
}

TEST_F(InstanceWindowTest, TheSpeedUpFromTheHelp) {
  struct Case {
    const char* name;
    int gems;
    bool endedMeanwhile;
    int gemsAfter;
    bool listed;
  };
  // A speed-up costs one gem and puts the house on the finished list. Without a gem nothing
  // changes. If the expedition ended while the window was open, the gem is kept and the house,
  // already listed, must not be listed twice.
  const Case cases[] = {
      {"a gem", 3, false, 2, true},
      {"no gem", 0, false, 0, false},
      {"ended meanwhile", 3, true, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    stock->SetStockValue(Stock::GEMS, c.gems);
    Instance* house = House();
    house->Go({kWindowRoom, kDenT0 + 100, {162}});
    // This has to be set before the window opens; without it the speed-up part stays hidden, as
    // the test of the running room shows.
    house->comeFromHelp = true;
    InstanceWindow* w = Open(house);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->partToSpeed->activeSelf());
    InstanceManager* m = InstanceManager::instance();
    if (c.endedMeanwhile) {
      // Ends the expedition and lists the house behind the open window's back, so that Speed meets
      // a room that is already finished.
      house->EndCycle();
      m->ShowInstanceButton(house->sid);
    }
    w->Speed();
    RunFrames(1);
    EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), c.gemsAfter);
    // Holds for the three cases because only the one without gems leaves the expedition running.
    EXPECT_EQ(house->needCollect, c.gems > 0);
    EXPECT_EQ(static_cast<int>(std::count(m->listOfFinishedInst.begin(), m->listOfFinishedInst.end(), 243)),
              c.listed ? 1 : 0)
        << "listed once";
    eng::SceneManager::LoadScene("81");
    RunFrames(1);
  }
}

// The first expedition's finger: shown at the first opening, gone for good at a card's press, after
// the quest "36", or on a busy house.
TEST_F(InstanceWindowTest, TheFingerTipOfTheFirstExpedition) {
  struct Case {
    const char* name;
    bool questDone, busy, press;
    bool shownAfter;
  };
  const Case cases[] = {
      {"quest open: it stays", false, false, false, true},
      {"quest finished: it comes and goes", true, false, false, false},
      {"a card pressed", false, false, true, false},
      {"a busy house", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pass key is kept in the preferences and outlives the scene. Left over from an earlier
    // case, it would keep the finger from showing in this one.
    eng::Prefs::DeleteKey(InstanceTutorial::kPassKey);
    Load(!c.questDone);
    Instance* house = House(true);
    if (c.busy) house->Go({kWindowTutorialRoom, kDenT0 + 100, {162}});
    InstanceWindow* w = Open(house);
    ASSERT_TRUE(w);
    auto* tutorial = house->GetComponent<InstanceTutorial>();
    if (c.press) {
      ASSERT_TRUE(tutorial && tutorial->tip) << "the finger shows";
      Card(w, 162)->OnPress(true);  // held, not released
    }
    RunFrames(1);
    // The component is fetched again after the frame because it may have been removed in the
    // meantime, which would leave the earlier pointer dangling.
    tutorial = house->GetComponent<InstanceTutorial>();
    const bool shown = tutorial && tutorial->tip;
    EXPECT_EQ(shown, c.shownAfter);
    // The key and the finger must agree: 0, the value of a missing key, while the tip is still
    // due, and 1 once it has been passed.
    EXPECT_EQ(eng::Prefs::GetInt(InstanceTutorial::kPassKey), c.shownAfter ? 0 : 1);
    if (shown) {
      const eng::GameObject* tip = tutorial->tip.get();
      EXPECT_EQ(tip->parent(), w->gameObject());
      EXPECT_NEAR(tip->localPosition().x, -273, 1e-3);
      EXPECT_NEAR(tip->localPosition().y, 123, 1e-3);
    }
    eng::SceneManager::LoadScene("81");
    RunFrames(1);
  }
  // Once passed, a later scene shows nothing.
  Load(true);
  // The key is not deleted here: it is still 1 from the busy house, the last case above. The quest
  // is open again, so the key alone holds the finger back.
  Instance* house = House(true);
  RunFrames(1);
  EXPECT_FALSE(house->GetComponent<InstanceTutorial>()) << "gone at its first frame";
  Open(house);
  EXPECT_EQ(eng::Prefs::GetInt(InstanceTutorial::kPassKey), 1);
}

}  // namespace
}  // namespace sky::test
