// Lanterns over the home island: the quota by active kinds, the kinds bound to quests, the flights
// and their mirroring, the tap that collects (or asks for its cost) and the spawner's rebalancing.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "core/app.h"
#include "creature_fixture.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "minigames/lantern.h"
#include "offers/purchase_window.h"
#include "quests/quest_event_args.h"
#include "quests/quest_item_data.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "world/travel_window.h"

namespace sky {
// Declared by hand in namespace sky. Moved into sky::test it would name a different function.
void RegisterOfferComponents();
}  // namespace sky

namespace sky::test {
namespace {
namespace json = boost::json;

// The last part of each path is the sid by which the tests look the lanterns up.
constexpr const char* kLanternSky = "Templates/Lanterns/2835";     // always on
constexpr const char* kLanternHelper = "Templates/Lanterns/2836";  // while quest "6" is open
constexpr const char* kLanternWish = "Templates/Lanterns/2537";    // costs a candle (2538)

TEST(LanternQuota, ThePoolIsSplitEvenlyAmongTheActiveKinds) {
  struct Case {
    int pool, kinds, quota;
  };
  // Whole-number division: 3 over 2 gives 1 and leaves one lantern unused, 3 over 4 gives 0, and 6
  // over 4 gives 1. No active kind gives 0 instead of a division by zero.
  const Case cases[] = {{3, 0, 0}, {3, 1, 3}, {3, 2, 1}, {3, 3, 1}, {3, 4, 0}, {3, 7, 0}, {6, 4, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(LanternSpawner::Quota(c.pool, c.kinds), c.quota) << c.pool << " over " << c.kinds << " kinds";
}

class LanternTest : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    RegisterOfferComponents();
  }
  // Runs inside LoadAtLevel. The spawner gets its kinds, timing and zones here, before its first
  // second is over and it launches anything.
  void AddToScene(eng::GameObject* camera, eng::GameObject* islandGo) override {
    CreatureTest::AddToScene(camera, islandGo);
    auto* go = eng::GameObject::Create("LanternSpawner");
    spawner = go->AddComponent<LanternSpawner>();
    spawner->templates = templates_;
    spawner->lanternSpeed = 1;
    spawner->lanternDelay = 1;
    spawner->yShifting = 1;
    // The zones beside the camera's view, from a little above its middle down.
    const eng::Vec3 c = camera->position();
    // Each corner is a child of the spawner but is placed in world space relative to the camera,
    // so the zones follow wherever the fixture put the view.
    auto corner = [&](const char* name, float x, float y) {
      auto* p = eng::GameObject::Create(name, go);
      p->setPosition({c.x + x, c.y + y, 0});
      return p;
    };
    // The left zone covers x from -3 to -2 and the right one from 2 to 3, both from 2.5 above the
    // camera's middle to 1.5 below it.
    spawner->leftZoneTopLeftPointGO = corner("LeftTopLeft", -3, 2.5f);
    spawner->leftZoneBottomRightPointGO = corner("LeftBottomRight", -2, -1.5f);
    spawner->rightZoneTopLeftPointGO = corner("RightTopLeft", 2, 2.5f);
    spawner->rightZoneBottomRightPointGO = corner("RightBottomRight", 3, -1.5f);
  }
  // The kinds are stored first, because loading builds the scene and AddToScene hands them to the
  // spawner from there.
  void Load(std::vector<std::string> kinds = {kLanternSky, kLanternHelper, kLanternWish}) {
    templates_ = std::move(kinds);
    LoadAtLevel(3);  // below the level of the helper's quest: it waits until a test opens it
    // Registers the purchase window's template under its name, so the window manager can find it
    // when a lantern asks for it.
    wm->allWindows.emplace(PurchaseWindow::kTemplateName,
                           std::string(WindowManager::kTemplateFolder) + PurchaseWindow::kTemplateName);
  }
  // Handles of lanterns that are gone are skipped, and an empty sid stands for every kind. The raw
  // pointers are best fetched again after a lantern may have been removed.
  std::vector<Lantern*> Lanterns(const std::string& sid = "") const {
    std::vector<Lantern*> out;
    for (const auto& h : spawner->lanternPool)
      if (h && (sid.empty() || h->sid == sid)) out.push_back(h.get());
    return out;
  }
  void OpenQuest(const std::string& id) {
    QuestManager* q = QuestManager::instance();
    // The quest is entered as open before the event is raised, so a listener that checks the open
    // quests already finds it.
    q->openQuests.Set(id, QuestItemData{});
    QuestEventArgs args;
    args.QuestID = id;
    q->QuestAddEventEvent.Invoke(q, args);
  }
  // A tap through the pointer stream on the lantern's picture.
  void TapLantern(Lantern* l) {
    // The tap aims at the middle of the picture, which need not be the object's origin. With no
    // renderer it aims 0.3 above the origin.
    const SpriteRenderer* r = l->spriteRenderer.get();
    const eng::Vec3 at = l->gameObject()->position() + eng::Vec3{0, r ? r->bounds.y + r->bounds.height / 2 : 0.3f, 0};
    const eng::Vec2 p = ScreenOfWorld(at);
    // The press and the release fall in separate frames, both at the same point.
    Down(p);
    RunFrames(1);
    Up(p);
    RunFrames(1);
  }

  LanternSpawner* spawner = nullptr;

 private:
  std::vector<std::string> templates_;
};

// The wait of 1.1 s passes the first second by a little. Two active kinds share a pool of 3, so
// each has 3 / 2 = 1 lantern.
TEST_F(LanternTest, OneSecondAfterTheStartTheActiveKindsFlyAndAQuestKindWaitsForItsQuest) {
  Load();
  EXPECT_TRUE(spawner->lanternPool.empty()) << "nothing before the first second";
  RunSeconds(1.1);
  // Two kinds active (the helper's quest is not open): one lantern each.
  EXPECT_EQ(Lanterns("2835").size(), 1u);
  EXPECT_EQ(Lanterns("2537").size(), 1u);
  EXPECT_EQ(Lanterns("2836").size(), 0u);
  EXPECT_EQ(spawner->lanternToSpawn, (std::vector<std::string>{kLanternSky, kLanternWish}));
}

TEST_F(LanternTest, NoLanternsOnAFriendsIsland) {
  Load();
  // Set before any time has run, so the launch after the first second already sees a friend's
  // island.
  app->isFriendWorld = true;
  RunSeconds(2);
  EXPECT_TRUE(spawner->lanternPool.empty());
  EXPECT_FALSE(spawner->spawning()) << "nor any subscription";
}

TEST_F(LanternTest, NoLanternsWhileTheTutorialRuns) {
  Load();
  // The phase is set before the first second is over; the 2 s that follow would otherwise have
  // brought lanterns.
  uc->tutorialPhase = 12;
  RunSeconds(2);
  EXPECT_TRUE(spawner->lanternPool.empty());
  EXPECT_FALSE(spawner->spawning());
}

TEST_F(LanternTest, AKindBoundToQuestsFliesWhileOneOfThemIsOpen) {
  Load();
  QuestManager* q = QuestManager::instance();
  // Only the map of open quests is filled, with no event, because KindActive is called directly
  // and given the manager.
  q->openQuests.Set("6", QuestItemData{});
  struct Case {
    const char* what;
    const char* entry;
    bool active;
  };
  // A missing key leaves the kind always on, but a key that is there and names no open quest
  // switches it off, even when it is null or an empty list. Ids match as texts and as numbers
  // alike.
  const Case cases[] = {
      {"no entry", nullptr, true},
      {"not bound", R"({"type": "Lantern"})", true},
      {"bound to an open quest", R"({"activeInQuest": ["40", "6"]})", true},
      {"bound by number", R"({"activeInQuest": [6]})", true},
      {"bound to closed quests", R"({"activeInQuest": ["40", "41"]})", false},
      {"bound to nothing", R"({"activeInQuest": []})", false},
      {"a null binding", R"({"activeInQuest": null})", false},
  };
  for (const Case& c : cases) {
    const json::value entry = c.entry ? json::parse(c.entry) : json::value();
    // A case without an entry passes a null pointer, not the null JSON value made above for it.
    EXPECT_EQ(LanternSpawner::KindActive(c.entry ? &entry : nullptr, q), c.active) << c.what;
  }
}

// While one kind is active its quota is 3. The second kind lowers it to 3 / 2 = 1, but lanterns
// already flying are not cut off.
TEST_F(LanternTest, AQuestKindAppearsFiveSecondsAfterItsQuestOpensWhileTheOthersThinOut) {
  Load({kLanternSky, kLanternHelper});
  // Set before the wait, since the lanterns are launched during it.
  spawner->lanternSpeed = 0.1f;  // no flight ends on its own meanwhile
  RunSeconds(1.1);
  ASSERT_EQ(Lanterns("2835").size(), 3u) << "one kind active: the whole pool";
  OpenQuest("6");
  // The two waits add up to 4.8 and then 5.2 s, on either side of the 5 seconds.
  RunSeconds(4.8);
  EXPECT_EQ(Lanterns("2836").size(), 0u) << "not before 5 seconds";
  RunSeconds(0.4);
  EXPECT_EQ(Lanterns("2836").size(), 1u);
  EXPECT_EQ(Lanterns("2835").size(), 3u) << "the surplus keeps flying";
  // Each surplus lantern goes at its next collect; the last one of its quota flies on.
  for (int left : {2, 1, 1}) {
    // Three fly against a quota of 1: the first collect leaves 2 and the second leaves 1. The
    // third finds the kind at its quota, so that lantern starts again and the count stays 1.
    Lantern* l = Lanterns("2835").front();
    l->Collect(false);
    RunFrames(2);
    EXPECT_EQ(Lanterns("2835").size(), std::size_t(left));
    // The spawner's own count must agree with what is really in the pool.
    EXPECT_EQ(spawner->CountOf("2835"), left);
  }
}

TEST_F(LanternTest, ACollectPaysItsLootAndFliesAgainFromAFreshStart) {
  Load({kLanternSky});
  RunSeconds(1.1);
  ASSERT_EQ(Lanterns().size(), 3u);
  RunSeconds(3.5);  // every lantern has left its start
  Lantern* l = Lanterns().front();
  // Read before the tap, since the collect replaces the start point.
  const eng::Vec3 before = l->from();
  const int coins = stock->GetMaterialCount(Stock::COINS);
  TapLantern(l);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 15) << "the sky lantern's loot";
  ASSERT_EQ(Lanterns().size(), 3u);
  EXPECT_NE(l->from().x, before.x) << "a new start point";
  // It is the lantern's parent that moves along the path, and from() is relative to the spawner,
  // so the spawner's position is added before comparing.
  EXPECT_EQ((l->parent->position() - (spawner->gameObject()->position() + l->from())).length(), 0.f)
      << "waiting at its new start";
  // Read after the collect, so it is the delay of the new flight. At nine tenths of it the lantern
  // must not have moved yet.
  const float delay = l->delay;
  RunSeconds(delay * 0.9);
  EXPECT_EQ((l->parent->position() - (spawner->gameObject()->position() + l->from())).length(), 0.f)
      << "its own delay again";
}

TEST_F(LanternTest, AFlightsEndRelaunchesTheLanternAtItsOwnSpeed) {
  Load({kLanternSky});
  RunSeconds(1.1);
  Lantern* l = Lanterns().front();
  const eng::Vec3 from = l->from(), to = l->to();
  EXPECT_LE(to.y, from.y - spawner->yShifting + 1e-4f) << "a straight flight drops at least yShifting";
  // Two yes-or-no answers are compared, so both directions pass: a start in the left zone must end
  // in the right one, and a start elsewhere must not.
  EXPECT_EQ(from.x <= spawner->leftZoneBottomRightPoint.x, to.x >= spawner->rightZoneTopLeftPoint.x)
      << "from one zone to the other";
  // The delay comes first and then the path at the lantern's own speed: with a delay of 1, a path
  // of 5 and a speed of 1 the flight ends after 6 s.
  const double flight = l->delay + (to - from).length() / l->speed;
  RunSeconds(flight + 0.2);
  EXPECT_NE(l->from().x, from.x) << "a new flight";
  EXPECT_EQ(Lanterns().size(), 3u);
}

TEST_F(LanternTest, TheLanternTurnsWithItsDirection) {
  Load({kLanternHelper});  // the helper's lantern turns upside down and carries a trail
  // This kind is off until its quest opens, and its first lantern comes 5 seconds later, hence the
  // wait of 5.2.
  OpenQuest("6");
  RunSeconds(5.2);
  ASSERT_FALSE(Lanterns().empty());
  Lantern* l = Lanterns().front();
  ASSERT_TRUE(l->needYFlip);
  ASSERT_TRUE(l->particle);
  struct Case {
    const char* what;
    bool yFlip;
    float toX;
    float scaleX, scaleY, trailY;
  };
  // Flying right mirrors the picture sideways. A turning kind flying left is mirrored top to
  // bottom instead, and the trail changes sides only for a turning kind flying right.
  const Case cases[] = {
      {"right, turning", true, 5, -1, 1, -0.4f},
      {"left, turning", true, -5, 1, -1, 0.4f},
      {"right, upright", false, 5, -1, 1, 0.4f},
      {"left, upright", false, -5, 1, 1, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    l->needYFlip = c.yFlip;
    // The trail is put back for each case, because StartMove moves it from where it stands and the
    // first case leaves it at -0.4.
    l->particle->setLocalPosition({0, 0.4f, 0});
    l->StartMove({0, 0, -2}, {c.toX, -3, -2});
    const eng::Vec3 s = l->spriteRenderer->gameObject()->localScale();
    // Only the sign is compared, so the template's own scale does not matter.
    EXPECT_EQ(std::copysign(1.f, s.x), c.scaleX);
    EXPECT_EQ(std::copysign(1.f, s.y), c.scaleY);
    EXPECT_FLOAT_EQ(l->particle->localPosition().y, c.trailY);
  }
}

TEST_F(LanternTest, ADiagonalLanternFliesCornerToCorner) {
  Load({kLanternWish});
  RunSeconds(1.1);
  for (Lantern* l : Lanterns()) {
    ASSERT_TRUE(l->isDiagonal);
    // The ends lie on the right edge of either zone, here -2 and 3 from the camera, and at the top
    // or bottom of the right zone. Both coordinates must differ between start and end, or the
    // flight would not be diagonal.
    const float xs[] = {spawner->leftZoneBottomRightPoint.x, spawner->rightZoneBottomRightPoint.x};
    const float ys[] = {spawner->rightZoneTopLeftPoint.y, spawner->rightZoneBottomRightPoint.y};
    EXPECT_TRUE(l->from().x == xs[0] || l->from().x == xs[1]);
    EXPECT_TRUE(l->from().y == ys[0] || l->from().y == ys[1]);
    EXPECT_NE(l->from().x, l->to().x);
    EXPECT_NE(l->from().y, l->to().y);
  }
}

TEST_F(LanternTest, ATapShortOfThePackKindsCostOpensItsPurchaseWindowOnlyOnAQuietScreen) {
  Load({kLanternWish});
  RunSeconds(1.1);
  // With no candle in stock the tap can't pay, which is the one condition shared by both cases.
  stock->SetStockValue(2538, 0);
  struct Case {
    const char* what;
    bool windowOpen;
    bool purchase;
  };
  for (const Case& c : {Case{"no window open", false, true}, Case{"a window open", true, false}}) {
    SCOPED_TRACE(c.what);
    SimpleWindow* simple = wm->simpleWindow();
    if (c.windowOpen) {
      // The other window is opened before the tap and given a frame, so it is already up when the
      // lantern looks.
      simple->gameObject()->SetActive(true);
      simple->Initialization("Note", "Open", "", false, "");
      RunFrames(1);
    }
    const int coins = stock->GetMaterialCount(Stock::COINS);
    // The counter is shared by all purchase windows, so each case starts it from zero.
    PurchaseWindow::ForgetOpenings();
    Lantern* l = Lanterns().front();
    // Called directly and not through the pointer, so the tap reaches the lantern even with a
    // window on top.
    l->Clicked();
    RunSeconds(0.6);
    EXPECT_EQ(PurchaseWindow::opened, 0) << "not before 0.7 s";
    // The waits reach 0.6 and then 0.8 s, on either side of the 0.7 second delay.
    RunSeconds(0.2);
    EXPECT_EQ(PurchaseWindow::opened, c.purchase ? 1 : 0);
    if (c.purchase) EXPECT_EQ(PurchaseWindow::lastView, "2538") << "the packs of the candle";
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins) << "nothing collected";
    // Both windows are closed again, or the next case would not start from a quiet screen. The
    // purchase window may not exist yet, hence the check for null.
    if (PurchaseWindow* purchase = wm->purchaseWindow(); purchase && purchase->isShown()) purchase->CloseWindow();
    if (simple->isShown()) simple->CloseWindow();
    RunFrames(2);
  }
}

TEST_F(LanternTest, ACandleLightsTheWishLanternAndAnotherKindShortOfItsCostNamesTheItem) {
  Load({kLanternWish});
  RunSeconds(1.1);
  stock->SetStockValue(2538, 2);
  const int gems = stock->GetMaterialCount(Stock::GEMS);
  Lantern* l = Lanterns().front();
  l->Clicked();
  EXPECT_EQ(stock->GetMaterialCount(2538), 1) << "one candle taken";
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), gems + 1) << "the wish lantern's gem";

  // A kind that is not a pack kind, short of its cost: the message names the item.
  stock->SetStockValue(2538, 0);
  // Only the sid changes. The lantern keeps the cost it was set up with, so it still wants the
  // candle but is no longer treated as a pack kind.
  l->sid = "2835";
  l->Clicked();
  RunFrames(1);
  SimpleWindow* simple = wm->simpleWindow();
  ASSERT_TRUE(simple->isShown());
  EXPECT_NE(simple->messageLabel->text().find("Lantern candle"), std::string::npos) << simple->messageLabel->text();
}

TEST_F(LanternTest, ATerritoryLoadDeletesTheLeftToSpawnKeyOnce) {
  Load({kLanternSky});
  RunSeconds(1.1);
  // The key is written after the first second, when the spawner is already listening. The second
  // round writes it again and expects it to survive.
  eng::Prefs::SetInt(LanternSpawner::kLeftToSpawnKey, 2);
  TravelWindow::OnTerritoryLoad().Invoke("112");
  EXPECT_FALSE(eng::Prefs::HasKey(LanternSpawner::kLeftToSpawnKey));
  eng::Prefs::SetInt(LanternSpawner::kLeftToSpawnKey, 2);
  TravelWindow::OnTerritoryLoad().Invoke("112");
  EXPECT_TRUE(eng::Prefs::HasKey(LanternSpawner::kLeftToSpawnKey)) << "unsubscribed after the first";
}

TEST_F(LanternTest, StoredPictureOfLanternsInTheSky) {
  Load();
  // Long enough for lanterns to leave their start and enter the view. The helper's quest is
  // closed, so the picture holds the other two kinds.
  RunSeconds(3.5);
  ExpectFrameMatchesGolden("lanterns_in_the_sky", 720, 1280);
}

}  // namespace
}  // namespace sky::test
