/*
 * Counts down the running expeditions, lists the mission houses whose rooms are done and leads the
 * player to them. LoadInstance fills instanceData from the save and Start builds the maps from
 * room to house and from house to island. RefreshRoomTime turns finish times into seconds left and
 * starts Tick, which lists a house and shows the remind button. A click on the button takes the
 * first listed house: on its own island the camera moves there, otherwise a hold window offers the
 * flight. HideInstanceButton takes a collected house off the list and starts the countdown again.
 */
#include "workers/instance_manager.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/ui/label.h"
#include "save/user_controller.h"
#include "stock/stock_widgets.h"
#include "ui/hold_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "world/travel_window.h"

namespace sky {
namespace json = boost::json;

namespace {

// Parses in 64 bits and then checks the range, so 3000000000 gives no number instead of wrapping
// to a wrong id.
std::optional<int> Number(const json::value& v) {
  const std::string text = eng::json::asString(v);
  const auto n = eng::json::parseInt64(text);
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
  return int(*n);
}

// The placed object of a unit: the one named after its item id with "(Clone)".
eng::GameObject* PlacedObject(int sid) {
  const std::string name = std::to_string(sid) + "(Clone)";
  eng::GameObject* found = nullptr;
  eng::ForEachObject([&](eng::GameObject& o) {
    // The test on found keeps the first match when several objects share the name.
    if (!found && o.name() == name) found = &o;
  });
  return found;
}

}  // namespace

InstanceManager* InstanceManager::instance() {
  return eng::SceneInstance<InstanceManager>::GetOrCreate("InstanceManager");
}

// Reads only the storage entries of type Missionhouse. A house without a readable island is
// logged, yet its rooms are still indexed, so their expeditions can finish even though
// GoToInstance cannot lead to them.
InstanceManager::Index InstanceManager::ReadIndex() {
  Index index;
  const json::value* storage = App::GetJsonData("storage");
  if (!storage || !storage->is_object()) return index;
  for (const auto& [key, entry] : storage->get_object()) {
    if (!entry.is_object() || eng::json::getString(entry, "type") != "Missionhouse") continue;
    const auto house = eng::json::parseInt64(key);
    if (!house) continue;
    const json::value* land = entry.as_object().if_contains("land");
    if (const auto island = land ? Number(*land) : std::nullopt)
      index.instAndIsland[int(*house)] = *island;
    else
      eng::log::error("InstanceManager: mission house " + std::string(key) + " names no island");
    const json::value* rooms = entry.as_object().if_contains("rooms");
    if (!rooms || !rooms->is_array()) continue;
    for (const json::value& r : rooms->get_array()) {
      const auto room = Number(r);
      if (!room) continue;
      // The first house to list a room keeps it, as emplace does not replace. A room repeated
      // under the same house passes without a message.
      const auto [at, added] = index.roomAndInstance.emplace(*room, int(*house));
      if (!added && at->second != int(*house))
        eng::log::error("InstanceManager: room " + std::to_string(*room) + " is listed under houses " +
                        std::to_string(at->second) + " and " + std::string(key) + "; it belongs to the first");
    }
  }
  return index;
}

// Added to the house's height to place the camera; being negative, it puts the camera below the
// house, so the house appears above the middle of the screen.
float InstanceManager::CameraOffset(int houseSid) {
  if (houseSid == 243) return -5;
  if (houseSid == 241) return -2.5f;
  return -1.5f;
}

// ---- Loading ----

void InstanceManager::LoadInstance() {
  // Without a user controller nothing is loaded and no countdown is started.
  UserController* uc = UserController::instance();
  if (!uc) return;
  const json::value* rooms = eng::json::find(uc->userJsonFile(), "instances");
  // A new player's document has none: no expedition runs.
  if (rooms && !rooms->is_object()) throw std::runtime_error("\"instances\" is not an object");
  if (rooms)
    for (const auto& [key, text] : rooms->get_object()) {
      // An entry that is not stored as a string is turned into text first, so both forms go
      // through the same reader.
      const std::string saved = text.is_string() ? std::string(text.get_string()) : eng::json::serialize(text);
      std::optional<InstanceRoomData> room = InstanceRoomData::FromText(saved);
      if (!room) {
        // Kept as saved, so the next save writes it back unchanged; it simply does not run.
        eng::log::error("InstanceManager: the saved expedition " + eng::log::cut(key) + " cannot be read (" +
                        eng::log::cut(saved) + "); it is left out");
        uc->instanceData.Set(std::string(key), saved);
        continue;
      }
      // The room's own sid decides where it is stored, not the key it was saved under; if two
      // entries name one room, the later one stays.
      const int sid = room->roomSid;
      // The text has to be made before the next line moves the room away.
      uc->instanceData.Set(std::to_string(sid), room->SaveText());
      instanceData[sid] = std::move(*room);
    }
  RefreshRoomTime();
}

// ---- The countdown ----

void InstanceManager::RefreshRoomTime() {
  // The old routine is stopped first, or two of them would count at the same time.
  StopCoroutine("Tick");
  ticking_ = false;
  roomLeftTime.clear();
  const std::int64_t now = UnixTime::CurrentTime();
  // Subtracted in 64 bits. An expedition that ended while the game was closed gets a negative
  // value, such as 1000 - 1030 = -30, and is noticed at the first tick.
  for (const auto& [room, data] : instanceData) roomLeftTime[room] = int(std::int64_t(data.finishTime) - now);
  // A component not yet in a live scene cannot run routines; its first frame refreshes again.
  if (!roomLeftTime.empty() && gameObject()->activeInHierarchy()) {
    ticking_ = true;
    StartCoroutine(Tick(), "Tick");
  }
}

// Counts on a copy, so roomLeftTime keeps the values of the last refresh. The routine ends at the
// first finished room that has a house: with rooms at 5 and 9 seconds it stops after 5, and the
// other room is counted again only after the next RefreshRoomTime.
eng::Routine InstanceManager::Tick() {
  std::map<int, int> left = roomLeftTime;
  while (!roomLeftTime.empty()) {
    co_await eng::Wait(1);
    for (auto& [room, seconds] : left) {
      --seconds;
      if (seconds > 0) continue;
      const auto house = roomAndInstance.find(room);
      if (house == roomAndInstance.end()) continue;  // a room no house lists leads nowhere
      // A finished room still in instanceData comes up again after each refresh, so the house is
      // added only if it is not listed yet.
      if (std::find(listOfFinishedInst.begin(), listOfFinishedInst.end(), house->second) == listOfFinishedInst.end())
        listOfFinishedInst.push_back(house->second);
      ticking_ = false;
      ShowInstanceButton("");
      co_return;
    }
  }
  ticking_ = false;
}

// ---- The remind button ----

void InstanceManager::FindRemindButton() {
  // The handle is filled once and the scene is searched again only while it is empty.
  if (!remindButton)
    eng::ForEachObject(
        [this](eng::GameObject& go) {
          if (!remindButton && go.name() == kRemindButton) remindButton = &go;
        },
        true);
  eng::GameObject* button = remindButton.get();
  if (!button) return;
  if (!instEndCount)
    for (eng::ui::Label* label : button->GetComponentsInChildren<eng::ui::Label>(true))
      if (label->gameObject()->name() == kCountLabel) instEndCount = label;
  // The click holds a handle instead of a plain pointer, so it does nothing once the manager is
  // gone.
  BindClick(button, [self = eng::Handle<InstanceManager>(this)] {
    if (self) self->GoToInstance();
  });
}

void InstanceManager::ShowCount() {
  if (eng::ui::Label* label = instEndCount.get()) label->setText(std::to_string(listOfFinishedInst.size()));
}

void InstanceManager::ShowRemind(bool on) {
  if (eng::GameObject* button = remindButton.get()) button->SetActive(on);
}

// False as well when the button has not been found.
bool InstanceManager::RemindShown() const {
  const eng::GameObject* button = remindButton.get();
  return button && button->activeSelf();
}

void InstanceManager::ShowInstanceButton(const std::string& finInstSid) {
  if (!finInstSid.empty()) {
    if (const auto house = eng::json::parseInt64(finInstSid))
      listOfFinishedInst.push_back(int(*house));
    else
      eng::log::error("InstanceManager: the finished house '" + eng::log::cut(finInstSid) + "' is no item id");
  }
  ShowCount();
  // In a friend's world the button stays hidden, though the list and the count are still kept up
  // to date.
  ShowRemind(!App::InFriendWorld());
}

// Removes one entry for the collected house; an id that is not listed changes nothing, but the
// count and the countdown are refreshed all the same.
void InstanceManager::HideInstanceButton(const std::string& collectedInstSid) {
  if (!listOfFinishedInst.empty())
    if (const auto house = eng::json::parseInt64(collectedInstSid))
      if (auto at = std::find(listOfFinishedInst.begin(), listOfFinishedInst.end(), int(*house));
          at != listOfFinishedInst.end())
        listOfFinishedInst.erase(at);
  ShowCount();
  if (listOfFinishedInst.empty()) ShowRemind(false);
  // Needed because Tick ended when it listed a house: without this call the remaining rooms would
  // not be counted on.
  RefreshRoomTime();
}

// ---- Leading the player to the house ----

void InstanceManager::GoToInstance() {
  if (listOfFinishedInst.empty()) return;
  const int house = listOfFinishedInst.front();
  const auto island = instAndIsland.find(house);
  if (island == instAndIsland.end()) {
    eng::log::error("InstanceManager: the finished house " + std::to_string(house) +
                    " is no mission house of the configuration; nothing to lead to");
    return;
  }
  // Kept in a member because the answer of the hold window comes later and FlyToIsland needs the
  // island then.
  finishedIsland = std::to_string(island->second);
  // Scenes carry the island's id as their name, so this tells whether the player is already there.
  if (eng::SceneManager::ActiveSceneName() != finishedIsland) {
    CreateHoldWindow();
    return;
  }
  MoveToInst();
}

void InstanceManager::MoveToInst() {
  // Tested again here because Start also calls this after a delay, and the list may have been
  // emptied by then.
  if (listOfFinishedInst.empty()) return;
  const int house = listOfFinishedInst.front();
  eng::GameObject* placed = PlacedObject(house);
  if (!placed) return;
  App* app = App::instance();
  eng::Camera* cam = eng::Camera::main();
  // Remembers the camera's present depth, so the move below changes only x and y.
  if (app && cam) app->zCamPos = cam->gameObject()->position().z;
  Unit* unit = placed->GetComponentInChildren<Unit>(true);
  // Has to come before the height is worked out, which reads the position of the unit's arrow.
  if (unit) unit->MarkWithArrowSecOffset(kArrowOffset, kArrowSeconds);
  const eng::Vec3 at = placed->position();
  float y = at.y + CameraOffset(house);
  // The drop below the house would leave its arrow above the screen (under the top panel) at close
  // zoom: the camera then stops just low enough for the arrow to show.
  if (const eng::GameObject* arrow = unit ? unit->arrow.get() : nullptr; arrow && cam) {
    const float half = cam->orthographicSize;
    // The lowest camera height at which the arrow plus its clearance still fits under the panel.
    // If half were 5, the panel share 0.2, the arrow at 10 and the clearance 1, the camera would
    // stop at 11 - 4 = 7 or higher.
    y = std::max(y, arrow->position().y + kArrowClearance - half * (1 - kTopPanelShare));
  }
  Unit::MoveCamera({at.x, y, app ? app->zCamPos : at.z}, kCameraSeconds);
}

void InstanceManager::CreateHoldWindow() {
  WindowManager* wm = WindowManager::instance();
  HoldWindow* hold = wm ? wm->holdWindow() : nullptr;
  if (!hold) return;
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  hold->gameObject()->SetActive(true);
  hold->Initialization(window_services::Text("flash:1449506506921"), window_services::Text("flash:1449660461408"),
                       {ButtonHoldWindow{window_services::Text("flash:1382952380298"), SimpleArgs::button::OK}}, "", "");
  // Drops the handler of an earlier opening, or one answer would start the journey twice.
  HoldWindow::CloseSimpleEvent().Remove(holdToken_);
  holdToken_ = HoldWindow::CloseSimpleEvent().Add(
      [self = eng::Handle<InstanceManager>(this)](eng::GameObject* sender, const SimpleArgs& e) {
        if (self) self->HoldWindow_CloseSimpleEvent(sender, e);
      });
}

void InstanceManager::HoldWindow_CloseSimpleEvent(eng::GameObject*, const SimpleArgs& e) {
  // The event is shared by the hold windows, so the handler leaves after one answer; otherwise the
  // OK of an unrelated window would start the flight.
  HoldWindow::CloseSimpleEvent().Remove(holdToken_);
  holdToken_ = 0;
  if (e.buttonID == SimpleArgs::button::OK) FlyToIsland(finishedIsland);
}

void InstanceManager::FlyToIsland(const std::string& worldId) {
  TravelStart start;
  start.forgetFriend = true;
  TravelWindow::StartTravel(worldId, start);
}

// ---- Queries ----

std::optional<std::vector<int>> InstanceManager::FinishedForSave() const {
  // Before Start has read the saved list there is no answer, which lets a caller tell a list not
  // yet known from an empty one.
  if (!indexed_) return std::nullopt;
  return listOfFinishedInst;
}

// Looks through the heroes of each loaded room. One whose time is up still keeps its heroes busy
// as long as it is in instanceData.
bool InstanceManager::IsPersonageBusy(int sidToCheck) const {
  for (const auto& [room, data] : instanceData)
    if (std::find(data.personagesSids.begin(), data.personagesSids.end(), sidToCheck) != data.personagesSids.end())
      return true;
  return false;
}

// ---- Lifecycle ----

void InstanceManager::Start() {
  // The maps have to be ready before the countdown below, because Tick uses them to find the house
  // of a finished room.
  Index index = ReadIndex();
  roomAndInstance = std::move(index.roomAndInstance);
  instAndIsland = std::move(index.instAndIsland);
  if (UserController* uc = UserController::instance())
    if (const json::value* ended = eng::json::find(uc->userJsonFile(), "endedInst"); ended && ended->is_array())
      for (const json::value& v : ended->get_array())
        if (const auto house = Number(v)) listOfFinishedInst.push_back(*house);
  // Set only after the saved houses are in the list, since FinishedForSave relies on it.
  indexed_ = true;
  FindRemindButton();
  if (!listOfFinishedInst.empty() && !App::InFriendWorld()) {
    ShowRemind(true);
    ShowCount();
    Invoke("MoveToInst", kMoveDelay, [this] { MoveToInst(); });
  }
  // Removing the old token first keeps a single subscription. A time sync changes what the current
  // time is, so the seconds left are worked out anew.
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshRoomTime(); });
  // The rooms loaded before this object was live start counting now.
  if (!ticking_) RefreshRoomTime();
}

// The time sync handler holds a plain pointer to this object and must be gone before the object
// is. The hold window's handler would do no harm through its handle, but would stay in the shared
// event.
void InstanceManager::OnDestroy() {
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
  HoldWindow::CloseSimpleEvent().Remove(holdToken_);
  holdToken_ = 0;
}

}  // namespace sky
