#include "app/scenes.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>

#include "core/app.h"
#include "core/application_loader.h"
#include "core/asset_bundle_loader.h"
#include "core/main_thread.h"
#include "core/online_checker.h"
#include "core/settings.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "core/start_scene_component.h"
#include "core/timer.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "engine/time.h"
#include "engine/ui/widget.h"
#include "stock/material_search.h"
#include "stock/stock_window.h"
#include "input/camera_control.h"
#include "input/click_block.h"
#include "input/click_manager.h"
#include "input/dublicate.h"
#include "input/filled_circle.h"
#include "farming/farming_components.h"
#include "workers/workers_components.h"
#include "input/hand.h"
#include "input/raycast_to_unit.h"
#include "input/warning_delete_window.h"
#include "periphery/developer_scripts.h"
#include "periphery/notification_push_manager.h"
#include "periphery/statistics_collector.h"
#include "minigames/scene_rocks.h"
#include "periphery/scene_effects.h"
#include "world/home_island.h"
#include "world/map_editor_scene.h"
#include "save/sync_manager.h"
#include "social/social_networking.h"
#include "save/user_controller.h"
#include "kick_buildings/bfloors.h"
#include "trade/trade_manager.h"
#include "minigames/clicker_manager.h"
#include "events/event_system_manager.h"
#include "world/island.h"
#include "ui/hud.h"
#include "units/notification_sample.h"
#include "ui/need_update_from_market_window.h"
#include "ui/no_internet_window.h"
#include "ui/widget_kit.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"

namespace sky::app {
namespace {

// A small scene that shows the loop is alive: a spinner turning and a line every game second.
struct DemoSpinner : eng::Component {
  int seconds = 0;
  void Start() override { StartCoroutine(Beat(), "beat"); }
  void Update() override {
    auto* go = gameObject();
    auto e = go->localEulerAngles();
    e.z += 90.0f * eng::Time::deltaTime();
    go->setLocalEulerAngles(e);
  }
  eng::Routine Beat() {
    for (;;) {
      co_await eng::Wait(1.0);
      ++seconds;
      eng::log::info("demo: " + std::to_string(seconds) + " s");
    }
  }
};

std::vector<std::string>& names() {
  static std::vector<std::string> n;
  return n;
}

void add(const std::string& name, eng::SceneManager::Builder b) {
  eng::SceneManager::Register(name, std::move(b));
  names().push_back(name);
}

// The clock of the run: kept across scene loads, so a second loader scene reuses it.
UnixTime* clock() {
  if (UnixTime* existing = eng::SceneInstance<UnixTime>::Get()) return existing;
  auto* go = eng::GameObject::Create("UnixTime");
  go->AddComponent<Timer>();
  go->AddComponent<OnlineChecker>();
  auto* c = go->AddComponent<UnixTime>();
  eng::SceneInstance<UnixTime>::Set(c);
  return c;
}

}  // namespace

// Hands the clock the loader's own windows once the registry is live (it lists its templates when
// it is first enabled, which is when the scene goes live). Comes after the registry in the scene.
struct LoaderWindows : eng::Component {
  SKY_COMPONENT(LoaderWindows)

 public:
  void Awake() override {
    WindowManager* wm = WindowManager::instance();
    UnixTime* unixTime = eng::SceneInstance<UnixTime>::Get();
    if (!wm || !unixTime) return;
    unixTime->noInternetWindow = NoInternetWindow::LoaderHook(wm->noInternetWindow());
    unixTime->needUpdateFromMarketWindow = NeedUpdateFromMarketWindow::LoaderHook(
        wm->GetTyped<NeedUpdateFromMarketWindow>(NeedUpdateFromMarketWindow::kTemplateName));
    wm->GetWindow(WaitToLoadWindow::kTemplateName);
  }
};

namespace {

// The run-long objects every loader scene needs, then the scene's file.
void BuildLoader(eng::Scene&) {
  MainThread::EnsureStarted();
  if (!eng::SceneInstance<StartSceneComponent>::Get())
    eng::GameObject::Create("StartSceneComponent")->AddComponent<StartSceneComponent>();
  EnsureWindowArt();
  clock();
  // The day's statistics and the sessions are counted from the run's first time sync on.
  StatisticsCollector::instance();
  // Before the first island's units register their pushes.
  NotificationPushManager::Create();
  AssetBundleLoader::instance();
  eng::InstantiateSceneResource(kLoaderSceneFile);
}

// The island's camera with its control and click routing, the world plane that pointer rays hit,
// and the parked drag hand and hold ring.
void makeIslandInput(Island* island) {
  eng::GameObject* camGo = eng::FindObject("Main Camera");
  if (!camGo) return;
  CameraControl* control = CameraControl::SetUpIslandCamera(camGo);
  // The pan, the edge scroll and the follow keep the camera's middle over the land's island
  // ground box: every cell of the island, its edges too, can be brought to the middle of the
  // screen, clear of the bars at the top and the bottom.
  if (auto* ground = island ? island->GetComponent<eng::BoxCollider2D>() : nullptr; ground && control) {
    const eng::Vec3 p = island->gameObject()->position();
    const eng::Vec2 c{p.x + ground->offset.x, p.y + ground->offset.y};
    const eng::Vec2 room{ground->size.x * 0.5f, ground->size.y * 0.5f};
    control->clampTopLeft = {c.x - room.x, c.y + room.y};
    control->clampRightBottom = {c.x + room.x, c.y - room.y};
  }
  Hand::CreateInScene();
  auto* ring = eng::GameObject::Create("FilledCircle");
  ring->setPosition(FilledCircle::kParked);
  ring->AddComponent<FilledCircle>();
}

constexpr std::string_view kSceneryObject = "Scenery";

// A land's scene: its file, then its islands, the island input and the HUD.
void BuildLand(const char* sceneFile, Island* (*islands)()) {
  MainThread::EnsureStarted();
  EnsureWindowArt();
  const std::vector<eng::GameObject*> tops = eng::InstantiateSceneResource(sceneFile);
  Island* island = islands();
  makeIslandInput(island);
  for (eng::GameObject* top : tops) {
    if (top->GetComponent<eng::ui::Root>()) BuildHud(top);
    // The file's scenery stands on the island, which the code builds: its effects find the island above them.
    if (top->name() == kSceneryObject && island) top->SetParent(island->gameObject());
  }
}

void BuildIsland(eng::Scene&) { BuildLand(kIslandSceneFile, BuildHomeIslands); }

}  // namespace

void RegisterScenes() {
  names().clear();
  RegisterAppComponents();
  RegisterAssetComponents();
  RegisterSaveComponents();
  RegisterSyncComponents();  // the save choice window and its rows
  RegisterSocialComponents();
  RegisterWindowComponents();
  RegisterPlacementComponents();
  RegisterStockComponents();
  RegisterMaterialSearchComponents();
  RegisterWidgetKitComponents();
  RegisterHudComponents();
  RegisterStartupWindowComponents();
  RegisterApplicationLoaderComponents();
  RegisterStartSceneComponents();
  RegisterUnitComponents();
  RegisterWorldComponents();
  RegisterMapEditorComponents();
  eng::RegisterPhysicsComponents();
  eng::RegisterParticleComponents();
  RegisterCameraControlComponents();
  RegisterClickManagerComponents();
  RegisterDublicateComponents();
  RegisterClickBlockComponents();
  RegisterHandComponents();
  RegisterFarmingComponents();
  RegisterWorkerComponents();
  RegisterTradeComponents();
  RegisterKickBuildingComponents();
  RegisterMinigameComponents();
  RegisterEventComponents();
  RegisterFilledCircleComponents();
  RegisterSceneEffectComponents();
  RegisterSceneRockComponents();
  eng::ComponentTypes::Register<eng::Camera>();
  eng::ComponentTypes::Register<LoaderWindows>();
  eng::ComponentTypes::Register<Island>();
  add(kStartScene, BuildLoader);
  add(ApplicationLoader::kHomeScene, BuildIsland);
  ApplicationLoader::RegisterIslandScene(ApplicationLoader::kHomeScene);
  add("112", [](eng::Scene&) { BuildLand("Scenes/112", BuildValleyIsland); });
  ApplicationLoader::RegisterIslandScene("112");
  add("1310", [](eng::Scene&) { BuildLand("Scenes/1310", BuildCoveIsland); });
  ApplicationLoader::RegisterIslandScene("1310");
  // The built-in friend's island, shown only on a visit.
  add(SocialNetworking::kBuiltInFriendScene, [](eng::Scene&) {
    BuildLand("Scenes/ZozudaIsland", [] { return BuildLandIsland(SocialNetworking::kBuiltInFriendScene, {{"1", "1", {}}}); });
  });
  ApplicationLoader::RegisterIslandScene(SocialNetworking::kBuiltInFriendScene);
  add(kMapEditorScene, [](eng::Scene&) { BuildMapEditorScene(); });
  add("Demo", [](eng::Scene&) { eng::GameObject::Create("Spinner")->AddComponent<DemoSpinner>(); });
  // The developers' scripts, each on an object of its own.
  add("Developer", [](eng::Scene&) { BuildDeveloperScene(); });
}

std::vector<std::string> SceneNames() { return names(); }

bool Start(const StartOptions& options) {
  bool ok = eng::Resources::SetRoot(options.assets);
  if (!ok) eng::log::error("No built-in resources at " + options.assets);
  // Without the rendered art the game still runs; what lacks a picture draws as a labelled box.
  if (!options.art.empty() && !eng::Resources::AddRoot(options.art))
    eng::log::error("No rendered pictures at " + options.art + " (build the sky_art target)");
  if (!options.settingsFile.empty() && !sky::GameSettings::LoadFile(options.settingsFile)) ok = false;
  // Refusals are logged by the settings, with the key only: the value may be the salt.
  for (auto& kv : options.settings)
    if (!sky::GameSettings::ApplySet(kv)) ok = false;
  // Local play: the stand-in social network's friends.
  if (eng::platform::LocalSocialNetwork* social = eng::Platform::LocalSocial()) {
    std::vector<eng::platform::SocialFriend> friends;
    for (const std::string& id : sky::GameSettings::Get().localSocialFriends)
      friends.push_back({id, "Friend " + std::to_string(friends.size() + 1)});
    if (!friends.empty()) social->SetFriends(std::move(friends));
  }
  if (!options.store.empty()) {
    // A store that cannot be opened leaves the in-memory one: the game runs, nothing persists.
    eng::Prefs::OpenFile(options.store);
  }
  return ok;
}

int Prepare(const StartOptions& options, const std::string& scene, bool listScenes, const std::string& logFile) {
  if (!logFile.empty()) eng::log::setFile(logFile);
  RegisterScenes();
  if (listScenes) {
    for (auto& n : SceneNames()) std::cout << n << "\n";
    return 0;
  }
  if (!eng::SceneManager::IsRegistered(scene)) {
    std::cerr << "unknown scene: " << scene << "\n";
    return 2;
  }
  return Start(options) ? -1 : 1;
}

void Stop() {
  eng::Prefs::Save();
  sky::WebRequestPost::Shutdown();
}

}  // namespace sky::app
