#pragma once
// The chest series' window: a tile per chest (taken, counting down, ready with its button, or
// closed) and the main reward with its picture, countdown and take button. Taking pays into the
// stock, flies the rewards' icons to the HUD and tells the series to move on.
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/event.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class ClickTipOnCollider;
class ChestBonusWindow;

class ChestBonusItem : public eng::Component {
  SKY_COMPONENT(ChestBonusItem)
 public:
  static constexpr const char* kTitleKey = "flash:1414160740806";
  static constexpr const char* kButtonKey = "flash:1382952379737";

  eng::GameObject* getRewardButton = nullptr;
  eng::GameObject* mark = nullptr;
  eng::ui::Sprite* chestSprite = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  eng::ui::Label* timeLabel = nullptr;

  std::string _chestId;
  int _leftTime = 0;

  void Initialization(const std::string& chestId, std::optional<std::int64_t> countdown, bool canTake, bool bonusTaken);
  void UpdateItem(std::optional<std::int64_t> countdown, bool canTake, bool bonusTaken);
  void OnGetRewardButtonClick();
  // The countdown taken again from the series after a pause (the next server time answer).
  void UpdateTimerOnSync();
  bool Counting() const { return tick_.has_value(); }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void TakenView(bool taken);
  void Tick();
  void StopTick();
  std::optional<eng::EventToken> tick_;
};

class ChestBonusWindow : public Window {
  SKY_COMPONENT(ChestBonusWindow)
 public:
  static constexpr const char* kTemplateName = "ChestBonusWindow";
  static constexpr const char* kPicture = "BigSprites/KingOfDance";
  static constexpr const char* kTitleKey = "flash:1403170965448";
  static constexpr const char* kOkKey = "flash:1382952380298";
  static constexpr const char* kTakeKey = "flash:1382952379737";
  static constexpr const char* kHelpPictureItem = "2490";
  static constexpr float kFlyScale = 1.6f;
  static constexpr float kFlyFirstWait = 2.5f;

  eng::GameObject* itemTemplate = nullptr;
  eng::GameObject* finishMark = nullptr;
  eng::GameObject* takeMainRewardButton = nullptr;
  eng::GameObject* helpButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::GameObject* okButton = nullptr;
  eng::ui::Texture* mainRewardSprite = nullptr;
  eng::ui::Label* mainRewardLabel = nullptr;
  eng::ui::Label* mainRewardTakeLabel = nullptr;
  eng::ui::Label* mainRewardTimerLabel = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* confirmButton = nullptr;
  ClickTipOnCollider* rewatdTip = nullptr;

  std::map<std::string, ChestBonusItem*> chestItems;
  std::string _rewardSprite;
  int rewardLeftTime = 0;

  static ChestBonusWindow* instance();

  using Window::Initialization;
  void Initialization() override;
  void UpdateNextChest(const std::string& chestId);
  void FinishEvent();
  void OnHelpButtonClick();
  void OnMainRewardTake();
  // Initialization with a pop-in.
  void OpenWindow();
  void CloseWindow() override;
  void UpdateTimerOnSync();
  bool MainCounting() const { return tick_.has_value(); }

  // One flying reward icon of SID from ORIGIN (the series window's centre without one): 1.6 times
  // its size under the top panel, shining, bouncing and flying to its HUD counter.
  static void MakeFly(int sid, eng::GameObject* origin);
  // Where the icons of a taken reward start: the clicker notice window, else this window.
  eng::GameObject* FlyOrigin();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void StartMainCountdown();
  void Tick();
  void StopTick();
  void ReturnInterface();
  std::optional<eng::EventToken> tick_;
  std::optional<eng::EventToken> sync_;
  std::optional<eng::EventToken> helpClose_;
};

}  // namespace sky
