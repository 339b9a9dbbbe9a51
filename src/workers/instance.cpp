/*
 * Runs one house's expedition from departure to collection. Start reads the rooms and hands an
 * expedition the manager still holds to Go, which builds the bubble, marks the heroes busy,
 * records the expedition in both the manager and the player state, and starts the Check countdown.
 * The end of the countdown, Product or EndCycle swaps cantClick for needCollect, and these two
 * flags decide what a tap does. Collect then removes both records and empties roomData, which
 * makes the house idle again. The manager's entry and the saved text describe the same expedition,
 * so they have to be changed together.
 */
#include "workers/instance.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/locale.h"
#include "core/templates_manager.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "events/event_system_manager.h"
#include "input/camera_control.h"
#include "input/replace.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "tutorial/mark_arrow.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "workers/hero.h"
#include "workers/instance_manager.h"
#include "workers/instance_sample.h"
#include "workers/instance_window.h"

namespace sky {
namespace json = boost::json;

namespace {

// Shared by all houses: the first one to start registers the notification type and the others skip
// it.
bool instancePushRegistered = false;
// The static reset clears the flag above but not this one, so the reset hook is added once.
bool instanceResetHooked = false;

// A whole number given as a number or as decimal text.
std::optional<int> instanceInt(const json::value& v) {
  if (v.is_int64()) return static_cast<int>(v.get_int64());
  if (v.is_uint64()) return static_cast<int>(v.get_uint64());
  if (v.is_string())
    if (auto n = eng::json::parseInt64(eng::json::asString(v))) return static_cast<int>(*n);
  // Other kinds give none, a floating-point 3.0 included; the text "12" gives 12.
  return std::nullopt;
}

const json::value* instanceStorage(int sid) {
  const json::value* storage = App::GetJsonData("storage");
  return storage ? eng::json::find(*storage, std::to_string(sid)) : nullptr;
}

}  // namespace

bool Instance::AddToPushManagerTrigger() const { return instancePushRegistered; }

void Instance::SetAddToPushManagerTrigger(bool v) {
  if (!instanceResetHooked) {
    instanceResetHooked = true;
    eng::Engine::RegisterStaticReset([] { instancePushRegistered = false; });
  }
  instancePushRegistered = v;
}

void Instance::InstanceComplete() {
  PushManager::AddPush(kPushType, {Locale::e_(kPushBody), Locale::e_(kPushShort), 0,
                                   {PushTypeComparerAlghoritm::MIN, PushTypeCheckComparer::Null}, "Instance"});
}

void Instance::AddToPushManager() { UnitPushManager::instance()->AddUnit(gameObject()); }
void Instance::DeleteFromManager() { UnitPushManager::instance()->DeleteUnit(gameObject()); }

// Gives the moment of the end, not the seconds left. An idle house, or one whose leftTime is
// exactly 0 as after EndCycle, gives 0.
int Instance::CalculateTime(const std::string&) {
  if (leftTime == 0 || !roomData) return 0;
  return roomData->finishTime;
}

// ---- The room ----

int Instance::GetCorespRoom(bool needTutorialRoom) const {
  // No rooms gives 0, and a single room serves for everything. With rooms 7 and 9, the tutorial
  // room is 9; 7 is offered only when the quest is in the player's quest data and no longer open.
  // Without a UserController the answer stays 9.
  if (rooms.empty()) return 0;
  if (rooms.size() < 2) return rooms[0];
  if (needTutorialRoom) return rooms[1];
  const QuestManager* q = QuestManager::instance();
  const UserController* uc = UserController::instance();
  const bool open = q && q->openQuests.ContainsKey(kTutorialQuest);
  const bool begun = uc && uc->questData.ContainsKey(kTutorialQuest);
  return !open && begun ? rooms[0] : rooms[1];
}

// Returns a copy, so Go can work on it while the manager's map changes.
std::optional<InstanceRoomData> Instance::Held(int room) {
  InstanceManager* m = InstanceManager::instance();
  if (!m) return std::nullopt;
  auto it = m->instanceData.find(room);
  if (it == m->instanceData.end()) return std::nullopt;
  return it->second;
}

std::optional<int> Instance::RoomInt(int room, const char* key) {
  const json::value* entry = instanceStorage(room);
  const json::value* v = entry ? eng::json::find(*entry, key) : nullptr;
  return v ? instanceInt(*v) : std::nullopt;
}

std::optional<int> Instance::RoomTime(int room) { return RoomInt(room, "time"); }

std::vector<std::pair<int, int>> Instance::RoomRewards(int room) { return RoomPairs(room, "outs"); }

// An entry whose key or count cannot be read is logged and skipped while the rest are kept: "5":
// "2" beside "x": 1 yields only the pair (5, 2). A missing room or key gives an empty list.
std::vector<std::pair<int, int>> Instance::RoomPairs(int room, const char* what) {
  std::vector<std::pair<int, int>> out;
  const json::value* entry = instanceStorage(room);
  const json::value* outs = entry ? eng::json::find(*entry, what) : nullptr;
  const json::object* o = outs ? outs->if_object() : nullptr;
  if (!o) return out;
  for (const auto& [key, count] : *o) {
    const auto sid = eng::json::parseInt64(std::string_view(key));
    const auto n = instanceInt(count);
    if (!sid || !n) {
      eng::log::error("Instance: room " + std::to_string(room) + " names an unreadable item " +
                      eng::log::cut(std::string(key)) + "; it is left out");
      continue;
    }
    out.emplace_back(static_cast<int>(*sid), *n);
  }
  return out;
}

InstanceSample* Instance::Bubble() const { return gameObject()->GetComponentInChildren<InstanceSample>(true); }

// ---- The first frame ----

void Instance::Start() {
  if (started_) return;
  started_ = true;
  if (!AddToPushManagerTrigger()) {
    InstanceComplete();
    SetAddToPushManagerTrigger(true);
  }
  ReadNameAndType();
  rooms.clear();
  if (const json::value* entry = StorageEntry())
    if (const json::value* list = eng::json::find(*entry, "rooms"); list && list->is_array())
      for (const json::value& v : list->get_array())
        if (auto n = instanceInt(v)) rooms.push_back(*n);
  room = GetCorespRoom(false);
  if (!FriendWorld()) {
    if (auto held = Held(room)) {
      Go(*held);
    } else {
      // The tutorial room is tried as well, because its quest may have ended while an expedition
      // there was still running; looking only at the offered room would miss it.
      room = GetCorespRoom(true);
      if (auto tutorial = Held(room)) Go(*tutorial);
    }
  }
  // A token of 0 means not subscribed.
  if (!syncToken_) syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void Instance::OnDestroy() {
  Unit::OnDestroy();
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
}

// ---- Sending and counting ----

void Instance::Go(const InstanceRoomData& data) {
  // An expedition that ended 200 s ago gives -200, which is raised to a small positive step. Check
  // then makes one pass and the house becomes collectable the usual way.
  leftTime = static_cast<float>(data.finishTime - Now());
  if (leftTime < 1) leftTime = eng::Time::fixedDeltaTime();
  cantClick = true;
  // Worked back from the end: finish 5000 with a room time of 600 starts at 4400. An unreadable
  // time leaves startTime as it was.
  if (auto t = RoomTime(data.roomSid)) startTime = data.finishTime - *t;
  const std::vector<std::pair<int, int>> rewards = RoomRewards(data.roomSid);
  // One bubble a house: a second Go (a restore after a send) takes the old one away.
  if (InstanceSample* old = Bubble()) eng::DestroyImmediate(old->gameObject());
  TemplatesManager* tm = TemplatesManager::instance();
  eng::GameObject* go = tm && !tm->instanceSample.empty() ? TemplatesManager::Create(tm->instanceSample, gameObject()) : nullptr;
  InstanceSample* bubble = go ? go->GetComponent<InstanceSample>() : nullptr;
  if (!bubble) {
    eng::log::error("Instance " + eng::log::cut(sid) + ": no room bubble template (instanceSample); the expedition runs unseen");
    if (go) eng::Destroy(go);
  } else {
    // The constant is per pixel, hence the factor 100: a sprite height of 2 puts the bubble at
    // 0.009 * 200 = 1.8.
    go->setLocalPosition({0, kBubbleHeightPerPixel * spriteHeight() * 100, 0});
    go->setLocalEulerAngles({0, 0, 0});
    bubble->sidAndCount = rewards;
    bubble->personages = data.personagesSids;
  }
  personages = data.personagesSids;
  if (UserController* uc = UserController::instance()) {
    const int house = std::atoi(sid.c_str());
    for (int hero : personages) {
      // A hero that fails this check is neither hidden nor marked busy. One that passes but has no
      // object in the scene is still marked busy.
      if (!uc->CheckCharacter(hero)) continue;
      if (auto it = uc->heros.find(hero); it != uc->heros.end())
        if (Hero* h = it->second.get()) h->Disable();
      uc->SetBusy(hero, true, house);
    }
  }
  if (bubble) {
    SortBubble(go);
    bubble->Initialization(startTime, data.finishTime);
  }
  roomData = data;
  if (InstanceManager* m = InstanceManager::instance()) {
    // On a restore the room already has its entry, and emplace leaves that entry untouched.
    m->instanceData.emplace(data.roomSid, data);
    if (UserController* uc = UserController::instance())
      uc->instanceData.Add(std::to_string(data.roomSid), data.SaveText());
    m->RefreshRoomTime();
  }
  // Two countdowns at once would each take a second off leftTime.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
}

// Takes whole seconds, so 2.5 left needs three waits. RefreshTime may overwrite leftTime between
// two passes, which corrects drift; a value of zero or less ends the loop at its next test.
eng::Routine Instance::Check() {
  AddToPushManager();
  while (leftTime > 0) {
    leftTime -= 1;
    co_await eng::Wait(1);
  }
  DeleteFromManager();
  cantClick = false;
  needCollect = true;
}

// Reaches the same collectable state as the end of Check, but keeps roomData and both records for
// Collect to remove.
void Instance::Product() {
  DeleteFromManager();
  cantClick = false;
  needCollect = true;
}

void Instance::RefreshTime() {
  if (FriendWorld() || !roomData) return;
  // Recomputed from the stored end, so a corrected clock moves the countdown and not the end
  // itself.
  leftTime = static_cast<float>(roomData->finishTime - Now());
}

void Instance::EndCycle() {
  if (!roomData) {
    eng::log::warning("Instance " + eng::log::cut(sid) + ": no expedition to finish");
    return;
  }
  // The end is moved to now and stored below, so a reload restores the expedition as one that is
  // already over.
  roomData->finishTime = Now();
  leftTime = 0;
  DeleteFromManager();
  cantClick = false;
  needCollect = true;
  // The flags Check would set are set above, so it is stopped instead of running out by itself.
  StopCoroutine("Check");
  if (InstanceSample* bubble = Bubble()) bubble->CompleteProduct();
  if (InstanceManager* m = InstanceManager::instance()) {
    // emplace does not overwrite, so without the erase the old finish time would stay.
    m->instanceData.erase(roomData->roomSid);
    m->instanceData.emplace(roomData->roomSid, *roomData);
  }
  if (UserController* uc = UserController::instance()) {
    const std::string key = std::to_string(roomData->roomSid);
    uc->instanceData.Remove(key);
    uc->instanceData.Set(key, roomData->SaveText());
  }
}

void Instance::clearUnits() {
  // Depends on roomData, which Collect empties; Clicked therefore calls this before passing the
  // tap to the bubble.
  if (!roomData) return;
  if (UserController* uc = UserController::instance()) uc->ResetBusy(roomData->roomSid);
}

// ---- Taps, help and the window's focus ----

void Instance::Clicked() {
  if (eng::GameObject* holder = gameObject()->parent())
    if (MarkArrow* mark = holder->GetComponentInChildren<MarkArrow>(false)) mark->Stop();
  // Chosen again at each tap, since the tutorial quest may have ended since Start.
  room = GetCorespRoom(false);
  if (FriendWorld()) return;
  // A finished expedition comes before the window: the tap goes to the bubble and no window opens.
  if (needCollect) {
    clearUnits();
    if (InstanceSample* bubble = Bubble()) bubble->MouseUp();
    return;
  }
  InstanceWindow* w = ShowUnitWindow<InstanceWindow>("InstanceWindow");
  if (!w) {
    eng::log::warning("Instance " + eng::log::cut(sid) + ": the scene has no expedition window");
    return;
  }
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  if (cantClick) {
    w->Initialization(room, true);
    // The fraction is dropped: 59.7 seconds are shown as 59.
    w->leftTime = static_cast<int>(leftTime);
    if (w->leftTimeLabel) w->leftTimeLabel->setText(TimeConverter::timeToString(w->leftTime));
  } else {
    w->Initialization(room, false);
    if (comeFromHelp)
      if (App* app = App::instance()) app->zCamPos = zCamPosFromHelp;
  }
}

void Instance::OnHelp(const OnHelpParameter*) {
  if (CameraControl* control = CameraControl::instance()) control->CloudScale(-6);
  eng::Camera* cam = eng::Camera::main();
  if (cam) {
    // Read before the move below starts, so that Clicked can hand the height from before the help
    // to the app.
    zCamPosFromHelp = cam->gameObject()->position().z;
    comeFromHelp = true;
    eng::Tweens::MoveTo(cam->gameObject(), {gameObject()->position().x, ParentY() - 2, -6}, 1)
        .ease(eng::Ease::OutCirc);
  }
  const Replace* rep = replace();
  // A blocked house gets the arrow for 5 seconds and its window is not opened.
  if (rep && rep->blockState == IReplace::BlockState::BLOCKED) {
    MarkWithArrowSec(5);
    return;
  }
  // The wait is as long as the camera move, so the tap comes when the house is in view.
  Invoke("DelayFromHelp", 1, [this] { DelayFromHelp(); });
}

void Instance::DelayFromHelp() {
  WindowManager* wm = WindowManager::instance();
  // If another window opened during the wait, the help does not put its own on top.
  if (!wm || wm->openWindows.empty()) Clicked();
}

void Instance::Action(const std::string&) {
  eng::Camera* cam = eng::Camera::main();
  eng::GameObject* g = glow.get();
  const float x = gameObject()->position().x;
  const float y = ParentY();
  eng::Vec3 target{x, y - 4, -7};
  if (sid == "243") {
    if (g) {
      g->setLocalPosition({0, 1.1f, 0});
      // The copy is a child of the first glow, so its offset counts from there, and the colour
      // loop that follows reaches the emitters of both.
      eng::GameObject* second = eng::Instantiate(g, g);
      second->setLocalPosition({3.55f, 0.4f, 0});
      for (eng::ParticleEmitter* p : g->GetComponentsInChildren<eng::ParticleEmitter>(true))
        p->startColor = {255 / 255.f, 220 / 255.f, 80 / 255.f, 50 / 255.f};
    }
    // Its own spot (x + 2, y - 5.5) is for a house four times the size of ours: it left the house
    // off the screen above the window. The house is framed as the others are.
  } else if (sid == "239") {
    if (g) g->setLocalPosition({-0.15f, 2.24f, 0});
    target = {x, y - 2, -7};
  } else if (g) {
    // Half the sprite's height: 3 gives 1.5.
    g->setLocalPosition({0, spriteHeight() * 100 / 200, 0});
  }
  if (cam) eng::Tweens::MoveTo(cam->gameObject(), target, 2);
}

// ---- Collecting ----

void Instance::Collect(bool) {
  needCollect = false;
  // Reported even without roomData; the room is the one the last tap or Start chose.
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("missionhouse", "storage", std::to_string(room), 0.5);
  if (EventSystemManager* e = EventSystemManager::instance()) e->CheckAction(this, 0, "");
  if (!roomData) return;
  if (InstanceManager* m = InstanceManager::instance()) m->instanceData.erase(roomData->roomSid);
  if (UserController* uc = UserController::instance()) uc->instanceData.Remove(std::to_string(roomData->roomSid));
  // From here RefreshTime, CalculateTime and EndCycle treat the house as idle. The reset comes
  // last because the lines above still need the room's sid.
  roomData.reset();
}

// Looks up only the first sid, by the name its clone carries; the other two arguments play no
// part.
IUnit* Instance::FindUnit(const std::vector<std::string>& sids, bool, const std::string&) {
  if (sids.empty()) return nullptr;
  eng::GameObject* go = eng::FindObject(sids[0] + "(Clone)");
  return go ? go->GetComponentInChildren<Instance>() : nullptr;
}

}  // namespace sky
