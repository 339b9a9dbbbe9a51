#pragma once
// The entries of the top panel's quest and offer strips. The quests and the offers give them their
// looks and behaviour when they land; the panel needs only what is declared here.
#include <string>

#include "engine/object.h"
#include "engine/templates.h"
#include "engine/ui/events.h"
#include "progression/helper.h"

namespace eng::ui {
class Label;
}

namespace sky {

class QuestScrollItem : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(QuestScrollItem)

 public:
  std::string QuestId;
  eng::GameObject* newIcon = nullptr;
  eng::ui::Label* label = nullptr;

  virtual void Initialize(const std::string& questId);
  // Shows the entry's new mark.
  void ActivateNewIcon();
  // Quest kinds rename their entries ("+" target, "-1" timer, "0" narrative); a usual quest keeps its name.
  virtual void UpdateGameObjectName() {}
  // A tap opens the quest window on the quest (a target quest has its own window, still to come).
  void OnClick() override;

  void VisitFields(eng::FieldVisitor& v) override;
};

class SaleScrollItem : public eng::Component, public ISortable {
  SKY_COMPONENT(SaleScrollItem)

 public:
  std::string sid;
  std::string actType;
  int timeForBank = 0;  // seconds
  eng::ui::Label* label = nullptr;

  virtual void Initialize(const std::string& sid, const std::string& type);
  // The bank entry's remaining time.
  void SetNewBankTime(int seconds);
  int remainingTime() const { return remaining_; }

  void VisitFields(eng::FieldVisitor& v) override;

 private:
  int remaining_ = 0;
};

}  // namespace sky
