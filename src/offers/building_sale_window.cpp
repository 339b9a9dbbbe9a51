/*
 * Fills a window that sells a building, with up to two further goods on stars, for one real-money
 * price, and counts its time down. Initialize has to run before a purchase, because it creates the
 * iapItem that BuyAction hands on. It also splits the goods: allItems keeps the whole offer for
 * the stock warning and the drop, while items loses the building and feeds the star labels. The
 * countdown only updates its label and does not close the window.
 */
#include "offers/building_sale_window.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cctype>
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

namespace {

std::string lower(std::string s) {
  // The character goes through unsigned char because std::tolower is undefined for negative
  // values, which plain char can hold for non-ASCII text.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// Gives "" for an id without a storage entry. Initialize compares the result with "material", so
// such a good counts as a possible building.
std::string storageType(int sid) {
  const json::value* storage = App::GetJsonData("storage");
  const json::value* entry = storage ? eng::json::find(*storage, std::to_string(sid)) : nullptr;
  return entry ? eng::json::getString(*entry, "type") : "";
}

void show(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

// An empty result means there is no picture for the name; Initialize then logs a warning and
// leaves the head sprite as it was.
std::string BuildingSaleWindow::PictureOf(std::string_view name) {
  if (name == "workshop") return "BigSprites/SalePic08";
  if (name == "kitchen") return "BigSprites/SalePic10";
  if (name == "smithy") return "BigSprites/SalePic11";
  return "";
}

// Puts each " -" on a new line as "-", turning a run-on list into lines: "Gift: -wood -stone"
// becomes "Gift:", "-wood" and "-stone". Text without " -" comes back unchanged.
std::string BuildingSaleWindow::DescriptionText(std::string text2) {
  std::string out;
  for (std::size_t at = 0;;) {
    const std::size_t next = text2.find(" -", at);
    if (next == std::string::npos) {
      out += text2.substr(at);
      return out;
    }
    out += text2.substr(at, next - at) + "\n-";
    // Skips both characters of the match, so the search goes on after the dash and cannot find the
    // same one again.
    at = next + 2;
  }
}

void BuildingSaleWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("timeLabel", timeLabel);
  v.Field("buyedItem", buyedItem);
  v.Field("leftStar", leftStar);
  v.Field("rightStar", rightStar);
  v.Field("leftStarLabel", leftStarLabel);
  v.Field("rightStarLabel", rightStarLabel);
  v.Field("buildingTitleLabel", buildingTitleLabel);
  v.Field("buildingDescription", buildingDescription);
  v.Field("buyButtonLabel", buyButtonLabel);
  v.Field("headSrite", headSrite);
  v.Field("buttonSprite", buttonSprite);
  v.Field("buyButton", buyButton);
  v.Field("closeButton", closeButton);
}

void BuildingSaleWindow::Awake() {
  if (buyedItem) buyedItem->SetActive(false);
  offer_cards::Bind(buyButton, [this] {
    PlaySound(kCloseSound);
    BuyAction();
  });
  offer_cards::Bind(closeButton, [this] { CloseWindow(); });
}

// Loads the offer and fills the whole window from it. Calling it again replaces the purchase item,
// the goods and the countdown.
void BuildingSaleWindow::Initialize(const std::string& saleId_) {
  saleId = saleId_;
  const json::value* actions = App::GetJsonData("actions");
  const json::value* entry = actions ? eng::json::find(*actions, saleId) : nullptr;
  if (!entry || !entry->is_object())
    eng::log::error("BuildingSaleWindow: the configuration has no offer " + eng::log::cut(saleId));
  saleData = entry && entry->is_object() ? *entry : json::value(json::object());

  const json::value* tier = eng::json::path(saleData, {"price", "Android"});
  // A missing or null tier becomes an empty string, so iapItem exists even for a broken offer and
  // the price line below can use it.
  iapItem = std::make_unique<PromoIAPItem>(saleId, tier && !tier->is_null() ? eng::json::asString(*tier) : "");
  offer_cards::SetText(buyButtonLabel, PromoIAPItem::ButtonPriceText(iapItem->GetPriceText()));

  allItems = offer_cards::GoodsOf(eng::json::find(saleData, "items"),
                                  "BuildingSaleWindow: the offer " + eng::log::cut(saleId));
  items = allItems;
  mainItemSid = mainItemCount = 0;
  // Searches from the end, so the last good that is not a material is taken as the building. For
  // wood, smithy, stone it passes over stone and picks smithy, leaving wood and stone for the
  // stars.
  const auto main = std::find_if(items.rbegin(), items.rend(),
                                 [](const std::pair<int, int>& g) { return lower(storageType(g.first)) != "material"; });
  if (main != items.rend()) {
    mainItemSid = main->first;
    mainItemCount = main->second;
    // A reverse iterator's base() points one element past the one it stands for, so it is advanced
    // first to erase the building itself and not its neighbour.
    items.erase(std::next(main).base());
  } else {
    eng::log::error("BuildingSaleWindow: the offer " + eng::log::cut(saleId) + " sells no building");
  }
  ShowStars();

  // The server's offers join the configuration untranslated: a language key among them is looked up
  // here, a plain text shows as it is.
  offer_cards::SetText(buildingTitleLabel, Text(eng::json::getString(saleData, "text1")));
  const json::value* text2 = eng::json::find(saleData, "text2");
  const std::string description = text2 && !text2->is_null() ? Text(eng::json::asString(*text2)) : "";
  offer_cards::SetText(buildingDescription, description.empty() ? "?" : DescriptionText(description));

  const json::value* image = eng::json::find(saleData, "image");
  std::string name = image && !image->is_null() ? eng::json::asString(*image) : "";
  // The default covers an absent, null or empty image; a name that PictureOf does not know is not
  // replaced by it.
  if (name.empty()) name = kDefaultPicture;
  loadedSprite = PictureOf(name);
  if (!loadedSprite.empty())
    offer_cards::ShowBigPicture(headSrite, loadedSprite, offer_cards::BigPictureSize::ByWidth, kPictureWidth);
  else
    eng::log::warning("BuildingSaleWindow: no picture of the building " + eng::log::cut(name));

  leftTime = offer_cards::ActionSecondsLeft(saleId, true, "BuildingSaleWindow");
  // Stopped by name first, so that a second call does not leave two routines lowering leftTime.
  StopCoroutine("Tick");
  StartCoroutine(Tick(), "Tick");
}

// The number of stars follows the size of the whole offer, building included, while their texts
// come from items, which no longer holds it. Three goods therefore light two stars.
void BuildingSaleWindow::ShowStars() {
  const auto line = [](const std::pair<int, int>& good, const char* breakText) {
    // Ten pieces of a good give "+10", the break and the good's title.
    return "+" + std::to_string(good.second) + breakText + offer_cards::StorageTitle(good.first);
  };
  switch (allItems.size()) {
    case 1:
      show(leftStar, false);
      show(rightStar, false);
      break;
    case 2:
      show(leftStar, true);
      show(rightStar, false);
      if (!items.empty()) offer_cards::SetText(leftStarLabel, line(items[0], "\n"));
      break;
    case 3:
      show(leftStar, true);
      show(rightStar, true);
      // With the building removed, three goods leave exactly two here; the check guards both index
      // accesses.
      if (items.size() >= 2) {
        offer_cards::SetText(leftStarLabel, line(items[0], "\n "));
        offer_cards::SetText(rightStarLabel, line(items[1], "\n"));
      }
      break;
    default: break;  // more goods than stars: left as they are
  }
}

// Shows the time before lowering it, so 3 is shown as 3, 2 and 1. With nothing left at the start,
// the label is not touched.
eng::Routine BuildingSaleWindow::Tick() {
  while (leftTime > 0) {
    offer_cards::SetText(timeLabel, TimeConverter::timeToString(leftTime));
    --leftTime;
    co_await eng::Wait(1);
  }
}

// Passes a plain pointer; the window keeps ownership of the item, and the pointer is null until
// Initialize has run.
void BuildingSaleWindow::BuyAction() { offer_cards::BuyOnline(iapItem.get()); }

void BuildingSaleWindow::CloseWindow() { Window::CloseWindow(); }

// Asks about allItems, so the building counts as well as the goods on the stars.
bool BuildingSaleWindow::CheckWarningWindow() const { return offer_cards::NeedsStockWarning(allItems); }

void BuildingSaleWindow::WarningStockWindow() {
  offer_cards::DropAtCamera(std::map<int, int>(allItems.begin(), allItems.end()));
}

// Uses buyedItem, hidden since Awake, as the object for the flying icon.
void BuildingSaleWindow::MakeFlyElement(int sid) { offer_cards::FlyIcon(buyedItem, sid, kFlyFirstWait); }

void BuildingSaleWindow::OnShown() {
  AddToOpenWindows();
  PlaySound(kOpenSound);
  Window::OnShown();
  PopIn();
  SwitchCamera(true);
}

void BuildingSaleWindow::OnHidden() {
  offer_cards::ReleaseBigPicture(headSrite);
  loadedSprite.clear();
  // Restores full size in case the window is hidden before its pop-in has finished.
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  Window::OnHidden();
  RemoveFromOpenWindows();
}

}  // namespace sky
