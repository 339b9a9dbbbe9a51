#include "ui/hud_strip_items.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "engine/ui/label.h"
#include "quests/quest_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {

namespace {
constexpr const char* kStripClickSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
}  // namespace

void QuestScrollItem::Initialize(const std::string& questId) {
  QuestId = questId;
  if (label) label->setText(questId);
}

void QuestScrollItem::OnClick() {
  window_services::PlaySound(kStripClickSound);
  const boost::json::value* quests = App::GetJsonData("quests");
  const boost::json::value* quest = quests ? eng::json::find(*quests, QuestId) : nullptr;
  if (quest && eng::json::getString(*quest, "type") == "10") return;
  WindowManager* wm = WindowManager::instance();
  QuestWindow* window = wm ? wm->questWIndow() : nullptr;
  if (!window || wm->IsOpen(window->gameObject())) return;
  if (newIcon) newIcon->SetActive(false);
  window->gameObject()->SetActive(true);
  window->Initialization(QuestId);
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
