#pragma once
// DailyQuestWindow: the running daily stage: the king with a small fire animation, a marker on the
// stage of three, one row per mission (its progress, its reward and a help button), the stage's
// reward, the time to the next UTC midnight and a button to the king's royal-coin shop. A finished
// day shows a short day-done view instead. The sender on the island opens it.
#include <boost/json/value.hpp>

#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class DailyQuestItem : public eng::Component {
  SKY_COMPONENT(DailyQuestItem)

 public:
  static constexpr float kIconSize = 80;

  eng::ui::Label* itemNeedHave = nullptr;
  eng::ui::Label* description = nullptr;
  eng::ui::Label* rewardLabel = nullptr;
  eng::ui::Sprite* sprite = nullptr;
  eng::GameObject* complete = nullptr;
  eng::GameObject* reward = nullptr;
  eng::GameObject* rewardItem = nullptr;
  eng::GameObject* rewardGrid = nullptr;
  eng::GameObject* helpButton = nullptr;
  std::vector<int> tweenUnitSid;
  boost::json::value data;
  int find = 0;
  std::string qId;

  // Fills the row for the ITEMNUM-th mission of the stage.
  void Init(int itemNum);
  // Leads the player to what the mission needs.
  void Help();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 private:
  void GoToObject();
};

class DailyQuestWindow : public Window {
  SKY_COMPONENT(DailyQuestWindow)

 public:
  static constexpr const char* kTemplateName = "DailyQuestWindow";
  static constexpr const char* kKingPicture = "BigSprites/king";
  static constexpr const char* kTitleKey = "flash:1467875850598";
  static constexpr const char* kDescriptionKey = "daylics:1:description";
  static constexpr const char* kStageKey = "flash:1467875894668";
  static constexpr const char* kGetRewardKey = "flash:1467875910787";
  static constexpr const char* kShopKey = "flash:1467212025537";
  static constexpr const char* kShopDescriptionKey = "flash:1467875937457";
  static constexpr const char* kOkKey = "flash:1382952380298";
  static constexpr const char* kRewardsKey = "flash:1382952380000";
  static constexpr const char* kDayDoneKey = "flash:1467278211618";
  static constexpr const char* kCoinName = "storage:2023:title";
  static constexpr int kShopCurrency = 2023;
  static constexpr float kWidth = 558, kStageHeight = 656, kDoneHeight = 480;
  static constexpr double kFireWait = 3.5, kFireStep = 0.7;
  static constexpr float kTitleX = 40, kKingX = -215;

  eng::GameObject* missionItem = nullptr;
  eng::GameObject* rewardItem = nullptr;
  std::vector<eng::GameObject*> stageArrows;
  eng::GameObject* missionGrid = nullptr;
  eng::GameObject* rewardGrid = nullptr;
  eng::ui::Label* time = nullptr;
  eng::ui::Label* emptyLabel = nullptr;
  eng::ui::Label* okButton = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  std::vector<eng::ui::Label*> stageLabel;
  eng::ui::Label* getRewardLabel = nullptr;
  eng::ui::Label* kingShopButtonLabel = nullptr;
  eng::ui::Label* kingShopDescriptionLabel = nullptr;
  eng::GameObject* full = nullptr;
  eng::GameObject* empty = nullptr;
  eng::ui::Sprite* back = nullptr;
  std::vector<eng::GameObject*> particlesForPersonage;
  eng::ui::Texture* characterSprite = nullptr;
  eng::GameObject* closeButton = nullptr;  // the OK button
  eng::GameObject* kingShopButton = nullptr;
  int leftTime = 0;
  std::vector<eng::GameObject*> dataToClear;

  static DailyQuestWindow* instance();

  void OpenWindow();
  using Window::Initialization;
  void Initialization() override;
  void CloseWindow() override;
  void Tick();
  void RefreshTime() override;
  void OpenKingShopWindow();
  // The countdown as the window shows it: HH:MM:SS, held at zero once midnight has passed.
  static std::string TimeText(int seconds);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 private:
  eng::Routine FireAnimation();
  void PlaceEffect(int which, eng::Vec2 at);
  void Clear();
  void LayOut(float height);
  void ShowTime();
  eng::EventToken tickToken_ = 0;
};

void RegisterDailyQuestComponents();

}  // namespace sky
