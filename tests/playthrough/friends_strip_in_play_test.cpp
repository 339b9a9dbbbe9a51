// The friends strip in the shipped game, through the pointer stream: the HUD's friends switch slides
// the strip in, a tap on the built-in friend's cell shows the wait window and brings the player to
// the friend's island with the friend's top panel, the home button brings the player back, and the
// strip then marks the friend as visited today.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/app.h"
#include "engine/scene.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "social/friends_panel.h"
#include "social/social_networking.h"
#include "ui/interface_manager.h"
#include "ui/top_panel.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// Counts the showings of the object it is on.
class ShowingCounter : public eng::Component {
  SKY_COMPONENT(ShowingCounter)
 public:
  int showings = 0;
  void OnEnable() override { ++showings; }
};

class FriendsStripInPlay : public PlaythroughTest {
 protected:
  FriendsStripInPlay() { keepShots_ = true; }
  static void Picture(const std::string& name) {
    const fs::path file = fs::path(SKY_BINARY_DIR) / "friends_strip_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  static bool On(const std::string& scene) {
    return eng::SceneManager::ActiveSceneName() == scene && UserController::instance() &&
           !UnitPool::Instance()->Units().empty();
  }
  static FriendsPanel* Strip() {
    TopPanel* top = TopPanel::instance();
    return top && top->friendPanel ? top->friendPanel->GetComponent<FriendsPanel>() : nullptr;
  }
  static FriendScrollItem* CellOf(const std::string& key) {
    FriendsPanel* strip = Strip();
    if (!strip) return nullptr;
    for (FriendScrollItem* cell : strip->Cells())
      if (!cell->isFree && cell->id == key) return cell;
    return nullptr;
  }
  // Opens the strip by the HUD's switch and waits until the built-in friend's cell stands still.
  static FriendScrollItem* OpenStrip() {
    eng::GameObject* button = eng::FindObject("SwitchFriendPanel");
    EXPECT_TRUE(button);
    if (!button) return nullptr;
    Tap(ScreenOfWidget(button));
    EXPECT_TRUE(RunUntil([] { return InterfaceManager::instance()->friendPanelOn; }, 5)) << "the switch opens the strip";
    RunSeconds(1);  // the slide
    return CellOf("1");
  }
};

TEST_F(FriendsStripInPlay, TheBuiltInFriendsCellVisitsTheFriendAndTheStripMarksTheVisit) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  UserController::instance()->tutorialPhase = -1;
  RunSeconds(2);  // the friends manager reads its table half a second in
  WindowManager::instance()->CloseAllWindows();
  RunSeconds(1);
  FriendScrollItem* zozuda = OpenStrip();
  ASSERT_TRUE(zozuda) << "the strip shows the built-in friend";
  EXPECT_FALSE(zozuda->tracks->activeSelf()) << "not visited yet";
  Picture("strip_open");

  WaitToLoadWindow* wait = WaitToLoadWindow::instance();
  ASSERT_TRUE(wait && wait->window);
  auto* counter = wait->window->AddComponent<ShowingCounter>();
  const int before = counter->showings;
  Tap(ScreenOfWidget(zozuda->gameObject()));
  EXPECT_GT(counter->showings, before) << "the wait window shows while the friend's island is asked for";
  ASSERT_TRUE(RunUntil([] { return On(SocialNetworking::kBuiltInFriendScene); }, 20)) << "the friend's island loads";
  RunSeconds(1.5);
  EXPECT_TRUE(App::instance()->isFriendWorld);
  TopPanel* top = TopPanel::instance();
  ASSERT_TRUE(top && top->friendNameLabel);
  EXPECT_TRUE(top->friendNameLabel->gameObject()->activeInHierarchy()) << "the friend's top panel";
  EXPECT_FALSE(top->friendNameLabel->text().empty());
  Picture("zozuda_island");

  ASSERT_TRUE(top->homeButton && top->homeButton->activeInHierarchy());
  Tap(ScreenOfWidget(top->homeButton));
  ASSERT_TRUE(RunUntil([] { return On("81"); }, 20)) << "home again";
  RunSeconds(1.5);
  EXPECT_FALSE(App::instance()->isFriendWorld);
  FriendScrollItem* again = OpenStrip();
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->tracks->activeSelf()) << "the strip marks the built-in friend as visited today";
  Picture("strip_visited");
}

}  // namespace
}  // namespace sky::test
