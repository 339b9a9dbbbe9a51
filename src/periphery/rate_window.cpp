/*
 * Runs the prompt that asks for a rating, from its pop-in to the hand-over to the store page. The
 * click handlers bound in Awake lead to RateNow, ChangeShowState or closing, while Initialization
 * sets up the optional checkbox and sparkle for one showing. The field dontShowAgain links the
 * parts: the checkbox flips it, the tick mirrors it, and OnHidden passes it on to the notification
 * manager.
 */
#include "periphery/rate_window.h"

#include "core/network_manager.h"
#include "core/settings.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/platform/platform.h"
#include "engine/platform/url_opener.h"
#include "engine/store.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "periphery/notification_manager.h"
#include "quests/quest_manager.h"
#include "social/social_networking.h"
#include "stock/stock_widgets.h"
#include "ui/no_internet_window.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

RateWindow* RateWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->rateWindow() : nullptr;
}

void RateWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("messageLabel", messageLabel);
  v.Field("dontShowLabel", dontShowLabel);
  v.Field("rateLabel", rateLabel);
  v.Field("buttonParticles", buttonParticles);
  v.Field("button", button);
  v.Field("checkBox", checkBox);
  v.Field("checkMark", checkMark);
  v.Field("closeButton", closeButton);
}

void RateWindow::Awake() {
  BindClick(button, [this] { RateNow(); });
  BindClick(checkBox, [this] { ChangeShowState(); });
  BindClick(closeButton, [this] { CloseWindow(); });
}

// The button sits at y -94.4 with the checkbox and at -106.3 without it. The tick is set from
// dontShowAgain, so an earlier choice shows again when the window reopens.
void RateWindow::Initialization(bool needParticles, bool needCheckBox) {
  if (checkBox) checkBox->SetActive(needCheckBox);
  if (checkMark) checkMark->SetActive(dontShowAgain);
  if (button) button->setLocalPosition({kButtonX, needCheckBox ? kButtonYWithCheckBox : kButtonYAlone, 0});
  if (buttonParticles) {
    buttonParticles->SetActive(needParticles);
    if (auto* sparks = buttonParticles->GetComponent<eng::ParticleEmitter>(); sparks && needParticles) sparks->Play();
  }
}

void RateWindow::ChangeShowState() {
  PlaySound(kCloseSound);
  dontShowAgain = !dontShowAgain;
  if (checkMark) checkMark->SetActive(dontShowAgain);
}

void RateWindow::RateNow() { RateChecked(); }

// Offline, the method returns before the quest action and the click flag, so a tap without a
// connection counts for neither.
void RateWindow::RateChecked() {
  if (!NetworkManager::checkInternetQuick()) {
    CloseWindow();
    if (WindowManager* wm = WindowManager::instance())
      if (NoInternetWindow* offline = wm->noInternetWindow()) offline->gameObject()->SetActive(true);
    return;
  }
  // The address is a setting; only a web page is handed to the platform.
  const std::string page = SocialNetworking::PLAY_MARKET();
  if (GameSettings::IsWebAddress(page)) eng::Platform::Url().Open(page);
  else eng::log::error("RateWindow: the store page is not a web address; not opened");
  if (QuestManager* quests = QuestManager::instance()) quests->CheckAction("social", "rate", "1998", 0.5);
  // Kept by the registry object, which outlives this window's hiding.
  if (WindowManager* wm = WindowManager::instance())
    wm->Invoke("InvokeSetInt", 1.0, [] { eng::Prefs::SetInt(kRateClickedKey, 1); });
  CloseWindow();
}

void RateWindow::OnShown() {
  if (titleLabel) titleLabel->setText(Text(kTitleKey));
  if (messageLabel) messageLabel->setText(Text(kMessageKey));
  if (dontShowLabel) dontShowLabel->setText(Text(kDontShowKey));
  if (rateLabel) rateLabel->setText(Text(kRateKey));
  PlaySound(kOpenSound);
  Window::OnShown();
  SwitchCamera(true);
  if (eng::GameObject* go = gameObject()) {
    // Zero scale is set before the tween is created, so the window can't be drawn at full size
    // ahead of its pop-in.
    go->setLocalScale({0, 0, 0});
    eng::Tweens::ScaleTo(go, {1, 1, 1}, kPopInSeconds).from(eng::Vec3{0, 0, 0}).owner(this);
  }
  AddToOpenWindows();
}

void RateWindow::OnHidden() {
  if (NotificationManager* prompts = NotificationManager::instance()) prompts->showRate = !dontShowAgain;
  // Hiding during the pop-in leaves a scale such as 0.4. The tween is stopped first, since it
  // would otherwise go on writing over the restored full size.
  if (eng::GameObject* go = gameObject(); go && go->localScale().x < 1) {
    eng::Tweens::Stop(go);
    go->setLocalScale({1, 1, 1});
  }
  // This window is still counted here, so 1 means it is the last one open. Removing it first would
  // make the test wrong.
  if (OpenWindowCount() == 1) SwitchCamera(false);
  RemoveFromOpenWindows();
}

}  // namespace sky
