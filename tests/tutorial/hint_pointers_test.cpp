// The hint pointers: the tip base and its puts, the world and interface arrows, the tap on a world
// arrow, the mark arrow, the unit arrow's hiding behind windows and the camera tip.
#include <gtest/gtest.h>

#include <string>

#include "core/app.h"
#include "core/lang.h"
#include "engine/camera.h"
#include "engine/physics/colliders.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/label.h"
#include "engine/ui/register.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "quests/quest_event_args.h"
#include "quests/quest_window.h"
#include "engine/device.h"
#include "support/engine_fixture.h"
#include "support/golden.h"
#include "support/scratch.h"
#include "tutorial/arrow_controller.h"
#include "tutorial/arrow_tip.h"
#include "tutorial/arrow_tip_click.h"
#include "tutorial/arrow_ui_tip.h"
#include "tutorial/camera_tip_controller.h"
#include "tutorial/mark_arrow.h"
#include "tutorial/tutorial_components.h"
#include "ui/lithe_window.h"
#include "ui/small_tweens.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/resource.h"
#include "units/unit.h"

namespace sky::test {
namespace {

// Puts hint tips under units and buttons from small templates held as text, and checks where they
// stand, how they bounce and what ends them. A put takes a flat list of names and values; the tip
// turns it into its hash and parent size, and the arrows derive position, rotation and depth from
// those. The controllers sit one level above: Initialize stores, Handle starts the hint, UnHandle
// ends it. The common fixture registers the types and templates, and the mark arrow and camera
// fixtures add their own scene on top. Most checks run a frame or some seconds first, as starts,
// tweens and destruction take effect over time.
constexpr const char* kWorldTip = R"({"name": "WorldTip", "position": [3, 4, 0],
  "components": [{"type": "SpriteRenderer", "sprite": "HintArrow", "bounds": [-0.4, -0.3, 0.8, 0.6]},
                 {"type": "ArrowTip"}]})";
// The template stands at (3, 4, 0), away from zero, so a tip that kept its placement can be told
// from one moved to local zero.
constexpr const char* kPlainTip = R"({"name": "PlainTip", "position": [3, 4, 0], "components": [{"type": "Tip"}]})";
// The body label has words of its own and the title is empty, so a test can see which of the two
// the window fills in without being told.
constexpr const char* kTipWindow = R"({"name": "TipWnd", "components": [{"type": "TipWindow",
    "labelText": "@Text", "titleText": "@Title"}],
  "children": [{"name": "Text", "components": [{"type": "UILabel", "text": "from the template"}]},
               {"name": "Title", "components": [{"type": "UILabel", "text": ""}]}]})";
// A 40 x 20 interface arrow, with a caption on the tail side at depth 7.
constexpr const char* kUiArrow = R"({"name": "UiArrow", "components": [
    {"type": "UISprite", "width": 40, "height": 20, "depth": 3}, {"type": "ArrowUITip", "TextLabel": "@Caption"}],
  "children": [{"name": "Caption", "position": [30, 0, 0],
                "components": [{"type": "UILabel", "text": "", "width": 100, "height": 20, "pivot": 3, "depth": 7}]}]})";
constexpr const char* kBareUiArrow = R"({"name": "BareArrow", "components": [
    {"type": "UISprite", "width": 40, "height": 20}, {"type": "ArrowUITip"}]})";

// A unit that counts its taps.
class TappedUnit : public Unit {
 public:
  int taps = 0;
  // Counts the tap and does not call the base class, so the unit's usual answer to a tap stays out
  // of the test.
  void Clicked() override { ++taps; }
};

class HintPointers : public EngineTest {
 protected:
  // Types are registered before the templates that name them are put. Tip and TipWindow are
  // registered here by hand because the test templates use them directly.
  void SetUp() override {
    EngineTest::SetUp();
    eng::ui::RegisterComponents();
    eng::RegisterPhysicsComponents();
    RegisterTutorialComponents();
    eng::ComponentTypes::Register<Tip>();
    eng::ComponentTypes::Register<TipWindow>();
    eng::ComponentTypes::Register<SpriteRenderer>();
    eng::Resources::AddText("Test/WorldTip", kWorldTip);
    eng::Resources::AddText("Test/PlainTip", kPlainTip);
    eng::Resources::AddText("Test/TipWnd", kTipWindow);
    eng::Resources::AddText("Test/UiArrow", kUiArrow);
    eng::Resources::AddText("Test/BareArrow", kBareUiArrow);
    root = eng::ui::Root::Create();
    target = eng::ui::AddChild(root->gameObject(), "Button");
    // Depth 20 is the highest under the root in these tests, which the free-depth test counts
    // from.
    target->AddComponent<eng::ui::Sprite>()->setDepth(20);
  }
  eng::ui::Root* root = nullptr;
  eng::GameObject* target = nullptr;
};

// ---- The tip base ----

TEST_F(HintPointers, AnOddArgumentListIsLoggedAndSetsTheTipUpEmpty) {
  LogCapture log;
  eng::GameObject* parent = eng::GameObject::Create("Parent");
  parent->setPosition({1, 1, 0});
  // Three entries: parSize has its value, locPos has none. The whole list is dropped, so even the
  // complete parSize pair has no effect and the parent size stays zero.
  Tip* tip = Tip::PutTip(parent, "Test/PlainTip", {"parSize", eng::Vec2{50, 60}, "locPos"});
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(log.has(eng::log::Level::Error, "Helper.Hash: Hash requires an even number of arguments!"));
  EXPECT_TRUE(tip->hash.empty());
  EXPECT_EQ(tip->parentSize, (eng::Vec2{0, 0}));
  EXPECT_EQ(tip->gameObject()->position(), (eng::Vec3{3, 4, 0})) << "the put's placement";
}

TEST_F(HintPointers, TheTwoPutsPlaceTheirTipsUnderTheParent) {
  eng::GameObject* unit = eng::GameObject::Create("Unit");
  // With the unit at (1, 1, 0), a tip that kept its local placement would end at (4, 5, 0) in the
  // world. The expected (3, 4, 0) shows that the world placement is what survives the new parent.
  unit->setPosition({1, 1, 0});
  Tip* world = Tip::PutTip(unit, "Test/PlainTip", {});
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->gameObject()->parent(), unit);
  EXPECT_EQ(world->tipParent.get(), unit);
  EXPECT_EQ(world->gameObject()->position(), (eng::Vec3{3, 4, 0})) << "a world tip keeps the template's placement";

  // The layer is changed from its default so that the check below proves the tip takes it over
  // from its parent.
  target->setLayer(5);
  Tip* ui = Tip::PutTipUI(target, "Test/PlainTip", {"parSize", eng::Vec2{10, 20}});
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->gameObject()->localPosition(), (eng::Vec3{0, 0, 0})) << "an interface tip sits at local zero";
  EXPECT_EQ(ui->gameObject()->layer(), 5);
  EXPECT_EQ(ui->parentSize, (eng::Vec2{10, 20}));

  Tip* placed = Tip::PutTipUI(target, "Test/PlainTip", {"locPos", eng::Vec3{7, 8, 0}});
  EXPECT_EQ(placed->gameObject()->localPosition(), (eng::Vec3{7, 8, 0}));
  // A template that cannot be found gives null, so callers have to test the result before using
  // the tip.
  EXPECT_EQ(Tip::PutTipUI(target, "Test/NoSuchTip", {}), nullptr);
}

TEST_F(HintPointers, DestroyTipAnnouncesAndLeavesTheTipStanding) {
  Tip* tip = Tip::PutTip(eng::GameObject::Create("Unit"), "Test/PlainTip", {});
  // The handle turns false once the object is destroyed, so it can be tested after the frame where
  // a raw pointer could not.
  eng::Handle<eng::GameObject> go = tip->gameObject();
  tip->DestroyTip();  // nobody listens
  RunFrames(1);
  ASSERT_TRUE(go);
  Tip* heard = nullptr;
  // DestroyTip passes the tip to its listeners and does nothing more. Removing the object is left
  // to whoever listens; a listener that does not destroy it leaves the tip in the scene.
  tip->DestroyEvent.Add([&](Tip* sender) { heard = sender; });
  tip->DestroyTip();
  RunFrames(1);
  EXPECT_EQ(heard, tip);
  EXPECT_TRUE(go);
}

TEST_F(HintPointers, ATipWindowTitlesItselfAndTakesItsTextOnlyFromText) {
  Lang::SetTable({{TipWindow::kTitleKey, "Hint"}}, "en");
  auto* bare = dynamic_cast<TipWindow*>(Tip::PutTipUI(target, "Test/TipWnd", {}));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->titleText->text(), "Hint");
  EXPECT_EQ(bare->labelText->text(), "from the template");
  // Text() reports what was passed in, not what the label shows. Without a "text" argument it is
  // empty while the label keeps the template's words.
  EXPECT_EQ(bare->Text(), "");
  auto* told = dynamic_cast<TipWindow*>(Tip::PutTipUI(target, "Test/TipWnd", {"text", std::string("Tap the well")}));
  EXPECT_EQ(told->labelText->text(), "Tap the well");
  EXPECT_EQ(told->Text(), "Tap the well");
}

// ---- World arrows ----

TEST_F(HintPointers, AWorldArrowStandsOverItsUnitByTheSpriteHeight) {
  struct Case {
    float spriteHeight;  // pixels
    float expected;      // world units over the unit
  };
  // The height is turned into world units at 100 pixels each, with 1.7 as the least: 250 gives
  // 2.5, while 120 would give 1.2 and is raised to 1.7, as is a height of 0.
  for (const Case c : {Case{120, 1.7f}, Case{250, 2.5f}, Case{0, 1.7f}}) {
    SCOPED_TRACE(c.spriteHeight);
    eng::GameObject* unit = eng::GameObject::Create("Unit");
    Tip* tip = Tip::PutTip(unit, "Test/WorldTip", {"parSize", eng::Vec2{100, c.spriteHeight}});
    ASSERT_NE(dynamic_cast<ArrowTip*>(tip), nullptr);
    EXPECT_FLOAT_EQ(tip->gameObject()->localPosition().y, c.expected);
    EXPECT_FLOAT_EQ(tip->gameObject()->localPosition().x, 0);
    EXPECT_FLOAT_EQ(tip->gameObject()->localEulerAngles().z, 90);
    EXPECT_TRUE(eng::Tweens::IsTweening(tip->gameObject())) << "it bounces";
    // Seven seconds is long enough to catch a bounce that was started with a finite number of
    // rounds.
    RunSeconds(7);
    EXPECT_TRUE(eng::Tweens::IsTweening(tip->gameObject())) << "for as long as it exists";
  }
}

TEST_F(HintPointers, ATapOnAWorldArrowReachesItsUnitOutsidePlacementAndResources) {
  App* app = eng::GameObject::Create("App")->AddComponent<App>();
  eng::GameObject* unitGo = eng::GameObject::Create("Unit");
  auto* unit = unitGo->AddComponent<TappedUnit>();
  eng::GameObject* resGo = eng::GameObject::Create("Res");
  resGo->AddComponent<Resource>();
  // Parent and collider are in place before the click component is added, and the collider starts
  // disabled. Whether it is enabled a frame later then depends on the component alone.
  auto arrowOn = [](eng::GameObject* parent) {
    eng::GameObject* go = eng::GameObject::Create("Arrow");
    go->SetParent(parent);
    auto* sphere = go->AddComponent<eng::SphereCollider>();
    sphere->SetEnabled(false);
    return go->AddComponent<ArrowTipClick>();
  };
  ArrowTipClick* onUnit = arrowOn(unitGo);
  ArrowTipClick* onResource = arrowOn(resGo);
  ArrowTipClick* alone = arrowOn(nullptr);
  // The parent unit is looked up when the component starts, so a frame must pass before parentUnit
  // and the collider can be read.
  RunFrames(1);
  EXPECT_EQ(onUnit->parentUnit.get(), unit);
  EXPECT_TRUE(onUnit->gameObject()->GetComponent<eng::SphereCollider>()->enabled());
  EXPECT_FALSE(alone->gameObject()->GetComponent<eng::SphereCollider>()->enabled()) << "no unit, no collider";

  // MouseUp is called directly, so the collider state plays no part in these taps and the
  // conditions inside MouseUp are what is tested.
  app->replaceMode = true;
  onUnit->MouseUp();
  EXPECT_EQ(unit->taps, 0) << "placement mode";
  app->replaceMode = false;
  onResource->MouseUp();
  alone->MouseUp();
  // Still null after three taps: the one in placement mode, the one over the resource and the one
  // without a parent.
  EXPECT_EQ(app->pickedUnit.get(), nullptr) << "a map resource and no unit pass nothing";
  onUnit->MouseUp();
  EXPECT_EQ(unit->taps, 1);
  EXPECT_EQ(app->pickedUnit.get(), unitGo);

  const eng::Vec3 scale = onUnit->gameObject()->localScale();
  // The scale is read a second later, so a resize that ran as a tween would be caught as well as
  // an immediate one.
  onUnit->Resize(3);
  RunSeconds(1);
  EXPECT_EQ(onUnit->gameObject()->localScale(), scale) << "zoom steps leave it as it is";
}

// ---- Interface arrows ----

TEST_F(HintPointers, AnInterfaceArrowBouncesOnTheSideItsDirectionNames) {
  // Target 100 x 60, arrow 40 x 20, put at (5, 6).
  struct Case {
    ArrowUITip::Direction dir;
    eng::Vec3 from, to;
    float angle, scaleX;
  };
  // The arrow's centre is put half the target plus half the arrow away: 100 / 2 + 40 / 2 = 70
  // sideways, 60 / 2 + 20 / 2 = 40 up or down. ConstructTop uses the full heights, 60 + 20 = 80.
  // The bounce adds 10 sideways and for ConstructTop, 5 for Top and Bottom. A direction outside
  // the enum leaves the arrow where it was put, with equal ends.
  const Case cases[] = {
      {ArrowUITip::Left, {5 - 70, 6, 0}, {5 - 70 - 10, 6, 0}, 0, -1},
      {ArrowUITip::Top, {5, 6 + 40, 0}, {5, 6 + 40 + 5, 0}, 90, 1},
      {ArrowUITip::Right, {5 + 70, 6, 0}, {5 + 70 + 10, 6, 0}, 0, 1},
      {ArrowUITip::Bottom, {5, 6 - 40, 0}, {5, 6 - 40 - 5, 0}, -90, 1},
      {ArrowUITip::ConstructTop, {5, 6 + 80, 0}, {5, 6 + 80 + 10, 0}, 90, 1},
      {static_cast<ArrowUITip::Direction>(9), {5, 6, 0}, {5, 6, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.dir));
    // All sizes go in through the argument list, and the direction travels as a double. The cast
    // also checks that the template really made an interface arrow.
    auto* tip = dynamic_cast<ArrowUITip*>(Tip::PutTipUI(
        target, "Test/BareArrow",
        {"parSize", eng::Vec2{100, 60}, "locPos", eng::Vec3{5, 6, 0}, "dir", double(c.dir)}));
    ASSERT_NE(tip, nullptr);
    auto* tween = tip->gameObject()->GetComponent<eng::ui::TweenPosition>();
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->style, eng::ui::TweenStyle::PingPong);
    EXPECT_FLOAT_EQ(tween->duration, 0.5f);
    EXPECT_EQ(tween->from, c.from);
    EXPECT_EQ(tween->to, c.to);
    EXPECT_FLOAT_EQ(tip->gameObject()->localEulerAngles().z, c.angle);
    EXPECT_FLOAT_EQ(tip->gameObject()->localScale().x, c.scaleX);
    // A quarter second is half of the 0.5 s duration, so the arrow should be midway: for Left,
    // between -65 and -75, near -70. The 1.5 tolerance leaves room for the frame step.
    RunSeconds(0.25);
    const eng::Vec3 p = tip->gameObject()->localPosition();
    EXPECT_NEAR(p.x, (c.from.x + c.to.x) / 2, 1.5f) << "half way at a quarter second";
    EXPECT_NEAR(p.y, (c.from.y + c.to.y) / 2, 1.5f);
    eng::Destroy(tip->gameObject());
    RunFrames(1);
  }
}

TEST_F(HintPointers, AConstructTopArrowWithoutATargetSizeBouncesOverItsOwnHeight) {
  auto* tip = dynamic_cast<ArrowUITip*>(
      Tip::PutTipUI(target, "Test/BareArrow", {"dir", double(ArrowUITip::ConstructTop)}));
  auto* tween = tip->gameObject()->GetComponent<eng::ui::TweenPosition>();
  // A missing parSize counts as zero, so of target height plus arrow height only the arrow's 20
  // remains, and the bounce goes 10 further to 30.
  EXPECT_EQ(tween->from, (eng::Vec3{0, 20, 0}));
  EXPECT_EQ(tween->to, (eng::Vec3{0, 30, 0}));
}

TEST_F(HintPointers, ALeftArrowIsMirroredAndItsCaptionStillReadsLeftToRight) {
  // The template without a caption comes first: mirroring must work when there is no TextLabel to
  // turn back.
  auto* bare = dynamic_cast<ArrowUITip*>(Tip::PutTipUI(target, "Test/BareArrow", {"dir", double(ArrowUITip::Left)}));
  EXPECT_FLOAT_EQ(bare->gameObject()->localScale().x, -1);
  EXPECT_EQ(bare->direction, ArrowUITip::Left);

  auto* tip = dynamic_cast<ArrowUITip*>(Tip::PutTipUI(
      target, "Test/UiArrow", {"dir", double(ArrowUITip::Left), "text", std::string("Quests")}));
  ASSERT_NE(tip->TextLabel, nullptr);
  eng::GameObject* caption = tip->TextLabel->gameObject();
  EXPECT_EQ(tip->TextLabel->text(), "Quests");
  EXPECT_FLOAT_EQ(tip->gameObject()->localScale().x, -1);
  // The caption inherits the arrow's -1, and its own -1 cancels it: -1 * -1 = 1.
  EXPECT_FLOAT_EQ(caption->localScale().x, -1) << "mirrored back";
  EXPECT_EQ(caption->localPosition(), (eng::Vec3{30, 0, 0}));
  // The caption's local x of 30 lands on the left under the mirrored arrow. Pinned by its right
  // edge, the text then runs outwards from there; pinned by the left, it would run back over the
  // arrow.
  EXPECT_EQ(tip->TextLabel->pivot(), eng::ui::Pivot::Right);
  EXPECT_EQ(tip->TextLabel->alignment(), eng::ui::Alignment::Right);
  const eng::ui::Xform x = eng::ui::Xform::of(caption);
  EXPECT_GT(x.scale.x, 0) << "on screen the caption is not mirrored";
}

TEST_F(HintPointers, AnInterfaceArrowTakesTheNextFreeDepthUnlessGivenOne) {
  auto* given = dynamic_cast<ArrowUITip*>(Tip::PutTipUI(target, "Test/UiArrow", {"depth", double(40)}));
  EXPECT_EQ(given->widget->depth(), 40);
  // A given depth is for the arrow's sprite alone.
  EXPECT_EQ(given->TextLabel->depth(), 7) << "the caption keeps its template depth";
  // This arrow has to go before the next put. At depth 40 it would be the highest under the root
  // and push the free depth above the expected 22.
  eng::Destroy(given->gameObject());
  RunFrames(1);
  // Under the button (20) the new arrow's own caption (7) and sprite (3) count: 20 is the highest.
  auto* free = dynamic_cast<ArrowUITip*>(Tip::PutTipUI(target, "Test/UiArrow", {}));
  // From the highest depth, 20, the sprite goes two up and the caption three, so the caption is
  // drawn over its own arrow.
  EXPECT_EQ(free->widget->depth(), 22);
  EXPECT_EQ(free->TextLabel->depth(), 23);
}

// ---- Mark arrow ----

class MarkArrowTest : public HintPointers {
 protected:
  // The arrow begins at its parking place and has run a frame before a test uses it, so a later
  // position away from kParked comes from the test's own call.
  void SetUp() override {
    HintPointers::SetUp();
    arrowGo = eng::GameObject::Create("Arrow");
    arrowGo->setPosition(MarkArrow::kParked);
    mark = arrowGo->AddComponent<MarkArrow>();
    RunFrames(1);
  }
  eng::GameObject* arrowGo = nullptr;
  MarkArrow* mark = nullptr;
};

TEST_F(MarkArrowTest, ItStandsBesideItsTargetAsItsSibling) {
  eng::GameObject* island = eng::GameObject::Create("Island");
  island->setPosition({10, 0, 0});
  eng::GameObject* unit = eng::GameObject::Create("Unit");
  // Passing false keeps the local values, so the unit's world position is the island's plus its
  // own: (11, 2, 0).
  unit->SetParent(island, false);
  unit->setLocalPosition({1, 2, 0});
  mark->Initialization(unit, {0, 3, 0});
  // The arrow is hung under the unit's parent, not the unit. Its position is the unit's (11, 2, 0)
  // plus the offset (0, 3, 0), which gives (11, 5, 0).
  EXPECT_EQ(arrowGo->parent(), island);
  EXPECT_EQ(arrowGo->position(), (eng::Vec3{11, 5, 0}));
  EXPECT_EQ(arrowGo->localEulerAngles(), (eng::Vec3{-20, 0, 90}));
  EXPECT_TRUE(eng::Tweens::IsTweening(arrowGo));
  EXPECT_EQ(mark->thisTransform.get(), arrowGo);
}

TEST_F(MarkArrowTest, EachInitializationArrowParksItThreeSecondsLater) {
  mark->InitializationArrow({1, 1, 0});
  RunSeconds(2);
  // The calls come at 0 and 2 s, and each sets its own stop 3 s later. At 3.1 s the first stop,
  // due at 3 s, has parked the arrow although the second call meant it to stand until 5 s.
  mark->InitializationArrow({2, 2, 0});
  RunSeconds(1.1);
  EXPECT_EQ(arrowGo->position(), MarkArrow::kParked) << "the first stop is not cancelled";
  EXPECT_FALSE(eng::Tweens::IsTweening(arrowGo)) << "the punch stops";
  // Called at 3.1 s and read at 4.1 s, before the second call's stop falls due at 5 s. A longer
  // wait here would find the arrow parked again.
  mark->InitializationArrow({3, 3, 0});
  RunSeconds(1);
  EXPECT_NE(arrowGo->position(), MarkArrow::kParked) << "brought back";
}

TEST_F(MarkArrowTest, StopWithoutAPunchOnlyParksIt) {
  eng::GameObject* parent = eng::GameObject::Create("Somewhere");
  // The arrow gets a parent and a place away from the parking spot, so the checks can see that
  // Stop both detaches and moves it. No Initialization was called, so there is no punch to end.
  arrowGo->SetParent(parent, false);
  arrowGo->setLocalPosition({1, 2, 0});
  mark->Stop();
  RunFrames(1);
  EXPECT_EQ(eng::FindObject("Arrow"), arrowGo) << "never destroyed";
  EXPECT_EQ(arrowGo->parent(), nullptr);
  EXPECT_EQ(arrowGo->position(), MarkArrow::kParked);
}

// ---- The unit arrow behind windows ----

TEST_F(HintPointers, AUnitArrowHidesWhileAWindowIsOpenAndShowsOverTheObjectsAfter) {
  eng::Resources::AddText("Test/WorldTip", kWorldTip);
  auto* wm = eng::GameObject::Create("WindowManager")->AddComponent<WindowManager>();
  eng::GameObject* unitGo = eng::GameObject::Create("Unit");
  auto* unit = unitGo->AddComponent<TappedUnit>();
  auto* look = unitGo->AddComponent<SpriteRenderer>();
  // The look is 1.25 by 2.5 world units. At 100 pixels a unit this becomes the parent size (125,
  // 250) that the controller hands to its tip.
  look->bounds = {-0.5f, 0, 1.25f, 2.5f};
  auto* ctl = unitGo->AddComponent<ArrowController>();
  ctl->Initialize(unit, "Test/WorldTip", 1);
  EXPECT_FALSE(ctl->tip) << "nothing before Handle";
  // Handle puts the tip and sets HasArrow, which holds back the unit's own help arrow until
  // UnHandle clears it.
  ctl->Handle();
  ASSERT_TRUE(ctl->tip);
  EXPECT_TRUE(unit->HasArrow);
  EXPECT_EQ(ctl->tip->parentSize, (eng::Vec2{125, 250}));
  SpriteRenderer* r = ctl->arrowRend.get();
  ASSERT_NE(r, nullptr);
  eng::GameObject* window = eng::GameObject::Create("SomeWindow");
  // The window list is filled directly and no window event is raised. The controller must
  // therefore look at the list as frames run, hence the frame before each check.
  wm->openWindows.push_back(window);
  RunFrames(1);
  EXPECT_FALSE(r->enabled());
  wm->openWindows.clear();
  RunFrames(1);
  EXPECT_TRUE(r->enabled());
  // The sorting layer is checked after the renderer has been hidden and shown again, which is when
  // the arrow must stand over the objects.
  EXPECT_EQ(r->sortingLayerName, "ObjectsTop");

  eng::Handle<eng::GameObject> tipGo = ctl->tip->gameObject();
  ctl->UnHandle();
  RunFrames(1);
  EXPECT_FALSE(unit->HasArrow) << "the unit's own help arrow may show again";
  EXPECT_FALSE(tipGo);
  EXPECT_TRUE(ctl->enabled()) << "the controller stays, idle";
}

TEST_F(HintPointers, TheOkButtonArrowGoesWithTheWindowsHiding) {
  eng::GameObject* window = eng::GameObject::Create("QuestWindow");
  eng::GameObject* arrow = eng::GameObject::Create("OkArrow");
  arrow->SetParent(window);
  arrow->AddComponent<UIArrowController>();
  RunFrames(1);
  // Only the parent is switched off. The arrow has to notice that through its own component and
  // remove itself.
  window->SetActive(false);
  RunFrames(1);
  EXPECT_EQ(eng::FindObject("OkArrow"), nullptr);
}

// ---- The camera tip ----

class CameraTip : public HintPointers {
 protected:
  void SetUp() override {
    HintPointers::SetUp();
    camGo = eng::GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->AddComponent<eng::Camera>();
    camGo->setPosition({0, 0, -10});
    eng::GameObject* island = eng::GameObject::Create("Island");
    // Island and unit have different heights so that the flight's target shows which one it uses.
    // The unit's world y is 3 + 5 = 8, but the camera is expected at 3 - 2 = 1, taken from the
    // island.
    island->setPosition({0, 3, 0});
    eng::GameObject* unitGo = eng::GameObject::Create("Unit");
    unitGo->SetParent(island, false);
    unitGo->setLocalPosition({4, 5, 0});
    unit = unitGo->AddComponent<TappedUnit>();
    ctl = unitGo->AddComponent<CameraTipController>();
    ctl->Initialize(unit);
    ctl->Handle();
    RunFrames(1);
  }
  // Raises the window's static event without any quest window in the scene. The controllers listen
  // to the event and not to a window object.
  static void HideQuestWindow() { QuestWindow::WindowDisableEvent().Invoke(nullptr, QuestEventArgs{}); }
  eng::GameObject* camGo = nullptr;
  TappedUnit* unit = nullptr;
  CameraTipController* ctl = nullptr;
};

TEST_F(CameraTip, TheCameraFliesToTheUnitOnlyAfterTheQuestWindowHides) {
  RunSeconds(3);
  EXPECT_EQ(camGo->position(), (eng::Vec3{0, 0, -10})) << "the window stays open";
  HideQuestWindow();
  RunFrames(1);
  EXPECT_TRUE(eng::Tweens::IsTweening(camGo));
  // The component stays on the camera while taps are held off and is gone after its 2 s, which the
  // reading at a little over 2.5 s confirms.
  EXPECT_NE(camGo->GetComponent<RejectTween>(), nullptr);
  RunSeconds(2.5);
  EXPECT_EQ(camGo->position(), (eng::Vec3{4, 3 - 2, -6})) << "the unit's x, its parent's y less 2";
  EXPECT_EQ(camGo->GetComponent<RejectTween>(), nullptr) << "the tap guard goes after 2 s";
  // The camera is put back by hand. If the controller still listened, the second hiding would fly
  // it to the unit again and the position would change.
  camGo->setPosition({0, 0, -10});
  HideQuestWindow();
  RunSeconds(3);
  EXPECT_EQ(camGo->position(), (eng::Vec3{0, 0, -10})) << "a second hiding moves nothing";
}

TEST_F(CameraTip, AnotherFlightOrAnEndedHintMovesNothing) {
  // Another tween owns the camera when the window hides. The hint must give way, and since the
  // hiding was its one chance, the camera still stands at that tween's end 3 s later.
  eng::Tweens::MoveTo(camGo, {-5, -5, -8}, 1);
  HideQuestWindow();
  RunSeconds(3);
  EXPECT_EQ(camGo->position(), (eng::Vec3{-5, -5, -8})) << "the running flight is left alone, and not tried again";

  // A hint set removed before the window hides.
  auto* other = unit->gameObject()->AddComponent<CameraTipController>();
  // A second controller is needed because the first has already spent its one hiding. This one is
  // ended before the event, so it must have stopped listening by then.
  other->Initialize(unit);
  other->Handle();
  RunFrames(1);
  other->UnHandle();
  RunFrames(1);
  HideQuestWindow();
  RunSeconds(3);
  EXPECT_EQ(camGo->position(), (eng::Vec3{-5, -5, -8}));
}

// The built-in interface arrows on the five sides of five buttons, the left one with a caption.
TEST_F(HintPointers, TheInterfaceArrowsOnEachSideMatchTheStoredPicture) {
  // The stored picture is compared at 720 x 1280, so the screen size is fixed before anything is
  // laid out.
  eng::Device::SetScreenSize(720, 1280);
  Lang::SetTable({}, "en");
  struct Case {
    ArrowUITip::Direction dir;
    eng::Vec3 at;
    const char* caption;  // the captioned template when set
  };
  const Case cases[] = {
      {ArrowUITip::Left, {-120, 380, 0}, "Quests"},
      {ArrowUITip::Top, {-120, 60, 0}, nullptr},
      {ArrowUITip::Right, {120, 60, 0}, nullptr},
      {ArrowUITip::Bottom, {-120, -260, 0}, nullptr},
      {ArrowUITip::ConstructTop, {120, -260, 0}, nullptr},
  };
  for (const Case& c : cases) {
    eng::GameObject* button = eng::ui::AddChild(root->gameObject(), "Button");
    button->setLocalPosition(c.at);
    auto* look = button->AddComponent<eng::ui::Sprite>();
    look->setAtlas("Hud");
    look->setSpriteName("shop");
    look->SetDimensions(100, 100);
    TipArgs args{"parSize", eng::Vec2{100, 100}, "dir", double(c.dir)};
    // The caption is added as a name and value together, which keeps the number of arguments even.
    // An odd list would be dropped whole, size and direction included.
    if (c.caption) args.insert(args.end(), {"text", std::string(c.caption)});
    ASSERT_NE(Tip::PutTipUI(button, c.caption ? "Hud/ArrowQuest" : "Hud/HelpArrow", args), nullptr);
  }
  // Exactly one frame: the arrows bounce, so another number of frames would move them away from
  // the stored picture.
  RunFrames(1);
  ExpectFrameMatchesGolden("hint_interface_arrows", 720, 1280);
  // The screen size is global to the process and would otherwise carry over into later tests.
  eng::Device::Reset();
}

}  // namespace
}  // namespace sky::test
