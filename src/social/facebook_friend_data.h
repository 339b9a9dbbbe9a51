#pragma once
// One friend as every friend feature shows it, and the friends tables keyed by friend key, which
// list their friends in the order they were added (the built-in friend "1" first).
#include <string>
#include <utility>

#include "save/ordered_dict.h"

namespace sky {

struct FacebookFriendData {
  std::string aka;     // display name
  std::string socKey;  // key on the social network; "1" for the built-in friend
  std::string uid;     // user id on the game server; empty until the server reports it
  int level = 0;
  std::string photoLink;  // plain or Base64

  FacebookFriendData() = default;
  FacebookFriendData(std::string aka_, std::string socKey_, int level_, std::string photoLink_, std::string uid_)
      : aka(std::move(aka_)), socKey(std::move(socKey_)), uid(std::move(uid_)), level(level_),
        photoLink(std::move(photoLink_)) {}

  std::string ToString() const {
    return "aka:" + aka + " socKey:" + socKey + " level:" + std::to_string(level) + " photolink:" + photoLink;
  }
  bool operator==(const FacebookFriendData&) const = default;
};

using FriendTable = OrderedDict<FacebookFriendData>;

}  // namespace sky
