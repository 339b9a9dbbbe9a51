#pragma once
// Stand-in for the friends strip until the friends feature lands; its issue completes this class.
#include <map>
#include <string>

#include "engine/object.h"
#include "engine/templates.h"
#include "social/facebook_friend_data.h"

namespace sky {

class FriendsPanel : public eng::Component {
  SKY_COMPONENT(FriendsPanel)

 public:
  // Fills the strip with the given friends; this stand-in keeps them.
  void UpdateFriendPanel(const std::map<std::string, FacebookFriendData>& comeNeighbors) { friends = comeNeighbors; }
  std::map<std::string, FacebookFriendData> friends;
};

}  // namespace sky
