#pragma once
// The rush flight: the choice of the small or the big flight, and the flight itself. The flight
// panel draws a row of obstacles at random from the record's "obstacle" lists, lines up the ten
// crew cards and flies a ship from point to point; a ready card of the item an obstacle needs
// strikes it (spending the friend or the stock card behind it), else the obstacle is skipped for
// gems. Every obstacle passed pays its treasure at once; the flight's reward comes in the reward
// window at the end.
#include <boost/json/value.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class RushWindow;
class Window;

// One obstacle point of the flight.
class RushFlyPoint : public eng::Component {
  SKY_COMPONENT(RushFlyPoint)

 public:
  static constexpr const char* kCurrent = "Point2";
  static constexpr const char* kPassed = "Point1";
  static constexpr int kRaise = 100;

  int sid = 0;
  std::function<void()> showFinished;
  int indexInJson = 0;
  eng::ui::Sprite* target = nullptr;  // the obstacle picture, shared by every point
  eng::Vec3 targetPos{};              // where it settles, in its parent's space
  eng::ui::Sprite* background = nullptr;

  void Initialization(int sid, eng::ui::Sprite* target, eng::Vec3 targetPos, std::function<void()> showFinished,
                      int index);
  void Current();
  void Complete();
  void ShowObstacle();
  int GetSid() const { return sid; }
  int GetIndexInJson() const { return indexInJson; }

  void VisitFields(eng::FieldVisitor& v) override;
  void OnDestroy() override;

 private:
  void OnShown();
};

// One crew card of the flight.
class RushItem : public eng::Component {
  SKY_COMPONENT(RushItem)

 public:
  static constexpr float kInitDelay = 0.2f;
  static constexpr float kRaisedScale = 1.5f;
  static constexpr int kRaise = 100;

  eng::Vec3 PrepeareToAtack{};  // in the card row's space
  eng::Vec3 target{};           // where it strikes, in the card row's space
  eng::Vec3 startPosition{};
  float timeStart = 2, timeAtack = 1.3f, timeBack = 2, timeScaleAtack = 2, timeScaleBack = 2;
  int sid = 0;
  bool exist = false;
  eng::ui::Sprite* background = nullptr;
  std::function<void()> OnHitComplete;
  std::function<void()> Hit;

  void Initialization(int sid, bool exist, eng::Vec3 target, std::function<void()> onHitComplete,
                      std::function<void()> hit);
  void Init();
  void PrepareToAtack();
  void HitTarget();
  void TweenPositionAfterAttack();
  void Finish();
  bool isExist() const { return exist; }
  int GetSid() const { return sid; }

  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine InitLater();
  void SetDepthBy(int delta);
};

// The flight panel.
class RushFly : public eng::Component {
  SKY_COMPONENT(RushFly)

 public:
  static constexpr int MAX_CARDS = 10;
  static constexpr int COUNT_SMALL_FLY = 3;
  static constexpr int kGems = 5;
  static constexpr int kFirstPrice = 2, kLaterPrice = 3;
  static constexpr float kStartDelay = 0.5f;
  static constexpr const char* kHitText = "flash:1521469871922";
  static constexpr const char* kSkipText = "flash:1521469923023";
  static constexpr const char* kSmallShip = "Ship1";
  static constexpr const char* kBigShip = "Ship2";
  static constexpr const char* kGreyButton = "GreyBttn50";
  static constexpr const char* kGreenButton = "GreenBttn50";
  // The obstacles' order comes from this seed when set (tests), else from the clock.
  static inline std::optional<std::uint32_t> seedOverride;

  eng::GameObject* Box = nullptr;
  eng::GameObject* Cards = nullptr;
  eng::ui::Label* Title = nullptr;
  float flyingTime = 1.2f;
  float disappearTime = 1.f;
  int countBlocks = 0;
  eng::GameObject* gridCards = nullptr;
  eng::GameObject* gridPoints = nullptr;
  eng::GameObject* point = nullptr;
  eng::GameObject* cardItem = nullptr;
  eng::ui::Sprite* cardTarget = nullptr;
  // Panel-space places, set with the template.
  eng::Vec3 targetHit{}, targetStartPosition{}, StartShipPosition{}, ShipOffset{}, PrepeareToAtack{};
  eng::ui::Sprite* ship = nullptr;
  RushWindow* rushWindow = nullptr;
  boost::json::value data;
  std::vector<RushFlyPoint*> obstacles;
  std::vector<RushItem*> cards;
  int curObstacle = 0;
  RushItem* curCard = nullptr;
  eng::GameObject* hitButton = nullptr;
  eng::GameObject* skipButton = nullptr;
  eng::ui::Sprite* skipButtonSprite = nullptr;
  eng::ui::Label* hitLabel = nullptr;
  eng::ui::Label* skipLabel = nullptr;
  eng::ui::Label* skipCostLabel = nullptr;
  int skipCost = kFirstPrice;
  std::string obstacleTreasure;
  std::map<int, int> treasureFinal;

  // Why RECORD cannot carry a flight of COUNT obstacles (its cards or its obstacles fall short), or
  // empty when it can.
  static std::string CannotFly(const boost::json::value& record, int count);
  // Sets up a flight of COUNT obstacles over the window's record; false (logged, nothing set up)
  // when the record cannot carry it.
  bool Initialization(int count);
  void StartFly();
  void ShipFlyToObstacle(int index);
  void FlyingCopmlete();
  void showFinished();
  void HitTarget();
  void SkipTarget();
  void TweenHit();
  void TweenSkipRubin();
  void SkipComplete();
  void OnHitComplete();
  void GenerateTreasureCurObstacle();
  void MakeFly(int sid, eng::GameObject* place);
  void Finish();
  void OnCloseRewardWindow(Window* sender);
  void SetSpriteShip();
  void InitCards();
  void InitPoints();
  void SetSpriteToSkipButtin();
  void SetHitButton();
  void SetRubinButton();
  int GetWeek() const { return 2; }
  // The skip price: "5" of the first point's obstacle's "price" when that is its first key, else FALLBACK.
  int ReadSkipCost(int fallback) const;
  // The flight is waiting for the reward window to close.
  bool Finishing() const { return rewardToken_ != 0; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDisable() override;

 private:
  eng::Routine StartLater();
  void Clear();
  void StopListening();
  eng::EventToken rewardToken_ = 0;
  eng::Handle<Window> rewardWindow_;
};

// The flight-choice panel.
class RushChooseFly : public eng::Component {
  SKY_COMPONENT(RushChooseFly)

 public:
  static constexpr int SMALL = 3;
  static constexpr int BIG = 8;
  static constexpr const char* kTitle = "flash:1521469119744";
  static constexpr const char* kRewardCaption = "flash:1382952380000";
  static constexpr const char* kButton = "flash:1477927284756";
  static constexpr const char* kSmallDescription = "flash:1521796019518";
  static constexpr const char* kBigDescription = "flash:1521796037630";

  eng::GameObject* smallDesReward = nullptr;
  eng::GameObject* bigDesReward = nullptr;
  eng::ui::Label* smallCountObst = nullptr;
  eng::ui::Label* smallObstDes = nullptr;
  eng::ui::Label* bigCountObst = nullptr;
  eng::ui::Label* bigObstDes = nullptr;
  eng::GameObject* rushFlyTab = nullptr;
  eng::ui::Label* smallTitle = nullptr;
  eng::ui::Label* bigTitle = nullptr;
  eng::ui::Label* smallReward = nullptr;
  eng::ui::Label* smallRewardCount = nullptr;
  eng::ui::Label* bigReward = nullptr;
  eng::ui::Label* bigRewardCount = nullptr;
  eng::ui::Sprite* smallBS = nullptr;
  eng::ui::Sprite* bigBS = nullptr;
  eng::ui::Label* smallButtonLabel = nullptr;
  eng::ui::Label* bigButtonLabel = nullptr;
  eng::ui::Sprite* smallRewardIcon = nullptr;
  eng::ui::Sprite* bigRewardIcon = nullptr;
  eng::ui::Label* Title = nullptr;
  RushWindow* rushWindow = nullptr;
  boost::json::value data;
  eng::GameObject* smallButton = nullptr;
  eng::GameObject* bigButton = nullptr;

  void OnSmall();
  void OnBig();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;

 private:
  void Fill();
  void FillRoom(const char* room, eng::ui::Label* title, eng::ui::Label* count, eng::ui::Label* rewardCount,
                eng::ui::Sprite* rewardIcon);
  void Fly(int count);
};

}  // namespace sky
