#pragma once
// The fortune wheel: a unit the player places; a tap opens a wheel of twelve sectors, each an item
// and a count of the unit's "items". One free spin a local day, any further spin for a gem; the
// wheel turns for 5 s and the sector it stops at pays into the island's stock.
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "ui/window.h"
#include "units/unit.h"

namespace eng {
class Animator;
}
namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

// The wheel's one clock: the server's Unix time shifted by the device's UTC offset, so that the
// day of the free spin and its countdown never disagree.
struct GambleClock {
  static constexpr std::int64_t kDay = 86400;
  // The device's offset from UTC in seconds; tests put their own.
  static std::function<std::int64_t()>& UtcOffset();
  // The server's time as the device's local wall clock reads it, in seconds.
  static std::int64_t LocalNow();
  // The local date at its midnight, counted as if that date were UTC.
  static std::int64_t DayKey();
};

class Gamble : public Unit {
  SKY_COMPONENT(Gamble)
 public:
  const boost::json::value* data = nullptr;  // the "storage" section
  eng::Handle<eng::Animator> animator;

  // Whether today's free spin is still there.
  bool FreeSpinReady() const { return GambleClock::DayKey() >= crafted; }

  void Clicked() override;
  void AfterPurchase() override {}
  // Today's free spin is taken: the next one comes with the next local date.
  void UpdateUse();

  void Start() override;

 private:
  bool started_ = false;
};

class GambleWheelItem : public eng::Component {
  SKY_COMPONENT(GambleWheelItem)
 public:
  int sid = 0;
  int count = 0;
  eng::ui::Sprite* sprite = nullptr;
  eng::ui::Label* countLabel = nullptr;

  void Initialization(int itemSid, int itemCount);
  void GetSidAndCount(int& itemSid, int& itemCount) const {
    itemSid = sid;
    itemCount = count;
  }

  void VisitFields(eng::FieldVisitor& v) override;
};

class GambleWindow : public Window {
  SKY_COMPONENT(GambleWindow)
 public:
  static constexpr const char* kTitle = "storage:689:title";
  static constexpr const char* kDescription = "flash:1382952380126";
  static constexpr const char* kFreeText = "flash:1382952380129";
  static constexpr const char* kPaidText = "flash:1382952380128";
  static constexpr const char* kFreeAfterText = "flash:1382952380127";
  static constexpr const char* kSpinSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  static constexpr const char* kRewardSound = "10_SoundsFX_Reward_1_SoundsFX_Reward_1";
  static constexpr int kSectors = 12;
  static constexpr float kSectorDegrees = 30;
  static constexpr float kMinTurns = 3.5464f;
  static constexpr float kMaxTurns = 7.21327f;
  static constexpr int kSpinPrice = 1;
  static constexpr int kRewardDepth = 10;

  // The number of whole turns of a spin, drawn over [lo, hi]; tests put their own.
  static std::function<float(float lo, float hi)>& Random();
  // The sector under the wheel's angle in degrees (any angle; it is taken modulo 360).
  static int SectorAt(float degrees);

  float spinTime = 5;
  eng::GameObject* rewardItem = nullptr;
  std::vector<GambleWheelItem*> gambleWheelItems;
  eng::GameObject* gambleWheel = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::GameObject* cioseButtonTouch = nullptr;
  eng::GameObject* freeSpinButton = nullptr;
  eng::ui::Label* freeSpinButtonLabel = nullptr;
  eng::ui::Sprite* freeSpinSprite = nullptr;
  eng::GameObject* paidSpinButton = nullptr;
  eng::ui::Label* paidSpinButtonLabel = nullptr;
  eng::ui::Label* paidSpinPriceLabel = nullptr;
  eng::ui::Sprite* paidSpinSprite = nullptr;
  eng::ui::Sprite* paidSpinSpriteRuby = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::ui::Label* freeAfterLabel = nullptr;
  eng::ui::Label* leftTimeLabel = nullptr;
  FontColors yellowFont{{0.65f, 0.42f, 0, 1}, {1, 1, 1, 1}};
  FontColors greenFont{{0.32f, 0.52f, 0.07f, 1}, {1, 1, 1, 1}};
  FontColors greyFont{{0.46f, 0.46f, 0.46f, 1}, {0.9f, 0.9f, 0.9f, 1}};

  int leftTime = 0;
  float time = 0;
  bool needTick = false;
  // The unit the window was opened for.
  eng::Handle<eng::GameObject> unit;

  using Window::Initialization;
  void Initialization(const boost::json::value& data) override;
  void FreeSpin();
  void PaidSpin();
  void Spin();
  void TakeReward();
  // A spin turns the wheel now.
  bool Spinning() const { return spinning_; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  Gamble* PickedGamble() const;
  void ShowLeftTime();
  // The countdown and its caption, or the free button.
  void ShowFreeTaken(bool taken);
  void SetFreeLook(bool ready);
  void SetPaidLook(bool ready);
  void ShowClosing(bool shown);
  eng::Routine FreeSpinRoutine();
  eng::Routine PaidSpinRoutine();
  bool spinning_ = false;
};

}  // namespace sky
