#pragma once
// The quest boss: beaten level by level the way a building is built. Each level of its "devel"
// sends workers against it for the level's time; the bubble that then turns ready pays the level's
// rewards and its "treasure". After the last level it dies and leaves the island, and the spawn
// manager places the next boss of its chain. A star mark over it says that it waits for the player.
#include <boost/json/fwd.hpp>

#include "engine/routine.h"
#include "units/spawnable.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class QBoss : public Unit, public ISpawnable {
  SKY_COMPONENT(QBoss)

 public:
  static constexpr double kDieSeconds = 2.4;
  static constexpr const char* kMarkSprite = "stun_stars";

  eng::Handle<eng::GameObject> material;  // the star mark, or none
  const boost::json::value* data = nullptr;
  int constructTime = 0;
  int startTime = 0;
  int finishTime = 0;
  eng::Handle<eng::Animator> animator;
  bool canWalk = false;

  // ---- Unit ----
  void Clicked() override;
  void OpenWindow() override;
  // The window a tap opens now: the speed-up window while a level runs, else the construction window.
  Window* GetWindow() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Construct() override;
  void EndCycle() override;
  void RefreshTime() override;

  // ---- ISpawnable ----
  void AddToSpawner() override;
  void Remove() override;
  int GetSid() override;
  void SpawnInit() override {}
  std::string GetSid() const override { return sid; }

  void CheckComplete();
  void CreateQuestMark();
  void DeleteQuestMark();
  void CollectTreasure();
  bool dying() const { return dying_; }

  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine Check();
  eng::Routine DestroyUnit();
  eng::Routine StartWalk();
  // The ready bubble takes the tap in place of the boss.
  bool TapReadyBubble();
  eng::EventToken syncToken_ = 0;
  bool started_ = false;
  bool dying_ = false;
};

}  // namespace sky
