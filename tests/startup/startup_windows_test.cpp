// The wait window, the store-update window and the loading tips, in the game's island scene.
#include <gtest/gtest.h>

#include <set>

#include "core/app.h"
#include "core/lang.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/resources.h"
#include "engine/singleton.h"
#include "engine/templates.h"
#include "engine/ui/label.h"
#include "startup_fixture.h"
#include "ui/hold_window.h"
#include "ui/load_game_tips_controller.h"
#include "ui/need_update_from_market_window.h"
#include "ui/simple_window.h"
#include "ui/territory_help_window.h"
#include "input/camera_control.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// The main camera's control as App drives it.
class RecordingCamera : public ICameraControl {
 public:
  eng::GameObject* GetFade() override { return nullptr; }
  void PlayFadeTween(bool) override {}
  eng::GameObject* GetTutorialFade() override { return nullptr; }
  void PlayTutorialFadeTween(bool) override {}
  void SetIsReplace(bool frozen) override { off = frozen; }
  bool IsReplace() const override { return off; }
  void SetCameraColliderEnabled(bool) override {}
  bool off = false;
};

class IslandWindowsTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    Lang::SetTable({{WaitToLoadWindow::kTitleKey, "Please wait..."}, {WaitToLoadWindow::kCancelKey, "Cancel"}}, "en");
    eng::SceneManager::LoadScene("81");
    RunFrames(2);
    // Every time reply of the clock closes the wait window; these tests watch the window alone.
    if (UnixTime* clock = eng::SceneInstance<UnixTime>::Get()) eng::DestroyImmediate(clock->gameObject());
    // The island's managers ask for the clock again (and would make one that asks the missing server
    // for the time): theirs is a clock paused since before its start, which asks nothing.
    auto* quiet = eng::GameObject::Create("UnixTime")->AddComponent<UnixTime>();
    quiet->OnApplicationPause(true);
    eng::SceneInstance<UnixTime>::Set(quiet);
    // Without a server the clock's first request can fail within those frames and show the
    // no-internet window; it goes with the clock, and so does the wait window its closing opens.
    if (WindowManager* wm = WindowManager::instance()) wm->CloseAllWindows();
    if (WaitToLoadWindow* shown = WaitToLoadWindow::instance(); shown && shown->IsWaiting()) shown->CloseWindow();
    // The island's own camera control gives way to the recording one.
    eng::GameObject* camGo = eng::FindObject("Main Camera");
    if (auto* control = camGo->GetComponent<CameraControl>()) control->SetEnabled(false);
    camera = camGo->AddComponent<RecordingCamera>();
    if (App* app = App::instance()) app->mainCameraControl = camera;
    wait = WaitToLoadWindow::instance();
    ASSERT_NE(wait, nullptr);
    RunFrames(1);
    ASSERT_TRUE(WindowManager::instance()->openWindows.empty());
  }
  RecordingCamera* camera = nullptr;
  WaitToLoadWindow* wait = nullptr;
};

TEST_F(IslandWindowsTest, WaitWindowReadsItsTexts) {
  ASSERT_NE(wait->title, nullptr);
  EXPECT_EQ(wait->title->text(), "Please wait...");
  EXPECT_EQ(wait->cancelLabel->text(), "Cancel");
  EXPECT_FALSE(wait->IsWaiting());
  EXPECT_FLOAT_EQ(wait->waitTime, 10);
}

TEST_F(IslandWindowsTest, CancelButtonShowsWaitTimeAfterTheFirstOpen) {
  wait->OpenWindow(false);
  RunSeconds(4);
  wait->OpenWindow(false);  // a second open does not restart the wait
  RunSeconds(5.8);
  EXPECT_FALSE(wait->IsCancelShown());
  RunSeconds(0.4);
  EXPECT_TRUE(wait->IsCancelShown());
  EXPECT_FALSE(camera->off) << "OpenWindow(false) leaves the camera alone";
}

TEST_F(IslandWindowsTest, CloseBeforeWaitTimeNeverShowsCancelAndNextOpenWaitsAnew) {
  wait->OpenWindow(true);
  EXPECT_TRUE(camera->off);
  RunSeconds(6);
  wait->CloseWindow();
  EXPECT_FALSE(wait->IsWaiting());
  EXPECT_TRUE(camera->off) << "closing leaves the camera to the caller";
  RunSeconds(10);
  EXPECT_FALSE(wait->IsCancelShown());

  wait->OpenWindow(false);
  RunSeconds(9.8);
  EXPECT_FALSE(wait->IsCancelShown());
  RunSeconds(0.4);
  EXPECT_TRUE(wait->IsCancelShown());
}

TEST_F(IslandWindowsTest, CancelClosesEveryOpenWindow) {
  WindowManager* wm = WindowManager::instance();
  for (const char* name : {"SimpleWindow", "HoldWindow", "TerritoryHelpWindow"}) {
    Window* w = wm->GetWindow(name);
    ASSERT_NE(w, nullptr) << name;
    window_services::SwitchCamera(true);
    w->gameObject()->SetActive(true);
  }
  ASSERT_EQ(wm->openWindows.size(), 3u);
  wait->OpenWindow(true);
  RunSeconds(10.1);
  ASSERT_TRUE(wait->IsCancelShown());

  wait->CancelAllWindows();
  EXPECT_TRUE(wm->openWindows.empty());
  for (const char* name : {"SimpleWindow", "HoldWindow", "TerritoryHelpWindow"})
    EXPECT_FALSE(wm->GetWindow(name)->isShown()) << name;
  EXPECT_FALSE(wait->IsWaiting());
  EXPECT_FALSE(wait->IsCancelShown());
  EXPECT_FALSE(camera->off);
}

TEST_F(IslandWindowsTest, StoreUpdateWindowReportsThroughItsCallbacks) {
  auto* go = eng::InstantiateResource("Windows/NeedUpdateFromMarketWindow", nullptr);
  ASSERT_NE(go, nullptr);
  auto* w = go->GetComponent<NeedUpdateFromMarketWindow>();
  ASSERT_NE(w, nullptr);
  int ok = 0, closed = 0;
  for (bool canClose : {false, true}) {
    go->SetActive(true);
    w->Init([&] { ++ok; }, [&] { ++closed; }, canClose);
    EXPECT_EQ(w->closeButton->activeSelf(), canClose);
    w->OkClick();
    EXPECT_TRUE(go->activeSelf()) << "OK does not close the window";
    w->CloseWindow();
    EXPECT_TRUE(go->activeSelf()) << "the close callback decides what hides";
  }
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(closed, 2);
}

// ---- Tips ----

class TipsTest : public StartupTest {
 protected:
  void TearDown() override {
    LoadGameTipsController::randomIndex() = {};
    StartupTest::TearDown();
  }
  LoadGameTipsController* MakeTips(std::vector<std::string> tips, std::string lastTip) {
    auto* go = eng::GameObject::Create("Tips");
    auto* t = go->AddComponent<LoadGameTipsController>();
    t->tips = std::move(tips);
    t->lastTip = std::move(lastTip);
    t->time = 2;
    t->tipsLabel = eng::GameObject::Create("Label", go)->AddComponent<eng::ui::Label>();
    return t;
  }
};

TEST_F(TipsTest, LastTipIsNeverShown) {
  Lang::SetTable({{"tip:a", "A"}, {"tip:b", "B"}}, "en");
  int calls = 0;
  LoadGameTipsController::randomIndex() = [&](std::size_t count) { return static_cast<std::size_t>(calls++) % count; };
  auto* t = MakeTips({"tip:a", "tip:b"}, "tip:a");
  std::set<std::string> shown;
  for (int i = 0; i < 10; ++i) {
    RunSeconds(1);
    shown.insert(t->tipsLabel->text());
  }
  EXPECT_EQ(shown, (std::set<std::string>{"B"}));
  EXPECT_GE(calls, 5) << "a new tip every two seconds";
}

TEST_F(TipsTest, WaitsForTheLanguageTableAndShowsMissingKeysAsThemselves) {
  auto* t = MakeTips({"tip:unknown"}, "");
  RunSeconds(1);
  EXPECT_EQ(t->tipsLabel->text(), "") << "nothing before the table is ready";
  Lang::SetTable({}, "en");
  RunFrames(2);
  EXPECT_EQ(t->tipsLabel->text(), "tip:unknown");
}

TEST_F(TipsTest, NoTipToShowEndsQuietly) {
  Lang::SetTable({}, "en");
  for (auto tips : {std::vector<std::string>{}, std::vector<std::string>{"tip:a", "tip:a"}}) {
    auto* t = MakeTips(tips, "tip:a");
    RunFrames(3);  // must not spin for ever in one frame
    EXPECT_EQ(t->tipsLabel->text(), "");
    eng::Destroy(t->gameObject());
    RunFrames(1);
  }
  EXPECT_TRUE(Logged("no tip to show"));
}

}  // namespace
}  // namespace sky::test
