/*
 * Turns a data asset into spawn rules and keeps islands stocked by them. A rule answers with a sid
 * or 0, the template of that sid is loaded, and a coroutine then looks for a free cell on a random
 * island and places the copy there. The list trySpawnSids marks sids on their way, so the periodic
 * check does not order one again before it has registered. Units report back through AddUnitToList
 * and RemoveUnitFromList, which keeps the counts of the rules current. A second component places a
 * fixed list of units once per scene and shares the sorting and cell helpers.
 */
#include "units/spawn_manager.h"

#include <boost/json.hpp>

#include <algorithm>
#include <random>

#include "core/app.h"
#include "core/templates_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "input/replace.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"
#include "world/island.h"
#include "world/world_manager.h"

namespace sky {
namespace json = boost::json;

int UniformDraw(int n) {
  // Seeded once, on the first call, and shared by later draws.
  static std::mt19937 gen{std::random_device{}()};
  // The early 0 also keeps the distribution valid, since for n = 0 its range would run from 0 to
  // -1.
  return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(gen);
}

namespace {

int drawWith(const SpawnRandom& r, int n) {
  if (n <= 1) return 0;
  const int i = r ? r(n) : UniformDraw(n);
  // Results are used as indexes, so an injected source is held in range: for n = 3 a 7 becomes 2
  // and a -1 becomes 0.
  return std::clamp(i, 0, n - 1);
}

// A null value or one that is no array gives an empty list, so callers can pass the result of a
// lookup straight in.
std::vector<std::string> strings(const json::value* v) {
  std::vector<std::string> out;
  if (const json::array* a = v ? v->if_array() : nullptr)
    for (const json::value& e : *a) out.push_back(eng::json::asString(e));
  return out;
}

}  // namespace

void SortSpritesOnIsland(eng::GameObject* root, Island* island, eng::Vec2 cell, Unit* unit) {
  std::vector<SpriteRenderer*> sprites = root->GetComponentsInChildren<SpriteRenderer>(true);
  if (sprites.empty()) return;
  const int first = sprites.front()->order;
  // The footprint takes part in the depth, so callers set the unit's size before they sort.
  // Without a unit one cell is assumed.
  const int depth = Replace::CalculateUnitDepth(cell, unit ? unit->lengthXwidth() : eng::Vec2{1, 1});
  for (SpriteRenderer* s : sprites) {
    // Shifts the sprites together, so their order among themselves stays: 5, 7, 6 at depth 40
    // becomes 40, 42, 41.
    s->order = s->order + depth - first;
    if (island) s->sortingLayerName = island->objectsSortLevel;
  }
}

void OccupyCells(Island* island, eng::Vec2 cell, eng::Vec2 size, Unit* unit) {
  if (!island) return;
  try {
    // A footprint that leaves the grid ends in a warning here, and the caller goes on placing the
    // unit.
    island->Take(cell, size, unit);
  } catch (const Island::OutOfGrid& e) {
    eng::log::warning(std::string("Wrong position: ") + e.what());
  }
}

// Serves reading and writing alike: the cells are flattened, the visitor sees or replaces the
// numbers, and the cells are rebuilt from what it left. (3,4) and (5,6) travel as 3, 4, 5, 6.
void VisitCells(eng::FieldVisitor& v, const char* name, std::vector<eng::Vec2>& cells) {
  std::vector<float> flat;
  for (const eng::Vec2& c : cells) {
    flat.push_back(c.x);
    flat.push_back(c.y);
  }
  v.Field(name, flat);
  cells.clear();
  // A last number without a partner is dropped: five numbers give two cells.
  for (std::size_t k = 0; k + 1 < flat.size(); k += 2) cells.push_back({flat[k], flat[k + 1]});
}

// ---- SpawnerBase ----

SpawnerBase::SpawnerBase(std::vector<int> sids, bool canEquals, int max, int startLevel,
                         std::vector<std::string> worlds, std::optional<std::vector<std::string>> quests,
                         bool consistent)
    : sidsToSpawn(std::move(sids)),
      canSpawnEquals(canEquals),
      maxCount(max),
      startSpawnLevel(startLevel),
      worldsToSpawn(std::move(worlds)),
      validQuestsID(std::move(quests)),
      isConsistentSpawner(consistent) {}

int SpawnerBase::Draw(int n) { return drawWith(random, n); }

bool SpawnerBase::IsContainsUnit(int sid) const {
  return std::find(sidsToSpawn.begin(), sidsToSpawn.end(), sid) != sidsToSpawn.end();
}

void SpawnerBase::AddUnitToList(ISpawnable* unit) {
  // Units of foreign sids are ignored, so the size of spawnedUnits can be compared directly with
  // maxCount.
  if (unit && IsContainsUnit(unit->GetSid())) spawnedUnits.push_back(unit);
}

void SpawnerBase::RemoveUnitFromList(ISpawnable* unit) {
  auto it = std::find(spawnedUnits.begin(), spawnedUnits.end(), unit);
  if (it != spawnedUnits.end()) spawnedUnits.erase(it);
}

int SpawnerBase::GetSidToSpawn() {
  const std::string scene = eng::SceneManager::ActiveSceneName();
  // The scene has to be named by the rule; an empty list of worlds therefore spawns nowhere.
  if (std::find(worldsToSpawn.begin(), worldsToSpawn.end(), scene) == worldsToSpawn.end()) return 0;
  if (static_cast<int>(spawnedUnits.size()) >= maxCount) return 0;
  UserController* uc = UserController::instance();
  // Without a user controller the level counts as 0, which still passes a rule whose start level
  // is 0.
  if ((uc ? uc->userLevel : 0) < startSpawnLevel) return 0;
  // A plain rule needs at least one open quest, so one that names no quests yields nothing. The
  // boss rule below treats that case the other way round.
  if (!validQuestsID || validQuestsID->empty()) return 0;
  const bool questOpen = std::any_of(validQuestsID->begin(), validQuestsID->end(),
                                     [](const std::string& q) { return QuestManager::IsQuestOpen(q); });
  if (!questOpen) return 0;
  std::vector<int> candidates = sidsToSpawn;
  if (!canSpawnEquals) {
    // With no repeats allowed, as many live units as sids leaves nothing to choose.
    if (spawnedUnits.size() >= sidsToSpawn.size()) return 0;
    // Live sids are struck from the copy, not from the rule: of 10, 11, 12 with 11 alive, the draw
    // is between 10 and 12.
    for (ISpawnable* unit : spawnedUnits)
      if (auto it = std::find(candidates.begin(), candidates.end(), unit->GetSid()); it != candidates.end())
        candidates.erase(it);
  }
  if (candidates.empty()) return 0;
  return candidates[Draw(static_cast<int>(candidates.size()))];
}

// ---- QBossSpawner ----

void QBossSpawner::AddUnitToList(ISpawnable* unit) {
  SpawnerBase::AddUnitToList(unit);
  // Kept after the boss has gone and been removed from the list; this is how the chain knows where
  // to go on.
  if (unit) currentUnitSpawnSid = unit->GetSid();
}

int QBossSpawner::GetSidToSpawn() {
  const std::string scene = eng::SceneManager::ActiveSceneName();
  if (std::find(worldsToSpawn.begin(), worldsToSpawn.end(), scene) == worldsToSpawn.end()) return 0;
  // With a maximum of 1 the next boss waits here until the present one has left the list.
  if (static_cast<int>(spawnedUnits.size()) >= maxCount) return 0;
  UserController* uc = UserController::instance();
  if ((uc ? uc->userLevel : 0) < startSpawnLevel) return 0;
  // No boss walks onto the tutorial's scripted island: the chain starts once it is over.
  if (uc && uc->tutorialPhase != -1) return 0;
  // A chain that names no quests runs freely; otherwise one open quest out of the list is enough.
  if (!validQuestsID || validQuestsID->empty()) return GetNextUnitToSpawn();
  const bool questOpen = std::any_of(validQuestsID->begin(), validQuestsID->end(),
                                     [](const std::string& q) { return QuestManager::IsQuestOpen(q); });
  return questOpen ? GetNextUnitToSpawn() : 0;
}

int QBossSpawner::GetNextUnitToSpawn() const {
  if (currentUnitSpawnSid == 0) return sidsToSpawn.empty() ? 0 : sidsToSpawn.front();
  // Searches from the back, so a sid listed twice counts at its last place: in 7, 8, 7, 9 the sid
  // after 7 is 9.
  const auto last = std::find(sidsToSpawn.rbegin(), sidsToSpawn.rend(), currentUnitSpawnSid);
  // Ends the chain when the sid is not listed or is the last one.
  if (last == sidsToSpawn.rend() || last == sidsToSpawn.rbegin()) return 0;
  // One step back in reverse order is one step forward in the list: in 7, 8, 9 a current 8 gives
  // 9.
  return *std::prev(last);
}

// ---- The data asset ----

SpawnManagerDataAsset::ConcreteSpawnerData SpawnManagerDataAsset::GetSpawner(const json::value& entry) {
  ConcreteSpawnerData d;
  for (const std::string& s : strings(eng::json::find(entry, "sidList"))) {
    // Sids come as text here. An entry that is no number is logged and left out, while the rest of
    // the rule stays in use.
    auto n = eng::json::parseInt64(s);
    if (n)
      d.sidsToSpawn.push_back(static_cast<int>(*n));
    else
      eng::log::error("Spawner: \"" + eng::log::cut(s) + "\" in \"sidList\" is no item id; skipped");
  }
  d.worldsToSpawn = strings(eng::json::find(entry, "worldList"));
  // Flags are text as well; "1" switches one on and other values leave it off.
  d.isCanSpawnEquals = eng::json::getString(entry, "canCompare") == "1";
  d.maxCountToSpawn = eng::json::getInt(entry, "maxCount");
  d.startLevel = eng::json::getInt(entry, "sLvl");
  // The optional stays unset when the key is missing, which differs from a present but empty list.
  // GetSidToSpawn treats both alike, but ToJson writes null for the first and [] for the second.
  if (const json::value* q = eng::json::find(entry, "disappearAfter")) d.validQuestsID = strings(q);
  d.isConsistentSpawner = eng::json::getString(entry, "serialSpawn") == "1";
  // Type 2 makes a boss chain; other numbers, known or not, fall back to the plain rule.
  d.spawnerType = eng::json::getInt(entry, "spawnerType") == 2 ? SpawnerType::qBoss : SpawnerType::standart;
  return d;
}

bool SpawnManagerDataAsset::UpdateData(const json::value& config) {
  const json::value* spawner = eng::json::find(config, "spawner");
  if (!spawner || !spawner->is_object()) {
    eng::log::error("Spawner: the configuration has no \"spawner\" object");
    return false;
  }
  // Cleared after the check above, so a document without the object leaves the present rules
  // untouched.
  spawners.clear();
  // The order of entries is carried into the list and matters later: GetSpawnerByUnitSid returns
  // the first rule that holds a sid.
  for (const auto& kv : spawner->as_object()) {
    if (!kv.value().is_object()) continue;
    if (eng::json::getString(kv.value(), "enabled") == "0") continue;
    spawners.push_back(GetSpawner(kv.value()));
  }
  return true;
}

json::value SpawnManagerDataAsset::ToJson() const {
  json::array list;
  for (const ConcreteSpawnerData& d : spawners) {
    json::object o;
    json::array sids, worlds;
    for (int s : d.sidsToSpawn) sids.push_back(s);
    for (const std::string& w : d.worldsToSpawn) worlds.push_back(json::value(w));
    o["sidsToSpawn"] = std::move(sids);
    o["worldsToSpawn"] = std::move(worlds);
    o["isCanSpawnEquals"] = d.isCanSpawnEquals;
    o["maxCountToSpawn"] = d.maxCountToSpawn;
    o["startLevel"] = d.startLevel;
    if (d.validQuestsID) {
      json::array q;
      for (const std::string& s : *d.validQuestsID) q.push_back(json::value(s));
      o["validQuestsID"] = std::move(q);
    } else {
      // Written as null so that FromJson, which accepts an array here, leaves the optional unset
      // again.
      o["validQuestsID"] = nullptr;
    }
    o["isConsistentSpawner"] = d.isConsistentSpawner;
    // Stored as the enum's number, 1 or 2, which FromJson compares with 2.
    o["spawnerType"] = static_cast<int>(d.spawnerType);
    list.push_back(std::move(o));
  }
  return json::object{{"spawners", std::move(list)}};
}

// Reads the form ToJson writes, with real numbers and booleans, not the text flags of the
// configuration that GetSpawner handles.
SpawnManagerDataAsset SpawnManagerDataAsset::FromJson(const json::value& v) {
  SpawnManagerDataAsset asset;
  const json::value* list = eng::json::find(v, "spawners");
  if (!list || !list->is_array()) {
    eng::log::error("Spawner: the asset has no \"spawners\" list");
    return asset;
  }
  for (const json::value& e : list->as_array()) {
    // An entry that is no object is passed over, so one bad entry does not cost the others.
    if (!e.is_object()) continue;
    ConcreteSpawnerData d;
    if (const json::array* a = eng::json::find(e, "sidsToSpawn") ? eng::json::find(e, "sidsToSpawn")->if_array() : nullptr)
      for (const json::value& s : *a) d.sidsToSpawn.push_back(eng::json::asInt(s));
    d.worldsToSpawn = strings(eng::json::find(e, "worldsToSpawn"));
    d.isCanSpawnEquals = eng::json::getBool(e, "isCanSpawnEquals");
    d.maxCountToSpawn = eng::json::getInt(e, "maxCountToSpawn");
    d.startLevel = eng::json::getInt(e, "startLevel");
    if (const json::value* q = eng::json::find(e, "validQuestsID"); q && q->is_array()) d.validQuestsID = strings(q);
    d.isConsistentSpawner = eng::json::getBool(e, "isConsistentSpawner");
    d.spawnerType = eng::json::getInt(e, "spawnerType") == 2 ? SpawnerType::qBoss : SpawnerType::standart;
    asset.spawners.push_back(std::move(d));
  }
  return asset;
}

SpawnManagerDataAsset SpawnManagerDataAsset::Load() {
  std::optional<std::string> text = eng::Resources::LoadText(kAssetPath);
  if (!text) {
    eng::log::error(std::string("Spawner: no asset at ") + kAssetPath + "; nothing is spawned");
    return {};
  }
  std::optional<json::value> v = eng::json::parseOrLog(*text, kAssetPath);
  // Text that cannot be parsed gives an asset without rules; the check loop then runs with nothing
  // to do.
  return v ? FromJson(*v) : SpawnManagerDataAsset{};
}

// ---- SpawnManager ----

SpawnManager* SpawnManager::instance() { return eng::SceneInstance<SpawnManager>::Get(); }

int SpawnManager::Draw(int n) { return drawWith(random, n); }

void SpawnManager::LoadRules(const SpawnManagerDataAsset& asset) {
  // The old rules go together with their unit lists and the boss chain's position, so counting
  // starts from nothing.
  spawners.clear();
  for (const auto& d : asset.spawners) {
    std::unique_ptr<SpawnerBase> rule;
    if (d.spawnerType == SpawnManagerDataAsset::SpawnerType::qBoss)
      rule = std::make_unique<QBossSpawner>(d.sidsToSpawn, d.isCanSpawnEquals, d.maxCountToSpawn, d.startLevel,
                                            d.worldsToSpawn, d.validQuestsID, d.isConsistentSpawner);
    else
      rule = std::make_unique<SpawnerBase>(d.sidsToSpawn, d.isCanSpawnEquals, d.maxCountToSpawn, d.startLevel,
                                           d.worldsToSpawn, d.validQuestsID, d.isConsistentSpawner);
    // Captures the manager, not its current source, so a source put into the manager later reaches
    // the existing rules too.
    rule->random = [this](int n) { return Draw(n); };
    spawners.push_back(std::move(rule));
  }
}

void SpawnManager::Awake() {
  eng::SceneInstance<SpawnManager>::Set(this);
  LoadRules(SpawnManagerDataAsset::Load());
  // Checking waits for the saved units to be loaded, so it does not begin while they are still
  // arriving.
  loadToken_ = UserController::InvokedOnAllUnitsLoad().Add([this] { StartSpawn(); });
}

void SpawnManager::OnDestroy() {
  // The handler holds a plain pointer to this manager, so a subscription still pending must go
  // with it. After StartSpawn the token is 0 and nothing is left to remove.
  if (loadToken_) UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
}

void SpawnManager::StartSpawn() {
  // Stopping first keeps one loop running even when this is called again.
  StopCoroutine("CheckSpawners");
  StartCoroutine(CheckSpawners(), "CheckSpawners");
  // One use per manager: the subscription ends with the first load.
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
}

eng::Routine SpawnManager::CheckSpawners() {
  for (;;) {
    for (std::size_t i = 0; i < spawners.size(); ++i) {
      // Spreads the rules over time. A round over three rules takes about 0.3 s plus the closing
      // second.
      co_await eng::Wait(0.1);
      // The index is tested again because LoadRules may have replaced the list during the wait.
      if (i < spawners.size()) TrySpawnUnit(spawners[i].get());
    }
    // Also keeps an empty rule list from looping without ever giving up control.
    co_await eng::Wait(1);
  }
}

SpawnerBase* SpawnManager::GetSpawnerByUnitSid(int sid) {
  for (auto& rule : spawners)
    if (rule->IsContainsUnit(sid)) return rule.get();
  return nullptr;
}

void SpawnManager::AddUnitToList(ISpawnable* unit) {
  if (!unit) return;
  SpawnerBase* rule = GetSpawnerByUnitSid(unit->GetSid());
  if (!rule) return;
  // The unit has arrived, so its sid is no longer on its way and may be ordered again. This
  // happens before the rule counts it, within the same call.
  std::erase(trySpawnSids, unit->GetSid());
  rule->AddUnitToList(unit);
}

void SpawnManager::RemoveUnitFromList(ISpawnable* unit) {
  if (!unit) return;
  SpawnerBase* rule = GetSpawnerByUnitSid(unit->GetSid());
  if (!rule) return;
  // The unit has to leave the list before the rule is asked again, or it would still be counted
  // and the rule could seem full.
  rule->RemoveUnitFromList(unit);
  // Within the frame, on the manager: a unit that goes with its scene starts nothing in the next one.
  Invoke("TrySpawnUnit", 0, [this, rule] { TrySpawnUnit(rule); });
}

void SpawnManager::TrySpawnUnit(SpawnerBase* spawner) {
  if (!spawner) return;
  const int sid = spawner->GetSidToSpawn();
  // Loading and the search for a cell can outlast several rounds of CheckSpawners. Until the unit
  // registers, the mark stops the same sid from being ordered twice.
  if (sid == 0 || std::find(trySpawnSids.begin(), trySpawnSids.end(), sid) != trySpawnSids.end()) return;
  trySpawnSids.push_back(sid);
  // The template may arrive after the manager has gone with its scene; the handle then gives null
  // and the answer is dropped.
  eng::Handle<SpawnManager> self(this);
  TemplatesManager::instance()->TryLoadUnit(std::to_string(sid), [self](const std::string& s) {
    if (SpawnManager* m = self.get()) m->SpawnUnit(s);
  });
}

void SpawnManager::SpawnUnit(const std::string& sid) { StartCoroutine(SpawnUnitCoro(sid)); }

bool SpawnManager::IsFreeCell(Island* island, int x, int y, eng::Vec2 size) {
  // The grid test comes first, so the zone is looked up for a position already known to fit.
  if (!island || !island->IsNormPosition({float(x), float(y)}, size, true)) return false;
  WorldManager* world = WorldManager::instance();
  // The zone of the cell must be among the world's zones; without a world manager no cell counts
  // as free.
  return world && world->zonesData.ContainsKey(std::to_string(island->GetUnitZoneId({float(x), float(y)})));
}

// The sid is taken by value because the coroutine goes on over many frames, long after the
// caller's string may have gone.
eng::Routine SpawnManager::SpawnUnitCoro(std::string sid) {
  const int sidNumber = eng::json::asInt(json::value(sid));
  std::vector<eng::Handle<Island>> islands;
  if (UserController* uc = UserController::instance()) islands = uc->Islands;
  // A random order: every island gets a random key and the list is sorted by it.
  std::vector<std::pair<int, eng::Handle<Island>>> keyed;
  // Keys run from 0 to 1048575, so ties are rare; the stable sort keeps tied islands in their
  // given order.
  for (auto& h : islands) keyed.emplace_back(Draw(1 << 20), h);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  // One cell unless the storage entry gives an area; widths and heights below 1 are raised to 1.
  eng::Vec2 size{1, 1};
  const json::value* storage = App::GetJsonData("storage");
  if (const json::value* entry = storage ? eng::json::find(*storage, sid) : nullptr)
    if (const json::value* area = eng::json::find(*entry, "area"))
      size = {float(std::max(1, eng::json::getInt(*area, "w", 1))), float(std::max(1, eng::json::getInt(*area, "h", 1)))};

  for (auto& [key, handle] : keyed) {
    Island* island = handle.get();
    // Cells are drawn from 1 upwards, so an island needs at least two columns and two rows to
    // offer one.
    if (!island || !island->IsIslandAvailable() || island->cells < 2 || island->rows < 2) continue;
    // The number of tries equals the number of cells, but draws may repeat: a 5 by 4 island gets
    // up to 20 tries, which need not touch each cell.
    const int tries = island->cells * island->rows;
    for (int t = 0; t < tries; ++t) {
      // The island may have gone during the frame waited below, so it is fetched anew before each
      // try; if it has, the search moves on to the next island.
      island = handle.get();
      if (!island) break;
      // Column 0 is left out: with 5 columns the draw gives 0 to 3 and x becomes 1 to 4. Rows work
      // the same way.
      const int x = 1 + Draw(island->cells - 1);
      const int y = 1 + Draw(island->rows - 1);
      if (IsFreeCell(island, x, y, size)) {
        SpawnUnit(sid, island, {float(x), float(y)}, size);
        co_return;
      }
      // One try per frame, so a crowded island costs time but does not hold up the game.
      co_await eng::NextFrame();
    }
  }
  // No island had room. Taking the mark off lets a later round order this sid again; otherwise it
  // would stay blocked.
  std::erase(trySpawnSids, sidNumber);
}

eng::GameObject* SpawnManager::SpawnUnit(const std::string& sid, Island* island, eng::Vec2 cell, eng::Vec2 size) {
  TemplatesManager* tm = TemplatesManager::instance();
  // The template must already be there, which is why TrySpawnUnit loads it before the search
  // starts.
  if (!tm || !tm->GetUnit(sid) || !island) return nullptr;
  eng::GameObject* copy = tm->InstantiateUnit(sid);
  if (!copy) return nullptr;
  Unit* unit = copy->GetComponentInChildren<Unit>();
  Replace* rep = copy->GetComponentInChildren<Replace>();
  // The copy needs a unit that can report to a rule and a Replace to hold its cell; lacking
  // either, it is destroyed.
  if (!unit || !dynamic_cast<ISpawnable*>(unit) || !rep) {
    // A copy that nothing counts would stand unsaved on the island; it goes at once.
    eng::log::error(sid + " doesn't implements ISpawnable");
    eng::Destroy(copy);
    return nullptr;
  }
  const json::value* storage = App::GetJsonData("storage");
  const json::value* entry = storage ? eng::json::find(*storage, sid) : nullptr;
  UserController* uc = UserController::instance();
  unit->initializationData =
      UnitData(unit->sid, uc ? uc->id : 0, int(rep->positionInGrid.x), int(rep->positionInGrid.y), rep->rotation(),
               unit->unitLevel, 0, unit->crafted, {"0"}, entry ? eng::json::getInt(*entry, "capacity") : 0, "");
  // Set ahead of SortSpritesOnIsland, which reads the size from the unit to work out the depth.
  unit->setLengthXwidth(size);
  rep->positionInGrid = cell;
  // The parent comes first, since the position set next is local to the island.
  copy->SetParent(island->gameObject());
  {
    const eng::Vec2 local = Replace::ConvertToWorldDimention(cell);
    copy->setLocalPosition({local.x, local.y, 0});
  }
  SortSpritesOnIsland(copy, island, cell, unit);
  rep->unitIsland = island;
  OccupyCells(island, cell, size, unit);
  // A spawned unit may go (a box opened, a resource used up) long before a zone opens.
  island->OnZoneOpen.Add({unit, "Unblock"}, [h = eng::Handle<Unit>(unit)](const std::string& zone) {
    if (h) h->Unblock(zone);
  });
  if (uc) uc->BuyUnit(unit->gameObject());  // the record is made from the unit's own object
  // Comes last, so the unit's own start finds it placed, its cells taken and its record made.
  if (auto* s = dynamic_cast<ISpawnable*>(unit)) s->SpawnInit();
  return copy;
}

// ---- ConcreteSpawner ----

std::string ConcreteSpawner::Key() const { return "ConcreteSpawner" + eng::SceneManager::ActiveSceneName(); }

void ConcreteSpawner::Start() {
  // A value other than 0 means this scene has had its units. Nothing is subscribed then, and
  // OnDestroy finds the token still 0.
  if (eng::Prefs::GetInt(Key(), 0) != 0) return;
  loadToken_ = UserController::InvokedOnAllUnitsLoad().Add([this] { SpawnAll(); });
}

void ConcreteSpawner::OnDestroy() {
  if (loadToken_) UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
}

// The index links the parallel lists: island, cell and state of a unit stand at the place of its
// sid. A sid listed twice resolves to its first place.
int ConcreteSpawner::FindSidsInd(const std::string& sid) const {
  auto it = std::find(unitsSids.begin(), unitsSids.end(), sid);
  return it == unitsSids.end() ? -1 : static_cast<int>(it - unitsSids.begin());
}

void ConcreteSpawner::SpawnAll() {
  UserController* uc = UserController::instance();
  bool present = false;
  if (uc)
    for (const auto& [key, record] : uc->unitData)
      if (FindSidsInd(record.SidKey()) >= 0) present = true;
  // One saved unit with a listed sid is enough to skip the whole list, so units a player already
  // has are not doubled.
  if (!present) {
    // Templates may load after this component has gone; the handle turns such late answers into
    // nothing.
    eng::Handle<ConcreteSpawner> self(this);
    for (const std::string& sid : unitsSids)
      TemplatesManager::instance()->TryLoadUnit(sid, [self](const std::string& s) {
        if (ConcreteSpawner* c = self.get()) c->SpawnConcrete(s);
      });
  }
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  // Set whether units were ordered or already present, so the next Start in this scene leaves at
  // once.
  eng::Prefs::SetInt(Key(), 1);
}

void ConcreteSpawner::SpawnConcrete(const std::string& sid) {
  const int i = FindSidsInd(sid);
  TemplatesManager* tm = TemplatesManager::instance();
  const json::value* tpl = tm ? tm->GetUnit(sid) : nullptr;
  // Islands and cells must reach as far as the sids. The list of states may be shorter and is
  // checked on its own further down.
  if (i < 0 || !tpl || i >= int(IslandToSpawn.size()) || i >= int(positionsToSpawn.size())) {
    eng::log::error("ConcreteSpawner: no template, island or cell for " + eng::log::cut(sid));
    return;
  }
  Island* island = IslandToSpawn[i].get();
  if (!island) {
    eng::log::error("ConcreteSpawner: the island of " + eng::log::cut(sid) + " is gone");
    return;
  }
  eng::GameObject* copy = tm->InstantiateUnit(sid);
  Unit* unit = copy ? copy->GetComponentInChildren<Unit>() : nullptr;
  Replace* rep = copy ? copy->GetComponentInChildren<Replace>() : nullptr;
  if (!unit || !rep) {
    eng::log::error("ConcreteSpawner: the template of " + eng::log::cut(sid) + " is no unit");
    if (copy) eng::Destroy(copy);
    return;
  }
  unit->setLengthXwidth({1, 1});
  rep->fromShop = false;
  const eng::Vec2 cell = positionsToSpawn[i];
  // A wall under the unit is reported but does not stop the placing.
  if (Island::GridNode* n = island->Node(int(cell.x), int(cell.y)); n && n->isWall)
    eng::log::warning("Try spawn on busy cell");
  rep->positionInGrid = cell;
  rep->unitIsland = island;
  copy->SetParent(island->gameObject());
  {
    const eng::Vec2 local = Replace::ConvertToWorldDimention(cell);
    copy->setLocalPosition({local.x, local.y, 0});
  }
  if (!island->Node(int(cell.x), int(cell.y))) eng::log::warning("Wrong position");
  OccupyCells(island, cell, {1, 1}, unit);
  SortSpritesOnIsland(copy, island, cell, unit);
  // A unit without an entry in unitsStates keeps the block state its template gave it.
  if (i < int(unitsStates.size())) rep->blockState = static_cast<IReplace::BlockState>(unitsStates[i]);
  // A spawned unit may go (a box opened, a resource used up) long before a zone opens.
  island->OnZoneOpen.Add({unit, "Unblock"}, [h = eng::Handle<Unit>(unit)](const std::string& zone) {
    if (h) h->Unblock(zone);
  });
  // Recorded at the end, once cell, island and block state are set on the copy.
  if (UserController* uc = UserController::instance()) uc->BuyUnit(copy);
}

// The visitor works on plain island pointers, so the handles are unpacked, visited and rebuilt
// from the result. This way one method serves both saving and loading.
void ConcreteSpawner::VisitFields(eng::FieldVisitor& v) {
  std::vector<Island*> islands;
  for (auto& h : IslandToSpawn) islands.push_back(h.get());
  v.Field("IslandToSpawn", islands);
  IslandToSpawn.clear();
  for (Island* i : islands) IslandToSpawn.emplace_back(i);
  v.Field("unitsSids", unitsSids);
  VisitCells(v, "positionsToSpawn", positionsToSpawn);
  v.Field("unitsStates", unitsStates);
}

}  // namespace sky
