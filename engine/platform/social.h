#pragma once
// The social-network service: initialisation and the application's activation report, login
// with read and publish permissions, logout and the access token's permissions, graph requests
// (a path, GET or POST, an optional form: the player's profile, picture and friends, feed posts),
// app requests (invitations and gifts) and app events.
//
// Answers are texts as the network sends them (JSON for the profile and the friends), so the
// game parses and checks them itself. Every callback runs later, from Platform::Flush(), on
// the thread that flushes (the main thread), never inside the call that asked.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/call_log.h"

namespace eng::platform {

struct LoginResult {
  bool error = false;
  std::string errorText;
  bool cancelled = false;  // the player closed the dialog
  bool loggedIn = false;
  std::vector<std::string> permissions;  // granted, after the login
};

enum class HttpMethod { GET, POST };

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// The answer to a graph request.
struct GraphResult {
  bool error = false;
  std::string errorText;
  // "/me?fields=...": a JSON object of the fields asked for that the profile has.
  // "/me/picture?...": the picture's address. "/me/friends": {"data": [{"id", "name"}, ...]}.
  // "/me/feed" (POST): {"id": the post's id}.
  std::string text;
};

struct AppRequestParams {
  std::string message;
  std::vector<std::string> to;  // empty: the player picks
  std::vector<std::string> filters;
  std::vector<std::string> excludeIds;
  std::optional<int> maxRecipients;  // none: no limit
  std::string data, title;
};

struct AppRequestResult {
  bool error = false;
  std::string errorText;
  bool cancelled = false;
  std::string requestId;
  std::optional<std::vector<std::string>> to;  // the recipients, when the answer lists them
  std::string raw;                             // the whole answer as JSON text
};

class SocialNetwork {
 public:
  virtual ~SocialNetwork() = default;

  virtual void Init(std::function<void()> done) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;

  virtual void LogIn(const std::vector<std::string>& readPermissions,
                     std::function<void(const LoginResult&)> done) = 0;
  virtual void LogInForPublish(const std::vector<std::string>& publishPermissions,
                               std::function<void(const LoginResult&)> done) = 0;
  virtual void LogOut() = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual std::vector<std::string> Permissions() const = 0;  // of the current access token
  virtual std::string UserId() const = 0;                    // "" when logged out

  // QUERY is a graph path with its query text ("/me/picture?width=50&height=50"). DONE may be empty.
  virtual void API(const std::string& query, HttpMethod method, std::function<void(const GraphResult&)> done,
                   const KeyValues& form = {}) = 0;
  virtual void AppRequest(const AppRequestParams& params,
                          std::function<void(const AppRequestResult&)> done) = 0;
  // An app event: its name, the value the service sums over events of that name, its parameters.
  virtual void LogAppEvent(const std::string& name, double valueToSum, const KeyValues& params) = 0;
};

struct SocialProfile {
  std::string id = "100000000000001";
  std::string name = "Local Player";
  std::string firstName = "Local", lastName = "Player";
  std::string email, gender, birthday;  // left out of the answer when empty
};

struct SocialFriend {
  std::string id, name;
};

struct FeedPost {
  std::string message, link, photo;  // link and photo may be empty
};

// The local stand-in. Scripted: a login succeeds (with the profile set here), is cancelled
// or fails; each request kind can be made to fail; app requests are sent, cancelled or fail.
// Every call is in its call log: "API" with the query, the method and the form as "key=value".
class LocalSocialNetwork final : public SocialNetwork, public StandIn {
 public:
  enum class Script { Succeed, Cancel, Fail };
  // The graph paths it answers; any other path fails.
  enum class Request { Profile, Picture, Friends, Feed };

  void Init(std::function<void()> done) override;
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override;
  void LogIn(const std::vector<std::string>& readPermissions,
             std::function<void(const LoginResult&)> done) override;
  void LogInForPublish(const std::vector<std::string>& publishPermissions,
                       std::function<void(const LoginResult&)> done) override;
  void LogOut() override;
  bool IsLoggedIn() const override { return loggedIn_; }
  std::vector<std::string> Permissions() const override { return permissions_; }
  std::string UserId() const override { return loggedIn_ ? profile_.id : std::string(); }
  void API(const std::string& query, HttpMethod method, std::function<void(const GraphResult&)> done,
           const KeyValues& form = {}) override;
  void AppRequest(const AppRequestParams& params,
                  std::function<void(const AppRequestResult&)> done) override;
  void LogAppEvent(const std::string& name, double valueToSum, const KeyValues& params) override;

  // Scripting.
  void ScriptLogin(Script s, std::string errorText = "login failed") {
    login_ = s;
    loginError_ = std::move(errorText);
  }
  // Whether a publish login grants what it asks for.
  void GrantPublish(bool grant) { grantPublish_ = grant; }
  // A login kept from an earlier run: logged in with these permissions, no dialog.
  void SetLoggedIn(bool loggedIn, std::vector<std::string> permissions = {"public_profile"});
  void SetProfile(SocialProfile p) { profile_ = std::move(p); }
  const SocialProfile& Profile() const { return profile_; }
  // Raw answer texts in place of the ones built from the profile and friends (for broken answers).
  void SetProfileReply(std::optional<std::string> raw) { profileReply_ = std::move(raw); }
  void SetFriendsReply(std::optional<std::string> raw) { friendsReply_ = std::move(raw); }
  void SetPictureUrl(std::string url) { pictureUrl_ = std::move(url); }
  void SetFriends(std::vector<SocialFriend> friends) { friends_ = std::move(friends); }
  // A non-empty error makes every request of that kind fail with it.
  void SetRequestError(Request r, std::string errorText);
  void ScriptAppRequest(Script s, std::vector<std::string> recipients = {"100000000000002"}) {
    appRequest_ = s;
    recipients_ = std::move(recipients);
  }

  // What was sent.
  const std::vector<FeedPost>& Posts() const { return posts_; }
  const std::vector<AppRequestParams>& AppRequests() const { return requests_; }
  struct AppEvent {
    std::string name;
    double valueToSum = 0;
    KeyValues params;
  };
  const std::vector<AppEvent>& AppEvents() const { return events_; }

 private:
  bool ready(std::string& why) const;
  std::string profileJson(std::string_view fields) const;
  std::string friendsJson() const;

  bool initialized_ = false;
  bool loggedIn_ = false;
  std::vector<std::string> permissions_;
  Script login_ = Script::Succeed;
  std::string loginError_;
  bool grantPublish_ = true;
  SocialProfile profile_;
  std::optional<std::string> profileReply_, friendsReply_;
  std::string pictureUrl_ = "http://127.0.0.1/picture/100000000000001.png";
  std::vector<SocialFriend> friends_;
  std::string requestError_[4];
  Script appRequest_ = Script::Succeed;
  std::vector<std::string> recipients_ = {"100000000000002"};
  std::vector<FeedPost> posts_;
  std::vector<AppRequestParams> requests_;
  std::vector<AppEvent> events_;
  int nextRequestId_ = 1;
};

}  // namespace eng::platform
