#pragma once
// The butterfly catcher's window. Two tabs: the missions (a row per butterfly the current mission
// asks for, and the chest that pays the mission once all are held) and the catching recipes (a row
// per recipe: its net, the time, and the buttons to buy the missing nets and to start the catch).
#include <boost/json/fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"
#include "engine/ui/events.h"
#include "ui/window.h"

namespace eng {
class Animator;
}
namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class TaskBarter;

// What both kinds of row share: the item, "have/need" in green or red, the search button while short
// and the item's tooltip on a press.
class ButterflyRow : public eng::Component, public eng::ui::PointerHandler {
 public:
  static constexpr float kTipSeconds = 60;
  static constexpr float kPictureSide = 80;

  int sid = 0;
  int needCount = 0;
  bool isEnough = false;
  int SortOrder = 0;
  eng::GameObject* searchButton = nullptr;
  eng::ui::Sprite* itemSprite = nullptr;
  eng::ui::Label* haveNeedCountLabel = nullptr;
  eng::ui::Label* nameLabel = nullptr;
  eng::Color redColor{0.85f, 0.16f, 0.12f, 1};
  eng::Color greenColor{0.2f, 0.6f, 0.12f, 1};

  int Sid() const { return sid; }
  int NeedCount() const { return needCount; }
  bool IsEnough() const { return isEnough; }
  // The count held now.
  int Have() const;

  void OnPress(bool isDown) override;
  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  // Counts, colours, name and picture; returns what is held.
  int RefreshCommon();
};

// One butterfly the mission asks for.
class ButterflyItem : public ButterflyRow {
  SKY_COMPONENT(ButterflyItem)
 public:
  // Where the search leads: the window's switch to its catching tab with the best net lit.
  std::function<void(int)> onSearch;

  void Initialization(int sid, int needCount, int sort);
  void RefreshItem();
  void HelpButtonClick();
  void Awake() override;
};

// One catching recipe.
class ButterflyNetItem : public ButterflyRow {
  SKY_COMPONENT(ButterflyNetItem)
 public:
  static constexpr const char* kStartKey = "flash:1523538917406";
  static constexpr const char* kBuyKey = "flash:1382952379751";
  static constexpr const char* kEnergyTitleKey = "storage:2:title";

  int formulaNumber = 0;
  int leftTime = 0;  // the recipe's time, seconds
  int buyPrice = 0;  // gems a net; 0 when it cannot be bought
  eng::ui::Label* buyPriceLabel = nullptr;
  eng::ui::Label* buyButtonLabel = nullptr;
  eng::GameObject* buyButton = nullptr;
  eng::GameObject* collectButton = nullptr;
  eng::ui::Label* collectButtonLabel = nullptr;
  eng::ui::Label* timeLabel = nullptr;
  eng::GameObject* shine = nullptr;
  // Run after the start button took the nets; the window closes then.
  std::function<void()> onStarted;

  int BuyPrice() const { return buyPrice; }
  int FormulaNumber() const { return formulaNumber; }
  // The gems the missing nets cost.
  int MissingCost() const;

  void Initialization(int sid, int needCount, int number, int timeToCollect, int sort);
  void RefreshItem();
  void BuyMaterials();
  void OnCollectBttnClick();
  void HelpButtonClick();
  void SetShine(bool on);
  bool Shining() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

class ButterflyWindow : public Window {
  SKY_COMPONENT(ButterflyWindow)

 public:
  static constexpr const char* kTemplateName = "ButterflyWindow";
  static constexpr const char* kCharacterPicture = "BigSprites/Furi_Butterfly_00";
  static constexpr eng::Vec3 kCharacterAt{-322, -27, 0};
  static constexpr const char* kWrongData = "not correct data: sid must be 2955";
  static constexpr double kNextMissionSeconds = 4;
  static constexpr const char* kClosedChest = "CloseChest";
  static constexpr const char* kOpenChest = "ChestOpen";
  static constexpr const char* kCounterKey = "flash:1523540249497";

  enum class CurSateOfButterflyWindow { Quests = 0, Catching = 1 };

  std::string sid;
  TaskBarter* taskBarter = nullptr;
  const boost::json::value* missionsData = nullptr;
  const boost::json::value* butterflyNetData = nullptr;
  int CurLevel = 0;
  CurSateOfButterflyWindow state = CurSateOfButterflyWindow::Catching;
  bool IsChestAvailable = false;
  std::string questDescriptionText;
  std::string loadedSprite;

  eng::ui::Label* WindowTitle = nullptr;
  eng::ui::Label* questCounter = nullptr;
  eng::ui::Label* questDescription = nullptr;
  eng::ui::Label* rewardTitle = nullptr;
  eng::ui::Label* OpenChestLabel = nullptr;
  eng::ui::Label* CathingButtonLabel = nullptr;
  eng::ui::Label* QuestButtonLabel = nullptr;
  eng::GameObject* OpenChestButton = nullptr;
  eng::ui::Sprite* ChestSprite = nullptr;
  eng::Animator* ChestAnimator = nullptr;
  eng::ui::Texture* characterSprite = nullptr;
  eng::GameObject* QuestsPanel = nullptr;
  eng::GameObject* CatchingPanel = nullptr;
  eng::GameObject* QuestPanelGrid = nullptr;
  eng::GameObject* CatchingPanelGrid = nullptr;
  eng::GameObject* ButterflyItemTemplate = nullptr;
  eng::GameObject* ButterflyNetItemTemplate = nullptr;
  eng::GameObject* QuestsButton = nullptr;
  eng::GameObject* CatchingButton = nullptr;
  eng::GameObject* HelpButton = nullptr;
  eng::GameObject* CloseButton = nullptr;

  // The registry's window, or null.
  static ButterflyWindow* instance();

  void Initialization(const std::string& StorageId, TaskBarter* unit);
  void SwitchTo(CurSateOfButterflyWindow st);
  void OnQuestsSwitch() { SwitchTo(CurSateOfButterflyWindow::Quests); }
  void OnCathingSwitch() { SwitchTo(CurSateOfButterflyWindow::Catching); }
  void OnChestClick();
  void HelpButtonPress();
  // Lights the net whose recipe gives BUTTERFLYSID most often.
  void LightButterflyNetItem(int butterflySid);
  void CloseCurrent();
  // The listed rows of the tab shown.
  std::vector<ButterflyItem*> Items() const;
  std::vector<ButterflyNetItem*> NetItems() const;
  ButterflyNetItem* FindButterflyNetItem(int netSid) const;
  // Whether the reward's icons are still rising from the chest.
  bool RewardRising() const { return rewarding_; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void FillQuestsPanelGrid();
  void FillCatchingPanelGrid();
  eng::Routine RefreshQuestPanel();
  eng::Routine RewardFountain(std::map<int, int> reward);
  const boost::json::value* Mission(int n) const;
  int MissionCount() const;
  bool rewarding_ = false;
};

}  // namespace sky
