/*
 * Builds and fills a window that shows the picked storehouse's picture, level and energy, with a
 * button leading to its construction window. Awake lays out the widgets once, and Initialization
 * then copies the unit's current values into them, so later changes need another Initialization.
 * OnShown and OnHidden work as a pair around the interface switch and the list of open windows.
 * The shine is started by Initialization and ended by an upgrade click or by hiding.
 */
#include "units/storehouse_window.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "shop/shop_look.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/storehouse.h"
#include "units/unit_window_look.h"

namespace sky {

using namespace window_services;
namespace json = boost::json;

namespace {
// Base depth: the widgets are stacked by offsets from it, from the blocker at 129 to the close
// button at 136.
constexpr int kStorehouseWindowDepth = 130;
}

Storehouse* StorehouseWindow::PickedStorehouse() { return PickedOf<Storehouse>(); }

void StorehouseWindow::Awake() {
  // The upgrade button doubles as the mark that the look exists, so a window that already has one
  // is not built twice.
  if (!buttonUpgrade) BuildLook();
}

void StorehouseWindow::BuildLook() {
  eng::GameObject* root = gameObject();
  // A tap beside the window closes it.
  eng::GameObject* blocker =
      shop_look::Button("Blocker", root, {0, 0, 0}, "", 2000, 3000, kStorehouseWindowDepth - 1, [this] { OnClick(); });
  eng::GameObject* back = shop_look::Plate("Background", root, {0, 0, 0}, "WindowBg", 600, 520, kStorehouseWindowDepth)->gameObject();
  // Gives the window body a hit area of its own, one depth above the blocker whose tap closes the
  // window.
  back->AddComponent<eng::ui::WidgetCollider>();
  // A drag over the window closes it too.
  for (eng::GameObject* g : {blocker, back}) DragToClose::Add(g, this, delta);
  shop_look::Plate("TitleBar", root, {0, 240, 0}, "TitleBar", 420, 70, kStorehouseWindowDepth + 2);
  productUnitName = shop_look::Text("Title", root, {0, 240, 0}, 400, 30, kStorehouseWindowDepth + 4);
  shop_look::Button("CloseButton", root, {280, 240, 0}, "RedBttnSliced", 64, 64, kStorehouseWindowDepth + 6, [this] { CancelClick(); })
      ->GetComponentInChildren<eng::ui::Label>()
      ->setText("X");
  shop_look::Plate("Frame", root, {-150, 60, 0}, "PictureFrame", 200, 200, kStorehouseWindowDepth + 1);
  unitSprite = shop_look::Plate("Picture", root, {-150, 60, 0}, "PictureFrame", 180, 180, kStorehouseWindowDepth + 2);
  levelLabel = shop_look::Text("Level", root, {120, 120, 0}, 260, 26, kStorehouseWindowDepth + 4);
  shop_look::Plate("BarBack", root, {120, 40, 0}, "GreyBttnSliced", 260, 40, kStorehouseWindowDepth + 2);
  // Same place and size as "BarBack" but one depth higher, so the grey back shows wherever the
  // green bar is not filled.
  progressBar = shop_look::Plate("Bar", root, {120, 40, 0}, "GreenBttnSliced", 260, 40, kStorehouseWindowDepth + 3);
  progressBar->setType(eng::ui::SpriteType::Filled);
  progressBar->setFillDirection(eng::ui::FillDirection::Horizontal);
  progressLabel = shop_look::Text("Fill", root, {120, 40, 0}, 240, 24, kStorehouseWindowDepth + 5);
  eng::ui::Label* caption = nullptr;
  buttonUpgrade = shop_look::Button("UpgradeButton", root, {0, -170, 0}, "YellowBttn50", 280, 84, kStorehouseWindowDepth + 4,
                                    [this] { UpgradeClick(); }, &caption);
  upgradeLabel = caption;
  // As a child of the button it is hidden and scaled together with it. It is larger, 310 by 110
  // against 280 by 84, and one depth lower, so it shows as a rim around the button.
  upgradeButtonParticles =
      shop_look::Plate("Particles", buttonUpgrade.get(), {0, 0, 0}, "YellowBttnSliced", 310, 110, kStorehouseWindowDepth + 3)
          ->gameObject();
  upgradeButtonParticles->SetActive(false);
}

void StorehouseWindow::Initialization(const json::value& data) {
  // A JSON true asks for the shine; false or a value of another type does not.
  Initialization(data, data.is_bool() && data.as_bool());
}

void StorehouseWindow::Initialization(const json::value&, bool needButonShine) {
  if (upgradeLabel) upgradeLabel->setText(Text("flash:1393580216438"));
  Storehouse* unit = PickedStorehouse();
  if (!unit) return;
  if (eng::ui::Sprite* s = unitSprite.get())
    if (SpriteRenderer* look = unit->sprite()) {
      // The picture copies the sprite the building shows in the world at this moment.
      s->setAtlas("");
      s->setSpriteName(look->sprite);
      s->setType(eng::ui::SpriteType::Simple);
    }
  if (productUnitName) productUnitName->setText(unit->unitName);
  if (levelLabel) levelLabel->setText(Text("flash:1382952380233") + " " + std::to_string(unit->unitLevel));
  // With 30 held of 120 the label reads "30/120" and the bar below is filled to 0.25.
  if (progressLabel)
    progressLabel->setText(std::to_string(unit->fantasyInStorehouse) + "/" + std::to_string(unit->capacity));
  // An empty store of capacity 0 shows an empty bar rather than a division by zero.
  if (progressBar)
    progressBar->setFillAmount(unit->capacity > 0 ? static_cast<float>(unit->fantasyInStorehouse) / unit->capacity : 0);
  // At the top level there is nothing left to upgrade to, so the button goes away.
  if (buttonUpgrade) buttonUpgrade->SetActive(unit->unitLevel < unit->maxLevel);
  if (upgradeButtonParticles) upgradeButtonParticles->SetActive(needButonShine);
  shining = needButonShine;
  if (shining && buttonUpgrade)
    eng::Tweens::PunchScale(buttonUpgrade.get(), {0.1f, 0.1f, 0}, 1).ease(eng::Ease::OutElastic).owner(this);
}

void StorehouseWindow::StopShine() {
  // Both the upgrade click and OnHidden come here, so a repeated call must do no harm.
  if (upgradeButtonParticles && upgradeButtonParticles->activeSelf()) upgradeButtonParticles->SetActive(false);
  shining = false;
}

void StorehouseWindow::UpgradeClick() {
  StopShine();
  // A storehouse without construction levels has no upgrade to show.
  if (Storehouse* unit = PickedStorehouse(); unit && unit->Devel()) unit->OpenConstructWindow();
}

void StorehouseWindow::OnClick() { CloseWindow(); }

void StorehouseWindow::CancelClick() { Disable(); }

void StorehouseWindow::OnShown() {
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(false);
  PlaySound(kOpenSound);
  PopIn();
  // While this entry stands, Storehouse::OpenUpgrade does nothing, because it requires an empty
  // list.
  AddToOpenWindows();
}

void StorehouseWindow::OnHidden() {
  // A window hidden below full scale is set back to 1, so the next opening does not inherit the
  // smaller size.
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  StopShine();
  Window::OnHidden();
  RemoveFromOpenWindows();
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
}

}  // namespace sky
