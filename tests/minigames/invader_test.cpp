// Invaders: the level ranges, the tap and its hand, the feeding and the death, the short-of-feed
// routes, and the spawner that fills an island once.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/app.h"
#include "core/templates_manager.h"
#include "creature_fixture.h"
#include "engine/camera.h"
#include "support/golden.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "input/hand.h"
#include "input/replace.h"
#include "minigames/invader.h"
#include "offers/purchase_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/island.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// ---- the level ranges ----

InvaderModel ModelOf(const char* devel) {
  // The devel text is wrapped in an outer object, because ReadEntry is handed a whole storage
  // entry and not its devel part. The parsed entry dies when this helper returns, so the tests
  // rely on the model keeping nothing that points into it.
  InvaderModel m;
  const json::value entry = json::parse(std::string(R"({"devel": )") + devel + "}");
  m.ReadEntry(&entry);
  return m;
}

// A level that no range holds gets -1 only when it lies below all of them. Level 15 falls between
// 6-10 and 20-30, so the greatest upper bound, 30, decides and gives 3, just as it does for level
// 31.
TEST(InvaderLevels, TheFirstRangeHoldingTheLevelElseBelowAllElseTheGreatestUpperBound) {
  // Ranges 1-5, 6-10 and 20-30, values as numbers and as texts.
  const InvaderModel gap = ModelOf(R"({"req": {"1": {"lfrom": 1, "lto": "5", "treasure": "a", "chance": "0.5"},
                                                "2": {"lfrom": "6", "lto": 10, "treasure": "b", "chance": 1},
                                                "3": {"lfrom": "20", "lto": "30", "treasure": "c", "chance": "1"}},
                                        "obj": {"1": {"10": 3}, "2": {"21": "2"}, "3": {"41": 1, "10": 5}}})");
  // Overlapping ranges, the higher one first in order; two records share the greatest bound.
  const InvaderModel overlap = ModelOf(R"({"req": {"1": {"lfrom": 3, "lto": 9, "treasure": "a"},
                                                    "2": {"lfrom": 1, "lto": 5, "treasure": "b"},
                                                    "3": {"lfrom": 12, "lto": 9, "treasure": "c"}},
                                            "obj": {"1": {"10": 1}, "2": {"11": 1}, "3": {"12": 1}}})");
  // The expected number is the key under "req", counted from 1, and not an index into
  // InvaderModelsLvls. Both models are locals of this test, so the pointers stay good for the
  // whole table.
  struct Case {
    const char* name;
    const InvaderModel* model;
    int level;
    int expected;
  };
  // Level 4 lies in both 3-9 and 1-5 of the overlapping model, and the first in order wins. Its
  // third range runs from 12 down to 9 and so holds no level. It is there to repeat the upper
  // bound 9, which at level 11 must still give record 1.
  const Case cases[] = {
      {"below every range", &gap, 0, -1},
      {"the first range's low end", &gap, 1, 1},
      {"the first range's high end", &gap, 5, 1},
      {"the second range", &gap, 6, 2},
      {"in the gap", &gap, 15, 3},
      {"above every range", &gap, 31, 3},
      {"overlapping: the first in order", &overlap, 4, 1},
      {"only the second holds it", &overlap, 2, 2},
      {"no range, equal upper bounds: the first", &overlap, 11, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.model->GetInvaderLvlModel(c.level), c.expected) << c.name;

  // An assertion that stops the test, since the lines below index the list up to 2.
  ASSERT_EQ(gap.InvaderModelsLvls.size(), 3u);
  const auto& third = gap.InvaderModelsLvls[2];
  // Item "41" is written before "10", so a container that sorts its keys, as texts or as numbers,
  // would turn the pair round and fail here.
  EXPECT_EQ(third.RequerementsForFeeding, (std::vector<std::pair<std::string, int>>{{"41", 1}, {"10", 5}}))
      << "the configuration's order: the first item is the one asked for";
  EXPECT_EQ(gap.InvaderModelsLvls[1].RequerementsForFeeding.front().second, 2) << "a count as text";
  EXPECT_FLOAT_EQ(gap.InvaderModelsLvls[0].CurReward.Chance, 0.5f);
  // The text is compared whole, so the order of the fields, their spelling and the blank line at
  // the end are all held fixed. The upper bound 5 was given as text and prints like a number.
  EXPECT_EQ(gap.InvaderModelsLvls[0].ToString(),
            "CurReward:\ntreasureName:a\nlvl:1\nchance:0.5\nCurRewardRequerements:\nMinLvl:1\nMaxLvl:5\n"
            "RequrementsForFeeding:\n10:3\n\n");
}

// Two kinds of bad entry end differently: without "req" there are no levels at all, while a level
// whose feed list has the wrong shape stays in the list and only loses its requirements.
TEST(InvaderLevels, AnEntryWithoutLevelsOrWithABrokenLevelAsksForNothing) {
  EXPECT_TRUE(ModelOf(R"({"obj": {}})").InvaderModelsLvls.empty());
  // The "obj" record is an array where an object of item and count belongs; the range itself is
  // intact.
  const InvaderModel broken = ModelOf(R"({"req": {"1": {"lfrom": 1, "lto": 5}}, "obj": {"1": ["10"]}})");
  ASSERT_EQ(broken.InvaderModelsLvls.size(), 1u);
  EXPECT_FALSE(broken.InvaderModelsLvls[0].hasRequerements);
  EXPECT_TRUE(broken.InvaderModelsLvls[0].RequerementsForFeeding.empty());
  EXPECT_EQ(broken.GetTreasureName(), "") << "no level collected yet";
}

// ---- in the scene ----

class Invaders : public CreatureTest {
 protected:
  // Player level 3 falls in the raccoon's first range, 1 to 5. Tests that need another range
  // change uc->userLevel after this.
  void SetUp() override {
    CreatureTest::SetUp();
    LoadAtLevel(3);
  }
  // Counts the reports whose controller, event and sid all match. The list keeps growing within a
  // test, so a test that feeds several invaders has to clear it between cases.
  static int Reports(const std::string& event, const std::string& sid) {
    const auto& r = QuestManager::instance()->reported;
    return static_cast<int>(std::count_if(r.begin(), r.end(), [&](const QuestManager::Reported& x) {
      return x.controller == "invader" && x.event == event && x.fId == sid;
    }));
  }
  // A hand without an item sprite, or a sprite without a renderer, counts as not red. Alpha is
  // left out of the comparison.
  bool HandRed() const {
    const auto* r = hand->itemSprite ? hand->itemSprite->GetComponent<SpriteRenderer>() : nullptr;
    return r && r->color.r == 1 && r->color.g == 0 && r->color.b == 0;
  }
  SimpleWindow* Simple() const { return wm->simpleWindow(); }
};

TEST_F(Invaders, ATapReportsLaterAndPutsTheHandOverItWithTheLevelsFirstItem) {
  Invader* raccoon = PlaceInvader("2199");
  // The offset is set before the tap, which places the hand. It is nonzero on both axes, so the
  // checks below fail if either part is dropped.
  raccoon->notificationPositionOffset = {0.2f, -0.1f};
  raccoon->Clicked();
  // This stops the test when nothing was reported, because back() on an empty list is undefined.
  ASSERT_EQ(Reports("one_click", "2199"), 1);
  EXPECT_DOUBLE_EQ(QuestManager::instance()->reported.back().delay, 0.5) << "the quests hear of it half a second later";
  EXPECT_EQ(hand->calledUnit.get(), raccoon->gameObject());
  EXPECT_EQ(hand->gameObject()->parent(), raccoon->gameObject());
  const SpriteRenderer* s = raccoon->sprite();
  const eng::Vec3 at = hand->gameObject()->localPosition();
  // The divisor is negative, so the hand stands to the left: a picture 0.6 wide gives 0.2 - 0.8 =
  // -0.6.
  EXPECT_NEAR(at.x, 0.2f + s->bounds.width / -0.75f, 1e-4);
  // Small pictures share a minimum height. At a height of 0.5 the product 0.45 is raised to 0.9,
  // giving 0.9 + 1 - 0.1 = 1.8; at a height of 2 the result is 1.8 + 1 - 0.1 = 2.7.
  EXPECT_NEAR(at.y, std::max(s->bounds.height * 0.9f, 0.9f) + 1 - 0.1f, 1e-4);
  EXPECT_EQ(raccoon->needSid, "31") << "level 1 (player levels 1 to 5) asks for an egg";
  EXPECT_EQ(hand->needSid, 31);
  EXPECT_EQ(hand->needCount, 1);
  EXPECT_EQ(raccoon->curModel.LvlCollected, 1);
}

TEST_F(Invaders, OnAFriendsIslandATapDoesNothing) {
  Invader* raccoon = PlaceInvader("2199");
  // The flag is raised after the invader is placed, so the tap is the one thing that sees a
  // friend's island.
  app->isFriendWorld = true;
  raccoon->Clicked();
  // Longer than the half second by which a tap's report is delayed, so a late one would show up as
  // well.
  RunSeconds(0.6);
  EXPECT_EQ(Reports("one_click", "2199"), 0);
  EXPECT_FALSE(hand->calledUnit);
  EXPECT_TRUE(raccoon->needSid.empty());
}

TEST_F(Invaders, BelowEveryRangeTheMessageSaysTheLevelIsTooLow) {
  Invader* raccoon = PlaceInvader("2199");
  // Level 0 lies below the lowest range, which starts at 1, so the range lookup gives -1 and the
  // tap ends in the message.
  uc->userLevel = 0;
  raccoon->Clicked();
  RunFrames(2);
  ASSERT_TRUE(Simple()->gameObject()->activeSelf());
  EXPECT_EQ(Simple()->titleLabel->text(), window_services::Text(Invader::kLowTitle));
  EXPECT_EQ(Simple()->messageLabel->text(), window_services::Text(Invader::kLowMessage));
  EXPECT_FALSE(hand->calledUnit) << "no hand";
}

// The rows differ in the feed held against the count asked for. Whether the feed was paid also
// decides if a kill is reported, for the gnome too, which gets its report without dying.
TEST_F(Invaders, FeedingTakesTheCountPaysAndEndsInRedOnlyWhenShort) {
  struct Case {
    const char* name;
    const char* sid;
    int held;
    bool paid;
    int left;
    bool red;
    bool dies;
  };
  // The hand ends red when what is left no longer covers another feeding. The raccoon asks for 1:
  // 1 - 1 = 0 is short, 3 - 1 = 2 is not. The gnome takes 2 of its 4, and the 2 left are just
  // enough.
  const Case cases[] = {
      {"exactly the count", "2199", 1, true, 0, true, true},
      {"three times the count", "2199", 3, true, 2, false, true},
      {"none held", "2199", 0, false, 0, true, false},
      {"the gnome stays", "2752", 4, true, 2, false, false},
  };
  eng::Vec2 cell{4, 4};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each invader gets its own cell, at columns 6, 8, 10 and 12, since those of earlier cases may
    // still be standing or dying on theirs.
    cell.x += 2;
    Invader* inv = PlaceInvader(c.sid, cell);
    const int item = inv->sid == "2199" ? 31 : 40;
    stock->SetStockValue(item, c.held);
    // Taken before the feeding; the check below asks only whether the coins grew, not by how much.
    const int coins = stock->GetMaterialCount(Stock::COINS);
    inv->Clicked();
    RunFrames(1);
    // The icon is painted white after the tap, so a red one seen below was coloured by Complete
    // and is not left over from before.
    if (auto* r = hand->itemSprite ? hand->itemSprite->GetComponent<SpriteRenderer>() : nullptr) r->color = {1, 1, 1, 1};
    inv->Complete();
    EXPECT_EQ(stock->GetMaterialCount(item), c.left);
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS) > coins, c.paid) << "the loot's coins";
    EXPECT_EQ(HandRed(), c.red);
    EXPECT_EQ(inv->dying(), c.dies);
    // Short of the 2.4 seconds that a death lasts, so the invader has not been removed yet.
    RunSeconds(0.6);
    EXPECT_EQ(Reports("kill", c.sid) > 0, c.paid);
    // Without this the raccoon's kills from the first two cases would still be counted in the
    // third, which expects none.
    QuestManager::instance()->reported.clear();
  }
}

TEST_F(Invaders, TheGnomeIsFedAgainAndAgain) {
  Invader* gnome = PlaceInvader("2752");
  stock->SetStockValue(40, 4);
  gnome->Clicked();
  const int coins = stock->GetMaterialCount(Stock::COINS);
  gnome->Complete();
  const int once = stock->GetMaterialCount(Stock::COINS);
  // Fed a second time without a new tap, so the gnome must still be ready for it. The four items
  // go as 4, 2, 0.
  gnome->Complete();
  EXPECT_GT(once, coins);
  EXPECT_GT(stock->GetMaterialCount(Stock::COINS), once);
  EXPECT_EQ(stock->GetMaterialCount(40), 0);
  // A handle turns false once its object is gone, where the raw pointer would dangle. The 3
  // seconds that follow outlast a death's 2.4.
  const eng::Handle<Invader> kept(gnome);
  RunSeconds(3);
  ASSERT_TRUE(kept) << "still there";
  EXPECT_FALSE(gnome->dying());
  EXPECT_EQ(uc->unitsCount["2752"], 1);
}

TEST_F(Invaders, ALevelThatNoLongerAsksForTheItemTakesNothing) {
  Invader* raccoon = PlaceInvader("2199");
  stock->SetStockValue(31, 5);
  raccoon->Clicked();
  uc->userLevel = 7;  // now the range of bread
  // The egg was chosen at the tap, but the level is looked up again here. The new range does not
  // ask for eggs, so all five stay in stock.
  raccoon->Complete();
  EXPECT_EQ(stock->GetMaterialCount(31), 5);
  EXPECT_FALSE(raccoon->dying());
  EXPECT_TRUE(HandRed()) << "the hand is refreshed";
}

TEST_F(Invaders, AFedInvaderDiesAndIsGoneFromTheIslandAndTheSave2Point4SecondsLater) {
  Invader* raccoon = PlaceInvader("2199", {7, 8});
  // The id is read now because the invader and its Replace no longer exist when the save is
  // checked.
  const int id = raccoon->replace()->id;
  int dead = 0;
  raccoon->OnUnitDead.Add([&](int sid) { dead = sid; });
  stock->SetStockValue(31, 1);
  raccoon->Clicked();
  RunFrames(1);
  raccoon->Complete();
  // The death renames the parent object, not the invader itself. The name and the OnUnitDead call
  // are both checked with no frame in between, so both must happen inside Complete.
  eng::GameObject* root = raccoon->gameObject()->parent();
  EXPECT_EQ(root->name(), "Die2199");
  EXPECT_EQ(dead, 2199);
  // With its colliders off, the dying invader can't be hit by another tap.
  for (auto* c : raccoon->gameObject()->GetComponents<eng::Collider>()) EXPECT_FALSE(c->enabled());
  // The two waits stand on either side of the 2.4 seconds: 2.3 is just before and 2.5 just after.
  RunSeconds(2.3);
  EXPECT_TRUE(eng::FindObject("Island1/Die2199")) << "not yet";
  RunSeconds(0.2);
  EXPECT_FALSE(eng::FindObject("Island1/Die2199"));
  EXPECT_FALSE(uc->unitData.ContainsKey(std::to_string(id)));
  EXPECT_FALSE(island->Node(7, 8)->isWall) << "its cell is free again";
  // The tap had made the hand a child of the raccoon, so it has to be detached before the raccoon
  // is destroyed or it would go with it.
  EXPECT_EQ(hand->gameObject()->parent(), nullptr) << "the hand over it went back to its park";
}

TEST_F(Invaders, ShortOfFeedOffersTheItemOrSaysWhereItComesFrom) {
  PurchaseWindow* shop = PurchaseWindow::instance();
  // The counter may already stand above zero from earlier openings, so the checks compare with
  // this start value.
  const int opened = shop->opened;
  Invader* raccoon = PlaceInvader("2199", {6, 6});
  raccoon->Clicked();
  raccoon->NotEnough();
  EXPECT_EQ(shop->opened, opened + 1);
  EXPECT_EQ(shop->lastView, "31");
  EXPECT_EQ(shop->lastTitle, window_services::Text(Invader::kPurchaseTitle));
  EXPECT_EQ(shop->lastSource, "");

  // A second invader with another feed: the count of openings must not move, and the simple window
  // is used instead.
  Invader* troll = PlaceInvader("2239", {8, 6});
  troll->Clicked();
  troll->NotEnough();
  EXPECT_EQ(shop->opened, opened + 1) << "no purchase window for the troll";
  ASSERT_TRUE(Simple()->gameObject()->activeSelf());
  EXPECT_EQ(Simple()->titleLabel->text(), window_services::Text(Invader::kWhereTitle));
  EXPECT_EQ(Simple()->messageLabel->text(), window_services::Text(Invader::kWhereMessage) + window_services::Text("storage:50:title"));
}

TEST_F(Invaders, AnUnknownLootTableStillTakesTheFeedAndTheInvaderStillDies) {
  Invader* raccoon = PlaceInvader("2199");
  stock->SetStockValue(31, 1);
  raccoon->Clicked();
  // Every level is overwritten, so it does not matter which one the feeding picks. It is done
  // after the tap, on the raccoon's own model.
  for (auto& l : raccoon->curModel.InvaderModelsLvls) l.CurReward.TreasureName = "nope";
  const int coins = stock->GetMaterialCount(Stock::COINS);
  raccoon->Complete();
  EXPECT_EQ(stock->GetMaterialCount(31), 0);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins);
  EXPECT_TRUE(raccoon->dying());
}

// ---- the spawner ----

class InvaderSpawning : public CreatureTest {
 protected:
  // This runs while the scene is being loaded, so withSpawner, positions and count have to be
  // changed before LoadAtLevel. The object stays inactive until StartSpawner, which leaves a test
  // time to place invaders or build walls first.
  void AddToScene(eng::GameObject* camera, eng::GameObject* islandGo) override {
    CreatureTest::AddToScene(camera, islandGo);
    if (!withSpawner) return;
    auto* go = eng::GameObject::Create("InvaderSpawner");
    go->SetActive(false);
    spawner = go->AddComponent<InvaderSpawner>();
    // The raccoon's sid stands in the list twice, and there are more sids than positions.
    spawner->invaderSids = {"2199", "2752", "2239", "2199"};
    spawner->positionsToSpawn = positions;
    spawner->needSpawnCount = count;
    spawner->IslandToSpawn = islandGo->GetComponent<Island>();
  }
  // The spawner's first frame, then the signal that every saved unit exists.
  void StartSpawner() {
    // The order matters: the spawner needs a frame to start and listen before the signal is
    // raised, and two more to place its invaders.
    spawner->gameObject()->SetActive(true);
    RunFrames(1);
    UserController::InvokedOnAllUnitsLoad().Invoke();
    RunFrames(2);
  }
  std::vector<Invader*> Standing() const {
    std::vector<Invader*> out;
    for (Invader* i : eng::FindObjectsOfType<Invader>()) out.push_back(i);
    return out;
  }
  bool withSpawner = true;
  std::vector<eng::Vec2> positions{{3, 3}, {5, 3}, {7, 3}};
  int count = 6;
  InvaderSpawner* spawner = nullptr;
};

// The count asks for 6, but only three positions exist, so three invaders are placed and the
// island still counts as filled.
TEST_F(InvaderSpawning, FewerPositionsThanTheCountPlacesOnePerPositionAndSetsTheMarker) {
  LoadAtLevel(3);
  StartSpawner();
  const std::vector<Invader*> placed = Standing();
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(eng::Prefs::GetInt(InvaderSpawner::kSpawnedKey, 0), 1);
  for (Invader* i : placed) {
    const Replace* rep = i->replace();
    EXPECT_TRUE(island->Node(int(rep->positionInGrid.x), int(rep->positionInGrid.y))->isWall);
    EXPECT_EQ(i->lengthXwidth(), (eng::Vec2{1, 1}));
    EXPECT_NE(rep->id, 0) << "registered in the save";
    EXPECT_EQ(i->sprite()->sortingLayerName, island->objectsSortLevel);
  }
  // Three positions use up the first three sids. The fourth, a second raccoon, has no place left,
  // so 2199 is counted once.
  EXPECT_EQ(uc->unitsCount["2199"], 1);
  EXPECT_EQ(uc->unitsCount["2752"], 1);
  EXPECT_EQ(uc->unitsCount["2239"], 1);
}

// Either condition alone is enough. When an invader blocks the spawner the marker stays 0, so the
// island is not recorded as filled.
TEST_F(InvaderSpawning, TheMarkerOrAnInvaderAlreadyThereKeepsTheSpawnerIdle) {
  struct Case {
    const char* name;
    int marker;
    bool invaderThere;
    int expectedMarker;
  };
  for (const Case& c : {Case{"marker set", 1, false, 1}, Case{"an invader stands there", 0, true, 0}}) {
    SCOPED_TRACE(c.name);
    // Written in each round, since the value of the previous round would otherwise carry over.
    eng::Prefs::SetInt(InvaderSpawner::kSpawnedKey, c.marker);
    LoadAtLevel(3);
    // Placed before the spawner starts, or the spawner would find the island empty and fill it.
    if (c.invaderThere) PlaceInvader("2752", {12, 12});
    StartSpawner();
    EXPECT_EQ(Standing().size(), c.invaderThere ? 1u : 0u);
    EXPECT_EQ(eng::Prefs::GetInt(InvaderSpawner::kSpawnedKey, 0), c.expectedMarker);
  }
}

TEST_F(InvaderSpawning, AWallPositionMovesToTheFirstFreeRowOfTheHighestFreeColumn) {
  LoadAtLevel(3);
  // The search runs from the position minus the area up to, but not including, the position plus
  // the area: for 5 and 2 that is 3 to 6.
  spawner->searchArea = 2;
  // Around (5, 5) the square runs over columns 3 to 6 and rows 3 to 6.
  for (int x = 3; x <= 6; ++x)
    for (int y = 3; y <= 6; ++y) island->Node(x, y)->isWall = true;
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> free;
    eng::Vec2 expected;
  };
  // In the first row the free columns are 3, 4 and 5, and the highest gives (5, 5). In the second,
  // column 6 is free at rows 5 and 6, and the lower row wins. With nothing free the position asked
  // for comes back, although it is still a wall.
  const Case cases[] = {
      {"free in three columns", {{3, 6}, {4, 4}, {4, 5}, {5, 5}}, {5, 5}},
      {"the last column, its first free row", {{3, 3}, {6, 5}, {6, 6}}, {6, 5}},
      {"nothing free", {}, {5, 5}},
  };
  for (const Case& c : cases) {
    // The cells are freed for one case and walled up again after it, so each case starts from a
    // solid block.
    for (auto [x, y] : c.free) island->Node(x, y)->isWall = false;
    EXPECT_EQ(spawner->FindFreeCell({5, 5}), c.expected) << c.name;
    for (auto [x, y] : c.free) island->Node(x, y)->isWall = true;
  }
  // At the island's corner the square reaches past the grid: those cells are skipped.
  island->Node(0, 0)->isWall = true;
  // Around (0, 0) the square covers columns and rows -2 to 1. The negative ones have no node, and
  // column 1 is the highest left.
  island->Node(1, 0)->isWall = false;
  EXPECT_EQ(spawner->FindFreeCell({0, 0}), (eng::Vec2{1, 0}));

  // Placed on a wall, the invader goes to the cell found.
  island->Node(6, 5)->isWall = false;
  // Replaced before the spawner starts. A single position also limits the run to one invader.
  spawner->positionsToSpawn = {{5, 5}};
  StartSpawner();
  ASSERT_EQ(Standing().size(), 1u);
  EXPECT_EQ(Standing().front()->replace()->positionInGrid, (eng::Vec2{6, 5}));
}

TEST_F(InvaderSpawning, TheValleysSpawnerHoldsSixPositionsWithAnInvaderEach) {
  // No live spawner is needed, as this test reads the configuration stored in the scene file.
  withSpawner = false;
  LoadAtLevel(3);
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/Scenes/112.json");
  const auto scene = eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(scene);
  // Points into the parsed scene, which must therefore stay alive until the end of the test.
  const json::value* found = nullptr;
  for (const json::value& o : scene->at("objects").as_array())
    if (eng::json::getString(o, "name") == "InvaderSpawner") found = &o.at("components").at(0);
  ASSERT_TRUE(found);
  // Twelve positions are on offer for six invaders, so the count is the limit here and not the
  // positions.
  EXPECT_EQ(eng::json::getInt(*found, "needSpawnCount"), 6);
  EXPECT_EQ(found->at("positionsToSpawn").as_array().size(), 12u);
  EXPECT_EQ(found->at("invaderSids").as_array().size(), 6u);
  for (const json::value& sid : found->at("invaderSids").as_array())
    EXPECT_TRUE(templates->GetUnit(std::string(sid.as_string()))) << sid;
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST_F(Invaders, StoredPictureOfAnInvaderWithTheHandOverIt) {
  Invader* raccoon = PlaceInvader("2199", {10, 10});
  PlaceInvader("2239", {12, 9});
  // Five eggs more than cover the one that the raccoon asks for at this level.
  stock->SetStockValue(31, 5);
  raccoon->Clicked();
  const eng::Vec3 at = raccoon->gameObject()->position();
  // Raised by 0.8 to bring the hand above the raccoon into view; the camera keeps its own depth.
  cam->gameObject()->setPosition({at.x, at.y + 0.8f, cam->gameObject()->position().z});
  RunSeconds(0.5);  // the hand's icon has faded in
  ExpectFrameMatchesGolden("invader_with_hand", 720, 1280);
}

}  // namespace
}  // namespace sky::test
