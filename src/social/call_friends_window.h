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
#include "ui/window.h"

namespace eng::ui {
class Grid;
class Label;
class Texture;
}  // namespace eng::ui

namespace sky {

class PaginatorScroll;
class SharpScroll;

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

class CallFriendsWindow : public Window {
  SKY_COMPONENT(CallFriendsWindow)

 public:
  static constexpr int kPerPage = 8;
  static constexpr int kAllFriendsAtMost = 30;
  static constexpr const char* kTitleKey = "flash:1382952380197";
  static constexpr const char* kButtonKey = "flash:1395846352679";
  static constexpr const char* kArrowSound = "30_SoundsFX_Sound_2_SoundsFX_Sound_2";
  static constexpr const char* kClickSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";

  eng::GameObject* friendContainer = nullptr;
  eng::GameObject* friendItem = nullptr;
  eng::GameObject* pageButtonTemplate = nullptr;
  eng::GameObject* pageButtonGrid = nullptr;
  eng::GameObject* center = nullptr;
  eng::GameObject* nextButton = nullptr;
  eng::GameObject* prevButton = nullptr;
  eng::GameObject* callAllButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  SharpScroll* sharpScroll = nullptr;
  int openPage = 0;
  PaginatorScroll* paginatorScr = nullptr;
  eng::GameObject* currentPageButton = nullptr;
  std::vector<eng::GameObject*> allButtons;
  std::vector<eng::GameObject*> containersTransform;
  float containerStepX = 560;
  bool firstTime = true;
  int containersCount = 0;
  std::vector<std::string> friendsIds;
  std::vector<eng::GameObject*> emptyFriends;
  int fullPrefs = 0;
  std::string fbRequestTitle;
  std::string fbRequestMessage;

  void Initialization(const std::string& description, const std::string& title, const std::string& message);
  void ScrollNextStep();
  void ScrollPrevStep();
  void ScrollTo(int page);
  void UpdatePageNumber(float x);
  void UpdateButtonColor(int page);
  // The request to up to thirty playing friends.
  void CallAllFriends();
  void InitScroll();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void HideArrowsWhenSingle();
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
