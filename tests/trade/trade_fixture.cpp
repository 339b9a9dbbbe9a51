/*
 * Builds the small world in which the trading tests run: preferences kept in memory, one 10 by 10
 * island with a single open zone, a trade board and a fixed clock. SetUp registers components and
 * data, LoadIsland stores a player and loads the scene through EnterIsland, and Restore then
 * places buildings on the island. The shared pointers to the player state, the board and the stock
 * are filled in by EnterIsland, so helpers that use them must come later. The server variant adds
 * a server process that gets the same configuration and start time as the game.
 */
#include "trade_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/app.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/web_request_post.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "engine/ui/widget.h"
#include "input/replace.h"
#include "social/facebook_friends_data.h"
#include "social/social_friends_manager.h"
#include "stock/stock.h"
#include "support/bundle_pictures.h"
#include "trade/trade_manager.h"
#include "ui/click_tip_on_collider.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"
#include "units/notification_sample.h"
#include "units/unit_pool.h"
#include "world/island.h"
#include "world/world_manager.h"
#include "support/past_tutorial.h"

namespace sky {
void RegisterPlacementComponents();
}

namespace sky::test {

void TradeTest::SetUp() {
  EngineTest::SetUp();
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  Lang::SetTable({}, "en");
  // RestoreRecord looks this layer up by name, so it has to exist before any unit is placed.
  eng::LayerMask::Add("Unit");
  RegisterWidgetKitComponents();
  RegisterPlacementComponents();
  RegisterUnitComponents();
  RegisterTradeComponents();
  eng::ComponentTypes::Register<ClickTipOnCollider>();
  eng::RegisterPhysicsComponents();
  eng::Resources::AddText("dataJSON/game", std::string(kTradeConfig));
  // Only a default: a derived fixture can register another asset under this key, as long as it
  // does so before the scene creates the trade manager.
  eng::Resources::AddText("GameDataSO/Trades/trades", std::string(kTradeAsset));
}

void TradeTest::LoadIsland(const boost::json::object& user) {
  boost::json::value doc = PastTutorialUser();
  // Each given key replaces the whole top-level value of the past-tutorial player. Nested objects
  // are not merged.
  for (const auto& [key, value] : user) doc.as_object()[key] = value;
  eng::Prefs::SetString("User", eng::json::serialize(doc));
  EnterIsland();
}

void TradeTest::EnterIsland() {
  // Registered once, so a test can enter the island again and reload the same scene.
  if (!eng::SceneManager::IsRegistered("81"))
    eng::SceneManager::Register("81", [](eng::Scene&) {
      AddGamePictures();
      eng::GameObject::Create("App")->AddComponent<App>();
      auto* go = eng::GameObject::Create("Island1");
      go->AddComponent<Island>();
      eng::GameObject::Create("Units", go);
      // The player state loads the board at its creation, so the board comes first.
      eng::GameObject::Create("TradeManager")->AddComponent<TradeManager>();
      eng::GameObject::Create("UserController")->AddComponent<UserController>();
    });
  SetNow(kT0);
  eng::SceneManager::LoadScene("81");
  // The draw rule is taken over here, so a test must set it before entering. A later change to
  // draw has no effect on the manager.
  if (TradeManager* t = TradeManager::instance()) t->random = draw;
  RunFrames(1);
  Island* isl = island();
  isl->SetSize(10, 10);
  isl->zoneManager.zoneStructure = {{"1", "1", {}}};
  isl->zoneCount = 1;
  isl->openZones = {"1"};
  // Puts every cell into zone 1, the one zone that is open. SetSize has to run before this loop.
  for (auto& n : isl->nodes) n.zoneId = 1;
  uc = UserController::instance();
  uc->Islands = {eng::Handle<Island>(isl)};
  WorldManager::instance()->zonesData.Set("1", "Island1");
  trades = TradeManager::instance();
  stock = Stock::instance();
  stock->limit = 1000;
}

// Looked up afresh on each call, so a reloaded scene yields its new island. Null when there is
// none.
Island* TradeTest::island() {
  eng::GameObject* go = eng::FindObject("Island1");
  return go ? go->GetComponent<Island>() : nullptr;
}

WindowManager* TradeTest::AddWindows(const std::vector<std::string>& more) {
  RegisterWindowComponents();
  auto* root = eng::ui::Root::Create();
  eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
  auto* go = eng::GameObject::Create("WindowManager");
  // Kept inactive while the root and the prefab list are filled in, so the manager starts up with
  // both in place once it is activated.
  go->SetActive(false);
  auto* wm = go->AddComponent<WindowManager>();
  wm->rootToParent = root->gameObject();
  wm->windowsPrefabs = {"SimpleWindow", "BarterWindow", "TradeWindow", "ConstructWindow", "SpeedWindow",
                        "BankWindowSpecial", "BankWindow"};
  wm->windowsPrefabs.insert(wm->windowsPrefabs.end(), more.begin(), more.end());
  go->SetActive(true);
  RunFrames(1);
  return wm;
}

// The limit is real time, not game time. The condition is tested first, so one that already holds
// returns true without running a frame.
bool TradeTest::RunUntil(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    RunFrames(1);
    // Gives work outside the frame loop, such as a request in flight, real time to progress.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

bool TradeTest::SettleTheStart() {
  if (!RunUntil([] { return WebRequestPost::InFlight() == 0; })) return false;
  // The half second of play can send further requests once the first are answered, hence the
  // second wait.
  RunSeconds(0.5);
  return RunUntil([] { return WebRequestPost::InFlight() == 0; });
}

void TradeTest::PlayingFriends(SocialFriendsManager* friends, const std::vector<std::string>& uids,
                               const std::map<std::string, std::string>& photos) {
  FriendTable t;
  int i = 0;
  for (const std::string& uid : uids) {
    // Social ids follow the list position: the first uid gets "soc1", the second "soc2". A uid
    // without an entry in photos gets an empty photo.
    const std::string social = "soc" + std::to_string(++i);
    const auto photo = photos.find(uid);
    t.Set(social, FacebookFriendData("Friend " + uid, social, 5, photo == photos.end() ? "" : photo->second, uid));
  }
  static_cast<FacebookFriendsData&>(*friends->social).playingFriends = t;
}

Unit* TradeTest::Restore(const std::string& sid, const std::string& type, eng::Vec2 cell, int id, int level,
                         int upgrade) {
  return RestoreRecord(type, UnitData(sid, id, int(cell.x), int(cell.y), 1, level, upgrade, 0, {"0"}, 0, "Island1"));
}

Unit* TradeTest::RestoreRecord(const std::string& type, const UnitData& record,
                               const std::function<void(Replace*)>& beforeFirstFrame) {
  const std::string sid = record.sid.value_or("");
  auto* go = eng::GameObject::Create(sid + "(Clone)", eng::FindObject("Island1"));
  go->setLayer(eng::LayerMask::NameToLayer("Unit"));
  auto* sprite = go->AddComponent<SpriteRenderer>();
  sprite->sprite = "unit_" + sid;
  sprite->bounds = {-0.5f, 0, 1, 1};
  go->AddComponent<eng::BoxCollider>()->size = {1, 1, 1};
  // The type must be the registered name of a Unit component, because the result is used at once.
  auto* unit = dynamic_cast<Unit*>(go->AddComponentByName(type));
  unit->sid = sid;
  go->AddComponent<Replace>();
  UnitPool::Instance()->RegistrateLoadUnits(1);
  island()->PlaceOnIsland(go, record);
  // This island has no map, so no zone is open under the unit; taps want a free unit.
  go->GetComponent<Replace>()->blockState = IReplace::BlockState::FREE;
  // The last chance to change the placement state before the unit lives through its first frames.
  if (beforeFirstFrame) beforeFirstFrame(go->GetComponent<Replace>());
  uc->unitData.Set(std::to_string(record.id), record);
  // Keeps the id counter at or above every restored placement, so a building added later does not
  // take an id in use.
  uc->id = std::max(uc->id, record.id);
  // The unit may be destroyed during the frames that follow. The handle then yields null instead
  // of a dangling pointer.
  eng::Handle<Unit> alive(unit);
  RunSeconds(0.2);
  return alive.get();
}

void TradeTest::SetUpPictures() {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/lang/en.json");
  ASSERT_TRUE(Lang::SetTableFromJson(std::string(std::istreambuf_iterator<char>(in), {}), "en"));
  InstallBundlePictures();
  auto* cam = eng::GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  cam->setLocalPosition({0, 1, -10});
  cam->AddComponent<eng::Camera>()->orthographicSize = 2.5f;
}

void TradeTest::Pick(Unit* unit) {
  if (App* app = App::instance()) app->pickedUnit = unit ? unit->gameObject() : nullptr;
}

boost::json::value TradeTest::SavedUser() const {
  // Saves first and reads the text back, so tests see what a reload would see.
  uc->SaveUserData();
  return *eng::json::parse(eng::Prefs::GetString("User"));
}

void ServerTradeTest::StartServer(const std::string& config) {
  eng::Resources::AddText("dataJSON/game", config);
  // A parameterised suite's name holds a "/".
  std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
  std::replace(suite.begin(), suite.end(), '/', '_');
  // The process id keeps the files of test processes running side by side apart.
  config_ = std::filesystem::temp_directory_path() / (suite + "_" + std::to_string(::getpid()) + ".json");
  std::ofstream(config_) << config;
  std::vector<std::string> args = {"--time", std::to_string(kT0), "--config", config_.string()};
  args.insert(args.end(), serverArgs.begin(), serverArgs.end());
  // On failure this returns before the settings are changed, so the game is not pointed at a
  // server that never came up.
  ASSERT_TRUE(server.start(args)) << server.error();
  GameSettings s = GameSettings::Get();
  s.serverUrl = s.statisticsUrl = s.publicPageUrl = s.webServerUrl = server.url("/");
  s.stallLimit = std::chrono::milliseconds(500);
  GameSettings::Set(s);
  NetworkManager::SetQuickCheckOverride([] { return true; });
}

void ServerTradeTest::TearDown() {
  NetworkManager::SetQuickCheckOverride(nullptr);
  // Requests are shut down while the server is still up, and only then is the server stopped.
  WebRequestPost::Shutdown();
  server.stop();
  // The path is empty when StartServer was never called, and then there is no file to remove.
  if (!config_.empty()) std::filesystem::remove(config_);
  GameSettings::ResetToDefaults();
  TradeTest::TearDown();
}

}  // namespace sky::test
