/*
 * Builds a small island scene with the HUD over it and runs it up to its first frame. LoadIsland
 * registers a scene builder that fills the fixture's pointers, publishes the configuration text
 * and then loads the scene, which is when the builder runs. Whatever a test wants in the scene,
 * such as the counts, serverTime, config or buildScene, must therefore be set before that call.
 * The player state, the clock and the window manager sit under an inactive object, so they hold
 * values without running.
 */
#include "hud_fixture.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/lang.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "stock/stock.h"
#include "save/user_controller.h"
#include "ui/hud.h"
#include "ui/interface_manager.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {

void HudTest::SetUp() {
  EngineTest::SetUp();
  // The same size as the golden pictures the HUD tests compare with.
  eng::Device::SetScreenSize(720, 1280);
  RegisterWindowComponents();
  RegisterHudComponents();
  Lang::SetTable({{"flash:1382952379765", "Shop"},
                  {"flash:1396961967928", "Map"},
                  {"flash:1382952379767", "Stock"},
                  {"flash:1396961879671", "Awards"},
                  {"flash:1382952379800", "Sets"},
                  {"flash:1382952380181", "Friends"},
                  {"flash:1415782880933", "Add friends"},
                  {"flash:1414160740806", "Reward"}},
                 "en");
}

void HudTest::TearDown() {
  Lang::Clear();
  // Drops the parsed configuration, so that the next test does not read this one's.
  App::ResetGameJson();
  EngineTest::TearDown();
}

void HudTest::LoadIsland(const std::string& name) {
  // The lambda captures the fixture and is run by LoadScene below, so the fixture must outlive the
  // load. A second LoadIsland overwrites these pointers with the new scene's objects.
  eng::SceneManager::Register(name, [this](eng::Scene&) {
    auto* camGo = eng::GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->AddComponent<eng::Camera>()->backgroundColor = {0.35f, 0.6f, 0.85f, 1};
    // Asleep: found by the HUD, never started.
    auto* sleeping = eng::GameObject::Create("Sleeping");
    sleeping->SetActive(false);
    user = sleeping->AddComponent<UserController>();
    user->userLevel = 3;
    user->needExp = 100;
    user->prevNeedExp = 50;
    user->furryNumber = 2;
    user->tutorialPhase = -1;
    clock = sleeping->AddComponent<UnixTime>();
    clock->serverTime = serverTime;
    auto* wmGo = eng::GameObject::Create("WindowManager", sleeping);
    wm = wmGo->AddComponent<WindowManager>();
    stock = eng::GameObject::Create("Stock")->AddComponent<Stock>();
    stock->SetStockValue(Stock::COINS, coins);
    stock->SetStockValue(Stock::GEMS, gems);
    stock->SetStockValue(Stock::FANTASY, energy);
    stock->SetStockValue(Stock::EXP, experience);
    root = eng::ui::Root::Create();
    top = BuildHud(root->gameObject());
    if (buildScene) buildScene();
  });
  eng::Resources::AddText("dataJSON/game", config);
  // The old document is dropped and the new text parsed before LoadScene, because the HUD may read
  // the configuration while it is built.
  App::ResetGameJson();
  App::SerializeJSON();
  eng::SceneManager::LoadScene(name);
  hud = InterfaceManager::instance();
  RunFrames(1);
}

std::vector<std::string> HudTest::Watch(const eng::GameObject* labelObject, double seconds) {
  const auto* label = labelObject->GetComponent<eng::ui::Label>();
  std::vector<std::string> seen{label->text()};
  // The cast rounds down and the added frame makes up for it, so the watch covers at least the
  // seconds asked for.
  const int frames = static_cast<int>(seconds / eng::Engine::FrameStep()) + 1;
  for (int i = 0; i < frames; ++i) {
    RunFrames(1);
    // Only changes are kept: a label showing A, A, B, A on successive frames gives A, B, A.
    if (seen.empty() || seen.back() != label->text()) seen.push_back(label->text());
  }
  return seen;
}

SalesRecords HudTest::Offers(std::initializer_list<std::pair<const char*, const char*>> ids, std::int64_t startTime) {
  SalesRecords out;
  for (const auto& [sid, type] : ids) {
    auto record = std::make_shared<SalesItem>(sid, startTime, false, type);
    // Stored under the record's own key, which joins id and section, as in "21_sales".
    out.Set(record->Key(), record);
  }
  return out;
}

}  // namespace sky::test
