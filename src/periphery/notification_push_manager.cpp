/*
 * Plans the local notifications that arrive while the game is away. Two flows meet in
 * UnitPushManager's timeCrafted: CalculateAll asks the registered units for their due times, keeps
 * one per scene in IslandPushTime and stores the latest for each push type; OnApplicationPause
 * later turns those into delays and hands them to PushManager, along with the reminders and sale
 * announcements. Due times are seconds in 32 bits, delays are milliseconds in 64 bits. In the unit
 * calculation 0 stands for "no time", so it is never recorded as a due time.
 */
#include "periphery/notification_push_manager.h"

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <limits>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "farming/field_tile.h"
#include "save/user_controller.h"
#include "ui/top_panel.h"
#include "units/unit.h"

namespace sky {
namespace {

namespace json = boost::json;

// Built on the first call, so its use does not depend on the order in which files initialise their
// statics. Awake fills it and OnDestroy clears it.
eng::Handle<NotificationPushManager>& plannerHandle() {
  static eng::Handle<NotificationPushManager> h;
  return h;
}

// A start time of the configuration: an integer, or a text holding one.
std::optional<std::int64_t> timeOf(const json::value* v) {
  // The number 1500000000 and the text "1500000000" are both accepted. A missing value, a boolean,
  // an array or an object gives no time.
  if (!v) return std::nullopt;
  if (v->is_int64() || v->is_uint64() || v->is_double()) return eng::json::asInt64(*v);
  if (v->is_string()) return eng::json::parseInt64(std::string_view(v->as_string()));
  return std::nullopt;
}

// Milliseconds from NOW until START, 0 once it has begun.
std::int64_t delayUntil(std::int64_t start, std::int64_t now) { return now < start ? (start - now) * 1000 : 0; }

}  // namespace

// ---- IslandPushTime ----

IslandPushTime* IslandPushTime::instance() { return &eng::Lazy<IslandPushTime>::Get(); }

// Replaces the scene's earlier time for the type, even by a smaller one; a scene met for the first
// time gets its own entry. The scene name is read at the moment of the call, so this has to run
// while the units' scene is the active one.
void IslandPushTime::AddTime(const std::string& type, std::int32_t time) {
  const std::string scene = eng::SceneManager::ActiveSceneName();
  for (auto& [name, t] : times)
    if (name == scene) return t.AddTime(type, time);
  times.emplace_back(scene, PushTimes{}).second.AddTime(type, time);
}

// Position i belongs to the scene at position i of GetAllTypes. The zeros of scenes without the
// type do no harm to the caller, which takes the maximum.
std::vector<std::int32_t> IslandPushTime::GetTimes(const std::string& type) const {
  std::vector<std::int32_t> out;
  out.reserve(times.size());
  for (const auto& [name, t] : times) out.push_back(t.GetTime(type));
  return out;
}

// The strings returned are scene names, not push types, because the entries are keyed by scene.
std::vector<std::string> IslandPushTime::GetAllTypes() const {
  std::vector<std::string> out;
  for (const auto& [name, t] : times) out.push_back(name);
  return out;
}

// ---- The planner ----

NotificationPushManager* NotificationPushManager::instance() { return plannerHandle().get(); }

// The check works through the handle that Awake fills: until the new component's Awake has run,
// another call would build a second object.
NotificationPushManager* NotificationPushManager::Create() {
  if (NotificationPushManager* p = instance()) return p;
  auto* go = eng::GameObject::Create("NotificationPushManager");
  go->DontDestroyOnLoad();
  return go->AddComponent<NotificationPushManager>();
}

void NotificationPushManager::Awake() {
  // The planner that wakes last takes the handle, whether it came from Create or was placed in a
  // scene.
  plannerHandle() = eng::Handle<NotificationPushManager>(this);
  gameObject()->DontDestroyOnLoad();
  PushStateBridgeModel::instance()->UpdatePushesList();
}

void NotificationPushManager::OnDestroy() {
  // A planner replaced by a later one leaves the handle alone, so its end does not unregister its
  // successor.
  if (plannerHandle().get() == this) plannerHandle().reset();
}

std::int64_t NotificationPushManager::Now() {
  // The result is in seconds, which is why the callers multiply a difference by 1000 to get a
  // delay.
  UnixTime* clock = UnixTime::instance();
  return clock ? clock->GetNowTime() : 0;
}

void NotificationPushManager::CalculateAll() {
  // Copied: a unit's time is asked while the catalogue could still grow.
  const std::vector<std::string> types = PushManager::GetPushes();
  for (const std::string& type : types)
    if (const PushArgs* args = PushManager::GetPushArgs(type)) CalculateConcretePushTime(type, *args);
}

// One push covers all islands of the run, so the latest island time wins: with 1000 stored for one
// scene and 1600 for another, timeCrafted gets 1600. An island result of 0 is not stored, and the
// scene's earlier entry then stays as it was.
void NotificationPushManager::CalculateConcretePushTime(const std::string& pushType, const PushArgs& args) {
  const std::int32_t island = CalculatePushTimeInCurrentIsland(pushType, args);
  if (island != 0) IslandPushTime::instance()->AddTime(pushType, island);
  std::int32_t latest = 0;
  for (std::int32_t t : IslandPushTime::instance()->GetTimes(pushType)) latest = std::max(latest, t);
  if (latest != 0) UnitPushManager::instance()->timeCrafted.AddTime(pushType, latest);
}

std::int32_t NotificationPushManager::CalculatePushTimeInCurrentIsland(const std::string& pushType,
                                                                      const PushArgs& args) {
  // No list exists until a unit of this type has registered in the active scene; that counts as no
  // time.
  const ConcreteUnitList* list = UnitPushManager::instance()->GetUnits(args.unitType);
  return list ? CalculateTimeInCurrenteUnitList(*list, pushType, args) : 0;
}

std::int32_t NotificationPushManager::CalculateTimeInCurrenteUnitList(const ConcreteUnitList& list,
                                                                     const std::string& pushType,
                                                                     const PushArgs& args) {
  const PushTypeComparerAlghoritm type = args.typeComparerer.type;
  // The start value must lose against the first real time: the largest integer for MIN, 0 for MAX.
  // It never leaves this method as a result, since without a usable candidate the method returns
  // 0.
  std::int32_t m = type == PushTypeComparerAlghoritm::MIN ? std::numeric_limits<std::int32_t>::max() : 0;
  bool any = false;
  for (const PushUnitEntry& e : list) {
    IPushUnit* push = e.Live();
    std::int32_t candidate = 0;
    if (push) {
      const std::int32_t t = push->CalculateTime(pushType);
      // The best time so far takes part in the comparison, so a candidate is already the new best.
      // Under MIN the times 50, 0, 30 give the candidates 50, 0 and 30: the 0 is skipped below, m
      // goes from 50 to 30, and an idle unit cannot pull the minimum down to 0.
      candidate = CheckCondition(args.typeComparerer.checkCondition, e.unit.get()) ? ChooseRightComparer(type, t, m) : 0;
    }
    if (candidate != 0) {
      any = true;
      m = candidate;
    }
  }
  return any ? m : 0;
}

std::int32_t NotificationPushManager::ChooseRightComparer(PushTypeComparerAlghoritm type, std::int32_t t,
                                                          std::int32_t m) {
  switch (type) {
    case PushTypeComparerAlghoritm::MIN: return std::min(t, m);
    case PushTypeComparerAlghoritm::MAX: return std::max(t, m);
    // A push type without an algorithm gets no time from its units, so the planner does not
    // schedule it by due time.
    case PushTypeComparerAlghoritm::Null: return 0;
  }
  return 0;
}

bool NotificationPushManager::CheckCondition(PushTypeCheckComparer check, const Unit* unit) {
  switch (check) {
    case PushTypeCheckComparer::CUKE:
    case PushTypeCheckComparer::TOMATO: {
      // A null unit or one that is not a field tile fails the cast and is left out, so both crop
      // checks count only tiles whose AnimatedSid matches.
      const auto* field = dynamic_cast<const FieldTile*>(unit);
      return field && field->AnimatedSid == (check == PushTypeCheckComparer::CUKE ? 2 : 3);
    }
    // The bound is exclusive: a capacity of 6 passes, 5 does not.
    case PushTypeCheckComparer::MINING: return unit && unit->capacity > 5;
    case PushTypeCheckComparer::Null: return true;
  }
  return true;
}

std::int32_t NotificationPushManager::ChooseTime(PushTypeComparerAlghoritm algorithm, std::int32_t a,
                                                 std::int32_t b) {
  // Compares two plain times without the special care for 0 in the list calculation: MIN of 40 and
  // 90 is 40, but MIN of 0 and 90 is 0.
  return algorithm == PushTypeComparerAlghoritm::Null ? 0 : ChooseRightComparer(algorithm, a, b);
}

void NotificationPushManager::OnApplicationPause(bool pause) {
  EnablePushes = true;
  // Runs on pause and on return. Cancelling has to come before the planning, or it would remove
  // what was just scheduled; on return it drops the notifications still waiting while the player
  // is back in the game.
  PushManager::CancelClearNotifications();
  if (!pause) return;
  // The callback comes first so that times it changes still enter this planning.
  if (WaitForPush) WaitForPush();
  StartAllPush();
  // A game in the background may be ended without another word: what was planned is on record.
  eng::log::flush();
}

void NotificationPushManager::StartAllPush() {
  StartSixHours();
  StartOneDay();
  StartThreeDays();
  CheckBigSale();
  CheckAllAction();
  // Read once, so the unit pushes below are measured from the same moment.
  const std::int64_t now = Now();
  for (const std::string& type : PushManager::GetPushes()) {
    const std::int64_t due = UnitPushManager::instance()->timeCrafted.GetTime(type);
    if (due <= 0) continue;
    // In 64 bits: a due time weeks ahead would overflow a 32-bit product of seconds and 1000.
    const std::int64_t delay = (due - now) * 1000;
    // With due 600 seconds after now the delay is 600000. A time already reached gives 0 or less
    // and gets no notification.
    if (delay <= 0) continue;
    // StartPush reads the delay back from the catalogue entry, so it has to be stored first. The
    // push may still be dropped there if the player switched its category off.
    PushManager::SetDelay(type, delay);
    PushManager::StartPush(type);
  }
}

void NotificationPushManager::CheckBigSale() {
  // Without the top panel the big sale counts as not started.
  if (TopPanel* panel = TopPanel::instance(); panel && panel->IsBigSaleStarted()) return;
  const json::value* money = App::GetJsonData("money");
  // Only the first entry of the section is looked at; a missing, empty or non-array section leaves
  // no start time and nothing is planned.
  const json::value* first = money && money->is_array() && !money->as_array().empty() ? &money->as_array()[0] : nullptr;
  const auto start = timeOf(first ? eng::json::find(*first, "date_from") : nullptr);
  if (!start) return;
  const std::int64_t delay = delayUntil(*start, Now());
  if (delay > 0) PushManager::BigSalePushMessage(delay);
}

void NotificationPushManager::CheckAllAction() {
  CheckConcreteSales("sales", &PushManager::SalesPushMessage);
  CheckConcreteSales("bulks", &PushManager::BulksPushMessage);
  // Unlike the two sections before it, this one brings its own texts, so its builder uses the two
  // string arguments.
  CheckConcreteSales("bigsale", &PushManager::ThematicSalesPushMessage);
}

void NotificationPushManager::CheckConcreteSales(const std::string& section,
                                                 void (*builder)(std::int64_t, const std::string&,
                                                                 const std::string&)) {
  const json::value* offers = App::GetJsonData(section);
  if (!offers || !offers->is_object()) return;
  std::vector<std::string> ids;
  for (const auto& [id, offer] : offers->as_object()) ids.emplace_back(id);
  for (const std::string& id : ids) {
    if (!CheckThematicSalesCondition(section, id)) continue;
    const std::int64_t delay = CalculateBigSaleStarted(section, id);
    if (section != "bigsale") {
      // A delay of 0, for an offer already begun or without a readable start, is passed on too;
      // the builders themselves drop it.
      builder(delay, "", "");
      continue;
    }
    const json::value& offer = offers->as_object().at(id);
    const json::value* body = eng::json::find(offer, "body");
    const json::value* shortBody = eng::json::find(offer, "shortBody");
    // Both values are keys that the builder has localised, not finished texts. An offer with just
    // one of them is skipped.
    if (body && shortBody) builder(delay, eng::json::asString(*body), eng::json::asString(*shortBody));
  }
}

bool NotificationPushManager::CheckThematicSalesCondition(const std::string& section, const std::string& id) {
  const json::value* offers = App::GetJsonData(section);
  const json::value* offer = offers ? eng::json::find(*offers, id) : nullptr;
  if (!offer) {
    eng::log::warning("Missing bigSale with ID:" + id);
    return false;
  }
  const json::value* enabled = eng::json::find(*offer, "enabled");
  // Compared as text, so an offer without the field or with any other value is off.
  if (!enabled || eng::json::asString(*enabled) != "1") return false;
  // Without the player state the level is not known: the offer is not announced.
  UserController* uc = UserController::instance();
  if (!uc) return false;
  int required = LVL_REQUARED_DEFAULT;
  if (const json::value* unlock = eng::json::find(*offer, "unlock");
      unlock && json::serialize(*unlock).find("level") != std::string::npos) {
    const json::value* level = eng::json::find(*unlock, "level");
    const auto parsed = timeOf(level);
    if (parsed)
      required = static_cast<int>(*parsed);
    else
      eng::log::warning("Offer " + id + " of " + section + ": its unlock level is no number; level " +
                        std::to_string(LVL_REQUARED_DEFAULT) + " is taken");
  }
  return uc->userLevel >= required;
}

// Returns milliseconds until the offer's start, not a yes or no. An offer 90 seconds ahead gives
// 90000; one already begun, or one without a readable time, gives 0.
std::int64_t NotificationPushManager::CalculateBigSaleStarted(const std::string& section, const std::string& id) {
  const json::value* offers = App::GetJsonData(section);
  const json::value* offer = offers ? eng::json::find(*offers, id) : nullptr;
  const auto start = timeOf(offer ? eng::json::find(*offer, "time") : nullptr);
  return start ? delayUntil(*start, Now()) : 0;
}

// The time is a delay in milliseconds, passed on unchanged. These pushes carry fixed texts and do
// not consult the player's category switches.
void NotificationPushManager::StartConcretePush(PushType type, std::int64_t time) {
  switch (type) {
    case PushType::HarvestComplete: return PushManager::HarvestComplete(time);
    case PushType::NectarIsFull: return PushManager::NectarIsFull(time);
    case PushType::PontComplete: return PushManager::PontComplete(time);
    case PushType::AllAnimalsCompleteProduct: return PushManager::AllAnimalsCompleteProduct(time);
    case PushType::MineComplete: return PushManager::MineComplete(time);
    case PushType::InstanceComplete: return PushManager::InstanceComplete(time);
    case PushType::BigSaleStart: return PushManager::BigSaleStart(time);
    case PushType::GoldenDecorComplete: return PushManager::GoldenDecorComplete(time);
    case PushType::Random:
    case PushType::Null: return;
  }
}

// Sends the one-day reminder three times, after 10, 20 and 40 seconds, with vibration patterns 1,
// 2 and 3.
void NotificationPushManager::StartTenSeconds() {
  PushManager::RandomPushOneDayVibro1(10000);
  PushManager::RandomPushOneDayVibro2(20000);
  PushManager::RandomPushOneDayVibro3(40000);
}

}  // namespace sky
