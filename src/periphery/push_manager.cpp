/*
 * Keeps the catalogue of unit pushes and the register of units behind them, and passes finished
 * notifications to the platform. Units enter through UnitPushManager, sorted by scene and then by
 * unit type, and each registration or removal makes the planner recalculate. The planner later
 * sets a delay on a catalogue entry and calls StartPush, which asks PushStateBridgeModel for the
 * player's switches. Fixed-text pushes skip the catalogue and the switches; both routes end in
 * handOver, where the id and title are given.
 */
#include "periphery/push_manager.h"

#include <algorithm>

#include "core/locale.h"
#include "engine/log.h"
#include "engine/platform/notifications.h"
#include "engine/platform/platform.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "periphery/notification_push_manager.h"
#include "units/unit.h"

namespace sky {
namespace {

// The catalogue and the hand-over count of the run.
struct PushCatalogue {
  // Kept in registration order with one entry per type, since AddPush refuses a type already
  // there.
  std::vector<std::pair<std::string, PushArgs>> pushDelegates;
  // Raised before use, so the first notification gets id 1. Cancelling does not set it back, so an
  // id is not given out again by later planning in the run.
  int maxID = 0;
  // The initial text doubles as the mark that the title has not been looked up yet.
  std::string gameName = "Default";
};
PushCatalogue& catalogue() { return eng::Lazy<PushCatalogue>::Get(); }

// The pointer leads into the vector and is valid only until the next AddPush, which may move the
// entries.
PushArgs* findPush(const std::string& type) {
  for (auto& [t, args] : catalogue().pushDelegates)
    if (t == type) return &args;
  return nullptr;
}

const char* algorithmName(PushTypeComparerAlghoritm a) {
  switch (a) {
    case PushTypeComparerAlghoritm::MAX: return "MAX";
    case PushTypeComparerAlghoritm::MIN: return "MIN";
    case PushTypeComparerAlghoritm::Null: return "NULL";
  }
  // Reached only by a number outside the enum, for instance one cast from data.
  return "NULL";
}

const char* checkName(PushTypeCheckComparer c) {
  switch (c) {
    case PushTypeCheckComparer::MINING: return "MINING";
    case PushTypeCheckComparer::CUKE: return "CUKE";
    case PushTypeCheckComparer::TOMATO: return "TOMATO";
    case PushTypeCheckComparer::Null: return "NULL";
  }
  return "NULL";
}

// A notification of no unit, its texts localised now.
PushArgs fixedPush(const char* bodyKey, const char* shortKey, std::int64_t delay) {
  PushArgs a;
  // The texts are fixed in the language current at this call; a notification already scheduled
  // does not follow a later change.
  a.body = Locale::e_(bodyKey);
  a.shortBody = Locale::e_(shortKey);
  a.delay = delay;
  a.typeComparerer = {PushTypeComparerAlghoritm::Null, PushTypeCheckComparer::Null};
  return a;
}

// Declared ahead because send, just below, calls it before its definition.
void handOver(const PushArgs& args, int vibration);

// A notification of fixed texts.
void send(const char* bodyKey, const char* shortKey, std::int64_t delay, int vibration = 0) {
  handOver(fixedPush(bodyKey, shortKey, delay), vibration);
}

void handOver(const PushArgs& args, int vibration) {
  PushCatalogue& c = catalogue();
  // The title is looked up when the first notification goes out and then kept for the run.
  if (c.gameName == "Default") c.gameName = Locale::e_("flash:1455547306133");
  ++c.maxID;
  eng::platform::LocalNotification n;
  n.id = c.maxID;
  n.title = c.gameName;
  n.body = args.body;
  n.shortBody = args.shortBody;
  // Milliseconds become fractional seconds here: 1500 is scheduled as 1.5, while the log line
  // shows the whole second 1.
  n.delaySeconds = static_cast<double>(args.delay) / 1000.0;
  n.vibrationPattern = vibration;
  eng::log::info("Local notification " + std::to_string(n.id) + " in " + std::to_string(args.delay / 1000) +
                 " s: " + args.body);
  eng::Platform::Notifications().Schedule(n);
}

// The return type follows the constness of the list. The expression with front() is only used for
// its type and not run, so an empty list is fine. The pointer is valid until the list grows or
// loses an element.
template <class List>
auto findType(List& list, const std::string& type) -> decltype(&list.front().second) {
  for (auto& [t, v] : list)
    if (t == type) return &v;
  return nullptr;
}

}  // namespace

// ---- Texts ----

std::string PushTypeComparer::ToString() const {
  return std::string("alghoritm:") + algorithmName(type) + " comparer:" + checkName(checkCondition);
}

std::string PushArgs::ToString() const {
  return "body:" + body + " shortBody:" + shortBody + " delay:" + std::to_string(delay) +
         " typeComparer:" + typeComparerer.ToString() + " unitType:" + unitType;
}

// ---- PushTimes ----

void PushTimes::AddTime(const std::string& pushType, std::int32_t time) {
  // The last time written wins, even when it is earlier than the stored one; any maximum has to be
  // taken by the caller, as the planner does.
  if (std::int32_t* t = findType(_times, pushType))
    *t = time;
  else
    _times.emplace_back(pushType, time);
}

std::int32_t PushTimes::GetTime(const std::string& type) const {
  for (const auto& [t, v] : _times)
    if (t == type) return v;
  // An unknown type reads like a reset one, and the planner passes over both because it skips due
  // times of 0 or less.
  return 0;
}

void PushTimes::ResetTime(const std::string& type) {
  // The entry stays with time 0, so GetAllPushTypes still lists it; a type never added is not
  // created.
  if (std::int32_t* t = findType(_times, type)) *t = 0;
}

std::vector<std::string> PushTimes::GetAllPushTypes() const {
  std::vector<std::string> out;
  for (const auto& [t, v] : _times) out.push_back(t);
  return out;
}

// ---- ConcreteUnitList ----

void ConcreteUnitList::AddGOToList(eng::GameObject* go) {
  // The units of an island left and visited again would otherwise pile up behind the live ones.
  CheckNull();
  // An object already listed is not added again, so repeated registration leaves one entry.
  if (!go || CheckGO(go)) return;
  IPushUnit* push = go->GetComponent<IPushUnit>();
  // IPushUnit is an interface, and the handle needs the engine component behind it. The raw push
  // pointer stored in the entry cannot tell when the component is gone; the handle beside it can.
  // A null push casts to null and is caught by the next test.
  auto* part = dynamic_cast<eng::Component*>(push);
  if (!push || !part) return;
  goList.push_back({eng::Handle<eng::GameObject>(go), eng::Handle<eng::Component>(part),
                    eng::Handle<Unit>(go->GetComponent<Unit>()), push});
}

void ConcreteUnitList::DeleteGOFromList(eng::GameObject* go) {
  // Entries whose object is gone hold a null handle, so searching for null would match and erase
  // one of those.
  if (!go) return;
  // Removing the first match is enough, since AddGOToList keeps one entry per object.
  auto it = std::find_if(goList.begin(), goList.end(), [go](const PushUnitEntry& e) { return e.go.get() == go; });
  if (it != goList.end()) goList.erase(it);
}

void ConcreteUnitList::DeleteGOFromList(int index) {
  // An index outside 0 to Count() - 1 is ignored. Later entries move down by one, so a caller
  // deleting several must go from the back.
  if (index >= 0 && index < Count()) goList.erase(goList.begin() + index);
}

bool ConcreteUnitList::CheckGO(const eng::GameObject* go) const {
  // Null is refused for the same reason as in DeleteGOFromList: it would match an entry whose
  // object is gone.
  return go && std::any_of(goList.begin(), goList.end(), [go](const PushUnitEntry& e) { return e.go.get() == go; });
}

eng::GameObject* ConcreteUnitList::GetGOFromList(int index) const {
  return index >= 0 && index < Count() ? goList[static_cast<std::size_t>(index)].go.get() : nullptr;
}

void ConcreteUnitList::CheckNull() {
  std::erase_if(goList, [](const PushUnitEntry& e) { return !e.go; });
}

// ---- ConcreteIslandUnitDic ----

void ConcreteIslandUnitDic::AddGO(eng::GameObject* go) {
  IPushUnit* push = go ? go->GetComponent<IPushUnit>() : nullptr;
  if (push) AddGO(go, push->GetUnitType());
}

void ConcreteIslandUnitDic::AddGO(eng::GameObject* go, const std::string& type) {
  // Empty types are refused because GetGO uses the empty string to say "not registered".
  if (!go || type.empty()) return;
  ConcreteUnitList* list = GetConcreteUnitList(type);
  // The pointer into the new element is used at once, before another type can be added and move
  // the lists.
  if (!list) list = &unitObjectsDic.emplace_back(type, ConcreteUnitList{}).second;
  list->AddGOToList(go);
}

void ConcreteIslandUnitDic::DeleteGO(eng::GameObject* go) {
  IPushUnit* push = go ? go->GetComponent<IPushUnit>() : nullptr;
  // Searches the list of the type the unit reports now. If that type has changed since
  // registration, CheckNewTypeGO has to run first, or the entry stays in the old list.
  if (push) DeleteGO(go, push->GetUnitType());
}

void ConcreteIslandUnitDic::DeleteGO(eng::GameObject* go, const std::string& type) {
  if (ConcreteUnitList* list = go ? GetConcreteUnitList(type) : nullptr) list->DeleteGOFromList(go);
}

ConcreteUnitList* ConcreteIslandUnitDic::GetConcreteUnitList(const std::string& type) {
  return findType(unitObjectsDic, type);
}

// Returns the type under which the object is filed, not the object. This can differ from what the
// unit reports after its type has changed.
std::string ConcreteIslandUnitDic::GetGO(const eng::GameObject* go) const {
  for (const auto& [type, list] : unitObjectsDic)
    if (list.CheckGO(go)) return type;
  return "";
}

bool ConcreteIslandUnitDic::CheckGO(const eng::GameObject* go) const { return !GetGO(go).empty(); }

void ConcreteIslandUnitDic::ChangeType(const std::string& unitPrevType, const std::string& unitNewType,
                                       eng::GameObject* go) {
  // Removed before it is added, so the unit never counts in two lists. With an empty new type it
  // is only removed.
  DeleteGO(go, unitPrevType);
  AddGO(go, unitNewType);
}

void ConcreteIslandUnitDic::CheckNewTypeGO(eng::GameObject* go) {
  IPushUnit* push = go ? go->GetComponent<IPushUnit>() : nullptr;
  if (!push) return;
  const std::string stored = GetGO(go);
  const std::string now = push->GetUnitType();
  // An object that was never registered stays unregistered; this only moves one already filed
  // under another type.
  if (!stored.empty() && stored != now) ChangeType(stored, now, go);
}

void ConcreteIslandUnitDic::CheckNull() {
  for (auto& [type, list] : unitObjectsDic) list.CheckNull();
}

// ---- UnitPushManager ----

UnitPushManager* UnitPushManager::instance() { return &eng::Lazy<UnitPushManager>::Get(); }

ConcreteIslandUnitDic* UnitPushManager::Island(const std::string& sceneName) {
  return findType(unitObjectsDic, sceneName);
}

void UnitPushManager::AddUnit(eng::GameObject* go) {
  // Units are filed under the scene active at the call, which is also where GetUnits and
  // DeleteUnit look.
  const std::string scene = eng::SceneManager::ActiveSceneName();
  ConcreteIslandUnitDic* island = Island(scene);
  if (!island) island = &unitObjectsDic.emplace_back(scene, ConcreteIslandUnitDic{}).second;
  island->AddGO(go);
  // Before the planner exists the unit is only filed; its time enters with the first calculation
  // afterwards.
  if (NotificationPushManager* planner = NotificationPushManager::instance()) planner->CalculateAll();
}

void UnitPushManager::DeleteUnit(eng::GameObject* go) {
  if (ConcreteIslandUnitDic* island = Island(eng::SceneManager::ActiveSceneName())) island->DeleteGO(go);
  // Runs even if nothing was removed.
  if (NotificationPushManager* planner = NotificationPushManager::instance()) planner->CalculateAll();
}

ConcreteUnitList* UnitPushManager::GetUnits(const std::string& type) {
  ConcreteIslandUnitDic* island = Island(eng::SceneManager::ActiveSceneName());
  // Null until a unit of the type has registered in the active scene; the planner treats that as
  // no time.
  return island ? island->GetConcreteUnitList(type) : nullptr;
}

void UnitPushManager::ResetTime(const std::string& type) { timeCrafted.ResetTime(type); }

// ---- PushStateBridgeModel ----

PushStateBridgeModel* PushStateBridgeModel::instance() { return &eng::Lazy<PushStateBridgeModel>::Get(); }

void PushStateBridgeModel::ReadFromSavePushes() {
  // Emptied first, so reading the settings again does not list a key twice and drops categories
  // switched back on.
  disabledPushTypes.clear();
  // A key never saved reads as 1, so a category is on until a value below 1 is stored for it.
  for (const char* key : {kAnimalKey, kGoldenKey, kFieldsKey, kPetsKey})
    if (eng::Prefs::GetInt(key, 1) < 1) disabledPushTypes.emplace_back(key);
}

const char* PushStateBridgeModel::CategoryOf(const std::string& unitType) {
  static const struct {
    const char* unitType;
    const char* key;
  } table[] = {
      {"Animal", kAnimalKey},    {"Golden", kGoldenKey},    {"Walkgolden", kGoldenKey}, {"Instance", kGoldenKey},
      {"Mining", kFieldsKey},    {"FieldTile", kFieldsKey}, {"Field", kFieldsKey},      {"MegaField", kFieldsKey},
      {"Pet", kPetsKey},
  };
  // The match is exact and case-sensitive. Several unit types share one switch: turning off
  // kGoldenKey silences Golden, Walkgolden and Instance together.
  for (const auto& row : table)
    if (unitType == row.unitType) return row.key;
  return nullptr;
}

bool PushStateBridgeModel::CheckPushesType(const std::string& unitType) const {
  const char* key = CategoryOf(unitType);
  // A unit type outside the table has no switch and is therefore let through.
  return !key || std::find(disabledPushTypes.begin(), disabledPushTypes.end(), key) == disabledPushTypes.end();
}

// ---- PushManager ----

void PushManager::AddPush(const std::string& pushType, const PushArgs& pushEvent) {
  // The first registration wins, so units of the same kind may register their push repeatedly
  // without resetting the delay stored in it.
  if (findPush(pushType)) return;
  catalogue().pushDelegates.emplace_back(pushType, pushEvent);
}

std::vector<std::string> PushManager::GetPushes() {
  std::vector<std::string> out;
  for (const auto& [t, args] : catalogue().pushDelegates) out.push_back(t);
  return out;
}

const PushArgs* PushManager::GetPushArgs(const std::string& type) { return findPush(type); }

void PushManager::SetDelay(const std::string& type, std::int64_t delay) {
  // The delay stays in the catalogue entry until it is set again, so it should be set right before
  // StartPush.
  if (PushArgs* a = findPush(type)) a->delay = delay;
}

void PushManager::StartPush(const std::string& type) {
  const PushArgs* a = findPush(type);
  // The player's switches are asked here and not in DefaultPush, so calling DefaultPush directly
  // goes around them. An unknown type does nothing.
  if (a && PushStateBridgeModel::instance()->CheckPushesType(a->unitType)) DefaultPush(*a);
}

// The second argument is the vibration pattern number handed to the platform; 0 is what ordinary
// pushes use.
void PushManager::DefaultPush(const PushArgs& args) { handOver(args, 0); }
void PushManager::DefaultPushVibro1(const PushArgs& args) { handOver(args, 1); }
void PushManager::DefaultPushVibro2(const PushArgs& args) { handOver(args, 2); }
void PushManager::DefaultPushVibro3(const PushArgs& args) { handOver(args, 3); }

void PushManager::CancelClearNotifications() { eng::Platform::Notifications().CancelAll(); }
void PushManager::ResetAppBadgeIcon() { eng::Platform::Notifications().SetBadgeNumber(0); }

int PushManager::maxID() { return catalogue().maxID; }
// Reads "Default" until the first notification has been handed over.
const std::string& PushManager::gameName() { return catalogue().gameName; }

// Both strings are locale keys that fixedPush resolves. The delay is in milliseconds and is passed
// on without a check, so the caller decides whether a push is due at all.
void PushManager::RandomPushSixHours(std::int64_t delay) { send("flash:1455530768959", "flash:1455533351971", delay); }
void PushManager::RandomPushOneDay(std::int64_t delay) { send("flash:1455530799670", "flash:1455533405270", delay); }
void PushManager::RandomPushThreeDays(std::int64_t delay) { send("flash:1455531057407", "flash:1455533436645", delay); }
void PushManager::RandomPushOneDayVibro1(std::int64_t delay) {
  send("flash:1455530799670", "flash:1455533405270", delay, 1);
}
void PushManager::RandomPushOneDayVibro2(std::int64_t delay) {
  send("flash:1455530799670", "flash:1455533405270", delay, 2);
}
void PushManager::RandomPushOneDayVibro3(std::int64_t delay) {
  send("flash:1455530799670", "flash:1455533405270", delay, 3);
}
void PushManager::BigSalePushMessage(std::int64_t delay) { send("flash:1455621018969", "flash:1455637261295", delay); }
// The two unnamed strings are unused; they keep the signature that CheckConcreteSales expects of
// its builders. A delay of 0 means the sale has begun or has no known start, so nothing is
// announced.
void PushManager::SalesPushMessage(std::int64_t delay, const std::string&, const std::string&) {
  if (delay != 0) send("flash:1455621042687", "flash:1455637296501", delay);
}
void PushManager::BulksPushMessage(std::int64_t delay, const std::string&, const std::string&) {
  if (delay != 0) send("flash:1455621157423", "flash:1455637387553", delay);
}
void PushManager::ThematicSalesPushMessage(std::int64_t delay, const std::string& body, const std::string& shortBody) {
  if (delay == 0) return;
  // The configured strings go through the locale lookup as keys, and the log line below shows the
  // resolved texts.
  const PushArgs a = fixedPush(body.c_str(), shortBody.c_str(), delay);
  eng::log::info("ThematicSalesPushMessage:" + std::to_string(delay) + " Body:" + a.body + " ShortBody:" + a.shortBody);
  DefaultPush(a);
}
void PushManager::PrimeTimeStartPushMessage(std::int64_t delay) {
  // Negative delays are refused as well as 0, and the same key serves as long and short text.
  if (delay > 0) send("flash:1498572040161", "flash:1498572040161", delay);
}

// The fixed texts of the unit kinds are those their registered templates carry.
void PushManager::HarvestComplete(std::int64_t delay) { send("flash:1455530173483", "flash:1455533228961", delay); }
void PushManager::NectarIsFull(std::int64_t delay) { send("flash:1455530224529", "flash:1455533252668", delay); }
void PushManager::PontComplete(std::int64_t delay) { send("flash:1455530622878", "flash:1455533279798", delay); }
void PushManager::AllAnimalsCompleteProduct(std::int64_t delay) { send("flash:1455530703398", "flash:1455533314347", delay); }
// Uses the same two texts as NectarIsFull, so a change to those keys affects both.
void PushManager::MineComplete(std::int64_t delay) { send("flash:1455530224529", "flash:1455533252668", delay); }
void PushManager::InstanceComplete(std::int64_t delay) { send("flash:1455530731996", "flash:1455533339018", delay); }
// Shares its text with the announcement planned by CheckBigSale, so the two cannot drift apart.
void PushManager::BigSaleStart(std::int64_t delay) { BigSalePushMessage(delay); }
void PushManager::GoldenDecorComplete(std::int64_t delay) { send("flash:1455637051866", "flash:1455637246280", delay); }

}  // namespace sky
