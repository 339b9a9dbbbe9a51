/*
 * Fills a window with the materials one construction level needs, keeps the build button in step
 * with the stock and, on a click, pays and starts the build. Initialization reads the level's data
 * into need, counter and upgradeTime, which the later steps share. CheckButtonColor then compares
 * need with the stock, and does so again on stock updates. Click relies on that result first, but
 * asks the stock once more before it takes anything.
 */
#include "units/single_window.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "quests/quest_manager.h"
#include "shop/construction_item.h"
#include "shop/shop_look.h"
#include "stock/stock.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/unit.h"
#include "units/unit_window_look.h"

namespace sky {

using namespace window_services;
namespace json = boost::json;

namespace {
// The base of the draw depths: arrows and button sit at 134, the button's clock, time and hammer
// at 136.
constexpr int kSingleWindowDepth = 130;
}

// A function-local static, so it is created on the first call and one event serves all windows of
// this type.
eng::Event<>& SingleWindow::InactiveButtonClick() {
  static eng::Event<> e;
  return e;
}

Unit* SingleWindow::PickedUnit() { return PickedOf<Unit>(); }

// A button handle that is already set means the look exists; building again would add a second set
// of widgets.
void SingleWindow::Awake() {
  if (!upgradeButton) BuildLook();
}

void SingleWindow::BuildLook() {
  eng::GameObject* root = gameObject();
  const MaterialsFrame frame = BuildMaterialsFrame(this, kSingleWindowDepth, [this] { CloseWindow(); });
  constructUnitName = frame.title;
  levelLabel = frame.caption;
  leftArrow = shop_look::Plate("LeftArrow", root, {-320, 20, 0}, "YellowBttnSliced", 36, 60, kSingleWindowDepth + 4)->gameObject();
  rightArrow = shop_look::Plate("RightArrow", root, {320, 20, 0}, "YellowBttnSliced", 36, 60, kSingleWindowDepth + 4)->gameObject();
  // Both arrows start hidden and are shown by UpdateScrollArrows, which leaves them alone for four
  // materials or fewer.
  leftArrow->SetActive(false);
  rightArrow->SetActive(false);
  upgradeButton = shop_look::Button("UpgradeButton", root, {0, -230, 0}, "YellowBttn50", 280, 90, kSingleWindowDepth + 4,
                                    [this] { Click(); });
  // Children 1 and 3 are restyled with the button: the clock and the hammer.
  shop_look::Icon("Clock", upgradeButton.get(), {-105, 0, 0}, "Hud", "clock", 40, 40, kSingleWindowDepth + 6);
  // Must be created between the clock and the hammer: CheckButtonColor finds those two by child
  // index, so another order would dim the wrong children.
  upgradeTimeLabel = shop_look::Text("Time", upgradeButton.get(), {20, 0, 0}, 180, 26, kSingleWindowDepth + 6);
  shop_look::Plate("Hammer", upgradeButton.get(), {110, 0, 0}, "PictureFrame", 36, 36, kSingleWindowDepth + 6);
}

void SingleWindow::Start() {
  if (levelLabel) levelLabel->setText(Text("flash:1449051588959"));
}

void SingleWindow::Initialization(const json::value& data) {
  Unit* unit = PickedUnit();
  enoughToProduct = true;
  // With no unit picked, the earlier materials, rows and time stay as they were.
  if (!unit) return;
  Unit::FocusPicked();
  const json::value* req = LevelEntry(eng::json::find(data, "req"), unit->unitLevel);
  const json::value* t = req ? eng::json::find(*req, "t") : nullptr;
  // A level without a readable time shows and uses 0 s.
  upgradeTime = t ? std::max(0, eng::json::asInt(*t)) : 0;
  if (upgradeTimeLabel) upgradeTimeLabel->setText(TimeConverter::timeToCuts(upgradeTime));
  const json::value* obj = eng::json::find(data, "obj");
  // Materials are keyed by the level to be reached, as text: a unit at level 0 reads entry "1".
  // The time above is looked up with the current level instead.
  const json::value* materials = obj ? eng::json::find(*obj, std::to_string(unit->unitLevel + 1)) : nullptr;
  if (constructUnitName) constructUnitName->setText(unit->unitName);
  // Emptied first, or materials of the unit shown before would still be demanded and paid.
  need.clear();
  upgradeBttnActive = true;
  counter = 0;
  // The rows are plain pointers into the objects that ClearObjects handles, so the list is dropped
  // together with them.
  rows.clear();
  ClearObjects();
  Stock* stock = Stock::instance();
  if (const json::object* pairs = materials ? materials->if_object() : nullptr) {
    for (const auto& [key, value] : *pairs) {
      // Object keys are text, so the key is wrapped in a JSON value for asInt to turn it into an
      // id.
      const int id = eng::json::asInt(json::value(key));
      const int count = eng::json::asInt(value);
      need[id] = count;
      ConstructionItem* row = ConstructionItem::Create(grid.get());
      // Without a stock the row shows nothing held, for example "0/5", and is marked as not met.
      const int held = stock ? stock->GetMaterialCount(id) : 0;
      row->Initialization(id, std::to_string(held) + "/" + std::to_string(count), count,
                          stock && stock->CheckMaterial(id, count), 0, 0);
      rows.push_back(row);
      objectsToClear.push_back(row->gameObject());
      ++counter;
    }
  }
  // Stops a run still waiting from an earlier filling, so two of them never move the grid in turn.
  StopCoroutine("Reposition");
  StartCoroutine(Reposition(), "Reposition");
  CheckButtonColor();
  // The token keeps the handler single: filling the window again does not subscribe a second time.
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add([this] { CheckButtonColor(); });
}

eng::Routine SingleWindow::Reposition() {
  CentreRows(rows);
  co_await eng::Wait(0.1);
  // The grid is checked after the wait because its object may have gone in the meantime. The
  // height comes to 18.1.
  if (grid) grid->setLocalPosition({0, 20 - 1.9f, 0});
}

void SingleWindow::CheckButtonColor() {
  Stock* stock = Stock::instance();
  // A missing stock counts as not enough, which gives the grey, inactive look.
  enoughToProduct = stock && stock->CheckMaterial(need);
  upgradeBttnActive = enoughToProduct;
  eng::GameObject* button = upgradeButton.get();
  if (!button) return;
  const char* look = enoughToProduct ? "YellowBttn50" : "GreyBttn50";
  if (auto* s = button->GetComponent<eng::ui::Sprite>()) s->setSpriteName(look);
  // The button component keeps its own normal sprite, so it is changed along with the picture to
  // keep the two in agreement.
  if (auto* b = button->GetComponent<eng::ui::Button>()) b->normalSprite = look;
  const auto kids = button->children();
  for (std::size_t i : {std::size_t(1), std::size_t(3)})
    if (i < kids.size())
      if (auto* s = kids[i]->GetComponent<eng::ui::Sprite>()) s->setAlpha(enoughToProduct ? 1.f : 80 / 255.f);
  if (eng::ui::Label* l = upgradeTimeLabel.get()) {
    SetFontToLabel(l, enoughToProduct ? normFont : greyFont);
    l->setAlpha(enoughToProduct ? 1.f : 160 / 255.f);
  }
}

void SingleWindow::Click() {
  PlaySound(kCloseSound);
  if (!upgradeBttnActive) {
    InactiveButtonClick().Invoke();
    return;
  }
  Stock* stock = Stock::instance();
  Unit* unit = PickedUnit();
  if (!stock || !unit) return;
  // The flag tested above dates from the last CheckButtonColor, so the stock is asked again right
  // before paying.
  enoughToProduct = stock->CheckMaterial(need);
  if (enoughToProduct) {
    stock->TakeAll(need);
    if (auto it = need.find(Stock::COINS); it != need.end())
      if (StatisticsCollector* stats = StatisticsCollector::instance())
        stats->AddToStat(StatisticType::Action, it->second, {unit->type, "construct", "3"}, 1, true);
    rows.clear();
    ClearObjects();
    if (unit->sid != "2200")
      if (QuestManager* q = QuestManager::instance()) q->CheckAction(unit->type, "reward", unit->sid, 0.5);
    // The build ends upgradeTime seconds from now: at time 1000 with 60 s to build, Go gets 1060.
    unit->Go(Unit::Now() + upgradeTime, 0, "0");
    SwitchCamera(false);
    shop_look::DeactivateOpenWindows();
    return;
  }
  // Reached when the button still looked active but the second check failed. Too little FANTASY,
  // say 4 held of 10, opens the purchase window; another shortage gets the plain message.
  auto energy = need.find(Stock::FANTASY);
  if (energy != need.end() && stock->GetMaterialCount(Stock::FANTASY) < energy->second) {
    PurchaseWindow::instance()->Initialization("Energy", Text("storage:2:title"), "");
    return;
  }
  WindowManager* wm = WindowManager::instance();
  if (SimpleWindow* message = wm ? wm->simpleWindow() : nullptr) {
    message->gameObject()->SetActive(true);
    message->Initialization(Text("flash:1382952380330"), Text("flash:1449658476215"), "", false, "");
  }
}

void SingleWindow::UpdateScrollArrows(float value) {
  if (counter <= 4) return;
  // The small margins absorb float error at the ends: 0 hides the left arrow, 1 the right one, and
  // 0.5 shows both.
  const bool atStart = value < 0.0001f, atEnd = value > 0.9999f;
  if (leftArrow) leftArrow->SetActive(!atStart);
  if (rightArrow) rightArrow->SetActive(!atEnd);
}

}  // namespace sky
