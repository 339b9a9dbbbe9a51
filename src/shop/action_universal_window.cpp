/*
 * Takes payment in materials and then runs the picked unit's Action with the text the opener
 * passed. Initialization turns the JSON requirement into the need map and one row per entry, and
 * CheckButtonColor compares need with the stock to set both the button's look and the flag that
 * Click reads. A stock subscription repeats that check while the window is open. Click takes the
 * materials, runs the action and closes the open windows; OnHidden then drops the subscription and
 * the focus on the unit.
 */
#include "shop/action_universal_window.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/locale.h"
#include "engine/json.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "periphery/statistics_collector.h"
#include "shop/construct_window.h"
#include "shop/construction_item.h"
#include "shop/shop_look.h"
#include "stock/stock.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"
#include "units/unit.h"

namespace sky {

using namespace window_services;
namespace json = boost::json;

namespace {
constexpr int kActionUniversalWindowDepth = 130;
constexpr float kActionRowCell = 170;
constexpr int kActionMaxRows = 4;
constexpr float kActionLeftRowsX = -300;  // the first row's place when the strip scrolls
using shop_look::kGreyFont;
using shop_look::kNormFont;
}  // namespace

// The event is created at its first use and shared by the windows of this class, so a listener can
// subscribe before a window exists.
eng::Event<>& ActionUniversalWindow::InactiveButtonClick() {
  static eng::Event<> e;
  return e;
}

void ActionUniversalWindow::Awake() {
  // A window whose button is already set keeps its look; otherwise the widgets are made here.
  if (!actionButton) BuildLook();
  if (descriptionLabel) descriptionLabel->setText(Locale::e_("flash:1416828607555"));
}

void ActionUniversalWindow::BuildLook() {
  eng::GameObject* root = gameObject();
  shop_look::Blocker(root, kActionUniversalWindowDepth - 1);
  shop_look::Plate("Background", root, {0, 0, 0}, "WindowBg", 800, 600, kActionUniversalWindowDepth);
  unitTitleLabel = shop_look::Text("Title", root, {0, 270, 0}, 440, 30, kActionUniversalWindowDepth + 4);
  descriptionLabel = shop_look::Text("Description", root, {0, 210, 0}, 600, 24, kActionUniversalWindowDepth + 4);
  rowsGrid = shop_look::RowStrip(root, {0, 30, 0}, {0, 0}, {760, 250}, kActionUniversalWindowDepth + 3, kActionRowCell);
  // Button fills this pointer with its caption. The one label serves as both actionButtonLabel and
  // waitTimeLabel, so the text from Start stands on the button and CheckButtonColor recolours it.
  eng::ui::Label* caption = nullptr;
  actionButton = shop_look::Button("ActionButton", root, {0, -230, 0}, "YellowBttnSliced", 280, 80, kActionUniversalWindowDepth + 4,
                                   [this] { Click(); }, &caption);
  actionButtonLabel = caption;
  actionButtonSprite = actionButton->GetComponent<eng::ui::Sprite>();
  waitTimeLabel = caption;
  shop_look::Button("CloseButton", root, {370, 270, 0}, "RedBttnSliced", 64, 64, kActionUniversalWindowDepth + 6, [this] { CloseWindow(); })
      ->GetComponentInChildren<eng::ui::Label>()
      ->setText("X");
}

void ActionUniversalWindow::Start() {
  if (waitTimeLabel) waitTimeLabel->setText(Locale::e_("flash:1382952379890"));
}

void ActionUniversalWindow::Initialization(const json::value& require, int /*waitTime*/, const std::string& description,
                                           const std::string& params) {
  paramsString = params;
  enoughToProduct = true;
  Unit* unit = ConstructWindow::PickedUnit();
  // The unit is focused only while a single window is open. It is remembered in focused_, so
  // OnHidden releases this unit even if another has been picked by then.
  if (unit && OpenWindowCount() == 1) {
    unit->MoveToUnit();
    focused_ = unit;
  }
  if (unitTitleLabel) unitTitleLabel->setText(unit ? unit->unitName : "");
  if (descriptionLabel) descriptionLabel->setText(description);
  need.clear();
  upgradeBttnActive = true;
  rows = 0;
  Stock* stock = Stock::instance();
  // A requirement that is not a JSON object leaves need empty and shows no rows.
  if (const json::object* o = require.if_object()) {
    for (const auto& [key, value] : *o) {
      // Keys are item ids written as text. An entry "3": 50 gives need[3] = 50, and with 20 in
      // stock its row reads "20/50".
      const int id = eng::json::asInt(json::value(key));
      const int n = eng::json::asInt(value);
      need[id] = n;
      ConstructionItem* row = ConstructionItem::Create(rowsGrid.get());
      const int have = stock ? stock->GetMaterialCount(id) : 0;
      row->Initialization(id, std::to_string(have) + "/" + std::to_string(n), n, stock && stock->CheckMaterial(id, n), 0,
                          0);
      objectsToClear.push_back(row->gameObject());
      ++rows;
    }
  }
  if (eng::GameObject* g = rowsGrid.get()) g->setLocalPosition({rows > kActionMaxRows ? kActionLeftRowsX : 0.f, 0, 0});
  shop_look::LayOutRows(rowsGrid.get(), rows > kActionMaxRows);
  CheckButtonColor();
  // A token of 0 means not subscribed, so a second Initialization of the open window adds no
  // second listener.
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add([this] { CheckButtonColor(); });
}

// Without a stock the button counts as inactive.
void ActionUniversalWindow::CheckButtonColor() {
  Stock* stock = Stock::instance();
  enoughToProduct = stock && stock->CheckMaterial(need);
  upgradeBttnActive = enoughToProduct;
  const char* look = enoughToProduct ? "YellowBttnSliced" : "GreyBttnSliced";
  if (eng::ui::Sprite* s = actionButtonSprite.get()) s->setSpriteName(look);
  if (auto* b = actionButton ? actionButton->GetComponent<eng::ui::Button>() : nullptr) b->normalSprite = look;
  SetFontToLabel(actionButtonLabel.get(), enoughToProduct ? kNormFont : kGreyFont);
}

void ActionUniversalWindow::Click() {
  PlaySound(kCloseSound);
  if (!upgradeBttnActive) {
    InactiveButtonClick().Invoke();
    return;
  }
  Stock* stock = Stock::instance();
  // The flag dates from the last check, so the stock is asked again before anything is taken.
  if (!stock || !stock->CheckMaterial(need)) {
    WindowManager* wm = WindowManager::instance();
    if (SimpleWindow* message = wm ? wm->simpleWindow() : nullptr) {
      message->gameObject()->SetActive(true);
      message->Initialization(Locale::e_("flash:1382952380330"), Locale::e_("flash:1449658476215"), "", false, "");
    }
    return;
  }
  Unit* unit = ConstructWindow::PickedUnit();
  stock->TakeAll(need);
  // The purchase is counted in the statistics only when coins are among the needs and a unit is
  // picked.
  if (auto it = need.find(Stock::COINS); it != need.end() && unit)
    StatisticsCollector::instance()->AddToStat(StatisticType::Action, it->second, {unit->type, "buy", "3"}, 1, true);
  ClearRows();
  if (unit) unit->Action(paramsString);
  if (App* app = App::instance()) app->EnableDisableCamera(false);
  shop_look::DeactivateOpenWindows();
}

void ActionUniversalWindow::ClearRows() {
  // Gone from the layout at once; destroyed at the frame's end.
  for (eng::GameObject* row : objectsToClear)
    if (row) row->SetActive(false);
  ClearObjects();
}

void ActionUniversalWindow::OnShown() {
  Window::OnShown();
  PlaySound(kOpenSound);
  PopIn();
  // This runs before AddToOpenWindows, so the window that shrinks is one that was open before this
  // one.
  if (!NoWindowOpen()) ShrinkFirstOpenWindow();
  AddToOpenWindows();
}

void ActionUniversalWindow::OnHidden() {
  Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
  ClearRows();
  // The count still includes this window, so 1 means that no other is open; it has to be read
  // before RemoveFromOpenWindows.
  if (OpenWindowCount() == 1)
    if (Unit* unit = focused_.get()) unit->MoveFromUnit();
  focused_.reset();
  RemoveFromOpenWindows();
  if (!NoWindowOpen()) RegrowLastOpenWindow();
  if (NoWindowOpen()) HudOn();
}

}  // namespace sky
