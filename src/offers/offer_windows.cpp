/*
 * Gives the rest of the program typed access to the offer windows and registers their component
 * classes with the engine. Each accessor asks the window manager by name at the moment of the
 * call, so no pointer is kept between calls.
 */
#include "offers/offer_windows.h"

#include "offers/character_panels.h"
#include "ui/window_manager.h"

namespace sky {

namespace offer_windows {
namespace {
// Name and T must belong together: the name selects the window and T is the type it is handed out
// as. The result is null while there is no window manager, so callers test it before use.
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

// A new offer window or card class needs its own line here; the character panels' classes are
// added by their own function.
void RegisterOfferWindowComponents() {
  eng::ComponentTypes::Register<PromoWindow>();
  eng::ComponentTypes::Register<UIPromoItem>();
  eng::ComponentTypes::Register<PromoDrag>();
  RegisterCharacterPanelComponents();
  eng::ComponentTypes::Register<PremiumSaleWindow>();
  eng::ComponentTypes::Register<BuildingSaleWindow>();
  eng::ComponentTypes::Register<CrossPromoRewardWindow>();
  eng::ComponentTypes::Register<CrosspromoItem>();
  eng::ComponentTypes::Register<BigsaleWindow>();
  eng::ComponentTypes::Register<BigsaleItem>();
  eng::ComponentTypes::Register<SalesWindow>();
  eng::ComponentTypes::Register<SalesPage>();
  eng::ComponentTypes::Register<SalesPageItem>();
  eng::ComponentTypes::Register<SalesSetsWindow>();
  eng::ComponentTypes::Register<SalesSetsItem>();
  eng::ComponentTypes::Register<SalesSetsDecorItem>();
}

}  // namespace sky
