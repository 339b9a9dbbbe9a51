#pragma once
// SaleTipsFactory: the offer tips. Once the hints root has passed its first frames, a new offer in
// the HUD's offer strip gets a short-lived arrow with the caption "flash:1382952379743".
#include "engine/object.h"
#include "ui/top_panel.h"

namespace sky {

class TipsController;

class SaleTipsFactory {
 public:
  static constexpr const char* kCaptionKey = "flash:1382952379743";
  static constexpr float kItemSide = 83;  // an offer item without a widget

  explicit SaleTipsFactory(TipsController* root) : root_(root) {}
  void Handle(const TopPanel::SaleEventArg& args);

 private:
  eng::Handle<TipsController> root_;
};

}  // namespace sky
