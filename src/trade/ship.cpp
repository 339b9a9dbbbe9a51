/*
 * Keeps the ship's level, hold limit and timed upgrade, and opens the ship window on a tap on the
 * ship or its tent. Start takes the level from the player state, publishes the hold limit and
 * resumes a saved upgrade, while Go starts a new one. Both lead to Begin, which saves the finish
 * time and starts Check, a countdown that ends in Construct, where the level rises.
 * UserController::shipUpgrade holds that finish time across scenes, and 0 there means that no
 * upgrade runs.
 */
#include "trade/ship.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/templates_manager.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/tween/tween.h"
#include "input/replace.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "trade/ship_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/building.h"

namespace sky {

namespace json = boost::json;

// Counts the levels already built, so the entry at LEVEL itself is left out: with "c" of 10 and
// 15, level 2 gives 25 + 10 + 15 = 50. Level 0 gives 25 even without DEVEL.
int Ship::Capacity(const json::value* devel, int level) {
  int capacity = kBaseCapacity;
  const json::value* req = devel ? eng::json::find(*devel, "req") : nullptr;
  for (int i = 0; i < level; ++i) {
    const json::value* entry = LevelEntry(req, i);
    const json::value* c = entry ? eng::json::find(*entry, "c") : nullptr;
    if (!c) {
      eng::log::warning("Ship: level " + std::to_string(i) + " names no hold capacity \"c\"; it adds nothing");
      continue;
    }
    capacity += eng::json::asInt(*c);
  }
  return capacity;
}

void Ship::RefreshCapacity() {
  if (Stock* stock = Stock::instance()) stock->shipLimit = Capacity(Devel(), unitLevel);
  if (UserController* uc = UserController::instance()) uc->shipLevel = unitLevel;
}

void Ship::Start() {
  // A second run would add another formula and begin the saved upgrade again.
  if (started_) return;
  started_ = true;
  formulaId.push_back("");
  Replace* rep = replace();
  eng::GameObject* parent = gameObject()->parent();
  const Replace* tent = parent ? parent->GetComponent<Replace>() : nullptr;
  if (rep && tent) {
    rep->unitIsland = tent->unitIsland;
    // The ship has no cell of its own: its workers stand by the tent.
    rep->positionInGrid = tent->positionInGrid;
  }
  if (const Unit* tentUnit = parent ? parent->GetComponent<Unit>() : nullptr) gridLength = tentUnit->gridLength;
  helpFromQuest = false;
  attachedFurry.clear();
  if (rep)
    if (const SpriteRenderer* own = sprite()) rep->oldSortingLayerName = own->sortingLayerName;
  if (!animator) animator = GetComponent<eng::Animator>();
  const UserController* uc = UserController::instance();
  // Read before RefreshCapacity, which writes unitLevel back to shipLevel and would otherwise
  // overwrite the saved level.
  unitLevel = uc ? uc->shipLevel : 0;
  ReadNameAndType();
  RefreshCapacity();
  ResumeUpgrade();
}

void Ship::ResumeUpgrade() {
  const UserController* uc = UserController::instance();
  // In a friend's world the player's own upgrade must not run.
  if (!uc || uc->shipUpgrade == 0 || FriendWorld()) return;
  Begin(uc->shipUpgrade, 0, "0");
}

void Ship::Clicked() {
  if (FriendWorld()) return;
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  WindowManager* wm = WindowManager::instance();
  ShipWindow* w = wm ? wm->shipWindow() : nullptr;
  if (!w) return;
  unitWindow = w->gameObject();
  w->gameObject()->SetActive(true);
  const bool shine = helpFromQuest;
  // Cleared on use, so one quest hint makes the button shine for one opening.
  helpFromQuest = false;
  w->Initialization(shine);
}

void Ship::OnHelp(const OnHelpParameter* param) {
  Unit::OnHelp(param);
  helpFromQuest = true;
  Clicked();
}

void Ship::Begin(int upgrade_, int crafted_, const std::string& fId) {
  upgrade = upgrade_;
  crafted = crafted_;
  if (formulaId.empty()) formulaId.push_back(fId);
  formulaId[0] = fId;
  finishTime = upgrade;
  // Kept with the player's state, so that a travel or a quit during the countdown resumes it.
  if (UserController* uc = UserController::instance()) uc->shipUpgrade = upgrade;
  // With a finish of 1000 and the clock at 940, 60 seconds are left; a "t" of 300 puts startTime
  // at 700.
  int left = upgrade - Now();
  const json::value* devel = Devel();
  if (left >= 1) {
    cantClick = true;
    TakeLevelWorkers(this, devel, unitLevel);
  } else {
    left = 0;
  }
  // The step being built is the entry at the current level, because unitLevel rises only in
  // Construct.
  const json::value* req = LevelEntry(devel ? eng::json::find(*devel, "req") : nullptr, unitLevel);
  if (const json::value* t = req ? eng::json::find(*req, "t") : nullptr) startTime = finishTime - eng::json::asInt(*t);
  constructTime = left;
  // Two countdowns running together would each reach Construct and raise the level twice.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
}

void Ship::Go(int upgrade_, int crafted_, const std::string& fId) {
  Begin(upgrade_, crafted_, fId);
  eng::Tweens::PunchScale(gameObject(), {0, -0.2f, 0}, 1).ease(eng::Ease::OutElastic);
  GenerateConstructParticle();
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "reward", sid, 0.5);
}

void Ship::GenerateConstructParticle() {
  TemplatesManager* tm = TemplatesManager::instance();
  if (!tm || static_cast<int>(tm->particlesTemplates.size()) <= kParticleTemplate) return;
  eng::GameObject* copy = TemplatesManager::Create(tm->particlesTemplates[kParticleTemplate], gameObject()->parent());
  if (!copy) return;
  copy->setLocalPosition(kParticleAt);
  copy->setLocalEulerAngles({-60, 180, 180});
  copy->setLocalScale(copy->localScale() * kParticleScale);
  const SpriteRenderer* own = sprite();
  for (auto* p : copy->GetComponentsInChildren<eng::ParticleEmitter>(true)) {
    if (own) {
      p->sortingLayer = own->sortingLayerName;
      p->sortingOrder = own->order + 5;
    }
  }
}

eng::Routine Ship::Check() {
  // A finish that has already passed still has a nonzero upgrade, so it skips the loop and
  // completes at once.
  if (constructTime < 1 && upgrade == 0) co_return;
  // The field is read anew each second, so a correction by RefreshTime takes effect during the
  // countdown.
  while (constructTime >= 1) {
    co_await eng::Wait(1);
    --constructTime;
  }
  Construct();
}

void Ship::Construct() {
  FreeFurry();
  attachedFurry.clear();
  RefreshTopPanel();
  ++unitLevel;
  cantClick = false;
  if (formulaId.empty()) formulaId.push_back("0");
  formulaId[0] = "0";
  upgrade = 0;
  crafted = 0;
  // Left nonzero, the saved finish would raise the level again at the next Start.
  if (UserController* uc = UserController::instance()) uc->shipUpgrade = 0;
  // Comes after the level has risen, since the limit is computed from it.
  RefreshCapacity();
}

void Ship::RefreshTime() { constructTime = upgrade - Now(); }

Ship* Tent::ship() const {
  for (eng::GameObject* child : gameObject()->children())
    if (Ship* s = child->GetComponent<Ship>()) return s;
  return nullptr;
}

void Tent::Clicked() {
  if (FriendWorld()) return;
  if (Ship* s = ship()) s->Clicked();
}

// Unlike the ship's own OnHelp, this leaves helpFromQuest as it is.
void Tent::OnHelp(const OnHelpParameter* param) {
  Unit::OnHelp(param);
  Clicked();
}

}  // namespace sky
