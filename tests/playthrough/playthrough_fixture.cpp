#include "playthrough_fixture.h"

#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "app/play_report.h"
#include "app/scenes.h"
#include "support/game_services.h"
#include "core/asset_bundle_cache.h"
#include "core/game_data_from_server.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/sound_manager.h"
#include "core/web_request_post.h"
#include "engine/audio/sound.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/input/pointer.h"
#include "engine/input/pointer_bridge.h"
#include "engine/json.h"
#include "engine/net/http.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/time.h"
#include "engine/ui/frame.h"
#include "engine/ui/widget.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "core/app.h"
#include "input/hand.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "world/island.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"

namespace sky::test {
namespace json = boost::json;

namespace {
constexpr const char* kBundlesPath = "/resources/AssetBundles/Android/Ravive42/";

void useServer(const testsupport::DevServerProcess& server) {
  GameSettings s = GameSettings::Get();
  s.serverUrl = s.statisticsUrl = s.publicPageUrl = server.url("/");
  s.bundleServerUrl = server.url(kBundlesPath);
  GameSettings::Set(s);
}

bool islandRunning() { return eng::SceneManager::ActiveSceneName() == "81" && UserController::instance(); }
}  // namespace

void PlaythroughTest::SetUp() {
  EngineTest::SetUp();
  ResetGameServices(TempDir() / "bundles");
  eng::Device::SetScreenSize(720, 1280);
  Pointers() = eng::PointerBridge{};
  app::RegisterScenes();
  ASSERT_TRUE(server.start({"--bundles", std::string(SKY_BINARY_DIR) + "/bundles", "--bundles-path", kBundlesPath,
                            "--lifetime", "600"}))
      << server.error();
  useServer(server);
  storePath = TempDir() / "prefs.db";
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(SKY_BINARY_DIR) / "playthrough", ec);
  std::filesystem::create_directories(std::filesystem::path(SKY_BINARY_DIR) / "playthrough");
}

void PlaythroughTest::TearDown() {
  StopGameRequests();
  EngineTest::TearDown();
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  server.stop();
  ClearGameServices();
}

bool PlaythroughTest::RunUntil(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    eng::Engine::Step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return true;
}

bool PlaythroughTest::StartGame() {
  const eng::StoreOpenReport report = eng::Prefs::OpenFile(storePath.string());
  if (report.outcome == eng::StoreOpenReport::Outcome::Failed) return false;
  eng::SceneManager::LoadScene(app::kStartScene);
  eng::Engine::Step(1.0 / 60);
  if (!RunUntil(islandRunning)) return false;
  // The island's first seconds: its units stand and the server's replies of the start come.
  RunUntil([] { return false; }, 0.5);
  eng::Engine::RunSeconds(3);
  uc = UserController::instance();
  return uc != nullptr;
}

bool PlaythroughTest::RestartGame() {
  eng::Application::Quit();
  eng::Engine::Step(1.0 / 60);  // the quit is heard: the game saves
  WebRequestPost::Shutdown();
  eng::Engine::Reset(true);
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());  // the file store closes
  eng::Resources::Reset();
  eng::Resources::SetRoot(AssetsRoot());
  GameDataFromServer::Reset();
  Lang::Clear();
  eng::Device::SetScreenSize(720, 1280);
  app::RegisterScenes();
  useServer(server);
  uc = nullptr;
  return StartGame();
}

eng::Vec2 PlaythroughTest::ScreenOf(eng::Vec3 world) {
  const eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

eng::Vec2 PlaythroughTest::ScreenOfUnit(const Unit* unit) { return ScreenOfPicture(unit->gameObject()); }

eng::Vec2 PlaythroughTest::ScreenOfPicture(eng::GameObject* target) {
  if (auto p = app::TapPointOfPicture(target)) return *p;
  const eng::Vec3 at = target->position();
  return ScreenOf(at);
}

eng::Vec2 PlaythroughTest::ScreenOfWidget(eng::GameObject* go) { return app::ScreenOfWidget(go); }

eng::Vec2 PlaythroughTest::ScreenOfHand(eng::GameObject* hand) {
  if (auto p = app::TapPointOfHand(hand)) return *p;
  return ScreenOf(hand->position());
}

// The window's road: the left button is the finger, further fingers are touches (points of the
// window, which is the frame's size here).
eng::PointerBridge& PlaythroughTest::Pointers() {
  static eng::PointerBridge bridge;
  return bridge;
}

void PlaythroughTest::TouchAt(int finger, eng::PointerPhase phase, eng::Vec2 p) {
  eng::PointerBridge& b = Pointers();
  b.Touch(finger, phase, {p.x / b.fit.window.x, p.y / b.fit.window.y});
}

void PlaythroughTest::Down(eng::Vec2 p, int finger) {
  if (finger == 0)
    Pointers().MouseButton(eng::PointerBridge::Button::Left, true, p);
  else
    TouchAt(finger, eng::PointerPhase::Down, p);
}
void PlaythroughTest::Move(eng::Vec2 p, int finger) {
  if (finger == 0)
    Pointers().MouseMove(p);
  else
    TouchAt(finger, eng::PointerPhase::Move, p);
}
void PlaythroughTest::Up(eng::Vec2 p, int finger) {
  if (finger == 0)
    Pointers().MouseButton(eng::PointerBridge::Button::Left, false, p);
  else
    TouchAt(finger, eng::PointerPhase::Up, p);
}
void PlaythroughTest::Wheel(float notches, eng::Vec2 p) { Pointers().MouseWheel(notches, p); }

void PlaythroughTest::Tap(eng::Vec2 p) {
  Down(p);
  eng::Engine::RunFrames(1);
  Up(p);
  eng::Engine::RunFrames(1);
}

void PlaythroughTest::DoubleTap(eng::Vec2 p) {
  Tap(p);
  Tap(p);
}

bool PlaythroughTest::RaiseAndDragHand(Unit* unit) {
  BringIntoView(unit);
  Tap(ScreenOfUnit(unit));
  Hand* hand = Hand::instance();
  if (!hand || hand->calledUnit.get() != unit->gameObject()) return false;
  const eng::Vec2 at = ScreenOfHand(hand->gameObject());
  Down(at);
  eng::Engine::RunFrames(1);
  DragThrough(at, {ScreenOfUnit(unit)});
  Up(ScreenOfUnit(unit));
  eng::Engine::RunFrames(2);
  return true;
}

void PlaythroughTest::DragThrough(eng::Vec2 from, const std::vector<eng::Vec2>& through, int steps) {
  for (eng::Vec2 to : through) {
    for (int i = 1; i <= steps; ++i) {
      Move(from + (to - from) * (static_cast<float>(i) / steps));
      eng::Engine::RunFrames(1);
    }
    from = to;
  }
}

void PlaythroughTest::Drag(eng::Vec2 from, eng::Vec2 to, int steps) {
  Down(from);
  eng::Engine::RunFrames(1);
  DragThrough(from, {to}, steps);
  Up(to);
  eng::Engine::RunFrames(2);
}

void PlaythroughTest::BringIntoView(const Unit* unit) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    const eng::Vec2 at = ScreenOfUnit(unit);
    const eng::Vec2 middle{360, 640};
    if (std::abs(at.x - middle.x) < 120 && std::abs(at.y - middle.y) < 150) return;
    // The finger takes the ground under the unit towards the middle, a screenful at most a drag,
    // on the island's part of the screen (clear of the HUD); it holds still and lifts: no glide.
    eng::Vec2 step = middle - at;
    step.x = std::clamp(step.x, -500.f, 500.f);
    step.y = std::clamp(step.y, -500.f, 500.f);
    const eng::Vec2 from = middle - step * 0.5f, to = middle + step * 0.5f;
    Down(from);
    eng::Engine::RunFrames(1);
    DragThrough(from, {to}, 20);
    eng::Engine::RunFrames(10);
    Up(to);
    eng::Engine::RunSeconds(1);
  }
}

Island* PlaythroughTest::Home() {
  eng::GameObject* go = eng::FindObject("StartIsland");
  return go ? go->GetComponent<Island>() : nullptr;
}

eng::Vec2 PlaythroughTest::FingerFor(eng::Vec2 cell, eng::Vec2 footprint) {
  return app::FingerForCell(Home()->gameObject(), cell, footprint);
}

std::optional<eng::Vec2> PlaythroughTest::FreeSpot(eng::Vec2 footprint, eng::Vec2 near) {
  Island* island = Home();
  std::optional<eng::Vec2> best;
  float bestDistance = 1e9f;
  for (int x = 0; x + int(footprint.x) <= island->cells; ++x)
    for (int y = 0; y + int(footprint.y) <= island->rows; ++y) {
      bool free = true;
      for (int i = x; i < x + int(footprint.x) && free; ++i)
        for (int j = y; j < y + int(footprint.y) && free; ++j) {
          const Island::GridNode* n = island->Node(i, j);
          free = n && !n->isWall && island->IsThisGridIsOpen(i, j);
        }
      if (!free) continue;
      const float d = (x - near.x) * (x - near.x) + (y - near.y) * (y - near.y);
      if (d < bestDistance) bestDistance = d, best = eng::Vec2{float(x), float(y)};
    }
  return best;
}

void PlaythroughTest::Shot(const std::string& name) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d_", ++shots);
  const auto file = std::filesystem::path(SKY_BINARY_DIR) / "playthrough" / (prefix + name + ".png");
  EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
}

json::value PlaythroughTest::SavedUser() {
  // The save the game makes every few minutes and when it goes to the background. (A real pause
  // would resume with a time request, and the server's clock would pull the test's fast clock back.)
  if (UserController* uc = UserController::instance()) {
    EXPECT_TRUE(uc->SaveUserData());
  }
  auto v = eng::json::parse(eng::Prefs::GetString("User"));
  return v ? *v : json::value();
}

json::value PlaythroughTest::SavedWorld() {
  if (UserController* uc = UserController::instance()) {
    EXPECT_TRUE(uc->SaveUserData());
  }
  auto world = eng::json::parse(eng::Prefs::GetString("UserCurrendWorld"));
  if (!world || !world->is_object() || world->as_object().empty()) return {};
  json::object& island = world->as_object().begin()->value().as_object();
  json::object& units = island["units"].is_object() ? island["units"].as_object() : island["units"].emplace_object();
  if (auto changes = eng::json::parse(eng::Prefs::GetString("CurrentSceneChanges")); changes && changes->is_object())
    for (const auto& [id, record] : changes->as_object()) {
      if (eng::json::getInt(record, "id") == 0)
        units.erase(id);
      else
        units[id] = record;
    }
  return *world;
}

int PlaythroughTest::StoredCount(const json::value& user, int sid) {
  const json::value* n = eng::json::path(user, {"stock", std::to_string(sid)});
  return n ? eng::json::asInt(*n) : 0;
}

int PlaythroughTest::Held(int sid) { return Stock::instance()->GetMaterialCount(sid); }

}  // namespace sky::test
