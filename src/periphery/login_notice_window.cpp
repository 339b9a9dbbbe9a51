/*
 * Runs the login prompt: its texts, its buttons, and what happens on showing and hiding. Awake
 * binds the clicks, Start sets the texts, and the opener calls Initialization to choose the check
 * box and sparkles. The tick lives in dontShowAgain and reaches NotificationManager when the
 * window hides.
 */
#include "periphery/login_notice_window.h"

#include "core/network_manager.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "periphery/notification_manager.h"
#include "quests/quest_manager.h"
#include "social/social_friends_manager.h"
#include "stock/stock_widgets.h"
#include "ui/no_internet_window.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

void LoginNoticeWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("messageLabel", messageLabel);
  v.Field("buttonLabel", buttonLabel);
  v.Field("checkBoxLabel", checkBoxLabel);
  v.Field("connectButton", connectButton);
  v.Field("closeButton", closeButton);
  v.Field("checkBox", checkBox);
  v.Field("buttonParticles", buttonParticles);
  v.Field("checkMark", checkMark);
  v.Field("furySprite", furySprite);
}

void LoginNoticeWindow::Awake() {
  BindClick(connectButton, [this] { Login(); });
  BindClick(checkBox, [this] { ChangeShowState(); });
  BindClick(closeButton, [this] { CloseWindow(); });
}

void LoginNoticeWindow::Start() {
  if (titleLabel) titleLabel->setText(Text(kTitleKey));
  if (messageLabel) messageLabel->setText(Text(kMessageKey));
  if (buttonLabel) buttonLabel->setText(Text(kButtonKey));
  if (checkBoxLabel) checkBoxLabel->setText(Text(kCheckBoxKey));
}

void LoginNoticeWindow::Initialization(bool needCheckBox, bool needParticles) {
  if (checkBox) checkBox->SetActive(needCheckBox);
  // The tick is drawn from the kept choice, as an earlier opening may have left it set.
  if (checkMark) checkMark->SetActive(dontShowAgain);
  if (connectButton) {
    eng::Vec3 p = connectButton->localPosition();
    // Only the height changes; the button keeps its x and z from the template.
    p.y = needCheckBox ? kButtonYWithCheckBox : kButtonYAlone;
    connectButton->setLocalPosition(p);
  }
  if (buttonParticles) {
    buttonParticles->SetActive(needParticles);
    // The emitter is started after its object has been made active, and only when sparkles are
    // wanted.
    if (auto* sparks = buttonParticles->GetComponent<eng::ParticleEmitter>(); sparks && needParticles) sparks->Play();
  }
}

void LoginNoticeWindow::ChangeShowState() {
  PlaySound(kCloseSound);
  dontShowAgain = !dontShowAgain;
  if (checkMark) checkMark->SetActive(dontShowAgain);
}

void LoginNoticeWindow::Login() { LoginChecked(); }

void LoginNoticeWindow::LoginChecked() {
  // Offline, the prompt closes before the no-internet window opens, and no login or quest action
  // is started.
  if (!NetworkManager::checkInternetQuick()) {
    CloseWindow();
    if (WindowManager* wm = WindowManager::instance())
      if (NoInternetWindow* offline = wm->noInternetWindow()) offline->gameObject()->SetActive(true);
    return;
  }
  if (SocialFriendsManager* friends = SocialFriendsManager::instance()) friends->ConnectToFB();
  if (QuestManager* quests = QuestManager::instance()) quests->CheckAction("social", "facebook", "1997", 0.5);
  CloseWindow();
}

void LoginNoticeWindow::OnShown() {
  if (furySprite) {
    // The picture is loaded at each showing and released in OnHidden, so it is held only while the
    // window is in use. A failed load is logged and the window still opens.
    spriteForLoad = furySprite->Load(kPicture);
    if (!spriteForLoad) eng::log::error(std::string("LoginNoticeWindow: no picture ") + kPicture);
  }
  PlaySound(kOpenSound);
  SwitchCamera(true);
  Window::OnShown();
  PopIn();
  AddToOpenWindows();
}

void LoginNoticeWindow::OnHidden() {
  if (furySprite) furySprite->Release();
  spriteForLoad = false;
  // Hands the choice over however the window was closed: a ticked box sets showFB to false, and
  // OpenFBWindow then returns early.
  if (NotificationManager* prompts = NotificationManager::instance()) prompts->showFB = !dontShowAgain;
  // This window is still on the open list here, so a count of 1 means that it is the last one.
  // Removing it first would make the count 0 and skip the base class's hiding; with other windows
  // open that step is left out on purpose.
  if (OpenWindowCount() == 1) Window::OnHidden();
  RemoveFromOpenWindows();
}

}  // namespace sky
