// Powder barrels: the marks around a barrel, the power dealt over them, the blow and what it leaves
// in the stock and the save, the HUD button and the barrel a drag picks; and the level-up show's
// firework points.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/templates_manager.h"
#include "creature_fixture.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "input/hand.h"
#include "input/replace.h"
#include "minigames/firework_launcher.h"
#include "minigames/fireworks.h"
#include "minigames/powder_controller.h"
#include "offers/purchase_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/notification_sample.h"
#include "units/resource.h"
#include "world/island.h"

namespace sky {
void RegisterOfferComponents();
}  // namespace sky

namespace sky::test {
namespace {
namespace json = boost::json;

// Extends the creature scene with barrel and resource templates. Marking has two visible sides,
// which the helpers read separately: Marked reads the barrel's list and Red reads the tint of a
// resource's sprite. SetUp does not load an island, so each test calls Load or LoadAtLevel before
// it places anything.
class BarrelTest : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    RegisterOfferComponents();
    // A fixed seed, set again for every test, keeps random draws the same from run to run and
    // independent of which tests ran before.
    Rng().seed(92);
  }
  void AddToScene(eng::GameObject* camera, eng::GameObject* islandGo) override {
    CreatureTest::AddToScene(camera, islandGo);
    for (const char* path : {"creatures/templates/786", "creatures/templates/787", "creatures/templates/788",
                             "resources/templates/600", "resources/templates/601", "resources/templates/606"}) {
      std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/" + path + ".json");
      const json::value t = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
      templates->AddUnit(std::string(t.at("name").as_string()), std::make_shared<const json::value>(t));
    }
    templates->particlesTemplates = {"Effects/Puff", "Effects/Puff", "Effects/Puff", "", "", "Effects/Blast",
                                     "Effects/BlastSpark"};
  }
  // The treasure island flag is set on uc after the load rather than through the save. The
  // purchase window's path is registered here for the test that taps the button with an empty
  // stock.
  void Load() {
    LoadAtLevel(5);
    uc->isTreasureIsland = 1;
    wm->allWindows.emplace(PurchaseWindow::kTemplateName,
                           std::string(WindowManager::kTemplateFolder) + PurchaseWindow::kTemplateName);
  }
  // A resource as the island restores it, with the kicks of its configuration.
  Resource* PlaceResource(const std::string& sid, eng::Vec2 cell) {
    Resource* r = PlaceCreature(sid, cell)->GetComponentInChildren<Resource>();
    // The kicks come from the storage entry once the unit's first frames have run. With no entry,
    // capacity keeps the value it already had.
    if (const auto* entry = r->StorageEntry()) r->capacity = eng::json::getInt(*entry, "capacity");
    return r;
  }
  Fireworks* PlaceBarrel(const std::string& sid, eng::Vec2 cell) {
    return PlaceCreature(sid, cell)->GetComponentInChildren<Fireworks>();
  }
  // Gives the marked cells as "x,y" strings in the order of the barrel's list, without sorting, so
  // comparisons also check that order. Handles that have become empty are skipped.
  static std::vector<std::string> Marked(const Fireworks& f) {
    std::vector<std::string> out;
    for (const auto& h : f.resources)
      if (h) {
        const eng::Vec2 c = h->replace()->positionInGrid;
        out.push_back(std::to_string(int(c.x)) + "," + std::to_string(int(c.y)));
      }
    return out;
  }
  // The colour is compared exactly, on red and green only. A resource without a sprite counts as
  // not red.
  static bool Red(const Resource* r) {
    const SpriteRenderer* s = r->sprite();
    return s && s->color.g == 0 && s->color.r == 1;
  }
  // Aims at the middle of the picture instead of the object's origin: with bounds.y of -0.2 and a
  // height of 1 the point lies 0.3 above the origin. Without a sprite the origin itself is used.
  eng::Vec2 ScreenOfUnit(const Unit* u) const {
    const SpriteRenderer* s = u->sprite();
    return ScreenOfWorld(u->gameObject()->position() + eng::Vec3{0, s ? s->bounds.y + s->bounds.height / 2 : 0, 0});
  }
  void TapAt(eng::Vec2 p) {
    Down(p);
    RunFrames(1);
    Up(p);
    RunFrames(2);
  }
  // The hand pressed where it shows and dragged onto the barrel, through the pointer stream.
  void DragHandOnto(const Fireworks* barrel) {
    // The start is read once, before the press, and the target is the collider's centre or,
    // failing that, the sprite's middle. Ten moves of a tenth each follow, one per frame, so the
    // drag arrives as a stream of positions and the last one is exactly where the finger lifts.
    eng::GameObject* h = hand->gameObject();
    const eng::Vec2 from = ScreenOfWorld(h->position());
    const auto* box = barrel->gameObject()->GetComponent<eng::Collider>();
    const eng::Vec2 to = box ? ScreenOfWorld(box->worldCenter()) : ScreenOfUnit(barrel);
    Down(from);
    RunFrames(2);
    for (int i = 1; i <= 10; ++i) {
      Move(from + (to - from) * (float(i) / 10));
      RunFrames(1);
    }
    Up(to);
    RunFrames(2);
  }
  // Looks the record up by the unit's id, which is read from the live object, so it may only be
  // called while the unit still exists.
  bool Saved(const Unit* u) const {
    return uc->unitData.Find(std::to_string(u->replace()->id)) != nullptr;
  }
};

TEST_F(BarrelTest, TheMarksReachTenCellsInsideTheGridAndOnlyFreeResourcesThatTakeFireworks) {
  Load();
  // The island is 20 x 20: a barrel in a corner reaches the first row and column, and one beside
  // the far edge the last ones.
  struct Case {
    const char* what;
    eng::Vec2 barrel;
    std::vector<eng::Vec2> resources;
    std::vector<std::string> marked;
  };
  // Reach is counted per axis, not along the diagonal: from 0,0 the cell 10,10 is marked, while
  // 11,0 and 0,11 are one step too far. From 19,19 the last row in reach is 9, so 19,9 is marked
  // and 19,8 is not. The expected lists run by rising x, whatever the order of placing.
  const Case cases[] = {
      {"at the corner", {0, 0}, {{0, 1}, {1, 0}, {10, 10}, {11, 0}, {0, 11}}, {"0,1", "1,0", "10,10"}},
      {"at the far edge", {19, 19}, {{19, 9}, {9, 19}, {19, 8}, {18, 18}}, {"9,19", "18,18", "19,9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Resource*> placed;
    for (eng::Vec2 cell : c.resources) placed.push_back(PlaceResource("600", cell));
    Fireworks* barrel = PlaceBarrel("786", c.barrel);
    barrel->ShowTargets();
    EXPECT_EQ(Marked(*barrel), c.marked);
    // Tint and list have to agree in both directions: a listed resource is red and one out of
    // reach keeps its colour.
    for (const Resource* r : placed) {
      const bool listed = std::any_of(barrel->resources.begin(), barrel->resources.end(),
                                      [r](const auto& h) { return h.get() == r; });
      EXPECT_EQ(Red(r), listed);
    }
    barrel->HideTargets();
    EXPECT_TRUE(barrel->resources.empty());
    for (const Resource* r : placed) EXPECT_FALSE(Red(r)) << "white again";
    for (Resource* r : placed) uc->DestroyUnit(r->gameObject()), eng::Destroy(r->gameObject()->parent());
    eng::Destroy(barrel->gameObject()->parent());
    RunFrames(2);
    // The next case scans the same grid, so every cell's entry is cleared; a leftover entry would
    // point to a unit that has been destroyed.
    for (int x = 0; x < island->cells; ++x)
      for (int y = 0; y < island->rows; ++y) island->Node(x, y)->obj.clear();
  }
}

TEST_F(BarrelTest, FrozenClosedAndFireproofResourcesAreNeverMarked) {
  Load();
  // All four stand right beside the barrel at 5,5, so distance can't be what leaves three of them
  // out. The free one shows that the scan did run.
  Resource* free = PlaceResource("600", {5, 6});
  Resource* frozen = PlaceResource("600", {6, 5});
  Resource* closed = PlaceResource("600", {4, 5});
  Resource* fireproof = PlaceResource("600", {5, 4});
  frozen->replace()->blockState = IReplace::BlockState::FROZEN;
  closed->replace()->blockState = IReplace::BlockState::BLOCKED;
  fireproof->ignoreFireWorks = true;
  Fireworks* barrel = PlaceBarrel("786", {5, 5});
  barrel->ShowTargets();
  EXPECT_EQ(Marked(*barrel), std::vector<std::string>{"5,6"});
  EXPECT_TRUE(Red(free));
  for (const Resource* r : {frozen, closed, fireproof}) EXPECT_FALSE(Red(r));
}

TEST_F(BarrelTest, ThePowerIsDealtAPointAtATimeOverTheMarksAndWhatNoneCanTakeIsLost) {
  Load();
  struct Case {
    const char* what;
    int power;
    std::vector<int> kicks;  // of the marks, in list order; 0 = none left
    std::vector<int> damage;
    int left;
  };
  // Points go round the list one by one. Seven over three makes two full rounds and one extra
  // point for the first mark: 3, 2, 2. With a spent mark in the middle, four points alternate
  // between the outer two. When no mark has a kick left, all three points come back as the return
  // value.
  const Case cases[] = {
      {"seven over three", 7, {3, 3, 3}, {3, 2, 2}, 0},
      {"two over three", 2, {3, 3, 3}, {1, 1, 0}, 0},
      {"a spent mark takes nothing", 4, {3, 0, 3}, {2, 0, 2}, 0},
      {"no mark can take a point", 3, {0, 0}, {0, 0}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fireworks* barrel = PlaceBarrel("786", {2, 2});
    std::vector<Resource*> marks;
    for (std::size_t i = 0; i < c.kicks.size(); ++i) {
      Resource* r = PlaceResource("601", {float(4 + 2 * i), 2});
      r->capacity = c.kicks[i];
      marks.push_back(r);
      // The list is filled by hand instead of by ShowTargets, so its order is the order of the
      // kicks in the case.
      barrel->resources.emplace_back(r);
    }
    EXPECT_EQ(barrel->DealPower(c.power), c.left);
    for (std::size_t i = 0; i < marks.size(); ++i) {
      EXPECT_EQ(marks[i]->damage, c.damage[i]) << "mark " << i;
      // The handle of a spent mark is emptied in its place and the list keeps its length, so index
      // i still means the same mark after the deal.
      EXPECT_EQ(bool(barrel->resources[i]), c.kicks[i] > 0) << "a spent mark leaves the list";
    }
    for (Resource* r : marks) r->damage = 0;
    RunSeconds(1);
  }
}

TEST_F(BarrelTest, AResourceHandledOrHeldByAWorkerResolvesAtOnceAndTakesNoPoint) {
  Load();
  Fireworks* barrel = PlaceBarrel("786", {2, 2});
  Resource* handled = PlaceResource("601", {4, 2});
  Resource* held = PlaceResource("601", {6, 2});
  Resource* open = PlaceResource("601", {8, 2});
  handled->IsHandling = true;
  held->Block(true);
  for (Resource* r : {handled, held, open}) barrel->resources.emplace_back(r);
  // Shared evenly, three points would give one to each mark. The two busy ones are passed over, so
  // all three land on the open one and nothing is left over.
  EXPECT_EQ(barrel->DealPower(3), 0);
  EXPECT_EQ(handled->damage, 0);
  EXPECT_EQ(held->damage, 0);
  EXPECT_EQ(open->damage, 3);
}

TEST_F(BarrelTest, ADragPicksTheBiggestBarrelHeld) {
  Load();
  struct Case {
    std::vector<std::pair<int, int>> held;
    int picked;
  };
  // Size goes by the kind of barrel, not by how many are held: one 788 beats two 786. With none in
  // stock the pick is 0.
  const Case cases[] = {{{{786, 2}, {788, 1}}, 788}, {{{786, 1}, {787, 3}}, 787}, {{{786, 1}}, 786}, {{}, 0}};
  for (const Case& c : cases) {
    // Every kind is zeroed first, since the stock would otherwise carry the previous case's
    // barrels into this one.
    for (int sid : PowderController::kBarrelItems) stock->SetStockValue(sid, 0);
    for (auto [sid, n] : c.held) stock->SetStockValue(sid, n);
    EXPECT_EQ(PowderDragger::choosePowder(), c.picked);
  }
}

// The HUD button as the HUD template holds it: the barrels' count, the arrow, the press scale.
struct PowderButton {
  PowderController* powder = nullptr;
  eng::ui::Label* label = nullptr;
  eng::GameObject* arrow = nullptr;
};

// Needs a UI root to exist already, because it takes the first one without a check, so call it
// after a load. The label and arrow are assigned before any frame runs; callers then run frames
// before they read the button's state.
PowderButton MakePowderButton() {
  eng::ui::Root* root = eng::ui::Root::all().front();
  auto* go = eng::GameObject::Create("BoomButton", root->gameObject());
  go->setLayer(5);
  go->AddComponent<eng::ui::Sprite>()->SetDimensions(84, 60);
  go->AddComponent<eng::ui::WidgetCollider>();
  PowderButton b;
  auto* labelGo = eng::GameObject::Create("Count", go);
  b.label = labelGo->AddComponent<eng::ui::Label>();
  b.arrow = eng::GameObject::Create("Arrow", go);
  go->setLocalPosition({-250, -500, 0});  // the HUD's corner, clear of the island's middle
  b.powder = go->AddComponent<PowderController>();
  b.powder->countLabel = b.label;
  b.powder->arrowSprite = b.arrow;
  return b;
}

TEST_F(BarrelTest, TheButtonCountsTheBarrelsOnTheTreasureIslandAndHidesElsewhere) {
  struct Case {
    const char* what;
    int treasure;
    bool shown;
  };
  for (const Case& c : {Case{"on the treasure island", 1, true}, Case{"at home", 0, false}}) {
    SCOPED_TRACE(c.what);
    LoadAtLevel(5);
    uc->isTreasureIsland = c.treasure;
    stock->SetStockValue(786, 2);
    stock->SetStockValue(788, 1);
    PowderButton b = MakePowderButton();
    RunFrames(2);
    EXPECT_EQ(b.powder->gameObject()->activeSelf(), c.shown);
    // The count is kept even while the button is hidden: two of 786 and one of 788 make x3 in both
    // cases.
    EXPECT_EQ(b.label->text(), "x3");
    EXPECT_TRUE(b.powder->available);
    EXPECT_FALSE(b.arrow->activeSelf());
    // No frame runs between this and the check below, so the label has to be updated within the
    // call that changes the stock.
    stock->Take(788, 1);
    EXPECT_EQ(b.label->text(), "x2") << "every stock change recounts";
  }
}

TEST_F(BarrelTest, WithNoBarrelATapOnTheButtonOpensTheBarrelsPurchaseWindow) {
  Load();
  PowderButton b = MakePowderButton();
  RunFrames(2);
  ASSERT_FALSE(b.powder->available);
  // The opening count is static and outlives a single test, so it is cleared right before the tap;
  // the 1 below then belongs to this tap.
  PurchaseWindow::ForgetOpenings();
  Tap(b.powder->gameObject());
  EXPECT_EQ(PurchaseWindow::opened, 1);
  EXPECT_EQ(PurchaseWindow::lastView, "powder_big");
  EXPECT_EQ(PurchaseWindow::lastTitle, "Powder barrels");
}

TEST_F(BarrelTest, APressShowsTheArrowAndADragOutPutsTheBarrelUnderTheFinger) {
  Load();
  // One small and one big barrel are held, so the checks below can tell which was picked and which
  // stays in stock.
  stock->SetStockValue(786, 1);
  stock->SetStockValue(788, 1);
  PowderButton b = MakePowderButton();
  RunFrames(2);
  const eng::Vec2 at = ScreenOf(b.powder->gameObject());
  Down(at);
  RunFrames(1);
  EXPECT_TRUE(b.arrow->activeSelf());
  const eng::Vec2 ground = ScreenOfWorld(island->gameObject()->position() + eng::Vec3{0, -2.4f, 0});
  for (int i = 1; i <= 8; ++i) {
    Move(at + (ground - at) * (float(i) / 8));
    RunFrames(1);
  }
  // Leaving the button ends the press, and the arrow goes with it, while the finger is still down.
  EXPECT_FALSE(b.arrow->activeSelf());
  EXPECT_FALSE(b.powder->isPressed);
  RunFrames(3);
  EXPECT_EQ(PowderDragger::Instance().pickedPowderSID, "788");
  Fireworks* placing = nullptr;
  for (Fireworks* f : eng::FindObjectsOfType<Fireworks>()) placing = f;
  ASSERT_NE(placing, nullptr) << "the barrel under the finger";
  EXPECT_EQ(placing->sid, "788");
  // The price is expressed in the barrel's own stock item, so confirming the placement takes one
  // 788 out of the stock.
  EXPECT_EQ(placing->replace()->priceWhat, 788);
  EXPECT_EQ(placing->replace()->priceCount, 1) << "priced one barrel";
  Up(ground);
  RunFrames(2);

  // Confirmed where the finger left it: one barrel is paid, it stands in the save with its mark,
  // and the button counts again.
  Replace* rep = placing->replace();
  ASSERT_TRUE(rep->unitIsland) << "on the island";
  // False is the confirming answer here: the stock of 788 drops from 1 to 0 and the barrel gets
  // its record.
  rep->DeniedConfirmReplace(false);
  RunFrames(3);
  EXPECT_EQ(stock->GetMaterialCount(788), 0);
  EXPECT_EQ(stock->GetMaterialCount(786), 1);
  EXPECT_EQ(b.label->text(), "x1");
  EXPECT_TRUE(Saved(placing)) << "a placed barrel is kept";
  bool marked = false;
  for (eng::GameObject* child : placing->gameObject()->children())
    marked = marked || child->GetComponent<NotificationSample>() != nullptr;
  EXPECT_TRUE(marked) << "it shows the bomb mark";
}

// As a player on the treasure island: a tap on the barrel marks the stumps around it and raises
// the fuse; the fuse dragged onto the barrel blows it: the stumps lose their kicks and pay, and the
// barrel leaves the save at once and the island 5 seconds later.
TEST_F(BarrelTest, APlayerBlowsABarrelWithTheFuseThroughThePointer) {
  Load();
  Resource* a = PlaceResource("601", {12, 10});
  Resource* b = PlaceResource("601", {16, 10});
  // Twelve cells from the barrel along x, so it is out of reach, while the other two are two cells
  // away on either side.
  Resource* far = PlaceResource("601", {2, 9});
  Fireworks* barrel = PlaceBarrel("787", {14, 9});  // power 7
  // The first rock is destroyed by the blow, so its raw pointer can't be used afterwards. The
  // handle turns empty instead, and that is what the test checks.
  const eng::Handle<Resource> first(a);
  barrel->AfterPurchase();
  RunFrames(2);
  const eng::Vec3 c = barrel->gameObject()->position();
  // Moves the view over the barrel before any screen point is worked out, since ScreenOfUnit and
  // the drag project through this camera. The camera's own depth is kept.
  cam->gameObject()->setPosition({c.x, c.y + 1, cam->gameObject()->position().z});
  RunFrames(1);

  TapAt(ScreenOfUnit(barrel));
  EXPECT_TRUE(Red(a) && Red(b));
  EXPECT_FALSE(Red(far)) << "more than 10 cells away";
  EXPECT_TRUE(hand->_switch) << "the hand is the fuse";
  EXPECT_EQ(hand->calledUnit.get(), barrel->gameObject());
  const int stones = stock->GetMaterialCount(51);

  DragHandOnto(barrel);
  EXPECT_TRUE(hand->isBlowingBomb);
  EXPECT_FALSE(hand->_switch);
  // Long enough for the show to end and the record to go, yet short of the 5 seconds after which
  // the barrel itself disappears.
  RunSeconds(2);
  // 7 points over two rocks of 4 kicks: 4 clear the first, 3 leave the second one kick.
  EXPECT_FALSE(first) << "the first rock is cleared";
  // Points alternate between the two rocks, starting with the one at x 12. This one gets the
  // second, fourth and sixth point, so 4 kicks less 3 leave 1.
  EXPECT_EQ(b->capacity, 1);
  EXPECT_GT(stock->GetMaterialCount(51), stones) << "the kicks paid their stones";
  EXPECT_FALSE(Saved(barrel)) << "its record is gone once the show ends";
  EXPECT_TRUE(barrel->gameObject()) << "the barrel still stands";
  RunSeconds(5);
  // Searches the whole scene instead of following the barrel pointer, which is no longer valid
  // once the object is gone.
  EXPECT_FALSE(eng::FindObjectOfType<Fireworks>()) << "gone 5 s later";
  EXPECT_FALSE(hand->isBlowingBomb);
  // The save agrees with the stock.
  const json::value user = SavedUser();
  EXPECT_EQ(eng::json::getInt(user.at("islandStock"), "51"), stock->GetMaterialCount(51)) << "the island's own stock";
  EXPECT_TRUE(Saved(b)) << "the rock that stands keeps its record";
}

TEST_F(BarrelTest, ABarrelWithNothingInRangeStillGoes) {
  Load();
  Fireworks* barrel = PlaceBarrel("786", {10, 10});
  barrel->Clicked();
  ASSERT_TRUE(barrel->resources.empty());
  barrel->BlowUp();
  // With no marks there is no show to wait for, so a single frame is enough for the record to go.
  RunFrames(1);
  EXPECT_FALSE(Saved(barrel)) << "its record at once";
  EXPECT_FALSE(hand->isBlowingBomb);
  // The two waits bracket the 5 seconds: after about 4.8 the barrel must still stand, and after
  // about 5.2 it must be gone.
  RunSeconds(4.8);
  EXPECT_TRUE(eng::FindObjectOfType<Fireworks>());
  RunSeconds(0.4);
  EXPECT_FALSE(eng::FindObjectOfType<Fireworks>());
}

TEST_F(BarrelTest, ATapElsewhereClearsTheMarksAndOtherBarrelsRefuseTapsDuringABlow) {
  Load();
  // Placed between the two barrels and within reach of both, so an empty list on the first one
  // later can't be explained by distance.
  Resource* r = PlaceResource("600", {6, 10});
  Fireworks* first = PlaceBarrel("786", {5, 10});
  Fireworks* second = PlaceBarrel("786", {7, 10});
  const eng::Vec3 c = second->gameObject()->position();
  cam->gameObject()->setPosition({c.x, c.y + 1, cam->gameObject()->position().z});
  RunFrames(1);
  TapAt(ScreenOfUnit(second));
  ASSERT_TRUE(Red(r));
  // Bare ground well away from the units.
  TapAt(ScreenOfWorld(c + eng::Vec3{0, -3, 0}));
  EXPECT_FALSE(Red(r));
  EXPECT_TRUE(second->resources.empty());
  EXPECT_FALSE(hand->_switch);

  // The flag is raised by hand to stand for another barrel's blow, and lowered again at the end.
  // The first barrel is clicked directly, so its own refusal is tested and not the pointer's path.
  hand->isBlowingBomb = true;
  first->Clicked();
  EXPECT_TRUE(first->resources.empty()) << "no marks while a barrel blows";
  hand->isBlowingBomb = false;
}

TEST_F(BarrelTest, StoredPictureOfABarrelWithItsMarksAndTheFuse) {
  Load();
  // All the resources lie within ten cells of the barrel at 10,10, so each of them appears with
  // its mark in the picture.
  for (eng::Vec2 cell : {eng::Vec2{8, 9}, eng::Vec2{12, 10}, eng::Vec2{9, 12}, eng::Vec2{11, 7}})
    PlaceResource("601", cell);
  PlaceResource("600", {13, 12});
  Fireworks* barrel = PlaceBarrel("788", {10, 10});
  const eng::Vec3 c = barrel->gameObject()->position();
  cam->gameObject()->setPosition({c.x, c.y + 0.5f, cam->gameObject()->position().z});
  RunFrames(1);
  barrel->Clicked();
  // The picture is taken a fixed half second after the click, so whatever moves is caught at the
  // same moment in each run.
  RunSeconds(0.5);
  ExpectFrameMatchesGolden("barrel_marked_with_fuse", 720, 1280);
}

TEST(FireworkPoints, TheThreePointsLieLeftAboveAndRightOfTheMiddle) {
  struct Case {
    int c;
    float draw;
    eng::Vec3 at;
  };
  // Each point is tried at both ends of the draw. For the left and right points the draw moves the
  // height from 0.5 down to -0.3; for the middle one it picks the side, x 1 or -1.5, at a steady
  // 0.7.
  const Case cases[] = {{0, 0, {-1.5f, 0.5f, 0}}, {0, 1, {-1.5f, -0.3f, 0}}, {1, 0, {1, 0.7f, 0}},
                        {1, 1, {-1.5f, 0.7f, 0}}, {2, 0, {1, 0.5f, 0}},      {2, 1, {1, -0.3f, 0}}};
  for (const Case& c : cases) {
    const eng::Vec3 p = FireworkLauncher::PointOffset(c.c, c.draw);
    EXPECT_FLOAT_EQ(p.x, c.at.x) << c.c << " " << c.draw;
    EXPECT_FLOAT_EQ(p.y, c.at.y) << c.c << " " << c.draw;
  }
  // About 0.95 for a 16:9 screen. The scale grows with the width-to-height ratio and is capped at
  // 1: a ratio of 4 would give about 2.13 without the cap.
  EXPECT_FLOAT_EQ(FireworkLauncher::Fit(16.f / 9), 0.8f * (16.f / 9) / 1.5f);
  EXPECT_FLOAT_EQ(FireworkLauncher::Fit(4), 1) << "a wide screen keeps the points";
  // On 720 x 1280 the ratio is 0.5625 and the scale 0.3, so the farthest point, 1.5 from the
  // middle, comes in to 0.45 and stays inside the half width.
  EXPECT_LT(1.5f * FireworkLauncher::Fit(720.f / 1280), 720.f / 1280) << "on a tall screen they stay on it";
}

}  // namespace
}  // namespace sky::test
