#pragma once
// The powder barrel: placed on an island like a bought unit, a tap marks in red the free resources
// around it and puts the drag hand beside it as a fuse; the fuse dropped on the barrel blows it. Its
// power ("capacity") is dealt a point at a time over the marks, each mark turns its points into
// kicks and loot, and the barrel leaves the island and the save.
#include <boost/json/fwd.hpp>

#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "units/unit.h"

namespace sky {

class Island;
class Resource;

class Fireworks : public Unit {
  SKY_COMPONENT(Fireworks)

 public:
  static constexpr int kSwitchItem = 20;  // the fuse's picture
  static constexpr int kBlastParticle = 5, kShowParticle = 6;
  static constexpr double kGoneAfter = 5;
  static constexpr const char* kNotification = "bomb";
  static constexpr const char* kAnimation = "BlowUp";
  static constexpr eng::Vec3 kHandOffset{-1, 1.5f, 0};
  static constexpr eng::Color kMarked{1, 0, 0, 1};

  std::vector<eng::Handle<Resource>> resources;  // the marks; an entry empties while the barrel blows
  eng::Handle<Island> unitIsland;
  int radius = 10;
  bool notificationCreated = false;
  const boost::json::value* data = nullptr;
  eng::Handle<eng::GameObject> hand;

  // Starts the timed routine "BlowUp" (the fuse was dropped on this barrel).
  virtual void BlowUp();
  // The marks go white again and the list empties.
  virtual void HideTargets();
  // Marks the free resources within `radius` cells, inside the island's grid.
  void ShowTargets();
  // Deals POWER a point at a time over the marks, pass after pass: a mark that cannot take a point
  // resolves at once and leaves the list; what no mark can take is lost. Returns the power left.
  int DealPower(int power);
  bool blowing() const { return blowing_; }

  void Clicked() override;
  void AfterPurchase() override;
  void Start() override;

 private:
  eng::Routine BlowUpRoutine();
  static bool CanTakeDamage(const Resource& r);
  bool blowing_ = false;
};

}  // namespace sky
