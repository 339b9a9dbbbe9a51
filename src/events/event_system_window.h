#pragma once
// The seasonal event's window: the event's title, description and big picture, the time to its end,
// and either the cycle's missions (a row each, with its materials, rewards and buttons, then the
// final reward) or, once a repeatable cycle is done, the cooldown with its gem skip. The rows follow
// every stock change while the window is open.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ui/events.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

// One material of a mission row: its picture, "have/need" while short, the search and buy buttons
// while short, the enough mark once covered, and the plus sign to the next material.
class EventMaterialItem : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(EventMaterialItem)

 public:
  static constexpr float kPictureSide = 80;
  static constexpr float kTipSeconds = 60;

  eng::ui::Sprite* materialSprite = nullptr;
  eng::ui::Label* materialCount = nullptr;
  bool isPressed = false;
  int sid = 0;
  int buyPrice = 0;
  eng::GameObject* plusSprite = nullptr;
  eng::GameObject* helpButtonGo = nullptr;
  eng::GameObject* enoughGO = nullptr;
  // The buy button (shown with the search button, while short).
  eng::GameObject* buyButton = nullptr;

  void UpdateElements(const std::string& sid, int haveCount, int needCount, bool succes, int buyCost, bool lastItem);
  void OnPress(bool isDown) override;
  void HelpButtonClick();
  // One of the material for buyPrice gems; false when nothing was bought.
  bool BuyButtonPress();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

// One mission: its rewards, its materials, and the complete or skip button, or the done mark.
class EventItem : public eng::Component {
  SKY_COMPONENT(EventItem)

 public:
  static constexpr float kRewardHeight = 36;
  static constexpr int kMaterialPrice = 5;
  static constexpr const char* kDoneTextKey = "eventmissions:3:missions:3:cText";
  static constexpr const char* kCompleteKey = "flash:1382952379737";
  static constexpr const char* kDoneKey = "flash:1393584053092";

  eng::GameObject* materialItem = nullptr;
  std::vector<EventMaterialItem*> items;
  eng::GameObject* grid = nullptr;
  eng::GameObject* rewardGrid = nullptr;
  eng::ui::Label* skipButtonLabel = nullptr;
  eng::GameObject* buttons = nullptr;
  eng::GameObject* succesSprite = nullptr;
  eng::ui::Label* completeButtonLabel = nullptr;
  eng::ui::Label* completeCountLabel = nullptr;
  eng::ui::Label* completeDescriptionLabel = nullptr;
  eng::ui::Label* skipButtonCompleteLabel = nullptr;
  eng::GameObject* missionBackBack = nullptr;
  int index = 0;
  eng::GameObject* skipButton = nullptr;
  eng::GameObject* completeButton = nullptr;
  eng::GameObject* arrowGO = nullptr;
  class ClickTipOnCollider* rewatdTip = nullptr;
  // The complete button's attention motion (its object, which the motion moves).
  eng::GameObject* tweenPosition = nullptr;
  std::function<void()> OnComplete;

  void Init(int index, std::function<void()> onComplete);
  void UpdateElements();
  void CreateItem(const std::string& sid, int haveCount, int needCount, int counter);
  void Subscribe(bool needSubscribe);
  bool CompleteMission(bool skip);
  void SkipButtonPress();
  int GetItemCost(const std::string&) const { return kMaterialPrice; }

  // Whether the complete button's attention motion runs.
  bool Tweening() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void StartTween();
  void StopTween();
  eng::EventToken stockToken_ = 0;
  bool tweening_ = false;
};

class EventSystemWindow : public Window {
  SKY_COMPONENT(EventSystemWindow)

 public:
  static constexpr const char* kTemplateName = "EventSystemWindow";
  static constexpr const char* kHelpType = "EventHelp";
  static constexpr double kParticleGap = 0.3;

  // The registry's window; none without a registry or its template.
  static EventSystemWindow* instance();

  eng::GameObject* eventItem = nullptr;
  eng::ui::Label* title = nullptr;
  eng::ui::Label* description = nullptr;
  eng::ui::Label* leftTimeLabel = nullptr;
  eng::ui::Label* leftTimeDescriptionLabel = nullptr;
  eng::ui::Label* timeCountLabel = nullptr;
  eng::ui::Label* timerDescription = nullptr;
  eng::ui::Label* storeButtonLabel = nullptr;
  eng::ui::Label* LeftTimeWarningLabel = nullptr;
  eng::ui::Label* infoLabel = nullptr;
  eng::GameObject* rewardItem = nullptr;
  int missionsCount = 0;
  std::vector<eng::Handle<EventItem>> missionsItem;
  eng::ui::Texture* butySprite = nullptr;
  std::string loadedSprite;
  int leftTime = 0;
  eng::GameObject* rewardGrid = nullptr;
  eng::GameObject* head = nullptr;
  eng::GameObject* leftTimeGO = nullptr;
  eng::GameObject* storeButton = nullptr;
  eng::ui::Label* skipRecoveryLabel = nullptr;
  eng::ui::Label* skipRecoveryCostLabel = nullptr;
  std::vector<eng::GameObject*> particles;
  // The buttons the template binds: help, close, the cooldown's skip.
  eng::GameObject* helpButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::GameObject* skipRecoveryButton = nullptr;
  // How many particle effects have been played since the window was made (for the checks).
  int particlesPlayed = 0;

  void Init();
  void UpdateElements();
  void ColdawnInit();
  void NoColdawInit();
  void RefreshTime() override;
  void LoadSprite(const std::string& spriteName);
  EventItem* CreateEventItem(int index);
  void DelayedRepositionGrid();
  void OpenStore();
  void HelpButtonClick();
  void GetRewardButtonPress();
  void SkipRecoveryTimeButtonPress();
  void OnMissionComplete();
  // Whether the cooldown view shows.
  bool InCooldownView() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine TimeToEndEventUpdate();
  eng::Routine Tick();
  eng::Routine ShowParticles();
  void UnsubscribeStock();
  void UnsubscribeSync();
  eng::EventToken stockToken_ = 0;
  eng::EventToken syncToken_ = 0;
};

// A list of up to six items with their descriptions. Nothing in the game opens it.
class Event1HelpWindow : public Window {
  SKY_COMPONENT(Event1HelpWindow)

 public:
  static constexpr std::size_t kMaxItems = 6;

  eng::ui::Label* title = nullptr;
  eng::ui::Label* okButtonLabel = nullptr;
  eng::GameObject* elementsTransform = nullptr;

  void Init(const std::vector<int>& sids);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace sky
