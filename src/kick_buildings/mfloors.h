#pragma once
// The material tower: a tower whose levels fill with kicks. The owner kicks it with materials or gems
// from its window, friends kick it on their visits, and the game server counts every kick. Its level
// runs 0 ... maxLevel - 1 while level f collects kicks ("tower" entry f), maxLevel once every level is
// grown and the final treasure waits, and maxLevel + 1 once complete. The kick count is one running
// total in capacity, never reset between levels; wherever the server's count is read, the larger of
// the two is kept.
#include <boost/json/fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/routine.h"
#include "units/construction_cycle.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

struct SimpleArgs;
namespace Networking::Managers {
struct RequestData;
}

class MFloors : public Unit {
  SKY_COMPONENT(MFloors)
 public:
  static constexpr const char* kWindowName = "MFloorsWindow";
  static constexpr const char* kFriendWindowName = "MFloorsFriendWindow";
  static constexpr const char* kCompleteTitleKey = "flash:1404394519330";
  static constexpr const char* kCompleteMessageKey = "flash:1471609353908";
  static constexpr const char* kFilledTitleKey = "flash:1471601438766";
  static constexpr const char* kFilledMessageKey = "flash:1471601541346";
  static constexpr int kGemsSid = 5;

  std::vector<std::string> stages;  // one picture per level, 0 ... maxLevel
  eng::Handle<eng::Animator> animator;
  std::string treasure;  // the treasure id of the last level payment
  int MId = 0;            // the material of the owner's kick in flight
  int fromStockCount = 0;  // how many of it that kick costs
  bool byGems = false;     // that kick is paid in gems
  ConstructionCycle cycle{this, {0, true, false, false}};

  // Draws an integer from LO to HI inclusive; the fly-out of a kick's bonus uses it.
  std::function<int(int lo, int hi)> random;

  int constructTime() const { return cycle.constructTime; }
  int startTime() const { return cycle.startTime; }
  int finishTime() const { return cycle.finishTime; }

  // T: the entries of "tower".
  int LevelCount() const;
  // "tower"[F]."c": the running kick count at which level F is filled (0 past the list).
  int NeedKicks(int f) const;
  // The server's count of this tower: the own profile as last read back, or on a friend's island the
  // friend's profile; none when the entry has no "kicks".
  std::optional<int> ServerKicks() const;
  // The tower's entry of the own profile ("worlds".<scene>."units".<id>), or null.
  boost::json::value* OwnServerEntry() const;

  // The owner's kick with material MID, worth one kick option; paid only once the server counted it.
  void MakeKickMyself(int MID, int count, bool byGems);
  void OnComplete(Networking::Managers::RequestData& requestData);
  void AddMyKicks(int kicks);
  // At a read-back: the owner's kicks whose answer never came are paid when the server's count
  // shows them, else forgotten (their small bonus went with the lost answer).
  void SettleOwnKicks();
  // Adds the table to the stock, flying an icon and a "+count" text for each entry.
  void GenerateReward(const std::vector<std::pair<int, int>>& sidsAndCounts);
  // Pays the current level, or the final treasure, and raises the level by one.
  void GetReward();
  void SetView(int level);
  void createFilledWindow();
  void HoldWindow_CloseSimpleEvent(eng::GameObject* sender, const SimpleArgs& e);

  // The end points of the last fly-out, for the tests of its layout.
  const std::vector<eng::Vec3>& lastFlyOut() const { return lastFlyOut_; }

  void Clicked() override;
  void OpenWindow() override;
  Window* GetWindow() override { return nullptr; }
  void OnHelp(const OnHelpParameter* param) override;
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
  void OpenTowerWindow();
  void PushRecord();
  int Draw(int lo, int hi) const;
  // The material or gems of one owner's kick, and its quest actions.
  void PayOwnKick(int mId, int count, bool gems);
  void OnKickAnswered(const std::string& key, const std::string& reply);
  std::vector<eng::Vec3> lastFlyOut_;
  int kickSerial_ = 0;
  eng::EventToken syncToken_ = 0;
  eng::EventToken readBackToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
