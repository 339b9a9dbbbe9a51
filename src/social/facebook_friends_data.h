#pragma once
// The friends back end on the social network (eng::Platform::Social()): the service's start and the
// activation report, the login with read permissions and the player's profile, picture and friends,
// the levels and server ids of the friends who play ("user"/"uidsbyfk"), random players
// ("invites"/"get"), invitations and requests with their statistics, and the share post. What it
// learns of the player goes to SocialNetworking, which also starts the save-link check.
//
// A login counts the three profile answers, failed ones included, and runs the LoadData callback at
// the third. The service's answers come from Platform::Flush(); the game server's are looked at
// every WebRequestPost::WAIT seconds by a routine of the friends manager.
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "social/i_social_friends_data.h"

namespace eng::platform {
struct LoginResult;
struct GraphResult;
struct AppRequestResult;
}  // namespace eng::platform

namespace sky {

class SocialFriendsManager;

class FacebookFriendsData final : public ISocialFriendsData {
 public:
  static constexpr const char* QUERY_ME = "/me?fields=id,name,gender,email,first_name,last_name,birthday";
  static constexpr const char* QUERY_ME_PICTURE = "/me/picture?width=50&height=50";
  static constexpr const char* QUERY_APP_FRIENDS = "/me/friends";
  static constexpr const char* kFeedPath = "/me/feed";
  static constexpr const char* kPublishPermission = "publish_actions";
  static constexpr const char* kInviteFilter = "app_non_users";
  static constexpr const char* kFriendPictureQuery = "/picture?width=75&height=75";
  static constexpr const char* kRandomPictureQuery = "/picture?type=square";
  static constexpr const char* kNoInternetLog = "NEED INTERNET CONNECTION";
  static constexpr int COUNT_FB_CALLBACK = 3;
  static const std::vector<std::string>& ReadPermissions();

  // MANAGER runs the routines that wait for the game server; it outlives this back end.
  explicit FacebookFriendsData(SocialFriendsManager* manager);
  ~FacebookFriendsData() override;

  bool tryingConnect = false;
  FriendTable allFriends;      // friends who do not play (after the levels answer)
  FriendTable playingFriends;  // the back end's friends list
  eng::Event<> OnFBConnect;    // nothing listens; SocialNetworking forwards its own
  // The one first-login notice, SocialNetworking's (which raises it).
  static eng::Event<>& OnFirstFBConnect();
  std::string userInfo;
  std::string userTextute;  // the picture answer; nothing shows it
  Callback OnComplete;
  int completedFBCallback = 0;
  eng::Event<FacebookFriendsData*> OnFriendsLoaded;
  eng::Event<FacebookFriendsData*> OnRandomUpdated;
  FriendTable randomFriends;

  void OnCreate() override;
  void OnPause(bool pause) override;
  FriendTable GetData() const override;
  void LoadData(Callback callBack) override;
  void FriendData(const std::string& id) override;
  void LoginToSocial() override;
  void Disconnect() override;
  void ShareSelf(const std::string& massage, const std::string& link, const std::string& imageURL) override;
  std::optional<FacebookFriendData> GetDataByUID(const std::string& uID) const override;
  void UpdateFriends(Callback) override {}
  void MessageOnWall(const std::string& message) override;
  FriendTable GetRandom() const override { return randomFriends; }
  void UpdateRandom(Callback callBack) override;
  void AppInvite(const std::string& message, const std::vector<std::string>& to,
                 const std::vector<std::string>& excludeIds, std::optional<int> maxRecipients, const std::string& data,
                 const std::string& title) override;
  void FacebookAppRequest(const std::string& message, const std::vector<std::string>& to,
                          const std::vector<std::string>& filters, const std::vector<std::string>& excludeIds,
                          std::optional<int> maxRecipients, const std::string& data,
                          const std::string& title) override;
  // LoginToSocial without the network check.
  void ConnectToFB();

  // The answer steps (the service's and the game server's).
  void AuthCallback(const eng::platform::LoginResult& result);
  void ProfileCallback(const eng::platform::GraphResult& result);
  void PictureCallback(const eng::platform::GraphResult& result);
  void FriendsCallback(const eng::platform::GraphResult& result);
  void LevelsAnswer(const std::string& answer);
  void RandomAnswer(const std::string& answer);
  // KIND is "invite" or "request".
  void RequestAnswer(const char* kind, const eng::platform::AppRequestResult& result);

 private:
  // Wraps a service callback so that it does nothing once this back end is gone.
  template <class F>
  auto Guard(F fn);
  void Activate();
  void StartLogin();
  void AfterInit();
  void RequestProfile();
  void CountCallback();
  void SendRequest(const char* kind, bool invite, const std::string& message, const std::vector<std::string>& to,
                   const std::vector<std::string>& filters, const std::vector<std::string>& excludeIds,
                   std::optional<int> maxRecipients, const std::string& data, const std::string& title);
  static void SwitchCamera(bool off);

  SocialFriendsManager* manager_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace sky
