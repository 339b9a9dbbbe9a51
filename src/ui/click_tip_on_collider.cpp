/*
 * Chooses which tip a press on a list item brings up: the lock tip when isLock is set, else a
 * plain message in photo mode, else the item's tooltip by sid. The two initializers select between
 * the last two modes and store the window against which the tip is shown.
 */
#include "ui/click_tip_on_collider.h"

#include "engine/ui/drag_drop.h"
#include "farming/plant_item.h"
#include "production/production_window.h"
#include "ui/tool_tip_manager.h"
#include "ui/wait_to_load_window.h"

namespace sky {

void ClickTipOnCollider::VisitFields(eng::FieldVisitor& v) {
  v.Field("sid", sid);
  v.Field("message", message);
  v.Field("window", window);
  v.Field("needDescription", needDescription);
  v.Field("widely", widely);
  v.Field("isPhoto", isPhoto);
  v.Field("isLock", isLock);
  v.Field("charSizeTall", charSizeTall_);
}

// Clears isPhoto, so a component reused after photo mode shows item tips again. isLock and the
// character size keep their values.
void ClickTipOnCollider::Initialization(eng::GameObject* callWindow, int sid_, bool needDescription_, bool widely_) {
  window = callWindow;
  sid = sid_;
  needDescription = needDescription_;
  widely = widely_;
  isPhoto = false;
}

void ClickTipOnCollider::InitializationPhoto(eng::GameObject* callWindow, const std::string& message_) {
  window = callWindow;
  message = message_;
  isPhoto = true;
}

void ClickTipOnCollider::LockTip(bool pressed) {
  // Without a drag item above, both casts give null and nothing is shown.
  auto* item = gameObject()->GetComponentInParent<eng::ui::DragDropItem>();
  if (auto* plant = dynamic_cast<PlantItem*>(item))
    plant->ShowLockTip(pressed);  // a tile plant item records it its own way
  else if (auto* recipe = dynamic_cast<ProductionItem*>(item))
    recipe->ShowLockTip(pressed);
}

void ClickTipOnCollider::OnPress(bool pressed) {
  // Tested before the press check because the lock tip needs the release as well; the other tips
  // react only to the press.
  if (isLock) {
    LockTip(pressed);
    return;
  }
  if (!pressed) return;
  auto* m = ToolTipManager::instance();
  if (!m) return;
  if (isPhoto) {
    m->setShowTime(60);
    m->ShowToolTipMessage(window.get(), gameObject(), message, {1, 1}, {-10, 50});
    return;
  }
  ItemTip();
}

void ClickTipOnCollider::ItemTip() {
  // A sid of 0 shows no tip.
  if (sid == 0) return;
  // Not tested for null here because OnPress has already returned without a manager; any new
  // caller has to make the same check.
  auto* m = ToolTipManager::instance();
  m->setShowTime(60);
  const std::string id = std::to_string(sid);
  if (needDescription) {
    if (widely)
      m->ShowToolTipBySidAuto(window.get(), gameObject(), id, {1, 1}, {0, 20}, true, 30, true);
    else
      m->ShowToolTipBySidAuto(window.get(), gameObject(), id, {1, 1}, {0, 20}, true, charSizeTall_, false);
  } else if (sid == 285) {
    // On friends' islands the item is shown against the wait window's root.
    eng::GameObject* g = nullptr;
    if (WaitToLoadWindow* wait = WaitToLoadWindow::instance())
      if (eng::GameObject* parent = wait->gameObject()->parent()) g = parent->parent();
    // Falls back to the item's own window when there is no wait window or it has fewer than two
    // levels above it.
    m->ShowToolTipBySidAuto(g ? g : window.get(), gameObject(), id, {1, 1}, {20, 50}, false, 12, false);
  } else {
    m->ShowToolTipBySidAuto(window.get(), gameObject(), id, {1, 1}, {0, 50}, false, charSizeTall_, false);
  }
}

}  // namespace sky
