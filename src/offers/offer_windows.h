#pragma once
// The windows the offer icons open, reached through the window registry.
#include "offers/bigsale_window.h"
#include "offers/building_sale_window.h"
#include "offers/cross_promo_reward_window.h"
#include "offers/premium_sale_window.h"
#include "offers/promo_window.h"
#include "offers/sales_sets_window.h"
#include "offers/sales_window.h"

namespace sky {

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
