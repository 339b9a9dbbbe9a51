#pragma once
// The player market: a building through which players trade by boat. It owns up to three boats
// ("1" red, "2" green, "3" blue); unitLevel counts the boats owned and capacity holds the boats at
// home as bits. A boat at home sails with a shopping list; other players sell into its slots while
// it is away, and the owner takes the cargo home after the trip. The game server keeps the trips;
// the market is built through the shared construction cycle. A tap only shows a notice.
#include <array>

#include "engine/event.h"
#include "engine/routine.h"
#include "trade/server_messages.h"
#include "units/construction_cycle.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class TradeShop : public Unit {
  SKY_COMPONENT(TradeShop)
 public:
  static constexpr int kBoats = 3;
  static constexpr const char* kBoatReturn = "BoatReturn";
  static constexpr const char* kBoatGoAway = "BoatGoAway";
  static constexpr const char* kNoticeKey = "flash:1512656532217";
  static constexpr double kAnimatorOffDelay = 0.5;
  static constexpr float kHelpCameraZ = -6;
  static constexpr float kHelpCameraSeconds = 2;

  std::array<eng::Handle<eng::GameObject>, kBoats> boats;  // by boat id - 1
  eng::Handle<eng::Animator> animator;
  ConstructionCycle cycle{this, {70, true, false, false}};

  int startTime() const { return cycle.startTime; }
  int finishTime() const { return cycle.finishTime; }
  int constructTime() const { return cycle.constructTime; }

  // The bit of boat BOATID + 1 set or cleared; another BOATID, or a boat already so, changes nothing.
  void AddActiveBoat(int boatId);
  void RemoveActiveBoat(int boatId);
  bool BoatHome(int boatId) const;
  // The boat objects shown by the bits of capacity; a value outside 1 to 7 shows none.
  void CheckActiveBoats();
  void DisableAnimator();
  // Shows the boat object at BOATID (0 to 2) and plays its arrival, or plays its leaving and lets
  // the animation hide it.
  void BoatArrives(int boatId);
  void BoatLeaves(int boatId);
  // The routine that waits for the "start" reply (the market window closes when the boat is sent).
  eng::Routine SendShipWebRequestCoro(WebRequestResultPtr res, server_messages::NamedArgs h);

  void Clicked() override;
  void OpenWindow() override;
  Window* GetWindow() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Construct() override;
  void EndCycle() override;
  void RefreshTime() override;
  void CreateNotification(const std::string&, const std::string&, bool) override {}
  void HideNotification() override {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void StartWorkOnAllUnitsLoad();
  void SetLevelLook();
  void OpenTradeshopWindow();
  eng::EventToken loadToken_ = 0;
  eng::EventToken syncToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
