#pragma once
// DailySender: the walking character beside the prince who offers the daily quests. It strolls,
// wears the scroll mark while a daily stage runs, drops it once the day is done, and opens the
// daily quest window on a tap (a friend's island gets the guest tap). Not a saved unit: it is
// placed anew at every island start while a stage is due.
#include <string>

#include "engine/routine.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class DailySender : public Unit {
  SKY_COMPONENT(DailySender)
 public:
  static constexpr const char* kMarkSprite = "ScrollBig";

  bool canWalk = true;
  eng::Handle<eng::Animator> animator;
  eng::Handle<eng::GameObject> material;  // the quest mark, when shown

  void Clicked() override;
  void OpenWindow() override;
  Window* GetWindow() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Collect(bool) override {}
  void Go(int, int, const std::string&) override {}
  void EndCycle() override {}
  void AfterPurchase() override {}

  void CreateQuestMark();
  void DestroyQuestMark();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::EventToken completeToken_ = 0;
};

}  // namespace sky
