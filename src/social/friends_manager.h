#pragma once
// Stand-in for the guest bookkeeping per friend until the visits land; that issue completes this
// class.
#include <string>

#include "engine/singleton.h"
#include "save/ordered_dict.h"

namespace sky {

class FriendsManager {
 public:
  static FriendsManager* instance() { return &eng::Lazy<FriendsManager>::Get(); }
  // The friends keep their own key ("Friends"); nothing to store yet.
  void SaveFriendData() {}
  // Reads the stored records of all friends; none are kept yet.
  void ReadFriendData() {}
  // Makes sure friend KEY has a record; the stand-in keeps the names.
  void AddFriend(const std::string& key, const std::string& name) {
    if (!friends.ContainsKey(key)) friends.Set(key, name);
  }
  OrderedDict<std::string> friends;
};

}  // namespace sky
