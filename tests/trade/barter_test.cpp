// The barter: the partner's time on the island, its tap, its quest mark and spawner, and its window
// of swaps (row order, a swap, the broken entries), with the window drawn against a stored picture.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <sstream>

#include "support/help_searches.h"
#include "core/app.h"
#include "core/lang.h"
#include "core/templates_manager.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/particles/particles.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "progression/helper.h"
#include "quests/daily_quest_sample.h"
#include "quests/quest_manager.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "trade/barter.h"
#include "trade/barter_window.h"
#include "trade_fixture.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/spawn_manager.h"
#include "world/island.h"

namespace sky::test {
namespace {

// Shared ground for the barter tests: an island, the window registry and an empty list of quest
// reports. A test usually sets the clock, places a partner, fills the stock with Hold, opens the
// window and reads its rows by name.
class BarterTest : public TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    LoadIsland({{"levels", 2}});
    wm = AddWindows();
    // Cleared last, so that the report counts in a test cover what the test itself did.
    QuestManager::instance()->reported.clear();
  }
  // Restores a partner under unit id 7 and makes it the picked unit, which the window demands.
  // Null when the partner is already gone, as it is outside its trading time; nothing is picked
  // then.
  Barter* Partner(const std::string& sid = "2960", eng::Vec2 cell = {4, 4}) {
    auto* b = static_cast<Barter*>(Restore(sid, "Barter", cell, 7));
    if (b) Pick(b);
    return b;
  }
  BarterWindow* Window() { return wm->GetTyped<BarterWindow>("BarterWindow"); }
  // The window opened on B, as its camera glide ends.
  BarterWindow* Open(Barter* b) {
    b->OpenWindow();
    return Window();
  }
  // The names in the order of the window's list, so a comparison checks both which rows exist and
  // how they are sorted.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (eng::GameObject* r : Window()->BarterItemList) out.push_back(r->name());
    return out;
  }
  // Null when no row has that name. The pointer is good while the window stays open, since closing
  // it empties the list.
  BarterItem* Row(const std::string& name) {
    for (eng::GameObject* r : Window()->BarterItemList)
      if (r->name() == name) return r->GetComponent<BarterItem>();
    return nullptr;
  }
  // Sets absolute counts rather than adding to them; items not named keep what they had.
  void Hold(std::initializer_list<std::pair<int, int>> counts) {
    for (auto [sid, n] : counts) stock->SetStockValue(sid, n);
  }
  WindowManager* wm = nullptr;
};

// The trading time runs from kT0 to kT0 + 1000 with both ends included: at +1000 the partner is
// still there, at +1001 it goes. Leaving has to clear three places: the wall on its cell, its
// entry in the unit data and, through a change record with id 0, the save.
TEST_F(BarterTest, ThePartnerStaysThroughItsEndSecondAndLeavesTheIslandAndTheSaveTheSecondAfter) {
  SetNow(kT0 + 500);
  Barter* b = Partner();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->startEventTime, kT0);
  EXPECT_EQ(b->endEventTime, kT0 + 1000);
  EXPECT_TRUE(island()->Node(4, 4)->isWall);
  // A handle instead of the raw pointer, because the partner is destroyed during this test and b
  // must not be read after that.
  eng::Handle<Barter> alive(b);
  SetNow(kT0 + 1000);
  RunSeconds(0.5);
  ASSERT_TRUE(alive) << "the end second is still the partner's";
  SetNow(kT0 + 1001);
  RunSeconds(0.2);
  EXPECT_FALSE(alive);
  EXPECT_FALSE(island()->Node(4, 4)->isWall);
  EXPECT_FALSE(uc->unitData.ContainsKey("7"));
  const UnitData* change = uc->currentUnitChanges.Find("7");
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->id, 0) << "the removal is what the next save writes";
}

// One second too early and one second too late, the two nearest misses around the inclusive range.
// The cell must come out free as well, or an unseen partner would go on blocking it.
TEST_F(BarterTest, APartnerPlacedOutsideItsTimeLeavesAtItsFirstFrame) {
  for (int now : {kT0 - 1, kT0 + 1001}) {
    SetNow(now);
    EXPECT_EQ(Partner(), nullptr) << now;
    EXPECT_FALSE(island()->Node(4, 4)->isWall);
  }
}

// Tells two outcomes of a tap apart: the base click, counted through ClickEvent, and a message
// window. For sid 2960 level 1 gives the message and level 2 the click, so its start level is 2.
// On a friend's island neither may happen, even at level 5.
TEST_F(BarterTest, ATapBelowTheStartLevelExplainsItAndOtherwiseGoesToTheBaseClick) {
  SetNow(kT0 + 10);
  struct Case {
    const char* sid;
    int level;
    bool friendIsland;
    bool click, message;
  };
  const Case cases[] = {
      {"2960", 1, false, false, true},
      {"2960", 2, false, true, false},
      {"2961", 1, false, true, false},  // no "start": every level trades
      {"2960", 5, true, false, false},  // a friend's partner: the guest handling, with nothing to collect
  };
  for (const Case& c : cases) {
    Barter* b = Partner(c.sid, {2, 2});
    uc->userLevel = c.level;
    App::instance()->isFriendWorld = c.friendIsland;
    int clicks = 0;
    b->ClickEvent.Add([&clicks](Unit*) { ++clicks; });
    b->Clicked();
    SimpleWindow* message = wm->simpleWindow();
    EXPECT_EQ(clicks, c.click ? 1 : 0) << c.sid << " at level " << c.level;
    // The window pointer may be null when no message came, so both halves are needed to mean
    // "shown".
    EXPECT_EQ(message && message->isShown(), c.message) << c.sid << " at level " << c.level;
    if (message && message->isShown()) message->CloseWindow();
    App::instance()->isFriendWorld = false;
    // The next case places its partner on the same cell, 2,2. The cell is given back first, then
    // the object is destroyed, and a frame runs before the loop goes on.
    b->replace()->FreeAfterDelete();
    eng::Destroy(b->gameObject());
    RunFrames(1);
  }
}

// The mark hangs under the partner as its child, higher than the sprite is tall, and carries the
// particles on its own first child.
TEST_F(BarterTest, TheQuestMarkShowsThePartnersIconWithGreenParticlesAboveIt) {
  SetNow(kT0 + 10);
  Barter* b = Partner();
  eng::GameObject* mark = b->material.get();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->parent(), b->gameObject());
  EXPECT_GT(mark->localPosition().y, b->spriteHeight());
  EXPECT_EQ(mark->GetComponent<SpriteRenderer>()->sprite, "Materials/barter_swap");
  auto* fx = mark->children().front()->GetComponent<eng::ParticleEmitter>();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->startColor, Barter::kMarkParticles);
  // A tap on the mark is a tap on the partner.
  int clicks = 0;
  b->ClickEvent.Add([&clicks](Unit*) { ++clicks; });
  mark->GetComponent<DailyQuestSample>()->MouseUp();
  EXPECT_EQ(clicks, 1);
}

// Follows a spawned partner from its rule to its end. The rule keeps a list of the units it
// spawned, and a partner that leaves by itself must drop out of it, or the rule would go on
// counting a unit that no longer exists.
TEST_F(BarterTest, ASpawnRulePlacesThePartnerAndItsLeavingFreesTheRule) {
  SetNow(kT0 + 10);
  // The spawner builds units by sid, so sid 2960 gets a template with the components a partner
  // needs.
  TemplatesManager::instance()->AddUnit("2960", std::make_shared<const boost::json::value>(*eng::json::parse(
      R"({"name": "2960", "components": [{"type": "SpriteRenderer", "sprite": "unit_2960", "bounds": [-0.3, -0.24, 0.6, 0.86]},
          {"type": "BoxCollider", "size": [0.5, 0.8, 1]}, {"type": "Barter", "sid": "2960"}, {"type": "Replace"}]})")));
  auto* manager = eng::GameObject::Create("SpawnManager")->AddComponent<SpawnManager>();
  SpawnManagerDataAsset rules;
  rules.spawners.push_back({{2960}, {"81"}, false, 1, 2, std::vector<std::string>{"1"}, false});
  manager->LoadRules(rules);
  // A fixed 0 in place of chance makes the spawn the same on each run.
  manager->random = [](int) { return 0; };
  ASSERT_NE(manager->SpawnUnit("2960", island(), {3, 3}, {1, 1}), nullptr);
  RunFrames(2);
  ASSERT_EQ(manager->spawners[0]->spawnedUnits.size(), 1u);
  // The first second past the end of the trading time, when the partner removes itself.
  SetNow(kT0 + 1001);
  RunSeconds(0.3);
  EXPECT_TRUE(eng::FindObjectsOfType<Barter>().empty());
  EXPECT_TRUE(manager->spawners[0]->spawnedUnits.empty());
}

// Rows that the stock can fill come first, and inside each group the document order a, b, c holds.
// Row a needs 3 of item 10, c needs 2 of it, and b depends on item 11. With 2 and 4 in stock b and
// c can be filled and a cannot, which gives b, c, a; with 3 and 0 it is a, c, then b.
TEST_F(BarterTest, TheRowsListTheOrdersTheStockFillsFirstEachGroupInDocumentOrder) {
  SetNow(kT0 + 10);
  Barter* b = Partner();
  struct Case {
    std::initializer_list<std::pair<int, int>> stock;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {{{10, 0}, {11, 0}}, {"a", "b", "c"}},
      {{{10, 2}, {11, 4}}, {"b", "c", "a"}},
      {{{10, 3}, {11, 0}}, {"a", "c", "b"}},
      {{{10, 9}, {11, 9}}, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    Hold(c.stock);
    BarterWindow* w = Open(b);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isShown());
    EXPECT_EQ(Rows(), c.rows);
    // The window is closed between cases because the rows are built and sorted when it opens.
    w->CloseWindow();
    EXPECT_FALSE(w->isShown());
    EXPECT_TRUE(w->BarterItemList.empty()) << "the rows go with the window";
  }
}

// Traces the stock through the swaps. It starts with 5 of item 10 and 1 of item 20. Row a takes 3
// and gives 2, leaving 2 and 3; its second press finds 2 where 3 are needed and changes nothing.
// Row c takes the last 2 and leaves 5 of item 2514; its second press is refused too. Two swaps
// went through, so two reports are expected.
TEST_F(BarterTest, ASwapTakesGivesAndReportsAndTheLastNeededItemsGreyTheRow) {
  SetNow(kT0 + 10);
  Barter* b = Partner();
  Hold({{10, 5}, {20, 1}});
  BarterWindow* w = Open(b);
  ASSERT_EQ(Rows(), (std::vector<std::string>{"a", "c", "b"}));
  BarterItem* a = Row("a");
  BarterItem* c = Row("c");
  EXPECT_EQ(a->NeedItemCountLabel->text(), "5/3");
  EXPECT_EQ(a->BarterBttnBackground->spriteName(), "YellowBttn50");
  EXPECT_FALSE(a->NeedItemSearchButton->activeSelf());
  a->BarterButton->onClick();
  EXPECT_EQ(stock->GetMaterialCount(10), 2);
  EXPECT_EQ(stock->GetMaterialCount(20), 3);
  ASSERT_EQ(QuestManager::instance()->reported.size(), 1u);
  // Held by reference into the list, so it is read before a later swap adds a report and may move
  // the elements.
  const auto& report = QuestManager::instance()->reported[0];
  EXPECT_EQ(std::tie(report.controller, report.event, report.fId, report.delay),
            std::make_tuple(std::string("barter"), std::string("exchange"), std::string("2960"), 0.5));
  // The row that spent the last items it needs turns grey and offers the search.
  EXPECT_EQ(a->NeedItemCountLabel->text(), "2/3");
  // The grey look has several parts that must change together: label colour, background, the
  // button's normal sprite, the arrow's alpha and the search button.
  EXPECT_EQ(a->NeedItemCountLabel->color(), BarterItem::kShortColor);
  EXPECT_EQ(a->BarterBttnBackground->spriteName(), "GreyBttn50");
  EXPECT_EQ(a->BarterButton->normalSprite, "GreyBttn50");
  EXPECT_FLOAT_EQ(a->ArrowSprite->alpha(), 0.65f);
  EXPECT_TRUE(a->NeedItemSearchButton->activeSelf());
  a->BarterButton->onClick();  // not enough: nothing happens
  EXPECT_EQ(stock->GetMaterialCount(10), 2);
  // The other row of the same item keeps its look until the window opens again; its swap checks now.
  EXPECT_EQ(c->NeedItemCountLabel->text(), "5/2");
  c->BarterButton->onClick();
  EXPECT_EQ(stock->GetMaterialCount(10), 0);
  EXPECT_EQ(stock->GetMaterialCount(2514), 5);
  c->BarterButton->onClick();
  EXPECT_EQ(stock->GetMaterialCount(2514), 5);
  EXPECT_EQ(QuestManager::instance()->reported.size(), 2u);
  // The search leads to the item taken.
  HelpSearches searches;
  a->NeedItemSearchButton->GetComponent<eng::ui::Button>()->onClick();
  EXPECT_EQ(searches.Items(), std::vector<std::string>{"10"});
  w->CloseWindow();
}

// Rows are made one after another, and a broken order ends the work without undoing it: a stays, b
// is logged and c is never made. A storage entry of the wrong type yields no rows at all.
TEST_F(BarterTest, BrokenEntriesAreLoggedTheRowsMadeBeforeStay) {
  SetNow(kT0 + 10);
  Barter* b = Partner("2963");
  BarterWindow* w = Open(b);
  EXPECT_EQ(Rows(), std::vector<std::string>{"a"}) << "order b has no result: c is not reached";
  EXPECT_TRUE(Logged("order \"b\""));
  w->CloseWindow();
  // A partner entry of another type leaves the window empty.
  w->gameObject()->SetActive(true);
  w->Initialization(2962, b);
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(Logged("storage 2962 is no barter"));
  w->CloseWindow();
}

// Checks the refusals at two levels. OpenWindow does nothing when the partner is not picked or
// another window is open, and Initialization itself turns away a partner other than the picked
// one.
TEST_F(BarterTest, TheWindowOpensOnlyForThePickedPartnerAndWithNoOtherWindowOpen) {
  SetNow(kT0 + 10);
  Barter* b = Partner();
  // Undoes the pick that Partner made.
  Pick(nullptr);
  b->OpenWindow();
  // The window may not exist yet, so a null counts as not shown.
  EXPECT_FALSE(Window() && Window()->isShown());
  Pick(b);
  SimpleWindow* other = wm->simpleWindow();
  other->gameObject()->SetActive(true);
  b->OpenWindow();
  EXPECT_FALSE(Window() && Window()->isShown());
  other->CloseWindow();
  // The window itself refuses a partner that is not the picked unit.
  Barter* second = Partner("2961", {1, 1});
  // Placing the second partner also picked it, so the first is picked again to make the second the
  // wrong one.
  Pick(b);
  BarterWindow* w = Window();
  w->gameObject()->SetActive(true);
  w->Initialization(2961, second);
  EXPECT_FALSE(w->isShown());
  // A refused window must not stay in the registry's list of open windows, where it would keep
  // later ones from opening.
  EXPECT_TRUE(wm->openWindows.empty());
}

// Compares a whole frame with the stored picture, so everything that reaches the screen is fixed
// first: the English texts, the camera, the clock and the stock.
TEST_F(BarterTest, TheWindowWithAFillableAndAGreyRowMatchesItsPicture) {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/lang/en.json");
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_TRUE(Lang::SetTableFromJson(text.str(), "en"));
  auto* cam = eng::GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  cam->setLocalPosition({0, 1, -10});
  // Half the visible height in world units, so the camera shows 5 units from top to bottom.
  cam->AddComponent<eng::Camera>()->orthographicSize = 2.5f;
  SetNow(kT0 + 10);
  Barter* b = Partner();
  // Item 10 at 4 fills rows a and c, while 1 of item 11 is too few for b, so both looks are in the
  // picture.
  Hold({{10, 4}, {11, 1}});
  Open(b);
  RunSeconds(1);
  ExpectFrameMatchesGolden("trade_barter_window", 720, 1280);
}

}  // namespace
}  // namespace sky::test
