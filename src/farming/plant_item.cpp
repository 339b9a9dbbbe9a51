/*
 * Fills a seed item from its storage entry and turns a drag or a double tap into planting on the
 * unit picked in App. Initialization has to run first: it sets the price, growth time and lock
 * that the tip, the drop and the payment read later. A pond seed is dragged as a copy whose drop
 * is handled by the item it came from. A field seed closes the window as its drag starts and
 * passes the seed to the field. Both kinds of payment check the price, take it from the stock,
 * start the unit with an absolute finish time and close the window last.
 */
#include "farming/plant_item.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "farming/farm_rules.h"
#include "farming/field_tile.h"
#include "farming/product_field_window.h"
#include "periphery/statistics_collector.h"
#include "progression/achivement_manager.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"
#include "units/unit.h"

namespace sky {
namespace json = boost::json;

eng::GameObject* PlantItem::Picked() {
  App* app = App::instance();
  return app ? app->pickedUnit.get() : nullptr;
}

void PlantItem::VisitFields(eng::FieldVisitor& v) {
  DragDropItem::VisitFields(v);
  v.Field("shine", shine);
  v.Field("arrow", arrow);
  v.Field("_lock", _lock);
  v.Field("priceBlock", priceBlock);
  v.Field("lockLevelLabel", lockLevelLabel);
  v.Field("titleLabel", titleLabel);
  v.Field("priceLabel", priceLabel);
  v.Field("itemSprite", itemSprite);
}

void PlantItem::ShowPicture(const std::string& sid) {
  if (!itemSprite) return;
  MaterialSpriteManager* m = MaterialSpriteManager::instance();
  if (const SpriteAsset* a = m ? m->GetSprite(sid) : nullptr) {
    a->ApplyTo(*itemSprite);
  } else {
    // No picture yet: the item atlas draws a labelled placeholder.
    itemSprite->setAtlas("Items");
    itemSprite->setSpriteName(sid);
  }
  // Set after either branch, so a real picture and a placeholder both end at 70 by 70.
  itemSprite->SetDimensions(70, 70);
}

void PlantItem::Initialization(const std::string& sid, int, int level) {
  fId = sid;
  // A pond seed is dragged as a copy onto the drop area; a field seed turns into the hand instead.
  cloneOnDrag = true;
  surfaceTag = kDropArea;
  const json::value* entry = farm::Storage(sid);
  if (titleLabel) titleLabel->setText(farm::TextOf(entry, "title"));
  parentWindow = gameObject()->GetComponentInParent<ProductFieldWindow>();
  const farm::Pairs priceList = farm::PairsOf(entry, "price");
  // A pond seed costs the amount of its first price pair, which ProductItem takes in coins; an
  // entry without a price costs 0.
  price = priceList.empty() ? 0 : priceList.front().second;
  if (priceLabel) priceLabel->setText(std::to_string(price));
  productTime = farm::IntOf(entry, "duration");
  const farm::Pairs outs = farm::PairsOf(entry, "outs");
  sidOut = std::to_string(farm::LastPair(outs).first);
  unlockLevel = level;
  ShowPicture(sidOut);
  UserController* uc = UserController::instance();
  // A seed that opens at level 5 is locked at level 4 and open at 5. Without a UserController it
  // counts as open.
  isLock = uc && uc->userLevel < unlockLevel;
  if (itemSprite) itemSprite->setColor({1, 1, 1, isLock ? 0.2f : 1.f});
  if (_lock) _lock->SetActive(isLock);
  if (priceBlock) priceBlock->SetActive(!isLock);
  if (lockLevelLabel) lockLevelLabel->setText(std::to_string(unlockLevel));
}

void PlantItem::Start() {
  // The resting place is kept here, and LiftPicture counts from it, not from where the picture is
  // at that moment. Quick presses that interrupt a tween therefore cannot make the picture creep
  // upwards.
  if (itemSprite) spriteInitialPosition = itemSprite->gameObject()->localPosition();
  tweened = false;
}

void PlantItem::LiftPicture(bool up) {
  if (!itemSprite || isClone()) return;
  eng::GameObject* pic = itemSprite->gameObject();
  const eng::Vec3 at = spriteInitialPosition + eng::Vec3{0, up ? 27.f : 0.f, 0};
  const float s = up ? 1.2f : 1.f;
  eng::Tweens::MoveTo(pic, at, 0.3f, eng::Space::Local).owner(this);
  eng::Tweens::ScaleTo(pic, {s, s, 1}, 0.5f).owner(this);
}

void PlantItem::OnPress(bool pressed) {
  OnPressEvent.Invoke(this);
  isPressed = pressed;
  DragDropItem::OnPress(pressed);
  if (pressed || !tweened) LiftPicture(pressed);
  ProductFieldWindow* w = parentWindow.get();
  if (!w) return;
  // An open seed passes 0, which the tip takes as no lock: it then shows time and price instead of
  // the level.
  if (pressed)
    w->ShowTip(fId, this, isLock ? unlockLevel : 0);
  else if (!activeClone())  // while its copy is dragged the tip follows the copy
    w->HideTip();
}

void PlantItem::OnDragDropStart() {
  DragDropItem::OnDragDropStart();
  auto* source = dynamic_cast<PlantItem*>(original());
  if (!isClone() || !source) return;
  // The tip's fading leaves the copy alone by this name.
  gameObject()->setName("newClone");
  fId = source->fId;
  isLock = source->isLock;
  // LiftPicture does nothing on a copy, so the item left behind in the row is told to lower its
  // own picture.
  source->LiftPicture(false);
  if (ProductFieldWindow* w = source->parentWindow.get()) {
    // The window's Move reads this anchor every frame, so the running tip passes from the item to
    // the copy without a restart.
    w->anchorTransform = gameObject();
    w->PointArrowAt(gameObject());
    if (eng::GameObject* tip = w->recipeTip.get()) tip->SetActive(true);
  }
}

void PlantItem::OnDragDropRelease(eng::GameObject* surface) {
  auto* source = dynamic_cast<PlantItem*>(original());
  // A copy acts through the item it came from, which holds the price, the growth time and the
  // window; an item that is no copy acts for itself.
  PlantItem* item = source ? source : this;
  if (ProductFieldWindow* w = item->parentWindow.get()) {
    // Done wherever the drop lands, so a miss also clears the tip and the unit's outline.
    w->HideTip();
    w->StopJumpAndShine();
  }
  const bool onDropArea = surface && surface->CompareTag(kDropArea);
  if (onDropArea && item->isLock) {
    item->NeedLvlUpNotification(false);
  } else if (onDropArea) {
    item->ProductItem();
  }
  DragDropItem::OnDragDropRelease(surface);
}

void PlantItem::SetIsActive(bool on) {
  // A repeated call must do nothing. After the first off, interactable is false; a second off
  // would store that false, and the next on would leave the seed dead.
  if (on == isActive_) return;
  if (!on) interactableBefore_ = interactable;
  isActive_ = on;
  interactable = on && interactableBefore_;
}

void PlantItem::OnDoubleClick() {
  if (!isActive_) return;
  if (isLock) {
    NeedLvlUpNotification(false);
    return;
  }
  ProductItem();
}

// Without the simple window the needed level goes to the log instead. The item is destroyed only
// when the caller asks for it.
void PlantItem::NeedLvlUpNotification(bool destroy) {
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* sw = wm ? wm->simpleWindow() : nullptr;
  eng::GameObject* picked = Picked();
  Unit* unit = picked ? picked->GetComponentInChildren<Unit>() : nullptr;
  if (sw) {
    sw->gameObject()->SetActive(true);
    sw->Initialization(Locale::e_("flash:1449506647296"), Locale::e_("flash:1449507007339"), unit ? unit->sid : "", false, "");
  } else {
    eng::log::info("PlantItem: seed " + eng::log::cut(fId) + " opens at level " + std::to_string(unlockLevel));
  }
  if (destroy) eng::Destroy(gameObject());
}

// The pond's seed: paid in coins.
void PlantItem::ProductItem() {
  eng::GameObject* picked = Picked();
  Unit* unit = picked ? picked->GetComponentInChildren<Unit>() : nullptr;
  if (!unit) return;
  const farm::Pairs need{{farm::kCoins, price}};
  // Checked before anything is taken: when the price is not covered, the stock stays as it is and
  // the window stays open.
  if (!farm::PriceCovered(need, this, "PlantItem " + fId)) return;
  Stock::instance()->Take(farm::kCoins, price);
  // Go receives a moment, not a length: at time 1000 a seed of 300 seconds finishes at 1300.
  unit->Go(0, Unit::Now() + productTime, fId);
  Treasures::GenerateFallingObjects(farm::ToMap(need), picked);
  if (App* app = App::instance()) app->EnableDisableCamera(false);
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(unit->type, "crafting", fId, 0.5);
  StatisticsCollector::instance()->AddToStat(StatisticType::Action, price, {unit->type, "crafting", "3"}, 1, true);
  // Closing comes last because the window clears its items when it is hidden, and this item is one
  // of them.
  if (ProductFieldWindow* w = parentWindow.get()) w->CloseWindow();
}

// Switching off only resets the tint to white and keeps the alpha, so a locked seed stays faded at
// 0.2. The glow and the arrow are put out by OffShine.
void PlantItem::Highlight(bool flag) {
  if (flag) {
    if (shine) shine->SetActive(true);
    if (arrow) arrow->SetActive(true);
  } else if (itemSprite) {
    itemSprite->setColor({1, 1, 1, itemSprite->alpha()});
  }
}

void PlantItem::OffShine() {
  if (shine) shine->SetActive(false);
  if (arrow) arrow->SetActive(false);
}

// More than a question: a locked seed also stops being interactable here.
bool PlantItem::CheckAvailability() {
  if (!isLock) return true;
  interactable = false;
  return false;
}

void PlantTileItem::Initialization(const std::string& sid, int count, int level) {
  PlantItem::Initialization(sid, count, level);
  // The base call has just turned on the copy and the drop area, so both are undone after it, not
  // before.
  cloneOnDrag = false;
  surfaceTag.clear();
  const json::value* entry = farm::Storage(sid);
  priceSidCount = farm::PairsOf(entry, "price");
  // A field shows the first output of its seed.
  const farm::Pairs outs = farm::PairsOf(entry, "outs");
  sidOut = std::to_string(outs.empty() ? 0 : outs.front().first);
  ShowPicture(sidOut);
  // Repeated after the second ShowPicture, so that a locked seed stays faded whatever the new
  // sprite brings.
  if (itemSprite) itemSprite->setColor({1, 1, 1, isLock ? 0.2f : 1.f});
}

void PlantTileItem::StartDragging() {
  if (lockingTipPress) return;
  // Acts as the release of the press: the tip goes and the picture sinks back before the drag
  // becomes something else.
  OnPress(false);
  if (isLock) {
    NeedLvlUpNotification(false);
    deleteClones.emplace_back(gameObject());
    return;
  }
  eng::GameObject* picked = Picked();
  FieldTile* field = picked ? picked->GetComponentInChildren<FieldTile>() : nullptr;
  // The seed is copied, and the field looked up, before CloseWindow, because closing can clear
  // this very item.
  const std::string seed = fId;
  if (ProductFieldWindow* w = parentWindow.get()) w->CloseWindow();
  if (field) field->CreateHand(seed);
}

// A field's seed, planted by a double tap.
void PlantTileItem::ProductItem() {
  eng::GameObject* picked = Picked();
  Unit* unit = picked ? picked->GetComponentInChildren<Unit>() : nullptr;
  if (!unit) return;
  if (!farm::PriceCovered(priceSidCount, this, "PlantTileItem " + fId)) return;
  Stock::instance()->TakeAll(farm::ToMap(priceSidCount));
  // The coins are counted once they are paid.
  for (auto& [id, n] : priceSidCount)
    if (id == farm::kCoins)
      StatisticsCollector::instance()->AddToStat(StatisticType::Action, n, {unit->type, "crafting", "3"}, 1, true);
  unit->Go(0, Unit::Now() + productTime, fId);
  Treasures::GenerateFallingObjects(farm::ToMap(priceSidCount), picked);
  if (App* app = App::instance()) app->EnableDisableCamera(false);
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(unit->type, "crafting", fId, 0.5);
  AchivementManager::instance()->CheckAction(unit->type.c_str(), "crafting", 0, 1);
  if (ProductFieldWindow* w = parentWindow.get()) w->CloseWindow();
}

void PlantTileItem::OnDisable() {
  // The item's own object is passed over, so it never destroys itself while being disabled.
  for (auto& h : deleteClones)
    if (h && h.get() != gameObject()) eng::Destroy(h.get());
  deleteClones.clear();
  OffShine();
  DragDropItem::OnDisable();
}

void PlantItem::ShowLockTip(bool pressed) {
  lockTipPress = pressed;
  // Has to come before OnPress, which opens the tip whose text depends on this flag.
  if (ProductFieldWindow* w = parentWindow.get()) w->tipWithTitle = !pressed;
  OnPress(pressed);
}

void PlantTileItem::ShowLockTip(bool pressed) {
  lockingTipPress = pressed;
  PlantItem::ShowLockTip(pressed);
}

}  // namespace sky
