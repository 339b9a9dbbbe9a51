#include "trade/ship_window.h"

#include "core/app.h"
#include "production/production_ui.h"
#include "stock/stock.h"

namespace sky {

void ShipWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("capacityLabel", capacityLabel);
  v.Field("closeButton", closeButton);
}

void ShipWindow::Awake() { production_ui::OnButton(closeButton.get(), [this] { CloseWindow(); }); }

void ShipWindow::OnShown() {
  Window::OnShown();
  window_services::PlaySound(kOpenSound);
  AddToOpenWindows();
  PopIn();
}

void ShipWindow::Initialization(bool shine) {
  lastShine = shine;
  ++initializations;
  production_ui::SetText(titleLabel.get(), window_services::Text("storage:816:title"));
  const Stock* stock = Stock::instance();
  production_ui::SetText(capacityLabel.get(), stock ? std::to_string(stock->shipValue) + "/" + std::to_string(stock->shipLimit)
                                                    : std::string("0/0"));
}

}  // namespace sky
