#pragma once
// Stand-in for the friend-visit state until the friends land; their issue replaces this file.
#include <boost/json/fwd.hpp>

#include <memory>
#include <string>

namespace sky {

class FriendData {
 public:
  static FriendData* instance();
  FriendData();
  ~FriendData();

  std::string friendId;
  std::string userId;
  std::string friendUId;

  bool isFriendIsland() const { return !friendId.empty(); }
  // The visited friend's document (null until one is set).
  boost::json::value& GetFriendData();
  void SetFriendData(const boost::json::value& document);
  void ClearFriendData();

 private:
  std::unique_ptr<boost::json::value> document_;
};

}  // namespace sky
