#include "playthrough_fixture.h"

#include <unistd.h>

#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

#include "app/play_report.h"
#include "app/scenes.h"
#include "support/game_clock.h"
#include "support/game_services.h"
#include "core/asset_bundle_cache.h"
#include "core/game_data_from_server.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/sound_manager.h"
#include "core/web_request_post.h"
#include "offers/bank_windows.h"
#include "progression/level_up_window.h"
#include "engine/ui/events.h"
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
#include "progression/mbox_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "core/app.h"
#include "input/confirm_replace.h"
#include "input/confirm_replace_panel.h"
#include "farming/field_tile.h"
#include "farming/plant_item.h"
#include "input/hand.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "quests/quest_reward_window.h"
#include "shop/shop_item.h"
#include "shop/shop_rules.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "shop/shop_window.h"
#include "trade/port.h"
#include "ui/hold_window.h"
#include "world/travel_window.h"
#include "ui/tabs.h"
#include "ui/window_manager.h"
#include "world/island.h"
#include "ui/sprite_renderer.h"
#include "units/spawn_manager.h"
#include "units/unit.h"
#include "workers/walk.h"
#include "units/unit_pool.h"
#include "support/past_tutorial.h"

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

// The land the game starts on: the home island, or the last land the player was on.
bool islandRunning() {
  const std::string scene = eng::SceneManager::ActiveSceneName();
  return (scene == "81" || scene == "112" || scene == "1310") && UserController::instance();
}
}  // namespace

void PlaythroughTest::SetUp() {
  levelUpSeen = {};
  EngineTest::SetUp();
  ResetGameServices(TempDir() / "bundles");
  eng::Device::SetScreenSize(720, 1280);
  Pointers() = eng::PointerBridge{};
  app::RegisterScenes();
  std::vector<std::string> args{"--bundles", std::string(SKY_BINARY_DIR) + "/bundles", "--bundles-path", kBundlesPath,
                                "--lifetime", "600"};
  args.insert(args.end(), serverArgs_.begin(), serverArgs_.end());
  ASSERT_TRUE(server.start(args)) << server.error();
  useServer(server);
  storePath = TempDir() / "prefs.db";
  // Plays run side by side, and so may two runs of one play: each run writes its pictures into a
  // folder of its own, which takes the play's place once the run is over.
  std::error_code ec;
  std::filesystem::remove_all(ShotFolder(), ec);
  std::filesystem::create_directories(ShotFolder());
}

std::filesystem::path RunFile(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sky-tests-" + std::to_string(::getpid()));
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir / name;
}

std::filesystem::path PlaythroughTest::PlayFolder() {
  const std::filesystem::path root = std::filesystem::path(SKY_BINARY_DIR) / "playthrough";
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!test || std::string_view(test->name()) == "ANewPlayersFirstSessionOnTheHomeIsland") return root;
  return root / (std::string(test->test_suite_name()) + "." + test->name());
}

std::filesystem::path PlaythroughTest::ShotFolder() {
  const std::filesystem::path play = PlayFolder();
  const std::string run = ".run-" + std::to_string(::getpid());
  return play == std::filesystem::path(SKY_BINARY_DIR) / "playthrough" ? play / run
                                                                        : play.parent_path() / (play.filename().string() + run);
}

void PlaythroughTest::PublishShots() const {
  // The play's pictures of its last run take the place of the earlier run's (the first session's
  // share playthrough/ with the other plays' folders, so only its pictures go); a play that keeps
  // its shots adds to them.
  std::error_code ec;
  const std::filesystem::path run = ShotFolder(), play = PlayFolder();
  std::filesystem::create_directories(play, ec);
  if (!keepShots_)
    for (const auto& e : std::filesystem::directory_iterator(play, ec))
      if (e.is_regular_file() && e.path().extension() == ".png") std::filesystem::remove(e.path(), ec);
  for (const auto& e : std::filesystem::directory_iterator(run, ec))
    std::filesystem::rename(e.path(), play / e.path().filename(), ec);
  std::filesystem::remove_all(run, ec);
}

void PlaythroughTest::TearDown() {
  PublishShots();
  StopGameRequests();
  EngineTest::TearDown();
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  server.stop();
  ClearGameServices();
}

void PlaythroughTest::RunFrames(int n) { RunGameFrames(n); }

void PlaythroughTest::RunSeconds(double seconds) { RunGameSeconds(seconds); }

bool PlaythroughTest::RunUntil(const std::function<bool()>& done, double seconds) {
  return RunGameUntil(done, seconds);
}

bool PlaythroughTest::StartGame(const std::function<void()>& beforeLoader) {
  const eng::StoreOpenReport report = eng::Prefs::OpenFile(storePath.string());
  if (report.outcome == eng::StoreOpenReport::Outcome::Failed) return false;
  // Today's login bonus counts as taken, so its window stays away from the plays that are not
  // about it.
  if (!dailyBonusDue_ && !eng::Prefs::HasKey("timeChecpoint")) eng::Prefs::SetInt("timeChecpoint", kBonusNotDue);
  if (beforeLoader) beforeLoader();
  // A new player starts in the tutorial: the plays that store no player of their own start past it.
  if (!eng::Prefs::HasKey("User")) UsePastTutorialPlayer();
  eng::SceneManager::LoadScene(app::kStartScene);
  if (!RunUntil(islandRunning)) return false;
  // The spawners draw where resources and boxes appear: the same draws at every run, from before
  // the first (they start once the island's units stand).
  auto draw = std::make_shared<std::mt19937>(28);
  if (SpawnManager* spawner = SpawnManager::instance())
    spawner->random = [draw](int n) { return std::uniform_int_distribution<int>(0, n - 1)(*draw); };
  // The island's first seconds: its units stand and the server's replies of the start come.
  const auto unitsStand = [] {
    const UnitPool* pool = UnitPool::Instance();
    return pool->allUnitsCount > 0 && pool->loadedUnitsCount >= pool->allUnitsCount;
  };
  if (!RunUntil(unitsStand)) return false;
  RunSeconds(3);
  uc = UserController::instance();
  // The timed chests' first minute would open their window over whatever a test plays: unless it
  // plays them, the current chest waits a week, as a save would hold it.
  if (!playsChestSeries_)
    if (MBoxManager* chests = MBoxManager::instance()) {
      chests->State();
      chests->TimeLeft(kChestSeriesWait);
    }
  return uc != nullptr;
}

bool PlaythroughTest::RestartGame(const std::function<void()>& between) {
  eng::Application::Quit();
  eng::Engine::Step(1.0 / 60);  // the quit is heard: the game saves
  WebRequestPost::Shutdown();
  // A request is told apart by its device second and its number in the run, which starts again
  // at 1: a new run in the second the last one ended would repeat its requests, and the server
  // answers a request delivered again as it did the first time (a stale clock among them).
  using WallSeconds = std::chrono::time_point<std::chrono::system_clock, std::chrono::seconds>;
  const WallSeconds ended = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  std::this_thread::sleep_until(ended + std::chrono::seconds(1));
  eng::Engine::Reset(true);
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());  // the file store closes
  eng::Resources::Reset();
  eng::Resources::SetRoot(AssetsRoot());
  eng::Resources::AddRoot(ArtRoot());
  GameDataFromServer::Reset();
  Lang::Clear();
  eng::Device::SetScreenSize(720, 1280);
  app::RegisterScenes();
  useServer(server);
  uc = nullptr;
  return StartGame(between);
}

eng::Vec2 PlaythroughTest::ScreenOf(eng::Vec3 world) {
  const eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

eng::Vec2 PlaythroughTest::ScreenOfUnit(const Unit* unit) { return ScreenOfPicture(unit->gameObject()); }

eng::Vec2 PlaythroughTest::ScreenOfPicture(eng::GameObject* target) {
  if (auto p = app::TapPointOfPicture(target)) return *p;
  // Where it shows, the game's choice of the pressed object takes something else (a neighbour drawn
  // behind it at the same depth): where the game takes it.
  if (auto p = app::PressPointOf(target)) return *p;
  // Nowhere a press reaches it: the middle of its picture (a test that presses there finds out why).
  if (auto box = app::DrawnRectOf(target)) return {box->x + box->width / 2, box->y + box->height / 2};
  return ScreenOf(target->position());
}

eng::Vec2 PlaythroughTest::ScreenOfWidget(eng::GameObject* go) { return app::ScreenOfWidget(go); }

bool PlaythroughTest::TakeReward() {
  WindowManager* wm = WindowManager::instance();
  QuestRewardWindow* window = wm ? wm->questRewardWindow() : nullptr;
  if (!window || !window->gameObject()->activeSelf()) return false;
  RunSeconds(0.6);
  Tap(ScreenOfWidget(window->goodButton));
  RunSeconds(0.5);
  const bool closed = !window->gameObject()->activeSelf();
  TakeLevelUp();  // the reward's experience may have raised the level
  return closed;
}

bool PlaythroughTest::TakeLevelUp() {
  const ShownLevelUp shown = ShownLevelUpWindow();
  if (!shown.shown) return false;
  levelUpSeen = shown;
  RunSeconds(LevelUpWindow::kCloseAnswersAfter);
  Tap(ScreenOfWidget(WindowManager::instance()->levelWindow()->okBttn));
  RunSeconds(0.5);
  // A bonus level opens the bank on its gem page; the player closes it.
  if (BankWindow* bank = BankWindow::instance(); bank && bank->isShown() && bank->closeButton) {
    Tap(ScreenOfWidget(bank->closeButton));
    RunSeconds(0.3);
  }
  return !ShownLevelUpWindow().shown;
}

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
  RunFrames(1);
  Up(p);
  RunFrames(1);
}

void PlaythroughTest::DoubleTap(eng::Vec2 p) {
  Tap(p);
  Tap(p);
}

bool PlaythroughTest::UnderHud(eng::Vec2 p) {
  for (const eng::GameObject* go = eng::ui::Events::PickObject(p); go; go = go->parent())
    if (go->name() == "HUD") return true;
  return false;
}

bool PlaythroughTest::RaiseAndDragHand(Unit* unit) {
  BringIntoView(unit);
  // Where no stroller stands in front of it, as a player would tap.
  Tap(VisiblePointOf(unit));
  Hand* hand = Hand::instance();
  if (!hand || hand->calledUnit.get() != unit->gameObject()) return false;
  // The part of the hand that shows: a HUD counter over its top takes a press there.
  eng::Vec2 at = ScreenOfHand(hand->gameObject());
  for (int step = 0; step < 10 && UnderHud(at); ++step) at.y += 6;
  Down(at);
  RunFrames(1);
  const eng::Vec2 onto = VisiblePointOf(unit);
  DragThrough(at, {onto});
  Up(onto);
  RunFrames(2);
  return true;
}

void PlaythroughTest::DragSeedOver(PlantItem* seed, const std::vector<FieldTile*>& fields) {
  // The camera framed the field; its screen points are read again.
  const eng::Vec2 start = ScreenOfWidget(seed->gameObject());
  Down(start);
  RunFrames(1);
  DragThrough(start, {start + eng::Vec2{0, -60}});
  // Over the fields' middles: while the hand is out the camera's blocker takes the taps, so the
  // point where a tap would reach a field says nothing of where the hand meets it.
  std::vector<eng::Vec2> over;
  for (FieldTile* f : fields) over.push_back(app::ScreenCentreOf(f->gameObject()));
  DragThrough(start + eng::Vec2{0, -60}, over);
  Up(over.back());
  RunFrames(2);
}

bool PlaythroughTest::HarvestWithHand(const std::vector<FieldTile*>& fields) {
  if (fields.empty()) return false;
  Tap(ScreenOfUnit(fields[0]));
  Hand* hand = Hand::instance();
  if (!hand || !hand->needCollect || hand->calledUnit.get() != fields[0]->gameObject()) return false;
  const eng::Vec2 handAt = ScreenOfHand(hand->gameObject());
  std::vector<eng::Vec2> over;
  for (FieldTile* f : fields) over.push_back(app::ScreenCentreOf(f->gameObject()));
  Down(handAt);
  RunFrames(1);
  DragThrough(handAt, over);
  Up(over.back());
  RunFrames(2);
  return true;
}

void PlaythroughTest::DragThrough(eng::Vec2 from, const std::vector<eng::Vec2>& through, int steps) {
  for (eng::Vec2 to : through) {
    for (int i = 1; i <= steps; ++i) {
      Move(from + (to - from) * (static_cast<float>(i) / steps));
      RunFrames(1);
    }
    from = to;
  }
}

void PlaythroughTest::Drag(eng::Vec2 from, eng::Vec2 to, int steps) {
  Down(from);
  RunFrames(1);
  DragThrough(from, {to}, steps);
  Up(to);
  RunFrames(2);
}

bool PlaythroughTest::BringIntoView(const Unit* unit) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    const eng::Vec2 at = ScreenOfUnit(unit);
    const eng::Vec2 middle{360, 640};
    if (std::abs(at.x - middle.x) < 120 && std::abs(at.y - middle.y) < 150) break;
    // The finger takes the ground under the unit towards the middle, a screenful at most a drag,
    // on the island's part of the screen (clear of the HUD); it holds still and lifts: no glide.
    eng::Vec2 step = middle - at;
    step.x = std::clamp(step.x, -500.f, 500.f);
    step.y = std::clamp(step.y, -500.f, 500.f);
    // The drag starts on bare ground: a press on a worker lifts it, one on a resource raises its hand.
    const eng::Vec2 shift = OpenGroundNear(middle - step * 0.5f) - (middle - step * 0.5f);
    const eng::Vec2 from = middle - step * 0.5f + shift, to = middle + step * 0.5f + shift;
    Down(from);
    RunFrames(1);
    DragThrough(from, {to}, 20);
    RunFrames(10);
    Up(to);
    RunSeconds(1);
  }
  // The player waits until no walker strolls in front of it (20 s at most).
  const Replace* r = unit->replace();
  const eng::GameObject* root = r ? r->Root() : unit->gameObject();
  for (int wait = 0; wait < 40; ++wait) {
    const eng::GameObject* front = RaycastToUnit::ChooseHit(RaycastToUnit::UnitHits(ScreenOfUnit(unit)));
    if (front == root || (front && front->IsChildOf(root))) return true;
    if (!front) return false;
    eng::Engine::RunSeconds(0.5);
  }
  return false;
}

eng::Vec2 PlaythroughTest::OpenGroundNear(eng::Vec2 p) {
  if (RaycastToUnit::UnitHits(p).empty()) return p;
  for (float radius = 10; radius <= 200; radius += 10)
    for (int k = 0; k < 16; ++k) {
      const float a = float(k) * 3.14159265f / 8;
      const eng::Vec2 q = p + eng::Vec2{std::cos(a), std::sin(a)} * radius;
      if (q.x > 20 && q.x < 700 && q.y > 200 && q.y < 1080 && RaycastToUnit::UnitHits(q).empty()) return q;
    }
  return p;
}

eng::Vec2 PlaythroughTest::VisiblePointOf(const Unit* unit, const std::vector<eng::GameObject*>& also) {
  const Replace* r = unit->replace();
  const eng::GameObject* root = r ? r->Root() : unit->gameObject();
  const auto meetsAt = [root](eng::Vec2 p) {
    if (UnderHud(p)) return false;
    const eng::GameObject* front = RaycastToUnit::ChooseHit(RaycastToUnit::UnitHits(p));
    return front && (front == root || front->IsChildOf(root));
  };
  // The press lands a frame after the point is chosen: a walker and the strollers about it have
  // moved on by then, and a walk's next picture shows other parts. So the point is first sought
  // with the unit in front all around it, then (a unit showing only a sliver) anywhere it shows.
  constexpr float kMargin = 6;
  const auto meetsAround = [&](eng::Vec2 p) {
    if (!meetsAt(p)) return false;
    for (int k = 0; k < 8; ++k) {
      const float a = float(k) * 3.14159265f / 4;
      if (!meetsAt(p + eng::Vec2{std::cos(a), std::sin(a)} * kMargin)) return false;
    }
    return true;
  };
  for (int wait = 0; wait < 12; ++wait) {
    std::vector<eng::Vec2> centres{ScreenOfUnit(unit)};
    for (eng::GameObject* go : also) centres.push_back(ScreenOfPicture(go));
    for (const auto& meets : {std::function<bool(eng::Vec2)>(meetsAround), std::function<bool(eng::Vec2)>(meetsAt)})
      for (const eng::Vec2 centre : centres) {
        if (meets(centre)) return centre;
        for (float radius = 6; radius <= 150; radius += 6)
          for (int k = 0; k < 16; ++k) {
            const float a = float(k) * 3.14159265f / 8;
            const eng::Vec2 p = centre + eng::Vec2{std::cos(a), std::sin(a)} * radius;
            if (meets(p)) return p;
          }
      }
    RunSeconds(5);
  }
  return ScreenOfUnit(unit);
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
      // A unit whose cells are not walls (a spawned stump) still takes its cells; a walker steps aside.
      for (Unit* u : All<Unit>()) {
        const Replace* r = u->replace();
        if (!r || r->fromShop || !free || u->GetComponent<Walk>()) continue;
        const eng::Vec2 c = r->positionInGrid, f = r->Footprint();
        free = !(c.x < x + footprint.x && x < c.x + f.x && c.y < y + footprint.y && y < c.y + f.y);
      }
      if (!free) continue;
      const float d = (x - near.x) * (x - near.x) + (y - near.y) * (y - near.y);
      if (d < bestDistance) bestDistance = d, best = eng::Vec2{float(x), float(y)};
    }
  return best;
}

Unit* PlaythroughTest::BuyAndPlace(const std::string& sid, eng::Vec2 near,
                                   const std::function<void(const std::string&)>& step) {
  eng::GameObject* button = eng::FindObject("ButtonShowWindow");
  if (!button) {
    ADD_FAILURE() << "the HUD has no shop button";
    return nullptr;
  }
  Tap(ScreenOfWidget(button));
  RunSeconds(1);
  auto* shop = WindowManager::instance()->GetTyped<ShopWindow>("ShopWindow");
  if (!shop || !shop->isShown()) {
    ADD_FAILURE() << "the HUD's shop button opens no shop";
    return nullptr;
  }
  if (step) step("shop");
  const json::value* entry = eng::json::path(*App::GetJsonData("storage"), {sid});
  const std::string market = entry ? eng::json::getString(*entry, "market") : std::string();
  int tab = -1;
  for (int t = 0; t < int(shop->Tabs.size()); ++t)
    if (MarketOfTab(t) == market && shop->Tabs[std::size_t(t)]) tab = t;
  if (tab < 0) {
    ADD_FAILURE() << "no tab of the shop sells the market " << market << " of " << sid;
    return nullptr;
  }
  Tap(ScreenOfWidget(shop->Tabs[std::size_t(tab)]->gameObject()));
  RunSeconds(0.5);
  // The decor tab first shows its two groups: the golden decor and the plain.
  if (eng::GameObject* groups = shop->decorCategory.get(); groups && groups->activeInHierarchy()) {
    const std::string type = entry ? eng::json::getString(*entry, "type") : std::string();
    eng::GameObject* group = groups->Find(type == "Golden" || type == "Walkgolden" ? "Golden" : "Simple");
    if (!group) {
      ADD_FAILURE() << "the decor tab has no group for " << sid;
      return nullptr;
    }
    Tap(ScreenOfWidget(group));
    RunSeconds(0.5);
  }
  const auto reaches = [](ShopItem* r) {
    eng::GameObject* hit = eng::ui::Events::PickObject(ScreenOfWidget(r->gameObject()));
    return hit && hit->GetComponentInParent<ShopItem>() == r;
  };
  const auto find = [&]() -> ShopItem* {
    for (ShopItem* r : shop->Rows())
      if (r->unitSid == sid && r->gameObject()->activeSelf()) return r;
    return nullptr;
  };
  // The list recycles a few rows: one further down is filled only once the list is scrolled to it.
  ShopItem* row = find();
  for (int drag = 0; drag < 12 && !row; ++drag) {
    ShopItem* shown = nullptr;
    for (ShopItem* r : shop->Rows())
      if (r->gameObject()->activeSelf() && reaches(r)) shown = r;  // the lowest row that shows
    if (!shown) break;
    const eng::Vec2 from = ScreenOfWidget(shown->gameObject());
    Down(from);
    DragThrough(from, {from - eng::Vec2{0, 300.f}}, 12);
    RunSeconds(0.3);  // held still: no glide
    Up(from - eng::Vec2{0, 300.f});
    RunSeconds(1);
    row = find();
  }
  if (!row || !row->canBuy) {
    ADD_FAILURE() << sid << (row ? " cannot be bought" : " is not in its tab");
    return nullptr;
  }
  // A row below the list's clip: the player scrolls the list up until a tap reaches it.
  for (int drag = 0; drag < 6 && !reaches(row); ++drag) {
    ShopItem* shown = nullptr;
    for (ShopItem* r : shop->Rows())
      if (reaches(r)) shown = r;  // the lowest row that shows
    if (!shown) break;
    const eng::Vec2 from = ScreenOfWidget(shown->gameObject());
    const float up = std::min(ScreenOfWidget(row->gameObject()).y - from.y + 60.f, 300.f);
    Down(from);
    DragThrough(from, {from - eng::Vec2{0, up}}, 12);
    RunSeconds(0.3);  // held still: no glide
    Up(from - eng::Vec2{0, up});
    RunSeconds(1);
  }
  if (!reaches(row)) {
    ADD_FAILURE() << sid << " cannot be scrolled into view in its tab";
    return nullptr;
  }
  const eng::Vec2 at = ScreenOfWidget(row->gameObject());
  Down(at);
  RunFrames(1);
  DragThrough(at, {at + eng::Vec2{-240, 0}, {360, 640}}, 12);
  EXPECT_FALSE(shop->isShown()) << "the shop closes when the unit leaves it";
  Unit* unit = nullptr;
  for (Unit* u : All<Unit>())
    if (u->sid == sid && u->replace() && u->replace()->fromShop) unit = u;
  if (!unit) {
    ADD_FAILURE() << "no " << sid << " under the finger";
    Up({360, 640});
    return nullptr;
  }
  // On to a free spot of the open zones; the finger corrects by what it sees, a cell at a time. A
  // spawner may put a stump on the spot meanwhile: then on to the next free spot.
  const eng::Vec2 footprint = unit->replace()->Footprint();
  eng::Vec2 there{360, 640};
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<eng::Vec2> spot = FreeSpot(footprint, near);
    if (!spot) {
      ADD_FAILURE() << "no free spot for " << sid;
      Up(there);
      return nullptr;
    }
    const eng::Vec2 to = FingerFor(*spot, footprint);
    DragThrough(there, {to}, 12);
    there = to;
    RunFrames(3);
    for (int i = 0; i < 4 && unit->replace()->positionInGrid != *spot; ++i) {
      const eng::Vec2 next = there + FingerFor(*spot, footprint) - FingerFor(unit->replace()->positionInGrid, footprint);
      DragThrough(there, {next}, 4);
      there = next;
      RunFrames(3);
    }
    EXPECT_EQ(unit->replace()->positionInGrid, *spot);
    if (unit->replace()->canPlace) break;
  }
  EXPECT_TRUE(unit->replace()->canPlace);
  Up(there);
  RunFrames(2);
  // A unit placed without the confirm bar (a bought worker) is put down, and paid, by the release.
  if (!unit->replace()->showConfirmReplace) return unit;
  if (step) step("placing");
  // The confirm bar's tick puts it down where it fits.
  eng::GameObject* bar = eng::FindObject("ConfirmReplaceBar");
  auto* panel = bar ? bar->GetComponent<ConfirmReplacePanel>() : nullptr;
  if (!panel || !panel->confirm) {
    ADD_FAILURE() << "no confirm bar";
    return nullptr;
  }
  Tap(ScreenOfPicture(panel->confirm->gameObject()));
  RunFrames(2);
  return unit;
}

void PlaythroughTest::Shot(const std::string& name) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d_", ++shots);
  const auto file = ShotFolder() / (prefix + name + ".png");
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

namespace sky::test {

bool PlaythroughTest::BuildDock() {
  Stock::instance()->Add(10, 2, false);
  Port* dock = dynamic_cast<Port*>(BuyAndPlace(ShopWindow::DOCK, {6, 27}));
  if (!dock) return false;
  Tap(ScreenOfUnit(dock));
  RunSeconds(1.5);
  auto* construct = WindowManager::instance()->GetTyped<ConstructWindow>("ConstructWindow");
  if (!construct || !construct->isShown()) {
    ADD_FAILURE() << "no construction window over the dock";
    return false;
  }
  Tap(ScreenOfWidget(construct->upgradeButton.get()));
  RunFrames(2);
  ConstructConfirm* bubble = dock->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  if (!bubble) {
    ADD_FAILURE() << "no construction bubble";
    return false;
  }
  RunSeconds(62);
  if (!bubble->ready) {
    ADD_FAILURE() << "the construction did not end";
    return false;
  }
  BringIntoView(dock);
  Tap(ScreenOfPicture(bubble->gameObject()));
  RunFrames(2);
  if (dock->unitLevel != 1) {
    ADD_FAILURE() << "the built dock was not taken";
    return false;
  }
  RunSeconds(1);
  TakeReward();
  TakeLevelUp();
  return true;
}

bool PlaythroughTest::TravelTo(const std::string& sid, const char* buttonName) {
  eng::GameObject* mapButton = eng::FindObject("MapButton");
  if (!mapButton) return false;
  for (const auto& w : WindowManager::instance()->openWindows)
    if (w) ADD_FAILURE() << "open before the travel: " << w->name();
  Tap(ScreenOfWidget(mapButton));
  RunSeconds(1);
  RunFrames(2);
  Shot("travel_map_" + sid);
  TerritoryItem* target = nullptr;
  eng::ForEachObject([&](eng::GameObject& o) {
    if (TerritoryItem* t = o.GetComponent<TerritoryItem>();
        t && t->sid == sid && (!buttonName || o.name() == buttonName))
      target = t;
  }, false);
  if (!target) {
    ADD_FAILURE() << "no button of " << sid;
    return false;
  }
  Tap(ScreenOfWidget(target->gameObject()));
  RunFrames(2);
  // Home with an empty ship's hold: the game asks first, and OK flies anyway.
  if (HoldWindow* question = WindowManager::instance()->holdWindow();
      question && question->isShown() && !question->buttonsGO.empty() && question->buttonsGO.front()) {
    RunSeconds(0.6);
    Tap(ScreenOfWidget(question->buttonsGO.front().get()));
    RunFrames(2);
  }
  const bool there =
      RunUntil([&] { return eng::SceneManager::ActiveSceneName() == sid && UserController::instance(); });
  RunSeconds(5);
  uc = UserController::instance();
  return there;
}

bool PlaythroughTest::NoWindowLeft() {
  WindowManager* wm = WindowManager::instance();
  return RunUntil([&] {
    if (!wm->openWindows.empty() && !TakeReward()) TakeLevelUp();
    return wm->openWindows.empty();
  }, 30);
}

void PlaythroughTest::BuildLevel(Unit* unit, double seconds) {
  WindowManager* wm = WindowManager::instance();
  ASSERT_TRUE(NoWindowLeft());
  ASSERT_TRUE(BringIntoView(unit));
  Tap(VisiblePointOf(unit));
  RunSeconds(1.5);
  auto* construct = wm->GetTyped<ConstructWindow>("ConstructWindow");
  ASSERT_TRUE(construct && construct->isShown()) << "a tap on the unbuilt " << unit->sid << " opens its construction window";
  ASSERT_TRUE(construct->upgradeBttnActive);
  Tap(ScreenOfWidget(construct->upgradeButton.get()));
  RunFrames(2);
  ASSERT_TRUE(unit->cantClick) << "the build runs";
  RunSeconds(seconds + 2);
  ASSERT_TRUE(unit->needCollect);
  ConstructConfirm* sign = unit->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  ASSERT_TRUE(sign && sign->ready);
  BringIntoView(unit);
  Tap(ScreenOfPicture(sign->gameObject()));
  RunFrames(2);
  TakeReward();
  RunSeconds(2);
}

}  // namespace sky::test
