/*
 * Takes the player from login to a loaded friends list, and sends requests and posts once a login
 * exists. LoadData and ConnectToFB lead through StartLogin and AfterInit, which skips the dialog
 * for a player already logged in, to RequestProfile, whose three answers may arrive in any order
 * and are counted. The friends answer fills allFriends and asks the game server for levels;
 * LevelsAnswer then moves those who play into playingFriends. Random players have their own
 * request and table. tryingConnect keeps ConnectToFB from starting a second login while one is
 * under way.
 */
#include "social/facebook_friends_data.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/network_manager.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/store.h"
#include "periphery/statistics_collector.h"
#include "save/user_controller.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"

namespace sky {
namespace json = boost::json;

namespace {

eng::platform::SocialNetwork& service() { return eng::Platform::Social(); }

void storeConnectFB(int value) {
  eng::Prefs::SetInt(SocialNetworking::kNeedConnectFBKey, value);
  eng::Prefs::Save();
}

// The text of member KEY, or nullopt when it is missing or null.
std::optional<std::string> textMember(const json::value& o, std::string_view key) {
  const json::value* v = eng::json::find(o, key);
  if (!v || v->is_null()) return std::nullopt;
  return eng::json::asString(*v);
}

}  // namespace

const std::vector<std::string>& FacebookFriendsData::ReadPermissions() {
  static const std::vector<std::string> permissions = {"public_profile", "email", "user_friends", "user_birthday"};
  return permissions;
}

eng::Event<>& FacebookFriendsData::OnFirstFBConnect() { return SocialNetworking::OnFirstFBConnect(); }

FacebookFriendsData::FacebookFriendsData(SocialFriendsManager* manager) : manager_(manager) {}
FacebookFriendsData::~FacebookFriendsData() = default;

// The wrapper holds a weak_ptr, since a shared one would keep the token alive after the back end
// is destroyed and the test would still pass. The lambda is not mutable, so fn has to be callable
// as const, and the deduced return type means this body must stay above its first use in Activate.
template <class F>
auto FacebookFriendsData::Guard(F fn) {
  return [alive = std::weak_ptr<int>(alive_), fn = std::move(fn)](auto&&... args) {
    if (alive.lock()) fn(std::forward<decltype(args)>(args)...);
  };
}

void FacebookFriendsData::SwitchCamera(bool off) {
  if (App* app = App::instance()) app->EnableDisableCamera(off);
}

// ---- the service ----

void FacebookFriendsData::Activate() {
  if (service().IsInitialized()) {
    service().ActivateApp();
    return;
  }
  service().Init(Guard([] { service().ActivateApp(); }));
}

void FacebookFriendsData::OnCreate() { Activate(); }

void FacebookFriendsData::OnPause(bool pause) {
  if (!pause) Activate();
}

// Logged out, the caller gets an empty table although playingFriends keeps its contents;
// Disconnect does not clear it.
FriendTable FacebookFriendsData::GetData() const { return service().IsLoggedIn() ? playingFriends : FriendTable(); }

// Clearing tryingConnect lets this call start over even if an earlier login left it set. The
// callback is run by CountCallback, so a missing network, or a failed or closed login, leaves it
// waiting in OnComplete.
void FacebookFriendsData::LoadData(Callback callBack) {
  tryingConnect = false;
  OnComplete = std::move(callBack);
  LoginToSocial();
}

void FacebookFriendsData::FriendData(const std::string& id) {
  eng::log::error("FacebookFriendsData: FriendData(" + id + ") is not supported");
}

void FacebookFriendsData::LoginToSocial() {
  if (!NetworkManager::checkInternetQuick()) {
    eng::log::warning(kNoInternetLog);
    return;
  }
  ConnectToFB();
}

void FacebookFriendsData::ConnectToFB() {
  // A successful login leaves the flag set, and later calls return here until an error, LoadData
  // or Disconnect clears it.
  if (tryingConnect) return;
  tryingConnect = true;
  StartLogin();
}

void FacebookFriendsData::StartLogin() {
  if (service().IsInitialized()) {
    AfterInit();
    return;
  }
  service().Init(Guard([this] { AfterInit(); }));
}

void FacebookFriendsData::AfterInit() {
  if (service().IsLoggedIn()) {
    RequestProfile();
    return;
  }
  // The camera switch made for the dialog is undone in AuthCallback if the login fails or is
  // closed, and in ProfileCallback once the profile or an error comes.
  SwitchCamera(true);
  service().LogIn(ReadPermissions(), Guard([this](const eng::platform::LoginResult& r) { AuthCallback(r); }));
}

// Answers both the ordinary login and the one for the publish permission. Granting that permission
// thus loads the profile, picture and friends again, but the app request that prompted it is not
// sent.
void FacebookFriendsData::AuthCallback(const eng::platform::LoginResult& result) {
  if (result.error) {
    eng::log::error("FacebookFriendsData: the login failed: " + result.errorText);
    tryingConnect = false;
    storeConnectFB(0);
    SwitchCamera(false);
    return;
  }
  if (result.loggedIn) {
    RequestProfile();
    return;
  }
  // The player closed the dialog.
  SwitchCamera(false);
  tryingConnect = false;
  storeConnectFB(0);
}

void FacebookFriendsData::RequestProfile() {
  completedFBCallback = 0;
  storeConnectFB(1);
  using eng::platform::GraphResult;
  using eng::platform::HttpMethod;
  service().API(QUERY_ME, HttpMethod::GET, Guard([this](const GraphResult& r) { ProfileCallback(r); }));
  service().API(QUERY_ME_PICTURE, HttpMethod::GET, Guard([this](const GraphResult& r) { PictureCallback(r); }));
  service().API(QUERY_APP_FRIENDS, HttpMethod::GET, Guard([this](const GraphResult& r) { FriendsCallback(r); }));
}

void FacebookFriendsData::CountCallback() {
  // The order and success of the answers do not matter: a failed picture makes 1, the friends 2,
  // the profile 3, and OnComplete runs. It is kept afterwards, so a later round, such as one after
  // a publish login, runs it again.
  if (++completedFBCallback >= COUNT_FB_CALLBACK && OnComplete) OnComplete();
}

// ---- the three profile answers ----

void FacebookFriendsData::ProfileCallback(const eng::platform::GraphResult& result) {
  if (result.error) {
    eng::log::error("FacebookFriendsData: the profile request failed: " + result.errorText);
    tryingConnect = false;
    SwitchCamera(false);
    CountCallback();
    return;
  }
  if (!result.text.empty()) {
    userInfo = result.text;
    SwitchCamera(false);
    SocialNetworking* sn = SocialNetworking::instance();
    if (sn) {
      sn->ParseUserData(userInfo);
    } else {
      eng::log::error("FacebookFriendsData: no SocialNetworking in this scene; the profile is not kept");
    }
    OnFBConnect.Invoke();
    if (sn) {
      sn->FBConnectKostyl();
      sn->FirstFBConnect();
    }
    storeConnectFB(1);
    if (sn && eng::Prefs::GetInt(SocialNetworking::kNeedSyncSaveKey, 0) == 0) sn->GetSyncInfoFromServerWebRequest();
  }
  CountCallback();
}

void FacebookFriendsData::PictureCallback(const eng::platform::GraphResult& result) {
  if (result.error) {
    tryingConnect = false;
  } else if (!result.text.empty()) {
    userTextute = result.text;
    if (SocialNetworking* sn = SocialNetworking::instance()) sn->CallbackTexture(userTextute);
  }
  CountCallback();
}

void FacebookFriendsData::FriendsCallback(const eng::platform::GraphResult& result) {
  json::array ids;
  if (result.error) {
    eng::log::error("FacebookFriendsData: the friends request failed: " + result.errorText);
    tryingConnect = false;
  } else if (!result.text.empty()) {
    allFriends.Clear();
    auto doc = eng::json::parse(result.text);
    const json::value* data = doc ? eng::json::find(*doc, "data") : nullptr;
    if (!data || !data->is_array()) {
      eng::log::error("FacebookFriendsData: the friends answer holds no list");
    } else {
      for (const json::value& f : data->get_array()) {
        std::optional<std::string> id = textMember(f, "id");
        // An entry without an id cannot be asked about, so it is skipped. Given Ann with id 10 and
        // Bo with no id, allFriends gets 10 alone and fk becomes an array of one element.
        if (!id) continue;
        const std::string name = textMember(f, "name").value_or("");
        allFriends.Set(*id, FacebookFriendData(name, *id, 0,
                                               SocialNetworking::PictureLink(*id, kFriendPictureQuery), ""));
        ids.emplace_back(*id);
      }
    }
  }
  // Counted before the levels request goes out, so OnComplete can run while playingFriends still
  // holds the previous list; OnFriendsLoaded is the notice that the new one is ready.
  CountCallback();

  const SocialNetworking* sn = SocialNetworking::instance();
  RequestFields fields;
  fields.Add("ctr", "user");
  fields.Add("uID", sn ? sn->uId : eng::Device::UniqueId());
  fields.Add("act", "uidsbyfk");
  // After an error or an answer without a list the array is empty, and the request is still sent,
  // so LevelsAnswer can finish the round.
  fields.Add("fk", eng::json::serialize(ids));
  manager_->Request(std::move(fields), Guard([this](const std::string& a) { LevelsAnswer(a); }), "FriendsLevels");
}

void FacebookFriendsData::LevelsAnswer(const std::string& answer) {
  auto doc = eng::json::parse(answer);
  if (!doc) {
    eng::log::error("FacebookFriendsData: the friends' levels answer cannot be read; the friends stay as they were");
    return;
  }
  // Cleared before the error code is read: an error answer leaves the list empty and still raises
  // both notices below, while an unreadable answer changes nothing and raises neither.
  playingFriends.Clear();
  const std::string code = doc->is_object() ? eng::json::getString(*doc, "error", "") : std::string();
  if (code == "0") {
    const json::value* result = eng::json::path(*doc, {"data", "result"});
    if (result && result->is_object()) {
      for (const auto& [key, entry] : result->get_object()) {
        FacebookFriendData* known = allFriends.Find(key);
        if (!known) continue;
        // Copied before Remove, which ends the entry that known points to. The friend moves from
        // one table to the other: with 10 and 11 in allFriends and a result giving 10 level 5,
        // playingFriends gets 10 at level 5 and 11 stays behind.
        FacebookFriendData playing = *known;
        playing.level = eng::json::getInt(entry, "level");
        playing.uid = eng::json::getString(entry, "uID");
        allFriends.Remove(key);
        playingFriends.Set(key, std::move(playing));
      }
    }
  } else {
    eng::log::error("Error with trying get friends level, error code: " + code);
  }
  OnFriendsLoaded.Invoke(this);
  manager_->AllFriendsLoaded();
}

// ---- random players ----

void FacebookFriendsData::UpdateRandom(Callback callBack) {
  // Added for one answer, as RandomAnswer clears the event after raising it. An unreadable answer
  // returns before that, so the callback waits for the next readable one.
  if (callBack) OnRandomUpdated.Add([cb = std::move(callBack)](FacebookFriendsData*) { cb(); });
  randomFriends.Clear();
  const UserController* uc = UserController::instance();
  RequestFields fields{{"ctr", "invites"}, {"act", "get"}, {"uID", uc ? uc->userID : std::string()}};
  manager_->Request(std::move(fields), Guard([this](const std::string& a) { RandomAnswer(a); }), "RandomPlayers");
}

void FacebookFriendsData::RandomAnswer(const std::string& answer) {
  auto doc = eng::json::parse(answer);
  if (!doc) {
    eng::log::error("FacebookFriendsData: the random players answer cannot be read");
    return;
  }
  if (const json::value* list = eng::json::path(*doc, {"data", "random"}); list && list->is_array()) {
    for (const json::value& player : list->get_array()) {
      const std::string name = textMember(player, "aka").value_or("Player");
      const std::string key = textMember(player, "fk").value_or("");
      // The first player under a key wins, and keys containing "backup" are left out.
      if (randomFriends.ContainsKey(key) || key.find("backup") != std::string::npos) continue;
      randomFriends.Set(key, FacebookFriendData(name, key, 0, SocialNetworking::PictureLink(key, kRandomPictureQuery), ""));
    }
  }
  OnRandomUpdated.Invoke(this);
  // Drops every listener, including one added from elsewhere, so anyone who wants further updates
  // must add it again.
  OnRandomUpdated.Clear();
}

// ---- invitations, requests and posts ----

void FacebookFriendsData::AppInvite(const std::string& message, const std::vector<std::string>& to,
                                    const std::vector<std::string>& excludeIds, std::optional<int> maxRecipients,
                                    const std::string& data, const std::string& title) {
  SendRequest("invite", true, message, to, {}, excludeIds, maxRecipients, data, title);
}

void FacebookFriendsData::FacebookAppRequest(const std::string& message, const std::vector<std::string>& to,
                                             const std::vector<std::string>& filters,
                                             const std::vector<std::string>& excludeIds,
                                             std::optional<int> maxRecipients, const std::string& data,
                                             const std::string& title) {
  SendRequest("request", false, message, to, filters, excludeIds, maxRecipients, data, title);
}

void FacebookFriendsData::SendRequest(const char* kind, bool invite, const std::string& message,
                                      const std::vector<std::string>& to, const std::vector<std::string>& filters,
                                      const std::vector<std::string>& excludeIds, std::optional<int> maxRecipients,
                                      const std::string& data, const std::string& title) {
  // Logged out: a login starts instead; the caller asks again.
  if (!service().IsLoggedIn()) {
    manager_->ConnectToFB();
    return;
  }
  const std::vector<std::string> granted = service().Permissions();
  // Without the publish permission the player is asked for it and this request is dropped; nothing
  // is queued.
  if (std::find(granted.begin(), granted.end(), kPublishPermission) == granted.end()) {
    service().LogInForPublish({kPublishPermission},
                              Guard([this](const eng::platform::LoginResult& r) { AuthCallback(r); }));
    return;
  }
  eng::platform::AppRequestParams params;
  params.message = message;
  params.to = to;
  params.filters = invite ? std::vector<std::string>{kInviteFilter} : filters;
  params.excludeIds = excludeIds;
  params.maxRecipients = maxRecipients;
  params.data = data;
  params.title = title;
  // The kind is held as a bare pointer until the answer comes, so it has to outlive the call; both
  // callers pass string literals.
  service().AppRequest(params, Guard([this, kind](const eng::platform::AppRequestResult& r) { RequestAnswer(kind, r); }));
}

void FacebookFriendsData::RequestAnswer(const char* kind, const eng::platform::AppRequestResult& result) {
  if (result.error) {
    eng::log::error(std::string("FacebookFriendsData: the app ") + kind + " failed: " + result.errorText);
    return;
  }
  if (result.cancelled) return;
  // An answer without a recipient list is recorded with count 0 and one naming three people with
  // 3, but one with an empty list is not recorded.
  int count = 0;
  if (result.to) {
    if (result.to->empty()) return;
    count = static_cast<int>(result.to->size());
  }
  StatisticsCollector::instance()->AddToStat(StatisticType::FB, count, {"freeGift", kind, "162"}, 1, true);
  eng::log::info(std::string("FacebookFriendsData: app ") + kind + " sent: " + result.raw);
}

void FacebookFriendsData::ShareSelf(const std::string& massage, const std::string& link, const std::string& imageURL) {
  if (!service().IsLoggedIn()) {
    manager_->ConnectToFB();
    return;
  }
  eng::platform::KeyValues form{{"message", massage}};
  if (!link.empty()) form.emplace_back("link", link);
  if (!imageURL.empty()) form.emplace_back("photo", imageURL);
  service().API(kFeedPath, eng::platform::HttpMethod::POST, nullptr, form);
}

void FacebookFriendsData::Disconnect() {
  // Without this a later ConnectToFB could return at once, taking the old login for one still
  // under way.
  tryingConnect = false;
  service().LogOut();
}

// Searches playingFriends one by one and, unlike GetData, does not ask whether the player is
// logged in. Friends in allFriends are not looked at, since FriendsCallback stores them with an
// empty uid.
std::optional<FacebookFriendData> FacebookFriendsData::GetDataByUID(const std::string& uID) const {
  for (const auto& [key, data] : playingFriends)
    if (data.uid == uID) return data;
  return std::nullopt;
}

void FacebookFriendsData::MessageOnWall(const std::string& message) {
  eng::log::info("FacebookFriendsData: message on the wall: " + message);
}

}  // namespace sky
