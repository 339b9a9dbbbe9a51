#include "offers/offer_windows.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "offers/character_panels.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

void OfferWindowStandIn::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("messageLabel", messageLabel);
  v.Field("okButton", okButton);
}

void OfferWindowStandIn::Awake() {
  if (!okButton) return;
  auto* button = okButton->GetComponent<eng::ui::Button>();
  if (!button) button = okButton->AddComponent<eng::ui::Button>();
  button->onClick.Add([this] { CloseWindow(); });
}

void OfferWindowStandIn::Show(const std::string& sid, const std::string& section) {
  shownSid = sid;
  shownSection = section;
  const boost::json::value* data = App::GetJsonData(section);
  const boost::json::value* entry = data ? eng::json::find(*data, sid) : nullptr;
  const std::string title = entry ? eng::json::getString(*entry, "title") : "";
  if (titleLabel) titleLabel->setText(title.empty() ? sid : Text(title));
  if (messageLabel) messageLabel->setText(section + " " + sid);
}

void OfferWindowStandIn::OnShown() {
  PlaySound(kOpenSound);
  SwitchCamera(true);
  PopIn();
  Window::OnShown();
  AddToOpenWindows();
}

void OfferWindowStandIn::OnHidden() { RemoveFromOpenWindows(); }

namespace offer_windows {
namespace {
template <class T>
T* typed(const char* name) {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<T>(name) : nullptr;
}
}  // namespace
PromoWindow* promoWindow() { return typed<PromoWindow>("PromoWindow"); }
PremiumSaleWindow* premiumsaleWindow() { return typed<PremiumSaleWindow>("PremiumSaleWindow"); }
BuildingSaleWindow* buildingSaleWindow() { return typed<BuildingSaleWindow>("BuildingSaleWindow"); }
CrossPromoRewardWindow* crossPromoRewardWindow() { return typed<CrossPromoRewardWindow>("CrossPromoRewardWindow"); }
BigsaleWindow* bigsaleWindow() { return typed<BigsaleWindow>("BigsaleWindow"); }
SalesWindow* salesWindow() { return typed<SalesWindow>("SalesWindow"); }
SalesSetsWindow* salesSetsWindow() { return typed<SalesSetsWindow>("SalesSetsWindow"); }
}  // namespace offer_windows

void RegisterOfferWindowComponents() {
  eng::ComponentTypes::Register<OfferWindowStandIn>();
  eng::ComponentTypes::Register<PromoWindow>();
  eng::ComponentTypes::Register<UIPromoItem>();
  eng::ComponentTypes::Register<PromoDrag>();
  RegisterCharacterPanelComponents();
  eng::ComponentTypes::Register<PremiumSaleWindow>();
  eng::ComponentTypes::Register<BuildingSaleWindow>();
  eng::ComponentTypes::Register<CrossPromoRewardWindow>();
  eng::ComponentTypes::Register<BigsaleWindow>();
  eng::ComponentTypes::Register<SalesWindow>();
  eng::ComponentTypes::Register<SalesPage>();
  eng::ComponentTypes::Register<SalesPageItem>();
  eng::ComponentTypes::Register<SalesSetsWindow>();
  eng::ComponentTypes::Register<SalesSetsItem>();
  eng::ComponentTypes::Register<SalesSetsDecorItem>();
}

}  // namespace sky
