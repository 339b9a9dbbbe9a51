/*
 * Shows the store update request and passes its two buttons on to callbacks. The hook from
 * LoaderHook activates the window and hands it the callbacks through Init; a click then runs
 * whichever callback is stored at that moment. The window does not hide itself on a click: that is
 * left to the hook's Hide or to the callbacks.
 */
#include "ui/need_update_from_market_window.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui/load_game_tips_controller.h"
#include "ui/wait_to_load_window.h"

namespace sky {

namespace {

class StoreUpdateHook : public StoreUpdateWindowHook {
 public:
  explicit StoreUpdateHook(NeedUpdateFromMarketWindow* w) : window_(w) {}
  void Open(bool canClose, std::function<void()> onOk, std::function<void()> onClose) override {
    NeedUpdateFromMarketWindow* w = window_.get();
    // With the window gone, Open does nothing and neither callback is ever run.
    if (!w) return;
    if (w->gameObject()) w->gameObject()->SetActive(true);
    w->Init(std::move(onOk), std::move(onClose), canClose);
  }
  void Hide() override {
    if (NeedUpdateFromMarketWindow* w = window_.get())
      if (w->gameObject()) w->gameObject()->SetActive(false);
  }

 private:
  eng::Handle<NeedUpdateFromMarketWindow> window_;
};

// Adds a Button when the object has none, and skips a null object, so a template may lack either
// button.
void bind(eng::GameObject* go, std::function<void()> fn) {
  if (!go) return;
  auto* button = go->GetComponent<eng::ui::Button>();
  if (!button) button = go->AddComponent<eng::ui::Button>();
  button->onClick.Add(std::move(fn));
}

}  // namespace

std::shared_ptr<StoreUpdateWindowHook> NeedUpdateFromMarketWindow::LoaderHook(NeedUpdateFromMarketWindow* window) {
  return std::make_shared<StoreUpdateHook>(window);
}

void NeedUpdateFromMarketWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("messege", messege);
  v.Field("buttonLabel", buttonLabel);
  v.Field("closeButton", closeButton);
  v.Field("okButton", okButton);
}

void NeedUpdateFromMarketWindow::Awake() {
  // The handlers look up the callbacks only when clicked, so binding here works although Init
  // supplies them later.
  bind(okButton, [this] { OkClick(); });
  bind(closeButton, [this] { CloseWindow(); });
}

// Replaces both callbacks, even with empty ones, which make the click do nothing.
void NeedUpdateFromMarketWindow::Init(Callback okButtonDelegate, Callback closeButtonDelegate, bool canClose) {
  OnOkClick = std::move(okButtonDelegate);
  OnCloseClick = std::move(closeButtonDelegate);
  if (closeButton) closeButton->SetActive(canClose);
}

void NeedUpdateFromMarketWindow::OkClick() {
  if (OnOkClick) {
    auto ok = OnOkClick;  // the callback may replace ours
    ok();
  }
}

void NeedUpdateFromMarketWindow::CloseWindow() {
  if (OnCloseClick) {
    // The copy stays alive even if the callback calls Init and so overwrites OnCloseClick while
    // running.
    auto close = OnCloseClick;
    close();
  }
}

void NeedUpdateFromMarketWindow::GetLocales() {
  if (buttonLabel) buttonLabel->setText(window_services::Text(kButtonKey));
  if (messege) messege->setText(window_services::Text(kMessageKey));
}

void RegisterStartupWindowComponents() {
  eng::ComponentTypes::Register<WaitToLoadWindow>();
  eng::ComponentTypes::Register<NeedUpdateFromMarketWindow>();
  eng::ComponentTypes::Register<LoadGameTipsController>();
}

}  // namespace sky
