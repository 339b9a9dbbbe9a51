#pragma once
// The achievements window: every achievement with its stars, the mission of its current stage, the
// progress bar and the stage's reward. A complete stage is collected here: the reward is paid and
// flies to the HUD, the stage rises and the HUD's counter of collectable stages drops. Built once, at
// its first showing, and kept for the scene.
#include <map>
#include <vector>

#include "engine/object.h"
#include "engine/templates.h"
#include "progression/achivement_manager.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class AchivementWindow;

class AchivementItem : public eng::Component {
  SKY_COMPONENT(AchivementItem)

 public:
  static constexpr const char* kCollectKey = "flash:1393579618588";
  static constexpr const char* kRewardKey = "flash:1382952380000";
  static constexpr float kStarGrowSeconds = 2.0f;
  static constexpr double kStopEffectAfter = 0.7;

  int id = 0;
  AchivementItemData achData;
  bool isGetReward = false;
  bool buttonWasPressed = false;
  eng::Handle<eng::GameObject> currentEffectStar;
  AchivementWindow* window = nullptr;

  std::vector<eng::GameObject*> stars;
  eng::GameObject* buyedItem = nullptr;
  eng::GameObject* getRewardButton = nullptr;
  eng::ui::Label* getRewardLabel = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::ui::Label* progressBarLabel = nullptr;
  eng::ui::Sprite* progressBar = nullptr;
  eng::ui::Sprite* rewardSprite = nullptr;
  eng::ui::Label* rewardLabel = nullptr;
  eng::ui::Label* countLabel = nullptr;

  void Initialization(int id, const AchivementItemData& progress);
  void UpdateItem();
  void CollectReward();
  void StopEffect();
  // The mission shown for STAGE: the stage's own, else the last one; null without missions.
  static const boost::json::value* MissionOf(int id, int stage);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 private:
  eng::Vec3 titleAt_{}, barAt_{};
  bool placesKept_ = false;
};

class AchivementWindow : public Window {
  SKY_COMPONENT(AchivementWindow)

 public:
  static constexpr const char* kTitleKey = "flash:1396961879671";
  static constexpr const char* kDescriptionKey = "flash:1393518655260";
  static constexpr int kStages = 3;

  static AchivementWindow* instance();

  std::map<int, AchivementItem*> achivementsItems;
  int completedAchivements = 0;
  bool isFilled = false;

  eng::GameObject* achivementItem = nullptr;
  std::vector<eng::GameObject*> closeColliders;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::ui::Label* countLabel = nullptr;
  eng::GameObject* scrollBar = nullptr;
  eng::GameObject* tween = nullptr;

  void Initialization() override;
  using Window::Initialization;
  void UpdateAchivements();
  static int achiveSort(const AchivementItem* a, const AchivementItem* b);
  eng::Routine SortGrid();
  void EnableCloseColliders();
  void GetLocales();
  // Entries in the list's order, top first.
  std::vector<AchivementItem*> listed() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void ShowTotal(int stages);
  void SwitchCloseColliders(bool on);
};

}  // namespace sky
