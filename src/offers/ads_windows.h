#pragma once
// The two windows that offer a rewarded video: the video building's window (the goods of the
// series' current level and the progress, level over levels) and the ad offer window (the goods
// the next video may give). Both only show and start the video; the reward flow closes them.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class AdsBuilding;

// The item ids of GOODS in their order, gems moved to the fifth place (or last, when fewer).
std::vector<int> AdsSlotOrder(const std::map<int, int>& goods);

class AdsBuildingWindow : public Window {
  SKY_COMPONENT(AdsBuildingWindow)
 public:
  static constexpr const char* kTemplateName = "AdsBuildingWindow";
  static constexpr const char* kPicture = "BigSprites/CharWiz";
  static constexpr float kSlotPicture = 105;

  std::vector<eng::GameObject*> rewardItems;
  eng::ui::Label* buttonLabel = nullptr;
  eng::ui::Label* countLabel = nullptr;
  eng::ui::Label* titleLabel = nullptr;    // the building's name
  eng::ui::Label* captionLabel = nullptr;  // over the progress
  eng::Handle<AdsBuilding> adsBuilding;
  std::string loadSprite;
  eng::ui::Texture* bigSprite = nullptr;
  eng::GameObject* showButton = nullptr;
  eng::GameObject* closeButton = nullptr;

  using Window::Initialization;
  void Init(const std::map<int, int>& goods, AdsBuilding* building);
  void ShowButtonPress();
  void UpdateWindowElements();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

class AdsMainWindow : public Window {
  SKY_COMPONENT(AdsMainWindow)
 public:
  static constexpr const char* kTemplateName = "AdsMainWindow";
  static constexpr const char* kDescriptionKey = "flash:1502368344337";
  static constexpr const char* kButtonKey = "flash:1504193844346";
  static constexpr float kPictureWidth = 125, kPictureHeight = 110;

  eng::ui::Texture* personageSprite = nullptr;
  std::string spriteForLoad;  // the character's picture, loaded at each showing
  eng::ui::Label* showAdsButtonLabel = nullptr;
  eng::ui::Label* description = nullptr;
  std::function<void()> showAdsmethod;
  eng::GameObject* showButton = nullptr;
  eng::GameObject* closeButton = nullptr;

  using Window::Initialization;
  void Initialization(const std::map<int, int>& goods, std::function<void()> callback);
  void ShowAdsButtonClick();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

// Registers the rewarded video's unit and windows for templates.
void RegisterRewardedVideoComponents();

}  // namespace sky
