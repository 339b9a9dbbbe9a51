/*
 * Chooses which decoration set stands on the event island and swaps it as the event begins and
 * ends. Start loads the data and waits for the unit pool's signal; CheckAndStartWait then launches
 * Tick, which calls CheckPlacedUnits while the home scene is active. nowEvent records which set
 * was chosen last and tells Tick whether to look for the beginning or the end.
 */
#include "events/event_island_manager.h"

#include "core/unix_time.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "events/event_island.h"
#include "events/event_message_window.h"
#include "progression/helper.h"
#include "save/user_controller.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"

namespace sky {

using namespace window_services;

namespace {
std::vector<std::string> sidsOf(const std::vector<UnitPosition>& list) {
  // Ids become text because EventIsland compares them with each unit's sid; repeats stay, as they
  // count there.
  std::vector<std::string> out;
  out.reserve(list.size());
  for (const UnitPosition& p : list) out.push_back(std::to_string(p.sid));
  return out;
}

bool onHomeIsland() { return eng::SceneManager::ActiveSceneName() == EventIslandManager::kHomeScene; }
}  // namespace

EventIslandManager* EventIslandManager::instance() { return eng::SceneInstance<EventIslandManager>::Get(); }

bool EventIslandManager::IsActive() const {
  // Both ends are exclusive: with 100 and 200 the event runs from 101 to 199, and two zero dates
  // never match.
  const std::int64_t now = UnixTime::CurrentTime();
  return data.startEventTime < now && now < data.endEventTime;
}

bool EventIslandManager::WantsEvent() const {
  const UserController* uc = UserController::instance();
  return IsActive() && uc && uc->userLevel >= data.level;
}

std::vector<std::string> EventIslandManager::GetSidsToSpawn() const { return sidsOf(data.sidsToPlace); }
std::vector<std::string> EventIslandManager::GetDefaultToSpawn() const { return sidsOf(data.defaultSids); }

void EventIslandManager::Start() {
  data = EventIslandDataAsset::Load();
  startEventTime = data.startEventTime;
  endEventTime = data.endEventTime;
  eventIsland = eng::FindObjectOfType<EventIsland>(true);
  const eng::Handle<EventIslandManager> self(this);
  // The comparison has to wait for the saved units; made earlier, it could see an incomplete
  // placedUnits and place a set again.
  allUnitsToken_ = UnitPool::OnAllUnitsLoad().Add([self] {
    if (self) self->CheckAndStartWait();
  });
}

void EventIslandManager::OnDestroy() {
  if (allUnitsToken_) UnitPool::OnAllUnitsLoad().Remove(allUnitsToken_);
  allUnitsToken_ = 0;
  StopCoroutine("Tick");
}

void EventIslandManager::CheckAndStartWait() {
  // The subscription serves once: it is removed here so that a later signal does not start a
  // second Tick.
  if (allUnitsToken_) UnitPool::OnAllUnitsLoad().Remove(allUnitsToken_);
  allUnitsToken_ = 0;
  StartCoroutine(Tick(), "Tick");
}

void EventIslandManager::CheckPlacedUnits() {
  EventIsland* island = eventIsland.get();
  if (!island) {
    eng::log::error("EventIslandManager: the scene has no event island");
    return;
  }
  if (WantsEvent()) {
    // A matching set is left standing, so restored decorations are not deleted and placed anew.
    if (!island->CheckPlacedUnits(GetSidsToSpawn())) {
      island->RemoveAllSpawnedUnits();
      island->PlaceOnIslandSids(data.sidsToPlace);
    }
    nowEvent = true;
  } else {
    if (!island->CheckPlacedUnits(GetDefaultToSpawn())) {
      island->RemoveAllSpawnedUnits();
      island->PlaceOnIslandSids(data.defaultSids);
    }
    nowEvent = false;
  }
}

eng::Routine EventIslandManager::Tick() {
  co_await eng::Wait(kFirstCheckDelay);
  if (onHomeIsland()) CheckPlacedUnits();
  while (true) {
    co_await eng::Wait(1.0);
    if (!onHomeIsland()) continue;
    // While the dates run but the player's level is too low, nowEvent stays false, so this check
    // repeats about once a second and the event set follows soon after the level is reached.
    if (!nowEvent && IsActive()) CheckPlacedUnits();
    // The swap back to the default set is held until no window is open.
    if (nowEvent && endEventTime < UnixTime::CurrentTime()) {
      while (!NoWindowOpen()) co_await eng::NextFrame();
      CheckPlacedUnits();
    }
  }
}

void EventIslandManager::OpenEventMessageWindow() {
  if (!NoWindowOpen()) return;
  PlaySound(Window::kCloseSound);
  WindowManager* wm = WindowManager::instance();
  EventMessageWindow* message = EventMessageWindow::instance();
  // A message window that is already open is not initialized again.
  if (!message || (wm && wm->IsOpen(message->gameObject()))) return;
  if (!goAction) goAction = [] { Helper::TerritoryHelp(kEventIslandSid); };
  message->gameObject()->SetActive(true);
  message->Initialization(kEventIslandSid, endEventTime, goAction);
}

}  // namespace sky
