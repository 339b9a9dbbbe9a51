/*
 * Fills and runs a window selling one offer from the "actions" data. Initialize looks the offer up
 * by saleId, copies its entry into saleData, and derives the price item, goods texts, character
 * picture and seconds left from that copy. It then starts the Check routine, which counts leftTime
 * down once a second and closes the window at zero. Initialize can run again for another offer,
 * since it stops the previous countdown first. OnHidden gives back the big picture and stops the
 * countdown, so a later showing needs Initialize again.
 */
#include "offers/premium_sale_window.h"

#include <boost/json.hpp>

#include <algorithm>
#include <map>

#include "core/app.h"
#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/offer_cards.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

// The match is exact and case-sensitive. An empty optional (unknown name) and 0 (known, shown at
// its own size) are different answers, so callers must test the optional before its value.
std::optional<int> PremiumSaleWindow::CharacterHeight(std::string_view name) {
  // Built once, on the first call. The keys are views of string literals, which live as long as
  // the program, so the map can hold them without copies.
  static const std::map<std::string_view, int> kHeights = [] {
    const std::pair<int, std::vector<std::string_view>> rows[] = {
        {442, {"white_mag", "confetionary_prem"}},
        {439, {"korol"}},
        {421, {"dancer_couple"}},
        {420, {"reindeer"}},
        {418, {"royal_governor"}},
        {417, {"fury_tradeswoman"}},
        {412, {"furi_witch_sprite"}},
        {409, {"fury_on_camel"}},
        {392, {"LU_BS_Furrie_and_big_ice_cream0"}},
        {385, {"springflowers_furries"}},
        {377, {"ice_dragon"}},
        {375, {"astronom", "Autumn_furi0"}},
        {371, {"fury_master"}},
        {370, {"fury_romantic", "furri_zues", "marlow_pirate", "frog", "pink_dragon"}},
        {368, {"majornaya", "flower_comp"}},
        {366, {"alarm_clock"}},
        {364, {"stilyaga", "harry_furrer_bs"}},
        {360, {"bard_furry"}},
        {358, {"fairy_princess", "cloud_alpaca"}},
        {354, {"furi_New_Year_dress", "furry_on_grifone_prem", "jackal_mini"}},
        {351, {"FuriTuzemeSpear"}},
        {348, {"furi-miner-shop"}},
        {346, {"successful_trades"}},
        {343, {"edinorog_prem"}},
        {342, {"furies_and_present", "Fury-captain"}},
        {341, {"furry_flower_new"}},
        {335, {"Icy_princess"}},
        {317, {"Fury_carpenter"}},
        {306, {"unit_other_dracon"}},
        {303, {"prem_witch_1"}},
        {300, {"moon_cat"}},
        {0, {"sumkiview"}},
    };
    std::map<std::string_view, int> out;
    // emplace keeps the first entry for a key, so a name put in two rows would get the height of
    // the upper row.
    for (const auto& [height, names] : rows)
      for (std::string_view n : names) out.emplace(n, height);
    return out;
  }();
  const auto it = kHeights.find(name);
  if (it == kHeights.end()) return std::nullopt;
  return it->second;
}

// The strings are the keys handed to the visitor and follow the members' spelling, "persSrite"
// included. State filled at run time, such as saleId, items and leftTime, is not visited.
void PremiumSaleWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("buyedItem", buyedItem);
  v.Field("leftTimeLabel", leftTimeLabel);
  v.Field("titleWindowLabel", titleWindowLabel);
  v.Field("titleDecorLabel", titleDecorLabel);
  v.Field("descriptionDecorLabel", descriptionDecorLabel);
  v.Field("timeLabel", timeLabel);
  v.Field("buyButtonLabel", buyButtonLabel);
  v.Field("persSrite", persSrite);
  v.Field("buttonSprite", buttonSprite);
  v.Field("buyButton", buyButton);
  v.Field("closeButton", closeButton);
}

void PremiumSaleWindow::Awake() {
  if (buyedItem) buyedItem->SetActive(false);
  offer_cards::Bind(buyButton, [this] {
    PlaySound(kCloseSound);
    BuyAction();
  });
  offer_cards::Bind(closeButton, [this] { CloseWindow(); });
}

void PremiumSaleWindow::Initialize(const std::string& saleId_) {
  saleId = saleId_;
  const json::value* actions = App::GetJsonData("actions");
  const json::value* entry = actions ? eng::json::find(*actions, saleId) : nullptr;
  if (!entry || !entry->is_object())
    eng::log::error("PremiumSaleWindow: the configuration has no offer " + eng::log::cut(saleId));
  // With an unknown offer an empty object stands in, so the lookups below find no price, goods or
  // image and take their fallbacks instead of reading a null entry.
  saleData = entry && entry->is_object() ? *entry : json::value(json::object());
  // The old countdown shares leftTime with the new one; left running, the two would take off two
  // seconds for each one that passes.
  StopCoroutine(check_);

  leftTime = offer_cards::ActionSecondsLeft(saleId, false, "PremiumSaleWindow");
  if (leftTimeLabel) {
    // Alignment is chosen here only; Check later changes the text but not the alignment. For
    // example, 100000 seconds is centred and 93599 is left-aligned.
    leftTimeLabel->setAlignment(leftTime >= kCentredFrom ? eng::ui::Alignment::Center : eng::ui::Alignment::Left);
    leftTimeLabel->setText(TimeConverter::timeToDays(leftTime));
  }
  offer_cards::SetText(titleWindowLabel, Text(kTitleKey));
  offer_cards::SetText(timeLabel, Text(kTimeKey));

  const json::value* tier = eng::json::path(saleData, {"price", "Android"});
  // A missing or null Android price becomes an empty tier. The item must exist before the next
  // line, which asks it for the price text.
  iapItem = std::make_unique<PromoIAPItem>(saleId, tier && !tier->is_null() ? eng::json::asString(*tier) : "");
  offer_cards::SetText(buyButtonLabel, PromoIAPItem::ButtonPriceText(iapItem->GetPriceText()));

  items = offer_cards::GoodsOf(eng::json::find(saleData, "items"), "PremiumSaleWindow: the offer " + eng::log::cut(saleId));
  if (!items.empty()) {
    // The last good names the offer: with goods (10, 5) and (200, 1), the title and description
    // are those of 200. back() needs the check for an empty list above.
    const int main = items.back().first;
    offer_cards::SetText(titleDecorLabel, offer_cards::StorageTitle(main));
    offer_cards::SetText(descriptionDecorLabel, offer_cards::StorageDescription(main));
  } else {
    eng::log::error("PremiumSaleWindow: the offer " + eng::log::cut(saleId) + " lists no goods");
    offer_cards::SetText(titleDecorLabel, "");
    offer_cards::SetText(descriptionDecorLabel, "");
  }

  const json::value* image = eng::json::find(saleData, "image");
  std::string name = image && !image->is_null() ? eng::json::asString(*image) : "";
  if (name.empty()) name = kDefaultPicture;
  // An unlisted name is only logged and leaves the picture widget as it was. A missing image falls
  // back to "marlow_pirate", which the table gives 370, so the call becomes (name, 1, 370);
  // "sumkiview" gives (name, 0, 0).
  if (const std::optional<int> height = CharacterHeight(name))
    SetCharackterSprite(name, *height ? 1 : 0, *height);
  else
    eng::log::warning("PremiumSaleWindow: no character picture " + eng::log::cut(name));

  check_ = StartCoroutine(Check(), "Check");
}

// Passing 0 for both width and height asks for the picture's own size. A non-zero width merely
// selects sizing by height, and its amount is not used.
void PremiumSaleWindow::SetCharackterSprite(const std::string& spriteName, int width, int height) {
  loadedSprite = kPictureFolder + spriteName;
  // The ratio follows the height: only the height of (width, height) takes effect.
  const bool sized = width != 0 || height != 0;
  offer_cards::ShowBigPicture(persSrite, loadedSprite,
                              sized ? offer_cards::BigPictureSize::ByHeight : offer_cards::BigPictureSize::Own,
                              float(height));
}

// Takes off the second before showing it: from 3 the label reads 2, 1, 0, each for a second, and
// then the window closes. A time of zero or less skips the loop and closes without a wait.
eng::Routine PremiumSaleWindow::Check() {
  while (leftTime > 0) {
    --leftTime;
    offer_cards::SetText(leftTimeLabel, TimeConverter::timeToDays(leftTime));
    co_await eng::Wait(1);
  }
  CloseWindow();
}

// The window keeps ownership of iapItem and lends a raw pointer; the next Initialize replaces the
// object.
void PremiumSaleWindow::BuyAction() { offer_cards::BuyOnline(iapItem.get()); }

void PremiumSaleWindow::CloseWindow() { Window::CloseWindow(); }

void PremiumSaleWindow::MakeFlyElement(int sid) { offer_cards::FlyIcon(buyedItem, sid, kFlyFirstWait); }

void PremiumSaleWindow::OnShown() {
  PlaySound(kOpenSound);
  Window::OnShown();
  PopIn();
  SwitchCamera(true);
  AddToOpenWindows();
}

// Undoes what Initialize and OnShown set up. The picture goes back through the same widget that
// ShowBigPicture was given.
void PremiumSaleWindow::OnHidden() {
  offer_cards::ReleaseBigPicture(persSrite);
  loadedSprite.clear();
  // Hiding can come while the window is still scaled below full size; resetting it keeps that size
  // from carrying over to the next showing.
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  StopCoroutine(check_);
  Window::OnHidden();
  RemoveFromOpenWindows();
}

}  // namespace sky
