/*
 * Builds the scene in which the level-up tests run and gives them the steps to raise the level and
 * find the window. SetUp registers the components before a test calls LoadIsland, and AddToScene
 * adds the clock, the windows, the HUD and the tutorial. RiseTo then adds experience through the
 * stock, and Shown looks the resulting window up in the window manager.
 */
#include "level_up_fixture.h"

#include "core/asset_bundle_loader.h"
#include "core/network_manager.h"
#include "core/unix_time.h"
#include "engine/input/pointer.h"
#include "engine/particles/particles.h"
#include "engine/ui/widget.h"
#include "progression/level_up_window.h"
#include "progression/mbox_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "tutorial/tutorial_manager.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "support/ui_tap.h"

namespace sky {
void RegisterWindowComponents();
}

namespace sky::test {

void LevelUpTest::SetUp() {
  IslandTest::SetUp();
  RegisterWindowComponents();
  eng::RegisterParticleComponents();
  NetworkManager::SetQuickCheckOverride([] { return true; });
}

void LevelUpTest::TearDown() {
  NetworkManager::SetQuickCheckOverride(nullptr);
  IslandTest::TearDown();
}

void LevelUpTest::AddToScene(eng::GameObject* camera, eng::GameObject*) {
  cameraControl = camera->AddComponent<RecordingCameraControl>();
  auto* sleeping = eng::GameObject::Create("Clock");
  // The clock stays inactive, so that it merely holds the fixed server time.
  sleeping->SetActive(false);
  sleeping->AddComponent<UnixTime>()->serverTime = kLevelUpServerTime;
  auto* root = eng::ui::Root::Create();
  auto* wmGo = eng::GameObject::Create("WindowManager");
  // Kept inactive until rootToParent is set, so the manager doesn't start without its root.
  wmGo->SetActive(false);
  wm = wmGo->AddComponent<WindowManager>();
  wm->rootToParent = root->gameObject();
  wmGo->SetActive(true);
  auto* hudGo = eng::GameObject::Create("HUD");
  hudGo->SetActive(false);
  hud = hudGo->AddComponent<TopPanel>();
  tutorial = eng::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
  eng::GameObject::Create("MBoxManager")->AddComponent<MBoxManager>();
}

void LevelUpTest::LoadIsland() {
  // The manifest is parsed after the base load, since the loader instance has to exist.
  IslandTest::LoadIsland();
  AssetBundleLoader::instance()->ParseManifest(
      R"({"units": {"assetNames": ["200", "203", "301", "501"], "hash": ["h0", "h1"]}})");
}

// Adds the missing experience level by level. Each addition must raise the level, or the loop
// never ends; at or above LEVEL it does nothing.
void LevelUpTest::RiseTo(int level) {
  while (uc->userLevel < level) stock->Add(Stock::EXP, uc->needExp - stock->GetMaterialCount(Stock::EXP), false);
}

LevelUpWindow* LevelUpTest::Shown() const {
  auto it = wm->windowsInRoot.find(LevelUpWindow::kTemplateName);
  if (it == wm->windowsInRoot.end() || !it->second) return nullptr;
  auto* w = dynamic_cast<LevelUpWindow*>(it->second.get());
  return w && w->isShown() ? w : nullptr;
}

void LevelUpTest::Tap(eng::GameObject* widget) { TapWidget(widget); }

}  // namespace sky::test
