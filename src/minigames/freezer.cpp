/*
 * Freezers hold the units around them in the FROZEN state until an UnFreezer comes near. A freezer
 * scans the cells around it, tints and freezes what it finds, and remembers the catch by Replace
 * id. UnFreezer::FindFreezer scans in the same way for freezers and, after a delay, KickAway makes
 * each release its catch, pay its treasure and delete itself, while the unit's level counts the
 * kicks up to a limit. FreezerSpawner places the first freezers once the saved units are loaded,
 * and a stored flag keeps that from happening again.
 */
#include "minigames/freezer.h"

#include <boost/json.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/templates_manager.h"
#include "engine/anim/animator.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/tween/tween.h"
#include "input/replace.h"
#include "kick_buildings/bfloors.h"
#include "kick_buildings/hfloors.h"
#include "kick_buildings/single_floors.h"
#include "minigames/invader.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/territory_help_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/spawn_manager.h"
#include "workers/walk.h"
#include "world/clouds.h"
#include "world/island.h"

namespace sky {
namespace json = boost::json;

namespace {
// The units a freezer leaves alone: island clouds, walkers, floors buildings and the tower 2113.
bool neverFrozen(const eng::GameObject* go, const Unit* unit) {
  return go->GetComponent<IslandCloudUnit>() || go->GetComponent<Walk>() || go->GetComponent<BFloors>() ||
         go->GetComponent<HFloors>() || go->GetComponent<SingleFloors>() || (unit && unit->sid == "2113");
}

// Both arguments are text keys, looked up here, so callers pass keys and not finished sentences.
void showMessage(const std::string& title, const std::string& text) {
  window_services::SwitchCamera(true);
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr;
  if (!simple) return;
  simple->gameObject()->SetActive(true);
  simple->Initialization(window_services::Text(title), window_services::Text(text), "", false, "");
}

void tint(Replace* rep, eng::Color c) {
  if (SpriteRenderer* s = rep->GetComponent<SpriteRenderer>()) s->color = c;
}

// Every placed unit listed in the cells of the square of half side A around the grid cell of REP,
// each once, in the order of the cells.
template <class Visit>
void forUnitsAround(Replace* rep, int a, Visit visit) {
  // Without a Replace or an island nothing is visited, and the caller's map simply stays empty.
  Island* island = rep ? rep->unitIsland.get() : nullptr;
  if (!island) return;
  for (const eng::Vec2 cell : SquareCells(island, rep->positionInGrid, a)) {
    const Island::GridNode* node = island->Node(int(cell.x), int(cell.y));
    if (!node) continue;
    for (const eng::Handle<eng::GameObject>& root : node->obj) {
      eng::GameObject* go = root.get();
      Unit* unit = go ? go->GetComponentInChildren<Unit>(true) : nullptr;
      Replace* other = unit ? unit->replace() : nullptr;
      // A unit that covers several cells reaches VISIT once for each of them, so a visitor has to
      // drop repeats itself; both callers do so by the Replace id.
      if (other) visit(unit, other);
    }
  }
}
}  // namespace

std::vector<eng::Vec2> SquareCells(const Island* island, eng::Vec2 cell, int a) {
  std::vector<eng::Vec2> out;
  if (!island) return out;
  // The upper end is left out: cell 5 with A = 2 gives 3, 4, 5 and 6 on each axis, at most 16
  // cells. Cells off the island are dropped.
  for (int i = static_cast<int>(cell.x - a); i < static_cast<int>(cell.x + a); ++i)
    for (int j = static_cast<int>(cell.y - a); j < static_cast<int>(cell.y + a); ++j)
      if (island->IsCorrectPosition(i, j)) out.push_back({float(i), float(j)});
  return out;
}

// ---- Freezer ----

void Freezer::Start() {
  // Its type stays what the spawner gave it.
  if (const json::value* entry = unitName.empty() ? StorageEntry() : nullptr) unitName = eng::json::getString(*entry, "title");
  // Scheduled, not called directly, so the first scan runs kFreezeDelay after Start.
  Invoke("ReadAndFreezeUnits", kFreezeDelay, [this] { ReadAndFreezeUnits(); });
}

void Freezer::Unblock(const std::string& zoneId) {
  // The base class goes first, since the scan below gives up while this freezer's own state is
  // BLOCKED.
  Unit::Unblock(zoneId);
  Invoke("ReadAndFreezeUnits", kZoneOpenDelay, [this] { ReadAndFreezeUnits(); });
}

// Can be run again at any time: the catch is rebuilt from nothing, and units this freezer has
// already frozen are caught again because their state is not a condition. A freezer that is
// leaving catches nothing.
void Freezer::ReadAndFreezeUnits() {
  if (leaving_) return;
  replaceComponent = eng::Handle<Replace>(replace());
  animator = eng::Handle<eng::Animator>(GetComponent<eng::Animator>());
  // Cleared before the check of its own state, so a blocked freezer holds no catch.
  catchedUnitsReplace.clear();
  Replace* own = replaceComponent.get();
  if (!own || own->blockState == IReplace::BlockState::BLOCKED) return;
  forUnitsAround(own, freezeArea, [this](Unit* unit, Replace* rep) {
    // A freezer is never frozen itself: its tap opens its help, not the notice.
    if (catchedUnitsReplace.count(rep->id) || dynamic_cast<Freezer*>(unit) || neverFrozen(rep->gameObject(), unit))
      return;
    catchedUnitsReplace.emplace(rep->id, eng::Handle<Replace>(rep));
  });
  if (!catchedUnitsReplace.empty()) FreezeUnits();
}

void Freezer::FreezeUnits() {
  for (auto& [id, handle] : catchedUnitsReplace)
    if (Replace* rep = handle.get()) {
      tint(rep, kFrozenTint);
      rep->blockState = IReplace::BlockState::FROZEN;
    }
}

void Freezer::UnFreezeUnits() {
  // The flag makes release a one-time step: a second call would pay the treasure twice and start a
  // second deletion. It also silences a scan that is still scheduled.
  if (leaving_) return;
  // Works from the last scan, so a unit that came near after it is not in the map and is left as
  // it is.
  for (auto& [id, handle] : catchedUnitsReplace)
    if (Replace* rep = handle.get()) {
      tint(rep, eng::Color::white());
      rep->blockState = IReplace::BlockState::FREE;
    }
  GetTreasure();
  leaving_ = true;
  StartCoroutine(DeleteUnit(), "DeleteUnit");
}

void Freezer::GetTreasure() {
  const json::value* entry = StorageEntry();
  // A missing step anywhere on this path gives null, then an empty id, and the freezer leaves
  // without a treasure.
  const json::value* t = entry ? eng::json::path(*entry, {"devel", "req", "1", "treasure"}) : nullptr;
  const std::string id = t ? eng::json::asString(*t) : std::string();
  Treasures* treasures = Treasures::instance();
  const std::optional<std::map<int, int>> drop = treasures && !id.empty() ? treasures->Generate(id, false) : std::nullopt;
  if (!drop || drop->empty()) return;
  // The stock receives the whole drop before the bonus is shown at the freezer's position.
  if (Stock* stock = Stock::instance()) stock->AddAll(*drop);
  treasures->InstantiateBonus(*drop, gameObject()->position(), true);
}

eng::Routine Freezer::DeleteUnit() {
  // Either way the object stays for about a second, so the animation or the particle can be seen
  // before it goes.
  if (haveDisappearAnimation) {
    if (eng::Animator* a = animator.get()) a->SetTrigger("Disappear");
    co_await eng::Wait(1.04);
  } else {
    Replace::GenerateParticle(7, gameObject(), {0, 1, 0}, 5, {});
    co_await eng::Wait(1);
  }
  Replace* rep = replace();
  // The grid and the save are settled while the object still exists, because both calls need it;
  // the destruction comes last and takes the whole root when there is a Replace.
  if (rep) rep->FreeAfterDelete();
  if (UserController* uc = UserController::instance()) uc->DestroyUnit(gameObject());
  eng::Destroy(rep ? rep->Root() : gameObject());
}

// Being caught releases the neighbours for good, since UnFreezeUnits also deletes the freezer; the
// other case only scans again.
void Freezer::CatchChange(bool catched) {
  if (catched)
    UnFreezeUnits();
  else
    ReadAndFreezeUnits();
}

void Freezer::OpenWindow() { Help(); }

void Freezer::Help() {
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({"coins", "exp", "furry"});
  if (eng::Camera* cam = eng::Camera::main()) {
    eng::GameObject* go = gameObject();
    // The height comes from the parent if there is one, less 1: a parent at 4 sends the camera to
    // 3, so the freezer appears above the middle. The camera keeps its own depth.
    const float y = (go->parent() ? go->parent()->position().y : go->position().y) - 1;
    eng::Tweens::MoveTo(cam->gameObject(), {go->position().x, y, cam->gameObject()->position().z}, 1);
  }
  WindowManager* wm = WindowManager::instance();
  if (TerritoryHelpWindow* help = wm ? wm->territoryHelpWindow() : nullptr) {
    help->gameObject()->SetActive(true);
    help->Init("");
  }
}

// The notice of a frozen unit, apart from Help, which is what a tap on the freezer itself opens.
void Freezer::ShowWindow() { showMessage("flash:1401784528880", "quests:300:description"); }

void Freezer::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("freezeArea", freezeArea);
  v.Field("haveDisappearAnimation", haveDisappearAnimation);
}

// ---- UnFreezer ----

Unit* UnFreezer::TheUnit() const {
  if (!thisUnit) thisUnit = eng::Handle<Unit>(GetComponent<Unit>());
  // Filled along with the unit, so code that reads replaceComponent has to call TheUnit first.
  if (!replaceComponent) replaceComponent = eng::Handle<Replace>(GetComponent<Replace>());
  return thisUnit.get();
}

// The unit's level is the number of freezers it has driven away: with kickAwayCount 3, levels 0, 1
// and 2 may go on and level 3 may not.
bool UnFreezer::CanKill() const {
  const Unit* unit = TheUnit();
  return unit && unit->unitLevel < kickAwayCount;
}

void UnFreezer::FindFreezer() {
  ++searches;
  // Called for its side effect: it fills replaceComponent, which the search below starts from.
  TheUnit();
  catchedFreezers.clear();
  forUnitsAround(replaceComponent.get(), searchArea, [this](Unit* unit, Replace* rep) {
    auto* freezer = dynamic_cast<Freezer*>(unit);
    // Freezers already on their way out, repeats from other cells and freezers in closed zones are
    // passed over.
    if (!freezer || freezer->leaving() || catchedFreezers.count(rep->id) ||
        rep->blockState == IReplace::BlockState::BLOCKED)
      return;
    catchedFreezers.emplace(rep->id, eng::Handle<Freezer>(freezer));
  });
  // KickAway works later from the list taken now, and the handles cover freezers that vanish
  // during the delay.
  if (!catchedFreezers.empty()) Invoke("KickAway", kKickDelay, [this] { KickAway(); });
}

void UnFreezer::KickAway() {
  Unit* unit = TheUnit();
  if (!unit) return;
  for (auto& [id, handle] : catchedFreezers) {
    Freezer* freezer = handle.get();
    // The level is tested for each freezer because DrivenAway raises it inside the loop. With
    // kickAwayCount 3 and level 2, the first of two freezers is driven off and the second stays.
    if (!freezer || unit->unitLevel >= kickAwayCount) continue;
    CheckQuest();
    freezer->UnFreezeUnits();
    DrivenAway();
  }
  // Saved once after the loop, so several kicks in one go cost a single write.
  unit->SaveUnit();
}

void UnFreezer::DrivenAway() {
  Unit* unit = TheUnit();
  if (!unit || !CanKill()) return;
  ++unit->unitLevel;
  // The message and the handler come only with the kick that reaches the limit; later calls
  // already stop at the check above.
  if (CanKill()) return;
  showMessage("flash:1382952380330", "flash:1475750150693");
  // The callback is optional: a unit that does not implement IfreezerHandler just gets the
  // message.
  if (auto* handler = dynamic_cast<IfreezerHandler*>(unit)) handler->OnUnfreeze();
}

void UnFreezer::CheckQuest() {
  Unit* unit = TheUnit();
  // The quest step is reported under the sid of the unit that drives the freezer away, not under
  // the freezer's.
  if (QuestManager* q = QuestManager::instance(); q && unit) q->CheckAction("walkgolden", "unfreeze", unit->sid, kKickDelay);
}

void UnFreezer::VisitFields(eng::FieldVisitor& v) {
  v.Field("kickAwayCount", kickAwayCount);
  v.Field("searchArea", searchArea);
}

// ---- FreezerSpawner ----

void FreezerSpawner::Start() {
  // The flag lives in the preferences, so once the freezers have been sent out, later starts do
  // not even subscribe.
  if (eng::Prefs::GetInt(kSpawnedKey, 0) != 0) return;
  loadToken_ = UserController::InvokedOnAllUnitsLoad().Add([this] { SpawnAllFreezers(); });
}

void FreezerSpawner::OnDestroy() {
  // The handler captures this component, so it must be removed before the component is gone. Token
  // 0 means there is nothing to remove.
  if (loadToken_) UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
}

std::string FreezerSpawner::GetRandomFreezerSid() {
  if (freezerSids.empty()) return {};
  const int n = static_cast<int>(freezerSids.size());
  // The clamp protects the index from a replaced draw that goes out of range: with three sids a
  // result of 3 becomes 2. The empty list is handled first because no index would be valid.
  return freezerSids[std::clamp(random ? random(n) : UniformDraw(n), 0, n - 1)];
}

void FreezerSpawner::SpawnAllFreezers() {
  // The tutorial's island is scripted: the freezers come at the first load after it.
  if (const UserController* uc = UserController::instance(); uc && uc->tutorialPhase != -1) return;
  // Leaving here, as during the tutorial, keeps the subscription and the flag unchanged, so the
  // next load tries again.
  if (!eng::FindObjectsOfType<Freezer>().empty()) return;
  // An island set in the scene takes precedence; the search is just for when there is none.
  if (!IslandToSpawn) IslandToSpawn = eng::Handle<Island>(eng::FindObjectOfType<Island>());
  TemplatesManager* tm = TemplatesManager::instance();
  // The callback may run after this component is destroyed, so it holds a handle and not a plain
  // pointer.
  eng::Handle<FreezerSpawner> self(this);
  for (int k = 0; k < needSpawnCount && k < static_cast<int>(positionsToSpawn.size()) && tm; ++k) {
    if (freezerSids.empty()) {
      eng::log::error("FreezerSpawner: no freezer sids in the scene");
      break;
    }
    freezerSids.push_back(GetRandomFreezerSid());
    tm->TryLoadUnit(freezerSids[k], [self](const std::string& s) {
      if (FreezerSpawner* spawner = self.get()) spawner->SpawnFreezer(s);
    });
  }
  if (loadToken_) UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  eng::Prefs::SetInt(kSpawnedKey, 1);
}

void FreezerSpawner::SpawnFreezer(const std::string& sid) {
  // INDEX follows the order in which the loads finish, not the loop that requested them.
  if (index >= static_cast<int>(positionsToSpawn.size())) return;
  Island* island = IslandToSpawn.get();
  const eng::Vec2 cell = positionsToSpawn[index];
  eng::GameObject* copy = PlaceOneCellCreature(sid, island, cell, "FreezerSpawner");
  if (!copy) return;
  // Advanced only after a successful placement, so a cell that got no freezer is offered to the
  // next one.
  ++index;
  // One put in a closed zone waits for it as a unit the island restores there does: blocked, it
  // freezes nothing and no walker finds it until the zone opens.
  Freezer* freezer = copy->GetComponentInChildren<Freezer>();
  Replace* rep = freezer ? freezer->replace() : nullptr;
  if (!rep || island->IsThisGridIsOpen(int(cell.x), int(cell.y))) return;
  rep->blockState = IReplace::BlockState::BLOCKED;
  // When the zone opens, Unblock lifts the state and schedules the first useful scan. The handle
  // covers a freezer destroyed before that.
  island->OnZoneOpen.Add(eng::HandlerKey{freezer, "Unblock"}, [h = eng::Handle<Freezer>(freezer)](const std::string& zone) {
    if (h) h->Unblock(zone);
  });
}

void FreezerSpawner::VisitFields(eng::FieldVisitor& v) {
  v.Field("IslandToSpawn", IslandToSpawn);
  v.Field("needSpawnCount", needSpawnCount);
  v.Field("freezerSids", freezerSids);
  VisitCells(v, "positionsToSpawn", positionsToSpawn);
}

}  // namespace sky
