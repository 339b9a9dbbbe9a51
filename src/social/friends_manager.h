#pragma once
// The guest bookkeeping per friend: for every friend, the free guest actions left for today, when
// they refill (after the next midnight of the server clock) and the friend actions done once a day
// (the castle). Kept under "Friends" in the store, read when the scene's friends start and written at
// every save; the refill time also tells the friends strip that a friend was visited today.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class FriendGiftData {
 public:
  enum class friendActions { CASTLE = 0, FAIR = 1, NULL_ = 2 };

  std::string friendId;
  std::string friendName;
  std::int32_t freeGifts = 0;
  std::int32_t refreshTime = 0;
  std::map<friendActions, std::int32_t> actionDic;

  // The action named NAME ("CASTLE", "FAIR", "NULL"); none for any other name.
  static std::optional<friendActions> getEnumAction(std::string_view name);
  static const char* ActionName(friendActions action);

  // Records ACTION as done: it may be done again from the next midnight.
  void AddAction(friendActions action);
  void RefreshAction(friendActions action);
  // Whether ACTION may be done now (never done, or its time is past).
  bool CheckAction(friendActions action) const;
};

class FriendsManager : public eng::Component {
  SKY_COMPONENT(FriendsManager)
 public:
  static constexpr const char* kStoreKey = "Friends";
  static constexpr int kDefaultFreeActions = 5;

  std::map<std::string, FriendGiftData> fIdAndGiftData;
  int freeGuestActionsADay = kDefaultFreeActions;

  // The scene's manager (one is made where the scene has none, so callers never check).
  static FriendsManager* instance();

  // The server clock's midnights around now.
  static std::int64_t NextMidnight();
  static std::int64_t PreviousDayMidnight();

  void ReadFriendData();
  // Gives friend KEY a record with today's free actions; an existing record stays as it is.
  void AddFriend(const std::string& key, const std::string& name);
  // On arrival on a friend's island: refills the visited friend when due and hands the free actions
  // to the stock and the top panel.
  void CheckFreeGifts();
  // Copies the free actions left on a friend's island back, then writes the table.
  void SaveFriendData();
  bool CheckVisitToday(const std::string& key) const;
  // The record of friend KEY, if it has one.
  FriendGiftData* Find(const std::string& key);
  // Whether the stored table has been read in this scene (a save before that keeps the stored one).
  bool isRead() const { return read_; }

  void VisitFields(eng::FieldVisitor& v) override;
  // A manager placed in the scene (with the scene's free actions a day) is the scene's.
  void Awake() override;

 private:
  bool read_ = false;
};

}  // namespace sky
