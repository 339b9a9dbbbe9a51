#pragma once
// The lighthouse's window: the current stage's big picture with its tip, the stage counter, the
// bar of kick points against the stage's threshold, the stage's kick rows (a material kicked in or
// a row bought with gems, each adding its points and paying its loot) and the stage's rewards,
// which glow once the threshold is reached; taking one moves the building to the next stage. The
// last stage has no reward: its collect button completes the building. A timed building shows the
// time left and the window closes at the event's end.
#include <boost/json/fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
class Widget;
}  // namespace eng::ui

namespace sky {

class HFloors;
class ClickTipOnCollider;

class HFloorsKickItem : public eng::Component {
  SKY_COMPONENT(HFloorsKickItem)
 public:
  // The gem price of a piece whose material has none.
  static constexpr int kNoPrice = 999;
  static constexpr const char* kShortLook = "BlueGreenBttn50";
  static constexpr const char* kKickLook = "YellowBttn50";
  static constexpr const char* kOffLook = "GreyBttn50";

  eng::ui::Label* title = nullptr;
  eng::ui::Label* counterLabel = nullptr;
  eng::ui::Sprite* itemSprite = nullptr;
  ClickTipOnCollider* clickTip = nullptr;
  eng::GameObject* kickButton = nullptr;
  eng::ui::Label* kickButtonLabel = nullptr;
  eng::GameObject* buyButton = nullptr;
  eng::ui::Label* buyButtonLabel = nullptr;
  eng::ui::Label* buyPriceLabel = nullptr;
  eng::GameObject* searchButton = nullptr;
  eng::ui::Widget* itemSprite_Depth = nullptr;
  eng::ui::Widget* background_Depth = nullptr;
  eng::ui::Widget* decor_Depth = nullptr;
  int buyPrice = kNoPrice;
  std::function<void(int)> OnKickMethod;
  int sid = 0;
  std::string bonus;
  bool buyable = false;
  int kickCount = 0;
  int needCount = 0;
  bool isCollectButtonAvailable = false;
  int depthOrder = 0;

  void Initialization(int materialSid, int kickCount, int needCount, const std::string& bonus, bool isBuyable,
                      int depthOrder, std::function<void(int)> onKickMethod);
  // VALUE: the row may be used.
  void RefreshItem(bool value);
  void Kick();
  void Buy();
  void HelpButtonClick();
  // Rolls the row's loot into the stock and flies its icons.
  std::map<int, int> GetBonus();
  void MakeFly(int rewardId, eng::GameObject* parentTrans);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

class HFloorsRewardItem : public eng::Component {
  SKY_COMPONENT(HFloorsRewardItem)
 public:
  eng::ui::Sprite* itemSprite = nullptr;
  eng::GameObject* glow = nullptr;
  bool isCollectButtonAvailable = false;
  bool chestView = false;
  std::function<void()> OnGetRewardMethod;
  std::map<int, int> sidCount;

  void Initialization(const std::map<int, int>& sid_count, std::function<void()> onGetRewardMethod, bool chestView,
                      const std::string& chestIconName);
  void SwitchCollectButton(bool value);
  void GetReward();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

class HFloorsWindow : public Window {
  SKY_COMPONENT(HFloorsWindow)
 public:
  static constexpr const char* kTemplateName = "HFloorsWindow";
  static constexpr const char* kPictureFolder = "BigSprites/";
  static constexpr float kFillStep = 0.02f;
  static constexpr double kGridDelay = 0.1;

  struct HFloorsKickItemData {
    int materialSid = 0;
    int count = 0;
    int kickCount = 0;
    bool buy = false;
    std::string bonus;
    int order = 0;
    int limit = -1;
  };
  struct HFloorsRewardItemData {
    std::map<int, int> SidCount;
    bool ChestView = false;
    std::string ChestIconName;
  };

  eng::ui::Label* WindowTitle = nullptr;
  eng::ui::Label* descriptionlabel = nullptr;
  eng::ui::Label* leftTimeDescriptionLabel = nullptr;
  eng::ui::Label* leftTimeLabel = nullptr;
  eng::ui::Label* collectLabel = nullptr;
  eng::GameObject* collectButton = nullptr;
  eng::ui::Label* collectButtonLabel = nullptr;
  eng::GameObject* EmptySprite = nullptr;
  ClickTipOnCollider* clickTips = nullptr;
  eng::ui::Label* stageCounter = nullptr;
  eng::ui::Texture* stageSprite = nullptr;
  std::string spriteForLoad;
  eng::ui::Label* progressBarCountLabel = nullptr;
  eng::ui::Sprite* proggresBarSprite = nullptr;
  eng::GameObject* TimerPanel = nullptr;
  eng::GameObject* kickItemTemplate = nullptr;
  eng::GameObject* rewardItemTemplate = nullptr;
  eng::Handle<HFloors> curUnit;
  eng::GameObject* kickGrid = nullptr;
  eng::GameObject* rewardGrid = nullptr;
  std::map<int, HFloorsKickItemData> kickItemsData;
  std::map<int, HFloorsKickItem*> kickItems;
  // In the configuration's order.
  std::vector<std::pair<int, HFloorsRewardItemData>> rewardItemsData;
  std::map<int, HFloorsRewardItem*> rewardItems;
  int endEventTime = 0;
  bool isCollectButtonAvailable = false;
  float currentProggressBarFill = 0;
  eng::RoutineHandle ProgressBarCoroutine{};
  // The buttons the template binds.
  eng::GameObject* helpButton = nullptr;
  eng::GameObject* closeButton = nullptr;

  using Window::Initialization;
  void Initialization(HFloors* unit);
  void StageInitialization();
  void LoadItemsData();
  void UpdateProggresBar();
  void SwitchReward(bool value);
  void SwitchKickItems(bool value);
  void OnKick(int kickCount);
  void OnGetReward();
  void CollectButtonPress();
  void HelpButtonPress();
  // The reward icons drop from the stage picture.
  void MakeFly(const std::map<int, int>& sidCount);
  void GetEventEndTime();
  // The stage's threshold ("count").
  int StageNeed() const;
  bool IsLastStage() const;

  void CloseWindow() override;
  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  const boost::json::value* Stage() const;
  void CreateRewardItems();
  void CreateKickItems();
  void ResetGrid();
  void LoadBS(const std::string& icon);
  void ReleasePicture();
  void GetLocales();
  eng::Routine DelayedFillPB();
  eng::Routine Tick();
};

}  // namespace sky
