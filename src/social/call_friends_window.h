#pragma once
// The call-friends window: a friend-kick building asks the player's playing social friends for
// help. Pages of eight friend cells, each with a button that sends the request to that friend,
// and a button that sends it to up to thirty playing friends at once.
//
// Also the small friend window of a quest's help, and the reward-for-friends frame (no behaviour).
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "social/facebook_friend_data.h"
#include "social/friend_pages_window.h"
#include "ui/window.h"

namespace eng::ui {
class Grid;
class Label;
class Texture;
}  // namespace eng::ui

namespace sky {

class CallFriendItem : public eng::Component {
  SKY_COMPONENT(CallFriendItem)

 public:
  static constexpr const char* kButtonKey = "flash:1407159700409";

  eng::GameObject* button = nullptr;
  eng::ui::Texture* photo = nullptr;
  eng::ui::Label* nameLabel = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  std::string userId;    // the friend's key
  std::string socialId;  // the friend's social key
  std::string name;
  std::string photoLink;
  std::string fbRequestTitle;
  std::string fbRequestMessage;
  bool isFree = true;

  void Initialization(const std::string& key, const FacebookFriendData& data, const std::string& title,
                      const std::string& message);
  // The request to this friend alone.
  void CallFriend();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
};

class CallFriendsWindow : public FriendPagesWindow {
  SKY_COMPONENT(CallFriendsWindow)

 public:
  static constexpr int kAllFriendsAtMost = 30;
  static constexpr const char* kTitleKey = "flash:1382952380197";
  static constexpr const char* kButtonKey = "flash:1395846352679";

  eng::GameObject* callAllButton = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  std::string fbRequestTitle;
  std::string fbRequestMessage;

  void Initialization(const std::string& description, const std::string& title, const std::string& message);
  // The request to up to thirty playing friends.
  void CallAllFriends();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
  void ShowPageButton(eng::GameObject* button, bool current) override;
};

// The window a quest's help shows for the social missions.
class FriendWindow : public Window {
  SKY_COMPONENT(FriendWindow)

 public:
  eng::GameObject* friendItemTemplate = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* buttonInviteLabel = nullptr;

  void Initialization() override {}
  void FirdFriend() {}
  void ClearInputField() {}
  void InviteFriend();

  void VisitFields(eng::FieldVisitor& v) override;
};

struct RewardForFriendData {};

// The reward for friends: a frame kept for the server's data, with nothing to pay yet.
class RewardForFriend {
 public:
  static RewardForFriend& instance();
  RewardForFriendData friendData;

  void LoadData() {}
  void GetReward() {}
  void OpenRewardWindow() {}
  template <class T>
  void ParseData(const T&) {
    friendData = RewardForFriendData{};
  }
  RewardForFriendData GetData() const { return RewardForFriendData{}; }
};

class RewardForFriendWindowView : public eng::Component {
  SKY_COMPONENT(RewardForFriendWindowView)

 public:
  void CollectReward() {}
};

class RewardForFriendWindow : public Window {
  SKY_COMPONENT(RewardForFriendWindow)

 public:
  RewardForFriendWindowView* view = nullptr;
  void Initialization() override {}
};

}  // namespace sky
