#include "ui/hud_strip_items.h"

#include "engine/ui/label.h"

namespace sky {

void QuestScrollItem::Initialize(const std::string& questId) {
  QuestId = questId;
  if (label) label->setText(questId);
}

void QuestScrollItem::ActivateNewIcon() {
  if (newIcon) newIcon->SetActive(true);
}

void QuestScrollItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("QuestId", QuestId);
  v.Field("newIcon", newIcon);
  v.Field("label", label);
}

void SaleScrollItem::Initialize(const std::string& sid_, const std::string& type) {
  sid = sid_;
  actType = type;
  if (label) label->setText(type == "bankAction" ? "Bank" : sid_);
}

void SaleScrollItem::SetNewBankTime(int seconds) {
  timeForBank = seconds;
  remaining_ = seconds;
}

void SaleScrollItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("sid", sid);
  v.Field("actType", actType);
  v.Field("SortOrder", SortOrder);
  v.Field("label", label);
}

}  // namespace sky
