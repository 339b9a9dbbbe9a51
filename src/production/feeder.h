#pragma once
// The feeder: a building with a store of feed and a row of slots where figures of animals come to
// eat. Filling the store (its window) raises capacity up to the level's maximum; placing an animal
// uses the slot's "consume"; a waiting animal gives a roll of "animalBonus" and leaves. Slots are
// bought in order for gems; upgrades run on a timer and complete by themselves.
#include <boost/json/fwd.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/event.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class Feeder : public Unit {
  SKY_COMPONENT(Feeder)
 public:
  static constexpr const char* kQuestMarkSprite = "HelpPetsPic3";

  int finishTime = 0;
  int startTime = 0;
  int constructTime = 0;
  std::vector<eng::Animator*> slotAnimators;
  std::vector<bool> busySlots;
  bool fromHelp = false;
  eng::Handle<eng::GameObject> material;  // the quest mark while a reward waits
  std::map<int, int> lastReward;
  SpriteRenderer* itemSprite = nullptr;
  std::vector<std::string> baseStages;  // store pictures: empty, partly filled, full
  float cameraPos = 1;
  eng::Event<> OnSlotMotion;

  int maxCapacity() const;
  // The "storage" entry's "pslots", or null.
  const boost::json::value* Slots() const;
  int SlotCount() const;
  int SlotConsume(int slot) const;
  int SlotPrice(int slot) const;
  bool SlotOpen(int slot) const { return crafted >= slot + 1; }

  void Clicked() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Construct() override;
  void EndCycle() override;
  void OpenWindow() override;

  void CheckAnimationsState();
  void SetAnimation(int slot, const std::string& name);
  void AddTakeCapacity(int count);
  bool BusySlotOrGetReward(int slot);
  void CheckMark();
  void EndGoAwayAnimation(int slot) { SetAnimation(slot, "Invisible"); }
  void EndGoToFeedAnimation(int slot) { SetAnimation(slot, "Wait"); }
  void UpgradeFeeder();
  bool BuySlot();
  void CreateQuestMark();
  void DestroyQuestMark();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 private:
  eng::Routine Check();
  bool started_ = false;
};

// On each slot's animated object: hands the ends of its animations ("GoToFeed", "GoAway" of the
// animator on the same object) back to the feeder, and shows the slot's animal only while the slot
// is not "Invisible".
class FeederAnimationHelper : public eng::Component {
  SKY_COMPONENT(FeederAnimationHelper)
 public:
  Feeder* feeder = nullptr;
  int index = 0;
  void EndGoAway() {
    if (feeder) feeder->EndGoAwayAnimation(index);
  }
  void EndGoToFeed() {
    if (feeder) feeder->EndGoToFeedAnimation(index);
  }
  void VisitFields(eng::FieldVisitor& v) override { v.Field("Feeder", feeder); }
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowAnimal(const std::string& state);
  eng::Handle<eng::Animator> animator_;
  eng::EventToken endToken_ = 0, changeToken_ = 0;
};

}  // namespace sky
