/*
 * Runs the travel map, from opening it to the scene change that ends a trip. A click on a
 * TerritoryItem gathers facts, DecideTravelEntry turns them into one outcome, and both a plain
 * trip and the way home go through StartTravel. That sets needChangeWorld and changeWorldName on
 * the App before LoadTerritory saves and loads the scene. If the load fails, LoadTerritory is
 * still running and takes those changes back. OnShown and OnHidden form a pair: textures, camera,
 * stars and panel positions changed by the first are put back by the second.
 */
#include "world/travel_window.h"

#include "social/friend_data.h"

#include <boost/json.hpp>

#include <algorithm>
#include <random>

#include "core/app.h"
#include "core/asset_bundle_loader.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "engine/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "save/user_controller.h"
#include "shop/shop_window.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/hold_window.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/tool_tip_manager.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "units/unit_pool.h"
#include "world/travel_load_window.h"
#include "world/treasure_flight_window.h"
#include "world/world_manager.h"
#include "world/world_window.h"
#include "world/travel_art.h"
#include "trade/ship_window.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

// Gives only the first key of "require": {"12": 1, "34": 1} yields "12". A null land, a missing or
// empty "require" and one that is not an object all yield an empty string, which callers read as
// "nothing required".
std::string FirstRequire(const json::value* land) {
  const json::value* require = land ? eng::json::find(*land, "require") : nullptr;
  if (!require || !require->is_object() || require->as_object().empty()) return {};
  return std::string(require->as_object().begin()->key());
}

// The object of a placed unit of item SID: named SID + "(Clone)" as templates are, else the
// registry's first unit of that item (placeholders bear the bare id).
eng::GameObject* FindPlacedUnit(const std::string& sid) {
  eng::GameObject* go = nullptr;
  // The walk goes on after a match, so the test on go is what keeps the first object found.
  eng::ForEachObject([&](eng::GameObject& o) {
    if (!go && o.name() == sid + "(Clone)") go = &o;
  });
  if (go) return go;
  for (const auto& [id, unit] : UnitPool::Instance()->Units())
    if (unit && unit->sid == sid) return unit->gameObject();
  return nullptr;
}

}  // namespace

// The first matching test wins, so the order is the rule. Level comes before everything, even the
// way home. Home is tested before canFly, so flying home never needs a building, while an open
// treasure island still does. On a friend's island the current scene's own id does not close the
// map, because the player's island of the same name is a real destination.
TravelEntry DecideTravelEntry(const TravelEntryFacts& f) {
  if (f.landLevel > f.userLevel) return TravelEntry::LevelTooLow;
  if (f.isTreasureIsland && !f.isOpen) return TravelEntry::TreasureClosed;
  if (f.isCurrentScene && !f.friendIsland) return TravelEntry::CloseMap;
  if (f.isHomeButton) return TravelEntry::Home;
  if (!f.canFly) return TravelEntry::NeedsBuilding;
  if (f.isTreasureIsland) return TravelEntry::TreasureFlight;
  return TravelEntry::Travel;
}

// A land without a requirement can be flown to at once. Otherwise the building has to stand in the
// present scene and be finished; one that is absent, or whose object has no Unit, counts as not
// built.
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

// True means that the trip has begun, not that it will succeed: the load can still fail later
// inside LoadTerritory, which then gives back start.paid. Both false returns come before any state
// is changed, so a caller may simply carry on.
bool TravelWindow::StartTravel(const std::string& sid, const TravelStart& start) {
  // A land id from the configuration or a save that names no scene: refused before anything changes.
  if (!IsKnownLand(sid)) {
    eng::log::error("TravelWindow: land '" + eng::log::cut(sid) +
                    "' has no scene in this build; the travel does not start");
    return false;
  }
  App* app = App::instance();
  if (!app) return false;
  // Both fields are set before the coroutine starts, because LoadTerritory reads them when it
  // saves and when it works out what to restore.
  app->needChangeWorld = true;
  app->changeWorldName = sid;
  // The friend is forgotten, but this scene stays the friend's until the next one loads: the
  // travel's save must not take the friend's island for one of the player's own.
  if (start.forgetFriend)
    if (FriendData* friendData = FriendData::instance(); friendData->isFriendIsland()) friendData->ClearFriendData();
  TravelLoadWindow* loading = start.showLoading ? TravelLoadWindow::Get() : nullptr;
  if (loading) {
    loading->gameObject()->SetActive(true);
    loading->Initialization(sid);
    if (!start.listLoading) {
      if (WindowManager* wm = WindowManager::instance()) wm->RemoveWindow(loading);
    }
  }
  // The App owns the coroutine, so hiding the map just below does not end the trip.
  app->StartCoroutine(LoadTerritory(sid, start.paid), "LoadTerritory");
  if (start.closeMap)
    if (WindowManager* wm = WindowManager::instance())
      if (auto* map = wm->GetTyped<TravelWindow>(kTemplateName); map && map->isShown()) map->gameObject()->SetActive(false);
  return true;
}

// Both arguments are taken by value because the coroutine resumes long after the caller's own
// objects are gone. The steps are save, wait, load; everything after the wait for the load serves
// the failed case alone.
eng::Routine TravelWindow::LoadTerritory(std::string sid, std::map<int, int> refund) {
  OnTerritoryLoad().Invoke(sid);
  const std::string here = eng::SceneManager::ActiveSceneName();
  App* app = App::instance();
  // Read before the save, since this is the value a failed load must put back.
  const std::string lastScene = eng::Prefs::GetString("LastSceneName", here);
  // After StartTravel the name already equals sid, so the present scene is what gets restored.
  // Only a differing name is kept as it was.
  const std::string lastChange = app && app->changeWorldName != sid ? app->changeWorldName : here;
  UserController* uc = UserController::instance();
  const bool refusedBefore = UserController::travelSaveRefused();
  const bool saved = uc && uc->SaveUserData();
  // Refused between the player's own islands, the store still holds this island as the current one:
  // the islands loaded next must not take its pending changes for theirs, nor write over it.
  if (!saved && app && app->needChangeWorld && !(uc ? uc->IsFriendWorld() : app->isFriendWorld))
    UserController::travelSaveRefused() = true;
  // Gives the cover time to close: its balloon needs 0.1 s of delay and 1 s of flight, its fade
  // 0.5 s and 0.5 s, so both are done before the load begins.
  co_await eng::Wait(1.5);
  AssetBundleLoader::ClearLoadedBundlesList();
  auto op = eng::SceneManager::LoadSceneAsync(sid);
  // Detached while the load is under way, before the old scene is replaced. A cover that is not
  // shown, as on a trip without one, is left where it is.
  if (TravelLoadWindow* loading = TravelLoadWindow::Get(); loading && loading->isShown()) loading->UnparentWindow();
  auto done = [op] { return op->isDone; };
  co_await eng::Until(done);
  // Still running: the scene did not replace this one, so the player stays where they were. What
  // the travel's save wrote for the target is put back.
  eng::log::error("TravelWindow: scene '" + eng::log::cut(sid) + "' failed to load; staying on '" + here + "'");
  if (app) {
    app->needChangeWorld = false;
    app->changeWorldName = lastChange;
  }
  if (!saved) {
    // Nothing was written for the target, and nothing may be written for this island either.
    UserController::travelSaveRefused() = refusedBefore;
  } else {
    // The stored current world becomes one entry keyed by this scene's name. On a friend's island
    // this is skipped, or the friend's world would be stored as the player's.
    if (WorldManager* world = WorldManager::instance(); world && !(app && app->isFriendWorld)) {
      json::object current;
      current[here] = world->GetCurrentWorld();
      eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(current));
    }
    eng::Prefs::SetString("LastSceneName", lastScene);
    eng::Prefs::Save();
  }
  // FlyAway is started only by sceneLoaded, so after a failed load the cover has to be removed
  // here.
  if (TravelLoadWindow* travelling = TravelLoadWindow::Travelling()) travelling->KillClone();
  if (!refund.empty())
    if (Stock* stock = Stock::instance()) stock->AddAll(refund);
}

// Maps each land to the port level that opens it, counted from 1. With the list [{"7": 1}, {"8":
// 1, "9": 1}] and port level 2 the result is 7 at 1, 8 and 9 at 2. Level 0 gives an empty but
// complete map. A level beyond the list or a land listed twice clears complete, and the map then
// holds only what was read up to that point.
std::map<std::string, int> TravelWindow::PortOpenLevels(const json::value* port, int portLevel, bool* complete) {
  std::map<std::string, int> levels;
  if (complete) *complete = true;
  const json::value* open = port ? eng::json::path(*port, {"devel", "open"}) : nullptr;
  for (int i = 0; i < portLevel; ++i) {
    if (!open || !open->is_array() || std::size_t(i) >= open->as_array().size()) {
      eng::log::error("TravelWindow: port level " + std::to_string(portLevel) + " is beyond the port's list");
      if (complete) *complete = false;
      break;
    }
    const json::value& entry = open->as_array()[std::size_t(i)];
    if (!entry.is_object()) continue;
    for (const auto& kv : entry.as_object()) {
      // emplace does not overwrite, so a land listed twice keeps its lower level in the returned
      // map.
      if (!levels.emplace(std::string(kv.key()), i + 1).second) {
        eng::log::error("TravelWindow: land " + eng::log::cut(kv.key()) + " is listed at two port levels");
        if (complete) *complete = false;
        return levels;
      }
    }
  }
  return levels;
}

// A window applies only if all four keys are present; the Android pair is the one compared. Both
// ends are included: with start 100 and end 200, the times 100 and 200 are inside and 201 is
// outside. A missing or malformed window counts as open and leaves endOut untouched, so a caller
// that passes in 0 can tell that there is no end to count down to.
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
  v.Field("particles", particles);
}

void TravelWindow::Awake() {
  EnsureLandArt();  // the land icons of the buttons
  BindClick(upgradeButton, [this] { OpenUpgradeWindow(); });
  BindClick(closeButton, [this] { CloseWindow(); });
}

void TravelWindow::Start() {
  if (titleLabel) titleLabel->setText(Text("flash:1382952380311"));
  if (upgradeLabel && eng::SceneManager::ActiveSceneName() != kHomeScene) upgradeLabel->setText(Text("flash:1382952379764"));
}

void TravelWindow::OnShown() {
  LoadTravelPicture(map1, "BigSprites/map1");
  LoadTravelPicture(map2, "BigSprites/map2");
  Window::OnShown();
  StartCoroutine(OpenZones(), "OpenZones");
  if (upgradeButton) upgradeButton->SetActive(eng::SceneManager::ActiveSceneName() != kHomeScene);
  // Tells OnHidden that this map has switched the camera and joined the open windows, so that it
  // undoes both.
  freeCamera = true;
  SwitchCamera(true);
  PlaySound(kOpenSound);
  AddToOpenWindows();
  eng::Tweens::Stop(gameObject());
  if (backElement) eng::Tweens::ScaleTo(backElement, {1, 1, 1}, 0.5f).from(eng::Vec3{0, 0, 0}).owner(this);
  // The two panels slide from wherever they are. OnHidden parks them at y 733 and -104, which is
  // why each reopening slides them in again.
  if (topElement) eng::Tweens::MoveTo(topElement, {0, 650, 0}, 1, eng::Space::Local).owner(this);
  if (bottomElement) eng::Tweens::MoveTo(bottomElement, {0, 0, 0}, 1, eng::Space::Local).owner(this);
  // Comes before ShowButtons, which pops in only active buttons; lands outside their time window
  // are inactive by then.
  HideTerritoriesForUpdate();
  StartCoroutine(ShowButtons(), "ShowButtons");
  StartStars();
  InvokeOpenWindow();
}

eng::Routine TravelWindow::ShowButtons() {
  co_await eng::Wait(0.5);
  // The island under the map is not drawn while the map covers it.
  if (eng::Camera* camera = eng::Camera::main()) camera->cullingMask = 0;
  // The wait above is as long as the map's own scale tween, which may still be a frame short of
  // its end; this sets the full size.
  if (backElement && backElement->localScale().x < 1) backElement->setLocalScale({1, 1, 1});
  for (eng::GameObject* go : travelElement)
    if (go && go->activeSelf()) {
      // OnHidden switched these sprites off, so on a reopening the buttons stay unseen until their
      // pop-in begins.
      if (auto* sprite = go->GetComponent<eng::ui::Sprite>()) sprite->SetEnabled(true);
      eng::Tweens::ScaleTo(go, {1, 1, 1}, 0.8f).from(eng::Vec3{0, 0, 0}).ease(eng::Ease::OutElastic).owner(this);
    }
}

void TravelWindow::StartStars() {
  if (isShown()) StartCoroutine(StarsEffectCor(), "StarsEffectCor");
}

void TravelWindow::StopStars() {
  StopCoroutine("StarsEffectCor");
  if (!backElement) return;
  // The stars are gathered first and destroyed afterwards, so the list of children is not changed
  // while it is being walked.
  std::vector<eng::GameObject*> stars;
  for (eng::GameObject* child : backElement->children())
    if (child->GetComponent<TravelStar>()) stars.push_back(child);
  for (eng::GameObject* star : stars) eng::Destroy(star);
}

// k is clamped to 0..2. Each list has to keep at least one spot: StarsEffectCor draws an index up
// to size() - 1, which would wrap around for an empty list.
const std::vector<eng::Vec3>& TravelWindow::StarPositions(int k) {
  static const std::vector<eng::Vec3> kPositions[3] = {
      {{460.8f, 138.3f, 0}, {111.8f, 121.2f, 0}, {-86, 125.7f, 0}},
      {{-142.8f, 197.2f, 0}, {-231.1f, 243.2f, 0}, {264.4f, -143.5f, 0}},
      {{237.8f, 94.1f, 0}, {173.7f, -31.2f, 0}, {-217.1f, 49.2f, 0}, {-266.8f, -133.7f, 0}, {-359.8f, 182, 0}}};
  return kPositions[std::clamp(k, 0, 2)];
}

// Loops without end until StopStars stops it by name. The wait stands at the top of the loop, so a
// round skipped by continue still costs 1.5 s instead of spinning.
eng::Routine TravelWindow::StarsEffectCor() {
  static std::mt19937 rng{std::random_device{}()};
  for (;;) {
    co_await eng::Wait(1.5);
    const int r = std::uniform_int_distribution<int>(100, 399)(rng);
    // Each k covers a hundred values of r, so 0, 1 and 2 are equally likely: 250 / 100 is 2, which
    // gives k = 1.
    const int k = r / 100 - 1;
    if (!backElement || std::size_t(k) >= particles.size() || !particles[std::size_t(k)]) continue;
    const auto& spots = StarPositions(k);
    eng::GameObject* star = eng::Instantiate(particles[std::size_t(k)], backElement);
    star->setLocalPosition(spots[std::uniform_int_distribution<std::size_t>(0, spots.size() - 1)(rng)]);
    star->SetActive(true);  // the copy removes itself once it has played
  }
}

void TravelWindow::OnHidden() {
  for (eng::ui::Texture* map : {map1, map2})
    if (map) map->Release();
  if (eng::Camera* camera = eng::Camera::main()) camera->cullingMask = ~0;
  if (freeCamera) {
    SwitchCamera(false);
    RemoveFromOpenWindows();
  }
  // The base handling runs only when no other window is left, so this map has to leave the open
  // windows first, as it does above.
  if (NoWindowOpen()) Window::OnHidden();
  ClearObjects();
  if (topElement) topElement->setLocalPosition({0, 733, 0});
  if (bottomElement) bottomElement->setLocalPosition({0, -104, 0});
  for (eng::GameObject* go : travelElement)
    if (auto* sprite = go ? go->GetComponent<eng::ui::Sprite>() : nullptr) sprite->SetEnabled(false);
  StopStars();
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
  InvokeCloseWindow();
}

// Hides lands outside their time window and starts a countdown on those inside one. The land id is
// taken from the object's name, not from the item's sid, so buttons of timed lands must be named
// by their id. Without a clock the time counts as 0, which hides each land whose window starts
// later than that.
void TravelWindow::HideTerritoriesForUpdate() {
  UnixTime* clock = UnixTime::instance();
  const std::int64_t now = clock ? clock->GetNowTime() : 0;
  for (eng::GameObject* go : travelElement) {
    if (!go) continue;
    const json::value* land = StorageEntry(go->name());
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
  bool complete = true;
  zoneOpenLevel = PortOpenLevels(StorageEntry(kPortSid), uc ? uc->portLevel : 0, &complete);
  // With an incomplete list the items keep the state they had, rather than being closed because of
  // a partial map.
  if (!complete) co_return;
  for (TerritoryItem* item : territories)
    if (item) item->OpenCloseZone(zoneOpenLevel.count(item->sid) > 0);
}

// Opens no window: away from home it starts a trip to the home scene and forgets the friend; at
// home it only plays the sound.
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
  v.Field("shine", shine);
  v.Field("shineRound", shineRound);
  v.Field("particles", particles);
  v.Field("titleLabel", titleLabel);
  v.Field("sid", sid);
}

// A sid set in the template wins. Otherwise the object's name is the land id, except for
// "HomeButton", which means the home scene or, in a friend's world, the scene stored in
// "LastSceneName".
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
}

// Resets the marks at each showing, then lets only the item of the active scene go on to the
// delayed tick.
void TerritoryItem::OnEnable() {
  if (shineRound) shineRound->SetActive(true);
  if (particles) particles->SetActive(false);
  SetPulse(false);
  if (tick) tick->SetActive(false);
  if (shine) shine->SetActive(false);
  if (eng::SceneManager::ActiveSceneName() != sid) return;
  // Where the player is: the tick grows in after a second.
  Invoke("tick", 1.0, [this] {
    if (tick) {
      tick->SetActive(true);
      eng::Tweens::ScaleTo(tick, {1, 1, 1}, 0.8f).from(eng::Vec3{0, 0, 0}).ease(eng::Ease::OutElastic).owner(this);
    }
    // fromHelp is read when the second is over, not before, because Highlight may have claimed the
    // shine in the meantime.
    if (shine && !fromHelp) shine->SetActive(true);
  });
}

void TerritoryItem::OnDisable() {
  StopCoroutine("Countdown");
  fromHelp = false;
  // An answer to the hold question that arrives after the item is disabled must no longer start
  // the trip home.
  StopAskingAboutTheHold();
}

// The old pulse is stopped in either case, so switching on twice does not stack two endless
// tweens.
void TerritoryItem::SetPulse(bool on) {
  tweenScale = on;
  eng::Tweens::Stop(gameObject(), "pulse");
  if (on)
    eng::Tweens::ScaleTo(gameObject(), {1.1f, 1.1f, 1}, 0.6f).loops(-1, eng::LoopType::PingPong).name("pulse").owner(this);
}

// Makes one item stand out. The loop comes first because it darkens the shine of every listed
// item, this one included, and sets fromHelp so that a pending tick does not light a shine again.
void TerritoryItem::Highlight(bool light) {
  isHighlight_ = light;
  if (!light) return;
  WindowManager* wm = WindowManager::instance();
  if (auto* map = wm ? wm->GetTyped<TravelWindow>(TravelWindow::kTemplateName) : nullptr)
    for (TerritoryItem* item : map->territories)
      if (item) {
        item->fromHelp = true;
        if (item->shine) item->shine->SetActive(false);
      }
  if (shine) {
    shine->SetActive(true);
    shine->setLocalScale({0, 0, 0});
    eng::Tweens::ScaleTo(shine, {1, 1, 1}, 0.8f).delay(0.5f).ease(eng::Ease::OutElastic).owner(this);
  }
  if (shineRound) shineRound->SetActive(false);
  Invoke("highlight", 1.15, [this] {
    if (particles) particles->SetActive(true);
    // The pop-in of ShowButtons ends 1.3 s after opening (0.5 + 0.8), so it may still be running
    // here. It is stopped and the full size set, so that the pulse starts from 1. SetPulse has to
    // come last, since this call would stop the pulse as well.
    eng::Tweens::Stop(gameObject());
    gameObject()->setLocalScale({1, 1, 1});
    SetPulse(true);
  });
}

void TerritoryItem::OnPress(bool pressed) {
  if (!pressed) return;
  ToolTipManager* tips = ToolTipManager::instance();
  if (!tips) return;
  tips->setShowTime(60);
  tips->ShowToolTipBySidAutoTitle(gameObject()->root(), gameObject(), sid, {1, 1}, {-10, 90});
}

// The star grows for half of its time and shrinks for the other half, then destroys its own
// object; with seconds at 2 that is one second each way.
void TravelStar::Start() {
  eng::GameObject* go = gameObject();
  go->setLocalScale({0, 0, 0});
  eng::Tweens::ScaleTo(go, {1, 1, 1}, seconds / 2).loops(2, eng::LoopType::PingPong).owner(this).onComplete([go] {
    eng::Destroy(go);
  });
}

const json::value* TerritoryItem::islandData() const { return StorageEntry(sid); }

// start only stands in for the present time when there is no clock. An end that is less than a
// second away hides the item at once instead of showing an empty timer.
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
    // 93600 seconds are 26 hours. The alignment is chosen once here; Countdown changes only the
    // text.
    leftTimeLabel->setAlignment(leftTime < 93600 ? eng::ui::Alignment::Left : eng::ui::Alignment::Center);
    leftTimeLabel->setText(TimeConverter::timeToDays(leftTime));
  }
  StartCoroutine(Countdown(), "Countdown");
}

// Counts down by itself without asking the clock again. From 2 it shows 1, then 0, and hides the
// item in the third second. StartTimer sets leftTime first, and OnDisable stops the loop.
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

// Collects the facts, then acts on the single outcome. The cases that need a window do nothing
// when it is missing.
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
        eng::log::error("TerritoryItem: land " + eng::log::cut(sid) + " has a level that is not an integer");
    }
  // Without a user controller the level counts as 0, so a land that asks for level 1 or more is
  // refused.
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
    case TravelEntry::Home: {
      // Without a ship window the button does nothing. On a friend's island the state of the hold
      // does not matter and the trip home starts straight away.
      if (!wm || !wm->shipWindow()) return;
      // Flying home with an empty hold leaves the island's goods behind: worth a question first.
      if (!ShipWindow::isEmptyHold() || f.friendIsland)
        ReturnHome();
      else
        AskAboutTheHold();
      return;
    }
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

// Asks whether to fly home with an empty hold; without a hold window the trip starts unasked. The
// question's panel is raised only when needed: with the map at depth 10, a panel at 8 moves to 11,
// while one at 12 stays.
void TerritoryItem::AskAboutTheHold() {
  WindowManager* wm = WindowManager::instance();
  HoldWindow* hold = wm ? wm->holdWindow() : nullptr;
  if (!hold) return ReturnHome();
  SwitchCamera(true);
  // The question is asked over the open map, so it must be drawn (and tapped) above it.
  if (auto* map = wm->GetTyped<TravelWindow>(TravelWindow::kTemplateName))
    if (auto* mapPanel = map->GetComponent<eng::ui::Panel>())
      if (auto* panel = hold->GetComponent<eng::ui::Panel>(); panel && panel->depth <= mapPanel->depth)
        panel->depth = mapPanel->depth + 1;
  hold->gameObject()->SetActive(true);
  hold->Initialization(Text("flash:1408027518943"), Text("flash:1449660238659"),
                       {ButtonHoldWindow{Text("flash:1382952379764"), SimpleArgs::button::OK},
                        ButtonHoldWindow{Text("flash:1408027518943"), SimpleArgs::button::HOLD}},
                       TENTSID, "");
  // Drops the subscription of an earlier question, so that one answer cannot start the trip twice.
  StopAskingAboutTheHold();
  holdAnswer_ = HoldWindow::CloseSimpleEvent().Add([h = eng::Handle<TerritoryItem>(this)](eng::GameObject*,
                                                                                          const SimpleArgs& args) {
    if (!h) return;
    // The close event is shared by all uses of the hold window. Unsubscribing before acting keeps
    // a later, unrelated closing from being taken for this answer.
    h->StopAskingAboutTheHold();
    if (args.buttonID == SimpleArgs::button::OK)
      h->ReturnHome();
    else if (args.buttonID == SimpleArgs::button::HOLD)
      if (TopPanel* panel = TopPanel::instance()) panel->ShipOpen();
  });
}

// A token of 0 means that nothing is subscribed, so this may be called at any time and more than
// once.
void TerritoryItem::StopAskingAboutTheHold() {
  if (holdAnswer_) HoldWindow::CloseSimpleEvent().Remove(holdAnswer_);
  holdAnswer_ = 0;
}

// Names the missing building in the refusal, falling back to its id when storage has no entry. The
// item is held by handle because it may be gone by the time the window closes.
void TerritoryItem::CreateHoldWindowForTrevel() {
  const std::string building = FirstRequire(islandData());
  const json::value* record = StorageEntry(building);
  const std::string title = record ? Text(eng::json::getString(*record, "title")) : building;
  ShowRequireRefusal(this, Text("flash:1481298218403") + " " + title, [h = eng::Handle<TerritoryItem>(this)] {
    if (h) h->GoToSearchNeeded();
  });
}

void TerritoryItem::GoToSearchNeeded() {
  WindowManager* wm = WindowManager::instance();
  if (auto* map = wm ? wm->GetTyped<TravelWindow>(TravelWindow::kTemplateName) : nullptr) map->CloseWindow();
  GoToRequiredBuilding(islandData());
}

// Shows the refusal and runs then when the hold window closes, whichever button closed it, since
// the arguments are not looked at. Without a hold window or an owner nothing is shown and then is
// not called.
void ShowRequireRefusal(eng::Component* owner, const std::string& text, std::function<void()> then) {
  WindowManager* wm = WindowManager::instance();
  HoldWindow* hold = wm ? wm->holdWindow() : nullptr;
  if (!hold || !owner) return;
  owner->Invoke("freeze", 0.1, [] { SwitchCamera(true); });
  hold->gameObject()->SetActive(true);
  hold->Initialization(Text("flash:1382952379893"), text,
                       {ButtonHoldWindow{Text("flash:1382952380298"), SimpleArgs::button::OK}}, "", "");
  // The handler has to remove itself, but its token is known only once Add has returned. The
  // shared value lets the handler read what is stored after it was made.
  auto token = std::make_shared<eng::EventToken>(0);
  *token = HoldWindow::CloseSimpleEvent().Add([then = std::move(then), token](eng::GameObject*, const SimpleArgs&) {
    HoldWindow::CloseSimpleEvent().Remove(*token);
    then();
  });
}

// Leads the player to the first required building. One that stands here, finished or not, is
// picked and clicked; one that is absent is looked up in the shop. An id that is not a number
// highlights item 0, and a building without a storage entry leaves the shop's group empty.
void GoToRequiredBuilding(const json::value* land) {
  const std::string building = FirstRequire(land);
  if (building.empty()) return;
  eng::GameObject* go = FindPlacedUnit(building);
  if (!go) {
    // None on this island: the shop at the building's group, with the building on top.
    WindowManager* wm = WindowManager::instance();
    ShopWindow* shop = wm ? wm->GetTyped<ShopWindow>("ShopWindow") : nullptr;
    if (!shop) return;
    const json::value* record = StorageEntry(building);
    shop->gameObject()->SetActive(true);
    shop->groupName = record ? eng::json::getString(*record, "market") : std::string();
    shop->HighlightItem(int(eng::json::parseInt64(building).value_or(0)), 0);
    return;
  }
  if (App* app = App::instance()) app->pickedUnit = go;
  if (Unit* unit = go->GetComponentInChildren<Unit>(true)) unit->Clicked();
}

// Covers the cover window, the treasure flight and the world window as well as the map; a
// component type added to the travel feature needs its line here too.
void RegisterTravelComponents() {
  eng::ComponentTypes::Register<TravelWindow>();
  eng::ComponentTypes::Register<TerritoryItem>();
  eng::ComponentTypes::Register<TravelLoadWindow>();
  eng::ComponentTypes::Register<TreasureFlightWindow>();
  eng::ComponentTypes::Register<TreasureWindowStart>();
  eng::ComponentTypes::Register<TravelStar>();
  eng::ComponentTypes::Register<WorldWindow>();
  eng::ComponentTypes::Register<WorldItem>();
}

}  // namespace sky
