/*
 * Shares the look and behaviour of the unit windows that list materials: the frame, the spacing of
 * rows, closing by drag, and the steps on showing and hiding. OnShown and OnHidden mirror each
 * other, entering the window among the open ones and taking it out again.
 */
#include "units/unit_window_look.h"

#include <cmath>

#include "engine/device.h"
#include "engine/tween/tween.h"
#include "engine/ui/widget.h"
#include "engine/ui/label.h"
#include "shop/shop_look.h"
#include "stock/stock.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/unit.h"

namespace sky {

MaterialsFrame BuildMaterialsFrame(Window* window, int depth, std::function<void()> close) {
  eng::GameObject* root = window->gameObject();
  MaterialsFrame frame;
  // One depth below the plate, so the blocker lies behind the window's own parts.
  shop_look::Blocker(root, depth - 1);
  shop_look::Plate("Background", root, {0, 0, 0}, "WindowBg", 700, 640, depth);
  shop_look::Plate("TitleBar", root, {0, 300, 0}, "TitleBar", 460, 70, depth + 2);
  frame.title = shop_look::Text("Title", root, {0, 300, 0}, 440, 30, depth + 4);
  frame.caption = shop_look::Text("Level", root, {0, 240, 0}, 600, 24, depth + 4);
  shop_look::Button("CloseButton", root, {320, 300, 0}, "RedBttnSliced", 64, 64, depth + 6, std::move(close))
      ->GetComponentInChildren<eng::ui::Label>()
      ->setText("X");
  window->grid = shop_look::Node("Grid", root, {0, 20, 0});
  return frame;
}

void CentreRows(const std::vector<eng::GameObject*>& rows) {
  // Rows are 170 apart and centred on 0: three stand at -170, 0 and 170, two at -85 and 85. The
  // size becomes a float before 1 is subtracted, so an empty list does not wrap around.
  const float start = -(static_cast<float>(rows.size()) - 1) * 85.f;
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->setLocalPosition({start + i * 170.f, 0, 0});
}

DragToClose* DragToClose::Add(eng::GameObject* target, Window* w, eng::Vec2 d) {
  auto* c = target->AddComponent<DragToClose>();
  c->window = w;
  c->delta = d;
  return c;
}

void DragToClose::OnDrag(eng::Vec2 pixels) {
  // The drag in screen pixels, against the thresholds turned into pixels.
  total_.x += std::abs(pixels.x);
  total_.y += std::abs(pixels.y);
  const float w = static_cast<float>(eng::Device::ScreenWidth()), h = static_cast<float>(eng::Device::ScreenHeight());
  // The thresholds are fractions of the screen: 0.1 across a width of 1000 means 100 pixels.
  // Reaching either axis is enough, and movement back and forth adds up.
  if (total_.x < delta.x * w && total_.y < delta.y * h) return;
  // Cleared before the permission check, so a refused drag must cover the whole distance again.
  total_ = {0, 0};
  if (allowed && !allowed()) return;
  if (auto* win = dynamic_cast<Window*>(window.get()); win && win->isShown()) win->CloseWindow();
}

void MaterialsWindow::OnShown() {
  window_services::PlaySound(kOpenSound);
  Window::OnShown();
  PopIn();
  AddToOpenWindows();
}

void MaterialsWindow::OnHidden() {
  // Unsubscribes first, so that no stock update arrives while the rows are being dropped.
  Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
  Window::OnHidden();
  ForgetRows();
  ClearObjects();
  // Comes before the removal below, because the check for being the only open window needs this
  // one still counted.
  Unit::UnfocusPicked(unfocusOnlyWhenAlone);
  RemoveFromOpenWindows();
  RestoreLastWindowScale();
}

void RestoreLastWindowScale() { window_services::RegrowLastOpenWindow(); }

}  // namespace sky
