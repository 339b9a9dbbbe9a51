#pragma once
// What the offer windows' tests add to the island scene: the camera's recorder, an asleep server clock
// at NOW, the goods' pictures, the user interface's root with the window registry, and the HUD; and
// the fixture of the real-money offer windows on it (a store in memory, the local store, the quick
// network check under the test's control, offers put on record).
#include <cstdint>
#include <memory>
#include <string>

#include "core/lang.h"
#include "core/network_manager.h"
#include "engine/particles/particles.h"
#include "engine/platform/platform.h"
#include "engine/platform/purchases.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "offers/reward_controller.h"
#include "offers/sales_item.h"
#include "offers/sales_manager.h"
#include "support/island_fixture.h"

#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/object.h"
#include "engine/ui/widget.h"
#include "support/recording_camera_control.h"
#include "ui/hud.h"
#include "ui/window_manager.h"

namespace sky {
void RegisterWindowComponents();
void RegisterStockComponents();
void RegisterSyncComponents();
}  // namespace sky

namespace sky::test {

struct OfferScene {
  UnixTime* clock = nullptr;
  WindowManager* wm = nullptr;
};

inline OfferScene AddOfferScene(eng::GameObject* camera, std::int64_t now) {
  OfferScene scene;
  camera->AddComponent<RecordingCameraControl>();
  auto* clockGo = eng::GameObject::Create("Clock");
  clockGo->SetActive(false);  // asleep: no time request goes out
  scene.clock = clockGo->AddComponent<UnixTime>();
  scene.clock->serverTime = now;
  auto* pictures = eng::GameObject::Create("MaterialSpriteManager")->AddComponent<MaterialSpriteManager>();
  pictures->materialsSprites = {"Materials/*"};
  pictures->BuildTables();
  auto* root = eng::ui::Root::Create();
  auto* wmGo = eng::GameObject::Create("WindowManager");
  wmGo->SetActive(false);
  scene.wm = wmGo->AddComponent<WindowManager>();
  scene.wm->rootToParent = root->gameObject();
  wmGo->SetActive(true);
  BuildHud(root->gameObject());
  return scene;
}

class OfferWindowTest : public IslandTest {
 protected:
  OfferWindowTest(std::string_view config, std::int64_t now) : IslandTest(config), now_(now) {}
  void SetUp() override {
    IslandTest::SetUp();
    auto memory = std::make_unique<eng::MemoryStore>();
    store_ = memory.get();
    eng::Prefs::Use(std::move(memory));
    RegisterWindowComponents();
    RegisterHudComponents();
    RegisterStockComponents();
    RegisterSyncComponents();
    eng::RegisterParticleComponents();  // the stars of the promo cells
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
    NetworkManager::SetQuickCheckOverride([this] { return online; });
  }
  void TearDown() override {
    NetworkManager::SetQuickCheckOverride({});
    IslandTest::TearDown();
  }
  void AddToScene(eng::GameObject* camera, eng::GameObject*) override {
    const OfferScene scene = AddOfferScene(camera, now_);
    clock = scene.clock;
    wm = scene.wm;
  }
  void Load() {
    LoadIsland();
    IapPurchase::StartStore();
    RunFrames(3);  // the store's answer to its catalogue
    sales = SalesManager::instance();
    sales->currentSocialNetwork = "Android";
  }
  // The offer on record (the archive and the current offers), started SECONDSAGO before now.
  void Start(const std::string& id, std::int64_t secondsAgo = 0) {
    auto record = std::make_shared<SalesItem>(id, now_ - secondsAgo, false, "actions");
    sales->actionsArchive.Set(id, record);
    sales->offers.Set(record->Key(), record);
  }
  static eng::platform::LocalPurchases& Store() { return *eng::Platform::LocalStore(); }

  bool online = true;
  eng::MemoryStore* store_ = nullptr;
  UnixTime* clock = nullptr;
  WindowManager* wm = nullptr;
  SalesManager* sales = nullptr;

 private:
  std::int64_t now_;
};

}  // namespace sky::test
