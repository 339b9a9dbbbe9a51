#include "shop/construct_window.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/locale.h"
#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/store.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "save/user_controller.h"
#include "shop/construction_item.h"
#include "shop/shop_look.h"
#include "stock/item_ids.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/unit.h"

namespace sky {

using namespace window_services;
namespace json = boost::json;

namespace {

constexpr int kConstructWindowDepth = 130;
using items::kWorkers;
const FontColors kWhiteFont{{0.3f, 0.2f, 0.1f, 1}, {1, 1, 1, 1}};
const FontColors kRedFont{{0.35f, 0.05f, 0.02f, 1}, {0.93f, 0.33f, 0.22f, 1}};
using shop_look::kGreyFont;
using shop_look::kNormFont;

int Have(int sid) {
  if (sid == kWorkers) {
    UserController* uc = UserController::instance();
    return uc ? static_cast<int>(uc->freeFurry.size()) : 0;
  }
  Stock* s = Stock::instance();
  return s ? s->GetMaterialCount(sid) : 0;
}

// The first value of an item's "price": its gem price per piece, as text ("" without a price).
std::string FirstPrice(int sid) {
  const json::value* storage = App::GetJsonData("storage");
  const json::value* price = storage ? eng::json::path(*storage, {std::to_string(sid), "price"}) : nullptr;
  const json::object* o = price ? price->if_object() : nullptr;
  return o && !o->empty() ? eng::json::asString(o->begin()->value()) : std::string();
}

}  // namespace

eng::Event<>& ConstructWindow::Initialized() {
  static eng::Event<> e;
  return e;
}
eng::Event<>& ConstructWindow::InactiveButtonClick() {
  static eng::Event<> e;
  return e;
}

Unit* ConstructWindow::PickedUnit() {
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  return picked ? picked->GetComponentInChildren<Unit>() : nullptr;
}

void ConstructWindow::VisitFields(eng::FieldVisitor& v) { Window::VisitFields(v); }

void ConstructWindow::Awake() {
  if (!upgradeButton) BuildLook();
}

void ConstructWindow::BuildLook() {
  eng::GameObject* root = gameObject();
  shop_look::Blocker(root, kConstructWindowDepth - 1);
  shop_look::Plate("Background", root, {0, 0, 0}, "WindowBg", 700, 700, kConstructWindowDepth);
  shop_look::Plate("TitleBar", root, {0, 330, 0}, "TitleBar", 460, 70, kConstructWindowDepth + 2);
  titleLabel = shop_look::Text("Title", root, {0, 330, 0}, 440, 30, kConstructWindowDepth + 4);
  descriptionLabel = shop_look::Text("Level", root, {0, 275, 0}, 600, 24, kConstructWindowDepth + 4);
  needLabel = shop_look::Text("Need", root, {0, 235, 0}, 600, 20, kConstructWindowDepth + 4);
  waitProdLabel = shop_look::Text("Wait", root, {0, -230, 0}, 600, 22, kConstructWindowDepth + 4);
  waitProdLabel->gameObject()->SetActive(false);
  shop_look::Button("CloseButton", root, {320, 330, 0}, "RedBttnSliced", 64, 64, kConstructWindowDepth + 6, [this] { CloseWindow(); })
      ->GetComponentInChildren<eng::ui::Label>()
      ->setText("X");
  rowsGrid = shop_look::Node("Grid", root, {0, 20, 0});
  // The counters of energy, coins and workers above the rows.
  const std::pair<int, const char*> kinds[] = {{2, "HoneyGo"}, {3, "CoinGo"}, {kWorkers, "FurryGo"}};
  float x = -220;
  for (auto [sid, name] : kinds) {
    Counter c;
    eng::GameObject* g = shop_look::Plate(name, root, {x, 185, 0}, "GreyBttnSliced", 200, 48, kConstructWindowDepth + 2)->gameObject();
    c.root = g;
    c.label = shop_look::Text("Value", g, {-10, 0, 0}, 120, 22, kConstructWindowDepth + 4);
    const int id = sid;
    c.button = shop_look::Button(std::to_string(sid).c_str(), g, {80, 0, 0}, "GreenBttnSliced", 44, 44, kConstructWindowDepth + 4,
                                 [this, id] { OpenPurchaseWindowByGO(id); });
    c.button->GetComponentInChildren<eng::ui::Label>()->setText("+");
    c.glow = shop_look::Plate("Glow", g, {80, 0, 0}, "YellowBttnSliced", 56, 56, kConstructWindowDepth + 3)->gameObject();
    c.glow->SetActive(false);
    g->SetActive(false);
    counters[sid] = c;
    x += 220;
  }
  eng::GameObject* group = shop_look::Node("Button1", root, {-160, -270, 0});
  Button1 = group;
  eng::ui::Label* build = nullptr;
  upgradeButton = shop_look::Button("UpgradeButton", group, {0, 0, 0}, "YellowBttnSliced", 260, 80, kConstructWindowDepth + 4,
                                    [this] { Click(); }, &build);
  buildLabel = build;
  build->gameObject()->setLocalPosition({0, -16, 0});
  upgradeButtonSprite = upgradeButton->GetComponent<eng::ui::Sprite>();
  clockIcon = shop_look::Plate("Clock", upgradeButton.get(), {-100, 0, 0}, "PictureFrame", 40, 40, kConstructWindowDepth + 6)->gameObject();
  upgradeTimeLabel = shop_look::Text("Time", upgradeButton.get(), {20, 16, 0}, 180, 24, kConstructWindowDepth + 6);
  timeLabel = shop_look::Text("TimeLabel", group, {0, 60, 0}, 280, 20, kConstructWindowDepth + 4);
  eng::ui::Label* gemCaption = nullptr;
  Button2 = shop_look::Button("Button2", root, {165, -270, 0}, "RedBttnSliced", 260, 80, kConstructWindowDepth + 4,
                              [this] { BuyPerRubies(); }, &gemCaption);
  buttonRubyLabel = gemCaption;
  gemCaption->gameObject()->setLocalPosition({0, 14, 0});
  buttonRubyCost = shop_look::Text("Cost", Button2.get(), {0, -18, 0}, 200, 22, kConstructWindowDepth + 6);
  Flag = shop_look::Plate("Flag", root, {280, -225, 0}, "RedBttnSliced", 40, 40, kConstructWindowDepth + 6)->gameObject();
}

void ConstructWindow::Start() {
  if (buttonRubyLabel) buttonRubyLabel->setText(Locale::e_("flash:1393580216438"));
  if (waitProdLabel) waitProdLabel->setText(Locale::e_("flash:1449506611023"));
  if (needLabel) needLabel->setText(Locale::e_("flash:1402650129068"));
  if (timeLabel) timeLabel->setText(Locale::e_("flash:1393581955601"));
}

void ConstructWindow::Initialization(const json::value& data) {
  Unit* unit = PickedUnit();
  if (unit && unit->needCollect) {
    CloseWindow();
    return;
  }
  // Timed event buildings and tribute houses land with their own feature; every unit here is neither.
  if (needLabel) needLabel->gameObject()->SetActive(true);
  StartCoroutine(initialize(&data), "initialize");
}

eng::Routine ConstructWindow::initialize(const json::value* data) {
  co_await eng::NextFrame();
  Unit* unit = PickedUnit();
  if (!unit || !data) co_return;
  Unit::FocusPicked();
  const int L = unit->unitLevel;
  const int P = unit->openProductLevel;
  const json::value* obj = eng::json::find(*data, "obj");
  const json::value* rew = eng::json::find(*data, "rew");
  const std::size_t rewCount = rew && rew->is_array()    ? rew->as_array().size()
                               : rew && rew->is_object() ? rew->as_object().size()
                                                         : 0;
  std::string line = Locale::e_("flash:1382952380233");
  if (rewCount == 1) {
    line += " 1/1";
  } else if (L < P) {
    line += " " + std::to_string(L + 1) + "/" + std::to_string(P);
  } else {
    int M = 1;
    if (const json::object* o = obj ? obj->if_object() : nullptr; o && !o->empty())
      M = eng::json::asInt(json::value((o->end() - 1)->key())) + 1;
    line += " " + std::to_string(L - P + 2) + "/" + std::to_string(M - P);
  }
  if (descriptionLabel) descriptionLabel->setText(line);
  const json::value* req = LevelEntry(eng::json::find(*data, "req"), L);
  const json::value* t = req ? eng::json::find(*req, "t") : nullptr;
  upgradeTime = t && t->is_int64() ? static_cast<int>(t->as_int64()) : 0;
  if (upgradeTimeLabel) upgradeTimeLabel->setText(upgradeTime > 0 ? TimeConverter::timeToCuts(upgradeTime) : "");
  if (L > 0 && upgradeTime > 0) {
    if (clockIcon) clockIcon->SetActive(true);
    if (buildLabel) buildLabel->setText("");
  } else {
    if (buildLabel) buildLabel->setText(Locale::e_("flash:1382952379806"));
    if (clockIcon) clockIcon->SetActive(false);
  }
  const json::value* needs = obj ? eng::json::find(*obj, std::to_string(L + 1)) : nullptr;
  static const char* const kTitles[] = {"flash:1488960586938", "flash:1488960739211", "flash:1488960849977"};
  if (unit->sid == "2300" || unit->sid == "2301" || unit->sid == "2302" || unit->sid == "2303")
    titleLabel->setText(L >= 0 && L < 3 ? Locale::e_(kTitles[L]) : "");
  else if (titleLabel)
    titleLabel->setText(unit->unitName);
  need.clear();
  upgradeBttnActive = true;
  ClearRows();
  count = 0;
  gemShortcutAllowed = true;
  bool missing = false;
  for (auto& [id, c] : counters)
    if (c.root) c.root->SetActive(false);
  if (const json::object* members = needs ? needs->if_object() : nullptr) {
    for (const auto& [key, value] : *members) {
      const int id = eng::json::asInt(json::value(key));
      // Counts must be JSON integers (text holding one is read as its number).
      const int n = eng::json::asInt(value);
      need[id] = n;
      if (id == 2 || id == 3 || id == kWorkers) {
        Counter& c = counters[id];
        if (c.root) c.root->SetActive(true);
        const bool enough = Have(id) >= n;
        if (c.label) {
          c.label->setText("x" + std::to_string(n));
          SetFontToLabel(c.label.get(), enough ? kWhiteFont : kRedFont);
        }
        if (c.button) c.button->SetActive(!enough);
        continue;
      }
      const json::value* storage = App::GetJsonData("storage");
      const json::value* order = storage ? eng::json::path(*storage, {key, "order"}) : nullptr;
      const int sort = order ? eng::json::asInt(*order) : 0;
      const bool enough = Stock::instance()->CheckMaterial(id, n);
      if (!enough) missing = true;
      if (FirstPrice(id) == "0") gemShortcutAllowed = false;
      ConstructionItem* row = ConstructionItem::Create(rowsGrid.get());
      row->gameObject()->setLocalPosition({-(count * 170.f) + 0, 0, 0});
      row->Initialization(id, std::to_string(Have(id)) + "/" + std::to_string(n), n, enough, sort, count);
      citems.push_back(row);
      objectsToClear.push_back(row->gameObject());
      ++count;
    }
  }
  // The rows sorted by their keys, centred.
  std::vector<ConstructionItem*> sorted = citems;
  std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->SortOrder < b->SortOrder; });
  const float start = -(static_cast<float>(sorted.size()) - 1) * 85.f;
  for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i]->gameObject()->setLocalPosition({start + i * 170.f, 0, 0});
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add([this] {
    CheckButtonColor();
    StockAdded();
  });
  Initialized().Invoke();
  CheckButtonColor();
  if (missing && count <= ConstructionItem::MAX_ELEMENT)
    eng::Prefs::SetInt(STORE_COUNT_KEY, eng::Prefs::GetInt(STORE_COUNT_KEY, 1) + 1);
  if (!gemShortcutAllowed) {
    if (Button2) Button2->SetActive(false);
    if (Flag) Flag->SetActive(false);
  } else if (!(waitProdLabel && waitProdLabel->gameObject()->activeSelf())) {
    rubiesNeed = 5;
    for (ConstructionItem* row : citems) rubiesNeed += row->NeedCount() * row->BuyPrice();
    if (buttonRubyCost) buttonRubyCost->setText(std::to_string(rubiesNeed));
    if (Button2) Button2->SetActive(true);
    if (Flag) Flag->SetActive(true);
  }
}

void ConstructWindow::StockAdded() {
  for (auto& [id, c] : counters) {
    auto it = need.find(id);
    if (it == need.end() || Have(id) < it->second) continue;
    if (c.label) SetFontToLabel(c.label.get(), kWhiteFont);
    if (c.button) c.button->SetActive(false);
  }
}

void ConstructWindow::CheckButtonColor() {
  Stock* stock = Stock::instance();
  enoughToProduct = stock && stock->CheckMaterial(need);
  upgradeBttnActive = enoughToProduct;
  const char* look = enoughToProduct ? "YellowBttnSliced" : "GreyBttnSliced";
  if (eng::ui::Sprite* s = upgradeButtonSprite.get()) s->setSpriteName(look);
  if (auto* b = upgradeButton ? upgradeButton->GetComponent<eng::ui::Button>() : nullptr) b->normalSprite = look;
  if (clockIcon)
    if (auto* s = clockIcon->GetComponent<eng::ui::Sprite>()) s->setAlpha(enoughToProduct ? 1.f : 80 / 255.f);
  SetFontToLabel(upgradeTimeLabel.get(), enoughToProduct ? kNormFont : kGreyFont);
  SetFontToLabel(buildLabel.get(), enoughToProduct ? kNormFont : kGreyFont);
}

void ConstructWindow::Click() {
  PlaySound(kCloseSound);
  if (!upgradeBttnActive) {
    for (auto& [id, c] : counters) {
      if (!c.button || !c.button->activeInHierarchy()) continue;
      eng::Tweens::PunchScale(c.button.get(), {0.2f, 0.2f, 0}, 1).ease(eng::Ease::OutElastic).owner(this);
      if (c.glow) c.glow->SetActive(true);
    }
    InactiveButtonClick().Invoke();
    return;
  }
  Stock* stock = Stock::instance();
  Unit* unit = PickedUnit();
  if (!stock || !unit) return;
  if (stock->CheckMaterial(need)) {
    Treasures::GenerateFallingObjects(need, unit->gameObject());
    stock->TakeAll(need);
    StatisticsCollector* stats = StatisticsCollector::instance();
    for (int currency : {Stock::GEMS, Stock::COINS})
      if (auto it = need.find(currency); it != need.end() && stats)
        stats->AddToStat(StatisticType::Action, it->second, {unit->type, "construct", std::to_string(currency)}, 1, true);
    FinishStart(Unit::Now() + upgradeTime);
    return;
  }
  auto energy = need.find(Stock::FANTASY);
  if (energy != need.end() && Have(Stock::FANTASY) < energy->second) {
    PurchaseWindow::instance()->Initialization("Energy", Locale::e_("storage:2:title"), "");
    return;
  }
  WindowManager* wm = WindowManager::instance();
  if (SimpleWindow* message = wm ? wm->simpleWindow() : nullptr) {
    message->gameObject()->SetActive(true);
    message->Initialization(Locale::e_("flash:1382952380330"), Locale::e_("flash:1449658476215"), "", false, "");
  }
}

void ConstructWindow::BuyPerRubies() {
  Stock* stock = Stock::instance();
  Unit* unit = PickedUnit();
  if (!stock || !unit) return;
  if (stock->GetMaterialCount(Stock::GEMS) < rubiesNeed) {
    BankWindowSpecial::instance()->OpenBank("Gems");
    return;
  }
  stock->Take(Stock::GEMS, rubiesNeed);
  if (StatisticsCollector* stats = StatisticsCollector::instance())
    stats->AddToStat(StatisticType::Action, rubiesNeed, {unit->type, "construct", "5"}, 1, true);
  FinishStart(Unit::Now());
}

// The rows go, the unit starts its step, and the island comes back.
void ConstructWindow::FinishStart(int finishTime) {
  Unit* unit = PickedUnit();
  ClearRows();
  if (unit) unit->Go(finishTime, 0, "0");
  if (App* app = App::instance()) app->EnableDisableCamera(false);
  if (OpenWindowCount() == 1)
    if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOnInterface();
  shop_look::DeactivateOpenWindows();
}

void ConstructWindow::OpenPurchaseWindowByGO(int sid) {
  auto it = counters.find(sid);
  const bool white = it != counters.end() && it->second.label &&
                     it->second.label->color() == kWhiteFont.fontColor;
  if (white) return;
  switch (sid) {
    case 2: PurchaseWindow::instance()->Initialization("Energy", Locale::e_("storage:2:title"), ""); break;
    case 3: BankWindowSpecial::instance()->OpenBank("Coins"); break;
    case 5: BankWindowSpecial::instance()->OpenBank("Gems"); break;
    case kWorkers: PurchaseWindow::instance()->Initialization("furry", Locale::e_("flash:1382952379828"), ""); break;
    default: break;
  }
}

void ConstructWindow::StopGlow() {
  for (auto& [id, c] : counters)
    if (c.glow) c.glow->SetActive(false);
}

void ConstructWindow::TurnOnOffButtons(bool turn) {
  if (Button1) Button1->SetActive(turn);
  if (Button2) Button2->SetActive(turn);
  if (Flag) Flag->SetActive(turn);
  if (waitProdLabel) waitProdLabel->gameObject()->SetActive(!turn);
}

void ConstructWindow::CloseWindow() {
  TurnOnOffButtons(true);
  Window::CloseWindow();
}

void ConstructWindow::ClearRows() {
  citems.clear();
  ClearObjects();
}

void ConstructWindow::OnShown() {
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(false);
  PlaySound(kOpenSound);
  HudOff();
  PopIn();
  AddToOpenWindows();
  InvokeOpenWindow();
}

void ConstructWindow::OnHidden() {
  StopCoroutine("initialize");
  PlaySound(kCloseSound);
  Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
  for (auto& [id, c] : counters)
    if (c.root) c.root->SetActive(false);
  needButtonShine = false;
  StopGlow();
  ClearRows();
  Unit::UnfocusPicked();
  RemoveFromOpenWindows();
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
  if (NoWindowOpen()) HudOn();
  InvokeCloseWindow();
  ConstructionItem::arrowed = false;
}

}  // namespace sky
