/*
 * Runs the rating during play: it decides whether the HUD button shows, finds the player's room on
 * the server and opens the points window or the leaderboard. Initialization loads the
 * configuration and the save, then the timer tick watches the rating's dates. A findroom reply
 * either names the player's room or leads to a begin request that assigns one; the leaderboard
 * waits for that room, loads its scores and opens through LeaderboardGetDataEvent. These paths
 * share currentRoomId_, where empty means no room is known yet, and isRatingEnd. Replies are read
 * into locals first, so a malformed one leaves the stored room and scores alone.
 */
#include "events/game_rating_manager.h"

#include <boost/json.hpp>

#include <exception>
#include <stdexcept>

#include "core/app.h"
#include "core/timer.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/ui/label.h"
#include "events/game_rating_windows.h"
#include "periphery/login_notice_window.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/reward_button.h"
#include "ui/top_panel.h"
#include "ui/wait_to_load_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using namespace GameDataModel;

namespace {

// An empty text stands for no platform identity, whether the service or just the id is absent;
// callers test for that.
std::string PlatformId() {
  const SocialNetworking* social = SocialNetworking::instance();
  return social && social->platformId ? *social->platformId : std::string();
}

bool LoggedIn() {
  const SocialNetworking* social = SocialNetworking::instance();
  return social && social->IsLoggedToFB();
}

// Gives 0 without a user controller, which keeps a rating with a level above 0 closed.
int PlayerLevel() {
  const UserController* uc = UserController::instance();
  return uc ? uc->userLevel : 0;
}

void OpenLoginNotice() {
  WindowManager* wm = WindowManager::instance();
  if (LoginNoticeWindow* notice = wm ? wm->loginNoticeWindow() : nullptr) {
    notice->gameObject()->SetActive(true);
    notice->Initialization(false, false);
  }
}

// The member KEY of V, which must be there.
const json::value& ReplyAt(const json::value& v, std::string_view key) {
  // A value that is not an object counts as lacking the member. Nested lookups in a malformed
  // reply therefore end in the one catch of the handler instead of needing a check at each level.
  const json::object* o = v.if_object();
  const json::value* m = o ? o->if_contains(key) : nullptr;
  if (!m) throw std::runtime_error("no \"" + std::string(key) + "\"");
  return *m;
}

// Tests for presence only and does not throw. A member whose value is null still counts as there.
bool ReplyHas(const json::value& v, std::string_view key) {
  const json::object* o = v.if_object();
  return o && o->contains(key);
}

// A member taken as text and parsed as an integer.
int ReplyInt(const json::value& v, std::string_view key) {
  // Going through text lets the server send either 2 or "2".
  const std::string text = JsonParserHelper::TextOf(ReplyAt(v, key));
  const std::optional<int> n = ParseWholeInt(text);
  if (!n) throw std::runtime_error("\"" + std::string(key) + "\" is not an integer: " + eng::log::cut(text));
  return *n;
}

json::value ReplyDocument(const std::string& reply) {
  auto doc = eng::json::parse(reply);
  if (!doc) throw std::runtime_error("not JSON");
  return std::move(*doc);
}

}  // namespace

GameRatingManager* GameRatingManager::instance() { return eng::SceneInstance<GameRatingManager>::Get(); }

eng::Event<bool>& GameRatingManager::LeaderboardGetDataEvent() {
  // One event for the whole program, created on first use. It outlives any manager, so handlers
  // that capture a manager have to be removed before it is destroyed.
  static eng::Event<bool> e;
  return e;
}

void GameRatingManager::VisitFields(eng::FieldVisitor& v) {
  v.Field("button", button);
  v.Field("buttonLabel", buttonLabel);
}

const GameRatingData* GameRatingManager::GetGameRatingData() const {
  // The pointer refers into gameRatingDataModel, which Initialization replaces. Fetch it anew
  // after a wait or an Initialization instead of keeping it.
  return gameRatingDataModel && gameRatingDataModel->gameRatingData ? &*gameRatingDataModel->gameRatingData : nullptr;
}

int GameRatingManager::RatingMaterialSid() const {
  const GameRatingData* d = GetGameRatingData();
  return d ? d->RatingMaterialSid : 0;
}

// LoadSave and SetSavedValue both leave a single entry, so the first one is the value for the
// current rating.
int GameRatingManager::SavedValue() const { return gameRatingSave.empty() ? 0 : gameRatingSave.begin()->second; }

void GameRatingManager::SetSavedValue(int value) {
  const GameRatingData* d = GetGameRatingData();
  // Starts from an empty dictionary so that the value of an earlier rating does not stay beside
  // the new one and get picked up by SavedValue.
  gameRatingSave = DictInt_Int{};
  gameRatingSave[d ? d->Id : currentGameRatingId] = value;
}

std::optional<json::value> GameRatingManager::gameRatingSaveData() const {
  // None says that the save has not been read yet. An empty object would look like a player who
  // has no value.
  if (!loaded_) return std::nullopt;
  json::object o;
  for (const auto& [id, value] : gameRatingSave) o[std::to_string(id)] = value;
  return json::value(std::move(o));
}

// ---- Start ----

void GameRatingManager::FindHudButton() {
  // Searches only when the button has not been set already. The test inside the visitor keeps the
  // first match, since the walk goes on after it.
  if (!button)
    eng::ForEachObject(
        [this](eng::GameObject& go) {
          if (!button && go.name() == kButtonObject) button = &go;
        },
        true);
  eng::GameObject* go = button.get();
  if (!go) return;
  if (!buttonLabel)
    for (std::size_t i = 0; i < go->childCount(); ++i)
      if (go->child(i)->name() == kLabelObject) buttonLabel = go->child(i)->GetComponent<eng::ui::Label>();
  if (eng::ui::Label* label = buttonLabel.get()) label->setText(window_services::Text(kButtonTextKey));
  // The manager is looked up at the press instead of being captured, so a button that outlives it
  // does not call a dead object.
  BindClick(go, [] {
    if (GameRatingManager* rating = GameRatingManager::instance()) rating->OpenWindow();
  });
}

void GameRatingManager::Start() {
  // Comes first because Initialization ends in CheckEndRating, which shows or hides the button and
  // its label.
  FindHudButton();
  Initialization();
}

void GameRatingManager::OnEnable() {
  SocialNetworking* social = SocialNetworking::instance();
  // Waits for a login only while the player is not logged in; once it comes, the room is requested
  // at once. The Contains test keeps repeated enabling from adding a second handler and sending
  // the request twice.
  if (social && !LoggedIn() && !social->OnFBConnect.Contains({this, "GetRoomByFkFromServer"}))
    social->OnFBConnect.Add({this, "GetRoomByFkFromServer"}, [this] { GetRoomByFkFromServer(); });
}

void GameRatingManager::OnDisable() {
  if (SocialNetworking* social = SocialNetworking::instance()) social->OnFBConnect.RemoveOwner(this);
}

void GameRatingManager::OnDestroy() {
  // The handlers capture this manager, so each event that can still hold one must let go of it
  // here.
  Timer::OnTick().RemoveOwner(this);
  UserController::OnLevelGet().RemoveOwner(this);
  LeaderboardGetDataEvent().RemoveOwner(this);
  if (SocialNetworking* social = SocialNetworking::instance()) social->OnFBConnect.RemoveOwner(this);
}

// Can run again after a level-up, so it forgets the room and guards its subscriptions against
// doubling. LoadSave has to come before CheckAccessToRating, which reads the rating id and the
// saved value it sets.
void GameRatingManager::Initialization() {
  gameRatingDataModel = GameRatingDataModel::Load();
  currentRoomId_.clear();
  const GameRatingData* d = GetGameRatingData();
  // Level-ups matter only while the player is below the rating's level.
  if (d && PlayerLevel() < d->Level && !UserController::OnLevelGet().Contains({this, "User_UserLvlUp"}))
    UserController::OnLevelGet().Add({this, "User_UserLvlUp"}, [this] { User_UserLvlUp(); });
  LoadSave();
  if (CheckAccessToRating()) {
    // Removing first keeps one tick handler however often this runs.
    Timer::OnTick().Remove(eng::HandlerKey{this, "Timer_OnTick"});
    Timer::OnTick().Add({this, "Timer_OnTick"}, [this] { Timer_OnTick(); });
  }
  CheckEndRating();
}

void GameRatingManager::LoadSave() {
  gameRatingSave = DictInt_Int{};
  const GameRatingData* d = GetGameRatingData();
  const int id = d ? d->Id : 0;
  // Without a configuration the last known id is kept, and Head still sends it as the rating's id.
  if (id != 0) currentGameRatingId = id;
  // Set before the reading, so a save that cannot be read also counts as loaded, with the value 0
  // that the catch puts in.
  loaded_ = true;
  try {
    UserController* uc = UserController::instance();
    if (!uc) throw std::runtime_error("no save");
    const json::value& saved = ReplyAt(uc->userJsonFile(), "gameRatingSave");
    const json::object* o = saved.if_object();
    if (!o) throw std::runtime_error("not an object");
    for (const auto& [key, value] : *o) {
      const std::optional<int> k = ParseWholeInt(key);
      if (!k) throw std::runtime_error("a key is not an integer");
      // A value saved for another rating says nothing about this one. With {"3": 1} saved and
      // rating 4 configured, the result is {4: 0}, and the player starts afresh.
      if (*k != id) {
        gameRatingSave = DictInt_Int{};
        gameRatingSave[id] = 0;
        return;
      }
      const std::optional<int> v = ParseWholeInt(JsonParserHelper::TextOf(value));
      if (!v || !(value.is_number() || value.is_string())) throw std::runtime_error("a value is not an integer");
      gameRatingSave[id] = *v;
    }
    if (o->empty()) gameRatingSave[id] = 0;
  } catch (const std::exception&) {
    // A save without the member lands here too, because ReplyAt throws for it.
    eng::log::warning(kSaveLog);
    gameRatingSave = DictInt_Int{};
    gameRatingSave[id] = 0;
  }
}

// The one test for whether the rating is open to the player; it changes nothing and can be
// repeated freely. Both the button and the tick subscription depend on it, so its inputs must be
// up to date before it is called.
bool GameRatingManager::CheckAccessToRating() const {
  const GameRatingData* d = GetGameRatingData();
  const UserController* uc = UserController::instance();
  const std::string scene = uc ? uc->loadedLevelName : std::string();
  if (d)
    for (const auto& [position, world] : d->Worlds)
      if (std::to_string(world) != scene) return false;
  if (PlayerLevel() < (d ? d->Level : 0)) return false;
  if (!uc || uc->tutorialPhase != -1) return false;
  if (App::InFriendWorld()) return false;
  if (currentGameRatingId == 0) return false;
  // A saved value of 1 or more closes the rating for this player.
  if (SavedValue() >= 1) return false;
  // Applies only after the end and once a room id has arrived. An empty id means the answer is
  // still pending, so it does not close the rating.
  if (isRatingEnd && !currentRoomId_.empty() && !HasRoom()) return false;
  return true;
}

void GameRatingManager::SetButtonActive(bool active) {
  if (eng::GameObject* go = button.get()) go->SetActive(active);
}

void GameRatingManager::CheckEndRating() {
  SetButtonActive(CheckAccessToRating());
  const GameRatingData* d = GetGameRatingData();
  const std::int64_t end = d ? d->EndTime : 0;
  // The end second itself still belongs to the rating, as in Timer_OnTick. Without a configuration
  // the end is 0, which lies in the past. Once isRatingEnd is set, the clock no longer matters.
  if (!isRatingEnd && end - UnixTime::CurrentTime() >= 0) return;
  if (SavedValue() > 0 || !HasRoom()) {
    TopPanel* top = TopPanel::instance();
    if (RewardButton* reward = top ? top->rewardButton : nullptr) {
      // The callback may run after the button has been destroyed. The handle then gives null,
      // where a captured pointer would dangle.
      eng::Handle<RewardButton> held(reward);
      reward->AddRequest(2, false, "", {}, [held] {
        if (RewardButton* r = held.get()) r->ClearRequest(2);
      });
    }
  }
  if (eng::ui::Label* label = buttonLabel.get()) label->gameObject()->SetActive(false);
}

void GameRatingManager::Timer_OnTick() {
  const GameRatingData* d = GetGameRatingData();
  if (!d) return;
  const std::int64_t now = UnixTime::CurrentTime();
  // Before the start the tick is dropped, and only another Initialization subscribes it again.
  if (now < d->StartTime) {
    SetButtonActive(false);
    Timer::OnTick().Remove(eng::HandlerKey{this, "Timer_OnTick"});
    return;
  }
  // After the end the tick stays subscribed as long as the platform id is empty, so the closing
  // steps are tried again at each tick until there is one.
  if (now <= d->EndTime || PlatformId().empty()) return;
  Timer::OnTick().Remove(eng::HandlerKey{this, "Timer_OnTick"});
  // Set before the two calls below because CheckEndRating and CheckAccessToRating both read it.
  // The handler is already removed, so the end is handled once.
  isRatingEnd = true;
  if (LoggedIn()) GetRoomByFkFromServer();
  CheckEndRating();
}

void GameRatingManager::User_UserLvlUp() {
  // Reaching the level is not enough: the other conditions have to hold too. Until they do, the
  // handler stays for the next level-up.
  if (!CheckAccessToRating()) return;
  UserController::OnLevelGet().Remove(eng::HandlerKey{this, "User_UserLvlUp"});
  Initialization();
}

// ---- Requests ----

RequestFields GameRatingManager::Head(const char* act, bool withFk) const {
  // Builds the fields shared by the findroom, begin and kick requests; callers append their own
  // after them.
  const UserController* uc = UserController::instance();
  const GameRatingData* d = GetGameRatingData();
  RequestFields f;
  f.Add("ctr", "rating");
  f.Add("act", act);
  f.Add("uID", uc ? uc->userID : std::string());
  if (withFk) f.Add("fk", PlatformId());
  f.Add("ratingID", std::to_string(d ? d->Id : currentGameRatingId));
  return f;
}

void GameRatingManager::RatingStockPushWebRequest(int count) {
  RequestFields f = Head("kick", true);
  f.Add("count", std::to_string(count));
  // Keeps a copy of what was sent. The reply is not awaited, so OnStockPush means that the points
  // were sent, not that the server took them.
  lastKick = f;
  WebRequestPost::StartSocketWebRequest(f, WebRequestPost::RouteType::NULL_);
  if (!OnStockPush.Empty()) OnStockPush.Invoke();
}

void GameRatingManager::GetRoomByFkFromServer() {
  if (PlatformId().empty()) {
    if (SocialNetworking* social = SocialNetworking::instance()) social->DisconnectFB();
    OpenLoginNotice();
  }
  lastFindRoom = Head("findroom", true);
  StartCoroutine(WaitFindRoom(WebRequestPost::StartSocketWebRequest(lastFindRoom, WebRequestPost::RouteType::NULL_)));
}

// The request is passed by value so that the coroutine holds its own pointer across the waits; a
// reference could dangle after the first one.
eng::Routine GameRatingManager::WaitFindRoom(WebRequestResultPtr request) {
  while (!request->finish()) co_await eng::Wait(WebRequestPost::WAIT);
  HandleFindRoom(request->resultString());
}

void GameRatingManager::HandleFindRoom(const std::string& reply) {
  if (reply.empty() || App::InFriendWorld()) {
    SetButtonActive(false);
    CheckEndRating();
    return;
  }
  try {
    const json::value doc = ReplyDocument(reply);
    const json::value& data = ReplyAt(doc, "data");
    // A nested "data" means the player already has a room. A bare "roomID" beside it leads to the
    // other branch, which asks for a place through begin while the rating runs.
    if (ReplyHas(data, "data")) {
      const json::value& room = ReplyAt(data, "data");
      // Both values are read before either is stored, so a bad tier cannot leave a new room id
      // with an old level.
      const std::string id = JsonParserHelper::TextOf(ReplyAt(room, "roomID"));
      const int tier = ReplyInt(room, "tier");
      currentRoomId_ = id;
      currentRoomLevel = tier;
      OnGetRoom.Invoke();
    } else if (ReplyHas(data, "roomID")) {
      const GameRatingData* d = GetGameRatingData();
      // After the end no begin request is sent. The id is taken as it is, and the closing steps
      // run before listeners hear of the room.
      if (UnixTime::CurrentTime() > (d ? d->EndTime : 0)) {
        currentRoomId_ = JsonParserHelper::TextOf(ReplyAt(data, "roomID"));
        CheckEndRating();
        OnGetRoom.Invoke();
      } else {
        IdentifyCurrentUserToSomeRoom();
      }
    }
    // Evaluated again because the room id just stored can change the answer.
    SetButtonActive(CheckAccessToRating());
    CheckEndRating();
  } catch (const std::exception& e) {
    eng::log::error(std::string("request result data GetRoomByFkFromServer null (") + e.what() + ")");
    SetButtonActive(false);
    CheckEndRating();
  }
}

void GameRatingManager::IdentifyCurrentUserToSomeRoom() {
  const GameRatingData* d = GetGameRatingData();
  const Stock* stock = Stock::instance();
  lastBegin = Head("begin", true);
  // Sends how many of the balance item the player holds, or 0 without a stock or a configuration.
  lastBegin.Add("materialCount", std::to_string(stock && d ? stock->GetMaterialCount(d->BalanceMaterialSid) : 0));
  lastBegin.Add("level", std::to_string(PlayerLevel()));
  StartCoroutine(WaitBegin(WebRequestPost::StartSocketWebRequest(lastBegin, WebRequestPost::RouteType::NULL_)));
}

eng::Routine GameRatingManager::WaitBegin(WebRequestResultPtr request) {
  while (!request->finish()) co_await eng::Wait(WebRequestPost::WAIT);
  HandleBegin(request->resultString());
}

void GameRatingManager::HandleBegin(const std::string& reply) {
  if (reply.empty() || App::InFriendWorld()) return;
  try {
    const json::value doc = ReplyDocument(reply);
    // A reply without a result is passed over in silence; one that has a result but lacks a valid
    // room or tier is logged below.
    if (!ReplyHas(doc, "data") || !ReplyHas(ReplyAt(doc, "data"), "result")) return;
    const json::value& room = ReplyAt(ReplyAt(doc, "data"), "result");
    const std::string id = JsonParserHelper::TextOf(ReplyAt(room, "roomID"));
    const int tier = ReplyInt(room, "tier");
    currentRoomId_ = id;
    currentRoomLevel = tier;
    OnGetRoom.Invoke();
  } catch (const std::exception& e) {
    eng::log::error(std::string("request result of IdentifyCurrentUserToSomeRoom null (") + e.what() + ")");
  }
}

// ---- Windows ----

void GameRatingManager::OpenWindow() {
  if (!LoggedIn()) {
    OpenLoginNotice();
    return;
  }
  const GameRatingData* d = GetGameRatingData();
  if (!d) {
    eng::log::error("GameRatingData is null");
    SetButtonActive(false);
    return;
  }
  // With nothing to exchange for points, the points window is skipped and the scores open
  // directly.
  if (d->ExchangeMaterials.empty()) {
    OpenLeaderboardWindow();
    return;
  }
  if (PointsWindow* points = PointsWindow::Get()) {
    points->gameObject()->SetActive(true);
    points->Initialization();
  }
}

void GameRatingManager::OpenLeaderboardWindow() {
  // Opening twice before the first answer must not leave two handlers, or the window would be set
  // up twice.
  LeaderboardGetDataEvent().Remove(eng::HandlerKey{this, "OnLeaderboardGetData"});
  LeaderboardGetDataEvent().Add({this, "OnLeaderboardGetData"}, [this](bool success) { OnLeaderboardGetData(success); });
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) {
    wait->gameObject()->SetActive(true);
    wait->OpenWindow(true);
  }
  StartCoroutine(GetAllRatingsOfCurrentRoom(), "GetAllRatingsOfCurrentRoom");
}

eng::Routine GameRatingManager::GetAllRatingsOfCurrentRoom() {
  // The roomdata request needs a room id, so this waits until HandleFindRoom or HandleBegin has
  // stored one.
  if (currentRoomId_.empty()) {
    GetRoomByFkFromServer();
    while (currentRoomId_.empty()) co_await eng::Wait(WebRequestPost::WAIT);
  }
  // Fetched after the wait, because the configuration may have been replaced in the meantime.
  const UserController* uc = UserController::instance();
  const GameRatingData* d = GetGameRatingData();
  // Emptied first, since Add appends and the fields of the previous call would be sent along.
  lastRoomData = RequestFields{};
  lastRoomData.Add("ctr", "rating");
  lastRoomData.Add("act", "roomdata");
  lastRoomData.Add("uID", uc ? uc->userID : std::string());
  lastRoomData.Add("ratingID", std::to_string(d ? d->Id : currentGameRatingId));
  lastRoomData.Add("roomID", currentRoomId_);
  WebRequestResultPtr request = WebRequestPost::StartSocketWebRequest(lastRoomData, WebRequestPost::RouteType::NULL_);
  while (!request->finish()) co_await eng::Wait(WebRequestPost::WAIT);
  const bool success = HandleRoomData(request->resultString());
  if (!LeaderboardGetDataEvent().Empty()) LeaderboardGetDataEvent().Invoke(success);
}

bool GameRatingManager::HandleRoomData(const std::string& reply) {
  // An empty reply counts as success and keeps the rows from the last good one, as does a reply
  // without "data". False is returned only for a malformed reply.
  if (reply.empty() || App::InFriendWorld()) return true;
  try {
    const json::value doc = ReplyDocument(reply);
    if (!ReplyHas(doc, "data")) return true;
    const json::object* players = ReplyAt(ReplyAt(doc, "data"), "players").if_object();
    if (!players) throw std::runtime_error("\"players\" is not an object");
    std::vector<PlayersScoreData> rows;
    for (const auto& [fk, player] : *players)
      rows.push_back({JsonParserHelper::TextOf(ReplyAt(player, "name")), JsonParserHelper::TextOf(ReplyAt(player, "photo")),
                      ReplyInt(player, "points"), std::string(fk)});
    // Replaced in one step after every player has been read. If the third player's points are no
    // integer, the earlier list stays whole instead of being cut to two rows.
    playersScore = std::move(rows);
    return true;
  } catch (const std::exception& e) {
    eng::log::error(std::string("request result data GetAllRatingsOfCurrentRoom null (") + e.what() + ")");
    return false;
  }
}

void GameRatingManager::OnLeaderboardGetData(bool success) {
  // Serves one answer only; the next opening subscribes again.
  LeaderboardGetDataEvent().Remove(eng::HandlerKey{this, "OnLeaderboardGetData"});
  // Closed before the result is looked at, so a failed load does not leave the player behind the
  // waiting window.
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance(); wait && wait->IsWaiting()) wait->CloseWindow();
  if (!success) return;
  if (LeaderboardWindow* board = LeaderboardWindow::Get()) {
    board->gameObject()->SetActive(true);
    board->Initialization();
  }
}

void RegisterGameRatingComponents() {
  // Registers the manager and, through the second call, the windows it opens, so one call covers
  // the whole rating.
  eng::ComponentTypes::Register<GameRatingManager>();
  RegisterGameRatingWindowComponents();
}

}  // namespace sky
