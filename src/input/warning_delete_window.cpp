/*
 * Asks the player whether a unit should really be deleted and passes the answer to the
 * ConfirmReplace that opened the window. Initialization stores that object as a handle and fills
 * in the text and picture. Confirming runs DeleteUnit and then CloseWindowAfterDelete, while the
 * no and close buttons both end in CloseWindow, which also reports the denial to Replace. Each
 * exit resolves the handle again and skips a target that is gone.
 */
#include "input/warning_delete_window.h"

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "engine/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "input/confirm_replace.h"
#include "input/confirm_replace_panel.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

void WarningDeleteWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("messageLabel", messageLabel);
  v.Field("deleteLabel", deleteLabel);
  v.Field("noLabel", noLabel);
  v.Field("sprite", sprite);
  v.Field("deleteBttn", deleteBttn);
  v.Field("noBttn", noBttn);
  v.Field("closeBttn", closeBttn);
}

void WarningDeleteWindow::Awake() {
  // A missing object is skipped, and an object without a Button gets one, so the template need not
  // carry the component.
  auto bind = [](eng::GameObject* go, std::function<void()> fn) {
    if (!go) return;
    auto* button = go->GetComponent<eng::ui::Button>();
    if (!button) button = go->AddComponent<eng::ui::Button>();
    button->onClick.Add(std::move(fn));
  };
  bind(deleteBttn, [this] { DeleteUnit(); });
  bind(noBttn, [this] { NotDeleteUnit(); });
  bind(closeBttn, [this] { CloseWindow(); });
}

void WarningDeleteWindow::Start() {
  if (titleLabel) titleLabel->setText(Text("flash:1382952379893"));
  if (deleteLabel) deleteLabel->setText(Text("flash:1382952379774"));
  if (noLabel) noLabel->setText(Text("flash:1396963190624"));
}

// A wide 240 x 60 source gives 120 x 30, and a small 30 x 60 one grows to 60 x 120. An empty size
// returns the full square, which also keeps zero out of the divisions.
eng::Vec2 WarningDeleteWindow::FitPicture(float w, float h) {
  if (w <= 0 || h <= 0) return {kPictureSide, kPictureSide};
  if (h > w) return {kPictureSide * w / h, kPictureSide};
  return {kPictureSide, kPictureSide * h / w};
}

void WarningDeleteWindow::Initialization(ConfirmReplace* button, const std::string& unitName,
                                         const std::string& incomeSprite) {
  panel = button;
  if (messageLabel) messageLabel->setText(Locale::e_(Text("flash:1382952379968"), {unitName}));
  if (!incomeSprite.empty() && sprite) {
    const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
    if (const SpriteAsset* asset = sprites ? sprites->GetSprite(incomeSprite) : nullptr) {
      asset->ApplyTo(*sprite);
      sprite->MakePixelPerfect();
      const eng::Vec2 size = FitPicture(sprite->width(), sprite->height());
      sprite->setWidth(size.x);
      sprite->setHeight(size.y);
    }
  }
  Invoke("InvokedDisableCamera", 0.1, [this] { InvokedDisableCamera(); });
}

void WarningDeleteWindow::InvokedDisableCamera() {
  if (App* app = App::instance()) app->EnableDisableCamera(true);
}

void WarningDeleteWindow::DeleteUnit() {
  ConfirmReplace* button = panel.get();
  if (Replace* rep = button ? button->replace.get() : nullptr) rep->isDuplicated = false;
  if (button) button->DeleteUnit();
  CloseWindowAfterDelete();
}

// Leaves through Window::CloseWindow and not the override, because the override would call
// DeniedConfirmReplace after the unit was deleted. The handle is resolved anew since DeleteUnit
// has run in between.
void WarningDeleteWindow::CloseWindowAfterDelete() {
  ConfirmReplace* button = panel.get();
  if (Replace* rep = button ? button->replace.get() : nullptr) rep->isDuplicated = false;
  HudOn();
  ConfirmReplace::MovetToDefaultPosition();
  Window::CloseWindow();
}

void WarningDeleteWindow::CloseWindow() {
  ConfirmReplace* button = panel.get();
  if (Replace* rep = button ? button->replace.get() : nullptr) {
    rep->isDuplicated = false;
    rep->DeniedConfirmReplace(true);
  }
  HudOn();
  ConfirmReplace::MovetToDefaultPosition();
  Window::CloseWindow();
}

void WarningDeleteWindow::OnShown() {
  Window::OnShown();
  PlaySound(kOpenSound);
  PopIn();
  AddToOpenWindows();
}

void WarningDeleteWindow::OnHidden() {
  // The count still includes this window, so 1 means that no other is open. Removing it first
  // would make one remaining window look like the last.
  if (OpenWindowCount() <= 1) SwitchCamera(false);
  RemoveFromOpenWindows();
}

void RegisterPlacementComponents() {
  eng::ComponentTypes::Register<Replace>();
  eng::ComponentTypes::Register<ConfirmReplace>();
  eng::ComponentTypes::Register<ConfirmReplacePanel>();
  eng::ComponentTypes::Register<WarningDeleteWindow>();
}

}  // namespace sky
