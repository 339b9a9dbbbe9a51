#pragma once
// The friends back end as the friends manager talks to it: the social network's service, the
// player's friends who play, random players and the network's invitations, requests and posts.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "social/facebook_friend_data.h"

namespace sky {

class ISocialFriendsData {
 public:
  using Callback = std::function<void()>;

  virtual ~ISocialFriendsData() = default;

  // Prepares the service when the manager is made.
  virtual void OnCreate() = 0;
  virtual void OnPause(bool pause) = 0;
  // The friends who play.
  virtual FriendTable GetData() const = 0;
  // Logs in when needed, loads the friends, then runs CALLBACK.
  virtual void LoadData(Callback callBack) = 0;
  virtual void FriendData(const std::string& id) = 0;
  virtual void LoginToSocial() = 0;
  virtual void Disconnect() = 0;
  virtual void ShareSelf(const std::string& massage, const std::string& link, const std::string& imageURL) = 0;
  virtual std::optional<FacebookFriendData> GetDataByUID(const std::string& uID) const = 0;
  virtual void UpdateFriends(Callback callBack) = 0;
  virtual void MessageOnWall(const std::string& message) = 0;
  virtual FriendTable GetRandom() const = 0;
  virtual void UpdateRandom(Callback callBack) = 0;
  virtual void AppInvite(const std::string& message, const std::vector<std::string>& to,
                         const std::vector<std::string>& excludeIds, std::optional<int> maxRecipients,
                         const std::string& data, const std::string& title) = 0;
  virtual void FacebookAppRequest(const std::string& message, const std::vector<std::string>& to,
                                  const std::vector<std::string>& filters, const std::vector<std::string>& excludeIds,
                                  std::optional<int> maxRecipients, const std::string& data,
                                  const std::string& title) = 0;
};

}  // namespace sky
