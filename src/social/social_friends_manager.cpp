/*
 * Merges a built-in friend with those of a back end held in social, and tells the rest of the game
 * when the list changes. Awake creates the back end, and a delayed Initialization either finishes
 * at once or starts a load. The loads started here end in OnInitManager, which sets the ready
 * flag, passes the friends to FriendsManager, fires OnNeighborsLoaded and redraws the top panel.
 * Methods here and in the header use social without a null test, so none of them may run before
 * Awake.
 */
#include "social/social_friends_manager.h"

#include "core/locale.h"
#include "core/settings.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "social/answer_wait.h"
#include "social/facebook_friends_data.h"
#include "social/friends_manager.h"
#include "social/social_networking.h"
#include "ui/simple_window.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky {

SocialFriendsManager* SocialFriendsManager::instance() { return eng::SceneInstance<SocialFriendsManager>::Get(); }

SocialFriendsManager::SocialFriendsManager() = default;
SocialFriendsManager::~SocialFriendsManager() = default;

void SocialFriendsManager::Awake() {
  social = std::make_unique<FacebookFriendsData>(this);
  defaultNeighbors.Clear();
  isNeighborsLoaded = false;
  Invoke("Initialization", kInitializationDelay, [this] { Initialization(); });
  social->OnCreate();
}

// Needs a FriendsManager in the scene, as the pointer is used unchecked. Its stored data is read
// before the built-in friend is added.
void SocialFriendsManager::Initialization() {
  FriendsManager* guests = FriendsManager::instance();
  guests->ReadFriendData();
  const std::string name = Locale::e_(kDefaultFriendNameKey);
  defaultNeighbors.Set(kDefaultFriendKey,
                       FacebookFriendData(name, kDefaultFriendKey, kDefaultFriendLevel,
                                          GameSettings::Get().webServerUrl + kDefaultFriendAvatarPath, ""));
  guests->AddFriend(kDefaultFriendKey, name);
  // Any value but 1, including a missing key, means no login: the list is declared ready with
  // whatever the back end holds.
  if (eng::Prefs::GetInt(SocialNetworking::kNeedConnectFBKey, 0) != 1) {
    OnInitManager();
    return;
  }
  social->LoadData([this] { OnInitManager(); });
}

void SocialFriendsManager::OnInitManager() {
  // Set before the event fires, so that a listener asking IsNeighborsLoaded gets true.
  isNeighborsLoaded = true;
  FriendsManager* guests = FriendsManager::instance();
  for (const auto& [key, data] : social->GetData()) guests->AddFriend(key, data.aka);
  OnNeighborsLoaded.Invoke();
  ShowFriends(GetAllFriends());
}

void SocialFriendsManager::AllFriendsLoaded() {
  ShowFriends(GetAllFriends());
  CountOfFreebieChanged.Invoke(this);
  if (SocialNetworking* sn = SocialNetworking::instance()) {
    sn->countOfFreebieChanged.Invoke(sn);
    // The friends who play are known now: the gifts' viral flow waits for this.
    sn->finishedReadAppFriend.Invoke(sn);
  }
}

void SocialFriendsManager::ShowFriends(const FriendTable& friends) const {
  if (TopPanel* top = TopPanel::instance()) top->UpdateFriendsScroll(friends);
}

// Builds a new table on each call, so changing the result leaves defaultNeighbors and the back end
// alone.
FriendTable SocialFriendsManager::GetAllFriends() const {
  FriendTable all = defaultNeighbors;
  for (const auto& [key, data] : social->GetData()) all.Set(key, data);
  return all;
}

std::string SocialFriendsManager::GetUIdKeyByFK(const std::string& fk) const {
  const FriendTable friends = social->GetData();
  // Only the back end's table is searched, not the built-in friend. The pointer refers into the
  // local table, so the uid is copied out on return.
  if (const FacebookFriendData* f = friends.Find(fk)) return f->uid;
  eng::log::warning(kNoFriendUid + fk);
  return kDefaultFriendKey;
}

std::string SocialFriendsManager::GetPhotoLink(const std::string& socKey) const {
  for (const auto& [key, data] : GetAllFriends())
    if (data.socKey == socKey) return data.photoLink;
  return {};
}

std::string SocialFriendsManager::GetFBKeyByUId(const std::string& uId) const {
  eng::log::warning("Cant find friend with uid: " + uId);
  return kDefaultFriendKey;
}

void SocialFriendsManager::ConnectToFB() { social->LoadData([this] { OnInitManager(); }); }

void SocialFriendsManager::Disconnect() {
  eng::Prefs::SetInt(SocialNetworking::kNeedConnectFBKey, 0);
  eng::Prefs::Save();
  social->Disconnect();
  // Draws the built-in table directly, so the strip does not depend on what the back end still
  // holds after its logout.
  ShowFriends(defaultNeighbors);
}

void SocialFriendsManager::UpdateFriends() {
  // The flag doubles as a lock: it is cleared for the length of a reload, so a second call before
  // OnInitManager runs does nothing, as does a call before the first load has ended.
  if (!isNeighborsLoaded) return;
  isNeighborsLoaded = false;
  social->LoadData([this] { OnInitManager(); });
}

void SocialFriendsManager::ShareSelf(const std::string& massage, const std::string& link, const std::string& imageURL) {
  WindowManager* wm = WindowManager::instance();
  // The window is optional: without a manager or window the post below still goes out.
  if (SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr) {
    simple->gameObject()->SetActive(true);
    simple->Initialization(Locale::e_(kShareTitleKey), Locale::e_(kShareMessageKey), "", false, "");
  }
  social->ShareSelf(massage, link, imageURL);
}

void SocialFriendsManager::Request(RequestFields fields, std::function<void(const std::string&)> then,
                                   const char* routine) {
  WebRequestResultPtr result = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_);
  StartCoroutine(WaitForAnswer(std::move(result), std::move(then)), routine);
}

void SocialFriendsManager::OnApplicationPause(bool paused) { social->OnPause(paused); }

}  // namespace sky
