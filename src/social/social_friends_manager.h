#pragma once
// SocialFriendsManager: the one place every feature asks for the player's friends. One table keyed
// by friend key: the built-in friend "1" first, then the social friends who play the game, as the
// back end (FacebookFriendsData) reports them with their levels and server ids. It also passes on
// the random players, the login and logout, the share post, invitations and requests and the pause.
//
// Half a second after the scene starts it adds the built-in friend and, when the player stayed
// logged in ("needConnectFB" 1), logs in again; the list is ready (isNeighborsLoaded) once the login's
// three profile answers are in, or at once without a login.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/web_request_post.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "social/facebook_friend_data.h"
#include "social/i_social_friends_data.h"

namespace sky {

class SocialFriendsManager : public eng::Component {
  SKY_COMPONENT(SocialFriendsManager)

 public:
  static constexpr double kInitializationDelay = 0.5;
  static constexpr const char* kDefaultFriendKey = "1";
  static constexpr const char* kDefaultFriendNameKey = "flash:1382952379733";
  static constexpr int kDefaultFriendLevel = 50;
  // Under the game's web server (a setting).
  static constexpr const char* kDefaultFriendAvatarPath = "resources/images/avatars/zozuda.png";
  static constexpr const char* kShareTitleKey = "flash:1382952379893";
  static constexpr const char* kShareMessageKey = "flash:1522398087497";
  static constexpr const char* kNoFriendUid = "Cant find friend with fk: ";

  // The scene's manager, or null when the scene has none.
  static SocialFriendsManager* instance();

  SocialFriendsManager();
  ~SocialFriendsManager() override;

  eng::Event<SocialFriendsManager*> CountOfFreebieChanged;  // the friends list has loaded
  bool isNeighborsLoaded = false;
  eng::Event<> OnNeighborsLoaded;  // each time the friends list is ready
  std::unique_ptr<ISocialFriendsData> social;
  FriendTable defaultNeighbors;  // the built-in friend

  // The built-in friend first, then the back end's friends in its order.
  FriendTable GetAllFriends() const;
  bool IsNeighborsLoaded() const { return isNeighborsLoaded; }
  // The server user id of the back end's friend FK; "1" (logged) for a key it does not hold.
  std::string GetUIdKeyByFK(const std::string& fk) const;
  std::optional<FacebookFriendData> GetDataByUID(const std::string& uID) const { return social->GetDataByUID(uID); }
  FriendTable GetRandom() const { return social->GetRandom(); }
  void UpdateRandom(ISocialFriendsData::Callback callBack) { social->UpdateRandom(std::move(callBack)); }
  // The photo link of the first friend whose social key is SOCKEY; "" when none.
  std::string GetPhotoLink(const std::string& socKey) const;
  FriendTable GetSocialFriends() const { return social->GetData(); }
  // Logs in and loads the friends.
  void ConnectToFB();
  // The logout: the strip keeps the built-in friend, and the next scene does not log in.
  void Disconnect();
  // Reloads the friends when a list is loaded.
  void UpdateFriends();
  // Shows the message window, then posts (or logs in when logged out).
  void ShareSelf(const std::string& massage, const std::string& link, const std::string& imageURL);
  void MessageOnWall(const std::string& message) { social->MessageOnWall(message); }
  void AppInvite(const std::string& message, const std::vector<std::string>& to,
                 const std::vector<std::string>& excludeIds, std::optional<int> maxRecipients, const std::string& data,
                 const std::string& title) {
    social->AppInvite(message, to, excludeIds, maxRecipients, data, title);
  }
  void FacebookAppRequest(const std::string& message, const std::vector<std::string>& to,
                          const std::vector<std::string>& filters, const std::vector<std::string>& excludeIds,
                          std::optional<int> maxRecipients, const std::string& data, const std::string& title) {
    social->FacebookAppRequest(message, to, filters, excludeIds, maxRecipients, data, title);
  }
  void FriendData(const std::string&) {}
  std::string GetFBKeyByUId(const std::string& uId) const;
  // The back end has the friends' levels.
  void AllFriendsLoaded();

  void Initialization();
  void OnInitManager();

  // Sends FIELDS to the game server and runs THEN with the answer, looked at every WebRequestPost::WAIT.
  void Request(RequestFields fields, std::function<void(const std::string&)> then, const char* routine);

  void Awake() override;
  void OnApplicationPause(bool paused) override;

 private:
  void ShowFriends(const FriendTable& friends) const;
};

}  // namespace sky
