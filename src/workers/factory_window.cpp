/*
 * Fills the den's window from the picked den and the player's worker lists. Awake wires the button
 * and the closing gestures once; each showing registers the window, hides the interface and
 * refills the contents, and OnHidden undoes the first two.
 */
#include "workers/factory_window.h"

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/purchase_window.h"
#include "production/production_ui.h"
#include "save/user_controller.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "units/unit_window_look.h"
#include "workers/factory.h"
#include "workers/worker_controller.h"

namespace sky {

using namespace window_services;

void FactoryWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("homeSprite", homeSprite);
  v.Field("titleLabel", titleLabel);
  v.Field("furryCountLabel", furryCountLabel);
  v.Field("buttonLabel", buttonLabel);
  v.Field("button", button);
  v.Field("delta", delta);
}

void FactoryWindow::Awake() {
  production_ui::OnButton(button.get(), [this] { PickResource(); });
  // A tap anywhere else on the window closes it, and so does a drag.
  production_ui::OnButton(gameObject(), [this] { CloseWindow(); });
  DragToClose::Add(gameObject(), this, delta);
}

void FactoryWindow::Start() { production_ui::SetText(buttonLabel.get(), Text("flash:1449658818150")); }

void FactoryWindow::Initialization() {
  Factory* den = PickedOf<Factory>();
  // With no den picked, the labels and the picture keep their last contents.
  if (!den) return;
  const boost::json::value* entry = den->StorageEntry();
  production_ui::SetText(titleLabel.get(), entry ? Text(eng::json::getString(*entry, "title")) : den->unitName);
  UserController* uc = UserController::instance();
  const int total = uc ? uc->furryNumber : 0;
  const int free = uc ? static_cast<int>(uc->freeFurry.size()) : 0;
  // Busy over all: with 5 workers and 2 of them free this reads "3/5", and without a
  // UserController "0/0".
  production_ui::SetText(furryCountLabel.get(), std::to_string(total - free) + "/" + std::to_string(total));
  if (eng::ui::Sprite* s = homeSprite.get())
    if (SpriteRenderer* look = den->sprite()) {
      // The picture copies the den's current sprite, so it follows the stage look.
      s->setAtlas("");
      s->setSpriteName(look->sprite);
      s->setType(eng::ui::SpriteType::Simple);
      MaterialSpriteManager::MakeSpritePerfectBigger(s, kPictureWidth, kPictureHeight);
    }
}

// Closes the window only when it can point at a free worker; the purchase branch leaves it open.
void FactoryWindow::PickResource() {
  WorkerController* workers = WorkerController::Instance();
  if (workers->GetFreeFurry()) {
    workers->ShowFreeFurryArrow();
    CloseWindow();
    return;
  }
  PurchaseWindow::instance()->Initialization("furry", Text("flash:1382952379828"), "");
}

void FactoryWindow::OnShown() {
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(false);
  PlaySound(kOpenSound);
  PopIn();
  AddToOpenWindows();
  Initialization();
}

void FactoryWindow::OnHidden() {
  Window::OnHidden();
  // A window hidden while still scaled down, as in the middle of a pop, would otherwise keep that
  // size.
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  RemoveFromOpenWindows();
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
}

}  // namespace sky
