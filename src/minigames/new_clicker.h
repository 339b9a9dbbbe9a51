#pragma once
// The play of one clicker while its window is open, and the keks the player taps. A level runs
// from its first tap for its time; each tap counts the multiplier, each running second the adding
// boosters' taps. Reaching the goal pays the level's loot, stores the next level with the next UTC
// midnight as the reset and prepares it; after the last level the window closes. Time up first:
// the same level again from 0 taps.
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "minigames/clicker_data.h"

namespace eng::ui {
class Sprite;
}

namespace sky {

class ClickerSystemWindow;
class NewClickerImprovement;

// What both keks kinds do alike: their pieces filling as the taps add up, the crumb that falls and
// the burst under the finger.
namespace keks_effects {
// Fills the pieces for ALLCLICKS at CLICKSINONE taps a piece; NUMBER and UPDATED are the keks's
// piece being filled. MIRROR(index) says whether that piece is drawn mirrored.
void FillPieces(const std::vector<eng::ui::Sprite*>& pieces, int clicksInOne, int allClicks, int& number,
                eng::ui::Sprite*& updated, const std::function<bool(int)>& mirror = {});
struct Crumb {
  std::string atlas, sprite;
  eng::Vec3 at;
  float angle = 0;
  int depth = 0;
  float fall = 0;     // world units down
  float seconds = 0;  // fall, fade and life
};
void DropCrumb(eng::GameObject* parent, const Crumb& c);
// Particle template 11 at the screen point TOUCH (the current touch when there is one) under BUTTON,
// turned by ANGLE's draw (drawn only when the burst is made).
void Burst(eng::GameObject* button, eng::Vec2& touch, const std::function<float()>& angle);
}  // namespace keks_effects

// One keks template: the clicker it belongs to, the pictures it gives the play window, the pieces
// that fill as the taps add up and the button the player taps.
class NewKeks : public eng::Component {
  SKY_COMPONENT(NewKeks)
 public:
  static constexpr float kActiveScale = 1.25f;
  static constexpr float kCrumbSeconds = 2.5f;
  static constexpr float kCrumbFall = 2.5f;  // world units
  static constexpr float kParticleSeconds = 0.5f;
  static constexpr int kParticleTemplate = 11;
  static constexpr int kCrumbDepth = 50;

  // Raised when any keks is pressed down.
  static eng::Event<>& OnKeksClick();
  // Uniform draws over [lo, hi]; tests put their own.
  static std::function<float(float lo, float hi)>& Random();

  std::vector<eng::ui::Sprite*> allSprites;  // the pieces, filled in order
  eng::Handle<eng::GameObject> anchor;       // the crumbs' parent
  std::string backSprite;                    // the play window's backgrounds
  eng::GameObject* buttonToPunch = nullptr;
  int clicksInOne = 0;
  int updatedSpriteNumber = 0;
  eng::ui::Sprite* updatedSprite = nullptr;
  std::string keksAtlas;
  eng::Vec2 touch;  // the last touch's screen position
  int sid = 0;
  eng::Vec3 keksPosition;
  eng::Vec2 scale{1, 1};
  bool isPressed = false;
  std::string fallingObjects;   // the crumbs' sprite
  std::string windowAlphaBack;  // the play window's translucent background

  void Init(eng::GameObject* crumbsParent);
  void ResetKeks(int needClicks);
  void UpdateKeks(int allClicks, int needClicks = 0);
  void ClickEffect();
  void Remove();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  void Press(bool down);
  void DropCrumb();
  void Burst();
};

class NewClicker : public eng::Component {
  SKY_COMPONENT(NewClicker)
 public:
  static constexpr const char* kTapSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  static constexpr const char* kRewardTitle = "flash:1382952379893";
  static constexpr const char* kRewardText = "flash:1485360383559";
  static constexpr const char* kTimeUpTitle = "flash:1382952379932";
  static constexpr const char* kTimeUpText = "flash:1484909603150";
  static constexpr float kRewardFlightWait = 2.5f;

  ClickerSystemWindow* window = nullptr;
  NewKeks* keks = nullptr;
  eng::GameObject* anchor = nullptr;
  int currLevel = 0;
  int leftTime = 0;
  int needClick = 0;
  int currClick = 0;
  bool started = false;
  int maxLevels = 0;
  int extraClicks = 0;
  int multiplyer = 1;
  bool isActiveHoldBooster = false;
  ClickerSOData clickerData;
  ClickerConcreteSaveData clickerSaveData;
  std::vector<ClickerImprovementData> boostWaitList;
  std::vector<int> usedBoostersSid;
  std::vector<int> uniqueBoostersSid;
  std::function<void()> OpenShop;

  void Init(const ClickerSOData& data, const ClickerConcreteSaveData& save, std::function<void()> openShop,
            NewKeks* keksTemplate);
  bool UseBooster(int sid);
  bool BuyBooster(int sid);
  // The "clickerHelp" help.
  static void ShowHintWindow();
  // The level's reward of both clicker kinds: the message, the loot of TABLE into the stock and its
  // icons flying from the message (from FROM without one); false when TABLE gives nothing.
  static bool PayReward(const std::string& table, eng::GameObject* from);
  // The time-out message of both clicker kinds.
  static void ShowTimeUp();
  void StopLevel();
  void DeactivateBoosterBySid(int sid);
  void WasClicked();
  bool IsStarted() const { return started; }
  int GetTimeByLevel(int level) const;
  int GetClicksByLevel(int level) const;
  std::string GetRewardByLevel(int level) const;
  int GetMaxLevel() const { return maxLevels; }
  // Kept for the window's controls; nothing in the game calls them.
  void LoadSave();
  void AddBobusTime(int seconds);
  void MultiplyClicks(int factor) { multiplyer *= factor; }
  void AddExtraClicks(int count) { extraClicks += count; }
  void HolderDeactivate() { isActiveHoldBooster = false; }
  void RemoveMultiplyClicks(int factor);
  void RemoveExtraClicks(int count);
  void DayComplete();
  // The booster rows of the window (the window's own list).
  const std::vector<NewClickerImprovement*>& boosters() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDisable() override;

 private:
  void ResetLevel();
  void UseBoosterFromSave();
  void ShowClicks();
  void ShowTime();
  void CheckWaitBoosters();
  void AddClick(bool extraClick);
  void CheckLevelComplete();
  void LevelComplete();
  void GetReward();
  static void MakeFly(int sid, eng::GameObject* from);
  void CheckDayComplete();
  void ResetBoosters();
  void SaveAllBoosters();
  void ActivateBooster(int sid, bool isNew);
  void AddBoosterToSave(int sid);
  void RemoveBoosterFromSave(int sid);
  void UpdateBoosters();
  void DeactivateConcreteBooster(NewClickerImprovement* row);
  void StopListening();
  eng::Routine RefreshTime();
  eng::Routine HolderTick(double period);
  NewClickerImprovement* RowOf(int sid) const;

  eng::EventToken keksToken_ = 0;
  eng::RoutineHandle refresh_;
  eng::Handle<eng::GameObject> keksObject_;
};

}  // namespace sky
