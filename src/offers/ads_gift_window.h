#pragma once
// The gift window after a rewarded video: three closed chests, the player picks one, the others
// fade, the picked one moves aside, grows, shakes, opens and shows the reward; a moment later the
// window closes and icons of the reward fly to the HUD. Whatever chest is picked, the reward is the
// same; the window only shows it (its callers pay it).
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class TweenAlpha;
class TweenPosition;
class TweenRotation;
class TweenScale;
}  // namespace eng::ui

namespace sky {

class AdsGiftWindow;

// One chest of the gift window, made from the window's chest template.
class AdsItem : public eng::Component {
  SKY_COMPONENT(AdsItem)
 public:
  static constexpr const char* kOpenSound = "40_SoundsFX_Sound_7_SoundsFX_Sound_7";
  static constexpr const char* kOpenedChest = "Chest1";

  AdsGiftWindow* w = nullptr;
  eng::ui::Sprite* chestSprite = nullptr;  // carries the bobbing (position) and the shaking (rotation) tweens
  eng::ui::Sprite* shineSprite = nullptr;
  eng::ui::Sprite* itemSprite = nullptr;
  eng::ui::Label* itemTitle = nullptr;
  eng::ui::Label* itemCount = nullptr;
  eng::GameObject* particleGO = nullptr;
  eng::ui::TweenRotation* tweenRotation = nullptr;  // the whole chest's wobble while picked
  eng::ui::TweenScale* TweenScale = nullptr;
  eng::ui::TweenAlpha* shineAlpha = nullptr;
  eng::Vec3 velocity{0, 0, 0};

  void Init(AdsGiftWindow* window) { w = window; }
  void Pick();
  void Picked();
  void UnPicked();
  void Disappear();
  void ShowReward(const std::string& spriteSid, int count, const std::string& title, eng::Vec3 target);
  void FinalMove();
  void InstantiateRewardSprite(eng::ui::Sprite*) {}

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 private:
  eng::Routine SmoothDisappear();
  eng::Routine SmoothMove(eng::Vec3 target);
  eng::Routine FinalMoves();
  eng::ui::TweenPosition* chestBob() const;
  eng::ui::TweenRotation* chestShake() const;
  void ResetRotation();
};

class AdsGiftWindow : public Window {
  SKY_COMPONENT(AdsGiftWindow)
 public:
  static constexpr const char* kTemplateName = "AdsGiftWindow";
  static constexpr const char* kDescriptionKey = "flash:1502368504630";
  static constexpr const char* kButtonKey = "flash:1382952379737";
  static constexpr const char* kIdleButton = "GreyBttnSliced";
  static constexpr const char* kPickedButton = "ShopYBttn";
  static constexpr int kChests = 3;
  static constexpr int kMaxIcons = 15;
  static constexpr double kBonusDelay = 0.7;
  static constexpr double kCloseDelay = 1.5;
  static constexpr eng::Vec3 kRevealAt{-133.0003f, 13, 0};

  eng::ui::Label* descriptionLabel = nullptr;
  eng::ui::Label* buttonLabel = nullptr;  // its parent object is the button
  eng::GameObject* giftTemplate = nullptr;
  eng::ui::Sprite* buttonBack = nullptr;
  bool isPicked = false;
  eng::ui::Sprite* personageSprite = nullptr;
  std::vector<AdsItem*> pickItems;
  int pickId = 0;
  std::map<int, int> gifts;
  bool gettingReward = false;

  void Initialize(const std::map<int, int>& reward);
  void Pick(AdsItem* item);
  void GetBonus();
  void DelayedCloseWindow();
  void CloseWindow() override;
  void MakeFly(int sid, eng::GameObject* parent);
  void FinishTween();
  void CopleteMoveOperation();
  bool CheckWarningWindow() const;
  void StockWarningCallback();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine GridRepos();
  eng::Routine ShowReward();
  void SetButtonLook(const char* look);
  void EnableMoveTweens(bool on, bool reset);
  // Destroys the chests of the current game.
  void DropChests();
  eng::GameObject* button() const;
};

}  // namespace sky
