// The fingers: the slide and the tap animations of the shipped finger templates, the sliding
// finger on a unit and its animal rule, the window fingers of the three item windows, and the
// tapping finger's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/register.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "farming/animal.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "input/hand.h"
#include "production/instantaneous.h"
#include "production/production_window.h"
#include "support/engine_fixture.h"
#include "tutorial/finger_click_tip_controller.h"
#include "tutorial/finger_slide_tip_controller.h"
#include "tutorial/finger_tip.h"
#include "tutorial/finger_window_tips.h"
#include "tutorial/tutorial_components.h"
#include "ui/lithe_window.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"

namespace sky::test {
namespace {

// Puts finger hints under a button, a unit or an item window, advances simulated time and reads
// the scene back: positions, scales, enabled tweens and the number of fingers standing. The
// fixtures build on each other. The first gives an interface root and a button, the second adds
// the App and the Hand that decide when an animal's finger shows, and the third adds windows with
// three items and their controllers. Controllers follow one order: Initialize, Handle, then
// events, then UnHandle. Since fingers are counted over the whole scene, the case loops destroy
// what holds the finger and run a frame before the next case.
constexpr const char* kSlideUI = "Hud/FingerSlideUI";
constexpr const char* kTapWorld = "Templates/FingerTap";
constexpr const char* kSlideWorld = "Templates/FingerSlide";
// A slide finger whose ring has no sprite.
constexpr const char* kNoRing = R"({"name": "NoRing", "components": [{"type": "FingerTip"},
    {"type": "FingerTweenPosition", "Finger": "@Finger", "Round": "@Round"}],
  "children": [{"name": "Round"},
               {"name": "Finger", "components": [{"type": "UISprite", "width": 10, "height": 10},
                 {"type": "UITweenAlpha", "enabled": false, "from": 1, "to": 0, "duration": 0.3},
                 {"type": "UITweenPosition", "enabled": false}]}]})";

class FingerTips : public EngineTest {
 protected:
  // Component types are registered before a template is put, because the templates name their
  // components by type string. The ring-less template goes in as text under a resource path, so it
  // is put by name just like the shipped ones.
  void SetUp() override {
    EngineTest::SetUp();
    eng::ui::RegisterComponents();
    RegisterTutorialComponents();
    eng::ComponentTypes::Register<SpriteRenderer>();
    eng::Resources::AddText("Test/NoRing", kNoRing);
    root = eng::ui::Root::Create();
    button = eng::ui::AddChild(root->gameObject(), "Button");
  }
  static eng::GameObject* FingerOf(const Tip* tip) { return tip->gameObject()->Find("Finger"); }
  static eng::GameObject* RoundOf(const Tip* tip) { return tip->gameObject()->Find("Round"); }
  // The finger's first stage, the template's own position tween.
  static eng::ui::TweenPosition* FirstStage(const Tip* tip) {
    return FingerOf(tip)->GetComponent<eng::ui::TweenPosition>();
  }
  eng::ui::Root* root = nullptr;
  eng::GameObject* button = nullptr;
};

// ---- The slide and the tap ----

TEST_F(FingerTips, TheSlideMovesInOneOrTwoStagesAndAnUnknownKindStandsStill) {
  struct Case {
    const char* name;
    TipArgs args;
    bool animated;
    // Seconds expected on the position tweens themselves. They leave out the press and the punch
    // that come before the slide.
    float firstSeconds, secondSeconds;  // 0: no second stage
  };
  const eng::Vec3 to{100, -40, 0}, end{160, -40, 0};
  // The two stages share the 1.5 s of the single one, three quarters and one quarter: 1.125 +
  // 0.375 = 1.5. The split does not follow distance, as the legs here are about 108 and 60 long.
  const Case cases[] = {
      {"one stage", {"to", to}, true, 1.5f, 0},
      {"two stages", {"to", to, "end", end}, true, 1.125f, 0.375f},
      {"kind 2", {"to", to, "tweenType", 2.0}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tip* tip = Tip::PutTipUI(button, kSlideUI, c.args);
    ASSERT_NE(tip, nullptr);
    auto* slide = tip->GetComponent<FingerTweenPosition>();
    ASSERT_NE(slide, nullptr);
    eng::GameObject* finger = FingerOf(tip);
    // One second is well past the 0.5 s press, so a finger still at zero and at full size shows
    // that neither press nor slide ever started for this kind.
    if (!c.animated) {
      RunSeconds(1);
      EXPECT_FALSE(eng::Tweens::IsTweening(finger)) << "no press";
      EXPECT_EQ(finger->localPosition(), (eng::Vec3{0, 0, 0}));
      EXPECT_EQ(finger->localScale(), (eng::Vec3{1, 1, 1}));
      continue;
    }
    EXPECT_FLOAT_EQ(FirstStage(tip)->duration, c.firstSeconds);
    EXPECT_EQ(FirstStage(tip)->to, to);
    // The second stage exists only when an "end" was given. The assertion compares presence with
    // the expected seconds, so the block below cannot be skipped unnoticed in the two-stage case.
    ASSERT_EQ(slide->tweenPosSecondStage.get() != nullptr, c.secondSeconds > 0);
    if (eng::ui::TweenPosition* second = slide->tweenPosSecondStage.get()) {
      EXPECT_FLOAT_EQ(second->duration, c.secondSeconds);
      EXPECT_EQ(second->from, to);
      EXPECT_EQ(second->to, end);
    }
    // Press 0.5 s, punch from 0.2 s to 0.8 s, then the slide: at its end the finger stands at the
    // last stage's end and fades.
    RunSeconds(0.8 + c.firstSeconds + c.secondSeconds + 0.1);
    // Both animated cases are read at 2.4 s: 0.8 + 1.5 + 0.1 and 0.8 + 1.125 + 0.375 + 0.1. That
    // is 0.1 s into the fade, late enough for the slide to have landed and early enough that the
    // next round has not begun.
    EXPECT_EQ(finger->localPosition(), c.secondSeconds > 0 ? end : to);
    EXPECT_TRUE(finger->GetComponent<eng::ui::TweenAlpha>()->enabled()) << "fading";
    // After the fade it starts again from the beginning.
    RunSeconds(0.5);
    // By 2.9 s the next round is running but still in its press or punch. The slide waits 0.8 s
    // from the start of a round, so the finger must be back at zero here.
    EXPECT_EQ(finger->localPosition(), (eng::Vec3{0, 0, 0}));
    EXPECT_TRUE(finger->GetComponent<eng::ui::Sprite>()->enabled());
    eng::Destroy(tip->gameObject());
    RunFrames(1);
  }
}

TEST_F(FingerTips, ThePressShrinksTheFingerToItsScaleAndScaleFromSizesTheTip) {
  struct Case {
    const char* name;
    TipArgs args;
    // Two separate local scales: tipScale belongs to the tip object as put, pressed to the finger
    // inside it. The finger's scale multiplies the tip's, so in the half-size case both apply
    // together.
    eng::Vec3 tipScale;
    float pressed;
  };
  // Without a scaleTo the press goes down to 0.8 of full size. With one, the finger ends at the
  // given scale, while scaleFrom is set on the tip at once, before any time has run.
  const Case cases[] = {
      {"no scaleFrom", {"to", eng::Vec3{50, 0, 0}}, {1, 1, 1}, 0.8f},
      {"half size",
       {"to", eng::Vec3{50, 0, 0}, "scaleFrom", eng::Vec3{0.5f, 0.5f, 1}, "scaleTo", eng::Vec3{0.5f, 0.5f, 1}},
       {0.5f, 0.5f, 1},
       0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tip* tip = Tip::PutTipUI(button, kSlideUI, c.args);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->gameObject()->localScale(), c.tipScale);
    // Just after the 0.5 s press has ended and before the slide at 0.8 s, so the finger holds its
    // pressed scale.
    RunSeconds(0.55);
    const eng::Vec3 s = FingerOf(tip)->localScale();
    EXPECT_NEAR(s.x, c.pressed, 1e-3);
    EXPECT_NEAR(s.y, c.pressed, 1e-3);
    eng::Destroy(tip->gameObject());
    RunFrames(1);
  }
}

TEST_F(FingerTips, WithoutARingSpriteTheSlideStartsRightAfterTheWaitAfterThePress) {
  struct Case {
    const char* tmpl;
    double slideFrom;  // seconds after the put
  };
  // The wait after the press begins is 0.2 s. A ring with a sprite then adds its 0.6 s punch,
  // giving 0.8 s; without the sprite the punch is left out and the slide follows at 0.2 s.
  const Case cases[] = {{"Test/NoRing", 0.2}, {kSlideUI, 0.8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmpl);
    Tip* tip = Tip::PutTipUI(button, c.tmpl, {"to", eng::Vec3{50, 0, 0}});
    ASSERT_NE(tip, nullptr);
    eng::ui::TweenPosition* first = FirstStage(tip);
    // Each start is bracketed by a reading 0.05 s before it and one 0.05 s after: 0.15 and 0.25 s
    // without the ring sprite, 0.75 and 0.85 s with it. The enabled flag of the first stage serves
    // as the sign that the slide has begun.
    RunSeconds(c.slideFrom - 0.05);
    EXPECT_FALSE(first->enabled()) << "still pressing";
    RunSeconds(0.1);
    EXPECT_TRUE(first->enabled()) << "sliding";
    eng::Destroy(tip->gameObject());
    RunFrames(1);
  }
}

TEST_F(FingerTips, TheTapsRingComesAfterTheHandDelay) {
  struct Case {
    float delay;  // 0: the template's
    double ringAfter;
  };
  const Case cases[] = {{0, 0.5}, {1.1f, 1.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ringAfter);
    eng::GameObject* unit = eng::GameObject::Create("Unit");
    Tip* tip = Tip::PutTip(unit, kTapWorld, {"locPos", eng::Vec3{0.7f, -0.3f, 0}});
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->gameObject()->localPosition(), (eng::Vec3{0.7f, -0.3f, 0}));
    auto* tap = tip->GetComponent<FingerTweenClick>();
    ASSERT_NE(tap, nullptr);
    // The put has already returned when the delay is changed, yet the new value must still count.
    // The tap therefore may not fix its timing during the put itself.
    if (c.delay > 0) tap->HandDelay = c.delay;  // as the den's hint sets it, right after the put
    EXPECT_EQ(RoundOf(tip)->localScale(), (eng::Vec3{0, 0, 0}));
    // For the 1.1 s delay the ring is read at 1.05 s, still at zero, and at 1.2 s, already
    // growing. With the template's delay the readings fall at 0.45 and 0.6 s.
    RunSeconds(c.ringAfter - 0.05);
    EXPECT_EQ(RoundOf(tip)->localScale().x, 0) << "no ring yet";
    RunSeconds(0.15);
    EXPECT_GT(RoundOf(tip)->localScale().x, 0) << "the ring grows";
    // The ring done, the finger fades and the tap starts again with the ring gone.
    RunSeconds(0.4 + 0.5);
    // This reading comes 1.0 s after the ring began. It has to fall in the next round's hand
    // delay, before the ring grows again.
    EXPECT_EQ(RoundOf(tip)->localScale().x, 0);
    // The tip is a child of the unit, so destroying the unit takes the finger along.
    eng::Destroy(unit);
    RunFrames(1);
  }
}

// ---- The sliding finger on a unit ----

class SlideOnUnit : public FingerTips {
 protected:
  // The tests write the picked unit into the App by hand and raise the Hand's events themselves,
  // so no real drag is needed to reach the controllers.
  void SetUp() override {
    FingerTips::SetUp();
    app = eng::GameObject::Create("App")->AddComponent<App>();
    Hand::CreateInScene();
  }
  // The Animal goes on a child named Body, not on the unit's own object, so a controller that
  // looked for it on the unit alone would take an animal for a field.
  static Unit* MakeUnit(const std::string& sid, bool animal) {
    eng::GameObject* go = eng::GameObject::Create("Unit" + sid);
    auto* u = go->AddComponent<Unit>();
    u->sid = sid;
    if (animal) eng::GameObject::Create("Body", go)->AddComponent<Animal>();
    return u;
  }
  // Counts finger components in the whole scene, whoever put them. A finger left over from an
  // earlier case would spoil the next count.
  size_t Fingers() const { return eng::FindObjectsOfType<FingerTip>().size(); }
  App* app = nullptr;
};

TEST_F(SlideOnUnit, OnAnAnimalTheFingerShowsOnlyWhileTheHandIsOutForTheFeed) {
  struct Case {
    const char* name;
    bool animal, scaled;
    const char* picked;  // the picked unit's item id when the hand comes
    size_t atOnce, withHand;
  };
  // The table separates three influences. A field shows its finger at once whatever is picked; an
  // animal waits for the hand and then shows it for item 135 but not for 136; giving the two
  // scales lifts the animal rule, so the finger stands at once even with 136.
  const Case cases[] = {
      {"a field", false, false, "135", 1, 1},
      {"an animal, the feed picked", true, false, "135", 0, 1},
      {"an animal, another unit picked", true, false, "136", 0, 0},
      {"an animal, scaled", true, true, "136", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Unit* u = MakeUnit("40", c.animal);
    Unit* picked = MakeUnit(c.picked, false);
    auto* ctl = u->gameObject()->AddComponent<FingerSlideTipController>();
    // The longer overload adds the two scales. Its use is what makes the last case behave like a
    // field.
    if (c.scaled)
      ctl->Initialize(u->gameObject(), kSlideWorld, {0.5f, -0.5f, 0}, {1, -1, 0}, {0.8f, 0.8f, 1}, {0.5f, 0.5f, 1});
    else
      ctl->Initialize(u->gameObject(), kSlideWorld, {0.5f, -0.5f, 0}, {1, -1, 0});
    ctl->Handle();
    RunFrames(1);
    EXPECT_EQ(Fingers(), c.atOnce);
    // The pick must be in place before the event, because an animal's finger is decided at the
    // moment the hand appears.
    app->pickedUnit = picked->gameObject();
    Hand::onHandCreate().Invoke(nullptr);
    RunFrames(1);
    EXPECT_EQ(Fingers(), c.withHand);
    Hand::onHandDestroy().Invoke(nullptr);
    RunFrames(1);
    // The check is limited to fingers that wait for the hand. The field's and the scaled one stood
    // before the hand came and are ended by UnHandle below.
    if (c.animal && !c.scaled) EXPECT_EQ(Fingers(), 0u) << "the hand's finger goes with it";
    ctl->UnHandle();
    RunFrames(1);
    EXPECT_EQ(Fingers(), 0u);
    // The picked unit is still set from above. In the feed case a listener left behind would
    // therefore put a finger again, and the count would show it.
    Hand::onHandCreate().Invoke(nullptr);
    RunFrames(1);
    EXPECT_EQ(Fingers(), 0u) << "no subscription outlives the controller";
    eng::Destroy(u->gameObject());
    eng::Destroy(picked->gameObject());
    RunFrames(1);
  }
}

TEST_F(SlideOnUnit, EndingATappingFingerAlreadyGoneEndsOnlyTheController) {
  struct Case {
    const char* name;
    bool fingerGone;
  };
  for (const Case& c : {Case{"finger there", false}, Case{"finger gone", true}}) {
    SCOPED_TRACE(c.name);
    eng::GameObject* worker = eng::GameObject::Create("Worker");
    auto* ctl = worker->AddComponent<FingerClickTipController>();
    ctl->Initialize(worker, kTapWorld, {0.7f, -0.3f, 0});
    ASSERT_TRUE(ctl->tip);
    // The controller keeps a handle to its tip. Destroying the finger and running a frame leaves
    // that handle empty, so UnHandle must cope with having nothing to remove.
    if (c.fingerGone) eng::Destroy(ctl->tip->gameObject());
    RunFrames(1);
    ctl->UnHandle();
    RunFrames(1);
    // UnHandle takes the controller component off its object, unlike the world arrow's controller,
    // which stays. The ctl pointer must not be used after this frame.
    EXPECT_EQ(worker->GetComponent<FingerClickTipController>(), nullptr);
    EXPECT_EQ(Fingers(), 0u);
    EXPECT_TRUE(worker->alive()) << "the worker stays";
    eng::Destroy(worker);
    RunFrames(1);
  }
}

// ---- The window fingers ----

// A window with a scroll view of three items, and the finger controller of its kind.
class WindowFingers : public SlideOnUnit {
 protected:
  enum Kind { Instant, Production, Planting };
  // What a test needs whatever the kind: the items are held as plain components in row order, so
  // items[1] is the pointed one, and the window and controller are held by their base types.
  struct Setup {
    Window* window = nullptr;
    eng::ui::ScrollView* scroll = nullptr;
    std::vector<eng::Component*> items;
    FingerSlideItemWindow* ctl = nullptr;
  };
  // Builds Window, Scroll, Grid and three rows, fills the window's own fields for its kind, and
  // starts the controller last. Handle comes after the window has its items, so the controller
  // finds a complete list.
  Setup Make(Kind kind) {
    Setup s;
    // The island's camera, through which the planting finger finds the unit it drags the seed onto.
    if (!eng::Camera::main()) {
      eng::GameObject* cam = eng::GameObject::Create("Main Camera");
      cam->setTag("MainCamera");
      cam->setLocalPosition({0, 0, -6});
      cam->AddComponent<eng::Camera>();
    }
    eng::GameObject* w = eng::ui::AddChild(root->gameObject(), "Window");
    eng::GameObject* list = eng::ui::AddChild(w, "Scroll");
    s.scroll = list->AddComponent<eng::ui::ScrollView>();
    eng::GameObject* grid = eng::ui::AddChild(list, "Grid");
    // The controller sits on an object of its own, apart from the window, so it outlives the
    // window the tests destroy.
    eng::GameObject* holder = eng::GameObject::Create("Hint");
    // The controller is given this unit with sid 50, while Open makes a new unit each time. The
    // match must therefore go by sid and not by the object itself.
    const Unit* kindUnit = MakeUnit("50", false);
    Unit* unitOfKind = const_cast<Unit*>(kindUnit);
    for (int i = 0; i < 3; ++i) {
      eng::GameObject* row = eng::ui::AddChild(grid, "Item" + std::to_string(i));
      if (kind == Instant) s.items.push_back(row->AddComponent<InstantaneousItem>());
      if (kind == Production) s.items.push_back(row->AddComponent<ProductionItem>());
      if (kind == Planting) s.items.push_back(row->AddComponent<PlantItem>());
    }
    const eng::Vec3 from{10, 0, 0}, to{-100, -50, 0};
    if (kind == Instant) {
      auto* win = w->AddComponent<InstantaneousWindow>();
      // This window receives the grid and no scroll view, so the list to lock has to be reached
      // through the hierarchy, where the grid's parent carries the ScrollView. The other two
      // windows are handed the list directly, one as an object and one as a component.
      win->grid = grid;
      for (auto* i : s.items) win->prodItems.push_back(static_cast<InstantaneousItem*>(i));
      auto* ctl = holder->AddComponent<FingerSlideInstanteneousWindow>();
      ctl->Initialize(win, unitOfKind, kSlideUI, from, to, 1);
      s.window = win, s.ctl = ctl;
    } else if (kind == Production) {
      auto* win = w->AddComponent<ProductionWindow>();
      win->scrollView = list;
      for (auto* i : s.items) win->prodItems.push_back(static_cast<ProductionItem*>(i));
      auto* ctl = holder->AddComponent<FingerSlideProdWnd>();
      ctl->Initialize(win, unitOfKind, kSlideUI, from, to, 1);
      s.window = win, s.ctl = ctl;
    } else {
      auto* win = w->AddComponent<ProductFieldWindow>();
      win->scrollView = s.scroll;
      for (auto* i : s.items) win->prodItems.emplace_back(static_cast<PlantItem*>(i));
      auto* ctl = holder->AddComponent<FingerSlideProdField>();
      // The planting controller takes one more point than the others. The last argument, 1, is the
      // index of the pointed item in all three.
      ctl->Initialize(win, unitOfKind, kSlideUI, from, to, eng::Vec3{-100, -120, 0}, 1);
      s.window = win, s.ctl = ctl;
    }
    s.ctl->Handle();
    return s;
  }
  // The picked unit is set first, since the open event is when the controller compares it with its
  // own kind.
  void Open(const Setup& s, const std::string& pickedSid) {
    app->pickedUnit = MakeUnit(pickedSid, false)->gameObject();
    s.window->InvokeOpenWindow();
    RunFrames(1);
  }
  // Each row carries one of the three item types, so exactly one cast succeeds and its press event
  // runs with the item itself as the argument.
  static void Press(eng::Component* item) {
    if (auto* i = dynamic_cast<InstantaneousItem*>(item)) i->OnPressEvent(i);
    if (auto* i = dynamic_cast<ProductionItem*>(item)) i->OnPressEvent(i);
    if (auto* i = dynamic_cast<PlantItem*>(item)) i->OnPressEvent(i);
  }
  // Gives one flag per seed in row order. For the other two window kinds the casts fail and the
  // list comes back empty.
  static std::vector<bool> SeedsActive(const Setup& s) {
    std::vector<bool> out;
    for (auto* i : s.items)
      if (auto* seed = dynamic_cast<PlantItem*>(i)) out.push_back(seed->IsActive());
    return out;
  }
};

TEST_F(WindowFingers, AWindowOfTheKindShowsTheFingerUntilThePointedItemIsPressed) {
  struct Case {
    const char* name;
    Kind kind;
    bool scrollsAfterPress;
  };
  const Case cases[] = {
      {"instant producer", Instant, true},
      {"production", Production, true},
      {"planting", Planting, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Setup s = Make(c.kind);
    Open(s, "51");
    EXPECT_EQ(Fingers(), 0u) << "opened from another kind's unit";
    EXPECT_TRUE(s.scroll->enabled());
    s.window->InvokeCloseWindow();

    Open(s, "50");
    // The planting finger waits for the window to come in and the view to frame the unit: it then
    // takes the pointed seed where it shows.
    if (c.kind == Planting) RunSeconds(0.7f);
    ASSERT_EQ(Fingers(), 1u) << "opened from any unit of the kind";
    const Tip* finger = eng::FindObjectsOfType<FingerTip>().front();
    EXPECT_EQ(finger->gameObject()->parent(), s.scroll->gameObject()) << "in the list";
    const eng::GameObject* seed = s.items[1]->gameObject();
    // The finger hangs under the scroll view but the seed under the grid, one level deeper. Adding
    // the grid's local position brings both into the same space. The planting finger starts there
    // and ignores the (10, 0, 0) it was given.
    const eng::Vec3 pointed = seed->localPosition() + seed->parent()->localPosition();
    EXPECT_EQ(finger->gameObject()->localPosition(), (c.kind == Planting ? pointed : eng::Vec3{10, 0, 0}));
    EXPECT_FALSE(s.scroll->enabled()) << "the list is locked";
    // While the finger shows, the unpointed seeds are hidden, leaving the middle one as the only
    // seed to drag.
    if (c.kind == Planting) EXPECT_EQ(SeedsActive(s), (std::vector<bool>{false, true, false}));

    Press(s.items[0]);
    RunFrames(1);
    if (c.kind == Planting) EXPECT_EQ(Fingers(), 1u) << "only the pointed seed counts";
    Press(s.items[1]);
    RunFrames(1);
    EXPECT_EQ(Fingers(), 0u) << "the pointed item pressed";
    // Pressing the pointed item unlocks the instant and production lists at once. The planting
    // list stays locked until its window closes.
    EXPECT_EQ(s.scroll->enabled(), c.scrollsAfterPress);

    s.window->InvokeCloseWindow();
    RunFrames(1);
    EXPECT_TRUE(s.scroll->enabled()) << "closed, the list is free";
    if (c.kind == Planting) EXPECT_EQ(SeedsActive(s), (std::vector<bool>{true, true, true}));
    // The earlier press does not use the hint up: it returns with each opening until UnHandle is
    // called.
    Open(s, "50");
    if (c.kind == Planting) RunSeconds(0.7f);
    EXPECT_EQ(Fingers(), 1u) << "opened again, shown again";
    s.window->InvokeCloseWindow();
    s.ctl->UnHandle();
    RunFrames(1);
    Open(s, "50");
    EXPECT_EQ(Fingers(), 0u) << "ended, it listens no more";
    eng::Destroy(s.window->gameObject());
    RunFrames(1);
  }
}

TEST_F(WindowFingers, EndedWhileItsWindowIsOpenItLeavesTheWindowAsTheCloseWould) {
  for (Kind kind : {Instant, Production, Planting}) {
    SCOPED_TRACE(kind);
    Setup s = Make(kind);
    Open(s, "50");
    if (kind == Planting) RunSeconds(0.7f);
    ASSERT_EQ(Fingers(), 1u);
    // The window gets no close event here, so UnHandle itself has to undo the lock and bring back
    // the hidden seeds.
    s.ctl->UnHandle();  // its quest completed meanwhile
    RunFrames(1);
    EXPECT_EQ(Fingers(), 0u);
    EXPECT_TRUE(s.scroll->enabled()) << "the list scrolls again";
    if (kind == Planting) EXPECT_EQ(SeedsActive(s), (std::vector<bool>{true, true, true}));
    Press(s.items[1]);  // nothing is listening
    eng::Destroy(s.window->gameObject());
    RunFrames(1);
  }
}

}  // namespace
}  // namespace sky::test
