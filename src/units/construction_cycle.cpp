/*
 * Runs a building's construction step from its finish second to the collect. Go writes the step
 * into the Unit, works out the seconds left and starts Check, which counts constructTime down and
 * then calls the unit's Construct. RefreshTime may rewrite constructTime while Check sleeps, and
 * the loop goes on from the new value. Collect clears the step, after which upgrade is 0 again;
 * that zero is how Check tells an idle unit from a finished step.
 */
#include "units/construction_cycle.h"

#include <boost/json/value.hpp>

#include "engine/json.h"
#include "input/replace.h"
#include "quests/quest_manager.h"
#include "units/building.h"
#include "units/unit.h"

namespace sky {

void ConstructionCycle::Go(int upgrade, int crafted, const std::string& fId) {
  Unit& u = *owner_;
  u.upgrade = upgrade;
  u.crafted = crafted;
  if (u.formulaId.empty())
    u.formulaId.push_back(fId);
  else
    u.formulaId[0] = fId;
  finishTime = upgrade;
  // With upgrade 1000 and a clock of 940, 60 seconds are left; a "t" of 300 then puts startTime at
  // 700.
  int left = upgrade - Unit::Now();
  const boost::json::value* devel = u.Devel();
  if (left >= 1) {
    u.cantClick = true;
    TakeLevelWorkers(&u, devel, u.unitLevel);
  } else {
    left = 0;
  }
  const boost::json::value* req = LevelEntry(devel ? eng::json::find(*devel, "req") : nullptr, u.unitLevel);
  const boost::json::value* t = req ? eng::json::find(*req, "t") : nullptr;
  if (t)
    startTime = finishTime - eng::json::asInt(*t);
  else if (!options_.keepStartWithoutReq)
    startTime = 0;
  constructTime = left;
  if (upgrade != 0)
    CreateConstructBubble(&u, (u.spriteHeight() + options_.bubblePixels * 0.01f) * 0.9f, startTime, finishTime);
  u.StopCoroutine("Check");
  u.StartCoroutine(Check(), "Check");
  u.SaveUnit();
}

eng::Routine ConstructionCycle::Check() {
  Unit& u = *owner_;
  // A nonzero upgrade with no time left does not return here: the step ended earlier, so the loop
  // is skipped and Construct runs at once.
  if (constructTime < 1 && u.upgrade == 0) {
    if (options_.notifyUnbuilt && u.unitLevel < 1) u.CreateNotification(u.type, "", false);
    co_return;
  }
  u.HideNotification();
  while (constructTime >= 1) {
    co_await eng::Wait(1);
    --constructTime;
  }
  u.Construct();
}

void ConstructionCycle::Construct() { ConstructionOver(owner_); }

void ConstructionCycle::RefreshTime() {
  if (Unit::FriendWorld()) return;
  constructTime = owner_->upgrade - Unit::Now();
}

void ConstructionCycle::EndCycle() {
  owner_->Construct();
  EndConstructionNow(owner_, constructTime);
}

void ConstructionCycle::Collect(bool isConstruct) {
  Unit& u = *owner_;
  if (isConstruct) {
    if (QuestManager* q = QuestManager::instance()) q->CheckAction(u.type, "reward", u.sid, 0.5);
    if (options_.notifyOnCollect && u.unitLevel < 1) u.CreateNotification(u.type, "", false);
    if (Replace* rep = u.replace()) rep->GenerateConstructParticle();
  }
  u.needCollect = false;
  if (u.formulaId.empty())
    u.formulaId.push_back("0");
  else
    u.formulaId[0] = "0";
  u.upgrade = 0;
  u.crafted = 0;
  u.SaveUnit();
}

}  // namespace sky
