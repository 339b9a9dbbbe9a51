#pragma once
// MegaFieldWindowOld: the former planting window of mega fields, the planting window with scroll
// arrows over a longer row and a taller tip. No getter opens it; a window template may carry it.
#include "farming/product_field_window.h"

namespace sky {

class MegaFieldWindowOld : public ProductFieldWindow {
  SKY_COMPONENT(MegaFieldWindowOld)
 public:
  eng::Handle<eng::GameObject> leftArrow, rightArrow;

  MegaFieldWindowOld();
  using ProductFieldWindow::Initialization;
  void Initialization() override;
  void UpdateScrollArrows(float value);

  void Awake() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
