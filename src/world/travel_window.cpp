#include "world/travel_window.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "core/asset_bundle_loader.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/hold_window.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "units/unit_pool.h"
#include "world/travel_load_window.h"
#include "world/treasure_flight_window.h"
#include "world/world_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

const json::value* LandRecord(const std::string& sid) {
  const json::value* storage = App::GetJsonData("storage");
  return storage ? eng::json::find(*storage, sid) : nullptr;
}

void BindClick(eng::GameObject* go, std::function<void()> fn) {
  if (!go) return;
  auto* button = go->GetComponent<eng::ui::Button>();
  if (!button) button = go->AddComponent<eng::ui::Button>();
  button->onClick.Add(std::move(fn));
}

std::string FirstRequire(const json::value* land) {
  const json::value* require = land ? eng::json::find(*land, "require") : nullptr;
  if (!require || !require->is_object() || require->as_object().empty()) return {};
  return std::string(require->as_object().begin()->key());
}

// The object of a placed unit of item SID: named SID + "(Clone)" as templates are, else the
// registry's first unit of that item (placeholders bear the bare id).
eng::GameObject* FindPlacedUnit(const std::string& sid) {
  eng::GameObject* go = nullptr;
  eng::ForEachObject([&](eng::GameObject& o) {
    if (!go && o.name() == sid + "(Clone)") go = &o;
  });
  if (go) return go;
  for (const auto& [id, unit] : UnitPool::Instance()->Units())
    if (unit && unit->sid == sid) return unit->gameObject();
  return nullptr;
}

}  // namespace

TravelEntry DecideTravelEntry(const TravelEntryFacts& f) {
  if (f.landLevel > f.userLevel) return TravelEntry::LevelTooLow;
  if (f.isTreasureIsland && !f.isOpen) return TravelEntry::TreasureClosed;
  if (f.isCurrentScene && !f.friendIsland) return TravelEntry::CloseMap;
  if (f.isHomeButton) return TravelEntry::Home;
  if (!f.canFly) return TravelEntry::NeedsBuilding;
  if (f.isTreasureIsland) return TravelEntry::TreasureFlight;
  return TravelEntry::Travel;
}

bool CanFlyOnIsland(const json::value* land) {
  const std::string building = FirstRequire(land);
  if (building.empty()) return true;
  eng::GameObject* go = FindPlacedUnit(building);
  Unit* unit = go ? go->GetComponentInChildren<Unit>(true) : nullptr;
  return unit && unit->IsBuilded();
}

// ---- TravelWindow ----

eng::Event<const std::string&>& TravelWindow::OnTerritoryLoad() {
  static eng::Event<const std::string&> e;
  return e;
}

bool TravelWindow::IsKnownLand(const std::string& sid) { return !sid.empty() && eng::SceneManager::IsRegistered(sid); }

bool TravelWindow::StartTravel(const std::string& sid, const TravelStart& start) {
  // A land id from the configuration or a save that names no scene: refused before anything changes.
  if (!IsKnownLand(sid)) {
    eng::log::error("TravelWindow: land '" + sid + "' has no scene in this build; the travel does not start");
    return false;
  }
  App* app = App::instance();
  if (!app) return false;
  app->needChangeWorld = true;
  app->changeWorldName = sid;
  if (start.forgetFriend && app->isFriendWorld) app->isFriendWorld = false;
  TravelLoadWindow* loading = start.showLoading ? TravelLoadWindow::Get() : nullptr;
  if (loading) {
    loading->gameObject()->SetActive(true);
    loading->Initialization(sid);
    if (!start.listLoading) {
      if (WindowManager* wm = WindowManager::instance()) wm->RemoveWindow(loading);
    }
  }
  app->StartCoroutine(LoadTerritory(sid, start.paid), "LoadTerritory");
  if (start.closeMap)
    if (WindowManager* wm = WindowManager::instance())
      if (auto* map = wm->GetTyped<TravelWindow>(kTemplateName); map && map->isShown()) map->gameObject()->SetActive(false);
  return true;
}

eng::Routine TravelWindow::LoadTerritory(std::string sid, std::map<int, int> refund) {
  OnTerritoryLoad().Invoke(sid);
  const std::string here = eng::SceneManager::ActiveSceneName();
  App* app = App::instance();
  const std::string lastScene = eng::Prefs::GetString("LastSceneName", here);
  const std::string lastChange = app && app->changeWorldName != sid ? app->changeWorldName : here;
  if (UserController* uc = UserController::instance()) uc->SaveUserData();
  co_await eng::Wait(1.5);
  AssetBundleLoader::ClearLoadedBundlesList();
  auto op = eng::SceneManager::LoadSceneAsync(sid);
  if (TravelLoadWindow* loading = TravelLoadWindow::Get(); loading && loading->isShown()) loading->UnparentWindow();
  auto done = [op] { return op->isDone; };
  co_await eng::Until(done);
  // Still running: the scene did not replace this one, so the player stays where they were. What
  // the travel's save wrote for the target is put back.
  eng::log::error("TravelWindow: scene '" + sid + "' failed to load; staying on '" + here + "'");
  if (app) {
    app->needChangeWorld = false;
    app->changeWorldName = lastChange;
  }
  if (WorldManager* world = WorldManager::instance()) {
    json::object current;
    current[here] = world->GetCurrentWorld();
    eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(current));
  }
  eng::Prefs::SetString("LastSceneName", lastScene);
  eng::Prefs::Save();
  if (TravelLoadWindow* travelling = TravelLoadWindow::Travelling()) travelling->KillClone();
  if (!refund.empty())
    if (Stock* stock = Stock::instance()) stock->AddAll(refund);
}

std::map<std::string, int> TravelWindow::PortOpenLevels(const json::value* port, int portLevel) {
  std::map<std::string, int> levels;
  const json::value* open = port ? eng::json::path(*port, {"devel", "open"}) : nullptr;
  for (int i = 0; i < portLevel; ++i) {
    if (!open || !open->is_array() || std::size_t(i) >= open->as_array().size()) {
      eng::log::error("TravelWindow: port level " + std::to_string(portLevel) + " is beyond the port's list");
      break;
    }
    const json::value& entry = open->as_array()[std::size_t(i)];
    if (!entry.is_object()) continue;
    for (const auto& kv : entry.as_object()) {
      if (!levels.emplace(std::string(kv.key()), i + 1).second) {
        eng::log::error("TravelWindow: land " + std::string(kv.key()) + " is listed at two port levels");
        return levels;
      }
    }
  }
  return levels;
}

bool TravelWindow::InTimeWindow(const json::value& land, std::int64_t now, std::int64_t* endOut) {
  for (const char* k : {"tendAndroid", "tstartAndroid", "tendIOS", "tstartIOS"})
    if (!eng::json::find(land, k)) return true;
  const auto end = eng::json::parseInt64(eng::json::getString(land, "tendAndroid"));
  const auto start = eng::json::parseInt64(eng::json::getString(land, "tstartAndroid"));
  if (!end || !start) {
    eng::log::error("TravelWindow: a land's time window is not a pair of integers");
    return true;
  }
  if (endOut) *endOut = *end;
  return !(*end < now || now < *start);
}

TravelWindow* TravelWindow::Open() {
  WindowManager* wm = WindowManager::instance();
  auto* window = wm ? wm->GetTyped<TravelWindow>(kTemplateName) : nullptr;
  if (window) window->gameObject()->SetActive(true);
  return window;
}

void TravelWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("map1", map1);
  v.Field("map2", map2);
  v.Field("topElement", topElement);
  v.Field("bottomElement", bottomElement);
  v.Field("backElement", backElement);
  v.Field("travelElement", travelElement);
  v.Field("upgradeButton", upgradeButton);
  v.Field("upgradeLabel", upgradeLabel);
  v.Field("closeButton", closeButton);
  v.Field("territories", territories);
}

void TravelWindow::Awake() {
  BindClick(upgradeButton, [this] { OpenUpgradeWindow(); });
  BindClick(closeButton, [this] { CloseWindow(); });
}

void TravelWindow::Start() {
  if (titleLabel) titleLabel->setText(Text("flash:1382952380311"));
  if (upgradeLabel && eng::SceneManager::ActiveSceneName() != kHomeScene) upgradeLabel->setText(Text("flash:1382952379764"));
}

void TravelWindow::OnShown() {
  Window::OnShown();
  StartCoroutine(OpenZones(), "OpenZones");
  if (upgradeButton) upgradeButton->SetActive(eng::SceneManager::ActiveSceneName() != kHomeScene);
  freeCamera = true;
  SwitchCamera(true);
  PlaySound(kOpenSound);
  AddToOpenWindows();
  PopIn();
  HideTerritoriesForUpdate();
  InvokeOpenWindow();
}

void TravelWindow::OnHidden() {
  if (freeCamera) {
    SwitchCamera(false);
    RemoveFromOpenWindows();
  }
  if (NoWindowOpen()) Window::OnHidden();
  ClearObjects();
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
  InvokeCloseWindow();
}

void TravelWindow::HideTerritoriesForUpdate() {
  UnixTime* clock = UnixTime::instance();
  const std::int64_t now = clock ? clock->GetNowTime() : 0;
  for (eng::GameObject* go : travelElement) {
    if (!go) continue;
    const json::value* land = LandRecord(go->name());
    if (!land) continue;
    std::int64_t end = 0;
    if (!InTimeWindow(*land, now, &end)) {
      go->SetActive(false);
    } else if (end > 0) {
      if (auto* item = go->GetComponent<TerritoryItem>()) item->StartTimer(now, end);
    }
  }
}

eng::Routine TravelWindow::OpenZones() {
  co_await eng::EndOfFrame();
  UserController* uc = UserController::instance();
  zoneOpenLevel = PortOpenLevels(LandRecord(kPortSid), uc ? uc->portLevel : 0);
  for (TerritoryItem* item : territories)
    if (item) item->OpenCloseZone(zoneOpenLevel.count(item->sid) > 0);
}

void TravelWindow::OpenUpgradeWindow() {
  PlaySound(kCloseSound);
  if (eng::SceneManager::ActiveSceneName() == kHomeScene) return;  // the home island offers no upgrade here
  TravelStart start;
  start.forgetFriend = true;
  StartTravel(kHomeScene, start);
}

// ---- TerritoryItem ----

void TerritoryItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("leftTimeLabel", leftTimeLabel);
  v.Field("timerCloud", timerCloud);
  v.Field("isTreasureIsland", isTreasureIsland);
  v.Field("tick", tick);
  v.Field("titleLabel", titleLabel);
  v.Field("sid", sid);
}

void TerritoryItem::Awake() {
  if (sid.empty()) {
    const std::string name = gameObject()->name();
    if (name == "HomeButton") {
      App* app = App::instance();
      sid = app && app->isFriendWorld ? eng::Prefs::GetString("LastSceneName", TravelWindow::kHomeScene)
                                      : TravelWindow::kHomeScene;
    } else {
      sid = name;
    }
  }
  BindClick(gameObject(), [this] { Click(); });
  if (const json::value* land = islandData(); land && titleLabel) titleLabel->setText(Text(eng::json::getString(*land, "title")));
  if (tick) tick->SetActive(eng::SceneManager::ActiveSceneName() == sid);
}

void TerritoryItem::OnDisable() { fromHelp = false; }

const json::value* TerritoryItem::islandData() const { return LandRecord(sid); }

void TerritoryItem::StartTimer(std::int64_t start, std::int64_t end) {
  (void)start;
  UnixTime* clock = UnixTime::instance();
  leftTime = int(end - (clock ? clock->GetNowTime() : start));
  if (leftTime < 1) {
    gameObject()->SetActive(false);
    return;
  }
  if (timerCloud) timerCloud->SetActive(true);
  if (leftTimeLabel) {
    leftTimeLabel->setAlignment(leftTime < 93600 ? eng::ui::Alignment::Left : eng::ui::Alignment::Center);
    leftTimeLabel->setText(TimeConverter::timeToDays(leftTime));
  }
  StartCoroutine(Countdown(), "Countdown");
}

eng::Routine TerritoryItem::Countdown() {
  for (;;) {
    co_await eng::Wait(1.0);
    if (leftTime <= 0) {
      gameObject()->SetActive(false);
      co_return;
    }
    --leftTime;
    if (leftTimeLabel) leftTimeLabel->setText(TimeConverter::timeToDays(leftTime));
  }
}

bool TerritoryItem::CanFlyOnIsland() const { return sky::CanFlyOnIsland(islandData()); }

void TerritoryItem::Highlight(bool on) {
  highlighted = on;
  if (on) eng::Tweens::PunchScale(gameObject(), {0.2f, 0.2f, 0}, 1).ease(eng::Ease::OutElastic).owner(this);
}

void TerritoryItem::Click() {
  PlaySound(Window::kCloseSound);
  const json::value* land = islandData();
  App* app = App::instance();
  UserController* uc = UserController::instance();
  TravelEntryFacts f;
  if (land)
    if (const json::value* level = eng::json::find(*land, "level")) {
      if (auto v = eng::json::parseInt64(eng::json::asString(*level)))
        f.landLevel = int(*v);
      else
        eng::log::error("TerritoryItem: land " + sid + " has a level that is not an integer");
    }
  f.userLevel = uc ? uc->userLevel : 0;
  f.isTreasureIsland = isTreasureIsland;
  f.isOpen = isOpen;
  f.isCurrentScene = eng::SceneManager::ActiveSceneName() == sid;
  f.friendIsland = app && app->isFriendWorld;
  f.isHomeButton = gameObject()->name() == "HomeButton";
  f.canFly = CanFlyOnIsland();
  WindowManager* wm = WindowManager::instance();
  switch (DecideTravelEntry(f)) {
    case TravelEntry::LevelTooLow:
      if (SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr) {
        simple->gameObject()->SetActive(true);
        simple->Initialization(Text("flash:1382952380330"), Text("flash:1449506647296"), "", false, "");
        SwitchCamera(true);
      }
      return;
    case TravelEntry::TreasureClosed:
      return;
    case TravelEntry::CloseMap:
      if (auto* map = wm ? wm->GetTyped<TravelWindow>(TravelWindow::kTemplateName) : nullptr) map->CloseWindow();
      return;
    case TravelEntry::Home:
      // The ship's hold lands with the trade; an empty hold's question needs it, so home is at once.
      ReturnHome();
      return;
    case TravelEntry::NeedsBuilding:
      CreateHoldWindowForTrevel();
      return;
    case TravelEntry::TreasureFlight:
      if (auto* flight = wm ? wm->GetTyped<TreasureFlightWindow>(TreasureFlightWindow::kTemplateName) : nullptr) {
        flight->gameObject()->SetActive(true);
        flight->Initialization(int(eng::json::parseInt64(sid).value_or(0)));
      }
      return;
    case TravelEntry::Travel:
      TravelWindow::StartTravel(sid, {});
      return;
  }
}

void TerritoryItem::ReturnHome() {
  TravelStart start;
  start.forgetFriend = true;
  TravelWindow::StartTravel(sid, start);
}

void TerritoryItem::CreateHoldWindowForTrevel() {
  WindowManager* wm = WindowManager::instance();
  HoldWindow* hold = wm ? wm->holdWindow() : nullptr;
  if (!hold) return;
  const std::string building = FirstRequire(islandData());
  const json::value* record = LandRecord(building);
  const std::string title = record ? Text(eng::json::getString(*record, "title")) : building;
  Invoke("freeze", 0.1, [] { SwitchCamera(true); });
  hold->gameObject()->SetActive(true);
  hold->Initialization(Text("flash:1382952379893"), Text("flash:1481298218403") + " " + title,
                       {ButtonHoldWindow{Text("flash:1382952380298"), SimpleArgs::button::OK}}, "", "");
  auto token = std::make_shared<eng::EventToken>(0);
  *token = HoldWindow::CloseSimpleEvent().Add([h = eng::Handle<TerritoryItem>(this), token](eng::GameObject*, const SimpleArgs&) {
    HoldWindow::CloseSimpleEvent().Remove(*token);
    if (h) h->GoToSearchNeeded();
  });
}

void TerritoryItem::GoToSearchNeeded() {
  WindowManager* wm = WindowManager::instance();
  if (auto* map = wm ? wm->GetTyped<TravelWindow>(TravelWindow::kTemplateName) : nullptr) map->CloseWindow();
  const std::string building = FirstRequire(islandData());
  eng::GameObject* go = FindPlacedUnit(building);
  if (!go) {
    // The shop lands with its own issue; until then the way to the building is a log line.
    eng::log::info("TerritoryItem: building " + building + " is sold in the shop");
    return;
  }
  if (App* app = App::instance()) app->pickedUnit = go;
  if (Unit* unit = go->GetComponentInChildren<Unit>(true)) unit->Clicked();
}

void RegisterTravelComponents() {
  eng::ComponentTypes::Register<TravelWindow>();
  eng::ComponentTypes::Register<TerritoryItem>();
  eng::ComponentTypes::Register<TravelLoadWindow>();
  eng::ComponentTypes::Register<TreasureFlightWindow>();
  eng::ComponentTypes::Register<TreasureWindowStart>();
}

}  // namespace sky
