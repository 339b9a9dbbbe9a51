#pragma once
// A friend with a rating value, as the rush rating sorts them.
#include <utility>

#include "social/facebook_friend_data.h"

namespace sky {

struct RatePare {
  int rate;
  FacebookFriendData fBData;
  RatePare(int rate_, FacebookFriendData data) : rate(rate_), fBData(std::move(data)) {}
};

}  // namespace sky
