/*
 * Drives the timed mission event, from loading its data and saved progress to paying rewards and
 * rolling material drops. Init must read the save before it builds the missions, because
 * LoadEventData uses up the saved option list. From then on Tick looks once a second and starts,
 * renews or ends the event, while CompleteMission handles a finished mission and CheckAction feeds
 * the drops. They all work on the same state: isActiveEvent for the event, and
 * completedMissionsIndex, isComplete and coldawnFinishTime for the current round. SaveRecord turns
 * that state back into the record that is stored.
 */
#include "events/event_system_manager.h"
#include "events/event_island.h"
#include "events/event_island_manager.h"
#include "events/everyday_bonus.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <limits>
#include <random>
#include <set>

#include "core/app.h"
#include "core/locale.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/ui/label.h"
#include "events/event_icon_manager.h"
#include "events/event_shop.h"
#include "events/farm_contest_manager.h"
#include "events/game_rating_manager.h"
#include "events/event_system_window.h"
#include "offers/actions_stock.h"
#include "offers/sales_manager.h"
#include "periphery/statistics_collector.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "shop/unique_shop_window.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/top_panel.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/unit.h"

namespace sky {
namespace json = boost::json;

namespace {

constexpr std::int64_t kEventDaySeconds = 86400;
constexpr const char* kEventDaysKey = "flash:1382952379727";

// A whole number may arrive from JSON as signed, unsigned or floating, and all three forms are
// taken: 5 and 5.0 both give 5, while 5.5 and text give nothing.
std::optional<std::int64_t> SavedWhole(const json::value& v) {
  if (v.is_int64()) return v.get_int64();
  if (v.is_uint64() && v.get_uint64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return static_cast<std::int64_t>(v.get_uint64());
  // The bound stays below 2^53, about 9.007e15, up to which a double holds each whole number
  // exactly. It also turns away infinity and keeps the cast within the range of int64.
  if (v.is_double() && std::trunc(v.get_double()) == v.get_double() && std::fabs(v.get_double()) < 9e15)
    return static_cast<std::int64_t>(v.get_double());
  return std::nullopt;
}

std::optional<int> SavedInt32(const json::value& v) {
  const auto n = SavedWhole(v);
  // The range is tested before narrowing, so 3000000000 is refused instead of turning into some
  // other int.
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*n);
}

// One bad element refuses the whole list. Leaving it out would shift the later ones, and
// missionsRandomIndex is read by position, so missions would get each other's options.
std::optional<std::vector<int>> SavedInts(const json::value* v) {
  if (!v || !v->is_array()) return std::nullopt;
  std::vector<int> out;
  for (const json::value& e : v->get_array()) {
    const auto n = SavedInt32(e);
    if (!n) return std::nullopt;
    out.push_back(*n);
  }
  return out;
}

json::array IntsJson(const std::vector<int>& list) {
  json::array a;
  for (int n : list) a.push_back(n);
  return a;
}

std::string Lower(std::string s) {
  // The character goes in as unsigned because tolower is undefined for negative values other than
  // EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Only x and y follow the camera; z is 0 in either case. Without a main camera the point is (0, 2,
// 0).
eng::Vec3 AboveCamera() {
  eng::Vec3 p{};
  if (const eng::Camera* cam = eng::Camera::main()) p = cam->gameObject()->position();
  return {p.x, p.y + 2, 0};
}

}  // namespace

// ---- EventSaveData ----

json::value EventSaveData::ToJson() const {
  // A missing map is written as null, which FromJson reads back as no map, so it stays distinct
  // from an empty one. JSON keys are text, so mission 3 is stored under "3".
  json::value counts = nullptr;
  if (missionsCompleteCount) {
    json::object o;
    for (const auto& [index, count] : *missionsCompleteCount) o[std::to_string(index)] = count;
    counts = std::move(o);
  }
  return json::object{{"coldawnFinishTime", coldawnFinishTime},
                      {"ID", ID},
                      {"completedMissionsIndex", IntsJson(completedMissionsIndex)},
                      {"missionsRandomIndex", IntsJson(missionsRandomIndex)},
                      {"missionsCompleteCount", std::move(counts)},
                      {"isComplete", isComplete}};
}

// Takes the record whole or not at all: a field that is missing or of the wrong kind gives
// nullopt, so no half-read progress reaches the manager. Only missionsCompleteCount may be absent
// or null.
std::optional<EventSaveData> EventSaveData::FromJson(const json::value& v) {
  if (!v.is_object()) return std::nullopt;
  const json::object& o = v.get_object();
  EventSaveData d;
  const json::value* cooldown = o.if_contains("coldawnFinishTime");
  const json::value* id = o.if_contains("ID");
  const json::value* complete = o.if_contains("isComplete");
  if (!cooldown || !id || !complete) return std::nullopt;
  const auto c = SavedWhole(*cooldown);
  const auto i = SavedInt32(*id);
  const auto done = SavedInt32(*complete);
  auto missions = SavedInts(o.if_contains("completedMissionsIndex"));
  auto options = SavedInts(o.if_contains("missionsRandomIndex"));
  if (!c || !i || !done || !missions || !options) return std::nullopt;
  d.coldawnFinishTime = *c;
  d.ID = *i;
  d.isComplete = *done;
  d.completedMissionsIndex = std::move(*missions);
  d.missionsRandomIndex = std::move(*options);
  if (const json::value* counts = o.if_contains("missionsCompleteCount"); counts && !counts->is_null()) {
    if (!counts->is_object()) return std::nullopt;
    std::map<int, int> m;
    for (const auto& [key, value] : counts->get_object()) {
      // A key that is not a number is replaced by the largest int64, which SavedInt32 refuses as
      // too big for an int. So one such key rejects the record, while "3" gives index 3.
      const auto index = SavedInt32(json::value(eng::json::parseInt64(key).value_or(std::numeric_limits<std::int64_t>::max())));
      const auto n = SavedInt32(value);
      if (!index || !n) return std::nullopt;
      m[*index] = *n;
    }
    d.missionsCompleteCount = std::move(m);
  }
  return d;
}

// ---- EventSystemManager ----

EventSystemManager* EventSystemManager::instance() {
  return eng::SceneInstance<EventSystemManager>::GetOrCreate("EventSystemManager");
}

std::int64_t EventSystemManager::Now() { return UnixTime::CurrentTime(); }

// Both ends can be drawn, and lo must not exceed hi. When the random hook is set it replaces the
// generator entirely, so it has to keep to the same range.
int EventSystemManager::Draw(int lo, int hi) {
  if (random) return random(lo, hi);
  // A source of its own: the event's draws leave the looks' and strolls' sequence alone.
  static std::mt19937 own{std::random_device{}()};
  return std::uniform_int_distribution<int>(lo, hi)(own);
}

void EventSystemManager::Init() {
  rewardSidAndCount.clear();
  eventData = EventDataAsset::Load();
  CheckDate();
  if (!eventData) return;
  LoadEventSaveData();
  LoadEventData();
}

void EventSystemManager::CheckDate() {
  if (!eventData) return;
  startTime = eventData->androidStartTime;
  endTime = eventData->androidEndTime;
  // A repeated Init refreshes the dates but does not start a second loop.
  if (!tick_) tick_ = StartCoroutine(Tick(), "Tick");
}

// Restores progress only from a readable record of the same event; each early return leaves the
// members as they were. An accepted record stays in eventSaveData just until LoadEventData has
// taken the options from it.
void EventSystemManager::LoadEventSaveData() {
  const UserController* uc = UserController::instance();
  if (!uc || !eventData) return;
  const json::value& user = const_cast<UserController*>(uc)->userJsonFile();
  const json::value* saved = user.is_object() ? user.get_object().if_contains("event") : nullptr;
  if (!saved) return;
  std::optional<EventSaveData> record = EventSaveData::FromJson(*saved);
  if (!record) {
    eng::log::warning("EventSystemManager: the saved \"event\" cannot be read; the event starts afresh");
    return;
  }
  if (record->ID != eventData->ID) {
    eng::log::info("EventSystemManager: the saved \"event\" belongs to event " + std::to_string(record->ID) +
                   "; event " + std::to_string(eventData->ID) + " starts afresh");
    return;
  }
  // A done index outside the missions, or a repeated one, would let the final reward come early.
  const int count = static_cast<int>(eventData->requestData.size());
  std::vector<int> done;
  std::set<int> seen;
  for (int index : record->completedMissionsIndex) {
    // With three missions a saved list of 0, 0, 5, 2 is kept as 0, 2: the second 0 is a repeat and
    // 5 is out of range.
    if (index < 0 || index >= count || !seen.insert(index).second) {
      eng::log::warning("EventSystemManager: the saved done mission " + std::to_string(index) + " is dropped");
      continue;
    }
    done.push_back(index);
  }
  completedMissionsIndex = std::move(done);
  coldawnFinishTime = record->coldawnFinishTime;
  isComplete = record->isComplete == 1;
  missonsCompleteCount = record->missionsCompleteCount;
  eventSaveData = std::move(record);
}

void EventSystemManager::LoadEventData() {
  missions.clear();
  if (!eventData) return;
  // An empty saved list is treated as none. SaveRecord writes one when a round is finished, since
  // CheckComplete has emptied missions by then.
  const std::vector<int>* saved =
      eventSaveData && !eventSaveData->missionsRandomIndex.empty() ? &eventSaveData->missionsRandomIndex : nullptr;
  const auto draw = [this](int n) { return Draw(0, n - 1); };
  for (int i = 0; i < static_cast<int>(eventData->requestData.size()); ++i) {
    // A saved list shorter than the missions, or an index that is not an option, draws the option.
    int option = EventDataAsset::kRandomOption;
    if (saved && i < static_cast<int>(saved->size())) option = (*saved)[static_cast<std::size_t>(i)];
    if (EventRequestData* m = eventData->GetEventMission(i, option, draw)) missions.push_back(m);
  }
  // The record is used once. If it stayed, the next call would bring back the same options instead
  // of drawing new ones.
  eventSaveData.reset();
}

eng::Routine EventSystemManager::Tick() {
  // The first check comes once the scene's start has read the save.
  co_await eng::Wait(0);
  for (;;) {
    if (isActiveEvent) {
      TimeToEndShow();
      if (isComplete && coldawnFinishTime < Now()) {
        ResetCycle();
        if (TopPanel* panel = TopPanel::instance()) panel->UpdateEventSystemIcon();
      }
      // A running event ends only once the time is past endTime, while a start needs it to be
      // before, so in that very second neither happens.
      if (endTime < Now()) EndEvent();
      // hasOneTimeComplete must be tested before CheckComplete here and in the start branch below.
      // For a one-time event the call merely compares counts, but for a renewing one it can close
      // the round and pay the final reward.
      if (eventData && eventData->hasOneTimeComplete && !completedMissionsIndex.empty() && CheckComplete()) EndEvent();
    } else if (startTime < Now() && Now() < endTime) {
      if (!(eventData && eventData->hasOneTimeComplete && CheckComplete())) StartEvent();
    }
    co_await eng::Wait(1.0);
  }
}

void EventSystemManager::ResetCycle() {
  coldawnFinishTime = 0;
  isComplete = false;
  // Dropped before LoadEventData, so the new round draws its options instead of taking over saved
  // ones.
  eventSaveData.reset();
  completedMissionsIndex.clear();
  LoadEventData();
}

// When a condition fails, isActiveEvent stays false and Tick tries again a second later. A player
// who reaches needLevel during the event therefore gets it without a restart.
void EventSystemManager::StartEvent() {
  const UserController* uc = UserController::instance();
  if (!eventData || !uc || uc->userLevel < eventData->needLevel || App::InFriendWorld() ||
      eng::SceneManager::ActiveSceneName() != kHomeScene)
    return;
  // Raised before the icon and the listeners are told, so a check made during those calls already
  // sees the event running.
  isActiveEvent = true;
  EventIconManager* icon = EventIconManager::instance();
  const eng::Handle<EventSystemManager> self(this);
  icon->Initialization(
      endTime, [self] { return self && self->IsActiveEvent(); },
      [self] {
        if (self) self->ShowWindow();
      });
  icon->SetSprite(eventData->iconSpriteName);
  onEventEndOrStart()();
  // A first claim leaves the button hidden; the panel shows it now, or once the open windows close,
  // rather than after some later window.
  if (TopPanel* panel = TopPanel::instance()) panel->KostulUpdate();
  // The token prevents a double subscription, and EndEvent clears it so that a later start can
  // subscribe again. The direct call that follows sets the icon's mark without waiting for the
  // stock to change.
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add({this, "OnStockUpdate"}, [this] { OnStockUpdate(); });
  OnStockUpdate();
}

// The flag falls before the listeners run, so they see the event as over. Progress is not touched,
// and SaveRecord can still write it afterwards.
void EventSystemManager::EndEvent() {
  isActiveEvent = false;
  onEventEndOrStart()();
  CloseWindows();
  if (stockToken_) Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
}

bool EventSystemManager::Unlocked() const {
  const UserController* uc = UserController::instance();
  return isActiveEvent && uc && uc->isTreasureIsland != 1 && uc->tutorialPhase == -1;
}

void EventSystemManager::ShowWindow() {
  if (!Unlocked()) return;
  // The same test as in Tick, made here too so that a window opened between two ticks shows the
  // new round instead of the finished one.
  if (isComplete && coldawnFinishTime < Now()) ResetCycle();
  if (WindowManager* wm = WindowManager::instance()) wm->CloseAllWindows();
  EventSystemWindow* window = EventSystemWindow::instance();
  if (!window) return;
  window->gameObject()->SetActive(true);
  window->Init();
}

// Finishes one mission, paid for with gems when skip is set and with its materials otherwise. The
// index and the done list are checked before any payment, so a wrong or already finished mission
// costs nothing, and false means that no progress was written.
bool EventSystemManager::CompleteMission(int missionIndex, bool skip) {
  if (!eventData || missionIndex < 0 || missionIndex >= static_cast<int>(missions.size())) return false;
  if (isCompleteConcreteMission(missionIndex)) return false;
  Stock* stock = Stock::instance();
  if (!stock) return false;
  if (skip) {
    // The gem path leaves the payment wholly to this call; nothing more is taken further down.
    if (!stock->IsEnoughBuyValute(GetMissionSkipCost(missionIndex), Stock::GEMS, StatisticType::Action, "buy", "event"))
      return false;
  } else {
    if (!IsEnoughToCompleteConcreteMission(missionIndex)) return false;
    stock->TakeAll(ToMap(GetNeedMaterials(missionIndex)));
  }
  WriteCompleteMission(missionIndex);
  GiveReward(missionIndex);
  if (QuestManager* quests = QuestManager::instance()) quests->CheckAction("eventsystem", "missioncomplete", "2568", 0.5);
  // Has to come after GiveReward: closing the round empties missions, and GetRewardByIndex would
  // then find no reward for this index.
  CheckComplete();
  return true;
}

// In a one-time event a mission can be repeated, and it joins the done list only on reaching its
// maximum: with a maximum of 3 the first two calls just count 1 and 2, and the third adds the
// index. In a renewing event one completion is enough.
void EventSystemManager::WriteCompleteMission(int missionIndex) {
  if (eventData && eventData->hasOneTimeComplete) {
    if (!missonsCompleteCount) missonsCompleteCount.emplace();
    const int count = ++(*missonsCompleteCount)[missionIndex];
    if (count < GetMaxCompleteMissionCount(missionIndex)) return;
  }
  completedMissionsIndex.push_back(missionIndex);
}

void EventSystemManager::GiveReward(int index) {
  // Kept in a member because StockWarningCallback may read it after this method has returned.
  // Repeated ids are added up, so 2 and 3 of the same item become 5.
  rewardSidAndCount.clear();
  const SidCounts pairs = index == kFinalReward ? GetRewardForEvent() : GetRewardByIndex(index);
  Stock* stock = Stock::instance();
  for (const auto& [sid, count] : pairs) {
    rewardSidAndCount[sid] += count;
    // The stock is credited here, whether or not a hold window comes before the bonus is shown.
    if (stock) stock->Add(sid, count, false);
  }
  if (CheckWarningWindow()) {
    SalesManager::instance()->actionStock.CreateHoldWindow(
        [self = eng::Handle<EventSystemManager>(this)] {
          if (self) self->StockWarningCallback();
        });
  } else {
    StockWarningCallback();
  }
}

bool EventSystemManager::CheckWarningWindow() const {
  const UserController* uc = UserController::instance();
  if (!uc || uc->isTreasureIsland == 0) return false;
  // A reward made up of currencies alone needs no hold window; a single other item is enough to
  // ask for one.
  return std::any_of(rewardSidAndCount.begin(), rewardSidAndCount.end(),
                     [](const auto& p) { return !Stock::IsCurrency(p.first); });
}

void EventSystemManager::StockWarningCallback() {
  if (Treasures* t = Treasures::instance()) t->InstantiateBonus(rewardSidAndCount, AboveCamera(), true);
}

// Answers two different questions. For a one-time event it only reports whether enough missions
// are done and may be called freely. For a renewing event it closes the round, and true comes back
// just from the call that did so.
bool EventSystemManager::CheckComplete() {
  if (!eventData) return false;
  if (eventData->hasOneTimeComplete) return completedMissionsIndex.size() >= eventData->requestData.size();
  // After a round is closed both lists are empty and their sizes agree again, so isComplete is
  // what stops a second final reward.
  if (completedMissionsIndex.size() < missions.size() || isComplete) return false;
  if (WindowManager* wm = WindowManager::instance()) wm->CloseAllWindows();
  // The pause counts from the moment of completion: with a recoveryTime of 3600, a round finished
  // at 1000 gives 4600, and the next round begins once the clock is past that.
  coldawnFinishTime = Now() + eventData->recoveryTime;
  GiveReward(kFinalReward);
  missions.clear();
  completedMissionsIndex.clear();
  isComplete = true;
  eventSaveData.reset();
  if (QuestManager* quests = QuestManager::instance()) quests->CheckAction("eventsystem", "complete", "2573", 0.5);
  return true;
}

bool EventSystemManager::SkipRecoveryTime() {
  Stock* stock = Stock::instance();
  if (!stock || !stock->IsEnoughBuyValute(GetRecoveryTimeSkipCost(), Stock::GEMS, StatisticType::Action, "buy", "event"))
    return false;
  // Zero lies before the present time, so ShowWindow resets the round on its way. If it turns back
  // because the event is not Unlocked, the reset is left to Tick, which makes it while the event
  // is active.
  coldawnFinishTime = 0;
  ShowWindow();
  if (TopPanel* panel = TopPanel::instance()) panel->UpdateEventSystemIcon();
  return true;
}

void EventSystemManager::OpenEventShop() {
  // A valuteSid of 0 stands for an event without a shop currency, and no shop is opened for it.
  if (!isActiveEvent || !eventData || eventData->valuteSid == 0) return;
  WindowManager* wm = WindowManager::instance();
  auto* shop = wm ? wm->GetTyped<UniqueShopWindow>("UniqueShopWindow") : nullptr;
  if (!shop) return;
  shop->gameObject()->SetActive(true);
  // The callback leads from the shop to the event window, and ShowWindow tests Unlocked again in
  // case the event has ended meanwhile.
  shop->InitWindow(eventData->valuteSid, "flash:1382952379765", "storage:2023:title",
                   [self = eng::Handle<EventSystemManager>(this)] {
                     if (self) self->ShowWindow();
                   },
                   "L2_BS_Fury_seamstress", "flash:1505922470092");
}

void EventSystemManager::OnStockUpdate() { EventIconManager::instance()->SetMark(IsEnoughToCompleteSomeMission()); }

bool EventSystemManager::IsEnoughToCompleteSomeMission() const {
  if (isComplete) return false;
  for (int i = 0; i < static_cast<int>(missions.size()); ++i)
    if (!isCompleteConcreteMission(i) && IsEnoughToCompleteConcreteMission(i)) return true;
  return false;
}

// An empty list counts as enough, and an index out of range yields an empty list. The callers here
// therefore keep the index within missions before they ask.
bool EventSystemManager::IsEnoughToCompleteConcreteMission(int index) const {
  const Stock* stock = Stock::instance();
  for (const auto& [sid, count] : GetNeedMaterials(index))
    if (!stock || stock->GetMaterialCount(sid) < count) return false;
  return true;
}

bool EventSystemManager::isCompleteConcreteMission(int index) const {
  return std::find(completedMissionsIndex.begin(), completedMissionsIndex.end(), index) != completedMissionsIndex.end();
}

// Returns the materials of the option drawn for this round, so the answer for the same index can
// change when the round is renewed.
SidCounts EventSystemManager::GetNeedMaterials(int index) const {
  if (index < 0 || index >= static_cast<int>(missions.size())) return {};
  const MissionOption* option = missions[static_cast<std::size_t>(index)]->Current();
  return option ? option->requestSids : SidCounts{};
}

SidCounts EventSystemManager::GetRewardByIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(missions.size())) return {};
  return missions[static_cast<std::size_t>(index)]->rewards;
}

// Reads the event's data and not missions, so it still answers after a finished round has emptied
// missions. GetMaxCompleteMissionCount and GetMissionSkipCost do the same.
std::string EventSystemManager::GetCompleteDescription(int index) const {
  if (!eventData || index < 0 || index >= static_cast<int>(eventData->requestData.size())) return "";
  return eventData->requestData[static_cast<std::size_t>(index)].completeDescription;
}

int EventSystemManager::GetMaxCompleteMissionCount(int index) const {
  if (!eventData || index < 0 || index >= static_cast<int>(eventData->requestData.size())) return 0;
  return eventData->requestData[static_cast<std::size_t>(index)].maxCompleteCount;
}

int EventSystemManager::GetCompleteMissionCount(int index) const {
  if (!missonsCompleteCount) return 0;
  auto it = missonsCompleteCount->find(index);
  return it == missonsCompleteCount->end() ? 0 : it->second;
}

int EventSystemManager::GetMissionSkipCost(int index) const {
  if (!eventData || index < 0 || index >= static_cast<int>(eventData->requestData.size())) return 0;
  return eventData->requestData[static_cast<std::size_t>(index)].skipCost;
}

SidCounts EventSystemManager::GetRewardForEvent() const { return eventData ? eventData->reward : SidCounts{}; }

// Collects the materials of all drop tables, each id once, in the order first met: tables with 5,
// 7 and 7, 9 give 5, 7, 9.
std::vector<int> EventSystemManager::GetAllNeedMaterials() const {
  std::vector<int> out;
  if (!eventData) return out;
  for (const TypeData& t : eventData->typesData)
    for (const EventMaterial& m : t.materials) {
      const int sid = eng::json::asInt(json::value(m.sid));
      if (std::find(out.begin(), out.end(), sid) == out.end()) out.push_back(sid);
    }
  return out;
}

EventSaveData EventSystemManager::SaveRecord() const {
  EventSaveData d;
  d.coldawnFinishTime = coldawnFinishTime;
  d.ID = eventData ? eventData->ID : 0;
  d.completedMissionsIndex = completedMissionsIndex;
  // A mission without a chosen option still gets an entry, kNoOption. LoadEventData matches
  // options to missions by position, and a gap would move the later ones.
  for (const EventRequestData* m : missions) d.missionsRandomIndex.push_back(m->currentMissionReq.value_or(kNoOption));
  d.missionsCompleteCount = missonsCompleteCount;
  d.isComplete = isComplete ? 1 : 0;
  return d;
}

std::optional<json::value> EventSystemManager::GetEventSaveData() const {
  // Without the event's data nothing is known of the progress: the stored record stays.
  if (!eventData) return std::nullopt;
  return SaveRecord().ToJson();
}

void EventSystemManager::TimeToEndShow() {
  if (!timerLabel) return;
  // Above one day only whole days are shown: 200000 seconds give 2 and the word for days. Exactly
  // 86400 is still shown as a time, and a negative rest is shown as zero.
  const std::int64_t left = endTime - Now();
  timerLabel->setText(left > kEventDaySeconds
                          ? std::to_string(left / kEventDaySeconds) + Locale::e_(kEventDaysKey)
                          : TimeConverter::timeToString(static_cast<std::int32_t>(std::max<std::int64_t>(left, 0))));
}

void EventSystemManager::CloseWindows() {
  WindowManager* wm = WindowManager::instance();
  if (wm && wm->windowsInRoot.count(EventSystemWindow::kTemplateName))
    if (EventSystemWindow* window = EventSystemWindow::instance(); window && window->isShown()) window->CloseWindow();
  if (auto* shop = wm ? wm->GetTyped<UniqueShopWindow>("UniqueShopWindow") : nullptr)
    if (shop->gameObject()->activeSelf()) shop->CloseWindow();
}

// ---- The drop feed ----

void EventSystemManager::CheckAction(const Unit* u, int power, const std::string& controller) {
  // Turns a game action into a drop kind and a factor for its chance. With a unit, its type and
  // power decide; without one, the controller's name is the kind and the factor stays 1.
  if (UserController::OnTreasureIsland()) return;
  std::string kind;
  float multy = 1.f;
  if (u) {
    kind = u->type;
    // Powers below 1 keep the factor at 1; a building with power 0 would otherwise fall to factor
    // 0 and thus to the lowest chance. The factor is taken before the kind is put in lower case,
    // which is why GenerateUniqueFactor knows both spellings of "resource".
    if (power >= 1) multy = GenerateUniqueFactor(kind, power);
  } else {
    kind = controller;
  }
  // Units carry their kind in lower case; the kinds named in capitals match it so.
  kind = Lower(kind);
  // Done after the lower-casing, so "Instance" is caught as well. Such units draw from the
  // "missionhouse" table.
  if (kind == "instance") kind = "missionhouse";
  GenerateDrop(kind, multy);
}

// The same power weighs differently by kind: 4 gives a building 2, while 1000 gives a field 0.5. A
// kind not named here gets 1 whatever its power.
float EventSystemManager::GenerateUniqueFactor(const std::string& type, int power) {
  const float p = static_cast<float>(power);
  if (type == "building") return p * 0.5f;
  if (type == "Resource" || type == "resource") return p / 50.f;
  if (type == "field") return p / 2000.f;
  if (type == "animal") return p / 500.f;
  return 1.f;
}

int EventSystemManager::EffectiveChance(int chance, float multy) {
  const float scaled = static_cast<float>(chance) * multy;
  // nearbyint rounds halves to even in the default rounding mode.
  const float rounded = std::nearbyint(scaled);
  // The result is kept between 1 and 65: 0.4 becomes 1, 20 stays and 100 becomes 65. Written as a
  // negation, the test also sends NaN to 1, and both limits come before the cast, which is
  // undefined for values an int cannot hold.
  if (!(rounded >= 1.f)) return 1;
  if (rounded >= 65.f) return 65;
  return static_cast<int>(rounded);
}

void EventSystemManager::GenerateDrop(const std::string& type, float multy) {
  // Nothing drops while a finished round waits for its renewal or while the event is not running.
  if (isComplete || !isActiveEvent || !eventData) return;
  const std::vector<EventMaterial>* table = eventData->GetMaterialsDropInfoByType(type);
  if (!table || table->empty()) return;
  for (const EventMaterial& m : *table) {
    // A chance of 20 becomes 200 and wins on a draw of 0 to 200, so 201 of 1001 values, about 20
    // percent. Entries are tried in table order and the first win ends the search, so a second
    // entry with the same chance drops only in about 16 percent of calls.
    if (EffectiveChance(m.chance, multy) * 10 < Draw(0, 1000)) continue;
    const std::map<int, int> drop{{eng::json::asInt(json::value(m.sid)), m.count}};
    if (Stock* stock = Stock::instance()) stock->AddAll(drop);
    if (Treasures* t = Treasures::instance()) t->InstantiateBonus(drop, AboveCamera(), true);
    return;
  }
}

void EventSystemManager::OnDestroy() {
  // The stock handler captures a bare this, so it has to be removed before the object goes away,
  // or the next stock update would call into a destroyed manager.
  if (stockToken_) Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
}

// Gathers the component types of several event features into one call; the farm contest and the
// game rating register theirs through functions of their own.
void RegisterEventComponents() {
  eng::ComponentTypes::Register<EventSystemManager>();
  eng::ComponentTypes::Register<EventSystemWindow>();
  eng::ComponentTypes::Register<EventItem>();
  eng::ComponentTypes::Register<EventMaterialItem>();
  eng::ComponentTypes::Register<Event1HelpWindow>();
  eng::ComponentTypes::Register<EventShopManager>();
  eng::ComponentTypes::Register<EventShopItem>();
  eng::ComponentTypes::Register<EventShopWindow>();
  eng::ComponentTypes::Register<EventIsland>();
  eng::ComponentTypes::Register<EventIslandManager>();
  eng::ComponentTypes::Register<EverydayBonusManager>();
  eng::ComponentTypes::Register<EverydayBonusWindow>();
  eng::ComponentTypes::Register<EverydayBonusItem>();
  eng::ComponentTypes::Register<NewYear_Congratulations>();
  RegisterFarmContestComponents();
  RegisterGameRatingComponents();
}

}  // namespace sky
