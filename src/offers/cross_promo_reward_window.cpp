/*
 * Shows an offer that rewards the player for opening another game, and a simpler card that only
 * opens an address. Initialization reads the offer from the "actions" configuration, fills the
 * widgets and starts Check, which closes the window when the end time is reached. The go button
 * leads through GoButtonPress to GoToGame, which opens the address, pays the goods, reports the
 * offer to SalesManager, flies the icons and closes. The picture is loaded in Initialization but
 * released in OnHidden, so Initialization has to run again before another showing.
 */
#include "offers/cross_promo_reward_window.h"

#include <boost/json.hpp>

#include <algorithm>
#include <map>

#include "core/app.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/url_opener.h"
#include "engine/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/offer_cards.h"
#include "offers/sales_item.h"
#include "offers/sales_manager.h"
#include "stock/stock.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

std::int64_t serverClockNow() {
  const UnixTime* clock = UnixTime::instance();
  return clock ? clock->GetNowTime() : 0;
}

}  // namespace

std::string CrossPromoRewardWindow::PictureOf(const std::string& image, const std::string& language) {
  const std::string plain = kPictureFolder + image;
  // Every language but "ru" takes the "_eng" picture: "de" looks for the image name followed by
  // "_eng".
  const std::string localised = plain + (language == "ru" ? "_ru" : "_eng");
  // Names from the configuration are only looked up in the built-in index.
  if (eng::Resources::IsValidPath(localised) && eng::Resources::Exists(localised)) return localised;
  // The plain name is returned unchecked; a failed load shows up in the result of ShowBigPicture.
  return plain;
}

void CrossPromoRewardWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("title", title);
  v.Field("description", description);
  v.Field("leftTimeDescription", leftTimeDescription);
  v.Field("leftTimeLabel", leftTimeLabel);
  v.Field("leftTimePanel", leftTimePanel);
  v.Field("goButtonLabel", goButtonLabel);
  v.Field("buyedItem", buyedItem);
  v.Field("rewardSprite", rewardSprite);
  v.Field("backSprite", backSprite);
  v.Field("rewardCount", rewardCount);
  v.Field("goButton", goButton);
  v.Field("closeButton", closeButton);
}

void CrossPromoRewardWindow::Awake() {
  // buyedItem stays hidden in the window itself; MakeFlyElement hands it to FlyIcon for the flying
  // icons.
  if (buyedItem) buyedItem->SetActive(false);
  offer_cards::Bind(goButton, [this] { GoButtonPress(); });
  offer_cards::Bind(closeButton, [this] { CloseWindow(); });
}

void CrossPromoRewardWindow::Start() { GetLocales(); }

void CrossPromoRewardWindow::GetLocales() {
  offer_cards::SetText(leftTimeDescription, Text(kLeftTimeKey));
  offer_cards::SetText(goButtonLabel, Text(kGoKey));
}

void CrossPromoRewardWindow::Initialization(const std::string& actionID_) {
  actionID = actionID_;
  const json::value* actions = App::GetJsonData("actions");
  const json::value* entry = actions ? eng::json::find(*actions, actionID) : nullptr;
  if (!entry || !entry->is_object())
    eng::log::error("CrossPromoRewardWindow: the configuration has no offer " + eng::log::cut(actionID));
  // An empty object stands in for a missing offer, so the code below needs no separate path: the
  // times are absent, actionEndTime becomes 0 and Check closes the window.
  saleData = entry && entry->is_object() ? *entry : json::value(json::object());

  // An offer whose times are no whole numbers counts as run out: the first step closes the window.
  const std::optional<std::int64_t> start = eng::json::parseInt64(eng::json::getString(saleData, "time"));
  const std::optional<std::int64_t> hours = eng::json::parseInt64(eng::json::getString(saleData, "duration"));
  if (!start || !hours)
    eng::log::warning("CrossPromoRewardWindow: the offer " + eng::log::cut(actionID) +
                      " has no whole \"time\" or \"duration\"; taken as run out");
  // The duration is in hours: a start of 1,000,000 and a duration of 48 give 1,000,000 + 172,800 =
  // 1,172,800. Limiting the hours first keeps the multiplication by 3600 within 64 bits.
  actionEndTime = start && hours ? *start + std::clamp<std::int64_t>(*hours, -1'000'000'000, 1'000'000'000) * 3600 : 0;

  rewardAndCount = offer_cards::GoodsOf(eng::json::find(saleData, "items"),
                                        "CrossPromoRewardWindow: the offer " + eng::log::cut(actionID));
  // One picture and one count label serve all goods, so with several of them the last one's count
  // remains.
  for (const auto& [sid, count] : rewardAndCount) {
    offer_cards::ShowItemPicture(rewardSprite, sid);
    offer_cards::SetText(rewardCount, "x" + std::to_string(count));
  }

  loadedSprite = PictureOf(eng::json::getString(saleData, "image"), Lang::GetCurrLanguage());
  // After a failed load the name is cleared, so loadedSprite is non-empty only for a picture that
  // was shown.
  if (!offer_cards::ShowBigPicture(backSprite, loadedSprite)) loadedSprite.clear();

  offer_cards::SetText(title, Text(eng::json::getString(saleData, "text1")));
  offer_cards::SetText(description, Text(eng::json::getString(saleData, "text2")));

  // A repeated Initialization would otherwise leave the earlier countdown running beside the new
  // one.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
  // Decided once per Initialization: a long-running offer hides the panel, and it does not appear
  // later when the time drops below the limit. Check runs either way and still closes the window
  // at the end.
  if (leftTimePanel) leftTimePanel->SetActive(actionEndTime - serverClockNow() < kNoCountdownFrom);
}

eng::Routine CrossPromoRewardWindow::Check() {
  while (true) {
    // Computed anew from the clock at each step, so late or skipped steps do not add up to an
    // error.
    const std::int64_t left = actionEndTime - serverClockNow();
    if (left <= 0) {
      CloseWindow();
      co_return;
    }
    // The formatter gets 32 bits, so a larger value is capped instead of wrapping: 3,000,000,000
    // becomes 2,147,483,647.
    offer_cards::SetText(leftTimeLabel, TimeConverter::timeToDays(std::int32_t(std::min<std::int64_t>(left, INT32_MAX))));
    co_await eng::Wait(1);
  }
}

void CrossPromoRewardWindow::GoButtonPress() {
  const SalesManager* sales = SalesManager::instance();
  // The offer may have gone from SalesManager while the window was open; the press then does
  // nothing.
  if (!sales || !sales->offers.ContainsKey(SalesItem::OfferKey(actionID, "actions"))) return;
  StartCoroutine(GoToGame(), "GoToGame");
}

eng::Routine CrossPromoRewardWindow::GoToGame() {
  // Leaves before anything is opened or paid, and the window stays open, so the player can press
  // again.
  if (!NetworkManager::checkInternetQuick()) co_return;
  // A refused address is logged by the opener; the reward is paid all the same.
  eng::Platform::Url().Open(eng::json::getString(saleData, "reference"));
  if (Stock* stock = Stock::instance()) stock->AddAll(std::map<int, int>(rewardAndCount.begin(), rewardAndCount.end()));
  // Follows the payment with no wait between, so no other step of the game's routines comes
  // between paying and reporting.
  if (SalesManager* sales = SalesManager::instance()) sales->BuyAction(actionID);
  co_await eng::Wait(kIconsAfter);
  // The cap limits only the icons; the full count has already gone to the stock. A count of 0
  // flies none.
  for (const auto& [sid, count] : rewardAndCount)
    for (int i = 0; i < std::min(count, kMaxIconsPerItem); ++i) MakeFlyElement(sid);
  CloseWindow();
}

void CrossPromoRewardWindow::MakeFlyElement(int sid) { offer_cards::FlyIcon(buyedItem, sid, kFlyFirstWait); }

void CrossPromoRewardWindow::CloseWindow() { Window::CloseWindow(); }

void CrossPromoRewardWindow::OnShown() {
  SwitchCamera(true);
  PlaySound(kOpenSound);
  Window::OnShown();
  // Full scale is restored before PopIn, so a scale left from an earlier showing does not carry
  // over.
  gameObject()->setLocalScale({1, 1, 1});
  PopIn();
  AddToOpenWindows();
}

void CrossPromoRewardWindow::OnHidden() {
  Window::OnHidden();
  offer_cards::ReleaseBigPicture(backSprite);
  loadedSprite.clear();
  ClearObjects();
  // The window leaves the list before RegrowLastOpenWindow, so that the last open window is
  // another one and not this.
  RemoveFromOpenWindows();
  RegrowLastOpenWindow();
}

// ---- CrosspromoItem ----

void CrosspromoItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("gameSprite", gameSprite);
  v.Field("buttonLabel", buttonLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("spriteNameInBS", spriteNameInBS);
  v.Field("localeFlashKey", localeFlashKey);
  v.Field("androidUrl", androidUrl);
  v.Field("iosUrl", iosUrl);
  v.Field("button", button);
}

void CrosspromoItem::Awake() { offer_cards::Bind(button, [this] { GoToGame(); }); }

void CrosspromoItem::Start() {
  offer_cards::SetText(buttonLabel, Text(kButtonKey));
  offer_cards::SetText(descriptionLabel, Text(localeFlashKey));
}

void CrosspromoItem::OnEnable() {
  // Pictures follow visibility: loaded at each enabling and released in OnDisable, while the texts
  // are set once in Start.
  loadedSprite = kPictureFolder + spriteNameInBS;
  if (!offer_cards::ShowBigPicture(gameSprite, loadedSprite)) loadedSprite.clear();
}

void CrosspromoItem::OnDisable() {
  offer_cards::ReleaseBigPicture(gameSprite);
  loadedSprite.clear();
}

void CrosspromoItem::GoToGame() {
  // Without a connection the press has no effect. Unlike the reward window, this card pays nothing
  // and consults no offer.
  if (NetworkManager::checkInternetQuick()) eng::Platform::Url().Open(androidUrl);
}

}  // namespace sky
