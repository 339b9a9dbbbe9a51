/*
 * Runs a trading partner that stays on the island for a limited time. Start loads the storage
 * record first, because the quest mark and both event times are read from it, and then launches
 * Tick, which polls the clock and takes the unit away when its time is over. Clicked sorts out
 * friend worlds, the level gate and the pending quest mark before the common unit handling.
 * OpenWindow checks the picked unit again before it fills the barter window.
 */
#include "trade/barter.h"

#include <boost/json/value.hpp>

#include <cmath>

#include "core/app.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/particles/particles.h"
#include "input/replace.h"
#include "quests/daily_quest_sample.h"
#include "save/user_controller.h"
#include "trade/barter_window.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/spawn_manager.h"

namespace sky {
namespace json = boost::json;

namespace {
// A Unix time of the entry ("tStart"/"tEnd") for this platform; 0 when missing.
int EventTime(const json::value* entry, const char* key) {
  // An entry {"tStart": {"Android": 500}} with key "tStart" gives 500.
  const json::value* t = entry ? eng::json::path(*entry, {key, "Android"}) : nullptr;
  return t ? eng::json::asInt(*t) : 0;
}

}  // namespace

void Barter::Start() {
  // A second Start would launch a second Tick and make a second quest mark.
  if (started_) return;
  started_ = true;
  data = StorageEntry();
  ReadNameAndType();
  AddToSpawner();
  CreateQuestMark();
  startEventTime = EventTime(data, "tStart");
  endEventTime = EventTime(data, "tEnd");
  StartCoroutine(Tick(), "Tick");
}

bool Barter::IsActive() const {
  // Both ends count: with 100 and 200 the partner is still there at 200 and gone at 201. When both
  // times are missing they are 0, so any later clock ends Tick's loop at its first check.
  const int now = Now();
  return startEventTime <= now && now <= endEventTime;
}

eng::Routine Barter::Tick() {
  while (IsActive()) co_await eng::Wait(kTickSeconds);
  // The partner's time is over: it leaves the island and the save.
  if (Replace* rep = replace()) {
    rep->FreeAfterDelete();
    rep->DeleteUnit();
  } else {
    eng::Destroy(gameObject());
  }
}

void Barter::CreateQuestMark() {
  material = DailyQuestSample::CreateEventMark(this, data ? eng::json::getString(*data, "IconView") : "");
}

void Barter::Clicked() {
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  const json::value* start = data ? eng::json::find(*data, "start") : nullptr;
  const UserController* uc = UserController::instance();
  // With "start" at 12, level 11 gets the message and level 12 passes. A record without "start",
  // or a scene without the user controller, skips the gate.
  if (start && uc && uc->userLevel < eng::json::asInt(*start)) {
    if (App* app = App::instance()) app->EnableDisableCamera(true);
    WindowManager* wm = WindowManager::instance();
    if (SimpleWindow* w = wm ? wm->simpleWindow() : nullptr) {
      w->gameObject()->SetActive(true);
      w->Initialization(window_services::Text("flash:1382952380330"), window_services::Text("flash:1449506647296"), "",
                        false, "");
    }
    return;
  }
  // Nothing here waits for collection: the only bubble is the quest mark, whose tap comes back
  // here, so such a tap is left alone.
  if (needCollect) return;
  Unit::Clicked();
}

void Barter::OpenWindow() {
  WindowManager* wm = WindowManager::instance();
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  // The picked object may be a parent of the partner, so its children are searched too.
  const bool pickedBarter = picked && (picked->GetComponent<Barter>() || picked->GetComponentInChildren<Barter>());
  // When another window is open or something else was picked, the interface is switched back on,
  // as no window will follow to do it.
  if (!wm || !wm->openWindows.empty() || !pickedBarter) {
    if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
    return;
  }
  BarterWindow* w = wm->GetTyped<BarterWindow>("BarterWindow");
  if (!w) return;
  if (app) app->EnableDisableCamera(true, false, false);
  unitWindow = w->gameObject();
  w->gameObject()->SetActive(true);
  w->Initialization(GetSid(), this);
}

void Barter::AddToSpawner() {
  // The flag is set only once a manager took the unit, so a call made before the manager exists
  // can be repeated.
  if (inSpawner_) return;
  if (SpawnManager* m = SpawnManager::instance()) {
    inSpawner_ = true;
    m->AddUnitToList(this);
  }
}

void Barter::Remove() {
  if (SpawnManager* m = SpawnManager::instance()) m->RemoveUnitFromList(this);
  inSpawner_ = false;
}

int Barter::GetSid() { return eng::json::asInt(json::value(sid)); }

void Barter::OnDestroy() {
  // Remove clears the flag, so a partner already taken off the list is not removed again here.
  if (inSpawner_) Remove();
  Unit::OnDestroy();
}

}  // namespace sky
