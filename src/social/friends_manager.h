#pragma once
// Stand-in for the friends' gift data until the feature that owns it lands;
// that issue replaces this file.
#include "engine/singleton.h"

namespace sky {

class FriendsManager {
 public:
  static FriendsManager* instance() { return &eng::Lazy<FriendsManager>::Get(); }
  // The friends keep their own key ("Friends"); nothing to store yet.
  void SaveFriendData() {}
};

}  // namespace sky
