/*
 * Shows what a recipe needs, lets the player fill the gaps and passes the recipe to the production
 * window. Initialization sorts the ingredients into grid rows and a side panel for workers, energy
 * and coins, and records the amounts in a map. Stock events then refresh the lines and the produce
 * button from that map until the window is hidden. A row can buy its own shortfall for gems, while
 * the panel's entries lead to the purchase windows or the bank.
 */
#include "production/recipe_window.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "production/production_window.h"
#include "save/user_controller.h"
#include "stock/item_ids.h"
#include "stock/stock_widgets.h"
#include "ui/interface_manager.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "progression/helper.h"
#include "ui/tool_tip_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;
using namespace production_ui;

namespace {
using items::kGems;
using items::kEnergy;
using items::kCoins;
using items::kWorkers;
// The item that is not offered for gems, even when its storage entry has a price.
constexpr int kNeverForGems = 2074;


}  // namespace

// ---- ProductionItemRecipe ----

void ProductionItemRecipe::VisitFields(eng::FieldVisitor& v) {
  v.Field("buyButton", buyButton);
  v.Field("buyButton2", buyButton2);
  v.Field("priceLabel", priceLabel);
  v.Field("plusSprite", plusSprite);
  v.Field("backSprite", backSprite);
  v.Field("titleLabel", titleLabel);
  v.Field("haveNeedCountLabel", haveNeedCountLabel);
  v.Field("itemSprite", itemSprite);
  v.Field("buyButtonLabel", buyButtonLabel);
  v.Field("buyButtonLabel2", buyButtonLabel2);
  v.Field("searchButton", searchButton);
}

void ProductionItemRecipe::Awake() {
  // Two buttons share one action; RecipeWindow shows the second for energy and the first for other
  // purchasable items.
  OnButton(buyButton, [this] { BuyMaterials(); });
  OnButton(buyButton2, [this] { BuyMaterials(); });
  OnButton(searchButton, [this] { Search(); });
}

void ProductionItemRecipe::Start() {
  const std::string caption = Text("flash:1382952379751");
  for (eng::ui::Label* l : {buyButtonLabel, buyButtonLabel2}) SetText(l, caption);
}

void ProductionItemRecipe::Search() {
  PlaySound(Window::kCloseSound);
  Helper::ItemDoubleHelp(std::to_string(sid));
}

void ProductionItemRecipe::OnPress(bool down) {
  if (!down) return;
  ToolTipManager* tips = ToolTipManager::instance();
  eng::GameObject* row = gameObject();
  // The tip is attached three levels above the row, so a row nested less deeply shows none.
  eng::GameObject* under = row->parent() && row->parent()->parent() ? row->parent()->parent()->parent() : nullptr;
  if (!tips || !under) return;
  tips->setShowTime(60);
  const auto* w = row->GetComponent<eng::ui::Widget>();
  // A row without a widget falls back to a size of 1 by 1.
  const eng::Vec2 size = w ? eng::Vec2{w->width(), w->height()} : eng::Vec2{1, 1};
  tips->ShowToolTipBySid(under, row->localPosition(), std::to_string(sid), size, {0, 1}, false);
}

void ProductionItemRecipe::Initialization(int item, int count) {
  sid = item;
  needCount = count;
  const std::string price = [&] {
    const json::value* entry = StorageEntry(std::to_string(item));
    const json::value* p = entry ? eng::json::find(*entry, "price") : nullptr;
    // The price is an object; its first entry's value is taken as the unit price, without a look
    // at which currency the key names. A missing or empty object gives an empty string.
    const json::object* o = p ? p->if_object() : nullptr;
    return o && !o->empty() ? eng::json::asString(o->begin()->value()) : std::string();
  }();
  if (!price.empty() && price != "0" && item != kNeverForGems) {
    buyPrice = eng::json::asInt(json::value(price));
  } else {
    // A zero price marks the item as not for sale: BuyMaterials returns on it and RecipeWindow
    // keeps the gem button hidden.
    buyPrice = 0;
    Invoke("HideBuyButton", 0.2, [this] { SetShown(buyButton, false); });
  }
  ShowItem(itemSprite, std::to_string(item), 92, 92);
  const int held = Stock::instance()->GetMaterialCount(item);
  // The label shows the cost of the shortfall, not the unit price: at 4 each, needing 5 and
  // holding 2, it reads 12. The clamp keeps a surplus from giving a negative price.
  SetText(priceLabel, std::to_string(buyPrice * std::max(0, count - held)));
}

// Turns the row to its satisfied look. The count is read from the stock again, so after a purchase
// it includes what was just added; sid and needCount must be set beforehand.
void ProductionItemRecipe::ShowEnough() {
  if (haveNeedCountLabel) {
    haveNeedCountLabel->setColor(eng::Color::white());
    haveNeedCountLabel->setEffectColor({99 / 255.f, 54 / 255.f, 0, 1});
    haveNeedCountLabel->setText(std::to_string(Stock::instance()->GetMaterialCount(sid)) + "/" +
                                std::to_string(needCount));
  }
  SetShown(backSprite, false);
  SetShown(buyButton, false);
  SetShown(buyButton2, false);
}

void ProductionItemRecipe::BuyMaterials() {
  PlaySound(Window::kCloseSound);
  // Energy is sold through its own purchase window, so it leaves before the gem price matters.
  if (sid == kEnergy) {
    PurchaseWindow::instance()->Initialization("Energy", Text("storage:2:title"), "");
    return;
  }
  Stock* stock = Stock::instance();
  // Counted at the moment of the click, since the stock may have changed after the row was filled.
  const int missing = needCount - stock->GetMaterialCount(sid);
  if (missing <= 0 || buyPrice <= 0) return;
  // The whole shortfall is bought at once: 3 missing at 4 gems cost 12. With 11 gems nothing is
  // bought and the bank opens instead.
  const int cost = buyPrice * missing;
  if (stock->GetMaterialCount(kGems) < cost) {
    OpenBank("Gems");
    return;
  }
  if (!stock->CheckMaterial(sid)) stock->Add(sid, 0, false);
  stock->Take(kGems, cost);
  stock->Add(sid, missing, false);
  StatisticsCollector::instance()->AddToStat(StatisticType::Action, cost, {"stock", "buy", "5"}, missing, true);
  ShowEnough();
}

// ---- ClickTipRecipeTip ----

void ClickTipRecipeTip::OnClick() {
  WindowManager* wm = WindowManager::instance();
  // An ingredient in sufficient supply only explains itself with a tip; a short one leads to the
  // help for getting it.
  if (isEnough) {
    ToolTipManager* tips = ToolTipManager::instance();
    auto* pw = wm ? wm->GetTyped<ProductionWindow>("ProductionWindow") : nullptr;
    if (!tips) return;
    tips->setShowTime(60);
    tips->ShowToolTipBySidAuto(pw ? pw->gameObject() : nullptr, gameObject(), std::to_string(sid), {1, 1}, {0, 50},
                               false, -1, false);
    return;
  }
  // The help is requested first, and then the production window is closed if it is showing.
  Helper::ItemDoubleHelp(std::to_string(sid));
  if (auto* pw = wm ? wm->GetTyped<ProductionWindow>("ProductionWindow") : nullptr; pw && pw->isShown())
    pw->CloseWindow();
}

// ---- RecipeWindow ----

void RecipeWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("closeButton", closeButton);
  v.Field("needObject", needObject);
  v.Field("productionItem", productionItem);
  v.Field("furry", furry);
  v.Field("furryNeedLabel", furryNeedLabel);
  v.Field("furryBuyBttn", furryBuyBttn);
  v.Field("honey", honey);
  v.Field("honeyNeedLabel", honeyNeedLabel);
  v.Field("honeyBuyBttn", honeyBuyBttn);
  v.Field("coin", coin);
  v.Field("coinNeedLabel", coinNeedLabel);
  v.Field("coinsBuyBttn", coinsBuyBttn);
  v.Field("timeLabel", timeLabel);
  v.Field("outMaterialTitleLabel", outMaterialTitleLabel);
  v.Field("productButton", productButton);
  v.Field("productLabelButton", productLabelButton);
  v.Field("bodySprite", bodySprite);
  v.Field("mainBackground", mainBackground);
  v.Field("recipeBackground", recipeBackground);
}

void RecipeWindow::Awake() {
  OnButton(productButton, [this] { Click(); });
  OnButton(closeButton, [this] { CloseWindow(); });
  for (eng::GameObject* go : {furry, honey, coin})
    OnButton(go, [this, go] { OpenPurchaseWindowByGO(go); });
}

void RecipeWindow::Start() { SetText(productLabelButton, Text("flash:1382952380036")); }

void RecipeWindow::ShowLine(eng::ui::Label* label, eng::GameObject* buy, bool enough, int count) {
  // The font is more than decoration: OpenPurchaseWindowByGO later reads the label's colour to
  // decide whether the ingredient is short.
  SetFontToLabel(label, enough ? whiteFont : redFont);
  SetShown(buy, !enough);
  SetText(label, "x" + std::to_string(count));
}

// Rebuilds the window for one recipe. It may run again without a hide in between, so rows, maps
// and subscriptions of the previous recipe are dropped first. An unknown recipe gives no
// ingredients and thus an empty map.
void RecipeWindow::Initialization(const std::string& id, bool dontUpgrade) {
  const json::value* recipe = Recipe(id);
  SetText(outMaterialTitleLabel, StorageText(std::to_string(RecipeInt(recipe, "out")), "title"));
  needAdditionalPanel = false;
  productItems.clear();
  need.clear();
  ClearObjects();
  SetText(timeLabel, TimeConverter::timeToCuts(RecipeInt(recipe, "time")));
  fId = id;
  // The panel entries start hidden, because the loop below only switches on those the recipe uses.
  SetShown(furry, false);
  SetShown(honey, false);
  SetShown(coin, false);
  Stock* stock = Stock::instance();
  const json::value* items = recipe ? eng::json::find(*recipe, "items") : nullptr;
  const json::object* o = items ? items->if_object() : nullptr;
  const int n = o ? static_cast<int>(o->size()) : 0;
  // Counts the ingredients with these three keys before the main loop, which needs the total to
  // place energy. With three ingredients of which two are counted, 2 < 3 sends energy to the
  // panel; with two, both counted, 2 < 2 fails and energy becomes a grid row.
  int specials = 0;
  if (o)
    for (const auto& [key, value] : *o)
      if (key == "164" || key == "3" || key == "2") ++specials;
  ProductionItemRecipe* last = nullptr;
  if (o)
    for (const auto& [key, value] : *o) {
      const int k = eng::json::asInt(json::value(key));
      const int count = eng::json::asInt(value);
      // A sole ingredient goes to the grid even if it is workers, energy or coins, so the panel
      // never stands beside an empty grid for it.
      if (k == kWorkers && n > 1) {
        needAdditionalPanel = true;
        SetShown(furry, true);
        ShowLine(furryNeedLabel, furryBuyBttn, FreeWorkers() >= count, count);
      } else if (k == kEnergy && n > 1 && specials < n) {
        needAdditionalPanel = true;
        SetShown(honey, true);
        ShowLine(honeyNeedLabel, honeyBuyBttn, stock->CheckMaterial(kEnergy, count), count);
      } else if (k == kCoins && n > 1) {
        needAdditionalPanel = true;
        SetShown(coin, true);
        ShowLine(coinNeedLabel, coinsBuyBttn, stock->CheckMaterial(kCoins, count), count);
      } else if (productionItem && grid) {
        eng::GameObject* go = eng::Instantiate(productionItem, grid.get());
        go->setName(std::string(key));
        go->SetActive(true);
        objectsToClear.push_back(go);
        auto* row = go->GetComponent<ProductionItemRecipe>();
        if (!row) {
          // A template without the row component can show nothing, but its amount must still count
          // for the produce button.
          need[k] = count;
          continue;
        }
        // Kept by item id so that stockAddHandler can find the energy row when the stock changes.
        productItems[k] = row;
        // Must come before the checks below, which use the sid, needCount and buyPrice it sets.
        row->Initialization(k, count);
        const int held = stock->GetMaterialCount(k);
        if (held >= count) {
          row->ShowEnough();
        } else {
          if (row->haveNeedCountLabel) {
            row->haveNeedCountLabel->setColor({236 / 255.f, 82 / 255.f, 62 / 255.f, 1});
            row->haveNeedCountLabel->setEffectColor({96 / 255.f, 58 / 255.f, 0, 1});
          }
          if (row->backSprite) {
            SetShown(row->backSprite, true);
            row->backSprite->setColor({213 / 255.f, 97 / 255.f, 56 / 255.f, 178 / 255.f});
          }
          // Of the two buy buttons at most one is shown: energy gets the second, other items the
          // first if they have a gem price.
          SetShown(row->buyButton2, k == kEnergy);
          SetShown(row->buyButton, k != kEnergy && k != kNeverForGems && row->buyPrice > 0);
        }
        SetText(row->haveNeedCountLabel, std::to_string(held) + "/" + std::to_string(count));
        SetText(row->titleLabel, StorageText(std::string(key), "title"));
        last = row;
      }
      // Panel entries and rows alike end up here, so the produce button checks the full recipe.
      need[k] = count;
    }
  // The plus sign joins a row to the next one, and nothing follows the last.
  if (last) SetShown(last->plusSprite, false);
  ChangeWindow(needAdditionalPanel);
  if (auto* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
  // Removing the old tokens first keeps a repeated Initialization from leaving two handlers
  // subscribed.
  stock->StockAddEvent.Remove(addToken_);
  Stock::OnUpdate().Remove(updateToken_);
  addToken_ = stock->StockAddEvent.Add([this](Stock*, const StockAddEventArgs& e) { stockAddHandler(e.SID); });
  // Set ahead of CheckButtonState, which reads it.
  _dontUpgrade = dontUpgrade;
  CheckButtonState();
  updateToken_ = Stock::OnUpdate().Add([this] { CheckButtonState(); });
}

// Fits the window to its content: with the extra panel the main background is 390 high instead of
// 267, and the recipe block sits 40 units lower, at -78 rather than -38.
void RecipeWindow::ChangeWindow(bool extra) {
  SetShown(needObject, extra);
  if (mainBackground) mainBackground->SetDimensions(746, extra ? 390 : 267);
  if (bodySprite) bodySprite->SetDimensions(810, extra ? 460 : 346);
  if (recipeBackground)
    if (eng::GameObject* p = recipeBackground->gameObject()->parent())
      p->setLocalPosition(extra ? eng::Vec3{0, -78, 0} : eng::Vec3{0, -38, 0});
}

bool RecipeWindow::ProductButtonShown() const { return productButton && productButton->activeSelf(); }

void RecipeWindow::CheckButtonState() {
  // Having the materials is not enough: a window opened with dontUpgrade keeps the button hidden
  // however full the stock is.
  SetShown(productButton, Stock::instance()->CheckMaterial(need) && !_dontUpgrade);
}

// Reacts to an addition to the stock. It only ever moves a panel line from short to enough; a
// later drop in the stock affects the produce button, not the line's colour.
void RecipeWindow::stockAddHandler(int sid) {
  auto it = need.find(sid);
  if (it != need.end()) {
    Stock* stock = Stock::instance();
    const int held = sid == kWorkers ? stock->GetMaterialCount(kWorkers) : stock->GetMaterialCount(sid);
    const bool enough = held >= it->second;
    if (sid == kEnergy && enough) {
      SetFontToLabel(honeyNeedLabel, whiteFont);
      SetShown(honeyBuyBttn, false);
    } else if (sid == kWorkers && enough) {
      SetFontToLabel(furryNeedLabel, whiteFont);
      SetShown(furryBuyBttn, false);
    } else if (sid == kCoins && enough) {
      SetFontToLabel(coinNeedLabel, whiteFont);
      SetShown(coinsBuyBttn, false);
    }
    // Energy may stand in the grid instead of the panel, so its row is updated too. The find fails
    // harmlessly when the panel holds it.
    if (sid == kEnergy)
      if (auto row = productItems.find(kEnergy); row != productItems.end()) {
        SetText(row->second->haveNeedCountLabel, std::to_string(held) + "/" + std::to_string(it->second));
        if (enough) row->second->ShowEnough();
      }
  }
  // Runs for items outside the recipe as well, as it lies after the lookup.
  CheckButtonState();
}

void RecipeWindow::OpenPurchaseWindowByGO(eng::GameObject* go) {
  if (!go) return;
  auto* label = go->GetComponentInChildren<eng::ui::Label>();
  // Shortage is read from the label's colour, so whiteFont must remain the look of a satisfied
  // line. An entry without a label counts as satisfied.
  const bool isShort = label && label->color() != whiteFont.fontColor;
  if (isShort) {
    // The object's name has to be the item's id, since it is parsed as a number here and passed as
    // the sid to the tip below.
    OpenPurchaseWindow(eng::json::asInt(json::value(go->name())));
    return;
  }
  if (ToolTipManager* tips = ToolTipManager::instance())
    tips->ShowToolTipBySidAutoTitle(gameObject(), go, go->name(), {1, 1}, {0, 50});
}

void RecipeWindow::OpenPurchaseWindow(int item) {
  switch (item) {
    case kEnergy:
      PurchaseWindow::instance()->Initialization("Energy", Text("storage:2:title"), "");
      break;
    case kCoins:
      OpenBank("Coins");
      break;
    case kGems:
      OpenBank("Gems");
      break;
    case kWorkers:
      PurchaseWindow::instance()->Initialization("furry", Text("flash:1382952379828"), "");
      break;
    // Other items have no purchase window, so the call does nothing for them.
    default:
      break;
  }
}

void RecipeWindow::Click() {
  PlaySound(kCloseSound);
  WindowManager* wm = WindowManager::instance();
  // Production is started by the production window, using this window's fId. If that window is not
  // found, this one still closes without producing.
  if (auto* pw = wm ? wm->GetTyped<ProductionWindow>("ProductionWindow") : nullptr) pw->Product(fId);
  CloseWindow();
}

void RecipeWindow::OnShown() {
  PlaySound(kOpenSound);
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({"exp", "coins"});
  PopIn();
  // The parent is looked up before this window joins the open list, so the last open window is the
  // one it was opened over.
  if (WindowManager* wm = WindowManager::instance()) SetCascadeParent(wm->GetLastOpenWindow());
  AddToOpenWindows();
}

void RecipeWindow::OnHidden() {
  // Both handlers capture this window and touch its rows, so they are removed before the rows are
  // cleared. Zeroing the tokens keeps the next Initialization from removing them a second time.
  Stock::instance()->StockAddEvent.Remove(addToken_);
  Stock::OnUpdate().Remove(updateToken_);
  addToken_ = updateToken_ = 0;
  ClearObjects();
  productItems.clear();
  RemoveFromOpenWindows();
}

}  // namespace sky
