/*
 * Drives a boss from its stroll to its payout: Start launches an endless loop of pauses and walks,
 * a tap calls the shared hand to the boss, and Action pays the drop and removes the unit. The
 * spawn manager's list is joined in Start and left in Action, so both calls must stay paired.
 */
#include "minigames/boss.h"

#include <boost/json.hpp>

#include <random>

#include "core/random.h"
#include "core/app.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "input/hand.h"
#include "input/replace.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "units/spawn_manager.h"
#include "workers/walk.h"

namespace sky {
namespace json = boost::json;

void Boss::Start() {
  if (type.empty()) ReadNameAndType();
  formulaId.emplace_back();
  animator = eng::Handle<eng::Animator>(GetComponent<eng::Animator>());
  const json::value* storage = App::GetJsonData("storage");
  data = storage ? eng::json::find(*storage, sid) : nullptr;
  if (Walk* walk = GetComponent<Walk>())
    if (const Replace* rep = replace()) walk->walkCenter = rep->positionInGrid;
  AddToSpawner();
  // Stopping the named routine first keeps a single stroll loop if Start runs again.
  StopCoroutine("StartWalk");
  StartCoroutine(StartWalk(), "StartWalk");
}

eng::Routine Boss::StartWalk() {
  for (;;) {
    // The two pauses may be given in either order: {15, 10} still draws between 10 and 15, and
    // equal values give a fixed pause.
    const double lo = std::min(randomTime.x, randomTime.y), hi = std::max(randomTime.x, randomTime.y);
    co_await eng::Wait(lo < hi ? std::uniform_real_distribution<double>(lo, hi)(Rng()) : lo);
    Walk* w = GetComponent<Walk>();
    const Replace* r = replace();
    if (w && !w->walkStoped && !w->walk && !(r && r->fromShop)) w->StartWalk();
  }
}

void Boss::Clicked() {
  if (FriendWorld()) return;
  CreateHand();
}

void Boss::CreateHand() {
  Hand* hand = Hand::instance();
  if (!hand) {
    eng::log::error("Boss: no Hand in the scene");
    return;
  }
  hand->calledUnit = gameObject();
  eng::GameObject* go = hand->gameObject();
  // Parenting to the boss first makes kHandAt an offset from the boss itself.
  go->SetParent(gameObject(), false);
  go->setLocalPosition(kHandAt);
  go->setLocalEulerAngles({0, 0, 0});
  // Beside the boss on its root, on the side away from the island's right edge.
  go->SetParent(gameObject()->parent(), true);
  if (const eng::Vec3 at = go->localPosition(); at.x > 0) go->setLocalPosition({-at.x, at.y, at.z});
  hand->Initialization(sid, false);
}

void Boss::Action(const std::string&) {
  if (gone_) return;
  // Set before anything is paid, so a second action on the same boss cannot pay or remove it
  // twice.
  gone_ = true;
  treasure = data ? eng::json::getString(*data, "treasure") : std::string();
  Treasures* t = Treasures::instance();
  const std::optional<std::map<int, int>> drop = t ? t->Generate(treasure, false) : std::nullopt;
  if (drop && !drop->empty()) {
    if (Stock* stock = Stock::instance()) stock->AddAll(*drop);
    t->InstantiateBonus(*drop, gameObject()->position(), true);
  }
  // The hand is hidden only if it still sits under this boss's parent; one that has moved
  // elsewhere is left alone.
  if (Hand* hand = Hand::instance(); hand && gameObject()->parent() && hand->gameObject()->IsChildOf(gameObject()->parent()))
    hand->HideHand();
  Remove();
  if (Replace* rep = replace()) {
    rep->FreeAfterDelete();
    rep->DeleteUnit();
  }
}

void Boss::AddToSpawner() {
  if (SpawnManager* m = SpawnManager::instance()) m->AddUnitToList(this);
}

void Boss::Remove() {
  if (SpawnManager* m = SpawnManager::instance()) m->RemoveUnitFromList(this);
}

// A sid that is not a number counts as 0.
int Boss::GetSid() { return static_cast<int>(eng::json::parseInt64(sid).value_or(0)); }

void Boss::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("randomTime", randomTime);
  v.Field("materialSample", materialSample);
}

}  // namespace sky
