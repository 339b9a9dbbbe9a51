#include "social/friend_data.h"

#include <boost/json/value.hpp>

#include "engine/singleton.h"

namespace sky {

FriendData* FriendData::instance() { return &eng::Lazy<FriendData>::Get(); }
FriendData::FriendData() : document_(std::make_unique<boost::json::value>()) {}
FriendData::~FriendData() = default;

boost::json::value& FriendData::GetFriendData() { return *document_; }
void FriendData::SetFriendData(const boost::json::value& document) { *document_ = document; }

void FriendData::ClearFriendData() {
  friendId.clear();
  userId.clear();
  *document_ = nullptr;
}

}  // namespace sky
