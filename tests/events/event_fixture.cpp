/*
 * Builds the island scene the seasonal event's tests run on, and lets them move its clock and read
 * back what it saves. SetUp puts an empty in-memory store in place and registers the components.
 * LoadIsland then stores the event asset and the "User" text, loads a scene built in a lambda and
 * fetches the scene's singletons. The other helpers work through those pointers or through objects
 * of that scene, so nearly all of them need a LoadIsland first. The asset, the friendWorld and
 * withShop switches and the beforeFirstFrame hook are read during the load, so a case sets them
 * before it.
 */
#include "event_fixture.h"

#include <boost/json.hpp>

#include <fstream>
#include <iterator>

#include "core/app.h"
#include "core/lang.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/widget.h"
#include "events/event_icon_manager.h"
#include "events/event_shop.h"
#include "events/event_system_manager.h"
#include "events/event_system_window.h"
#include "save/user_controller.h"
#include "social/friend_data.h"
#include "stock/stock.h"
#include "support/bundle_pictures.h"
#include "ui/interface_manager.h"
#include "ui/reward_button.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "world/island.h"
#include "support/past_tutorial.h"

namespace sky {
void RegisterShopComponents();
}

namespace sky::test {

// TYPES is spliced in as it stands, so it must be a complete JSON value such as "[]". The Android
// dates repeat kStart and kEnd as digits (1800000000 and 100000 seconds later) and have to change
// together with them.
std::string EventAsset(bool oneTime, std::string_view types) {
  return std::string(R"({"ID": 5, "title": "ev:title", "description": "ev:description", "needLevel": 2, "valuteSid": 2023,
    "hasOneTimeComplete": )") +
         (oneTime ? "true" : "false") + R"(, "androidStartTime": 1800000000, "androidEndTime": 1800100000,
    "iosStartTime": 0, "iosEndTime": 0, "butyShotSpriteName": "big", "iconSpriteName": "EventIcon",
    "reward": {"5": 3, "2023": 4}, "recoveryTime": 600, "skipRecoveryCost": 9,
    "requestData": [
      {"missionOptions": [{"requestSids": {"2811": 2}}, {"requestSids": {"2812": 2}}], "skipCost": 5, "maxCompleteCount": 3,
       "rewards": {"3": 10}, "completeDescription": ""},
      {"missionOptions": [{"requestSids": {"2811": 1, "10": 1}}, {"requestSids": {"2813": 3}}], "skipCost": 0, "maxCompleteCount": 0,
       "rewards": {"2023": 2}, "completeDescription": ""},
      {"missionOptions": [{"requestSids": {"2812": 1}}], "skipCost": 7, "maxCompleteCount": 1,
       "rewards": {"4": 5}, "completeDescription": "lit"}],
    "typesData": )" +
         std::string(types) + "}";
}

void EventTest::SetUp() {
  EngineTest::SetUp();
  // A new store for each test, so that no "User" saved by an earlier one is read.
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  Lang::SetTable({}, "en");
  RegisterWidgetKitComponents();
  RegisterEventComponents();
  RegisterWindowComponents();
  RegisterShopComponents();
  eng::Resources::AddText("dataJSON/game", std::string(kEventConfig));
}

// May be called several times in one test: asset, user and scene are stored anew each time.
// Numbers left in draws and the ranges in drawn carry over, so a case that counts them resets them
// itself.
void EventTest::LoadIsland(const boost::json::object& user, std::int64_t now, const std::string& scene) {
  eng::Resources::AddText("GameDataSO/Events/events", asset);
  boost::json::value doc = PastTutorialUser();
  doc.as_object()["levels"] = 2;
  doc.as_object()["tPhase"] = -1;
  // Merged after the defaults so that the case's value wins: {"levels", 1} replaces the 2 above. A
  // member is replaced whole, not merged into the old one.
  for (const auto& [key, value] : user) doc.as_object()[key] = value;
  eng::Prefs::SetString("User", eng::json::serialize(doc));
  eng::SceneManager::Register(scene, [this](eng::Scene&) {
    AddGamePictures();
    // Written in both cases, so that a friend's id from an earlier load does not stay for a home
    // island.
    FriendData::instance()->friendId = friendWorld ? "friend-1" : "";
    eng::GameObject::Create("App")->AddComponent<App>()->isFriendWorld = friendWorld;
    auto* island = eng::GameObject::Create("Island1");
    island->AddComponent<Island>();
    eng::GameObject::Create("Units", island);
    auto* e = eng::GameObject::Create("EventSystemManager")->AddComponent<EventSystemManager>();
    // Set before the player state is created below, so the options drawn at the event's start
    // already come from the script. A scripted number is returned without a check against the
    // range, so it must fit it.
    e->random = [this](int lo, int hi) {
      drawn.emplace_back(lo, hi);
      if (draws.empty()) return hi;
      const int n = draws.front();
      draws.pop_front();
      return n;
    };
    if (withShop) {
      // The top panel's event button, which the shop and the event claim.
      auto* icon = eng::GameObject::Create("EventIconManager")->AddComponent<EventIconManager>();
      icon->eventButton = eng::GameObject::Create("EventButton");
      icon->eventButton->AddComponent<RewardButton>();
      eng::GameObject::Create("EventShopManager")->AddComponent<EventShopManager>();
    }
    eng::GameObject::Create("UserController")->AddComponent<UserController>();
    auto* root = eng::ui::Root::Create();
    eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
    auto* windows = eng::GameObject::Create("WindowManager");
    // Off while the registry is filled in, so that it is switched on with its root and its list of
    // windows already set.
    windows->SetActive(false);
    auto* registry = windows->AddComponent<WindowManager>();
    registry->rootToParent = root->gameObject();
    registry->windowsPrefabs = {"EventSystemWindow", "EventShopWindow", "EventMessageWindow", "Event1HelpWindow", "UniqueShopWindow",
                                "HoldWindow", "TerritoryHelpWindow"};
    windows->SetActive(true);
  });
  // The clock comes before the load, because the event compares its dates with it in the first
  // frames.
  SetNow(now);
  eng::SceneManager::LoadScene(scene);
  RunFrames(1);  // the scene is built at the end of the frame; the player state starts the event
  // Fetched again on each load, since the scene creates new components and the old pointers belong
  // to the previous one.
  events = EventSystemManager::instance();
  uc = UserController::instance();
  stock = Stock::instance();
  wm = WindowManager::instance();
  stock->limit = 10000;
  // Runs after the pointers are set and before the next frame, so the hook can change the player
  // through uc.
  if (beforeFirstFrame) beforeFirstFrame();
  RunFrames(1);
}

void EventTest::SetNow(std::int64_t t) { UnixTime::instance()->serverTime = t; }

void EventTest::Pass(double seconds) {
  // The clock counts the seconds of play itself.
  RunSeconds(seconds);
}

// Saves first, so the call itself rewrites the stored "User"; the result is what a later load
// would read.
boost::json::value EventTest::SavedUser() const {
  uc->SaveUserData();
  return *eng::json::parse(eng::Prefs::GetString("User"));
}

boost::json::value EventTest::SavedEvent() const {
  // Kept in a local because find returns a pointer into it; the event is copied out before it
  // goes. A user without an "event" gives a JSON null.
  const boost::json::value user = SavedUser();
  const boost::json::value* e = eng::json::find(user, "event");
  return e ? *e : boost::json::value();
}

Unit* EventTest::UnitOfType(const std::string& type) {
  // The unit hangs under the object named "Island1", so the island scene has to be loaded.
  auto* unit = eng::GameObject::Create("Unit" + type, eng::FindObject("Island1"))->AddComponent<Unit>();
  unit->type = type;
  return unit;
}

int EventTest::Held(int sid) const { return stock->GetMaterialCount(sid); }

EventSystemWindow* EventTest::EventWindow() const { return EventSystemWindow::instance(); }

bool EventTest::EventWindowShown() const {
  // A window that does not exist yet counts as not shown.
  const EventSystemWindow* w = EventWindow();
  return w && w->isShown();
}

}  // namespace sky::test
