#pragma once
// The invite-reward ladder: stages that each name a number of friends and a reward, collected in
// order, each once, from the ladder page of the invites window once the player has that many
// friends (the built-in friend counts). Progress is the index of the last collected stage, saved as
// "freebie". The HUD's shared reward button shows the ladder at priority 0 and shines when the next
// stage can be collected; the HUD's marks show while rewards wait.
//
// The ladder's data is a built asset ("GameDataSO/Freebie/freebie") that freebie_converter makes
// from the configuration's "freebie"."1".
#include <boost/json/fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng::ui {
class Label;
class Panel;
class Sprite;
}  // namespace eng::ui

namespace sky {

class ClickTipOnCollider;
class RewardButton;

struct FreebieStage {
  int countFriend = 0;
  std::vector<int> sidReward;
  std::vector<int> countReward;

  // "countFriend N; " and "sid : count; " per reward, for the log.
  std::string ToText() const;
  bool operator==(const FreebieStage&) const = default;
};

struct FreebieDataAsset {
  static constexpr const char* kAssetPath = "GameDataSO/Freebie/freebie";

  std::vector<FreebieStage> friebeLevelPool;
  std::string title;
  std::string description;
  std::vector<int> helpOrder;
  std::vector<std::string> helpBSView;
  std::vector<std::string> helpText;

  // Rebuilt from a configuration document's "freebie"."1" (what the converter runs). Entries that
  // cannot be read are skipped with a log line.
  void UpdateData(const boost::json::value& config);
  // The asset as the game loads it, and back. FromJson of a broken asset gives an empty ladder.
  boost::json::value ToJson() const;
  std::string ToJsonText() const;
  static FreebieDataAsset FromJson(const boost::json::value& asset);
  // The built-in asset; an empty ladder (logged) when it is missing or broken.
  static FreebieDataAsset Load();
  // "title: T, description: D " followed by each stage's text and a line break.
  std::string ToText() const;
  bool operator==(const FreebieDataAsset&) const = default;
};

// The saved progress as the ladder reads it: a negative, missing or unreadable value is -1.
int ParseLastReward(const boost::json::value* saved);

class FreebieManager : public eng::Component {
  SKY_COMPONENT(FreebieManager)

 public:
  static constexpr int kPriority = 0;
  static constexpr const char* kSprite = "FribiIco";
  static constexpr double kStartDelay = 5;

  // The scene's ladder, or null where the scene has none.
  static FreebieManager* instance();

  FreebieDataAsset freebieData;
  int countReward = 0;
  int lastReward = -1;
  int friendsCount = 0;
  eng::Handle<RewardButton> rewardButton;

  eng::Event<FreebieManager*> friendsCountChanged;
  eng::Event<FreebieManager*> reciveRevard;
  eng::Event<FreebieManager*> completeReward;

  FreebieManager();
  ~FreebieManager() override;

  void ReciveReward(const FreebieStage& stage);
  void CheckReward();
  void OnCountFriendChanged();
  void SetFriendsCount(int count);
  bool IsDone() const;
  bool IsFriendsEnoughToReward() const;
  void OpenWindow();
  int getFriendsCount() const { return friendsCount; }
  // The progress as saved; nothing (the save keeps what it holds) before the ladder has read it.
  std::optional<std::string> GetLastRewardToSave() const;
  bool HasStarted() const { return started_; }

  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine DelayedStart();
  // Asks the HUD button, at the ladder's priority, to be disabled and cleared once committed.
  void DropFromButton();
  RewardButton* Button();
  // Shows the invites window on its ladder page.
  static void BringUpLadder();

  bool started_ = false;
  int socialToken_ = 0;
};

// One stage cell of the ladder page.
class FreebieItem : public eng::Component {
  SKY_COMPONENT(FreebieItem)

 public:
  enum class ItemFreebieState { ResivedItem = 0, CurItem = 1, nextItem = 2 };
  static constexpr const char* kTitleKey = "flash:1418139149646";
  static constexpr const char* kButtonKey = "flash:1382952379737";
  static constexpr const char* kGreyButton = "GreyBttn50";
  static constexpr const char* kYellowButton = "YellowBttn50";
  static constexpr float kFirstWait = 1.5f;
  static constexpr float kIconSpread = 0.2f;

  ItemFreebieState state = ItemFreebieState::ResivedItem;
  FreebieStage data;
  int countFriend = 0;
  eng::GameObject* buyedItem = nullptr;
  eng::GameObject* getRewardButton = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* progressLabel = nullptr;
  eng::ui::Label* countLabel = nullptr;
  eng::ui::Sprite* rewardSprite = nullptr;
  eng::ui::Sprite* buttonSprite = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  eng::GameObject* checkLabel = nullptr;
  eng::GameObject* tweenScaleBack = nullptr;
  eng::GameObject* front = nullptr;
  eng::GameObject* glow = nullptr;
  eng::ui::Panel* panel = nullptr;
  int MinDepth = 25;
  int CountItems = 5;
  eng::GameObject* background = nullptr;
  float offsetToolTipMulti[2] = {1, 1};
  ClickTipOnCollider* rewatdTip = nullptr;

  void SetData(const FreebieStage& stage);
  void SetState(ItemFreebieState s);
  void SetDepth(int depth);
  void OnButtonGetReward();
  bool CanReciveReward() const { return countFriend >= data.countFriend; }
  ItemFreebieState GetState() const { return state; }
  const FreebieStage& GetData() const { return data; }
  void SetCountFrineds(int count) { countFriend = count; }
  // The progress text with the label's colour codes.
  static std::string ProgressText(ItemFreebieState state, int count, int need);
  void Refresh();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void FlyIcons();
  void PlayTweens(bool forward);
  int token_ = 0;
  bool started_ = false;
};

}  // namespace sky
