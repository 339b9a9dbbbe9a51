// The floors tower's window: the level's progress and the level pictures, the material cards (find,
// buy a piece for gems, put it in, the finished look), the exchange with its effect, the fill bought
// for gems, the pictures loaded at each opening and given back at each closing; and the tower with
// its level bubble as a player sees it.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/lang.h"
#include "core/templates_manager.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "farming/farming_components.h"
#include "input/replace.h"
#include "kick_buildings/bfloors.h"
#include "kick_buildings/bfloors_window.h"
#include "minigames/clicker_manager.h"
#include "offers/purchase_window.h"
#include "stock/bonus_item.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/stock_window.h"
#include "stock/treasures.h"
#include "support/bundle_pictures.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "trade_fixture.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// Tower 951: four levels at 30, 60, 100 and 150 points, materials 10 (12 gems a piece), 11 (a
// price that does not read) and 12 (no price), adding 5, 10 and 15 a fill. A fill pays "wfill"
// (L coins at level L); level L's bubble holds 10 L of item 4.
constexpr std::string_view kWindowTower = R"({"type": "BFloors", "title": "Tower",
  "levels": {"1": {"cCount": "30", "treasure": "wfill1", "eTreasure": "wbubble1", "skip": {"5": "20"}},
             "2": {"cCount": "60", "treasure": "wfill2", "eTreasure": "wbubble2", "skip": {"5": "25"}},
             "3": {"cCount": "100", "treasure": "wfill3", "eTreasure": "wbubble3", "skip": {"5": "30"}},
             "4": {"cCount": "150", "treasure": "wfill4", "eTreasure": "wbubble4", "skip": {"5": "35"}}},
  "reqMat": {"res": ["10", "11", "12"], "count": ["1", "1", "1"], "kick": ["5", "10", "15"]},
  "fTreasure": "wfinal", "time": "600",
  "devel": {"obj": {"1": {"3": 10}}, "req": {"1": {"t": 60}}, "rew": {"1": {"4": "5"}}}})";

// Builds one table as a bare key and value, to be joined with commas. The draw is certain, so a
// fill or a bubble gives exactly the count passed in.
std::string WindowTable(const std::string& name, int item, int count) {
  return "\"" + name + R"(": {")" + name + R"(": {"item": [")" + std::to_string(item) + R"("], "count": [")" +
         std::to_string(count) + R"("], "probability": ["100"], "try": ["1"]}})";
}

// Reads the game's own config from the source tree. The file has to be present and readable as
// JSON, because the parse result is used directly.
json::value ShippedConfig() {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/dataJSON/game.json");
  return *eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Two towers serve the tests. 951 has round numbers for points, prices and pay but no pictures of
// its own; 2870 is the shipped tower, used where pictures or the help matter.
class FloorsWindowTest : public TradeTest {
 protected:
  // The config is changed step by step as a JSON value and turned into text once, before
  // LoadIsland. A later change to the value would not reach the game.
  void SetUp() override {
    TradeTest::SetUp();
    RegisterKickBuildingComponents();
    json::value config = *eng::json::parse(kTradeConfig);
    json::object& storage = config.as_object()["storage"].as_object();
    storage["951"] = *eng::json::parse(kWindowTower);
    // Item 5 is the gems, so this is a price of 12 gems a piece. Materials 10 and 11 must already
    // be in kTradeConfig, since as_object() throws on the null that a missing key would give.
    storage["10"].as_object()["price"] = json::object{{"5", "12"}};
    // A price that is not a number, for the card that has to show the fallback 7 and refuse to
    // sell.
    storage["11"].as_object()["price"] = json::object{{"5", "a dozen"}};
    // The shipped tower and its goods, for the pictures.
    const json::value shipped = ShippedConfig();
    // The shipped records are copied before the material set is replaced below. The new set mixes
    // the test's own goods 10 and 11 with the shipped good 20.
    for (const char* sid : {"2870", "20", "4"}) storage[sid] = shipped.at("storage").at(sid);
    storage["2870"].as_object()["reqMat"] = *eng::json::parse(R"({"res": ["10", "20", "11"],
        "count": ["1", "1", "1"], "kick": ["10", "10", "10"]})");
    eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/lang/en.json");
    std::stringstream text;
    text << in.rdbuf();
    // The tests compare labels with English texts such as "Stage 1/4", so the English table is
    // loaded whole.
    Lang::SetTableFromJson(text.str(), "en");
    LoadIsland({{"tPhase", -1}, {"levels", 2}});
    std::string t = R"({"treasures": {)";
    // The trailing comma of a round is closed by the "wfinal" table after the loop.
    for (int l = 1; l <= 4; ++l)
      t += WindowTable("wfill" + std::to_string(l), 3, l) + ", " + WindowTable("wbubble" + std::to_string(l), 4, 10 * l) + ", ";
    t += WindowTable("wfinal", 4, 99) + "}}";
    Treasures::instance()->treasures.UpdateData(*eng::json::parse(t));
    // These windows are registered on top of what AddWindows gives by itself. The clicker's notice
    // is among them because one test takes it out and puts it back.
    wm = AddWindows({"BFloorsWindow", "TerritoryHelpWindow", "ClickerNotificationWindow"});
    SetNow(kT0);
  }
  // The record's crafted is 0, so a tower made here starts without a waiting bubble. The placement
  // number is 9 for each of them, so a test that makes several destroys the old one first.
  BFloors* Tower(const std::string& sid, int level, int points, std::vector<std::string> materials = {}) {
    auto* go = eng::GameObject::Create(sid + "(Clone)", eng::FindObject("Island1"));
    go->setLayer(eng::LayerMask::NameToLayer("Unit"));
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = "unit_" + sid;
    sprite->bounds = {-0.5f, 0, 1, 1};
    go->AddComponent<eng::BoxCollider>()->size = {1, 1, 1};
    auto* unit = go->AddComponent<BFloors>();
    unit->sid = sid;
    go->AddComponent<Replace>();
    const UnitData record(sid, 9, 2, 2, 1, level, 0, 0, materials, points, "Island1");
    UnitPool::Instance()->RegistrateLoadUnits(1);
    island()->PlaceOnIsland(go, record);
    go->GetComponent<Replace>()->blockState = IReplace::BlockState::FREE;
    uc->unitData.Set("9", record);
    // Gives null instead of a dangling pointer if the unit did not survive the frames above.
    eng::Handle<BFloors> alive(unit);
    RunSeconds(0.2);
    return alive.get();
  }
  // The tower's tap in its filling stage: the window, filled.
  BFloorsWindow* Open(BFloors* tower) {
    // The tower is picked first and then tapped, and a frame passes before the window is looked
    // up. The result is null when the window did not open, as happens if the tap collects a bubble
    // instead.
    Pick(tower);
    tower->Clicked();
    RunFrames(1);
    auto* w = wm->GetTyped<BFloorsWindow>("BFloorsWindow");
    return w && w->isShown() ? w : nullptr;
  }
  // COUNT of ITEM in the stock, through its event as any change.
  void Hold(int item, int count) {
    // Taking out what is there first makes the new count exact. The cards of an open window follow
    // these changes, so a test can call this in the middle.
    stock->Take(item, stock->GetMaterialCount(item));
    if (count) stock->Add(item, count, false);
  }
  // A null object counts as hidden. The object's own flag is read, so a part can count as shown
  // while its window is closed.
  static bool Shown(const eng::GameObject* go) { return go && go->activeSelf(); }
  // The exchange button tells its state by its picture: "GreyBttn65" while materials are missing,
  // "YellowBttn65" once the set is complete.
  static std::string Look(const BFloorsWindow* w) {
    return w->exchangeButtongGO->GetComponent<eng::ui::Sprite>()->spriteName();
  }
  // Which of an item's parts show: find, buy, put in, finished.
  static std::string Parts(const BFloorsItem* item) {
    // The names come in a fixed order and keep their trailing space, so an expected value has to
    // be written as "find buy " with the space at the end.
    std::string s;
    if (Shown(item->findButton)) s += "find ";
    if (Shown(item->buyButton)) s += "buy ";
    if (Shown(item->addButton)) s += "put ";
    if (Shown(item->completeGO)) s += "done ";
    return s;
  }
  // Finds a card by its material and not by its place in the list. Null means that no card serves
  // the material.
  BFloorsItem* Item(BFloorsWindow* w, int sid) {
    for (BFloorsItem* i : w->materialsItems)
      if (i->sid == sid) return i;
    return nullptr;
  }
  WindowManager* wm = nullptr;
};

TEST_F(FloorsWindowTest, TheProgressBarAndTheLevelPicturesFollowThePoints) {
  struct Case {
    int level, points;
    const char* count;
    float fill;
    std::vector<float> alphas;
    const char* state;
  };
  // The bar shows the progress inside the current level: 40 points at level 2 give (40 - 30) / (60
  // - 30) = 1/3. Completed levels have a full picture, the current one is as opaque as the bar is
  // full, and later ones are invisible. The stage counts completed levels, so level 4 reads 3/4
  // even at 150 points.
  const Case cases[] = {
      {2, 40, "40/60", 1.f / 3, {1, 1.f / 3, 0, 0}, "Stage 1/4"},
      {1, 10, "10/30", 1.f / 3, {1.f / 3, 0, 0, 0}, "Stage 0/4"},
      {4, 150, "150/150", 1, {1, 1, 1, 1}, "Stage 3/4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    BFloors* tower = Tower("951", c.level, c.points);
    ASSERT_TRUE(tower);
    BFloorsWindow* w = Open(tower);
    ASSERT_TRUE(w) << "a filling tower opens its window";
    EXPECT_EQ(w->fillCountLabel->text(), c.count);
    EXPECT_FLOAT_EQ(w->fillSprite->fillAmount(), c.fill);
    ASSERT_EQ(w->itemSprites.size(), c.alphas.size()) << "one picture a level";
    for (std::size_t i = 0; i < c.alphas.size(); ++i) {
      EXPECT_FLOAT_EQ(w->itemSprites[i]->alpha(), c.alphas[i]) << "level " << i + 1;
      // The base lies at depth 2 and the levels follow from 3 to 6 in their order, so no two
      // pictures share a depth.
      EXPECT_EQ(w->itemSprites[i]->depth(), int(i) + 3);
      EXPECT_EQ(w->itemSprites[i]->width(), 350);
    }
    ASSERT_TRUE(w->baseSprite);
    EXPECT_EQ(w->baseSprite->depth(), 2);
    EXPECT_EQ(w->stateLabel->text(), c.state);
    EXPECT_EQ(w->rubyExchangePriceLabel->text(), std::to_string(tower->skipCost));
    EXPECT_EQ(w->title->text(), "Tower");
    w->CloseWindow();
    RunFrames(1);
    // The next case places its tower on the same cell under the same number, so this one has to go
    // first.
    eng::Destroy(tower->gameObject());
    RunFrames(1);
  }
}

TEST_F(FloorsWindowTest, AMaterialsCardShowsWhatThePlayerCanDoWithIt) {
  Hold(10, 0);
  Hold(11, 1);
  Hold(12, 3);
  // Material 12 is in the tower already and the stock still holds 3 pieces. Its card must show the
  // finished look all the same, so being in wins over being in stock.
  BFloors* tower = Tower("951", 1, 0, {"12"});
  ASSERT_TRUE(tower);
  BFloorsWindow* w = Open(tower);
  ASSERT_TRUE(w);
  struct Case {
    int sid;
    const char* parts;
    const char* price;
  };
  // Nothing held gives find and buy, a held piece gives put in, and a material already in gives
  // done. The price label is filled in on each card, even where the buy button is hidden.
  for (const Case c : {Case{10, "find buy ", "12"}, Case{11, "put ", "7"}, Case{12, "done ", "7"}}) {
    SCOPED_TRACE(c.sid);
    BFloorsItem* item = Item(w, c.sid);
    ASSERT_TRUE(item) << "item i serves material i of the set";
    EXPECT_EQ(Parts(item), c.parts);
    EXPECT_EQ(item->buyButtonPriceLabel->text(), c.price) << "a price that does not read shows 7";
    EXPECT_EQ(Shown(item->particleGO), std::string(c.parts) == "done ");
  }
  EXPECT_EQ(Item(w, 10)->title->text(), "Wheat");
  // A price that does not read buys nothing.
  Hold(5, 50);
  // The window stays open while the last piece leaves, so the card has to change by the stock's
  // event alone.
  Hold(11, 0);
  ASSERT_EQ(Parts(Item(w, 11)), "find buy ");
  // With 50 gems in stock the player could pay the 7 shown, so the refusal comes from the
  // unreadable price and not from a lack of gems.
  TapWidget(Item(w, 11)->buyButton);
  EXPECT_EQ(stock->GetMaterialCount(5), 50);
  EXPECT_EQ(stock->GetMaterialCount(11), 0);
}

// Follows one whole round: buy the missing piece, put the set in, exchange, collect the bubble and
// open the window again.
TEST_F(FloorsWindowTest, APieceBoughtForGemsCanBePutInAndTheSetMakesTheFill) {
  Hold(5, 30);
  Hold(10, 0);
  Hold(11, 1);
  Hold(12, 1);
  BFloors* tower = Tower("951", 1, 0);
  ASSERT_TRUE(tower);
  BFloorsWindow* w = Open(tower);
  ASSERT_TRUE(w);
  EXPECT_EQ(Look(w), "GreyBttn65");
  TapWidget(Item(w, 10)->buyButton);
  EXPECT_EQ(stock->GetMaterialCount(5), 18) << "12 gems";
  EXPECT_EQ(stock->GetMaterialCount(10), 1) << "one piece";
  EXPECT_EQ(Parts(Item(w, 10)), "put ") << "the stock's event shows the put-in button";
  // The tower asks for one piece of each material, so the single pieces in stock are just enough
  // and all three counts drop to 0.
  for (int sid : {10, 11, 12}) TapWidget(Item(w, sid)->addButton);
  EXPECT_EQ(tower->formulaId.size(), 3u);
  for (int sid : {10, 11, 12}) EXPECT_EQ(Parts(Item(w, sid)), "done ") << sid;
  EXPECT_EQ(Look(w), "YellowBttn65") << "every material is in";
  // The exchange: the sparks fly, and 0.85 s later the fill.
  const int coins = stock->GetMaterialCount(3);
  TapWidget(w->exchangeButtongGO);
  // The tap only starts the effect. The points come when it ends, so a check straight after the
  // tap must still see the old value.
  EXPECT_EQ(tower->capacity, 0) << "not before the effect";
  RunSeconds(1);
  EXPECT_EQ(tower->capacity, 30);
  EXPECT_EQ(tower->unitLevel, 2) << "30 points complete level 1";
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 2) << "the fill pays level 2's treasure";
  EXPECT_FALSE(w->isShown()) << "a completed level closes every window";
  // Opened again after the bubble is taken: grey, and the cards offer the materials again.
  tower->Clicked();
  // The completed level left a bubble. The first tap on the tower collects it, and the tap inside
  // Open() is the one that opens the window.
  RunFrames(2);
  ASSERT_FALSE(tower->needCollect);
  w = Open(tower);
  ASSERT_TRUE(w);
  EXPECT_EQ(Look(w), "GreyBttn65");
  // The one piece bought was used up by the fill, so the card is back to find and buy.
  EXPECT_EQ(Parts(Item(w, 10)), "find buy ");
  EXPECT_EQ(w->fillCountLabel->text(), "30/60");
}

TEST_F(FloorsWindowTest, AFillBelowTheThresholdRefreshesTheWindowAndTheFinishedLooksGoWithTheStock) {
  // Two pieces of each, so that one is left after the set is put in and the cards can offer it
  // again after the fill.
  Hold(10, 2);
  Hold(11, 2);
  Hold(12, 2);
  BFloors* tower = Tower("951", 3, 60);
  ASSERT_TRUE(tower);
  BFloorsWindow* w = Open(tower);
  ASSERT_TRUE(w);
  for (int sid : {10, 11, 12}) TapWidget(Item(w, sid)->addButton);
  EXPECT_EQ(Look(w), "YellowBttn65");
  TapWidget(w->exchangeButtongGO);
  RunSeconds(1);
  ASSERT_TRUE(w->isShown()) << "90 of 100: the level goes on";
  EXPECT_EQ(w->fillCountLabel->text(), "90/100");
  // Level 3 runs from 60 to 100 points, so 90 points are (90 - 60) / (100 - 60) = 0.75 of it. The
  // picture of that level, at index 2, has the same value as its alpha.
  EXPECT_FLOAT_EQ(w->fillSprite->fillAmount(), 0.75f);
  EXPECT_FLOAT_EQ(w->itemSprites[2]->alpha(), 0.75f);
  EXPECT_EQ(Look(w), "GreyBttn65") << "after the fill";
  // The fill's pay is the next change of the stock: the cards offer the materials again.
  for (int sid : {10, 11, 12}) EXPECT_EQ(Parts(Item(w, sid)), "put ") << sid;
  // Taps on the grey button do nothing.
  TapWidget(w->exchangeButtongGO);
  // Longer than the 0.85 s of the effect, so a fill started by the grey button would show in the
  // points by now.
  RunSeconds(1);
  EXPECT_EQ(tower->capacity, 90);
}

TEST_F(FloorsWindowTest, TheGemFillUsesUpWhatWasInAndTheLastLevelsFillClosesTheWindow) {
  struct Case {
    int level, points, gems;
    bool paid, closes;
    int pointsAfter, gemsAfter;
  };
  // 25 gems at level 2, 35 at level 4 (the last), and too few.
  for (const Case c : {Case{2, 20, 40, true, false, 50, 15}, Case{4, 120, 40, true, true, 150, 5},
                       Case{2, 20, 10, false, false, 20, 10}}) {
    // The trace number joins level and gems: 240, 440 and 210 name the three cases.
    SCOPED_TRACE(c.level * 100 + c.gems);
    Hold(5, c.gems);
    Hold(10, 1);
    // The counter belongs to a shared instance and goes on from case to case, so the check
    // compares it with its value from before.
    const int banks = BankWindowSpecial::instance()->opened;
    BFloors* tower = Tower("951", c.level, c.points);
    ASSERT_TRUE(tower);
    BFloorsWindow* w = Open(tower);
    ASSERT_TRUE(w);
    // One material of three is in before the gem fill. The points must still rise by the full 30,
    // as 20 to 50 or 120 to 150, and not by the missing 25.
    TapWidget(Item(w, 10)->addButton);
    ASSERT_EQ(tower->formulaId.size(), 1u);
    TapWidget(w->rubyExchangeButton);
    RunSeconds(1);
    EXPECT_EQ(tower->capacity, c.pointsAfter) << "the whole set's sum";
    // The price is the current level's: 40 - 25 = 15 at level 2 and 40 - 35 = 5 at level 4. With
    // 10 gems against a price of 25 nothing is taken.
    EXPECT_EQ(stock->GetMaterialCount(5), c.gemsAfter);
    EXPECT_EQ(stock->GetMaterialCount(10), 0) << "the piece put in is not given back";
    if (c.paid) {
      EXPECT_TRUE(tower->formulaId.empty()) << "what was in is used up";
    } else {
      EXPECT_EQ(tower->formulaId.size(), 1u) << "too few gems change nothing";
      EXPECT_EQ(BankWindowSpecial::instance()->opened, banks + 1) << "the bank opens";
    }
    EXPECT_EQ(w->isShown(), !c.closes);
    // Two of the cases end with the window still open, and it must not outlive the tower it shows.
    wm->CloseAllWindows();
    RunFrames(1);
    eng::Destroy(tower->gameObject());
    RunFrames(1);
  }
}

TEST_F(FloorsWindowTest, ThePicturesAreLoadedAtEachOpeningAndGivenBackAtEachClosing) {
  BFloors* tower = Tower("2870", 2, 40);
  ASSERT_TRUE(tower);
  // The second round proves that the pictures come back after they were released, not just that
  // they load once.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    BFloorsWindow* w = Open(tower);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->spritesForLoad.size(), 5u) << "four levels, then the base";
    EXPECT_EQ(w->spritesForLoad.back(), "BigSprites/BFloors/2870/base");
    // The ids are copied while the window is open, because closing empties itemSprites and they
    // could not be read afterwards.
    std::vector<std::uint32_t> ids;
    for (eng::ui::Texture* t : w->itemSprites) ids.push_back(t->texture());
    ids.push_back(w->baseSprite->texture());
    for (std::uint32_t id : ids) EXPECT_NE(id, 0u) << "the tower's own pictures";
    w->CloseWindow();
    RunFrames(1);
    EXPECT_TRUE(w->itemSprites.empty());
    EXPECT_TRUE(w->spritesForLoad.empty());
    // A count of 0 means nothing holds the picture any more. One missed release would leave it
    // above 0 here.
    for (std::uint32_t id : ids) EXPECT_EQ(eng::ui::Frame::retainCount(id), 0) << "released";
  }
}

TEST_F(FloorsWindowTest, AMissingPictureShowsNothing) {
  // Tower 951 has no pictures of its own: the places stay, empty.
  BFloors* tower = Tower("951", 2, 40);
  BFloorsWindow* w = Open(tower);
  ASSERT_TRUE(w);
  // The number of places follows from the tower's levels, not from the pictures found, so it stays
  // 4.
  ASSERT_EQ(w->itemSprites.size(), 4u);
  for (eng::ui::Texture* t : w->itemSprites) EXPECT_FALSE(t->loaded());
  EXPECT_EQ(w->spritesForLoad.front(), "");
}

TEST_F(FloorsWindowTest, TheHelpAndTipButtons) {
  // Tower 951 has no "help" entry in its config, so this test uses the shipped tower.
  BFloors* tower = Tower("2870", 1, 0);
  BFloorsWindow* w = Open(tower);
  ASSERT_TRUE(w);
  TapWidget(w->tipButton);
  auto* simple = wm->simpleWindow();
  ASSERT_TRUE(simple && simple->isShown()) << "the tip";
  // The tip is closed before the second tap, so that the help is checked with the first window out
  // of the way.
  simple->CloseWindow();
  RunFrames(1);
  TapWidget(w->helpButton);
  sky::Window* help = wm->GetWindow("TerritoryHelpWindow");
  ASSERT_TRUE(help && help->isShown()) << "the feature help";
}

TEST_F(FloorsWindowTest, TheFillsIconsStartAtTheClickersNoticeOrElseAtTheTower) {
  struct Case {
    bool notice;
    std::size_t interfaceIcons;
  };
  RegisterMinigameComponents();
  // Kept so that the second case can put back the entry the first one erases. at() would throw if
  // SetUp had not registered the window.
  const std::string notice = wm->allWindows.at("ClickerNotificationWindow");
  // Without the notice window no icon of this kind may appear. With it there is one, for the
  // single item the fill pays.
  for (const Case c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.notice);
    if (c.notice)
      wm->allWindows["ClickerNotificationWindow"] = notice;
    else
      wm->allWindows.erase("ClickerNotificationWindow");
    BFloors* tower = Tower("951", 2, 0);
    ASSERT_TRUE(tower);
    // Icons left from setup or from the case before would spoil the count. Passing true also finds
    // the inactive ones.
    for (CollectedItem* old : eng::FindObjectsOfType<CollectedItem>(true)) eng::Destroy(old->gameObject());
    RunFrames(1);
    tower->AddFillPoints();  // 30 of 60: level 2's one coin
    std::size_t icons = 0;
    for (CollectedItem* icon : eng::FindObjectsOfType<CollectedItem>(true)) {
      EXPECT_EQ(icon->sid, 3);
      EXPECT_TRUE(icon->achievement);
      ++icons;
    }
    EXPECT_EQ(icons, c.interfaceIcons);
    eng::Destroy(tower->gameObject());
    RunFrames(1);
  }
}

// ---- Pictures ----

class FloorsPictures : public FloorsWindowTest {
 protected:
  // Adds what a rendered frame needs on top of the window tests: the game's pictures, the bubble
  // templates and a camera.
  void SetUp() override {
    FloorsWindowTest::SetUp();
    RegisterFarmingComponents();
    AddGamePictures();
    // The island's own bubble templates.
    eng::ComponentTypes::Register<TemplatesManager>();
    RegisterStockComponents();
    const auto scene = eng::Resources::LoadJson("Scenes/81");
    // Of the whole island scene just the TemplatesManager object is created. Its component type is
    // registered before this, since the object is built from data that names its components.
    for (const boost::json::value& o : scene->at("objects").as_array())
      if (eng::json::getString(o, "name") == "TemplatesManager") eng::Instantiate(o);
    auto* cam = eng::GameObject::Create("Main Camera");
    // The tag is what lets Camera::main() find this camera when a test moves it.
    cam->setTag("MainCamera");
    cam->AddComponent<eng::Camera>()->orthographicSize = 2.5f;
  }
  // The shipped tower template at CELL, restored from LEVEL, POINTS and CRAFTED.
  BFloors* Shipped(eng::Vec2 cell, int level, int points, int crafted) {
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/buildings/templates/2870.json");
    const auto tpl = eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    // Null here fails the caller's ASSERT, so a broken template is reported before anything is
    // placed.
    if (!tpl) return nullptr;
    eng::GameObject* go = eng::Instantiate(*tpl, eng::FindObject("Island1"));
    UnitPool::Instance()->RegistrateLoadUnits(1);
    island()->PlaceOnIsland(go, UnitData("2870", 9, int(cell.x), int(cell.y), 1, level, 0, crafted, {}, points, "Island1"));
    // In the shipped template the components may sit on a child object, so both lookups here
    // search the children too.
    go->GetComponentInChildren<Replace>()->blockState = IReplace::BlockState::FREE;
    RunSeconds(1.5);
    return go->GetComponentInChildren<BFloors>();
  }
};

TEST_F(FloorsPictures, TheTowerWithItsLevelBubble) {
  // The last argument is crafted. At level 2 the value 1 says that a level bubble waits, which is
  // what the picture should show.
  BFloors* tower = Shipped({4, 4}, 2, 30, 1);
  ASSERT_TRUE(tower);
  // Checked before the picture is taken, so a missing bubble is reported as such and not as a
  // difference between images.
  ASSERT_TRUE(tower->gameObject()->GetComponentInChildren<BonusItem>(true)) << "the waiting bubble is made again";
  // The view is centred a little above the tower's foot and set back along z.
  eng::Camera::main()->gameObject()->setPosition(tower->gameObject()->position() + eng::Vec3{0, 0.6f, -10});
  RunSeconds(1);
  ExpectFrameMatchesGolden("floors_tower_level_bubble", 720, 1280);
}

TEST_F(FloorsPictures, TheWindowAtLevelTwoWithOneMaterialIn) {
  // The three counts put three looks into one picture: find and buy for 10, put in for 20, and
  // finished for 11 once it is tapped below.
  Hold(10, 0);
  Hold(20, 2);
  Hold(11, 1);
  BFloors* tower = Shipped({4, 4}, 2, 40, 0);
  ASSERT_TRUE(tower);
  BFloorsWindow* w = Open(tower);
  ASSERT_TRUE(w);
  std::vector<int> order;
  for (const BFloorsItem* i : w->materialsItems) order.push_back(i->sid);
  EXPECT_EQ(order, (std::vector<int>{10, 20, 11})) << "the cards in the set's order";
  TapWidget(Item(w, 11)->addButton);
  // Gives the card's change and its particles a second to run before the frame is compared.
  RunSeconds(1);
  ExpectFrameMatchesGolden("floors_window_level_two", 720, 1280);
}

}  // namespace
}  // namespace sky::test
