/*
 * Tops up the home islands with invaders from a fixed list of sids, passing over those present or
 * cooling down. Once the units are loaded and the player's level is high enough, it reads the
 * saved cooldowns, adopts the invaders already standing and starts a repeating fill pass.
 * spawnUnits holds the sids that are placed or still loading, and the cooldown record holds those
 * that died; a death moves a sid from the first to the second. The record is static, so it
 * outlives any one spawner object.
 */
#include "minigames/boss_spawner.h"

#include <boost/json.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "minigames/invader.h"
#include "save/user_controller.h"
#include "world/island.h"
#include "world/world_manager.h"

namespace sky {
namespace json = boost::json;

// ---- the saved record ----

json::value BossSaveData::ToJson() const {
  // Object keys must be text in JSON, so sid 2368 ending at 1000 is written as "2368": 1000.
  json::object ends;
  for (const auto& [sid, end] : bossColdawnEndTime) ends[std::to_string(sid)] = end;
  json::object o;
  o["bossColdawnEndTime"] = std::move(ends);
  return o;
}

BossSaveData BossSaveData::FromJson(const json::value* member) {
  BossSaveData out;
  const json::value* ends = member ? eng::json::find(*member, "bossColdawnEndTime") : nullptr;
  const json::object* o = ends ? ends->if_object() : nullptr;
  // Without a readable object the record comes back empty, which means no sid is cooling down.
  if (!o) return out;
  for (const auto& kv : *o) {
    const std::optional<std::int64_t> sid = eng::json::parseInt64(kv.key());
    const std::optional<std::int64_t> end =
        kv.value().is_string() ? eng::json::parseInt64(kv.value().get_string()) : std::optional<std::int64_t>();
    const bool number = kv.value().is_int64() || kv.value().is_uint64() || kv.value().is_double();
    // Reading ends at the first bad entry, but the cooldowns read before it are kept. An end time
    // may be a number or a numeric string.
    if (!sid || *sid < INT32_MIN || *sid > INT32_MAX || (!end && !number)) {
      eng::log::warning("BossSpawner: the saved cooldowns stop at an unreadable entry");
      break;
    }
    out.bossColdawnEndTime[int(*sid)] = end ? int(std::clamp<std::int64_t>(*end, INT32_MIN, INT32_MAX))
                                            : eng::json::asInt(kv.value());
  }
  return out;
}

// ---- the spawner ----

std::optional<BossSaveData>& BossSpawner::data() {
  static std::optional<BossSaveData> saved;
  return saved;
}

std::optional<json::value> BossSpawner::saveData() {
  if (!data()) return json::value(nullptr);
  return data()->ToJson();
}

int BossSpawner::Draw(int n) {
  // The result stays within 0 to n - 1 even if the replaceable random source strays. An empty list
  // also yields 0, so callers must rule that out before indexing.
  if (n <= 1) return 0;
  return std::clamp(random ? random(n) : UniformDraw(n), 0, n - 1);
}

void BossSpawner::Start() {
  if (eng::SceneManager::ActiveSceneName() != kHomeScene) return;
  loadToken_ = UserController::InvokedOnAllUnitsLoad().Add([this] { Inialization(); });
}

// The subscribed lambdas hold a raw this, so they have to be removed before the object goes.
void BossSpawner::OnDestroy() {
  if (loadToken_) UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  if (levelToken_) UserController::OnLevelGet().Remove(levelToken_);
  loadToken_ = levelToken_ = 0;
}

void BossSpawner::Inialization() {
  const UserController* uc = UserController::instance();
  if (uc && uc->userLevel > kStartAbove) {
    LoadSave();
    SpawnUnits();
    return;
  }
  // At or below the threshold the start is put off until a level is gained; the token test
  // prevents a second subscription.
  if (!levelToken_) levelToken_ = UserController::OnLevelGet().Add([this] { CheckTutorialPhase(); });
}

void BossSpawner::CheckTutorialPhase() {
  const UserController* uc = UserController::instance();
  if (!uc || uc->userLevel <= kStartAbove) return;
  UserController::OnLevelGet().Remove(levelToken_);
  levelToken_ = 0;
  Inialization();
}

// Must run before SpawnUnits, whose first fill pass already consults the cooldowns.
void BossSpawner::LoadSave() {
  UserController* uc = UserController::instance();
  const json::value* member = uc ? eng::json::find(uc->userJsonFile(), "boss") : nullptr;
  data() = BossSaveData::FromJson(member);
}

void BossSpawner::LoadIslandsToList() {
  islandsToSpawn.clear();
  for (Island* island : eng::FindObjectsOfType<Island>()) islandsToSpawn.emplace_back(island);
}

// Ties an invader's death to SomeUnitDead, which frees its place and starts its cooldown. The
// handle covers an invader that outlives the spawner.
void BossSpawner::Adopt(Invader* invader) {
  eng::Handle<BossSpawner> self(this);
  invader->OnUnitDead.Add(eng::HandlerKey{this, "SomeUnitDead"}, [self](int sid) {
    if (BossSpawner* s = self.get()) s->SomeUnitDead(sid);
  });
}

void BossSpawner::SpawnUnits() {
  if (running_) return;
  running_ = true;
  if (islandsToSpawn.empty()) LoadIslandsToList();
  spawnUnits.clear();
  sidsToSpawn = {2368, 2367, 2369, 2370};
  // Invaders already standing are counted before the first fill; otherwise their sids could be
  // drawn a second time.
  for (Invader* invader : eng::FindObjectsOfType<Invader>()) {
    const int sid = invader->GetSid();
    if (invader->dying() || std::find(sidsToSpawn.begin(), sidsToSpawn.end(), sid) == sidsToSpawn.end()) continue;
    Adopt(invader);
    spawnUnits.push_back(sid);
  }
  FillPass();
  if (loadToken_) UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  StopCoroutine("Tick");
  StartCoroutine(Tick(), "Tick");
}

void BossSpawner::FillPass() {
  TemplatesManager* tm = TemplatesManager::instance();
  // A boss that found no place is released at once; the pass asks each sid once.
  std::vector<int> asked;
  while (static_cast<int>(spawnUnits.size()) < kMaxAlive && tm) {
    std::vector<int> can = GetCanSpawnSids();
    std::erase_if(can, [&](int sid) { return std::find(asked.begin(), asked.end(), sid) != asked.end(); });
    if (can.empty()) return;
    const int sid = can[Draw(static_cast<int>(can.size()))];
    asked.push_back(sid);
    // The place is taken before the template is requested, because loading may finish later.
    // Without this the loop would not see the pending sid and could ask for too many.
    spawnUnits.push_back(sid);
    eng::Handle<BossSpawner> self(this);
    tm->TryLoadUnit(std::to_string(sid), [self](const std::string& s) {
      if (BossSpawner* spawner = self.get()) spawner->SpawnConcreteUnit(s);
    });
  }
}

eng::Routine BossSpawner::Tick() {
  for (;;) {
    FillPass();
    co_await eng::Wait(kTick);
  }
}

std::vector<int> BossSpawner::GetCanSpawnSids() {
  if (!data()) data() = BossSaveData{};
  auto& ends = data()->bossColdawnEndTime;
  const std::int64_t now = UnixTime::instance()->GetNowTime();
  std::vector<int> out;
  for (int sid : sidsToSpawn) {
    // An expired cooldown is erased here, so it also drops out of the saved record. The end second
    // itself still blocks: an end of 1000 frees the sid at 1001.
    if (auto it = ends.find(sid); it != ends.end() && it->second < now) ends.erase(it);
    if (!ends.count(sid) && std::find(spawnUnits.begin(), spawnUnits.end(), sid) == spawnUnits.end())
      out.push_back(sid);
  }
  return out;
}

void BossSpawner::SpawnConcreteUnit(const std::string& sid) {
  const int sidNumber = static_cast<int>(eng::json::parseInt64(sid).value_or(0));
  // Every failing exit below has to call this, or the sid would keep its place in spawnUnits with
  // no invader to die and free it.
  auto release = [&] { std::erase(spawnUnits, sidNumber); };
  TemplatesManager* tm = TemplatesManager::instance();
  eng::GameObject* copy = tm && tm->GetUnit(sid) ? tm->InstantiateUnit(sid) : nullptr;
  Invader* invader = copy ? copy->GetComponentInChildren<Invader>() : nullptr;
  Replace* rep = copy ? copy->GetComponentInChildren<Replace>() : nullptr;
  if (!invader || !rep) {
    // Released, so a later pass asks again.
    eng::log::error("BossSpawner: the template of " + eng::log::cut(sid) + " is no invader");
    if (copy) eng::Destroy(copy);
    release();
    return;
  }
  // A sid without an area entry is placed as a single cell.
  int sizeX = 1, sizeY = 1;
  const json::value* storage = App::GetJsonData("storage");
  if (const json::value* area = storage ? eng::json::path(*storage, {sid, "area"}) : nullptr) {
    sizeX = eng::json::getInt(*area, "w", 1);
    sizeY = eng::json::getInt(*area, "h", 1);
  }
  invader->setLengthXwidth({float(sizeX), float(sizeY)});
  rep->fromShop = false;
  Island* chosen = nullptr;
  // Each try draws an island and a cell afresh, so the same island may come up again. {0, 0} from
  // CheckIsland means the try failed.
  for (int t = 0; t < kPlaceTries && !chosen && !islandsToSpawn.empty(); ++t) {
    Island* island = islandsToSpawn[Draw(static_cast<int>(islandsToSpawn.size()))].get();
    const eng::Vec2 at = CheckIsland(island, sizeX, sizeY);
    if (at.x == 0 && at.y == 0) continue;
    rep->positionInGrid = at;
    chosen = island;
  }
  if (!chosen) {
    // No place in 200 tries: the boss goes, and its sid is free for a later pass.
    eng::log::warning("BossSpawner: no place for " + eng::log::cut(sid));
    eng::Destroy(copy);
    release();
    return;
  }
  rep->unitIsland = chosen;
  // The parent is set before the local position, since the converted grid position is relative to
  // the island.
  copy->SetParent(chosen->gameObject());
  const eng::Vec2 local = Island::ConvertToWorldDimention(rep->positionInGrid);
  copy->setLocalPosition({local.x, local.y, 0});
  SortSpritesOnIsland(copy, chosen, rep->positionInGrid, invader);
  if (UserController* uc = UserController::instance()) uc->BuyUnit(copy);
  // Adopted only after placement, so a copy discarded above never gets a death handler from here.
  Adopt(invader);
}

eng::Vec2 BossSpawner::CheckIsland(Island* island, int sizeX, int sizeY) {
  if (!island || !island->IsIslandAvailable() || island->cells < 2 || island->rows < 2) return {0, 0};
  // Cells are drawn from 1 upwards: with 10 cells x runs from 1 to 9. A real position therefore
  // cannot be confused with the {0, 0} that reports failure, and an island under two cells either
  // way is refused beforehand.
  const int x = 1 + Draw(island->cells - 1);
  const int y = 1 + Draw(island->rows - 1);
  const eng::Vec2 at{float(x), float(y)};
  WorldManager* world = WorldManager::instance();
  if (!island->IsNormPosition(at, {float(sizeX), float(sizeY)}, false)) return {0, 0};
  // The cell's zone must also be listed in the world's zone data, not just pass the island's own
  // test.
  if (!world || !world->zonesData.ContainsKey(std::to_string(island->GetUnitZoneId(at)))) return {0, 0};
  return at;
}

// The cooldown counts from the moment of death and replaces any earlier one for this sid. The
// freed place can go to another sid at the next pass, while this one waits.
void BossSpawner::SomeUnitDead(int sid) {
  if (!data()) data() = BossSaveData{};
  data()->bossColdawnEndTime[sid] = static_cast<int>(UnixTime::instance()->GetNowTime()) + kCooldown;
  std::erase(spawnUnits, sid);
}

void BossSpawner::VisitFields(eng::FieldVisitor& v) {
  // The visitor works on raw pointers, so the handles are unpacked for it and rebuilt from
  // whatever it leaves in the list. An island already gone comes through as null, which
  // CheckIsland turns down.
  std::vector<Island*> islands;
  for (auto& h : islandsToSpawn) islands.push_back(h.get());
  v.Field("islandsToSpawn", islands);
  islandsToSpawn.clear();
  for (Island* i : islands) islandsToSpawn.emplace_back(i);
  v.Field("timeToRespawn", timeToRespawn);
  v.Field("worldSpawnName", worldSpawnName);
  v.Field("maxUnitsToSpawn", maxUnitsToSpawn);
  v.Field("startLevel", startLevel);
}

}  // namespace sky
