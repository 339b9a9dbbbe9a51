// Press, release, click, double-click, drag, hover and selection as buttons and listeners hear them.
#include <string>
#include <vector>

#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "tests/engine_ui/ui_fixture.h"

namespace sky::test {
namespace {

using eng::Vec2;
using namespace eng::ui;

// Puts one 200 by 100 sprite with a Button around the origin and records what the button raises:
// words in log for press, release, click and double-click, and a running sum of deltas in dragged.
// The tests send pointer input through the fixture's helpers and then compare the record, or look
// at the button's state and sprite. Because log keeps the order of arrival, comparing it with a
// whole list checks order as well as number.
class EventsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    sprite = AddHit<Sprite>("Ok", {0, 0}, {200, 100}, 1);
    sprite->setSpriteName("button");
    button = sprite->gameObject()->AddComponent<Button>();
    button->onClick += [this] { log.push_back("click"); };
    button->onPress += [this](bool down) { log.push_back(down ? "down" : "up"); };
    button->onDoubleClick += [this] { log.push_back("double"); };
    button->onDrag += [this](Vec2 d) { dragged = dragged + d; };
  }
  Sprite* sprite = nullptr;
  Button* button = nullptr;
  std::vector<std::string> log;
  Vec2 dragged{0, 0};
};

TEST_F(EventsTest, TapRunsPressReleaseAndClickInOrder) {
  Tap({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(EventsTest, ReleaseAwayFromTheButtonIsNoClick) {
  Down({10, 10});
  // The sprite's top edge is at y = 50, so 300 is well outside. The button still hears the release
  // of its own press; just the click is dropped.
  Up({0, 300});
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(EventsTest, DragBeyondTheThresholdSendsDeltasInUiUnitsAndNoClick) {
  // The end point (60, 30) is still inside the button, whose half size is 100 by 50, so the
  // missing click comes from the drag and not from leaving the button.
  DragPath({0, 0}, {60, 30}, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
  // The first few pixels only start the drag; after it every move is reported, y up.
  EXPECT_GT(dragged.x, 30);
  EXPECT_GT(dragged.y, 10);
  EXPECT_LE(dragged.x, 60.01f);
}

TEST_F(EventsTest, SmallWobbleStillClicks) {
  Down({0, 0});
  // A move of (3, -2) is about 3.6 long and stays under the drag threshold, so no delta is
  // reported at all.
  MoveTo({3, -2});
  Up({3, -2});
  EXPECT_EQ(log.back(), "click");
  EXPECT_EQ(dragged, (Vec2{0, 0}));
}

TEST_F(EventsTest, TwoQuickTapsMakeADoubleClickButSlowOnesDoNot) {
  Tap({0, 0});
  Tap({0, 0});
  EXPECT_EQ(std::count(log.begin(), log.end(), "double"), 1);
  log.clear();
  // Keeps the next tap from pairing with the two quick ones above.
  RunSeconds(1);
  Tap({0, 0});
  RunSeconds(0.5);
  Tap({0, 0});
  EXPECT_EQ(std::count(log.begin(), log.end(), "double"), 0);
}

TEST_F(EventsTest, ButtonLooksFollowHoverPressAndDisable) {
  button->hoverSprite = "button_hover";
  button->pressedSprite = "button_down";
  button->disabledSprite = "button_off";
  Color normal = sprite->color();
  MoveTo({0, 0});  // the mouse moves over it with no button down
  EXPECT_EQ(button->state(), Button::State::Hover);
  EXPECT_EQ(sprite->spriteName(), "button_hover");
  Down({0, 0});
  EXPECT_EQ(button->state(), Button::State::Pressed);
  EXPECT_EQ(sprite->spriteName(), "button_down");
  EXPECT_EQ(sprite->color().r, button->pressedColor.r);
  // The pointer is still over the button after the release, so the state goes back to Hover and
  // not to Normal.
  Up({0, 0});
  EXPECT_EQ(button->state(), Button::State::Hover);
  MoveTo({0, 400});
  EXPECT_EQ(button->state(), Button::State::Normal);
  EXPECT_EQ(sprite->spriteName(), "button");
  EXPECT_EQ(sprite->color(), normal);
  button->setIsEnabled(false);
  EXPECT_EQ(sprite->spriteName(), "button_off");
  // The press above already logged its own events; without this the empty check below would fail.
  log.clear();
  Tap({0, 0});
  EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, ButtonKeepsTheWidgetsAlphaWhileTinting) {
  sprite->setAlpha(0.25f);
  Down({0, 0});
  EXPECT_FLOAT_EQ(sprite->alpha(), 0.25f);
  Up({0, 0});
  EXPECT_FLOAT_EQ(sprite->alpha(), 0.25f);
}

TEST_F(EventsTest, ListenersOnAnyObjectAndTheGlobalClickEvent) {
  auto* plain = AddHit("Plain", {0, 300}, {100, 100});
  int clicks = 0, presses = 0;
  GameObject* seen = nullptr;
  EventListener::Get(plain->gameObject())->onClick += [&](GameObject* g) {
    ++clicks;
    seen = g;
  };
  EventListener::Get(plain->gameObject())->onPress += [&](GameObject*, bool) { ++presses; };
  GameObject* global = nullptr;
  Events::onClick() += [&](GameObject* g) { global = g; };
  Tap({0, 300});
  EXPECT_EQ(clicks, 1);
  // One tap raises onPress twice, with true for the press and false for the release.
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(seen, plain->gameObject());
  EXPECT_EQ(global, plain->gameObject());
  // Get returns the component that sits on the object, so the handlers added through separate Get
  // calls share one listener.
  EXPECT_EQ(EventListener::Get(plain->gameObject()), plain->gameObject()->GetComponent<EventListener>());
}

TEST_F(EventsTest, AClickThatDestroysItsButtonAtOnceIsSafe) {
  // Destroys the object in the middle of its own click. Afterwards button and sprite point to
  // nothing valid, so the checks use only log and Find.
  button->onClick += [this] { eng::DestroyImmediate(button->gameObject()); };
  Tap({0, 0});
  Tap({0, 0});  // the second tap hits nothing
  EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 1);
  EXPECT_EQ(Find("Ok"), nullptr);
}

TEST_F(EventsTest, AThrowingHandlerIsLoggedAndOthersStillRun) {
  // The listener sits on the same object as the button, so one tap reaches both, and the exception
  // from the button's handler must not keep the click from it.
  auto* other = sprite->gameObject()->AddComponent<EventListener>();
  int heard = 0;
  other->onClick += [&](GameObject*) { ++heard; };
  button->onClick += [] { throw std::runtime_error("boom"); };
  Tap({0, 0});
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(Logged("boom"));
}

TEST_F(EventsTest, ThePressedObjectBecomesSelected) {
  auto* other = AddHit("Other", {0, 300}, {100, 100});
  std::vector<std::string> sel;
  EventListener::Get(sprite->gameObject())->onSelect += [&](GameObject* g, bool on) {
    sel.push_back(g->name() + (on ? "+" : "-"));
  };
  EventListener::Get(other->gameObject())->onSelect += [&](GameObject* g, bool on) {
    sel.push_back(g->name() + (on ? "+" : "-"));
  };
  Tap({0, 0});
  Tap({0, 300});
  // A press on empty screen clears the selection, which gives the final "Other-" and the null
  // selected object.
  Tap({0, -500});
  EXPECT_EQ(sel, (std::vector<std::string>{"Ok+", "Ok-", "Other+", "Other-"}));
  EXPECT_EQ(Events::selectedObject(), nullptr);
}

TEST_F(EventsTest, APressWhoseReleaseWasLostEndsBeforeTheNextPress) {
  Down({0, 0});
  // No release came in between, so the open press is closed first with "up" and without a click;
  // only the second press ends in one.
  Down({0, 0});
  Up({0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "down", "up", "click"}));
  EXPECT_EQ(button->state(), Button::State::Hover);
}

TEST_F(EventsTest, InputCanBeSwitchedOff) {
  Events::SetEnabled(false);
  Tap({0, 0});
  EXPECT_TRUE(log.empty());
  Events::SetEnabled(true);
  Tap({0, 0});
  EXPECT_EQ(log.back(), "click");
}

}  // namespace
}  // namespace sky::test
