#pragma once
// The cross-promotion: an "actions" offer (type code "6") that rewards the player for going to
// another game. Its window shows the reward, the other game's picture and texts and a countdown; its
// go button opens the other game's address and pays the reward at once. CrosspromoItem shows one
// other game with a button to its address, without a reward.
#include <boost/json/value.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/routine.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class CrossPromoRewardWindow : public Window {
  SKY_COMPONENT(CrossPromoRewardWindow)
 public:
  static constexpr const char* kLeftTimeKey = "flash:1382952380165";
  static constexpr const char* kGoKey = "flash:1505307172243";
  static constexpr const char* kPictureFolder = "BigSprites/";
  // Offers lasting this long or longer show no countdown.
  static constexpr std::int64_t kNoCountdownFrom = 86400000;
  static constexpr int kMaxIconsPerItem = 20;
  static constexpr float kFlyFirstWait = 1.5f;
  static constexpr float kIconsAfter = 0.1f;

  std::string actionID;
  // The reward in the configuration's order.
  std::vector<std::pair<int, int>> rewardAndCount;
  eng::ui::Label* title = nullptr;
  eng::ui::Label* description = nullptr;
  eng::ui::Label* leftTimeDescription = nullptr;
  eng::ui::Label* leftTimeLabel = nullptr;
  eng::GameObject* leftTimePanel = nullptr;
  eng::ui::Label* goButtonLabel = nullptr;
  eng::GameObject* buyedItem = nullptr;
  eng::ui::Sprite* rewardSprite = nullptr;
  eng::ui::Texture* backSprite = nullptr;
  eng::ui::Label* rewardCount = nullptr;
  eng::GameObject* goButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  std::int64_t actionEndTime = 0;
  boost::json::value saleData;
  // The picture shown on backSprite ("" for none).
  std::string loadedSprite;

  // The other game's picture for LANGUAGE: IMAGE + "_ru" or "_eng" under "BigSprites/", else IMAGE.
  static std::string PictureOf(const std::string& image, const std::string& language);

  void Initialization(const std::string& actionID_);
  void GetLocales();
  void GoButtonPress();
  void MakeFlyElement(int sid);
  void CloseWindow() override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine Check();
  eng::Routine GoToGame();
};

class CrosspromoItem : public eng::Component {
  SKY_COMPONENT(CrosspromoItem)
 public:
  static constexpr const char* kButtonKey = "flash:1394010224398";
  static constexpr const char* kPictureFolder = "BigSprites/CrossPromo/";

  eng::ui::Texture* gameSprite = nullptr;
  std::string loadedSprite;
  eng::ui::Label* buttonLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  std::string spriteNameInBS;
  std::string localeFlashKey;
  std::string androidUrl;
  std::string iosUrl;  // the other platform's address: not used here
  eng::GameObject* button = nullptr;

  void GoToGame();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sky
