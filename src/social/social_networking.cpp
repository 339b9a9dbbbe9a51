/*
 * Keeps the player's save in step with the game server, and holds the social profile and games
 * service state beside it. Requests to the game server go through Send, which starts a coroutine
 * that hands the answer to a callback. A full sync pushes the record, then reads the server's copy
 * back; ReadBackAnswer stores that copy and fires OnReadBack. uId names the player in each of
 * these requests, so Start sets it before the first sync. On the social side, callback flags hold
 * back a further push until all of them are set.
 */
#include "social/social_networking.h"

#include <boost/json/value.hpp>

#include <chrono>
#include <ctime>

#include "core/app.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/net/codec.h"
#include "engine/net/form.h"
#include "engine/platform/games_service.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "save/game_sync_window.h"
#include "save/sync_manager.h"
#include "save/user_controller.h"
#include "social/answer_wait.h"
#include "ui/wait_to_load_window.h"

namespace sky {
namespace json = boost::json;

SocialNetworking* SocialNetworking::instance() { return eng::SceneInstance<SocialNetworking>::Get(); }

std::string SocialNetworking::PLAY_MARKET() { return GameSettings::Get().storePageUrl; }
std::string SocialNetworking::APP_STORE() { return GameSettings::Get().appStorePageUrl; }

// The JSON value is created here and later only assigned to, so userData() has an object to refer
// to from the start.
SocialNetworking::SocialNetworking() : userData_(std::make_unique<json::value>()) {}
SocialNetworking::~SocialNetworking() = default;

json::value& SocialNetworking::userData() { return *userData_; }

eng::Event<>& SocialNetworking::OnFirstFBConnect() {
  static eng::Event<> e;
  static bool registered = false;
  // The reset hook is registered once, on first use. It empties the event rather than destroying
  // it, so references to it stay valid.
  if (!registered) {
    registered = true;
    eng::Engine::RegisterStaticReset([] { e.Clear(); });
  }
  return e;
}

eng::Event<>& SocialNetworking::OnReadBack() { return eng::StaticEvent<struct ReadBackTag>(); }

void SocialNetworking::Start() {
  requestFriends.Clear();
  inviteFriends.Clear();
  uId = eng::Device::UniqueId();
  // The controller must get the id before the sync below, because other code, such as
  // SocialFBPromo, takes the user id from there.
  if (UserController* uc = UserController::instance()) uc->userID = uId;
  isConnected = false;
  SyncUserData();
}

// ---- requests ----

void SocialNetworking::Send(RequestFields fields, std::function<void(const std::string&)> then, const char* routine) {
  // Holds only the latest request; the next Send overwrites it, even if the earlier answer has not
  // come.
  request = std::move(fields);
  WebRequestResultPtr result = WebRequestPost::StartSocketWebRequest(request, WebRequestPost::RouteType::NULL_);
  StartCoroutine(WaitForAnswer(std::move(result), std::move(then)), routine);
}

void SocialNetworking::SyncUserData() { SyncUserDataWebRequest(); }

// Does nothing while GameSyncWindow is at work. The callback ignores the push's answer and goes
// straight to the read-back.
void SocialNetworking::SyncUserDataWebRequest(const NamedArgs*) {
  if (GameSyncWindow::IsWorking()) return;
  // If building throws, the assignment never happens: pushJson keeps its former text, and neither
  // the push nor the read-back is sent.
  try {
    pushJson = BuildPushRecord();
  } catch (const std::exception& e) {
    eng::log::error(std::string("SocialNetworking: the profile push cannot be built (") + e.what() + "); not sent");
    return;
  }
  // A failed push still reads the server's copy back.
  Send({{"ctr", "sync"}, {"act", "push"}, {"uID", uId}, {"data", pushJson}},
       [this](const std::string&) { LoadUserSaveFromServerWebRequest(); }, "SyncUserDataWebRequest");
}

// The friend-world test is here and not in SyncUserData, so code that may run in a friend's world
// has to come through this method.
void SocialNetworking::StartPushUserDataToServer() {
  if (App::InFriendWorld()) return;
  SyncUserData();
}

void SocialNetworking::LoadUserSaveFromServerWebRequest() {
  Send({{"ctr", "sync"}, {"act", "pop"}, {"uID", uId}}, [this](const std::string& answer) { ReadBackAnswer(answer); },
       "LoadUserSaveFromServerWebRequest");
}

void SocialNetworking::ReadBackAnswer(const std::string& answer) {
  // Set before the answer is examined: it records that an answer arrived, not that it held a
  // profile.
  isConnected = true;
  auto doc = eng::json::parse(answer);
  // The pointer refers into doc, so doc has to stay alive until the copy has been stored and the
  // photo read.
  const json::value* copy = doc ? eng::json::path(*doc, {"data", "json"}) : nullptr;
  if (!copy) {
    eng::log::warning("SocialNetworking: the read-back answer holds no profile; the server copy is kept");
    return;
  }
  if (UserController* uc = UserController::instance()) uc->serverUserJsonFile() = *copy;
  if (const json::value* photo = eng::json::path(*copy, {"user", "photo"}); photo && photo->is_string())
    photoLink = std::string(photo->get_string());
  // Counts only the answers that held a profile. Listeners run after the stored copy and photoLink
  // are updated, so they see the new values.
  ++readBacks;
  OnReadBack().Invoke();
  CheckForAdminGift();
}

// Pushes the record of a single unit, marked by synctype "1", then reads the whole profile back as
// a full sync does. Offline it returns without a log entry.
void SocialNetworking::SyncUnit(const std::string& unitId) {
  if (!NetworkManager::checkInternetQuick()) return;
  std::optional<json::object> data = PushUnitData(unitId);
  if (!data) {
    // A unit still coming from the shop has no record yet; a null record would wipe the server's.
    eng::log::warning("SocialNetworking: unit " + unitId + " has no record; its push is not sent");
    return;
  }
  pushJson = eng::json::serialize(*data);
  Send({{"ctr", "sync"}, {"act", "push"}, {"synctype", "1"}, {"uID", uId}, {"data", pushJson}},
       [this](const std::string&) { LoadUserSaveFromServerWebRequest(); }, "SyncUnitWebRequest");
}

// Pushes the stock alone, with no read-back. The continuation and its arguments are moved into the
// callback so that they live until the answer comes; n may be empty, and when set it runs whatever
// the answer says.
void SocialNetworking::UpdateStockWebRequest(NextRequest n, NamedArgs hash) {
  json::object data;
  data["stock"] = PushUserStock();
  pushJson = eng::json::serialize(data);
  Send({{"ctr", "sync"}, {"act", "push"}, {"uID", uId}, {"data", pushJson}},
       [n = std::move(n), hash = std::move(hash)](const std::string&) {
         if (n) n(hash);
       },
       "UpdateStockWebRequest");
}

void SocialNetworking::SendTutorialQuestsWebRequest() {
  json::object data;
  data["quests"] = PushUserQuests();
  // The quests are fixed as text now, before the key check is sent. What TutorialKeyAnswer later
  // pushes is this snapshot, not the state at that time.
  SendTutorialQuestsPushStr = eng::json::serialize(data);
  Send({{"ctr", "sync"}, {"act", "pop"}, {"uID", uId}, {"field", "fk"}},
       [this](const std::string& answer) { TutorialKeyAnswer(answer); }, "SendTutorialQuestsWebRequest");
}

void SocialNetworking::TutorialKeyAnswer(const std::string& answer) {
  if (answer.empty()) return;
  auto doc = eng::json::parse(answer);
  if (!doc) {
    eng::log::warning("SocialNetworking: the tutorial key check failed; the quests are not pushed");
    return;
  }
  // A copy linked to a social account keeps the quests it has.
  const json::value* fk = eng::json::path(*doc, {"data", "json", "fk"});
  // A missing, null or empty fk lets the push go on: "fk":"" pushes the quests, "fk":"55" stops
  // here.
  if (fk && !fk->is_null() && !eng::json::asString(*fk).empty()) return;
  Send({{"ctr", "sync"}, {"act", "push"}, {"uID", uId}, {"data", SendTutorialQuestsPushStr}}, nullptr,
       "SendTutorialQuestsPush");
}

// Asks the server about saves linked to the social id. The wait window opened here is closed at
// the end of SyncInfoAnswer, so each path there has to reach that end.
void SocialNetworking::GetSyncInfoFromServerWebRequest(const NamedArgs*) {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(true);
  Send({{"ctr", "user"}, {"act", "link"}, {"uID", uId}, {"fk", platformId.value_or("")}},
       [this](const std::string& answer) { SyncInfoAnswer(answer); }, "GetSyncInfoFromServerWebRequest");
}

void SocialNetworking::SyncInfoAnswer(const std::string& answer) {
  // An empty answer leaves no choice to offer, so the local save is pushed. In a friend's world
  // the called method returns at once, and nothing is sent.
  if (answer.empty() || App::InFriendWorld()) {
    StartPushUserDataToServer();
  } else if (SyncManager* sync = SyncManager::instance()) {
    // An answer it cannot read ("ERROR") changes nothing: the save stays and "needSyncSave" stays
    // 0, so the next profile answer asks again.
    sync->OpenSyncWindow(answer);
  } else {
    eng::log::error("SocialNetworking: no save choice in this scene; the linked saves are not offered");
  }
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
}

// ---- photo links ----

std::string SocialNetworking::PictureLink(std::string_view id, std::string_view query) {
  // Ids come from the network and the server: encoded, an id can only name its own path step.
  return GameSettings::Get().socialPictureUrl + eng::net::percentEncode(id) + std::string(query);
}

// Without a platformId the id step of the link is empty; the result is not an empty string.
std::string SocialNetworking::UserPictureLink() const { return PictureLink(platformId.value_or(""), kUserPictureQuery); }

std::string SocialNetworking::EncodingPhotoLink(std::string_view link) {
  return link.empty() ? std::string() : eng::net::base64Encode(link);
}

// Text that does not decode is returned unchanged, so a link stored unencoded can be passed in
// too: "YWJj" becomes "abc".
std::string SocialNetworking::DecodingPhotoLink(std::string_view link) {
  if (link.empty()) return {};
  auto decoded = eng::net::base64Decode(link);
  return decoded ? *decoded : std::string(link);
}

// The decode has to succeed and the characters other than spaces must number a multiple of 4.
// "YWJj" has 4; "YWJjZA" has 6 and is refused even if the decoder would accept missing padding.
bool SocialNetworking::IsBase64Encoded(std::string_view str) {
  if (!eng::net::base64Decode(str)) return false;
  std::size_t length = 0;
  for (char c : str)
    if (c != ' ') ++length;
  return length % 4 == 0;
}

// ---- social login ----

const std::string& SocialNetworking::GetAka() {
  // The fallback is stored, not just returned, which lets the method return a reference. A later
  // profile with a "name" replaces it.
  if (!aka || aka->empty()) aka = std::string("user");
  return *aka;
}

bool SocialNetworking::IsLoggedToFB() const { return eng::Platform::Social().IsLoggedIn(); }

void SocialNetworking::DisconnectFB() {
  tryingConnect = false;
  eng::Platform::Social().LogOut();
}

void SocialNetworking::FBConnectKostyl() {
  if (!OnFBConnect.Empty()) OnFBConnect.Invoke();
}

// Fires OnFirstFBConnect once for as long as the stored flag lasts. Without an id it leaves the
// flag alone, so a later call can still fire it.
void SocialNetworking::FirstFBConnect() {
  if (!platformId || platformId->empty()) return;
  if (eng::Prefs::GetInt(kFirstFBConnectKey, 0) == 1) return;
  // Stored before the event, so a listener that leads back here, or a crash in one, does not bring
  // a second firing.
  eng::Prefs::SetInt(kFirstFBConnectKey, 1);
  eng::Prefs::Save();
  OnFirstFBConnect().Invoke();
}

// Takes what it can from a social profile. A member that is missing or null leaves its field as it
// was, so values from an earlier profile can remain. A last name without a first name is ignored.
bool SocialNetworking::ParseUserData(const std::string& info) {
  // The raw text is kept even when it turns out not to be an object; userData_ is replaced only
  // after that test.
  userInfo = info;
  auto doc = eng::json::parse(info);
  if (!doc || !doc->is_object()) {
    eng::log::error("SocialNetworking: the social profile is not a JSON object; nothing taken from it");
    return false;
  }
  *userData_ = std::move(*doc);
  const json::object& o = userData_->get_object();
  auto text = [&](const char* member) -> std::optional<std::string> {
    const json::value* v = o.if_contains(member);
    if (!v || v->is_null()) return std::nullopt;
    return eng::json::asString(*v);
  };
  if (auto v = text("id")) platformId = *v;
  if (auto v = text("email")) email = *v;
  // A first name alone is the whole name.
  if (auto first = text("first_name")) {
    auto last = text("last_name");
    name = last ? *first + " " + *last : *first;
  }
  if (auto v = text("gender")) sex = *v;
  if (auto v = text("name")) aka = *v;
  if (auto v = text("birthday")) year = ParseUserAge(*v);
  return true;
}

// Splits the date at slashes and takes a part above 1000 as the year, so its position does not
// matter. With currentYear 2024, "05/17/1990" gives 2024 - 1990 = 34, whether or not the birthday
// has passed that year. "05/17" holds no year and gives 0.
int SocialNetworking::ParseUserAge(std::string_view birthday, int currentYear) {
  int age = 0;
  while (true) {
    const std::size_t slash = birthday.find('/');
    // On the last part slash is npos, and substr then takes all that is left.
    if (auto part = eng::json::parseInt64(birthday.substr(0, slash)); part && *part > 1000)
      age = currentYear - static_cast<int>(*part);
    if (slash == std::string_view::npos) break;
    birthday.remove_prefix(slash + 1);
  }
  return age;
}

int SocialNetworking::ParseUserAge(std::string_view birthday) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900, hence the addition.
  return ParseUserAge(birthday, local.tm_year + 1900);
}

bool SocialNetworking::checkInternetQuick() { return NetworkManager::checkInternetQuick(); }

void SocialNetworking::Init(std::function<void()> done) { eng::Platform::Social().Init(std::move(done)); }

void SocialNetworking::OnHideGame(bool isGameShown) {
  eng::log::info(std::string("Is game showing? ") + (isGameShown ? "True" : "False"));
}

void SocialNetworking::CheckCallbackText(int id) {
  // An id outside the flag list is ignored. The test also keeps the index below within bounds.
  if (id < 0 || id >= static_cast<int>(fbCallbacks_.size())) return;
  fbCallbacks_[static_cast<std::size_t>(id)] = true;
  // Nothing here clears a flag, so once all are set, each further valid id starts another push.
  TryStartSyncWithServer();
}

void SocialNetworking::TryStartSyncWithServer() {
  if (IsFBAllCallbackFinished()) StartPushUserDataToServer();
}

bool SocialNetworking::IsFBAllCallbackFinished() const {
  for (bool done : fbCallbacks_)
    if (!done) return false;
  return true;
}

// Only logs the answer. The callback captures nothing, so it does not need this component to be
// alive when the answer comes.
void SocialNetworking::tegzdfg() {
  eng::Platform::Social().API("/" + eng::net::percentEncode(GameSettings::Get().socialProbeObject) + "/friends",
                              eng::platform::HttpMethod::GET,
                              [](const eng::platform::GraphResult& r) {
                                eng::log::info("SocialNetworking: friends of the probe object: " +
                                               (r.error ? r.errorText : r.text));
                              });
}

// ---- games service ----

bool SocialNetworking::CheckNeedConectionToGameServices() const {
  return eng::Prefs::GetInt(kNeedConnectGameServicesKey, 0) == 1;
}

bool SocialNetworking::CheckConectionToGameServices() const { return CheckConectionToGooglePlay(); }

bool SocialNetworking::CheckConectionToGooglePlay() const {
  // The stored off value wins: the result is false without asking the platform, even if it is
  // signed in.
  if (eng::Prefs::GetInt(kNeedConnectGameServicesKey, 0) == kGameServicesOff) return false;
  return eng::Platform::Games().IsSignedIn();
}

bool SocialNetworking::ConnectToGameServices() {
  ConnectToGooglePlay();
  return false;
}

bool SocialNetworking::ConnectToGooglePlay() {
  signInResult_ = std::make_shared<std::optional<bool>>();
  return false;
}

void SocialNetworking::DisconnectFromGooglePlay() {
  // Returns before the write below, so a stored off value stays as it is and no sign-out is made.
  if (eng::Prefs::GetInt(kNeedConnectGameServicesKey, 0) == kGameServicesOff) return;
  // With 0 stored, CheckNeedConectionToGameServices gives false from now on.
  eng::Prefs::SetInt(kNeedConnectGameServicesKey, 0);
  if (eng::Platform::Games().IsSignedIn()) eng::Platform::Games().SignOut();
}

}  // namespace sky
