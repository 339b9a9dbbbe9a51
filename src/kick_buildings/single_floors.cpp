/*
 * Reads the building's setup from its storage entry and turns kicks and claims into stock changes
 * and saved progress. Start must run first: it fills the material id and the level count and takes
 * the claim list. Kicks raise capacity and claims raise unitLevel, two counters that move
 * independently; the window compares capacity with the level scores. Claim indexes start at 0,
 * level keys at 1.
 */
#include "kick_buildings/single_floors.h"

#include <boost/json/value.hpp>

#include "engine/json.h"
#include "engine/log.h"
#include "kick_buildings/single_floors_window.h"
#include "periphery/login_notice_window.h"
#include "quests/quest_manager.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;

void SingleFloors::Start() {
  if (started_) return;
  started_ = true;
  ReadEntry();
  const json::value* root = data ? eng::json::find(*data, "rootMaterial") : nullptr;
  needMaterial = root ? eng::json::asInt(*root) : 0;
  const json::value* levels = data ? eng::json::find(*data, "levels") : nullptr;
  maxLevel = levels && levels->is_object() ? static_cast<int>(levels->as_object().size()) : 0;
  if (TakeFormulaList(maxLevel)) StartCoroutine(DelaySave(), "DelaySave");
  // One mark whichever way start goes on.
  CreateQuestMark();
  // An active building without a timer needs neither the event button's claim nor the countdown.
  if (IsActive() && !isTimer) return;
  ClaimEventButton();
  if (isTimer) StartCoroutine(Tick(), "Tick");
}

bool SingleFloors::IsRating() const {
  const json::value* t = data ? eng::json::find(*data, "fType") : nullptr;
  return t && eng::json::asString(*t) == "1";
}

void SingleFloors::ShowWindow() {
  if (!IsActive()) return;
  WindowManager* wm = WindowManager::instance();
  if (IsRating()) {
    const SocialNetworking* social = SocialNetworking::instance();
    if (!social || !social->IsLoggedToFB()) {
      if (LoginNoticeWindow* notice = wm ? wm->loginNoticeWindow() : nullptr) {
        notice->gameObject()->SetActive(true);
        notice->Initialization(false, false);
      }
      return;
    }
  }
  if (auto* w = ShowUnitWindow<SingleFloorsWindow>(SingleFloorsWindow::kTemplateName)) {
    if (App* app = App::instance()) app->EnableDisableCamera(true);
    w->Initialization(this);
  }
}

// The stock is checked first, so a kick without a piece touches neither quests nor the save.
// Capacity is not capped here, which lets the rating variant go on past its last level.
std::map<int, int> SingleFloors::Kick() {
  Stock* stock = Stock::instance();
  if (!stock || stock->GetMaterialCount(needMaterial) < 1) return {};
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "kick", sid, 0.5);
  stock->Take(needMaterial, 1);
  ++capacity;
  SaveUnit();
  return GetKickTreasure();
}

bool SingleFloors::GetReward(int index) {
  eng::log::info("SingleFloors Get Reward " + std::to_string(unitLevel));
  if (index < 0 || index >= static_cast<int>(formulaId.size())) {
    // Such a level is never offered; a claim of it would reach past the list.
    eng::log::error("SingleFloors " + sid + ": no claim flag for level " + std::to_string(index + 1) + "; not claimed");
    return false;
  }
  formulaId[static_cast<std::size_t>(index)] = "1";
  // Counts claims, not the highest level claimed, so their order does not matter: with three
  // levels, claiming 1, 3 and then 2 reaches maxLevel at the third claim.
  ++unitLevel;
  const json::value* reward = data ? eng::json::path(*data, {"levels", std::to_string(index + 1), "reward"}) : nullptr;
  if (Stock* stock = Stock::instance(); stock && reward && reward->is_object())
    for (const auto& [item, count] : reward->as_object())
      stock->Add(eng::json::asInt(json::value(std::string(item))), eng::json::asInt(count), false);
  if (unitLevel >= maxLevel && !IsRating()) {
    DestroyThisUnit();
    return true;
  }
  SaveUnit();
  return false;
}

bool SingleFloors::isGetRewardByIndex(int index) const {
  // An index without a flag answers true, so the window shows such a level as complete, without a
  // claim button.
  if (index < 0 || index >= static_cast<int>(formulaId.size())) return true;
  return formulaId[static_cast<std::size_t>(index)] == "1";
}

std::string SingleFloors::HelpField(int index, std::string_view key) const {
  // While data is still null the entry is looked up directly; a missing page gives an empty text.
  const json::value* entry = data ? data : StorageEntry();
  const json::value* page = entry ? eng::json::path(*entry, {"help", std::to_string(index)}) : nullptr;
  return page ? eng::json::getString(*page, key) : "";
}

std::string SingleFloors::GetHelpTextByIndex(int index) const { return HelpField(index, "text"); }

std::string SingleFloors::GetHelpSpriteNameByIndex(int index) const { return HelpField(index, "BSView"); }

}  // namespace sky
