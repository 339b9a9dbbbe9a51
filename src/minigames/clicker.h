#pragma once
// The first tap game: one clicker whose levels come from the clicker character's configuration
// ("storage"."2251"."rooms"), whose progress lives in the key-value store, and whose two boosters
// are fixed rows of its window: one adds taps each second, one multiplies taps for a while and then
// cools down. Each booster can be used once a day.
#include <boost/json/fwd.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class ClickerWindow;

// The treat the player taps.
class Keks : public eng::Component {
  SKY_COMPONENT(Keks)
 public:
  static constexpr const char* kCrumb = "fall_keks";
  static constexpr float kCrumbSeconds = 1.5f;
  static constexpr float kCrumbFall = 1.2f;  // world units
  static constexpr int kCrumbDepth = 9;

  static eng::Event<>& OnKeksClick();

  std::vector<eng::ui::Sprite*> allSprites;
  eng::GameObject* anchor = nullptr;
  eng::GameObject* buttonToPunch = nullptr;
  int clicksInOne = 0;
  int updatedSpriteNumber = 0;
  eng::ui::Sprite* updatedSprite = nullptr;
  std::string keksAtlas;
  eng::Vec2 touch;

  void ResetKeks(int needClicks);
  void UpdateKeks(int allClicks, int needClicks = 0);
  void ClickEffect();
  // Whether the piece INDEX is drawn mirrored (the picture's right-hand halves).
  bool Mirrored(int index) const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
};

class Clicker : public eng::Component {
  SKY_COMPONENT(Clicker)
 public:
  static constexpr int kCharacter = 2251;
  static constexpr const char* kLevelKey = "currentClickerLevel";
  static constexpr const char* kResetKey = "timeToResetClicker";
  static constexpr const char* kImproveResetKey = "timeImproveReset";
  static constexpr const char* kUsedBefore = "usedBefore";
  static constexpr int kShopCurrency = 2245;

  struct ClickLevels {
    int timeSec = 0;
    int clicks = 0;
    std::string reward;
  };

  ClickerWindow* window = nullptr;
  Keks* keks = nullptr;
  std::vector<ClickLevels> clickLevels;
  int currLevel = 1;
  int leftTime = 0;
  int needClick = 0;
  int currClick = 0;

  static eng::Event<>& OnDayComplete();
  static inline bool started = false;
  static inline int maxLevels = 0;
  static inline int extraClicks = 0;
  static inline int multiplyer = 1;
  // The copies KeshPrefs and ReadFromKesh move between the key-value store and here.
  static inline int timeToResetClicker = 0;
  static inline int currentClickerLevel = 0;
  static inline int usedBefore[6] = {};  // "2252usedBefore" to "2257usedBefore"
  static inline int timeImproveReset = 0;
  static inline std::string winShow;

  static bool IsStarted() { return started; }
  static int GetMaxLevel() { return maxLevels; }
  static void AddExtraClicks(int count) { extraClicks += count; }
  static void MultiplyClicks(int factor) { multiplyer = factor; }
  static void KeshPrefs();
  static void ReadFromKesh();
  // The lock key of booster SID: until when it cannot be used again.
  static std::string UsedBeforeKey(const std::string& sid) { return sid + kUsedBefore; }

  void WasClicked();
  void OpenShopWindow();
  void ShowHintWindow();
  const ClickLevels* Level() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BuildLevels();
  void PrepareLevel();
  void ShowState();
  void StopLevel();
  void LevelComplete();
  eng::Routine RefreshTime();
  eng::EventToken keksToken_ = 0;
  eng::RoutineHandle refresh_;
};

class ClickerWindow : public Window {
  SKY_COMPONENT(ClickerWindow)
 public:
  static constexpr const char* kTitle = "flash:1484748676794";
  static constexpr const char* kClickTitle = "flash:1484748069660";
  static constexpr const char* kButtonText = "flash:1484748164593";
  static constexpr const char* kHint = "flash:1484731786813";

  eng::ui::Label* clicksCount = nullptr;
  eng::ui::Label* timer = nullptr;
  eng::ui::Label* title = nullptr;
  eng::ui::Label* clickTitle = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  eng::ui::Label* hint = nullptr;
  eng::ui::Sprite* progressBar = nullptr;
  eng::GameObject* shopButton = nullptr;
  eng::GameObject* hintButton = nullptr;
  eng::GameObject* closeButton = nullptr;

  void SetHint(const std::string& taps);
  void UpdateClicks(int clicks, int needClicks);
  void UpdateTimer(int seconds, int levelSeconds);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

// The adding booster's row: a use adds its taps each second for the rest of the day.
class ClickerImprovement : public eng::Component {
  SKY_COMPONENT(ClickerImprovement)
 public:
  static constexpr const char* kBuyText = "flash:1382952379751";
  static constexpr const char* kUseText = "flash:1412930855334";
  static constexpr float kPictureSize = 90;
  static constexpr int kLockSeconds = 86400;
  static constexpr double kReapplyDelay = 0.5;

  eng::GameObject* buyButton = nullptr;
  eng::ui::Label* buyButtonLabel = nullptr;
  eng::ui::Label* buyButtonCountLabel = nullptr;
  eng::GameObject* useButton = nullptr;
  eng::ui::Label* useButtonLabel = nullptr;
  eng::ui::Label* title = nullptr;
  eng::ui::Label* countLabel = nullptr;
  eng::ui::Sprite* sprite = nullptr;
  eng::ui::Sprite* buyBttnSprite = nullptr;
  std::string sid;
  int cost = 0;
  int clicksInSec = 0;
  const boost::json::value* thisData = nullptr;

  virtual void Use();
  void Buy();
  void RefreshItem();
  // The server time until which the booster cannot be used again.
  int LockedUntil() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Reads the booster's entry; false without one.
  bool ReadData();
  // Takes one from the stock and locks the booster for a day.
  bool TakeOne();
  virtual void Activated();
  // The multiplier's own numbers of the entry.
  virtual void ReadFactor() {}
  eng::RoutineHandle routine_;

 private:
  eng::Routine AddAgain();
  eng::EventToken stockToken_ = 0;
};

// The multiplier booster's row: a use multiplies the taps for useTime seconds of play, then the
// booster cools down for restTime, and its cycle starts over.
class ClickerImproveMultiple : public ClickerImprovement {
  SKY_COMPONENT(ClickerImproveMultiple)
 public:
  eng::ui::Label* timerLabel = nullptr;
  eng::ui::Sprite* progressRound = nullptr;
  eng::ui::Sprite* progressBar = nullptr;
  int multiplyer = 1;
  int useTime = 0;
  int restTime = 0;
  int currentTime = 0;
  bool inUse = false;

  void Use() override;

  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  void Activated() override;
  void ReadFactor() override;

 private:
  void RestartCycle();
  void ShowCooldown();
  eng::Routine RefreshTime();
  eng::Routine Wait();
};

}  // namespace sky
