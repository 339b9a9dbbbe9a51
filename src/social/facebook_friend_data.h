#pragma once
// One friend as the lists show it.
#include <string>

namespace sky {

struct FacebookFriendData {
  std::string aka;  // name
  std::string socKey;
  std::string uid;
  std::string level;
  std::string photoLink;
};

}  // namespace sky
