#pragma once
// Stand-in for the friends strip until the friends feature lands; its issue completes this class.
#include "engine/object.h"
#include "engine/templates.h"
#include "social/facebook_friend_data.h"

namespace sky {

class FriendsPanel : public eng::Component {
  SKY_COMPONENT(FriendsPanel)

 public:
  // Fills the strip with the given friends; this stand-in keeps them.
  void UpdateFriendPanel(const FriendTable& comeNeighbors) {
    friends = comeNeighbors;
    ++updates;
  }
  // Leads the player to the strip (a mission that asks for friends); this stand-in counts the helps.
  void OnHelp() { ++helps; }
  FriendTable friends;
  int updates = 0;
  int helps = 0;
};

}  // namespace sky
