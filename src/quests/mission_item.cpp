/*
 * Fills and runs one mission row of a quest: its picture, title, have/need count and two buttons.
 * Init must run before Help and Skip, since it reads the mission from the quest data and the count
 * from the player's open quest record and keeps them in the row. Skip trades gems for the missing
 * count, writes the record back to the player's data and lets the quest manager decide whether the
 * quest is over. The picture choice works from its arguments and not from the row's fields, so it
 * can serve other mission data too.
 */
#include "quests/mission_item.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/event_shop.h"
#include "events/event_system_manager.h"
#include "periphery/statistics_collector.h"
#include "quests/quest_manager.h"
#include "quests/quest_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {
using namespace window_services;

namespace {

namespace json = boost::json;

// The quests whose rows are laid out narrow.
bool NarrowRow(int questId) { return questId == 805 || questId == 806; }

// Gives null for a null pointer, for a value that is not a list and for an empty list, so callers
// need a single test.
const json::value* ArrayFirst(const json::value* list) {
  return list && list->is_array() && !list->get_array().empty() ? &list->get_array().front() : nullptr;
}

void SetActive(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void MissionItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("buttonSkip", buttonSkip);
  v.Field("buttonSkipLabel", buttonSkipLabel);
  v.Field("buttonSkipPrice", buttonSkipPrice);
  v.Field("buttonHelp", buttonHelp);
  v.Field("buttonHelpLabel", buttonHelpLabel);
  v.Field("backSprite", backSprite);
  v.Field("itemNeedHave", itemNeedHave);
  v.Field("description", description);
  v.Field("sprite", sprite);
  v.Field("inProgress", inProgress);
  v.Field("complete", complete);
}

void MissionItem::Awake() {
  if (buttonHelpLabel) buttonHelpLabel->setText(Text(kHelpKey));
  if (buttonSkipLabel) buttonSkipLabel->setText(Text(kSkipKey));
  BindClick(buttonSkip, [this] { Skip(); });
  BindClick(buttonHelp, [this] { Help(); });
}

// Returns 0 when there is no quest manager, when the quest is not open and when the mission has no
// count yet; callers cannot tell these apart.
int MissionItem::SavedCount() const {
  const QuestManager* quests = QuestManager::instance();
  const QuestItemData* record = quests ? quests->openQuests.Find(std::to_string(questId)) : nullptr;
  if (!record) return 0;
  const auto it = record->missionAndCount.find(missionId);
  return it == record->missionAndCount.end() ? 0 : it->second;
}

void MissionItem::ShowProgress(bool done) {
  SetActive(complete, done);
  SetActive(inProgress, !done);
  if (itemNeedHave) itemNeedHave->setText(std::to_string(have) + "/" + std::to_string(need));
}

void MissionItem::Init(int qId, int mId) {
  // Rows count from 0 but the missions in the data from 1: mId 0 reads "missions" / "1". The same
  // number is the key into the saved counts.
  missionId = mId + 1;
  questId = qId;
  const json::value* quests = App::GetJsonData("quests");
  const json::value* record =
      quests ? eng::json::path(*quests, {std::to_string(qId), "missions", std::to_string(missionId)}) : nullptr;
  if (!record || !record->is_object()) {
    eng::log::error("MissionItem: quest " + std::to_string(qId) + " has no mission " + std::to_string(missionId));
    // An empty object keeps later lookups in the data valid: they find no event and no target.
    data = json::object();
    SetActive(buttonSkip, false);
    return;
  }
  data = *record;

  skip = eng::json::getInt(data, "skip");
  find = eng::json::getInt(data, "find");
  if (skip < 1) SetActive(buttonSkip, false);
  if (buttonSkipPrice) buttonSkipPrice->setText(std::to_string(skip));

  have = SavedCount();
  need = eng::json::getInt(data, "need");
  const bool done = have >= need;
  // Caps the shown count: 12 of 10 reads "10/10".
  if (done) have = need;
  ShowProgress(done);
  if (description) description->setText(eng::json::getString(data, "title"));
  isMaterial = true;

  PickIcon();

  tweenUnitSid.clear();
  const json::value* map = eng::json::find(data, "map");
  const json::value* target = eng::json::find(data, "target");
  // "map" wins over "target" and a null counts as missing. An empty "map" list still wins and
  // leaves the row without ids.
  const json::value* from = map && !map->is_null() ? map : (target && !target->is_null() ? target : nullptr);
  // A single value that is not in a list adds no ids, so such a mission has none to search by.
  if (from && from->is_array())
    for (const json::value& sid : from->get_array()) tweenUnitSid.push_back(eng::json::asInt(sid));

  collect = eng::json::getString(data, "event") == "storage";

  if (NarrowRow(questId)) {
    if (description) {
      description->gameObject()->setLocalPosition({152.5f, 9.6f, 0});
      description->SetDimensions(296, 94);
      description->setFontSize(32);
    }
    if (sprite) sprite->gameObject()->setLocalPosition({-42.8f, 8, 0});
    if (itemNeedHave) itemNeedHave->gameObject()->setLocalPosition({-100.5f, 11.9f, 0});
  }
}

void MissionItem::PickIcon() {
  if (sprite) ShowMissionPicture(data, *sprite, kIconSize, true);
}

bool MissionItem::ShowMissionPicture(const json::value& mission, eng::ui::Sprite& sprite, float box,
                                     bool ownZonePicture) {
  // Picks in steps: the first target, else the first "map" item, then pictures tied to the event.
  // The event pictures come last on purpose, since each one replaces what was applied before it.
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  if (!sprites) return false;
  const std::string event = eng::json::getString(mission, "event");
  const json::value* target = eng::json::find(mission, "target");
  const json::value* firstTarget = ArrayFirst(target);
  const json::value* map = eng::json::find(mission, "map");
  bool hasIcon = false;
  auto show = [&](const SpriteAsset* s) {
    if (!s) return;
    hasIcon = true;
    s->ApplyTo(sprite);
  };

  if (target && !target->is_null()) {
    // A target that is not a list, or is an empty one, is looked up as id 0.
    int sid = firstTarget ? eng::json::asInt(*firstTarget) : 0;
    // A plant grown for what it gives shows its first output.
    if (const json::value* entry = StorageEntry(std::to_string(sid));
        entry && eng::json::getString(*entry, "type") == "Etherplant")
      if (const json::value* outs = eng::json::find(*entry, "outs"); outs && outs->is_object() && !outs->get_object().empty())
        if (const auto out = eng::json::parseInt64(outs->get_object().begin()->key()); out && *out != 0) sid = int(*out);
    show(sprites->GetSprite(std::to_string(sid)));
  } else if (const json::value* first = ArrayFirst(map)) {
    const std::string sid = std::to_string(eng::json::asInt(*first));
    if (const SpriteAsset* s = sprites->GetSprite(sid)) {
      // A unit placed in the scene is found by its object name, for example "45(Clone)" for item
      // 45.
      show(s);
    } else if (eng::GameObject* placed = eng::FindObject(sid + "(Clone)")) {
      // An item without a picture of its own: the one its placed unit draws.
      if (auto* r = placed->GetComponentInChildren<SpriteRenderer>(); r && r->hasSprite()) {
        SpriteAsset::Parse(r->sprite).ApplyTo(sprite);
        hasIcon = true;
      }
    }
  }
  // This is a fallback: a "state" mission uses the target's text as a picture name only if no
  // picture was found above.
  if (event == "state" && !hasIcon && firstTarget) show(sprites->GetSpriteByNameFull(eng::json::asString(*firstTarget)));
  if (event == "visit") show(sprites->GetSpriteByNameFull("druid"));
  // The mission rows keep the zone's own picture for the home island's first zone.
  const bool ownZone = ownZonePicture && firstTarget && eng::json::asString(*firstTarget) == "3146";
  if (event == "zone" && !ownZone) show(sprites->GetSpriteByNameFull("castle_new_territorySmall"));
  if (event == "help") show(sprites->GetSpriteByNameFull("materialSale"));
  // Runs after the choice because the fitting depends on the picture applied, and it runs even if
  // none was found.
  MaterialSpriteManager::MakeSpritePerfect(&sprite, box, box);
  return hasIcon;
}

void MissionItem::UpdateMissionItem() {
  have = std::min(need, SavedCount());
  // The row is shown as done without comparing the counts, so call this only once the saved count
  // has reached the need, as Skip does.
  ShowProgress(true);
}

// The order protects the player's gems: every test that can fail comes before Take, and the record
// is changed only after payment.
void MissionItem::Skip() {
  PlaySound(kSkipSound);
  Stock* stock = Stock::instance();
  QuestManager* quests = QuestManager::instance();
  if (!stock || !quests) return;
  // A row whose count has reached its need has nothing left to buy.
  if (SavedCount() >= need) {
    eng::log::info("MissionItem.Skip: mission " + std::to_string(missionId) + " of quest " + std::to_string(questId) +
                   " is done already; nothing is taken");
    return;
  }
  // Too few gems lead to the bank, with nothing taken and the mission unchanged.
  if (!stock->CheckMaterial(Stock::GEMS, skip)) {
    OpenBankSpecial("Gems");
    return;
  }
  const std::string id = std::to_string(questId);
  QuestItemData* record = quests->openQuests.Find(id);
  if (!record) {
    // Nothing to finish: the gems stay where they are.
    eng::log::warning("MissionItem.Skip: quest " + id + " is not open");
    return;
  }
  stock->Take(Stock::GEMS, skip);
  if (StatisticsCollector* stats = StatisticsCollector::instance())
    stats->AddToStat(StatisticType::Action, skip, {"quests", "skip", "5"}, 1, true);
  // A need above the skip's own count is written whole, so the paid mission is finished too.
  record->missionAndCount[missionId] = need > kSkipCount ? need : kSkipCount;
  UserController* uc = UserController::instance();
  // The record belongs to the quest manager; this puts its new state into the player's data, which
  // is what gets saved at the end.
  if (uc) uc->questData.Set(id, record->ToJson());
  quests->CheckQuestComplete({id});
  // The check above may have finished the quest, so its state is asked again: still open, the row
  // is redrawn; finished, the quest window is hidden.
  if (QuestManager::IsQuestOpen(id)) {
    UpdateMissionItem();
  } else if (WindowManager* wm = WindowManager::instance()) {
    if (QuestWindow* window = wm->questWIndow()) window->gameObject()->SetActive(false);
  }
  // The gems are gone: the save holds what they bought at once.
  if (uc) uc->SaveUserData();
}

void TargetMissionItem::VisitFields(eng::FieldVisitor& v) {
  MissionItem::VisitFields(v);
  v.Field("DecorSprite", DecorSprite);
  v.Field("Number", Number);
}

void TargetMissionItem::SetWidth(int value) {
  if (backSprite) backSprite->setWidth(float(value));
  // The decoration is 20 narrower than the backing: a width of 300 gives 300 and 280.
  if (DecorSprite) DecorSprite->setWidth(float(value - 20));
}

void TargetMissionItem::Help() {
  // The base help deals with the ordinary quest window, so this row's own window has to be closed
  // here first or it would stay over the place the help leads to.
  if (WindowManager* wm = WindowManager::instance())
    if (Window* target = wm->GetWindow("TargetQuestWindow"); target && wm->IsOpen(target->gameObject()))
      target->CloseWindow();
  MissionItem::Help();
}

}  // namespace sky
