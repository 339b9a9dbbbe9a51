#include "ui/click_tip_on_collider.h"

#include "ui/tool_tip_manager.h"
#include "ui/wait_to_load_window.h"

namespace sky {

std::function<void(ClickTipOnCollider&, bool)>& ClickTipOnCollider::lockTipHook() {
  static std::function<void(ClickTipOnCollider&, bool)> fn;
  return fn;
}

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

void ClickTipOnCollider::OnPress(bool pressed) {
  if (isLock) {
    if (lockTipHook()) lockTipHook()(*this, pressed);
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
  if (sid == 0) return;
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
    m->ShowToolTipBySidAuto(g ? g : window.get(), gameObject(), id, {1, 1}, {20, 50}, false, 12, false);
  } else {
    m->ShowToolTipBySidAuto(window.get(), gameObject(), id, {1, 1}, {0, 50}, false, charSizeTall_, false);
  }
}

}  // namespace sky
