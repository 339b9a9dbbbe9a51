/*
 * Holds one visit's ids, friend table and save document in a single lazily created object, filled
 * on arrival and emptied afterwards.
 */
#include "social/friend_data.h"

#include <boost/json/value.hpp>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"

namespace sky {

FriendData* FriendData::instance() { return &eng::Lazy<FriendData>::Get(); }
FriendData::FriendData() : document_(std::make_unique<boost::json::value>()) {}
FriendData::~FriendData() = default;

boost::json::value& FriendData::GetFriendData() { return *document_; }
// Assigns into the existing value, so references from GetFriendData stay valid.
void FriendData::SetFriendData(const boost::json::value& document) { *document_ = document; }

void FriendData::SetFriendData(const std::string& fId, const std::string& ownUserId, const std::string& friendSave,
                               const FriendTable& friends, const std::string& fUId) {
  friendId = fId;
  userId = ownUserId;
  neighbors = friends;
  friendUId = fUId;
  // The ids are already stored, so a save that fails to parse still counts as a visit, with a null
  // document.
  if (std::optional<boost::json::value> doc = eng::json::parse(friendSave)) {
    *document_ = std::move(*doc);
  } else {
    eng::log::error("FriendData: the save of friend " + eng::log::cut(fId) + " is no JSON");
    *document_ = nullptr;
  }
}

void FriendData::ClearFriendData() {
  friendId.clear();
  userId.clear();
  neighbors.Clear();
  *document_ = nullptr;
}

}  // namespace sky
