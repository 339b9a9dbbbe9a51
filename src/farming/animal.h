#pragma once
// Animal: fed with the last pair of its "require", it strolls for "duration" seconds against the
// server clock and then offers its product in the feed bubble over it; every collection uses one
// harvest (capacity) and the animal leaves the island after its last. A tap shows the hand set up
// to feed or collect; a second tap within 0.2 s acts on this animal alone.
#include <string>

#include "periphery/push_manager.h"
#include "farming/fed_unit.h"

namespace eng {
class Animator;
}

namespace sky {

class FeedSample;
class Hand;
class Walk;

class Animal : public FedUnit, public IPushUnit {
  SKY_COMPONENT(Animal)
 public:
  std::string materialProduct;
  eng::Handle<FeedSample> activeFeedSample;
  int productTime = 0;
  eng::Handle<eng::Animator> animator;
  float offsetZ = 0;

  bool producing() const { return cantClick; }
  bool ready() const { return needCollect; }
  bool hungry() const { return !cantClick && !needCollect; }

  // ---- Unit ----
  void Clicked() override;
  void Action(const std::string& paramsString) override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Product(int sid, int count) override;
  void EndCycle() override;
  void RefreshTime() override;

  void FeedByDoubleClick() override;
  void RaiseHand() override;
  bool IsOfKind(eng::GameObject* picked) const override;
  Hand* CreateHand();
  void handleMouseDown();
  // Whether the stock holds every "require" pair.
  bool CheckEnough() const;
  void MarkNeedFeed(bool product) override;
  void CollectTreasure();
  // The first "price" value; 1 when missing or unreadable.
  int GetTimePowerForEvent() const;

  // ---- IPushUnit ----
  bool AddToPushManagerTrigger() const override;
  void SetAddToPushManagerTrigger(bool v) override;
  void AddToPushManager() override;
  void DeleteFromManager() override;
  int CalculateTime(const std::string&) override { return crafted; }
  std::string GetUnitType() override { return "Animal"; }
  static void AllAnimalsCompleteProduct();

  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Check();
  eng::Routine StartWalk();
  void Feed();
  void Gather();
  void ReadOuts() override;
  Walk* walker() const;
  // The animal's picture: its animator's "State", when the template has one (0 hungry, 1 fed and
  // producing, 2 ready to collect), which the template's pictures follow.
  void ShowLook(int look);
  bool started_ = false;
};

}  // namespace sky
