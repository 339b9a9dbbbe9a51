/*
 * Queues one continuation behind the stock notice: CreateHoldWindow stores it, fills the dialog
 * and listens to the dialog class's close event, and the handler stops listening before it runs
 * the continuation. The destructor drops a subscription still held, because the event's lambda
 * captures this.
 */
#include "offers/actions_stock.h"

#include <utility>
#include <vector>

#include "core/locale.h"
#include "ui/hold_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {

ActionsStock::~ActionsStock() {
  if (subscription_) HoldWindow::CloseSimpleEvent().Remove(*subscription_);
}

void ActionsStock::CreateHoldWindow(std::function<void()> cb) {
  window_services::SwitchCamera(true);
  WindowManager* wm = WindowManager::instance();
  HoldWindow* dialog = wm ? wm->holdWindow() : nullptr;
  callback = std::move(cb);
  if (!dialog) {
    // Without the dialog nothing would ever close it: the continuation runs at once.
    if (auto f = std::exchange(callback, nullptr)) f();
    return;
  }
  dialog->gameObject()->SetActive(true);
  const std::vector<ButtonHoldWindow> buttons{ButtonHoldWindow(Locale::e_(kButtonKey), SimpleArgs::button::OK)};
  dialog->Initialization(Locale::e_(kTitleKey), Locale::e_(kMessageKey), buttons, stockImage, "");
  if (!subscription_)
    subscription_ = HoldWindow::CloseSimpleEvent().Add(
        [this](eng::GameObject* sender, const SimpleArgs& args) { HoldWindow_CloseSimpleEvent(sender, args); });
}

void ActionsStock::HoldWindow_CloseSimpleEvent(eng::GameObject*, const SimpleArgs&) {
  if (subscription_) HoldWindow::CloseSimpleEvent().Remove(*subscription_);
  subscription_.reset();
  // The member is emptied before the call, so a continuation that opens another notice can store
  // its own callback and subscribe afresh.
  if (auto f = std::exchange(callback, nullptr)) f();
}

}  // namespace sky
