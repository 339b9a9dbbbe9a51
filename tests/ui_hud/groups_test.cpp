// The HUD groups: switching off and on (the last switch wins) and the friends panel.
#include <gtest/gtest.h>

#include "engine/tween/widget_tween.h"
#include "hud_fixture.h"
#include "ui/interface_manager.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// Records the off and on events in the order they arrive. The handlers are added after LoadIsland
// because hud is null until then, and the wait in SetUp lets every test start with its places
// already recorded.
class Groups : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    LoadIsland();
    hud->switchOffEvent.Add([this](InterfaceManager*) { events.push_back("off"); });
    hud->switchOnEvent.Add([this](InterfaceManager*) { events.push_back("on"); });
    RunSeconds(0.3);  // the places are recorded 0.2 seconds after the first frame
  }
  // The path must name an existing object: the result of Find is used without a check.
  eng::Vec3 at(const char* path) { return Find(path)->localPosition(); }
  std::vector<std::string> events;
};

TEST_F(Groups, SevenGroupsInOrder) {
  std::vector<std::string> names;
  for (auto& [g, on] : hud->groups) {
    names.push_back(g->Name);
    EXPECT_TRUE(on);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"coins", "furry", "exp", "friend", "friendPanel", "notFriend", "bottom"}));
}

TEST_F(Groups, OffSlidesOutAndOnSlidesBack) {
  // Taken as a value before the slide, so it still holds the resting place when the group comes
  // back.
  const eng::Vec3 shown = at("UI Root/HUD/BottomGroup");
  hud->SwitchOffInterface();
  EXPECT_TRUE(hud->isHide);
  RunSeconds(1.0);
  EXPECT_EQ(at("UI Root/HUD/BottomGroup"), (eng::Vec3{0, -900, 0}));
  EXPECT_EQ(at("UI Root/HUD/TopCentrGroup").y, 900);
  hud->SwitchOnInterface();
  RunSeconds(1.0);
  EXPECT_EQ(at("UI Root/HUD/BottomGroup"), shown);
  EXPECT_EQ(events, (std::vector<std::string>{"off", "on"}));
}

TEST_F(Groups, TheLastSwitchWins) {
  const eng::Vec3 shown = at("UI Root/HUD/BottomGroup");
  // Switches are applied back to back with no frame between them, and hidden is the state expected
  // after one second. For example {off, off, on} must end shown: switches are not counted, so one
  // on undoes two offs.
  struct Case {
    std::vector<bool> switches;  // true = off
    bool hidden;
  };
  for (const Case& c : {Case{{true, true}, true}, Case{{true, false}, false}, Case{{true, true, false}, false},
                        Case{{false, true}, true}, Case{{false}, false}}) {
    for (bool off : c.switches) off ? hud->SwitchOffInterface() : hud->SwitchOnInterface();
    RunSeconds(1.0);
    EXPECT_EQ(hud->isHide, c.hidden);
    EXPECT_EQ(at("UI Root/HUD/BottomGroup") == shown, !c.hidden);
    // Brings the groups back to their shown place, so the next case starts from the same state
    // whatever this one ended in.
    hud->SwitchOnInterface();
    RunSeconds(1.0);
  }
}

TEST_F(Groups, OnRightAfterOffRestartsFromTheOutOfViewPlace) {
  hud->SwitchOffInterface();
  // Two frames are far too few for the slide to finish, so the on switch meets a tween that is
  // still running.
  RunFrames(2);
  hud->SwitchOnInterface();
  // Each tween restarts from its beginning: the object jumps out of view, then slides back.
  EXPECT_EQ(at("UI Root/HUD/BottomGroup"), (eng::Vec3{0, -900, 0}));
  RunSeconds(1.0);
  EXPECT_EQ(at("UI Root/HUD/BottomGroup"), (eng::Vec3{0, -585, 0}));
}

TEST_F(Groups, SecondOffMovesNothingButTellsAgain) {
  hud->SwitchOffInterface();
  RunSeconds(1.0);
  hud->SwitchOffInterface();
  // Subscribers hear each call, even one that finds the groups already out of view, so a handler
  // must cope with two offs in a row.
  EXPECT_EQ(events, (std::vector<std::string>{"off", "off"}));
  EXPECT_EQ(at("UI Root/HUD/BottomGroup"), (eng::Vec3{0, -900, 0}));
}

TEST_F(Groups, FriendsPanelOpensClosesAndMovesTheStopButton) {
  // The button's shown place is the base of the expected positions below: the open panel sits
  // RightOffset to its right, the hidden button LeftOffset to its left.
  const eng::Vec3 btn = hud->_showPosFriendBtn;
  hud->SwitchFriendPanel();
  RunSeconds(1.0);
  EXPECT_TRUE(hud->friendPanelOn);
  EXPECT_EQ(at("UI Root/HUD/FriendsPanel"), (btn + eng::Vec3{InterfaceManager::RightOffset, 0, 0}));
  EXPECT_FLOAT_EQ(top->stopButton->localPosition().y, -185);
  // Off with the panel open: panel to its closed place, button 859 to the left; on brings both back open.
  hud->SwitchOffInterface();
  RunSeconds(1.0);
  EXPECT_EQ(at("UI Root/HUD/FriendsPanel"), hud->_hidePosFriendPanel);
  EXPECT_EQ(at("UI Root/HUD/SwitchFriendPanel"), (btn - eng::Vec3{InterfaceManager::LeftOffset, 0, 0}));
  hud->SwitchOnInterface();
  RunSeconds(1.0);
  EXPECT_EQ(at("UI Root/HUD/FriendsPanel"), (btn + eng::Vec3{InterfaceManager::RightOffset, 0, 0}));
  EXPECT_EQ(at("UI Root/HUD/SwitchFriendPanel"), btn);
  // The not-friend panel stays out of view while the friends panel is open.
  EXPECT_EQ(at("UI Root/HUD/AddFriendsPanel"), hud->_hideNotFriendBttn);
  hud->SwitchFriendPanel();
  // Longer than the other waits, because the not-friend panel must also have returned by the
  // checks below.
  RunSeconds(2.5);
  EXPECT_FALSE(hud->friendPanelOn);
  EXPECT_FLOAT_EQ(top->stopButton->localPosition().y, -309);
  EXPECT_EQ(at("UI Root/HUD/AddFriendsPanel"), hud->_showNotFriendBttn);
}

TEST_F(Groups, BubbleSwitchMovesNoGroup) {
  std::vector<bool> seen;
  InterfaceManager::OnInterfaceSwitch().Add([&](bool v) { seen.push_back(v); });
  const eng::Vec3 shown = at("UI Root/HUD/BottomGroup");
  hud->SwitchInterface(false);
  RunSeconds(0.5);
  // The flag is the opposite of the argument: false blocks the cloud windows, true lets them open
  // again.
  EXPECT_TRUE(wm->blockCloudWinOpen);
  EXPECT_EQ(at("UI Root/HUD/BottomGroup"), shown);
  hud->SwitchInterface(true);
  EXPECT_FALSE(wm->blockCloudWinOpen);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

// A switch before the places are known takes effect once they are.
class EarlySwitch : public HudTest {};

TEST_F(EarlySwitch, OffInTheFirstFramesHidesOnceRecorded) {
  LoadIsland();
  // LoadIsland has run a single frame, so the 0.2 seconds before the places are recorded have not
  // passed. The switch must be remembered until then.
  hud->SwitchOffInterface();
  // Covers the rest of the recording delay and the slide that follows it.
  RunSeconds(1.2);
  EXPECT_EQ(Find("UI Root/HUD/BottomGroup")->localPosition(), (eng::Vec3{0, -900, 0}));
  hud->SwitchOnInterface();
  RunSeconds(1.0);
  // The shown place was recorded correctly although the off switch came first: on returns the
  // group to -585, not to the out-of-view -900.
  EXPECT_EQ(Find("UI Root/HUD/BottomGroup")->localPosition(), (eng::Vec3{0, -585, 0}));
}

}  // namespace
}  // namespace sky::test
