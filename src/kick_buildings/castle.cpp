/*
 * Runs one placed castle through its two phases: levels below openProductLevel, then views, where
 * the view with index i is shown at unitLevel openProductLevel + i. On the player's own island a
 * paid or picked view is changed locally and reported to the server, while on a friend's island
 * the state is rebuilt from the friend's record and a click leads to the tribute window.
 * ServerRecord and PlacementId find the castle's entry in either profile, and capacity holds the
 * tribute seen so far, measured against TributeLimit. From Start to OnDestroy an own castle also
 * listens to read-backs, which settle an unanswered collect.
 */
#include "kick_buildings/castle.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "production/speed_window.h"
#include "input/replace.h"
#include "kick_buildings/castle_window.h"
#include "kick_buildings/guest_dialog.h"
#include "kick_buildings/kick_tower_parts.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "social/friends_manager.h"
#include "social/social_networking.h"
#include "trade/server_messages.h"
#include "ui/cloud.h"
#include "ui/hold_window.h"
#include "ui/interface_manager.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "ui/simple_args.h"
#include "ui/window.h"
#include "units/building.h"
#include "world/island.h"

namespace sky {
namespace json = boost::json;

namespace {
std::string Scene() { return eng::SceneManager::ActiveSceneName(); }
std::string UserId() {
  const UserController* uc = UserController::instance();
  return uc ? uc->userID : std::string();
}
// A missing key reads as 0, so callers that must tell it from a stored 0 look the key up first, as
// RestoreOnFriendsIsland does for "kicks".
int RecordInt(const json::value& rec, std::string_view key) {
  const json::value* v = eng::json::find(rec, key);
  return v ? eng::json::asInt(*v) : 0;
}
}  // namespace

std::string Castle::PlacementId() const {
  const Replace* rep = replace();
  return std::to_string(rep ? rep->id : 0);
}

// Both profiles hold the castle under worlds, scene, units and placement id, but the friend's file
// wraps them in data and json. An entry that is not an object counts as none, so callers may
// search the result by key.
const json::value* Castle::ServerRecord() const {
  UserController* uc = UserController::instance();
  if (!uc) return nullptr;
  const json::value* rec =
      FriendWorld() ? eng::json::path(uc->friendJsonFile(), {"data", "json", "worlds", Scene(), "units", PlacementId()})
                    : eng::json::path(uc->serverUserJsonFile(), {"worlds", Scene(), "units", PlacementId()});
  return rec && rec->is_object() ? rec : nullptr;
}

int Castle::TributeLimit() const {
  // The shown view's index is unitLevel - openProductLevel: with openProductLevel 3 and unitLevel
  // 4, entry 1 is read. Without an entry the limit is 0, which GuestClicked then treats as already
  // filled.
  const json::value* form = LevelEntry(FormReq(), unitLevel - openProductLevel);
  return form ? RecordInt(*form, "l") : 0;
}

void Castle::Start() {
  Changeable::Start();
  // A collect whose answer never came is settled by the read-back, which shows the tribute.
  if (!FriendWorld() && !readBackToken_) readBackToken_ = OnEachReadBack([this] { CastleWindow::SettleCollect(*this); });
}

void Castle::OnDestroy() {
  // The read-back callback captures this castle, so it has to end before the castle goes.
  StopReadBacks(readBackToken_);
  Changeable::OnDestroy();
}

void Castle::ReadSavedRecord() {
  Changeable::ReadSavedRecord();
  capacity = initializationData.capacity;
}

void Castle::RestoreOnFriendsIsland() {
  const json::value* rec = ServerRecord();
  if (rec) {
    const json::value* level = eng::json::find(*rec, "level");
    // A castle still being built is settled by its level alone; "view" and the tribute are read
    // only when the level is missing or has reached the views.
    if (level && eng::json::asInt(*level) < openProductLevel) {
      unitLevel = std::max(0, eng::json::asInt(*level));
    } else if (const json::value* view = eng::json::find(*rec, "view")) {
      // The record counts views from 1 and the castle from 0. With openProductLevel 3, a saved
      // view 2 gives unitLevel 3 + 2 - 1 = 4; a saved 0 is raised to 1 and gives 3.
      const int w = std::max(1, eng::json::asInt(*view));
      // A view the castle does not have keeps the saved level: it has neither picture nor limit.
      if (w > FormCount())
        eng::log::error("Castle " + sid + ": the friend's view " + std::to_string(w) + " is not one of its " +
                        std::to_string(FormCount()) + "; the saved level stays");
      else
        unitLevel = openProductLevel + w - 1;
      const json::value* tribute = eng::json::find(*rec, "tribute");
      const json::object* t = tribute ? tribute->if_object() : nullptr;
      capacity = t && !t->empty() ? RecordInt(*tribute, "3") : 0;
      const json::value* friends = eng::json::find(*rec, "friends");
      lastVisit = friends ? RecordInt(*friends, UserId()) : 0;
    }
  }
  if (unitLevel < openProductLevel) return;
  // A "kicks" entry overrides the tribute read above, even when it is 0.
  if (rec && eng::json::find(*rec, "kicks")) capacity = RecordInt(*rec, "kicks");
  const UserController* uc = UserController::instance();
  FriendsManager* fm = FriendsManager::instance();
  // The guest is invited only while the castle has room and CheckAction still allows this friend's
  // castle action, the same two conditions GuestClicked tests on the click.
  if (capacity < TributeLimit() && uc && fm) {
    auto it = fm->fIdAndGiftData.find(uc->friendID);
    if (it != fm->fIdAndGiftData.end() && it->second.CheckAction(FriendGiftData::friendActions::CASTLE))
      CreateNotification("castle", "", false);
  }
  StartCoroutine(CheckOpenCastleZone(), "CheckOpenCastleZone");
}

eng::Routine Castle::CheckOpenCastleZone() {
  co_await eng::Wait(kOpenZoneDelay);
  Replace* rep = replace();
  Island* island = rep ? rep->unitIsland.get() : nullptr;
  if (!island) co_return;
  // The friend's zone opens for this visit only: the player's own zones and save stay as they are.
  island->OpenZoneForVisit(std::to_string(island->GetUnitZoneId(rep->positionInGrid)), true);
}

void Castle::Go(int upgrade_, int crafted_, const std::string& fId) {
  Changeable::Go(upgrade_, crafted_, fId);
  // The notification waits until no construction time is left and no upgrade is running; a castle
  // that already shows views gets none here.
  if (constructTime <= 0 && upgrade == 0 && unitLevel < openProductLevel) CreateNotification("", "", false);
}

void Castle::Collect(bool isConstruct) {
  needCollect = false;
  bool bonusBegun = false;
  if (unitLevel >= openProductLevel) {
    // Reaching the views opens the first one without payment, so a finished castle has a view to
    // show.
    Flags()[0] = '1';
    if (productBonus) {
      ChangeView();
      bonusBegun = true;
    }
  } else if (unitLevel == 1) {
    SwitchCollidersOn();
  }
  // Once ChangeView has begun a bonus run, the last flag, upgrade and crafted must stay as it left
  // them; clearing them here would undo it.
  if (!bonusBegun) {
    SetLastFlag('0');
    upgrade = 0;
    crafted = 0;
    ShowStage(unitLevel);
  }
  // Every collect is saved, but the quest step, particles and sync below belong to finished
  // construction only.
  SaveUnit();
  if (!isConstruct) return;
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "reward", sid, 0.5);
  if (unitLevel < openProductLevel) CreateNotification("", "", false);
  if (Replace* rep = replace()) rep->GenerateConstructParticle();
  if (SocialNetworking* sn = SocialNetworking::instance()) sn->SyncUnit(PlacementId());
}

void Castle::AfterPurchase() {
  Unit::AfterPurchase();
  if (SocialNetworking* sn = SocialNetworking::instance()) sn->SyncUnit(PlacementId());
}

Window* Castle::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  // Only a busy castle gets a window from here; the castle window is opened by OpenWindow, after a
  // read-back.
  return cantClick && wm ? wm->speedWindow() : nullptr;
}

void Castle::OnHelp(const OnHelpParameter* param) {
  if (needCollect)
    for (eng::GameObject* child : gameObject()->children())
      if (Cloud* c = child->GetComponent<Cloud>()) {
        c->MouseUp();
        break;
      }
  Unit::OnHelp(param);
  Clicked();
}

void Castle::OpenWindow() {
  WindowManager* wm = WindowManager::instance();
  // With another window open the click is dropped, not queued.
  if (!wm || !wm->openWindows.empty()) return;
  if (cantClick || unitLevel < openProductLevel) {
    Changeable::OpenWindow();
    return;
  }
  // An earlier opening may still be waiting for its read-back; stopping it keeps two clicks from
  // opening the window twice.
  StopCoroutine("OpenChecked");
  StartCoroutine(server_messages::OpenAfterReadBack([this] {
                   WindowManager* m = WindowManager::instance();
                   auto* w = m ? m->GetTyped<CastleWindow>(CastleWindow::kTemplateName) : nullptr;
                   if (!w) {
                     eng::log::warning("Castle: the scene has no castle window");
                     return;
                   }
                   // Must be set before Initialization, which receives only the sid and finds its
                   // castle through pickedUnit.
                   if (App* app = App::instance()) app->pickedUnit = gameObject();
                   unitWindow = w->gameObject();
                   w->gameObject()->SetActive(true);
                   w->Initialization(sid);
                 }),
                 "OpenChecked");
}

void Castle::GuestClicked() {
  if (unitLevel < openProductLevel) {
    createNotReadyWindow();
    return;
  }
  const json::value* rec = ServerRecord();
  // The larger count wins, so an older record cannot lower what this visit has already counted:
  // capacity 5 with "kicks" 3 stays 5.
  capacity = std::max(capacity, rec ? RecordInt(*rec, "kicks") : 0);
  if (capacity >= TributeLimit()) {
    createFilledWindow();
    return;
  }
  const UserController* uc = UserController::instance();
  const std::string friendId = uc ? uc->friendID : std::string();
  // The manager is made where the scene has none.
  auto& guests = FriendsManager::instance()->fIdAndGiftData;
  auto it = guests.find(friendId);
  // A friend missing from the gift data is logged but may still go on to CheckView; only a known
  // friend whose action is used up is turned away.
  if (it == guests.end()) {
    eng::log::error("NOT_CONTAINS_THIS_FRIEND:" + friendId);
  } else if (!it->second.CheckAction(FriendGiftData::friendActions::CASTLE)) {
    CreateAlreadyDone();
    return;
  }
  CheckView();
}

void Castle::CheckView() {
  const json::value* rec = ServerRecord();
  if (!rec || !eng::json::find(*rec, "view")) return;
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  if (auto* w = ShowUnitWindow<KnockCastleWindow>(KnockCastleWindow::kTemplateName))
    w->Initialization(sid, unitLevel - openProductLevel);
  else
    eng::log::warning("Castle: the scene has no tribute window");
}

void Castle::FillByFriend() {
  const UnixTime* t = UnixTime::instance();
  // Stores the clock's time for tomorrow rather than the moment of the visit, and 0 when there is
  // no clock.
  lastVisit = t ? static_cast<int>(t->GetTommorowTime()) : 0;
}

void Castle::Action(const std::string& paramsString) {
  // The parameter is the view's index from 0 as text; the messages add 1 to it.
  const int level = eng::json::asInt(json::value(paramsString));
  OpenView(level);
  // The materials are paid: the opened view is kept at once.
  SaveUnit();
  OpenCastleView(level);
}

void Castle::OpenView(int level) { Changeable::OpenView(level); }

void Castle::ChangeView(int level) {
  if (level < 0 || level >= FormCount()) {
    eng::log::error("Castle " + sid + ": no view " + std::to_string(level));
    return;
  }
  // Picking the view already shown ends here, before any message is sent.
  if (openProductLevel + level == unitLevel) return;
  PickView(level);
  Changeable::ChangeView(level);
}

void Castle::SendMessage(RequestFields fields, const char* routine) {
  lastRequest = fields;
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  // The wait window opened above is closed by the reply, whose text is not examined here.
  server_messages::Send(*this, fields, routine, {}, [](const std::string&, const server_messages::NamedArgs&) {
    if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
  });
}

void Castle::PickView(int level) {
  RequestFields f;
  f.Add("ctr", TYPE);
  f.Add("act", "view");
  f.Add("sID", sid);
  f.Add("id", PlacementId());
  f.Add("uID", UserId());
  f.Add("wID", Scene());
  // The server counts views from 1, so index 1 is sent as "2"; RestoreOnFriendsIsland takes the 1
  // off again.
  f.Add("view", std::to_string(level + 1));
  SendMessage(f, "PickViewRequest");
}

void Castle::OpenCastleView(int level) {
  RequestFields f;
  f.Add("ctr", type);
  f.Add("act", "open");
  f.Add("uID", UserId());
  f.Add("id", PlacementId());
  f.Add("wID", Scene());
  f.Add("sID", sid);
  f.Add("view", std::to_string(level + 1));
  SendMessage(f, "OpenViewRequest");
}

void Castle::Dialog(const char* title, const char* message) { ShowGuestDialog(*this, title, message); }

void Castle::createNotReadyWindow() { Dialog("flash:1382952380330", "flash:1409298573436"); }
void Castle::createFilledWindow() { Dialog("flash:1382952379744", "flash:1449507681754"); }
void Castle::CreateAlreadyDone() { Dialog("flash:1382952379744", "flash:1416840433180"); }

}  // namespace sky
