#include "ui/hud_strip_items.h"

#include <boost/json/value.hpp>

#include <stdexcept>

#include "core/app.h"
#include "engine/json.h"
#include "engine/ui/label.h"
#include "engine/log.h"
#include "engine/ui/sprite.h"
#include "quests/character_sprite_factory.h"
#include "quests/mission_item.h"
#include "quests/quest_window.h"
#include "quests/target_quest_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {

namespace {

namespace json = boost::json;

void Hide(eng::GameObject* go) {
  if (go) go->SetActive(false);
}
void Hide(eng::Component* c) {
  if (c) c->gameObject()->SetActive(false);
}

const json::value* FirstMission(const json::value* quest) {
  const json::value* missions = quest ? eng::json::find(*quest, "missions") : nullptr;
  if (!missions || !missions->is_object() || missions->get_object().empty()) return nullptr;
  return &missions->get_object().begin()->value();
}

}  // namespace

QuestScrollItem::QuestScrollItem() = default;
QuestScrollItem::~QuestScrollItem() = default;

void QuestScrollItem::Initialize(const std::string& questId) {
  QuestId = questId;
  const json::value* quests = App::GetJsonData("quests");
  questData = quests ? eng::json::find(*quests, questId) : nullptr;
  missionData = FirstMission(questData);
  try {
    quest = QuestFactory::CreateQuest(questId);
  } catch (const std::invalid_argument& e) {
    eng::log::error("QuestScrollItem " + eng::log::cut(questId) + ": " + e.what());
    return;
  }
  SetPreviewSprite();
  if (IsTarget())
    SetTargetPicture();
  else
    CharacterSpriteFactory::SetCharacterSprite(questId, characterSprite);
  Hide(previewSprite);
  Hide(narrativeDecorSprite);
  Hide(targetDecorSprite);
  Hide(newSprite);
  Hide(currentNewSprite);
  Hide(timeLabel);
  Hide(timerIco);
  const std::string type = QuestFactory::TypeOf(questId);
  if (type == "0")
    quest->QuestAction(UsualQuestActionArgument(previewSprite));
  else if (type == "6")
    quest->QuestAction(NarrativeQuestActionArgument(previewSprite, backSprite, narrativeDecorSprite));
  else if (type == "8")
    quest->QuestAction(TimerQuestActionArgument(timeLabel, timerIco, previewSprite, timerDecorSprite));
  else if (type == "10")
    quest->QuestAction(TargetQuestActionArgument(timeLabel, timerIco, backSprite, previewSprite, targetDecorSprite));
  else
    eng::log::error("QuestScrollItem " + eng::log::cut(questId) + ": Incorrect quest type");
}

bool QuestScrollItem::IsTarget() const { return dynamic_cast<const TargetQuest*>(quest.get()) != nullptr; }

void QuestScrollItem::SetTargetPicture() {
  if (!characterSprite || !questData) return;
  CharacterSpriteFactory::SizeToHeight(*characterSprite, eng::json::getString(*questData, "Iconview"),
                                       kTargetPictureHeight);
  characterSprite->gameObject()->setLocalPosition({kTargetPictureX, kTargetPictureY, 0});
}

void QuestScrollItem::SetPreviewSprite() {
  if (!previewSprite) return;
  if (!missionData) {
    eng::log::warning("QuestScrollItem " + eng::log::cut(QuestId) + ": no first mission to take a picture from");
    return;
  }
  MissionItem::ShowMissionPicture(*missionData, *previewSprite, kPreviewSize, false);
}

void QuestScrollItem::ActivateNewIcon() {
  if (quest) quest->SetExclamationMark(currentNewSprite);
}

void QuestScrollItem::UpdateObjectName() {
  if (quest) quest->UpdateSortOrder(gameObject());
}

void QuestScrollItem::SetNewSprite() {
  if (quest) quest->SetNewSprite(newSprite);
}

void QuestScrollItem::OnPress(bool pressed) {
  // A finger resting on the strip must not pan or zoom the island under it.
  if (App* app = App::instance()) app->EnableDisableCamera(pressed, false, false);
}

void QuestScrollItem::OnClick() {
  window_services::PlaySound(kStripClickSound);
  WindowManager* wm = WindowManager::instance();
  if (!wm) return;
  if (IsTarget()) {
    TargetQuestWindow* window = wm->targetQuestWindow();
    if (!window || wm->IsOpen(window->gameObject())) return;
    Hide(currentNewSprite);
    window->gameObject()->SetActive(true);
    window->Initialization(QuestId);
    return;
  }
  QuestWindow* window = wm->questWIndow();
  if (!window || wm->IsOpen(window->gameObject())) return;
  Hide(currentNewSprite);
  window->gameObject()->SetActive(true);
  window->Initialization(QuestId);
}

void QuestScrollItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("QuestId", QuestId);
  v.Field("characterSprite", characterSprite);
  v.Field("previewSprite", previewSprite);
  v.Field("backSprite", backSprite);
  v.Field("narrativeDecorSprite", narrativeDecorSprite);
  v.Field("targetDecorSprite", targetDecorSprite);
  v.Field("timerDecorSprite", timerDecorSprite);
  v.Field("newSprite", newSprite);
  v.Field("currentNewSprite", currentNewSprite);
  v.Field("timeLabel", timeLabel);
  v.Field("timerIco", timerIco);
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
