/*
 * Lists the scene's tribute houses by group and decides from those lists which house may rise
 * next. The scan runs when the all-units-loaded event fires; until then the lists are empty,
 * Castle finds nothing and CanBuild lets every house through. CanBuild sends the castle to one
 * check and the grouped houses to another, and a refusal ends in GoToNeedTribute, which clicks the
 * blocking house. TryCollectAllTributes goes through the same handles and taps the bubbles that
 * wait.
 */
#include "workers/tribute_manager.h"

#include "core/app.h"
#include "engine/singleton.h"
#include "save/user_controller.h"
#include "ui/cloud.h"

namespace sky {

TributeManager* TributeManager::instance() { return eng::SceneInstance<TributeManager>::Get(); }

void TributeManager::Start() {
  loadToken_ = UserController::InvokedOnAllUnitsLoad().Add([this] { FindAllTributes(); });
}

void TributeManager::OnDestroy() { UserController::InvokedOnAllUnitsLoad().Remove(loadToken_); }

void TributeManager::FindAllTributes() {
  allTributes.clear();
  for (Tribute* t : eng::FindObjectsOfType<Tribute>()) allTributes.emplace_back(t);
  // The subscription ends with the first scan, so a later load event does not rebuild the lists.
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  SortAllTributesByType();
}

void TributeManager::SortAllTributesByType() {
  allCastles.clear();
  allWalls.clear();
  allGates.clear();
  allTowers.clear();
  allIgloos.clear();
  for (const eng::Handle<Tribute>& h : allTributes) {
    Tribute* t = h.get();
    if (!t) continue;
    switch (t->groupType) {
      case GroupType::WALL: allWalls.push_back(h); break;
      case GroupType::GATE: allGates.push_back(h); break;
      case GroupType::TOWER: allTowers.push_back(h); break;
      case GroupType::CASTLE: allCastles.push_back(h); break;
      case GroupType::IGLOO: allIgloos.push_back(h); break;
      // A house without a group stays in allTributes, so the shared collect still reaches it, but
      // it takes no part in the building order.
      case GroupType::NONE: break;
    }
  }
  listed = true;
}

Tribute* TributeManager::Castle() const {
  for (const eng::Handle<Tribute>& h : allCastles)
    if (Tribute* t = h.get()) return t;
  return nullptr;
}

void TributeManager::TryCollectAllTributes() {
  // A copy: a payout may end a house (and a bubble's tap can change the lists' houses).
  const List houses = allTributes;
  for (const eng::Handle<Tribute>& h : houses)
    if (Tribute* t = h.get(); t && t->needCollect)
      if (Cloud* bubble = t->WaitingBubble()) bubble->MouseUp();
}

bool TributeManager::CanBuild(Tribute* tribute) {
  if (!tribute) return true;
  switch (tribute->groupType) {
    case GroupType::CASTLE: return CanBuildCastle();
    case GroupType::WALL:
    case GroupType::GATE:
    case GroupType::TOWER:
    case GroupType::IGLOO: return CanBuildTribute(tribute);
    case GroupType::NONE: return true;
  }
  return true;
}

bool TributeManager::CanBuildCastle() {
  Tribute* castle = Castle();
  if (!castle) return true;
  for (const List* list : {&allWalls, &allGates, &allIgloos, &allTowers})
    for (const eng::Handle<Tribute>& h : *list) {
      Tribute* t = h.get();
      // With the castle at level 2, a wall at level 2 blocks it and a wall at level 3 does not. A
      // house with needCollect set is passed over whatever its level.
      if (!t || t->unitLevel > castle->unitLevel || t->needCollect) continue;
      GoToNeedTribute(t);
      return false;
    }
  return true;
}

bool TributeManager::CanBuildTribute(Tribute* toBuild) {
  // Without a castle the group has nothing to follow: the house rises as one without a group.
  Tribute* castle = Castle();
  if (!castle) return true;
  if (castle->unitLevel < toBuild->unitLevel) {
    GoToNeedTribute(castle);
    return false;
  }
  for (const List* list : {&allWalls, &allGates, &allIgloos, &allTowers})
    for (const eng::Handle<Tribute>& h : *list) {
      Tribute* t = h.get();
      // Equal levels pass: a tower at 2 is held back by a gate at 1, not by a gate at 2. With the
      // castle test above, a house at 3 also waits while the castle is at 2.
      if (!t || t == toBuild || t->unitLevel >= toBuild->unitLevel || t->needCollect) continue;
      GoToNeedTribute(t);
      return false;
    }
  return true;
}

void TributeManager::GoToNeedTribute(Tribute* toFly) {
  if (!toFly) return;
  if (App* app = App::instance()) app->pickedUnit = toFly->gameObject();
  toFly->Clicked();
}

}  // namespace sky
