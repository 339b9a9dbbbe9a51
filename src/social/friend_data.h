#pragma once
// The friend whose island is being visited: carries the friend's save, keys and the player's
// friends across the scene change of a visit. One for the whole run; empty on the player's own
// islands (the friend's user id stays after a visit).
#include <boost/json/fwd.hpp>

#include <memory>
#include <string>

#include "social/facebook_friend_data.h"

namespace sky {

class FriendData {
 public:
  static FriendData* instance();
  FriendData();
  ~FriendData();

  std::string friendId;
  std::string userId;
  std::string friendUId;
  // The player's friends when the visit started.
  FriendTable neighbors;

  bool isFriendIsland() const { return !friendId.empty(); }
  // The visited friend's document (null until one is set).
  boost::json::value& GetFriendData();
  void SetFriendData(const boost::json::value& document);
  // A visit's arrival: the friend FID, the player's own user id, the friend's save as text (a text
  // that is no JSON leaves no document, logged), the friends and the friend's user id.
  void SetFriendData(const std::string& fId, const std::string& ownUserId, const std::string& friendSave,
                     const FriendTable& friends, const std::string& fUId);
  // Forgets the visit; the friend's user id stays.
  void ClearFriendData();

 private:
  std::unique_ptr<boost::json::value> document_;
};

}  // namespace sky
