/*
 * Pays out the reward of a bubble and removes it. The player's tap, a building's collect and a
 * guest's tap come in by separate methods, and those that pay meet in Pay, where paid_ is raised
 * before anything is added, so a repeated call adds nothing twice. A bubble on a building passes
 * the tap to the building instead.
 */
#include "stock/bonus_item.h"

#include "core/app.h"
#include "input/replace.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "units/building.h"

namespace sky {

namespace {

}  // namespace

void BonusItem::OnFirstFrame() {
  Cloud::OnFirstFrame();
  StartCoroutine(PuchPosition(), "PuchPosition");
}

void BonusItem::Pay() {
  if (paid_) return;
  paid_ = true;
  if (Stock* stock = Stock::instance())
    for (const auto& [sid, count] : sidAndCount) stock->Add(sid, count, false);
  // The drop runs on the loot service, so it goes on after the bubble is gone.
  if (Treasures* t = Treasures::instance()) t->InstantiateBonus(sidAndCount, gameObject()->position(), true);
  eng::Destroy(gameObject());
}

void BonusItem::MouseUp() {
  const App* app = App::instance();
  if (paid_ || (app && app->replaceMode)) return;
  eng::GameObject* parent = gameObject()->parent();
  if (parent)
    if (auto* building = parent->GetComponent<Building>()) {
      // Nothing is paid here; MakeBonus is the way in that pays without running a collect.
      building->Collect(false);
      return;
    }
  // A guest's action is spent only on a bonus that pays something.
  if (App::InFriendWorld() && !sidAndCount.empty()) {
    // Starts false, so without a Stock instance a guest gets nothing. An empty reward skips this
    // check.
    bool canMake = false;
    if (Stock* stock = Stock::instance()) stock->MakeGuestAction(canMake);
    if (!canMake) return;
  }
  if (parent)
    if (auto* unit = parent->GetComponent<Unit>()) unit->Collect(false);
  if (parent)
    if (auto* replace = parent->GetComponent<Replace>()) replace->GenerateParticle(1, parent, {}, 5, {});
  Pay();
}

void BonusItem::MakeBonus() {
  if (paid_) return;
  if (App::InFriendWorld() && !sidAndCount.empty()) {
    bool canMake = false;
    if (Stock* stock = Stock::instance()) stock->MakeGuestAction(canMake);
    if (!canMake) return;
  }
  Pay();
}

// Unlike MouseUp, this asks for no guest action.
void BonusItem::GuestMouseUp() {
  if (paid_) return;
  if (eng::GameObject* parent = gameObject()->parent())
    if (auto* unit = parent->GetComponent<Unit>()) unit->Collect(false);
  Pay();
}

}  // namespace sky
