/*
 * Runs a building that is first constructed level by level and then filled with one material per
 * stage until it can be completed. One counter, unitLevel, covers both parts: below
 * openProductLevel it counts construction levels, from there on the stages in stageAndSid. Go,
 * Check and Construct raise it by time, AddMaterial by material, and each raise ends in
 * GetCurrentStage, which redraws and saves. Complete pays the treasure and records "1" in
 * formulaId, which marks the unit as complete after a load.
 */
#include "units/modification.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cctype>

#include "core/material_sprite_manager.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "input/replace.h"
#include "production/speed_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/cloud.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/modification_window.h"

namespace sky {
namespace json = boost::json;

namespace {
// The mark's picture: the material's picture name, drawn from the table that holds it.
std::string spriteNameOf(const std::string& sid) {
  MaterialSpriteManager* m = MaterialSpriteManager::instance();
  if (!m) return sid;
  const std::string name = m->GetSpriteName(eng::json::asInt(json::value(sid)));
  // The lookup falls back step by step: without a manager the id itself is used, without an asset
  // the name found for it.
  const SpriteAsset* asset = m->GetSpriteByNameFull(name);
  return asset ? asset->WorldName() : name;
}
}  // namespace

const json::value* Modification::FormObj() const {
  const json::value* entry = StorageEntry();
  return entry ? eng::json::path(*entry, {"form", "obj"}) : nullptr;
}

void Modification::ShowStage(int index) {
  SpriteRenderer* s = sprite();
  if (!s || stage.empty()) return;
  // The level indexes the pictures directly, so levels 0 to maxLevel need maxLevel + 1 of them:
  // six for a maxLevel of 5.
  if (index < 0 || index >= static_cast<int>(stage.size())) {
    eng::log::error("Modification " + sid + ": no picture for level " + std::to_string(index) + "; the first is shown");
    index = 0;
  }
  s->sprite = stage[index];
}

void Modification::Start() {
  if (started_) return;
  started_ = true;
  stageAndSid.clear();
  const json::value* devel = Devel();
  const json::value* obj = devel ? eng::json::find(*devel, "obj") : nullptr;
  openProductLevel = obj && obj->is_object() ? static_cast<int>(obj->as_object().size()) : 0;
  const json::value* entry = StorageEntry();
  LoadSidAndStages(entry ? eng::json::find(*entry, "form") : nullptr);
  // Two "devel" levels and three form stages give a maxLevel of 5. Both parts must be counted
  // before the saved level is clamped against it.
  maxLevel = openProductLevel + static_cast<int>(stageAndSid.size());
  Replace* rep = replace();
  if (!(rep && rep->fromShop)) {
    unitLevel = initializationData.level;
    if (unitLevel < 0 || unitLevel > maxLevel) {
      eng::log::error("Modification " + sid + ": saved level " + std::to_string(unitLevel) +
                      " has no stage; it becomes " + std::to_string(std::clamp(unitLevel, 0, maxLevel)));
      unitLevel = std::clamp(unitLevel, 0, maxLevel);
    }
    upgrade = initializationData.upgrade;
    formulaId = initializationData.formulaId.value_or(std::vector<std::string>{});
    // A purchase records ["0"] until the unit's first save: only "1" marks a completed unit.
    std::erase_if(formulaId, [](const std::string& f) { return f != "1"; });
    if (formulaId.size() > 1) formulaId.resize(1);
    // Go is called even when upgrade is 0; Check then returns at once. In a friend's world no
    // countdown is started.
    if (!FriendWorld()) Go(upgrade, 0, "0");
  }
  ReadNameAndType();
  GetCurrentStage();
  // Both listeners capture this, so their tokens are kept for OnDestroy to remove; a later event
  // would otherwise call into a destroyed unit.
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
  stockToken_ = Stock::OnUpdate().Add([this] { CheckIfCanPutMaterial(); });
  Invoke("GetCurrentStage", 1, [this] { GetCurrentStage(); });
}

void Modification::LoadSidAndStages(const json::value* form) {
  const json::value* obj = form ? eng::json::find(*form, "obj") : nullptr;
  for (int i = 0;; ++i) {
    // Reading stops at the first missing index, so the stages are numbered from 0 without gaps.
    const json::value* entry = LevelEntry(obj, i);
    if (!entry) break;
    const json::object* pairs = entry->if_object();
    if (!pairs || pairs->empty()) {
      eng::log::error("Modification " + sid + ": stage " + std::to_string(i) + " names no material");
      // The stage keeps its place under an empty id, so maxLevel still counts it and the later
      // stages keep their numbers.
      stageAndSid[i] = "";
      continue;
    }
    // When an entry holds several pairs, the last key is the material.
    stageAndSid[i] = std::string((pairs->end() - 1)->key());
  }
}

std::string Modification::CurrentMaterial() const {
  // With openProductLevel 2, level 3 looks up stage 1. During construction the key is negative and
  // at maxLevel it is one past the last stage, so both give an empty string.
  auto it = stageAndSid.find(unitLevel - openProductLevel);
  return it == stageAndSid.end() ? std::string() : it->second;
}

void Modification::GetCurrentStage() {
  // This is derived anew on each call and comes first, because ChangeICon reads it. Setting
  // isComplete without an entry in formulaId would be undone here.
  isComplete = !formulaId.empty();
  ChangeICon();
  ShowStage(unitLevel);
  SaveUnit();
}

void Modification::ChangeICon() {
  if (unitLevel == 0 || isComplete || unitLevel - openProductLevel >= static_cast<int>(stageAndSid.size())) return;
  // The mark is made once; later calls only swap its picture for the current stage's material.
  if (!material) {
    CreateQuestMark();
    return;
  }
  if (SpriteRenderer* s = material->GetComponentInChildren<SpriteRenderer>(true)) s->sprite = spriteNameOf(CurrentMaterial());
}

void Modification::CreateQuestMark() {
  if (unitLevel == 0 || stageAndSid.empty() || material || isComplete) return;
  TemplatesManager* tm = TemplatesManager::instance();
  eng::GameObject* mark =
      tm && !tm->questSample.empty() ? TemplatesManager::Create(tm->questSample, gameObject()) : nullptr;
  if (!mark) {
    // No template in this scene: a bare mark still shows the material.
    mark = eng::GameObject::Create("QuestSample", gameObject());
    mark->AddComponent<SpriteRenderer>()->bounds = {-0.3f, 0, 0.6f, 0.6f};
  }
  material = mark;
  const eng::Vec3 s = mark->localScale();
  // A mirrored unit has a negative x scale. Giving the mark the same sign makes the two cancel
  // out, so the picture is not shown reversed.
  const float sign = gameObject()->localScale().x < 0 ? -1.f : 1.f;
  mark->setLocalScale({sign * std::abs(s.x), s.y, s.z});
  SortBubble(mark);
  mark->setLocalPosition(Cloud::getTopOfSprite(gameObject(), mark, Cloud::CloudPos::BOTTOMCENTER));
  if (SpriteRenderer* r = mark->GetComponentInChildren<SpriteRenderer>(true)) r->sprite = spriteNameOf(CurrentMaterial());
  // The new mark may have to be hidden straight away, since it is shown only while the stock check
  // for the material succeeds.
  CheckIfCanPutMaterial();
}

void Modification::CheckIfCanPutMaterial() {
  const std::string m = CurrentMaterial();
  Stock* stock = Stock::instance();
  const bool show = unitLevel != 0 && !isComplete && !m.empty() && stock &&
                    stock->CheckMaterial(eng::json::asInt(json::value(m)));
  ShowIcon(show);
}

void Modification::ShowIcon(bool show) {
  if (eng::GameObject* m = material.get()) m->SetActive(show);
}

void Modification::Clicked() {
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  if (cantClick) return;
  WindowManager* wm = WindowManager::instance();
  App* app = App::instance();
  if (!wm) return;
  if (app) app->EnableDisableCamera(true);
  // With openProductLevel 2, levels 0 and 1 open the construct window when idle and the speed
  // window while a step runs. From level 2 on, the modification window opens, also for a complete
  // unit.
  if (unitLevel < openProductLevel && upgrade == 0) {
    OpenConstructWindow();
  } else if (unitLevel < openProductLevel) {
    if (auto* w = ShowUnitWindow<SpeedWindow>("SpeedWindow")) {
      w->Initialization(startTime, finishTime, false);
    }
  } else if (auto* w = ShowUnitWindow<ModificationWindow>("ModificationWindow")) {
    // Being static, the empty object outlives this call, so a reference to it stays valid.
    static const json::value kNone = json::object();
    const json::value* obj = FormObj();
    w->Init(obj ? *obj : kNone);
  }
}

Window* Modification::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  return wm && unitLevel == 0 && upgrade != 0 ? wm->speedWindow() : nullptr;
}

void Modification::OnHelp(const OnHelpParameter* param) { HelpByTap(param); }

void Modification::Go(int upgrade_, int crafted_, const std::string&) {
  upgrade = upgrade_;
  crafted = crafted_;
  finishTime = upgrade;
  const json::value* devel = Devel();
  if (const json::value* req = LevelEntry(devel ? eng::json::find(*devel, "req") : nullptr, unitLevel))
    if (const json::value* t = eng::json::find(*req, "t")) startTime = upgrade - eng::json::asInt(*t);
  constructTime = upgrade - Now();
  // The bubble is made before Check starts: for a step already over, Check reaches Construct
  // without waiting, and Construct has to find the bubble to remove it.
  if (upgrade != 0) CreateConstructBubble(this, spriteHeight() * 0.9f, startTime, finishTime);
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
  SaveUnit();
}

eng::Routine Modification::Check() {
  if (constructTime < 1 && upgrade == 0) co_return;
  while (constructTime >= 1) {
    co_await eng::Wait(1);
    --constructTime;
  }
  Construct();
}

void Modification::Construct() {
  for (eng::GameObject* child : gameObject()->children())
    if (child->GetComponent<Cloud>()) {
      eng::Destroy(child);
      // Only the first Cloud child is removed, and the loop ends there instead of walking on
      // through the children after a removal.
      break;
    }
  cantClick = false;
  // The step is cleared and the level raised before GetCurrentStage saves, so the save does not
  // hold a finished step that would raise the level again on load.
  upgrade = 0;
  ++unitLevel;
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "upgrade", sid, 0.5);
  GetCurrentStage();
  SaveUnit();
}

void Modification::EndCycle() {
  // Nothing runs: a speed-up would skip a level that was never paid.
  if (upgrade == 0) {
    eng::log::warning("Modification " + sid + ": nothing to finish");
    return;
  }
  Construct();
  // Construct leaves constructTime as it was, so a Check still waiting would later call Construct
  // again and add a second level.
  StopCoroutine("Check");
  SaveUnit();
}

void Modification::RefreshTime() {
  if (FriendWorld()) return;
  constructTime = upgrade - Now();
}

bool Modification::isAlreadyReplace(const std::string& _sid) {
  curStage = unitLevel - openProductLevel;
  int k = 0;
  for (const auto& [i, m] : stageAndSid)
    if (m == _sid) k = i;
  return k < curStage;
}

bool Modification::AddMaterial(const std::string& _sid) {
  const std::string m = CurrentMaterial();
  // Only the current stage's material is accepted, so stages are filled strictly in order; during
  // construction and after the last stage the call returns false. Nothing is taken from the stock
  // here.
  if (m.empty() || _sid != m) return false;
  ++unitLevel;
  GetCurrentStage();
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "add", _sid, 0.5);
  StopCoroutine("CheckComplete");
  StartCoroutine(CheckComplete(), "CheckComplete");
  // The mark is judged again for the next material. After the last stage there is none, so this
  // hides it.
  CheckIfCanPutMaterial();
  return true;
}

eng::Routine Modification::CheckComplete() {
  // Only the material that brings the level to maxLevel goes on: the windows close, and half a
  // second later Clicked opens the modification window again.
  if (unitLevel != maxLevel) co_return;
  if (WindowManager* wm = WindowManager::instance()) wm->CloseAllWindows();
  co_await eng::Wait(0.5);
  Clicked();
}

void Modification::Complete() {
  // Paid once: a second press (or a call on a complete unit) pays nothing.
  if (isComplete) return;
  // The entry has to be there before GetCurrentStage, which recomputes isComplete from formulaId
  // and saves it.
  formulaId.push_back("1");
  isComplete = true;
  if (WindowManager* wm = WindowManager::instance()) wm->CloseAllWindows();
  GenereteTreasure();
  GetCurrentStage();
  Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
  ShowIcon(false);
}

void Modification::GenereteTreasure() {
  const json::value* entry = StorageEntry();
  const std::string treasure = entry ? eng::json::getString(*entry, "treasure") : std::string();
  Treasures* t = Treasures::instance();
  if (!t) return;
  // A roll without a result becomes an empty map, so nothing is added to the stock and no icons
  // appear.
  const std::map<int, int> roll = t->Generate(treasure, false).value_or(std::map<int, int>{});
  if (Stock* stock = Stock::instance()) stock->AddAll(roll);
  // The reward is in the stock already; its icons only show where it went.
  if (!roll.empty()) t->InstantiateBonus(roll, gameObject()->position(), false);
}

void Modification::GetReward() {
  for (eng::GameObject* child : gameObject()->children())
    if (Cloud* c = child->GetComponent<Cloud>()) {
      // The tap goes to the first Cloud child, as if the player had touched the bubble itself.
      c->MouseUp();
      return;
    }
}

void Modification::OnDestroy() {
  Unit::OnDestroy();
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  Stock::OnUpdate().Remove(stockToken_);
}

void Modification::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("stage", stage);
}

}  // namespace sky
