// Opening and closing order, the HUD and camera switches and the registry's rules.
#include <gtest/gtest.h>

#include "core/sound_manager.h"
#include "engine/audio/sound.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/widget.h"
#include "events/calendar_window_controller.h"
#include "ui/hold_window.h"
#include "ui/interface_manager.h"
#include "events/event_icon_manager.h"
#include "ui/reward_button.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "windows_fixture.h"

namespace sky::test {
namespace {

using Names = std::vector<std::string>;

// Open does what a caller does around a window: it switches the camera off, shows the object and
// then initializes it. ProtocolWindow never switches the camera off itself, it only gives it back
// on hiding.
class WindowProtocolTest : public WindowsTest {
 protected:
  Window* Open(const char* name) {
    Window* w = wm->GetWindow(name);
    // An EXPECT with an early return, because gtest's ASSERT macros work only in functions that
    // return void.
    EXPECT_NE(w, nullptr) << name;
    if (!w) return nullptr;
    window_services::SwitchCamera(true);
    w->gameObject()->SetActive(true);
    w->Initialization();
    return w;
  }
};

// One, two and three windows closed newest first: the HUD comes back and the camera is freed only
// when the last one closes.
class OpenCloseOrder : public WindowProtocolTest, public ::testing::WithParamInterface<int> {};

TEST_P(OpenCloseOrder, HudAndCameraSwitchBackOnlyAtTheEnd) {
  const std::vector<const char*> all = {"ProtoA", "ProtoB", "ProtoC"};
  const int n = GetParam();
  std::vector<Window*> opened;
  Names expectedOpen;
  for (int i = 0; i < n; ++i) {
    opened.push_back(Open(all[i]));
    expectedOpen.push_back(std::string(all[i]) + "(Clone)");
    EXPECT_EQ(OpenNames(), expectedOpen);
    EXPECT_TRUE(hud->isHide);
    EXPECT_TRUE(CameraOff());
  }
  // Each opening reports "off", even when the HUD is already hidden: three windows give three
  // entries. Names(n, "off") builds n copies of the word.
  EXPECT_EQ(TakeHud(), Names(n, "off"));
  EXPECT_EQ(wm->GetLastOpenWindow(), opened.back()->gameObject());
  // Closes from the back of the list, so expectedOpen loses its last name each time. With three
  // windows, i = 2 and i = 1 leave the HUD hidden and the camera off; only i = 0 brings both back.
  for (int i = n - 1; i >= 0; --i) {
    int closeEvents = 0;
    opened[i]->CloseWindowEvent.Add([&](Window*) { ++closeEvents; });
    opened[i]->CloseWindow();
    expectedOpen.pop_back();
    EXPECT_EQ(OpenNames(), expectedOpen);
    EXPECT_EQ(closeEvents, 1);
    EXPECT_FALSE(opened[i]->gameObject()->activeSelf());
    const bool last = i == 0;
    EXPECT_EQ(hud->isHide, !last) << "after closing window " << i;
    EXPECT_EQ(CameraOff(), !last) << "after closing window " << i;
  }
  EXPECT_EQ(wm->GetLastOpenWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, OpenCloseOrder, ::testing::Values(1, 2, 3));

TEST_F(WindowProtocolTest, OpeningPopsInAndOpeningTwiceListsOnce) {
  Window* w = Open("ProtoA");
  EXPECT_TRUE(eng::Tweens::IsTweening(w->gameObject()));
  // A quarter of a second falls inside the pop-in, so the scale is between 0 and 1; at 0.55 s in
  // all it has reached 1.
  RunSeconds(0.25);
  const float mid = w->gameObject()->localScale().x;
  EXPECT_GT(mid, 0.0f);
  EXPECT_LT(mid, 1.0f);
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(w->gameObject()->localScale().x, 1.0f);
  // The object is already active, so this must not count as a second showing: one name in the list
  // and a single "off".
  w->gameObject()->SetActive(true);
  EXPECT_EQ(OpenNames(), Names{"ProtoA(Clone)"});
  EXPECT_EQ(TakeHud(), Names{"off"});
}

TEST_F(WindowProtocolTest, CascadeOfThreeSwitchesOnlyAtItsEnd) {
  Window* a = Open("ProtoA");
  Window* b = Open("ProtoB");
  Window* c = Open("ProtoC");
  // The parents form the chain C to B to A, so closing C alone has to take all three down. They
  // are linked only after opening, when every window is already listed.
  c->SetCascadeParent(b->gameObject());
  b->SetCascadeParent(a->gameObject());
  TakeHud();
  camera->switches.clear();
  c->CloseWindowsCascade();
  EXPECT_TRUE(OpenNames().empty());
  for (Window* w : {a, b, c}) EXPECT_FALSE(w->gameObject()->activeSelf());
  // The links are dropped as the cascade passes, so a window opened again later does not pull its
  // former parent down.
  EXPECT_FALSE(b->cascadeParent);
  EXPECT_FALSE(c->cascadeParent);
  EXPECT_FALSE(hud->isHide);
  EXPECT_FALSE(CameraOff());
  // The three openings have played sounds, so the list has a last entry to compare.
  EXPECT_FALSE(PlayedClips().empty());
  EXPECT_NE(PlayedClips().back(), Window::kCloseSound) << "a cascade plays no sound";
}

TEST_F(WindowProtocolTest, CascadeLeavesOtherOpenWindowsAlone) {
  Window* other = Open("ProtoA");
  Window* b = Open("ProtoB");
  Window* c = Open("ProtoC");
  // A is open but not in the chain. After C and B are gone one window is left, so the HUD stays
  // hidden and the camera off.
  c->SetCascadeParent(b->gameObject());
  c->CloseWindowsCascade();
  EXPECT_EQ(OpenNames(), Names{other->gameObject()->name()});
  EXPECT_TRUE(hud->isHide);
  EXPECT_TRUE(CameraOff());
}

TEST_F(WindowProtocolTest, CascadeToAnObjectWithoutWindowEndsThereSafely) {
  Window* a = Open("ProtoA");
  // The parent is an object without a Window component. The cascade logs that and stops there, yet
  // A was the only open window, so the HUD and the camera must still come back.
  a->SetCascadeParent(eng::GameObject::Create("NotAWindow"));
  a->CloseWindowsCascade();
  EXPECT_TRUE(Logged("carries no window"));
  EXPECT_FALSE(hud->isHide);
  EXPECT_FALSE(CameraOff());
}

TEST_F(WindowProtocolTest, CloseOfAHiddenWindowStillPlaysAndReports) {
  // GetWindow hands out an inactive object that never entered the open list. Closing it still
  // raises the event and plays the sound, and the camera stays as it was.
  Window* w = wm->GetWindow("ProtoA");
  int events = 0;
  w->CloseWindowEvent.Add([&](Window*) { ++events; });
  w->CloseWindow();
  EXPECT_EQ(events, 1);
  EXPECT_EQ(PlayedClips().back(), Window::kCloseSound);
  EXPECT_FALSE(CameraOff());
}

TEST_F(WindowProtocolTest, SoundsOnShowAndClose) {
  // The comparisons below are with the whole list of clips, so it has to start empty.
  SoundManager::Sounds().clearPlayed();
  Window* w = Open("ProtoA");
  EXPECT_EQ(PlayedClips(), Names{Window::kOpenSound});
  w->CloseWindow();
  EXPECT_EQ(PlayedClips(), (Names{Window::kOpenSound, Window::kCloseSound}));
}

TEST_F(WindowProtocolTest, GetCreatesOnceHiddenAndUnderTheRoot) {
  Window* first = wm->GetWindow("ProtoA");
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_EQ(first->gameObject()->parent(), root->gameObject());
  EXPECT_EQ(wm->GetWindow("ProtoA"), first);
  EXPECT_TRUE(OpenNames().empty());
}

TEST_F(WindowProtocolTest, UnknownNameLogsAndSchedulesNoRecheck) {
  // A re-check of the top panel (asleep here) shows the event icon once while it may show.
  eng::GameObject* panel = eng::GameObject::Create("TopPanel");
  panel->SetActive(false);
  panel->AddComponent<TopPanel>();
  // The event button, claimed by an owner that wants it shown; each showing commits its request.
  eng::GameObject* button = eng::GameObject::Create("EventButton");
  auto* reward = button->AddComponent<RewardButton>();
  EventIconManager* icons = EventIconManager::instance();
  // The icon's owner always answers true, so each re-check of the panel leads to a showing, and
  // each showing runs the request's callback, which is what the test counts.
  icons->eventButton = button;
  icons->Initialization(1000, [] { return true; }, {});
  int rechecks = 0;
  reward->AddRequest(0, std::nullopt, "", {}, [&rechecks] { ++rechecks; });
  // Set back to zero so that a showing caused by the preparation itself does not count.
  rechecks = 0;
  EXPECT_EQ(wm->GetWindow("NoSuchWindow"), nullptr);
  EXPECT_TRUE(Logged("NO NoSuchWindow"));
  // Longer than the delay of a re-check, which by the waits below lies between 0.2 and 0.4 s, so a
  // re-check after the failed get would have been seen.
  RunSeconds(0.5);
  EXPECT_EQ(rechecks, 0);
  wm->GetWindow("ProtoA");
  // The second get finds the window already made, and still schedules a re-check of its own.
  wm->GetWindow("ProtoA");
  RunSeconds(0.2);
  EXPECT_EQ(rechecks, 0);
  RunSeconds(0.2);
  EXPECT_EQ(rechecks, 2) << "every get schedules its own re-check";
}

TEST_F(WindowProtocolTest, TypedGetterOfAnotherClassGivesNone) {
  // The template has the name of the hold window but carries a ProtocolWindow, so the object
  // exists under that name while the typed getter has nothing of its class to return.
  eng::Resources::AddText("Windows/HoldWindow", R"({"name": "HoldWindow", "active": false,
    "components": [{"type": "ProtocolWindow"}]})");
  auto* wmGo = eng::GameObject::Create("Registry2");
  // Kept inactive until its prefab list is set, as in the fixture's BuildScene, so the registry
  // does not start with an empty list.
  wmGo->SetActive(false);
  auto* other = wmGo->AddComponent<WindowManager>();
  other->windowsPrefabs = {"HoldWindow"};
  wmGo->SetActive(true);
  EXPECT_EQ(other->holdWindow(), nullptr);
  EXPECT_NE(other->GetWindow("HoldWindow"), nullptr);
  // Asked again now that GetWindow has surely made the object: the answer must not depend on which
  // getter came first.
  EXPECT_EQ(other->holdWindow(), nullptr);
}

TEST_F(WindowProtocolTest, EveryNameIsHeldAndOurWindowsHaveTemplates) {
  EXPECT_EQ(WindowManager::kWindowNames.size(), 117u);
  for (const char* n : {"SimpleWindow", "HoldWindow", "QuitWindow", "NoInternetWindow", "TerritoryHelpWindow"})
    EXPECT_TRUE(wm->allWindows.count(n)) << n;
  EXPECT_NE(wm->simpleWindow(), nullptr);
  EXPECT_NE(wm->holdWindow(), nullptr);
  EXPECT_NE(wm->quitWindow(), nullptr);
  EXPECT_NE(wm->noInternetWindow(), nullptr);
  EXPECT_NE(wm->territoryHelpWindow(), nullptr);
}

TEST_F(WindowProtocolTest, TheCalendarControllerIsThereFromTheStart) {
  EXPECT_FALSE(Logged("NO CalendarWindowController"));
  CalendarWindowController* calendar = CalendarWindowController::instance();
  ASSERT_NE(calendar, nullptr);
  // The controller is looked up as an object, and it must be the very one that instance() gives,
  // not a second copy.
  EXPECT_EQ(wm->GetGoWindow("CalendarWindowController"), calendar->gameObject());
}

TEST_F(WindowProtocolTest, CloseAllClosesWhatWasListedInOrder) {
  std::vector<std::string> closed;
  for (const char* n : {"ProtoA", "ProtoB", "ProtoC"}) {
    Window* w = Open(n);
    // The name is captured by value, since n changes with each turn of the loop.
    w->CloseWindowEvent.Add([&closed, n](Window*) { closed.push_back(n); });
  }
  // A window that opens another as it closes: the newcomer stays open.
  wm->GetWindow("ProtoB")->CloseWindowEvent.Add([this](Window*) {
    wm->GetWindow("LevelUpWindow")->gameObject()->SetActive(true);
  });
  wm->CloseAllWindows();
  EXPECT_EQ(closed, (Names{"ProtoA", "ProtoB", "ProtoC"}));
  EXPECT_EQ(OpenNames(), Names{"LevelUpWindow(Clone)"});
}

TEST_F(WindowProtocolTest, RemovingTheLevelUpWindowForgetsIt) {
  Window* level = Open("LevelUpWindow");
  Window* other = Open("ProtoA");
  // Removing an ordinary window only takes it off the open list, and the next get returns the same
  // object. The level-up window is forgotten as well, so the next get builds a new, hidden one.
  wm->RemoveWindow(other);
  EXPECT_EQ(wm->GetWindow("ProtoA"), other);
  wm->RemoveWindow(level);
  EXPECT_EQ(OpenNames(), Names{});
  Window* again = wm->GetWindow("LevelUpWindow");
  EXPECT_NE(again, level);
  EXPECT_FALSE(again->gameObject()->activeSelf());
}

TEST_F(WindowProtocolTest, ClearObjectsDestroysAndEmpties) {
  Window* w = wm->GetWindow("ProtoA");
  w->ClearObjects();
  EXPECT_TRUE(w->objectsToClear.empty());
  // The handle turns empty once its object is destroyed. The list is emptied at once, but the
  // handle is checked only after a frame, by which time the destruction has taken effect.
  eng::Handle<eng::GameObject> row(eng::GameObject::Create("Row", w->gameObject()));
  w->objectsToClear.push_back(row.get());
  w->ClearObjects();
  EXPECT_TRUE(w->objectsToClear.empty());
  RunFrames(1);
  EXPECT_FALSE(row);
}

TEST_F(WindowProtocolTest, SwitchInterfaceSetsTheBubbleBlockAndTellsBubbles) {
  std::vector<bool> told;
  InterfaceManager::OnInterfaceSwitch().Add([&](bool v) { told.push_back(v); });
  // The value is turned round on the way: switching the interface to false sets the block, true
  // lifts it, while listeners get the value as it was passed.
  hud->SwitchInterface(false);
  EXPECT_TRUE(wm->blockCloudWinOpen);
  hud->SwitchInterface(true);
  EXPECT_FALSE(wm->blockCloudWinOpen);
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
  EXPECT_TRUE(TakeHud().empty()) << "the bubble switch moves no HUD group";
}

}  // namespace
}  // namespace sky::test
