#pragma once
// The windows the offer icons open. Those whose features have not landed are stand-ins (their
// features complete each class in place): each shows the offer's title and id with one OK button,
// and keeps what it was opened with.
#include <string>

#include "offers/building_sale_window.h"
#include "offers/premium_sale_window.h"
#include "offers/promo_window.h"
#include "offers/sales_sets_window.h"
#include "offers/sales_window.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
}

namespace sky {

class OfferWindowStandIn : public Window {
  SKY_COMPONENT(OfferWindowStandIn)

 public:
  static constexpr const char* kOkKey = "flash:1382952380298";

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* messageLabel = nullptr;
  eng::GameObject* okButton = nullptr;
  // What the window was last opened with: the offer id and its section.
  std::string shownSid, shownSection;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  // Fills the labels from SECTION's entry SID ("title" when it has one, else the id).
  void Show(const std::string& sid, const std::string& section);
  void OnShown() override;
  void OnHidden() override;
};

class CrossPromoRewardWindow : public OfferWindowStandIn {
  SKY_COMPONENT(CrossPromoRewardWindow)

 public:
  void Initialization(const std::string& saleId) { Show(saleId, "actions"); }
};

class BigsaleWindow : public OfferWindowStandIn {
  SKY_COMPONENT(BigsaleWindow)

 public:
  void Initialization(const std::string& saleId) { Show(saleId, "bigsale"); }
};

// The registry's typed getters of these windows (null where the scene has no such template).
namespace offer_windows {
PromoWindow* promoWindow();
PremiumSaleWindow* premiumsaleWindow();
BuildingSaleWindow* buildingSaleWindow();
CrossPromoRewardWindow* crossPromoRewardWindow();
BigsaleWindow* bigsaleWindow();
SalesWindow* salesWindow();
SalesSetsWindow* salesSetsWindow();
}  // namespace offer_windows

void RegisterOfferWindowComponents();

}  // namespace sky
