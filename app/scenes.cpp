#include "app/scenes.h"

#include <exception>
#include <iostream>
#include <memory>

#include "core/app.h"
#include "core/application_loader.h"
#include "core/asset_bundle_loader.h"
#include "core/language_window.h"
#include "core/main_thread.h"
#include "core/material_sprite_manager.h"
#include "core/network_manager.h"
#include "core/online_checker.h"
#include "core/settings.h"
#include "core/sound_manager.h"
#include "core/start_scene_component.h"
#include "core/templates_manager.h"
#include "core/timer.h"
#include "core/unix_time.h"
#include "core/vibrate_manager.h"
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
#include "engine/time.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "input/warning_delete_window.h"
#include "input/camera_control.h"
#include "input/click_block.h"
#include "input/filled_circle.h"
#include "input/hand.h"
#include "input/raycast_to_unit.h"
#include "save/data_objects.h"
#include "world/home_island.h"
#include "world/island.h"
#include "world/map_editor_scene.h"
#include "world/travel_window.h"
#include "world/treasure_flight_window.h"
#include "save/user_controller.h"
#include "ui/hud.h"
#include "ui/hud_hooks.h"
#include "ui/interface_manager.h"
#include "units/notification_sample.h"
#include "ui/load_game_tips_controller.h"
#include "ui/need_update_from_market_window.h"
#include "ui/no_internet_window.h"
#include "ui/widget_kit.h"
#include "ui/simple_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_hooks.h"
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

// The tips the loader shows while it waits.
const std::vector<std::string> kLoaderTips = {"loading:tip:1", "loading:tip:2", "loading:tip:3", "loading:tip:4",
                                              "loading:tip:5"};

eng::ui::Label* makeLabel(const char* name, eng::GameObject* parent, eng::Vec3 position, float width, int size,
                          eng::Color color) {
  auto* go = eng::GameObject::Create(name, parent);
  go->setLocalPosition(position);
  auto* label = go->AddComponent<eng::ui::Label>();
  label->setWidth(width);
  label->setHeight(float(size) * 2.5f);
  label->setFontSize(size);
  label->setAlignment(eng::ui::Alignment::Center);
  label->setColor(color);
  label->setDepth(10);
  return label;
}

eng::ui::Sprite* makeSprite(const char* name, eng::GameObject* parent, eng::Vec3 position, const char* sprite,
                            float width, float height, int depth) {
  auto* go = eng::GameObject::Create(name, parent);
  go->setLocalPosition(position);
  auto* s = go->AddComponent<eng::ui::Sprite>();
  s->setAtlas(kWindowAtlas);
  s->setSpriteName(sprite);
  s->setType(eng::ui::SpriteType::Sliced);
  s->setWidth(width);
  s->setHeight(height);
  s->setDepth(depth);
  return s;
}

// A registry under the UI root, holding the windows the scene lists (all of them when none).
WindowManager* makeWindowManager(eng::ui::Root* root, std::vector<std::string> windows) {
  auto* go = eng::GameObject::Create("WindowManager");
  go->SetActive(false);
  auto* wm = go->AddComponent<WindowManager>();
  wm->rootToParent = root->gameObject();
  wm->windowsPrefabs = std::move(windows);
  go->SetActive(true);
  return wm;
}

void makeCamera(eng::Color background) {
  auto* go = eng::GameObject::Create("Main Camera");
  go->setTag("MainCamera");
  go->AddComponent<eng::Camera>()->backgroundColor = background;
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

// Hands the clock the loader's own windows once the registry is live (it lists its templates when
// it is first enabled, which is when the scene goes live). Made after the registry and the clock.
struct LoaderWindows : eng::Component {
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

void BuildLoader(eng::Scene&) {
  makeCamera({0.16f, 0.42f, 0.66f, 1});
  eng::GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
  MainThread::EnsureStarted();
  if (!eng::SceneInstance<StartSceneComponent>::Get())
    eng::GameObject::Create("StartSceneComponent")->AddComponent<StartSceneComponent>();

  auto* root = eng::ui::Root::Create();
  EnsureWindowArt();
  auto* screen = eng::GameObject::Create("Loader", root->gameObject());
  makeSprite("Panel", screen, {0, -380, 0}, "WindowBg", 620, 300, 1);
  makeSprite("BarBack", screen, {0, -330, 0}, "GreyBttnSliced", 520, 44, 2);
  auto* bar = makeSprite("Bar", screen, {0, -330, 0}, "GreenBttnSliced", 520, 44, 3);
  bar->setType(eng::ui::SpriteType::Filled);
  bar->setFillDirection(eng::ui::FillDirection::Horizontal);
  bar->setFillAmount(0);
  auto* title = makeLabel("Title", screen, {0, -270, 0}, 560, 30, {0.35f, 0.2f, 0.07f, 1});
  auto* percent = makeLabel("Percent", screen, {0, -330, 0}, 500, 24, {1, 1, 1, 1});
  percent->setDepth(11);
  auto* tip = makeLabel("Tip", screen, {0, -420, 0}, 560, 22, {0.35f, 0.2f, 0.07f, 1});
  makeLabel("Name", screen, {0, 300, 0}, 680, 64, {1, 1, 1, 1})->setText("Sky Islands");

  auto* tips = screen->AddComponent<LoadGameTipsController>();
  tips->tips = kLoaderTips;
  tips->time = 4;
  tips->tipsLabel = tip;

  makeWindowManager(root, {WaitToLoadWindow::kTemplateName, "NoInternetWindow", NeedUpdateFromMarketWindow::kTemplateName});
  clock();
  eng::GameObject::Create("LoaderWindows")->AddComponent<LoaderWindows>();
  AssetBundleLoader::instance();

  auto* loaderGo = eng::GameObject::Create("ApplicationLoader");
  loaderGo->SetActive(false);
  auto* loader = loaderGo->AddComponent<ApplicationLoader>();
  loader->progressBar = bar;
  loader->loadTitleLabel = title;
  loader->loadProgressLabel = percent;
  loaderGo->SetActive(true);
}

// The island's camera with its control and click routing, the world plane that pointer rays hit,
// and the parked drag hand and hold ring.
void makeIslandInput() {
  eng::GameObject* camGo = eng::FindObject("Main Camera");
  if (!camGo) return;
  CameraControl::SetUpIslandCamera(camGo);
  const int unitLayer = eng::LayerMask::NameToLayer("Unit");
  auto* hand = eng::GameObject::Create(Hand::kName);
  hand->setLayer(unitLayer);
  hand->setPosition(Hand::kParked);
  hand->AddComponent<eng::SphereCollider>()->radius = 0.3f;
  hand->AddComponent<Hand>();
  auto* ring = eng::GameObject::Create("FilledCircle");
  ring->setPosition(FilledCircle::kParked);
  ring->AddComponent<FilledCircle>();
}

// A land's scene: the home island's make-up around the land's own islands.
void BuildLand(Island* (*islands)(), bool treasureIsland) {
  makeCamera({0.35f, 0.6f, 0.85f, 1});
  makeIslandInput();
  eng::GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
  MainThread::EnsureStarted();
  eng::GameObject::Create("App")->AddComponent<App>();
  eng::GameObject::Create("TemplatesManager")->AddComponent<TemplatesManager>();
  eng::GameObject::Create("MaterialSpriteManager")->AddComponent<MaterialSpriteManager>();
  eng::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  islands();
  if (treasureIsland) eng::GameObject::Create("TreasureWindowStart")->AddComponent<TreasureWindowStart>();
  auto* root = eng::ui::Root::Create();
  eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
  BuildHud(root->gameObject());
  makeWindowManager(root, {});
  eng::GameObject::Create("UserController")->AddComponent<UserController>();
}

void BuildIsland(eng::Scene&) {
  makeCamera({0.35f, 0.6f, 0.85f, 1});
  makeIslandInput();
  eng::GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
  MainThread::EnsureStarted();
  eng::GameObject::Create("App")->AddComponent<App>();
  eng::GameObject::Create("TemplatesManager")->AddComponent<TemplatesManager>();
  eng::GameObject::Create("MaterialSpriteManager")->AddComponent<MaterialSpriteManager>();
  eng::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  BuildHomeIslands();
  auto* root = eng::ui::Root::Create();
  eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
  BuildHud(root->gameObject());
  makeWindowManager(root, {});
  eng::GameObject::Create("UserController")->AddComponent<UserController>();
}

// Hooks whose real side has landed.
void FillHooks() {
  auto closeWait = [] {
    if (WaitToLoadWindow* w = WaitToLoadWindow::instance()) w->CloseWindow();
  };
  auto openWait = [](bool disableCamera) {
    if (WaitToLoadWindow* w = WaitToLoadWindow::instance()) w->OpenWindow(disableCamera);
  };
  UnixTime::services().closeWaitWindow = closeWait;
  WindowHooks::get().closeWaitWindow = closeWait;
  WindowHooks::get().openWaitWindow = openWait;
  ChooseLangWindow::services().openWaitWindow = openWait;

  HudHooks::get().openTravelWindow = [] { TravelWindow::Open(); };

  UserController::services().playSound = [](const std::string& clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySingle(clip);
  };
  UserController::services().vibrate = [] { VibrateManager::Vibrate(); };
  namespace data = sky::Core::DataManagement;
  auto& start = StartSceneComponent::services();
  start.sceneLoad = []() -> eng::Event<>& { return UserController::SceneLoad(); };
  start.createDataStore = [](int type) {
    // Made once for the run; a second loader scene keeps the first serializer.
    if (data::SerializedController::Current()) return;
    try {
      data::SerializedController::SetCurrent(std::make_unique<data::SerializedController>(
          static_cast<sky::Core::SceneConfigurator::SerializableType>(type)));
    } catch (const std::exception& e) {
      eng::log::error(std::string("StartSceneComponent: no data serializer: ") + e.what());
    }
  };
  start.writeAllData = [] { data::DataController::Instance().WriteAll(); };

  ApplicationLoader::services().showMessage = [](const std::string& title, const std::string& message) {
    WindowManager* wm = WindowManager::instance();
    SimpleWindow* w = wm ? wm->simpleWindow() : nullptr;
    if (!w) return;
    window_services::SwitchCamera(true);
    w->gameObject()->SetActive(true);
    w->Initialization(title, message, "", false, "");
  };
}

}  // namespace

void RegisterScenes() {
  names().clear();
  RegisterAppComponents();
  RegisterAssetComponents();
  RegisterSaveComponents();
  RegisterWindowComponents();
  RegisterPlacementComponents();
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
  RegisterClickBlockComponents();
  RegisterHandComponents();
  RegisterFilledCircleComponents();
  FillHooks();
  add(kStartScene, BuildLoader);
  add(ApplicationLoader::kHomeScene, BuildIsland);
  ApplicationLoader::RegisterIslandScene(ApplicationLoader::kHomeScene);
  add("112", [](eng::Scene&) { BuildLand(BuildValleyIsland, false); });
  ApplicationLoader::RegisterIslandScene("112");
  add("1310", [](eng::Scene&) { BuildLand(BuildCoveIsland, true); });
  ApplicationLoader::RegisterIslandScene("1310");
  add(kMapEditorScene, [](eng::Scene&) { BuildMapEditorScene(); });
  add("Demo", [](eng::Scene&) { eng::GameObject::Create("Spinner")->AddComponent<DemoSpinner>(); });
}

std::vector<std::string> SceneNames() { return names(); }

bool Start(const StartOptions& options) {
  bool ok = eng::Resources::SetRoot(options.assets);
  if (!ok) eng::log::error("No built-in resources at " + options.assets);
  if (!options.settingsFile.empty() && !sky::GameSettings::LoadFile(options.settingsFile)) ok = false;
  for (auto& kv : options.settings) {
    auto eq = kv.find('=');
    if (eq == std::string::npos || !sky::GameSettings::Override(kv.substr(0, eq), kv.substr(eq + 1))) {
      eng::log::error("Bad setting '" + kv + "' (want key=value with a known key)");
      ok = false;
    }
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
