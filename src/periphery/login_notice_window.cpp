#include "periphery/login_notice_window.h"

#include "core/network_manager.h"
#include "engine/particles/particles.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "social/social_friends_manager.h"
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
}

void LoginNoticeWindow::Awake() {
  auto bind = [](eng::GameObject* go, std::function<void()> fn) {
    if (!go) return;
    auto* button = go->GetComponent<eng::ui::Button>();
    if (!button) button = go->AddComponent<eng::ui::Button>();
    button->onClick.Add(std::move(fn));
  };
  bind(connectButton, [this] { Connect(); });
  bind(closeButton, [this] { CloseWindow(); });
}

void LoginNoticeWindow::Start() {
  if (titleLabel) titleLabel->setText(Text(kTitleKey));
  if (messageLabel) messageLabel->setText(Text(kMessageKey));
  if (buttonLabel) buttonLabel->setText(Text(kButtonKey));
  if (checkBoxLabel) checkBoxLabel->setText(Text(kCheckBoxKey));
}

void LoginNoticeWindow::Initialization(bool needCheckBox, bool needParticles) {
  if (checkBox) checkBox->SetActive(needCheckBox);
  if (connectButton) {
    eng::Vec3 p = connectButton->localPosition();
    p.y = needCheckBox ? kButtonYWithCheckBox : kButtonYAlone;
    connectButton->setLocalPosition(p);
  }
  if (buttonParticles) {
    buttonParticles->SetActive(needParticles);
    if (auto* sparks = buttonParticles->GetComponent<eng::ParticleEmitter>(); sparks && needParticles) sparks->Play();
  }
}

void LoginNoticeWindow::Connect() {
  if (!NetworkManager::checkInternetQuick()) {
    CloseWindow();
    if (WindowManager* wm = WindowManager::instance())
      if (NoInternetWindow* offline = wm->noInternetWindow()) offline->gameObject()->SetActive(true);
    return;
  }
  if (SocialFriendsManager* friends = SocialFriendsManager::instance()) friends->ConnectToFB();
  CloseWindow();
}

void LoginNoticeWindow::OnShown() {
  HudOff();
  PlaySound(kOpenSound);
  PopIn();
  AddToOpenWindows();
}

void LoginNoticeWindow::OnHidden() {}

}  // namespace sky
