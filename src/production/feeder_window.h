/*
 * Declares the window and its two kinds of row. Rows carry what they need to draw themselves and a
 * callback to report a press, while the window alone holds the feeder and decides what a press
 * does. The window creates the rows when it is given a feeder and destroys them when it is hidden.
 */
#pragma once
// The feeder's window: the feed items that fill its store, the store bar with its count, the slots
// with their place, reward and buy buttons, and the upgrade and help buttons.
#include <functional>
#include <string>
#include <vector>

#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class Feeder;

// One kind of feed. It shows either the kick button or the buy and help buttons, depending on the
// stock.
class FeederFeedItem : public eng::Component {
  SKY_COMPONENT(FeederFeedItem)
 public:
  std::string sid;
  // Units added to the store by one fill; needCount is the number of items that fill costs.
  int giveCount = 0;
  int needCount = 0;
  // While true, the kick button keeps being punched as a hint.
  bool fromHelp = false;
  eng::ui::Sprite* itemSprite = nullptr;
  eng::ui::Label* countInStockLabel = nullptr;
  eng::ui::Label* giveCountLabel = nullptr;
  eng::ui::Label* buyCostLabel = nullptr;
  eng::ui::Label* kickButtonLabel = nullptr;
  eng::GameObject* buyButtonGO = nullptr;
  eng::GameObject* helpButtonGO = nullptr;
  eng::GameObject* kickButtonGO = nullptr;
  // Set by the window with its own pointer captured, so a row must not outlive the window.
  std::function<void(FeederFeedItem*)> fillMethodCall;

  void Initialization(const std::string& sid, int needCount, int giveCount, int buyCost,
                      std::function<void(FeederFeedItem*)> fillFeederCall, bool fromHelp);
  void UpdateElements();
  void UseButtonPress();
  void HelpButtonPress();
  void OnDestrot();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override { OnDestrot(); }

 private:
  eng::Routine HelpVisual();
  // 0 when not subscribed to the stock.
  eng::EventToken stockToken_ = 0;
};

// One slot of the feeder. Its look is pushed in by the window through UpdateState; it reads
// nothing from the feeder itself.
class FeederSlotItem : public eng::Component {
  SKY_COMPONENT(FeederSlotItem)
 public:
  // Counted from 0; it indexes the feeder's formulaId and busySlots.
  int slotIndex = 0;
  bool isOpen = false;
  // Keeps PunchCoro running; UpdateState clears it once no reward is waiting.
  bool canGetReward = false;
  eng::ui::Label* getCountLabel = nullptr;
  eng::ui::Label* feedButtonLabel = nullptr;
  eng::GameObject* feedButton = nullptr;
  eng::GameObject* buyButton = nullptr;
  eng::ui::Sprite* itemSprite = nullptr;
  std::string feedSprite = "FeedIcon";
  std::string rewardSprite = "RewardIcon";
  std::function<void(FeederSlotItem*)> useSlotCall;

  void Initialization(int slotIndex, bool isOpen, int openCost, int getCount,
                      std::function<void(FeederSlotItem*)> useSlotCall);
  void UpdateState(bool canFeed, bool enoughToFeed, bool canGetBonus, bool isOpen);
  void ButtonPress();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 private:
  eng::Routine PunchCoro();
};

class FeederWindow : public Window {
  SKY_COMPONENT(FeederWindow)
 public:
  // The feeder shown; it can go before the window (a scene change while the window is open).
  eng::Handle<Feeder> feeder;
  eng::GameObject* slotGrid = nullptr;
  eng::ui::Sprite* proggresBarSprite = nullptr;
  eng::ui::Label* capacityCountLabel = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::GameObject* feedTemplate = nullptr;  // inactive templates
  eng::GameObject* slotTemplate = nullptr;
  // Raw pointers to rows this window created; valid until OnHidden destroys them and empties both
  // lists.
  std::vector<FeederFeedItem*> feedItems;
  std::vector<FeederSlotItem*> slotItems;
  eng::GameObject* upgradeButtonGO = nullptr;
  eng::GameObject* helpButtonGO = nullptr;
  // Copied from the feeder at Initialization and handed to the feed rows; the first use of a feed
  // row clears it.
  bool fromHelp = false;

  using Window::Initialization;
  // Declaring this overload would hide the base class's ones, hence the using line above it.
  void Initialization(Feeder* feeder);
  void CreateFeeds();
  void CreateSlots();
  void UpdateCapacity();
  void UpdateSlots();
  void UpdateSlot(FeederSlotItem* slot);
  void UpgradeFeeder();
  void UseSlot(FeederSlotItem* slot);
  void NoCapacityVisual();
  void MakeFly(int rewardId, eng::GameObject* parent);
  void DisableHelpVisual();
  void UseFeedItem(FeederFeedItem* item);
  void HelpButtonClick();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void Unsubscribe();
  // Belongs to the current feeder's OnSlotMotion; 0 when there is no subscription.
  eng::EventToken motionToken_ = 0;
};

}  // namespace sky
