/*
 * Runs the life of an event building on its island: the stored entry yields a time window, the
 * window decides whether the event button is claimed, and a polling routine takes the building
 * away once it has closed. The event button and a tap meet in Clicked, which chooses between guest
 * handling, the kind's own window and a zone offer. ReadEntry has to come first, because the entry
 * pointer and both times keep their defaults until it has run.
 */
#include "kick_buildings/timed_event_building.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "engine/log.h"
#include "events/event_icon_manager.h"
#include "input/replace.h"
#include "quests/daily_quest_sample.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "units/spawn_manager.h"
#include "world/island.h"
#include "world/open_zone_window.h"

namespace sky {
namespace json = boost::json;

namespace {
int EntryInt(const json::value* entry, std::string_view key) {
  const json::value* v = entry ? eng::json::find(*entry, key) : nullptr;
  return v ? eng::json::asInt(*v) : 0;
}
}  // namespace

void TimedEventBuilding::ReadEntry() {
  data = StorageEntry();
  ReadNameAndType();
  capacity = initializationData.capacity;
  unitLevel = initializationData.level;
  isTimer = true;
  if (const json::value* flag = data ? eng::json::find(*data, "isTimer") : nullptr)
    isTimer = eng::json::asString(*flag) == "1";
  if (isTimer) GetEventEndTime();
}

void TimedEventBuilding::GetEventEndTime() {
  endEventTime = EntryInt(data, "tendAndroid");
  startEventTime = EntryInt(data, "tstartAndroid");
}

bool TimedEventBuilding::TakeFormulaList(int count) {
  // A saved list is taken whatever its length; the count shapes only a new one, so 3 gives three
  // "0"s and a negative count gives an empty list.
  if (initializationData.formulaId) {
    formulaId = *initializationData.formulaId;
    return false;
  }
  formulaId.assign(static_cast<std::size_t>(std::max(count, 0)), "0");
  return true;
}

// Both ends count: with a window of 100 to 200 the building is active at 200 and inactive at 201.
// Completion overrides the clock.
bool TimedEventBuilding::IsActive() const {
  if (!isTimer) return !IsComplete();
  if (IsComplete()) return false;
  const int now = Now();
  return startEventTime <= now && now <= endEventTime;
}

bool TimedEventBuilding::HeldLifted() const {
  const Replace* rep = replace();
  return rep && rep->isUp;
}

void TimedEventBuilding::ClaimEventButton() {
  if (!isTimer || !IsActive()) return;
  // The icon's callbacks may run after the building is destroyed, so they test a handle instead of
  // trusting a raw pointer.
  const eng::Handle<TimedEventBuilding> self(this);
  EventIconManager::instance()->Initialization(
      endEventTime, [self] { return self && self->IsActive(); },
      [self] {
        if (self) self->ClickToUnit();
      });
}

eng::Routine TimedEventBuilding::DelaySave() {
  while (HeldLifted()) co_await eng::NextFrame();
  ClaimEventButton();
  SaveUnit();
}

eng::Routine TimedEventBuilding::Tick() {
  co_await eng::Wait(0.1);
  for (;;) {
    if (Now() <= endEventTime) {
      co_await eng::Wait(1.0);
      continue;
    }
    // Past the end, a lifted building is checked again every frame, so it goes soon after it is
    // put down.
    if (!HeldLifted()) break;
    co_await eng::NextFrame();
  }
  eng::log::info(sid + ": its event is over; the building leaves the island");
  DestroyThisUnit();
}

void TimedEventBuilding::DestroyThisUnit() {
  Replace* rep = replace();
  if (!rep) {
    eng::Destroy(gameObject());
    return;
  }
  // The cells first: the removal alone leaves the ground blocked until the island loads again.
  rep->FreeAfterDelete();
  rep->DeleteUnit();
}

void TimedEventBuilding::CreateQuestMark() {
  material = DailyQuestSample::CreateEventMark(this, data ? eng::json::getString(*data, "IconView") : "");
}

void TimedEventBuilding::Clicked() {
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  Replace* rep = replace();
  if (!rep || rep->blockState != IReplace::BlockState::BLOCKED) {
    ShowWindow();
    Unit::Clicked();
    return;
  }
  // In a closed zone the tap offers that zone's opening.
  Island* island = rep->unitIsland.get();
  // Zone 0 stands for no zone at this cell, and the island's nearest zone is offered instead.
  int zone = island ? island->GetUnitZoneId(rep->positionInGrid) : 0;
  if (zone == 0 && island) zone = island->zoneManager.GetNearestZoneSid();
  OpenZoneWindow::OpenFor(rep->Root(), zone);
}

void TimedEventBuilding::OnHelp(const OnHelpParameter* param) {
  Unit::OnHelp(param);
  if (App* app = App::instance()) app->pickedUnit = gameObject();
  Clicked();
}

void TimedEventBuilding::ClickToUnit() { OnHelp(nullptr); }

void TimedEventBuilding::AddToSpawner() {
  if (SpawnManager* m = SpawnManager::instance()) m->AddUnitToList(this);
}

void TimedEventBuilding::Remove() {
  if (SpawnManager* m = SpawnManager::instance()) m->RemoveUnitFromList(this);
}

int TimedEventBuilding::GetSid() { return eng::json::asInt(json::value(sid)); }

// The roll is already in the stock when it is returned, so a caller that added it again would pay
// twice. A missing loot manager or a failed roll gives an empty map.
std::map<int, int> TimedEventBuilding::GetKickTreasure() {
  Treasures* t = Treasures::instance();
  const std::string bonus = data ? eng::json::getString(*data, "bonus") : "";
  std::map<int, int> reward = t ? t->Generate(bonus, false).value_or(std::map<int, int>{}) : std::map<int, int>{};
  if (!reward.empty())
    if (Stock* stock = Stock::instance()) stock->AddAll(reward);
  return reward;
}

}  // namespace sky
