/*
 * Plays scripted finger input into a small scene and checks which object, if any, gets the press
 * and the release. Tests queue pointer events and then run frames for the routers to act on them.
 * TutorialRoutingTest adds a running tutorial that filters presses, and TutorialRouterTest
 * switches the main router off to test the plain one. The UI hit test and the list of open windows
 * outlive a single case, so the loops that change them put them back before the next one.
 */
#include <gtest/gtest.h>

#include "input/replace.h"

#include "engine/input/world_input.h"
#include "engine/time.h"
#include "input_fixture.h"
#include "core/app.h"
#include "input/click_block.h"
#include "ui/window_manager.h"
#include "world/island.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"

namespace sky::test {
namespace {

class ClickRoutingTest : public InputSceneTest {};

// A screen 1080 pixels wide gives 1080 / 20 = 54. The 54 and 55 pixel rows further down rest on
// this value, so another screen width in the fixture breaks them too.
TEST_F(ClickRoutingTest, TheThresholdIsAtwentiethOfTheScreenWidth) { EXPECT_EQ(router->coef, 54); }

// The tap rule: how far the finger went, how long it was held, a second finger, an open window,
// the HUD under the finger and the camera's depth.
TEST_F(ClickRoutingTest, ATapReachesTheUnitOnlyUnderTheTapRule) {
  struct Case {
    const char* name;
    float dx, dy;
    double hold;  // seconds between press and release
    bool secondFinger, window, overHud;
    float cameraZ;
    bool clicked;
  };
  // Each row departs from the still tap in a single condition, so a failure names its cause. A
  // move of exactly 54 pixels and a depth of exactly -15 still count as a tap. The hold limit is
  // only bracketed: 0.15 s passes and 0.3 s does not.
  const Case cases[] = {
      {"still", 0, 0, 0.05, false, false, false, -6, true},
      {"54 px in x stays a tap", 54, 0, 0.05, false, false, false, -6, true},
      {"54 px in y stays a tap", 0, -54, 0.05, false, false, false, -6, true},
      {"55 px in x is no tap", 55, 0, 0.05, false, false, false, -6, false},
      {"55 px in y is no tap", 0, 55, 0.05, false, false, false, -6, false},
      {"held 0.15 s", 0, 0, 0.15, false, false, false, -6, true},
      {"held 0.3 s", 0, 0, 0.3, false, false, false, -6, false},
      {"a second finger, lifted again", 0, 0, 0.05, true, false, false, -6, false},
      {"a window open", 0, 0, 0.05, false, true, false, -6, false},
      {"over a HUD widget", 0, 0, 0.05, false, false, true, -6, false},
      {"camera at -15", 0, 0, 0.05, false, false, false, -15, true},
      {"camera beyond -15", 0, 0, 0.05, false, false, false, -15.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TapUnit* unit = AddUnit(std::string("Unit ") + c.name, 0, 0);
    camera->gameObject()->setLocalPosition({0, 0, c.cameraZ});
    const eng::Vec2 at = ScreenOf(eng::Vec3{0, 0, 0});
    if (c.window) OpenWindow();
    if (c.overHud) eng::SetUiHitTest([](int, eng::Vec2) { return true; });
    Down(at);
    RunFrames(1);
    if (c.dx != 0 || c.dy != 0) {
      Move({at.x + c.dx, at.y + c.dy});
      RunFrames(1);
    }
    // The second finger is already up when the first one lifts, so the row shows that its mere
    // appearance spoils the tap, not the number of fingers at the release.
    if (c.secondFinger) {
      Down({at.x + 300, at.y}, 1);
      RunFrames(1);
      Up({at.x + 300, at.y}, 1);
      RunFrames(1);
    }
    // The frame run after the press is already part of the hold, so its length comes off. Rows
    // with a move or a second finger have run further frames by now and hold slightly longer than
    // the table says.
    RunSeconds(c.hold - eng::Time::deltaTime());
    Up({at.x + c.dx, at.y + c.dy});
    RunFrames(1);
    EXPECT_EQ(unit->clicks, c.clicked ? 1 : 0);
    // Leave the scene as it was for the next case.
    eng::Destroy(unit->gameObject());
    // The row with the camera at -15 comes after the HUD row and expects a click, which a hit test
    // left in place would swallow.
    eng::SetUiHitTest(nullptr);
    if (c.window) WindowManager::instance()->openWindows.clear();
    RunFrames(1);
  }
}

TEST_F(ClickRoutingTest, AHoldThatLeavesTheUnitNoLongerLiftsItYetStaysATap) {
  TapUnit* unit = AddUnit("Small", 0, 0);
  unit->gameObject()->setLocalScale({0.05f, 0.05f, 1});  // a small unit: 40 px lie beside it
  RunFrames(1);
  Replace* r = unit->GetComponent<Replace>();
  const eng::Vec2 at = ScreenOf(eng::Vec3{0, 0, 0});
  const eng::Vec2 off{at.x + 40, at.y};  // beside the unit, within the tap threshold
  // Guards the test itself: if the shrunken unit still lay under this point, the finger would
  // never leave it and the checks below would prove nothing.
  ASSERT_TRUE(RaycastToUnit::UnitHits(off).empty());
  control->isReplace = true;  // the camera stands (else it pans and keeps the unit under the finger)
  Down(at);
  RunFrames(1);
  Move(off);
  RunFrames(1);
  // In the table above, a finger resting on a unit for 0.3 s gets no tap. This hold is three times
  // as long, yet the tap counts, since the finger lies beside the unit and the unit was not
  // lifted.
  RunSeconds(0.9);
  EXPECT_FALSE(r->isUp) << "the hold cannot lift it any more";
  Up(off);
  RunFrames(1);
  EXPECT_EQ(unit->clicks, 1) << "the router still holds the press for a tap";
}

TEST_F(ClickRoutingTest, ThePressGoesToTheFrontMostUnit) {
  TapUnit* back = AddUnit("Back", 0, 0, 5);
  TapUnit* front = AddUnit("Front", 0.3f, 0, 9);
  Tap(ScreenOf(eng::Vec3{0.15f, 0, 0}));
  EXPECT_EQ(front->clicks, 1);
  EXPECT_EQ(back->clicks, 0);
  EXPECT_EQ(router->clickObject.get(), front->gameObject());
}

TEST_F(ClickRoutingTest, TheHitChoiceFollowsKeysAndStopsAtBreak) {
  auto* a = eng::GameObject::Create("A");
  auto* b = eng::GameObject::Create("B");
  // The name is the only thing that sets this object apart from a and b, so the choice must know
  // it by that name.
  auto* brk = eng::GameObject::Create("Break");
  auto hit = [](eng::GameObject* go, int layer, int order, std::uint32_t drawnAt = 0) {
    eng::RaycastHit h;
    h.gameObject = go;
    h.hasSorting = true;
    h.sortingLayer = layer;
    h.sortingOrder = order;
    h.drawnAt = drawnAt;
    return h;
  };
  struct Case {
    const char* name;
    std::vector<eng::RaycastHit> hits;
    eng::GameObject* chosen;
  };
  // Keys are compared in turn: layer 2 with order 0 beats layer 1 with order 30000, then the order
  // decides, then drawnAt, where 8 beats 3. Break works by its place in the list and not by its
  // keys: listed first with order 0 it hides an object of order 9, listed last with order 99 it
  // leaves the hit before it chosen.
  const Case cases[] = {
      {"the greater order", {hit(a, 1, 3), hit(b, 1, 7)}, b},
      {"the higher sorting layer beats any order", {hit(a, 2, 0), hit(b, 1, 30000)}, a},
      {"equal keys: the first listed", {hit(b, 1, 4), hit(a, 1, 4)}, b},
      {"equal keys: the one the last frame drew in front", {hit(b, 1, 4, 3), hit(a, 1, 4, 8)}, a},
      {"a greater key beats one drawn later", {hit(b, 1, 5, 3), hit(a, 1, 4, 8)}, b},
      {"Break first hides everything", {hit(brk, 1, 0), hit(a, 1, 9)}, nullptr},
      {"Break last changes nothing", {hit(a, 1, 2), hit(brk, 1, 99)}, a},
      {"none", {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RaycastToUnit::ChooseHit(c.hits), c.chosen);
  }
}

// A press on a unit whose release the world does not take as a tap still ends the press there:
// the unit, left held, would lift itself to be moved once its hold time ran out.
TEST_F(ClickRoutingTest, AReleaseTheWorldDoesNotTakeStillEndsThePressOnTheUnit) {
  enum class Taker { Window, Hud, Blocker };
  const struct {
    const char* name;
    Taker taker;
  } cases[] = {{"a window opened", Taker::Window}, {"the HUD came under the finger", Taker::Hud},
               {"the world's blocker came up", Taker::Blocker}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TapUnit* unit = AddUnit(std::string("Unit ") + c.name, 0, 0);
    RunFrames(1);
    Replace* r = unit->GetComponent<Replace>();
    const eng::Vec2 at = ScreenOf(eng::Vec3{0, 0, 0});
    // The press goes through while nothing is in the way; the taker appears only afterwards, so
    // the unit has the press but the world refuses the release.
    Down(at);
    RunFrames(1);
    if (c.taker == Taker::Window) OpenWindow();
    if (c.taker == Taker::Hud) eng::SetUiHitTest([](int, eng::Vec2) { return true; });
    if (c.taker == Taker::Blocker) control->SetCameraColliderEnabled(true);
    Up(at);
    RunFrames(1);
    // All three takers are removed before the long wait, so that nothing but the ended press keeps
    // the unit from lifting itself.
    WindowManager::instance()->openWindows.clear();
    eng::SetUiHitTest(nullptr);
    control->SetCameraColliderEnabled(false);
    RunSeconds(1.5);
    EXPECT_FALSE(r->isUp) << "the unit stays where it stands";
    EXPECT_EQ(unit->clicks, 0) << "and no tap reached it";
    eng::Destroy(unit->gameObject());
    RunFrames(1);
  }
}

TEST_F(ClickRoutingTest, TheCamerasOwnColliderBlocksPressesAndReleases) {
  TapUnit* unit = AddUnit("Cow", 0, 0);
  control->SetCameraColliderEnabled(true);
  Tap(ScreenOf(unit->gameObject()));
  EXPECT_EQ(unit->clicks, 0);
  control->SetCameraColliderEnabled(false);
  // The same tap on the same unit now counts, so the collider alone stopped the first one, and the
  // blocked press left nothing behind that spoils the next.
  Tap(ScreenOf(unit->gameObject()));
  EXPECT_EQ(unit->clicks, 1);
}

TEST_F(ClickRoutingTest, AReleaseOverTheHudIsNotDelivered) {
  TapUnit* unit = AddUnit("Cow", 0, 0);
  const eng::Vec2 at = ScreenOf(unit->gameObject());
  // The HUD is a strip along the top of the screen.
  eng::SetUiHitTest([](int, eng::Vec2 p) { return p.y < 200; });
  Down(at);
  RunFrames(1);
  Move({at.x, 100});
  RunFrames(1);
  Up({at.x, 100});
  RunFrames(1);
  EXPECT_EQ(unit->clicks, 0);
  EXPECT_FALSE(router->canEnter) << "the press ended there, no tap";
  // A press on the HUD never reaches the world.
  Tap({at.x, 100});
  EXPECT_EQ(router->clickObject.get(), unit->gameObject());  // the last press on the world stays
  EXPECT_EQ(unit->clicks, 0);
}

TEST_F(ClickRoutingTest, APressThatIsCancelledEndsWithoutATap) {
  TapUnit* unit = AddUnit("Cow", 0, 0);
  const eng::Vec2 at = ScreenOf(unit->gameObject());
  Down(at);
  RunFrames(1);
  Cancel(at);  // the window lost the focus
  RunFrames(1);
  EXPECT_EQ(unit->clicks, 0);
  EXPECT_FALSE(router->canEnter);
  // A cancelled press must not leave the camera frozen, and the tap that follows shows that no
  // other state of it lingers.
  EXPECT_FALSE(control->isReplace);
  Tap(at);
  EXPECT_EQ(unit->clicks, 1);
}

TEST_F(ClickRoutingTest, ABubbleGetsTheReleaseThroughItsParent) {
  auto* unitGo = eng::GameObject::Create("Bubbled");
  auto* bubble = unitGo->AddComponent<RecordingBubble>();
  auto* child = eng::GameObject::Create("Collider", unitGo);
  // Only the child has a collider and the Unit layer, so the ray hits the child while the
  // component that wants the release sits one level up.
  child->setLayer(eng::LayerMask::NameToLayer("Unit"));
  child->AddComponent<eng::BoxCollider>();
  Tap(ScreenOf(eng::Vec3{0, 0, 0}));
  EXPECT_EQ(bubble->downs, 0);  // a press does not go up to the parent
  EXPECT_EQ(bubble->ups, 1);
}

TEST_F(ClickRoutingTest, AReleaseAfterTheFingerMovedReachesABubbleOnlyWhileLanding) {
  auto* go = eng::GameObject::Create("Bubble");
  go->setLayer(eng::LayerMask::NameToLayer("Unit"));
  go->AddComponent<eng::BoxCollider>();
  auto* bubble = go->AddComponent<RecordingBubble>();
  const eng::Vec2 at = ScreenOf(go);
  Down(at);
  RunFrames(1);
  Move({at.x + 200, at.y});
  RunFrames(1);
  Up({at.x + 200, at.y});
  RunFrames(1);
  EXPECT_EQ(bubble->downs, 1);
  EXPECT_EQ(bubble->ups, 0);
}

TEST_F(ClickRoutingTest, APressEndsACameraFollow) {
  auto* target = eng::GameObject::Create("Target");
  control->CameraFollow(target, 10);
  Tap(ScreenOf(eng::Vec3{1, 1, 0}));
  EXPECT_EQ(control->followTarget.get(), nullptr);
}

TEST_F(ClickRoutingTest, TheGridCellUnderTheScreenCentre) {
  auto* island = eng::GameObject::Create("StartIsland");
  island->setLayer(eng::LayerMask::NameToLayer("Ground"));
  island->AddComponent<Island>();
  island->AddComponent<eng::BoxCollider2D>()->size = {50, 50};
  struct Case {
    eng::Vec3 camera;
    int x, y;
  };
  // Cell (x, y) lies at ((y - x) * -0.220875, (x + y) * -0.121125).
  const Case cases[] = {{{0, 0, -6}, 0, 0}, {{0, -0.121125f * 4 - 0.01f, -6}, 2, 2},
                        {{(3 - 1) * -0.220875f, (1 + 3) * -0.121125f - 0.01f, -6}, 1, 3},
                        {{2, 2, -6}, 0, 0}};  // before the origin on both axes
  // Working back from the second camera, y = -0.4945 gives x + y = 0.4945 / 0.121125 = 4.08 and x
  // = 0 gives y - x = 0, so both come to 2.04 and the cell is (2, 2). The extra 0.01 keeps the
  // point off the exact cell corner, where float error could tip it over. The last camera works
  // out at about (-3.7, -12.8), and the expected (0, 0) shows that negative cells are raised to
  // zero.
  for (const Case& c : cases) {
    camera->gameObject()->setLocalPosition(c.camera);
    Vector2Int cell = RaycastSingle::GetPositionInGrid(true);
    EXPECT_EQ(cell.x, c.x) << c.camera.x << "," << c.camera.y;
    EXPECT_EQ(cell.y, c.y) << c.camera.x << "," << c.camera.y;
  }
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST_F(ClickRoutingTest, APressedClickBlockFreezesTheCameraAndShieldsTheWorld) {
  eng::GameObject::Create("App")->AddComponent<App>();
  TapUnit* unit = AddUnit("Cow", 0, 0);
  auto* block = eng::GameObject::Create("Shield")->AddComponent<ClickBlock>();
  RunFrames(1);
  block->OnPress(true);
  RunFrames(2);
  EXPECT_TRUE(control->isReplace);
  EXPECT_TRUE(control->CameraColliderEnabled());
  Tap(ScreenOf(unit->gameObject()));
  EXPECT_EQ(unit->clicks, 0);
  block->OnPress(false);
  RunFrames(2);
  EXPECT_FALSE(control->isReplace);
  // Only isReplace is read after the release; this tap covers the collider, which would swallow it
  // if it were still on.
  Tap(ScreenOf(unit->gameObject()));
  EXPECT_EQ(unit->clicks, 1);
}

}  // namespace
}  // namespace sky::test

#include "save/user_controller.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_raycast_to_unit.h"
#include "ui/sprite_renderer.h"
#include "units/unit_pool.h"

namespace sky::test {
namespace {

TEST_F(ClickRoutingTest, ATapOnEmptyGroundEndsAPlacementAndParksTheBar) {
  App* app = eng::GameObject::Create("App")->AddComponent<App>();
  TapUnit* lifted = AddUnit("Lifted", 1, 1);
  auto* bar = eng::GameObject::Create("ConfirmReplaceBar", lifted->gameObject());
  RunFrames(1);  // App starts out of placement mode
  app->replaceMode = true;
  app->activeUnitForReplace = lifted->gameObject();
  Tap(ScreenOf(eng::Vec3{-1, -1, 0}));
  // The bar was the unit's child, so it has to be detached as well as moved, or it would follow
  // the unit about. x = 100 puts it far out of view.
  EXPECT_EQ(bar->parent(), nullptr);
  EXPECT_EQ(bar->position().x, 100);
  EXPECT_EQ(bar->position().z, 0);
  EXPECT_EQ(lifted->clicks, 0);
}

// Puts a running tutorial in front of the main router: a user in phase 3 whose tutorialManager is
// the manager's object. SetUp ends with a frame so that both components have run once before a
// test sets their fields.
class TutorialRoutingTest : public InputSceneTest {
 protected:
  void SetUp() override {
    InputSceneTest::SetUp();
    user = eng::GameObject::Create("UserController")->AddComponent<UserController>();
    auto* tutGo = eng::GameObject::Create("TutorialManager");
    tutorial = tutGo->AddComponent<TutorialManager>();
    user->tutorialManager = tutGo;
    user->tutorialPhase = 3;
    RunFrames(1);
  }
  UserController* user = nullptr;
  TutorialManager* tutorial = nullptr;
};

TEST_F(TutorialRoutingTest, WhileTheTutorialRunsOnlyWhatItWaitsForTakesThePress) {
  TapUnit* waited = AddUnit("Waited", 1, 0, 1);
  TapUnit* other = AddUnit("Other", -1, 0, 9);
  tutorial->tutTempClick = waited->gameObject();
  Tap(ScreenOf(other->gameObject()));
  EXPECT_EQ(other->clicks, 0);
  Tap(ScreenOf(waited->gameObject()));
  EXPECT_EQ(waited->clicks, 1);
  // A unit tagged for the tutorial advances it instead of taking the press.
  TapUnit* marked = AddUnit("Marked", 0, 1, 4);
  // tutTempClick still names the waited unit, so it is the tag alone that lets this tap through to
  // the tutorial: phase 3 becomes 4.
  marked->gameObject()->setTag("TutorialUnit");
  Tap(ScreenOf(marked->gameObject()));
  EXPECT_EQ(user->tutorialPhase, 4);
  EXPECT_EQ(marked->clicks, 0);
  // The camera does not pan during the tutorial.
  const eng::Vec3 before = CameraPos();
  Down({540, 1500});
  RunFrames(1);
  Move({800, 1500});
  RunFrames(1);
  Up({800, 1500});
  RunFrames(1);
  EXPECT_FLOAT_EQ(CameraPos().x, before.x);
}



TEST_F(TutorialRoutingTest, ATapMeetingSeveralTaggedUnitsMovesTheTutorialOnOnce) {
  struct Case {
    const char* name;
    int tagged;  // tagged units under the finger, front-most last
  } cases[] = {{"one", 1}, {"the den and its bubble", 2}, {"three", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TapUnit*> units;
    for (int i = 0; i < c.tagged; ++i) {
      // With 0.05 between neighbours the units overlap at the origin, and orders 4, 5 and 6 put
      // the last one in front. One tap thus meets every tagged unit, and the phase must still go
      // from 1 to 2, not to 4.
      units.push_back(AddUnit(std::string(c.name) + std::to_string(i), 0.05f * i, 0, 4 + i));
      units.back()->gameObject()->setTag("TutorialUnit");
    }
    RunFrames(1);
    // Phase 1, whose next phase waits on: a phase that goes on by itself would hide a double step.
    user->tutorialPhase = 1;
    const int before = user->tutorialPhase;
    Tap(ScreenOf(eng::Vec3{0, 0, 0}));
    EXPECT_EQ(user->tutorialPhase, before + 1);
    for (TapUnit* u : units) {
      EXPECT_EQ(u->clicks, 0);
      eng::Destroy(u->gameObject());
    }
    RunFrames(1);
  }
}

// Answers as a field tile but otherwise stays a TapUnit that counts clicks, so a row can test the
// field rule without a real field.
class FieldLikeUnit : public TapUnit {
 public:
  bool IsFieldTile() const override { return true; }
};

TapUnit* AddField(const std::string& name) {
  auto* go = eng::GameObject::Create(name);
  go->setLayer(eng::LayerMask::NameToLayer("Unit"));
  go->AddComponent<eng::BoxCollider>();
  go->AddComponent<eng::SortingGroup>()->order = 3;
  go->AddComponent<Replace>();
  return go->AddComponent<FieldLikeUnit>();
}

TEST_F(TutorialRoutingTest, OnlyWhatTheTutorialLetsThroughTakesThePress) {
  struct Case {
    const char* name;
    const char* objectName;
    bool field, canClickFields, clicked;
  } cases[] = {
      {"a plain unit", "Plain", false, false, false},
      {"the confirm button", "ConfirmButton", false, false, true},
      {"a field while fields are let through", "Field", true, true, true},
      {"a field otherwise", "Field", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TapUnit* unit = c.field ? AddField(c.objectName) : AddUnit(c.objectName, 0, 0, 3);
    tutorial->canClickFields = c.canClickFields;
    RunFrames(1);
    Tap(ScreenOf(unit->gameObject()));
    // Reads the press, not the tap: clickObject is the object that took it. No row sets
    // tutTempClick, so what gets through does so by its name or as a field.
    EXPECT_EQ(router->clickObject.get() == unit->gameObject(), c.clicked);
    eng::Destroy(unit->gameObject());
    RunFrames(1);
  }
}

// The plain router of tutorial scenes: a press and release on a bubble is a tap unless the finger
// wandered off or a window is open.
class TutorialRouterTest : public InputSceneTest {
 protected:
  void SetUp() override {
    InputSceneTest::SetUp();
    // Left on, the main router would answer the same presses, and the bubble's counts could not be
    // laid to the plain one.
    router->SetEnabled(false);
    plain = camera->gameObject()->AddComponent<TutorialRaycastToUnit>();
    auto* go = eng::GameObject::Create("Bubble");
    go->setLayer(eng::LayerMask::NameToLayer("Unit"));
    go->AddComponent<eng::BoxCollider>();
    go->AddComponent<SpriteRenderer>()->order = 5;
    bubble = go->AddComponent<RecordingBubble>();
    RunFrames(1);
  }
  TutorialRaycastToUnit* plain = nullptr;
  RecordingBubble* bubble = nullptr;
};

TEST_F(TutorialRouterTest, ABubbleIsTappedOnlyByAStillPressWithNoWindowOpen) {
  EXPECT_EQ(plain->coef, 54);
  struct Case {
    const char* name;
    float dx, dy;
    bool window;
    int downs, ups;
  } cases[] = {
      {"still", 0, 0, false, 1, 1},
      {"54 px in x", 54, 0, false, 1, 1},
      {"55 px in x", 55, 0, false, 1, 0},
      {"55 px in y", 0, -55, false, 1, 0},
      {"a window open", 0, 0, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bubble->downs = bubble->ups = 0;
    if (c.window) OpenWindow();
    const eng::Vec2 at = ScreenOf(bubble->gameObject());
    Down(at);
    RunFrames(1);
    Move({at.x + c.dx, at.y + c.dy});
    RunFrames(1);
    Up({at.x + c.dx, at.y + c.dy});
    RunFrames(1);
    // An open window stops the press itself, hence 0 downs, while a finger that wandered 55 pixels
    // has already delivered its press and loses only the release.
    EXPECT_EQ(bubble->downs, c.downs);
    EXPECT_EQ(bubble->ups, c.ups);
    if (c.window) WindowManager::instance()->openWindows.clear();
  }
}

}  // namespace
}  // namespace sky::test
