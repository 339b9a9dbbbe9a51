/*
 * Takes a barrel from its tap to its removal. Clicked collects the resources in reach into the
 * list of marks and brings the hand over; BlowUp then starts a routine that deals the stored
 * capacity over that same list, starts the damage on each mark, plays particles and removes the
 * barrel. The marks are handles, so a resource that disappears in between is skipped. Two flags
 * keep taps out during a blast: blowing_ for this barrel and the hand's isBlowingBomb for every
 * barrel.
 */
#include "minigames/fireworks.h"

#include <boost/json.hpp>

#include <random>

#include "core/app.h"
#include "core/random.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/scene.h"
#include "input/hand.h"
#include "input/replace.h"
#include "minigames/powder_controller.h"
#include "save/user_controller.h"
#include "ui/sprite_renderer.h"
#include "units/resource.h"
#include "world/island.h"

namespace sky {
namespace json = boost::json;

void Fireworks::Start() {
  hand = eng::FindObject(Hand::kName);
  resources.clear();
  // The pointer is kept because BlowUpRoutine reads the capacity from the entry again; a missing
  // entry leaves the name alone and means a power of 0 there.
  data = StorageEntry();
  if (data) {
    unitName = eng::json::getString(*data, "title");
    capacity = eng::json::getInt(*data, "capacity");
  }
  radius = 10;
  // One restored from the save shows its mark at once; a bought one when it is placed.
  const Replace* rep = replace();
  if (rep && !rep->fromShop) CreateNotification(kNotification, "", false);
}

void Fireworks::AfterPurchase() {
  if (UserController::OnTreasureIsland())
    if (PowderController* powder = PowderController::instance()) powder->CheckAvailability();
  CreateNotification(kNotification, "", false);
}

void Fireworks::Clicked() {
  Hand* h = Hand::instance();
  if (FriendWorld() || (h && h->isBlowingBomb) || blowing_) return;
  ShowTargets();
  if (!h) return;
  hand = h->gameObject();
  h->calledUnit = gameObject();
  eng::GameObject* go = h->gameObject();
  // The hand is the barrel's child while the offset is set, so kHandOffset counts from the barrel.
  // It then moves under the barrel's own parent.
  go->SetParent(gameObject(), false);
  go->setLocalPosition(kHandOffset);
  go->setLocalEulerAngles({0, 0, 0});
  go->SetParent(gameObject()->parent(), true);
  h->InitializeSwitch(std::to_string(kSwitchItem));
}

void Fireworks::ShowTargets() {
  // The old marks go white first; otherwise a resource that has dropped out of reach since the
  // last tap would stay red.
  HideTargets();
  Replace* rep = replace();
  unitIsland = rep ? rep->unitIsland : eng::Handle<Island>{};
  Island* island = unitIsland.get();
  if (!rep || !island) return;
  const int cx = int(rep->positionInGrid.x), cy = int(rep->positionInGrid.y);
  // Both ends are included: radius 10 around cell 15 covers 5 to 25, a square of 21 by 21 cells.
  for (int x = cx - radius; x <= cx + radius; ++x)
    for (int y = cy - radius; y <= cy + radius; ++y) {
      const Island::GridNode* node = island->Node(x, y);
      if (!node) continue;
      for (const auto& obj : node->obj) {
        Resource* r = obj ? obj->GetComponentInChildren<Resource>() : nullptr;
        if (!r || r->ignoreFireWorks) continue;
        const Replace* rr = r->replace();
        if (!rr || rr->blockState != IReplace::BlockState::FREE) continue;
        // A resource listed in several cells turns up once for each. A second entry would give it
        // a double share of the power and start its damage twice.
        if (std::any_of(resources.begin(), resources.end(), [r](const auto& h) { return h.get() == r; })) continue;
        resources.emplace_back(r);
      }
    }
  for (const auto& h : resources)
    if (SpriteRenderer* s = h ? h->sprite() : nullptr) s->color = kMarked;
}

void Fireworks::HideTargets() {
  for (const auto& h : resources)
    if (SpriteRenderer* s = h ? h->sprite() : nullptr) s->color = eng::Color::white();
  resources.clear();
}

void Fireworks::BlowUp() {
  if (blowing_) return;
  // Set before the routine starts and not cleared afterwards, so a barrel blows at most once.
  blowing_ = true;
  StartCoroutine(BlowUpRoutine(), kAnimation);
}

bool Fireworks::CanTakeDamage(const Resource& r) { return r.capacity > 0 && !r.IsHandling && !r.IsBlocked(); }

// Power 5 over three marks that can all take it gives 1, 1, 1 in the first pass and 1, 1 in the
// second: damage 2, 2, 1 and a return of 0. Earlier marks in the list get the odd points.
int Fireworks::DealPower(int power) {
  while (power > 0) {
    bool dealt = false;
    for (auto& h : resources) {
      if (power <= 0) break;
      Resource* r = h.get();
      if (!r) continue;
      if (!CanTakeDamage(*r)) {
        r->StartCoroutine(r->MakeDamage(), "MakeDamage");
        // The entry is emptied, not erased: the loop over the list stays valid, and BlowUpRoutine
        // will not start the damage of this mark again.
        h = {};
        continue;
      }
      ++r->damage;
      --power;
      dealt = true;
    }
    // A pass in which no mark took a point ends the dealing; without this the loop would spin
    // forever on the remaining power.
    if (!dealt) break;
  }
  return power;
}

eng::Routine Fireworks::BlowUpRoutine() {
  HideNotification();
  for (auto* c : gameObject()->GetComponents<eng::Collider>()) c->SetEnabled(false);
  Hand* h = Hand::instance();
  if (h) {
    h->_switch = false;
    h->HideHand();
  }
  Replace::GenerateParticle(kBlastParticle, gameObject(), {}, 5, {});
  if (auto* animator = gameObject()->GetComponentInChildren<eng::Animator>()) animator->Play(kAnimation);
  UserController* uc = UserController::instance();
  eng::GameObject* root = gameObject()->parent() ? gameObject()->parent() : gameObject();
  if (resources.empty()) {
    // Nothing in range: the barrel still goes, its record at once.
    if (uc) uc->DestroyUnit(gameObject());
    if (h) h->isBlowingBomb = false;
    co_await eng::Wait(kGoneAfter);
    eng::Destroy(root);
    co_return;
  }
  capacity = data ? eng::json::getInt(*data, "capacity") : 0;
  capacity = DealPower(capacity);
  // Marks emptied by DealPower have their damage running already, so this starts it for the
  // remaining ones.
  for (auto& target : resources)
    if (Resource* r = target.get()) r->StartCoroutine(r->MakeDamage(), "MakeDamage");
  const int n = int(resources.size());
  // The list is not empty here, so n is at least 1. Four marks give a step of 0.25 s, which keeps
  // the particle show within about a second.
  const double step = 1.0 / n;
  std::uniform_int_distribution<int> pick(0, n - 1);
  for (int i = 0; i < n; ++i) {
    Resource* r = resources[std::size_t(pick(Rng()))].get();
    if (!r) {
      ++i;
    } else {
      Replace::GenerateParticle(kShowParticle, r->gameObject(), {}, 5, {});
    }
    co_await eng::Wait(step);
  }
  if (uc) uc->DestroyUnit(gameObject());
  co_await eng::Wait(kGoneAfter);
  // The hand is looked up again because seconds have passed since the routine first fetched it.
  // Until the flag falls, Clicked ignores taps on barrels.
  if (Hand* now = Hand::instance()) now->isBlowingBomb = false;
  eng::Destroy(root);
}

}  // namespace sky
