#pragma once
// The floors tower: built in construction levels through the shared construction cycle, then grown
// floor by floor. Friends' kicks fill a floor; the game server counts them, the owner may buy the
// missing ones, and growing a filled floor pays its treasure. Its level runs 0 ... N - 1 while it is
// built (N construction levels), N ... N + T - 1 on floor f = level - N (T floors), N + T while the
// final treasure waits, and N + T + 1 once complete. The kick count is one running total in capacity;
// wherever the server's count is read, the larger of the two is kept.
#include <boost/json/fwd.hpp>

#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/routine.h"
#include "units/construction_cycle.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

struct SimpleArgs;

class Floors : public Unit {
  SKY_COMPONENT(Floors)
 public:
  static constexpr const char* kWindowName = "FloorsWindow";
  static constexpr const char* kKnockWindowName = "KnockWindow";
  static constexpr const char* kCompleteTitleKey = "flash:1401784528880";
  static constexpr const char* kCompleteMessageKey = "flash:1454323812428";
  static constexpr const char* kFilledTitleKey = "flash:1471601438766";
  static constexpr const char* kFilledMessageKey = "flash:1471601541346";
  static constexpr const char* kNotReadyTitleKey = "flash:1382952380330";
  static constexpr const char* kNotReadyMessageKey = "flash:1409298573436";

  eng::Handle<eng::Animator> animator;
  std::string treasure;  // the treasure id of the last floor payment
  ConstructionCycle cycle{this, {0, true, false, false}};

  int constructTime() const { return cycle.constructTime; }
  int startTime() const { return cycle.startTime; }
  int finishTime() const { return cycle.finishTime; }

  // N: the construction levels ("devel"."obj" entries); T: the floors ("tower" entries).
  int ConstructionLevels() const;
  int FloorCount() const;
  // The floor collecting kicks (unitLevel - N); meaningful while N <= unitLevel < N + T.
  int Floor() const { return unitLevel - ConstructionLevels(); }
  // "tower"[F]."c": the running kick count at which floor F is filled (0 past the list).
  int NeedKicks(int f) const;
  // The kicks the game server counted for this tower, read from the own profile as last read back,
  // or on a friend's island from the friend's profile; none when the entry has no "kicks".
  std::optional<int> ServerKicks() const;
  // The tower's entry of the own profile ("worlds".<scene>."units".<id>), or null.
  boost::json::value* OwnServerEntry() const;
  // capacity = max(capacity, the server's count).
  void TakeServerCount();

  // Pays the current floor's treasure, or the final one, and raises the level by one.
  void GetReward();
  void createFilledWindow();
  void createNotReadyWindow();
  void HoldWindow_CloseSimpleEvent(eng::GameObject* sender, const SimpleArgs& e);

  void Clicked() override;
  void OpenWindow() override;
  Window* GetWindow() override;
  void GuestClicked() override;
  void Action(const std::string&) override {}
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Construct() override;
  void EndCycle() override;
  void RefreshTime() override;
  void AfterPurchase() override;

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void SetLevelLook();
  void OpenFloorsWindow();
  void ShowDialog(const char* titleKey, const char* messageKey);
  void PushRecord();
  eng::EventToken syncToken_ = 0;
  eng::EventToken readBackToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
