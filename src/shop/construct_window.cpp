/*
 * Shows what the picked unit's next building step needs and starts that step for materials or for
 * gems. Initialization sets the parts that depend on the kind of unit, and a frame later the
 * initialize coroutine reads the level's entries, fills need, makes the rows and counters and has
 * ApplyLayout place them. CheckButtonColor keeps the build button in step with the stock. Click
 * and BuyPerRubies are the two ways to pay, and both end in FinishStart. OnHidden stops the
 * coroutines and removes the stock listeners.
 */
#include "shop/construct_window.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/locale.h"
#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "events/event_message_window.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "progression/helper.h"
#include "save/user_controller.h"
#include "shop/construction_item.h"
#include "shop/shop_look.h"
#include "stock/item_ids.h"
#include "stock/stock_window.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "trade/port.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/tool_tip_manager.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/unit.h"
#include "workers/mining.h"
#include "workers/tribute.h"

namespace sky {

using namespace window_services;
namespace json = boost::json;

namespace {

constexpr int kConstructWindowDepth = 130;
// The window is laid out in its own frame, as wide as a landscape screen, and drawn at this scale.
constexpr float kContentScale = 0.8f;
constexpr float kRowCell = 170;
// The row panel's rest: its clip offset, and the place that puts centred rows in the window's middle.
constexpr eng::Vec2 kRowsClipOffset{347, 0};
// The grid stands at kCentredRowsX inside this panel, so the negative offset cancels it and the
// sum is x 0.
constexpr eng::Vec3 kRowsPanelAt{-ConstructWindow::kCentredRowsX, -80, 0};
using items::kWorkers;
const FontColors kWhiteFont{{0.3f, 0.2f, 0.1f, 1}, {1, 1, 1, 1}};
const FontColors kRedFont{{0.35f, 0.05f, 0.02f, 1}, {0.93f, 0.33f, 0.22f, 1}};
using shop_look::kGreyFont;
using shop_look::kNormFont;

// Free workers are counted from UserController's list and other items from the stock. A missing
// controller or stock counts as 0.
int Have(int sid) {
  if (sid == kWorkers) {
    UserController* uc = UserController::instance();
    return uc ? static_cast<int>(uc->freeFurry.size()) : 0;
  }
  Stock* s = Stock::instance();
  return s ? s->GetMaterialCount(sid) : 0;
}

const json::value* StorageOf(const std::string& sid, std::string_view key) {
  const json::value* storage = App::GetJsonData("storage");
  return storage ? eng::json::path(*storage, {sid, std::string(key)}) : nullptr;
}

// The first value of an item's "price": its gem price per piece, as text ("" without a price).
std::string FirstPrice(int sid) {
  const json::value* price = StorageOf(std::to_string(sid), "price");
  const json::object* o = price ? price->if_object() : nullptr;
  return o && !o->empty() ? eng::json::asString(o->begin()->value()) : std::string();
}

// The counters' font doubles as their state: OpenPurchaseWindowByGO asks here whether a counter is
// shown as met. One matching colour is enough, so the white and the red font must differ in both
// colours.
bool Shows(const eng::ui::Label* label, const FontColors& font) {
  return label && (label->color() == font.fontColor || label->effectColor() == font.outlineColor);
}

}  // namespace

// Both events are created at first use and shared by the windows of this class, so listeners can
// subscribe before a window exists.
eng::Event<>& ConstructWindow::Initialized() {
  static eng::Event<> e;
  return e;
}
eng::Event<>& ConstructWindow::InactiveButtonClick() {
  static eng::Event<> e;
  return e;
}

// The unit is looked up afresh at each call, so the answer can change while the window is open;
// initialize itself swaps a port for its ship. Callers must expect null.
Unit* ConstructWindow::PickedUnit() {
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  return picked ? picked->GetComponentInChildren<Unit>() : nullptr;
}

void ConstructWindow::VisitFields(eng::FieldVisitor& v) { Window::VisitFields(v); }

void ConstructWindow::Awake() {
  // A window that already has its upgrade button keeps its look, and the widgets below are not
  // made a second time.
  if (!upgradeButton) BuildLook();
}

void ConstructWindow::BuildLook() {
  eng::GameObject* window = gameObject();
  shop_look::Blocker(window, kConstructWindowDepth - 1);
  eng::GameObject* root = shop_look::Node("Content", window, {0, 0, 0});
  // Positions under this node are in the unscaled frame: the title at y 255 is drawn at 255 * 0.8
  // = 204. The blocker hangs on the window itself and is not scaled.
  root->setLocalScale({kContentScale, kContentScale, 1});
  const int d = kConstructWindowDepth;
  background = shop_look::Plate("Background", root, {0, float(kBackgroundPosY), 0}, "WindowBg", kBackgroundSizeX,
                                kBackgroundSizeY, d);
  additionalBacking = shop_look::Plate("AdditionalBacking", root, {0, -52, 0}, "PictureFrame", 830, 250, d + 1);
  shop_look::Plate("TitleBar", root, {0, 255, 0}, "TitleBar", 520, 76, d + 2);
  titleLabel = shop_look::Text("Title", root, {0, 255, 0}, 500, 34, d + 4);
  descriptionLabel = shop_look::Text("Level", root, {0, 195, 0}, 700, 28, d + 4);
  needLabel = shop_look::Text("Need", root, {0, 160, 0}, 700, 24, d + 4);
  tributeLabel = shop_look::Text("Tribute", root, {0, 150, 0}, 760, 22, d + 4);
  tributeLabel->setMaxLineCount(2);
  tributeLabel->gameObject()->SetActive(false);
  waitProdLabel = shop_look::Text("Wait", root, {0, -190, 0}, 760, 26, d + 4);
  waitProdLabel->gameObject()->SetActive(false);
  shop_look::Button("CloseButton", root, {410, 255, 0}, "RedBttnSliced", 70, 70, d + 6, [this] { CloseWindow(); })
      ->GetComponentInChildren<eng::ui::Label>()
      ->setText("X");
  // The countdown of a timed event building, and its help.
  eng::GameObject* cloud = shop_look::Plate("TimerCloud", root, {300, 195, 0}, "GreyBttnSliced", 220, 50, d + 2)->gameObject();
  leftTimeLabel = shop_look::Text("LeftTime", cloud, {0, 0, 0}, 200, 24, d + 4);
  timerCloud = cloud;
  cloud->SetActive(false);
  helpBttn = shop_look::Button("HelpButton", root, {-380, 195, 0}, "YellowBttnSliced", 60, 60, d + 4, [this] { OnHelpButtonClick(); });
  helpBttn->GetComponentInChildren<eng::ui::Label>()->setText("?");
  helpBttn->SetActive(false);
  // The counters of energy, coins and workers above the rows.
  eng::GameObject* table = shop_look::Node("FurryGrid", root, {0, 0, 0});
  furryGrid = table;
  struct Kind {
    int sid;
    const char* name;
    const char* icon;  // the HUD's own picture of what is counted
  };
  const Kind kinds[] = {{2, "HoneyGo", "energy"}, {3, "CoinGo", "coins"}, {kWorkers, "FurryGo", "workers"}};
  // The three counters stand at x -250, 0 and 250.
  float x = -250;
  for (auto [sid, name, icon] : kinds) {
    Counter c;
    eng::GameObject* g = shop_look::Plate(name, table, {x, 118, 0}, "GreyBttnSliced", 220, 52, d + 2)->gameObject();
    c.root = g;
    shop_look::Icon("Icon", g, {-80, 0, 0}, "Hud", icon, 44, 44, d + 4);
    c.label = shop_look::Text("Value", g, {-10, 0, 0}, 140, 26, d + 4);
    c.glow = shop_look::Plate("Glow", g, {85, 0, 0}, "YellowBttnSliced", 60, 60, d + 3)->gameObject();
    c.glow->SetActive(false);
    // The button's name is the item id as text, and OpenPurchaseWindowByGO reads it back to find
    // the counter, so it must stay a number. No handler is passed because the handler needs the
    // button itself, which exists only after this call.
    eng::GameObject* button = shop_look::Button(std::to_string(sid).c_str(), g, {85, 0, 0}, "GreenBttnSliced", 48, 48, d + 4, nullptr);
    BindClickOf(button);
    // The whole counter answers a press as its button does (a covered counter hides its button).
    g->AddComponent<eng::ui::WidgetCollider>();
    g->AddComponent<eng::ui::Button>()->onClick.Add([this, button] { OpenPurchaseWindowByGO(button); });
    button->GetComponentInChildren<eng::ui::Label>()->setText("+");
    c.button = button;
    // Counters start hidden; initialize shows those that the step asks for.
    g->SetActive(false);
    counters[sid] = c;
    x += 250;
  }
  // The rows: a clipped panel that scrolls sideways once there are more than four.
  eng::GameObject* gridGo = shop_look::RowStrip(root, kRowsPanelAt, {0, 60}, {820, 300}, d + 3, kRowCell);
  gridGo->setLocalPosition({kCentredRowsX, kRowsY, 0});
  rowsGrid = gridGo;
  // RowStrip returns the grid, and the panel that clips and scrolls it is its parent.
  eng::GameObject* panel = gridGo->parent();
  panel->GetComponent<eng::ui::Panel>()->clipOffset = kRowsClipOffset;
  auto* sv = panel->GetComponent<eng::ui::ScrollView>();
  rowsPanel = panel;
  eng::GameObject* barGo = shop_look::Node("ScrollBar", root, {0, -215, 0});
  auto* bar = barGo->AddComponent<eng::ui::ScrollBar>();
  bar->onChange.Add([this](float v) { UpdateScrollArrows(v); });
  scrollBar = bar;
  sv->horizontalScrollBar = bar;
  leftArrow = shop_look::Button("LeftArrow", root, {-405, -40, 0}, "YellowBttnSliced", 50, 90, d + 6, nullptr);
  leftArrow->GetComponentInChildren<eng::ui::Label>()->setText("<");
  rightArrow = shop_look::Button("RightArrow", root, {405, -40, 0}, "YellowBttnSliced", 50, 90, d + 6, nullptr);
  rightArrow->GetComponentInChildren<eng::ui::Label>()->setText(">");
  leftArrow->SetActive(false);
  rightArrow->SetActive(false);
  // The build button and the gem shortcut at the background's foot.
  eng::GameObject* group = shop_look::Node("Button1", root, {-190, -195, 0});
  Button1 = group;
  eng::ui::Label* build = nullptr;
  upgradeParticles = shop_look::Plate("Shine", group, {0, 0, 0}, "YellowBttnSliced", 300, 110, d + 3)->gameObject();
  upgradeParticles->SetActive(false);
  upgradeButton = shop_look::Button("UpgradeButton", group, {0, 0, 0}, "YellowBttnSliced", 280, 84, d + 4, [this] { Click(); }, &build);
  buildLabel = build;
  upgradeButtonSprite = upgradeButton->GetComponent<eng::ui::Sprite>();
  // The clock and the time are children of the button, so they move with it.
  clockIcon = shop_look::Icon("Clock", upgradeButton.get(), {-105, 0, 0}, "Hud", "clock", 42, 42, d + 6)->gameObject();
  upgradeTimeLabel = shop_look::Text("Time", upgradeButton.get(), {20, 0, 0}, 200, 26, d + 6);
  timeLabel = shop_look::Text("TimeLabel", group, {0, 58, 0}, 280, 22, d + 4);
  eng::ui::Label* gemCaption = nullptr;
  Button2 = shop_look::Button("Button2", root, {190, -195, 0}, "RedBttnSliced", 280, 84, d + 4, [this] { BuyPerRubies(); },
                              &gemCaption);
  buttonRubyLabel = gemCaption;
  additionalNeedBttns = {gemCaption};
  gemCaption->gameObject()->setLocalPosition({0, 16, 0});
  buttonRubyCost = shop_look::Text("Cost", Button2.get(), {0, -18, 0}, 200, 24, d + 6);
  buttonRubyDescription = shop_look::Text("Description", Button2.get(), {-20, 58, 0}, 260, 20, d + 4);
  // The shortcut's flag: the gem it is paid in, on the button's corner.
  Flag = shop_look::Icon("Flag", root, {330, -165, 0}, "Materials", "gems", 48, 48, d + 6)->gameObject();
}

void ConstructWindow::BindClickOf(eng::GameObject* button) {
  if (auto* b = button ? button->GetComponent<eng::ui::Button>() : nullptr)
    b->onClick.Add([this, button] { OpenPurchaseWindowByGO(button); });
}

// These captions do not depend on the unit and are set once; initialize sets the ones that change
// with the level.
void ConstructWindow::Start() {
  if (!additionalNeedBttns.empty() && buttonRubyLabel) buttonRubyLabel->setText(Locale::e_("flash:1393580216438"));
  if (buttonRubyDescription) buttonRubyDescription->setText(Locale::e_("flash:1404227180894"));
  if (waitProdLabel) waitProdLabel->setText(Locale::e_("flash:1449506611023"));
  if (needLabel) needLabel->setText(Locale::e_("flash:1402650129068"));
  if (timeLabel) timeLabel->setText(Locale::e_("flash:1393581955601"));
}

// A unit with something to collect closes the window instead of filling it, except for a Mining
// unit. Without a picked unit the timer and tribute parts are hidden and the coroutine ends early.
void ConstructWindow::Initialization(const json::value& data) {
  Unit* unit = PickedUnit();
  const bool mining = unit && dynamic_cast<Mining*>(unit);
  if (unit && unit->needCollect && !mining) {
    CloseWindow();
    return;
  }
  // Only a Mining unit that has something to collect skips this block, and the timer, tribute and
  // caption parts then stay as they were.
  if (!(unit && unit->needCollect)) {
    // A timed event building counts down to the event's end.
    if (auto* timed = unit ? unit->gameObject()->GetComponent<TimerTribute>() : nullptr) {
      if (timerCloud) timerCloud->SetActive(true);
      if (helpBttn) helpBttn->SetActive(true);
      // The remaining time is taken from the clock once; Check then counts it down by itself.
      leftTime = timed->GetEndTime() - Unit::Now();
      if (eng::ui::Label* l = leftTimeLabel.get())
        l->setAlignment(leftTime >= kCentredCountdown ? eng::ui::Alignment::Center : eng::ui::Alignment::Left);
      ShowCountdown();
      StartCoroutine(Check(), "Check");
    } else {
      if (timerCloud) timerCloud->SetActive(false);
      if (helpBttn) helpBttn->SetActive(false);
    }
    // A tribute house tells what it pays instead of the needs' caption.
    isTribute = unit && unit->gameObject()->GetComponent<Tribute>();
    // The coroutine reads isTribute a frame later, when it decides whether energy, coins and
    // workers become rows or counters, so it has to be set before the start below.
    if (isTribute) {
      const json::value* description = StorageOf(unit->sid, "description");
      if (tributeLabel) {
        tributeLabel->gameObject()->SetActive(true);
        tributeLabel->setText(description ? eng::json::asString(*description) : std::string());
      }
    } else if (tributeLabel) {
      tributeLabel->gameObject()->SetActive(false);
    }
    if (needLabel) needLabel->gameObject()->SetActive(!isTribute);
    if (additionalBacking) additionalBacking->gameObject()->SetActive(!isTribute);
  }
  // Only the address of data is handed over, and the coroutine reads it a frame later. The
  // caller's JSON value must still exist then, so a temporary must not be passed.
  StartCoroutine(initialize(&data), "initialize");
}

void ConstructWindow::ShowCountdown() {
  if (eng::ui::Label* l = leftTimeLabel.get()) l->setText(TimeConverter::timeToDays(leftTime));
}

// A countdown that starts at 0 or below closes the window in its first step.
eng::Routine ConstructWindow::Check() {
  while (true) {
    if (leftTime <= 0) {
      CloseWindow();
      co_return;
    }
    --leftTime;
    ShowCountdown();
    co_await eng::Wait(1);
  }
}

eng::Routine ConstructWindow::initialize(const json::value* data) {
  co_await eng::NextFrame();
  // An earlier filling may have switched to the tall layout, so the sizes go back to their normal
  // values before the needs are read.
  backgroundPosY = kBackgroundPosY;
  backgroundSizeY = kBackgroundSizeY;
  backgroundSizeX = kBackgroundSizeX;
  enableAdditionalBackground = false;
  if (eng::GameObject* panel = rowsPanel.get()) {
    // The spring is stopped first, so that it does not go on moving the panel after it has been
    // put back.
    if (auto* sv = panel->GetComponent<eng::ui::ScrollView>()) sv->DisableSpring();
    panel->setLocalPosition(kRowsPanelAt);
    if (auto* clip = panel->GetComponent<eng::ui::Panel>()) clip->clipOffset = kRowsClipOffset;
  }
  // A built port works for its ship.
  if (Unit* picked = PickedUnit(); picked && dynamic_cast<Port*>(picked)) {
    UserController* uc = UserController::instance();
    // With a port level above 0 the ship becomes the picked unit, and the rest of the window then
    // reads the ship's level and needs. If there is no ship, the level falls back to 0 and the
    // port itself stays picked.
    if (uc && uc->portLevel > 0) {
      if (eng::GameObject* ship = eng::FindObject("Ship")) {
        if (App* app = App::instance()) app->pickedUnit = ship;
      } else {
        uc->portLevel = 0;
      }
    }
  }
  // This has to follow the swap above, or the port would be shown instead of its ship.
  Unit* unit = PickedUnit();
  if (!unit || !data) co_return;
  // The unit is kept in focused_, so OnHidden releases the same one even after another has been
  // picked.
  if (OpenWindowCount() == 1) {
    unit->MoveToUnit();
    focused_ = unit;
  }
  const int L = unit->unitLevel;
  const int P = unit->openProductLevel;
  const json::value* obj = eng::json::find(*data, "obj");
  const json::value* rew = eng::json::find(*data, "rew");
  const std::size_t rewCount = rew && rew->is_array()    ? rew->as_array().size()
                               : rew && rew->is_object() ? rew->as_object().size()
                                                         : 0;
  std::string line = Locale::e_("flash:1382952380233");
  // A unit with a single reward entry shows "1/1" whatever its level.
  if (rewCount == 1) {
    line += " 1/1";
  } else if (L < P) {
    // Before openProductLevel is reached, the steps are counted up to it: level 1 of 3 reads
    // "2/3".
    line += " " + std::to_string(L + 1) + "/" + std::to_string(P);
  } else {
    int M = 1;
    // The last level is read from the last key. Boost.JSON keeps members in the order they were
    // inserted, so this relies on the configuration listing the levels upwards.
    if (const json::object* o = obj ? obj->if_object() : nullptr; o && !o->empty())
      M = eng::json::asInt(json::value((o->end() - 1)->key())) + 1;
    // After that the count starts anew. With unitLevel 4, openProductLevel 3 and a last key of
    // "6", M is 7 and the text ends in "3/4".
    line += " " + std::to_string(L - P + 2) + "/" + std::to_string(M - P);
  }
  if (descriptionLabel) descriptionLabel->setText(line);
  const json::value* req = LevelEntry(eng::json::find(*data, "req"), L);
  const json::value* t = req ? eng::json::find(*req, "t") : nullptr;
  // A missing "t", or one that is not stored as a JSON integer, gives 0: the time label stays
  // empty and a paid step gets the present moment as its finish time.
  upgradeTime = t && t->is_int64() ? static_cast<int>(t->as_int64()) : 0;
  if (upgradeTimeLabel) upgradeTimeLabel->setText(upgradeTime > 0 ? TimeConverter::timeToCuts(upgradeTime) : "");
  // The button's two layouts: the clock and the time in its middle; or the build word, over the time
  // when the first stage takes one, else in the middle.
  const auto place = [](eng::ui::Label* label, float x, float y) {
    if (label) label->gameObject()->setLocalPosition({x, y, 0});
  };
  if (L > 0 && upgradeTime > 0) {
    if (clockIcon) clockIcon->SetActive(true);
    if (buildLabel) buildLabel->setText("");
    place(upgradeTimeLabel.get(), 20, 0);
  } else {
    if (buildLabel) buildLabel->setText(Locale::e_("flash:1382952379806"));
    if (clockIcon) clockIcon->SetActive(false);
    place(buildLabel.get(), 0, upgradeTime > 0 ? 14 : 0);
    place(upgradeTimeLabel.get(), 0, -20);
  }
  // The needs are keyed by the level to be reached, so a unit at level 0 reads the entry "1".
  const json::value* needs = obj ? eng::json::find(*obj, std::to_string(L + 1)) : nullptr;
  static const char* const kTitles[] = {"flash:1488960586938", "flash:1488960739211", "flash:1488960849977"};
  // These four units are titled by their level instead of their name. Levels 0 to 2 pick from
  // kTitles, and another level leaves the title empty.
  if (unit->sid == "2300" || unit->sid == "2301" || unit->sid == "2302" || unit->sid == "2303")
    titleLabel->setText(L >= 0 && L < 3 ? Locale::e_(kTitles[L]) : "");
  else if (titleLabel)
    titleLabel->setText(unit->unitName);
  // need is what the stock checks and the payment read, so entries left from the unit shown before
  // would be charged to this one.
  need.clear();
  upgradeBttnActive = true;
  ClearRows();
  count = 0;
  gemShortcutAllowed = true;
  bool missing = false;
  // Counters are hidden first, and the loop below shows again those that this step needs.
  for (auto& [id, c] : counters)
    if (c.root) c.root->SetActive(false);
  // This only notes the sizes and the flag; ApplyLayout uses them after the loop.
  auto tall = [this] {
    backgroundPosY = kTallBackgroundPosY;
    backgroundSizeY = kTallBackgroundSizeY;
    enableAdditionalBackground = true;
  };
  if (const json::object* members = needs ? needs->if_object() : nullptr) {
    for (const auto& [key, value] : *members) {
      const int id = eng::json::asInt(json::value(key));
      // Counts must be JSON integers (text holding one is read as its number).
      const int n = eng::json::asInt(value);
      // Counters and rows both enter need, so a single map covers the whole price of the step.
      need[id] = n;
      if (isTribute) {
        tall();
        if (id == kWorkers) {
          // The amount comes from Have, because workers are not counted in the stock.
          AddRow(id, std::to_string(Have(id)) + "/" + std::to_string(n), n, Have(id) >= n, -3, 0);
          continue;
        }
      } else if (id == Stock::FANTASY || id == Stock::COINS || id == kWorkers) {
        // Outside a tribute house these three go to the counters above the rows. They do not raise
        // count, do not set missing and add nothing to the gem price.
        tall();
        Counter& c = counters[id];
        if (c.root) c.root->SetActive(true);
        const bool enough = Have(id) >= n;
        if (c.label) {
          // The counter shows the amount needed, not the amount held, so a need of 5 reads "x5".
          c.label->setText("x" + std::to_string(n));
          SetFontToLabel(c.label.get(), enough ? kWhiteFont : kRedFont);
        }
        // The plus button is there only while the amount falls short.
        if (c.button) c.button->SetActive(!enough);
        if (furryGrid) furryGrid->setLocalPosition({0, 0, 0});
        continue;
      }
      // The sort value is -1 for coins, -2 for energy and the storage entry's "order" for other
      // items, or 0 without one. Coins and energy get this far only in a tribute house.
      int sort = 0;
      if (id == Stock::COINS) {
        sort = -1;
      } else if (id == Stock::FANTASY) {
        sort = -2;
      } else if (const json::value* order = StorageOf(std::string(key), "order")) {
        sort = eng::json::asInt(*order);
      }
      const bool enough = Stock::instance()->CheckMaterial(id, n);
      if (!enough) missing = true;
      // One row whose first price is "0" withdraws the gem shortcut for the whole step. An item
      // without a price gives an empty text and does not.
      if (FirstPrice(id) == "0") gemShortcutAllowed = false;
      // count is passed before AddRow raises it, so the rows are numbered from 0.
      AddRow(id, std::to_string(Have(id)) + "/" + std::to_string(n), n, enough, sort, count);
    }
  }
  // The layout depends on the final row count and on the tall flag, so it has to wait for the end
  // of the loop.
  ApplyLayout();
  // The coroutine can run again while the window is open, so the former listener goes first.
  // StockAddEvent belongs to one Stock object, which is why that stock is remembered along with
  // the token.
  if (Stock* old = addStock_.get()) old->StockAddEvent.Remove(addToken_);
  addToken_ = 0;
  if (Stock* stock = Stock::instance()) {
    addStock_ = stock;
    addToken_ = stock->StockAddEvent.Add([this](Stock*, const StockAddEventArgs& a) { stockAddHandler(a); });
  }
  // A token of 0 means not subscribed, so a second filling adds no second listener.
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add([this] { CheckButtonColor(); });
  Initialized().Invoke();
  CheckButtonColor();
  // The stored number starts at 1 and rises by one for each filling that lacks a row's material,
  // as long as the rows do not exceed MAX_ELEMENT.
  if (missing && count <= ConstructionItem::MAX_ELEMENT)
    eng::Prefs::SetInt(STORE_COUNT_KEY, eng::Prefs::GetInt(STORE_COUNT_KEY, 1) + 1);
  if (!gemShortcutAllowed) {
    if (Button2) Button2->SetActive(false);
    if (Flag) Flag->SetActive(false);
  } else if (!(waitProdLabel && waitProdLabel->gameObject()->activeSelf())) {
    // The price is 5 gems plus the need count times the piece price of each row: rows of 2 at 10
    // and 1 at 4 make 5 + 20 + 4 = 29. While the waiting text is shown this branch is skipped, so
    // Button2 is not brought back beside it.
    rubiesNeed = 5;
    for (ConstructionItem* row : citems) rubiesNeed += row->NeedCount() * row->BuyPrice();
    if (buttonRubyCost) buttonRubyCost->setText(std::to_string(rubiesNeed));
    if (Button2) Button2->SetActive(true);
    if (Flag) Flag->SetActive(true);
  }
}

// A row is kept in two lists: citems serves the gem price and the hiding, objectsToClear the
// destruction in ClearObjects.
void ConstructWindow::AddRow(int id, const std::string& label, int n, bool enough, int sort, int number) {
  ConstructionItem* row = ConstructionItem::Create(rowsGrid.get());
  row->Initialization(id, label, n, enough, sort, number);
  citems.push_back(row);
  objectsToClear.push_back(row->gameObject());
  ++count;
}

void ConstructWindow::ApplyLayout() {
  const bool scrolls = count > kMaxRowsWithoutScroll;
  if (eng::ui::Sprite* back = background.get()) {
    // The narrow background is used for at most two rows, and only without the tall layout, whose
    // counters need the full width.
    const int width = count <= 2 && !enableAdditionalBackground ? kNarrowRowsSizeX : backgroundSizeX;
    back->SetDimensions(float(width), float(backgroundSizeY));
    back->gameObject()->setLocalPosition({0, float(backgroundPosY), 0});
  }
  // The backing is hidden through its alpha, which leaves alone the active state that
  // Initialization chose for tribute houses.
  if (eng::ui::Sprite* backing = additionalBacking.get())
    backing->setColor(enableAdditionalBackground ? eng::Color{1, 1, 1, 1} : eng::Color{1, 1, 1, 0});
  // The buttons stand at the background's foot.
  const float foot = float(backgroundPosY - backgroundSizeY / 2) + 70;
  // Only y changes, so the buttons keep their sides. A background 600 high and centred at 0 would
  // put them at -300 + 70 = -230.
  for (eng::GameObject* g : {Button1.get(), Button2.get()})
    if (g) g->setLocalPosition({g->localPosition().x, foot, 0});
  if (Flag) Flag->setLocalPosition({Flag->localPosition().x, foot + 30, 0});
  if (waitProdLabel) waitProdLabel->gameObject()->setLocalPosition({0, foot, 0});
  if (eng::GameObject* g = rowsGrid.get())
    g->setLocalPosition({scrolls ? kLeftRowsX : kCentredRowsX, enableAdditionalBackground ? kTallRowsY : kRowsY, 0});
  shop_look::LayOutRows(rowsGrid.get(), scrolls);
  // The arrows hang on the content node while the rows lie inside the panel, so the panel's own y
  // has to be added to bring them level.
  const float rowsAt = kRowsPanelAt.y + (enableAdditionalBackground ? kTallRowsY : kRowsY);
  for (eng::GameObject* arrow : {leftArrow.get(), rightArrow.get()})
    if (arrow) arrow->setLocalPosition({arrow->localPosition().x, rowsAt, 0});
  if (scrolls) {
    if (scrollBar) scrollBar->setValue(0, false);
    if (rightArrow) rightArrow->SetActive(true);
    // At value 0 this hides the left arrow and leaves the right one on.
    UpdateScrollArrows(0);
  } else {
    if (scrollBar) scrollBar->setValue(0.5f, false);
    if (leftArrow) leftArrow->SetActive(false);
    if (rightArrow) rightArrow->SetActive(false);
  }
}

void ConstructWindow::UpdateScrollArrows(float value) {
  // The scroll bar can report a change while the rows fit, and the arrows must stay hidden then.
  if (count <= kMaxRowsWithoutScroll) return;
  // The margins shrink as rows are added. With 6 rows a is 10, so the start lies below 0.11 and
  // the end above 0.87.
  const float a = float(count + 4);
  const bool atStart = value < 1 / a + 0.01f;
  // The start wins over the end, so at least one arrow stays visible.
  const bool atEnd = !atStart && value > (a - 1) / a - 0.03f;
  if (leftArrow) leftArrow->SetActive(!atStart);
  if (rightArrow) rightArrow->SetActive(!atEnd);
}

// Marks a counter as met once an addition brings its item up to the need; other items are ignored,
// and so is an addition that still falls short. The build button is not handled here but in
// CheckButtonColor.
void ConstructWindow::stockAddHandler(const StockAddEventArgs& args) {
  if (args.SID != Stock::FANTASY && args.SID != Stock::COINS && args.SID != kWorkers) return;
  auto it = need.find(args.SID);
  auto counter = counters.find(args.SID);
  if (it == need.end() || counter == counters.end() || Have(args.SID) < it->second) return;
  if (counter->second.label) SetFontToLabel(counter->second.label.get(), kWhiteFont);
  if (counter->second.button) counter->second.button->SetActive(false);
  if (furryGrid) furryGrid->setLocalPosition({0, 0, 0});
}

// Runs at the end of initialize and at each stock update. Without a stock the button counts as
// inactive.
void ConstructWindow::CheckButtonColor() {
  Stock* stock = Stock::instance();
  enoughToProduct = stock && stock->CheckMaterial(need);
  upgradeBttnActive = enoughToProduct;
  // The shine also needs needButtonShine, which OnHidden clears, so it has to be asked for anew at
  // each opening.
  if (upgradeParticles) upgradeParticles->SetActive(enoughToProduct && needButtonShine);
  const char* look = enoughToProduct ? "YellowBttnSliced" : "GreyBttnSliced";
  if (eng::ui::Sprite* s = upgradeButtonSprite.get()) s->setSpriteName(look);
  // The button keeps a sprite name for its normal state as well, and both are given the same look.
  if (auto* b = upgradeButton ? upgradeButton->GetComponent<eng::ui::Button>() : nullptr) b->normalSprite = look;
  if (clockIcon)
    if (auto* s = clockIcon->GetComponent<eng::ui::Sprite>()) s->setAlpha(enoughToProduct ? 1.f : 80 / 255.f);
  SetFontToLabel(upgradeTimeLabel.get(), enoughToProduct ? kNormFont : kGreyFont);
  SetFontToLabel(buildLabel.get(), enoughToProduct ? kNormFont : kGreyFont);
}

void ConstructWindow::Click() {
  PlaySound(kCloseSound);
  if (!upgradeBttnActive) {
    // A plus button is active only on a shown counter that falls short, so the punch and the glow
    // point at what is missing.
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
  // The flag dates from the last check, so the stock is asked again before anything is taken.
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
  // This is reached only when the button was still active but the fresh check failed. Missing
  // energy leads to its purchase window, and another shortage to a plain message.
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
  // rubiesNeed was worked out when the window was filled; with too few gems the bank opens and
  // nothing is taken.
  if (stock->GetMaterialCount(Stock::GEMS) < rubiesNeed) {
    BankWindowSpecial::instance()->OpenBank("Gems");
    return;
  }
  stock->Take(Stock::GEMS, rubiesNeed);
  if (StatisticsCollector* stats = StatisticsCollector::instance())
    stats->AddToStat(StatisticType::Action, rubiesNeed, {unit->type, "construct", "5"}, 1, true);
  // The present moment is passed as the finish time, so the gems also replace the wait of
  // upgradeTime.
  FinishStart(Unit::Now());
}

// The rows go, the unit starts its step, and the island comes back.
void ConstructWindow::FinishStart(int finishTime) {
  Unit* unit = PickedUnit();
  ClearRows();
  if (unit) unit->Go(finishTime, 0, "0");
  if (App* app = App::instance()) app->EnableDisableCamera(false);
  // The count is read while this window is still open, so 1 means that it is the only one; it must
  // come before DeactivateOpenWindows.
  if (OpenWindowCount() == 1)
    if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOnInterface();
  shop_look::DeactivateOpenWindows();
}

void ConstructWindow::OpenPurchaseWindowByGO(eng::GameObject* go) {
  if (!go) return;
  const int sid = eng::json::asInt(json::value(go->name()));
  auto it = counters.find(sid);
  const eng::ui::Label* label = it != counters.end() ? it->second.label.get() : nullptr;
  // A white label means that the need is met, so a tooltip is shown instead of an offer to buy.
  if (Shows(label, kWhiteFont)) {
    // The plus button of a met counter is hidden, so the tooltip is placed at the counter that
    // holds it.
    eng::GameObject* at = go->activeInHierarchy() || !go->parent() ? go : go->parent();
    if (ToolTipManager* tips = ToolTipManager::instance())
      tips->ShowToolTipBySidAutoTitle(gameObject(), at, std::to_string(sid), {1, 1}, {0, 50});
    return;
  }
  switch (sid) {
    case Stock::FANTASY: PurchaseWindow::instance()->Initialization("Energy", Locale::e_("storage:2:title"), ""); break;
    case Stock::COINS: BankWindowSpecial::instance()->OpenBank("Coins"); break;
    case Stock::GEMS: BankWindowSpecial::instance()->OpenBank("Gems"); break;
    case kWorkers: PurchaseWindow::instance()->Initialization("furry", Locale::e_("flash:1382952379828"), ""); break;
    default: break;
  }
}

void ConstructWindow::OnHelpButtonClick() {
  Unit* unit = PickedUnit();
  const json::value* end = unit ? StorageOf(unit->sid, "tendAndroid") : nullptr;
  if (!end) return;
  // The id is copied because the window closes next and the callback may run after the unit has
  // gone. end points into the storage document and not into the unit.
  const std::string sid = unit->sid;
  CloseWindow();
  EventMessageWindow* message = EventMessageWindow::instance();
  if (!message || message->isShown()) return;
  message->gameObject()->SetActive(true);
  message->Initialization(sid, eng::json::asInt(*end), [sid] { Helper::ItemDoubleHelp(sid); });
}

void ConstructWindow::StopGlow() {
  for (auto& [id, c] : counters)
    if (c.glow) c.glow->SetActive(false);
}

// The buttons and the waiting text take turns: false hides both buttons and the flag and shows the
// text.
void ConstructWindow::TurnOnOffButtons(bool turn) {
  if (Button1) Button1->SetActive(turn);
  if (Button2) Button2->SetActive(turn);
  if (Flag) Flag->SetActive(turn);
  if (waitProdLabel) waitProdLabel->gameObject()->SetActive(!turn);
}

void ConstructWindow::CloseWindow() {
  // initialize takes a visible waiting text as a sign to leave the gem button alone, so the
  // buttons are restored here for the next opening.
  TurnOnOffButtons(true);
  Window::CloseWindow();
}

void ConstructWindow::ClearRows() {
  // Gone from the layout at once; destroyed at the frame's end.
  for (ConstructionItem* row : citems)
    if (row) row->gameObject()->SetActive(false);
  // The raw row pointers are dropped before ClearObjects destroys the rows they point to.
  citems.clear();
  ClearObjects();
}

void ConstructWindow::OnShown() {
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(false);
  PlaySound(kOpenSound);
  Window::OnShown();
  PopIn();
  // The window beneath steps back, unless it is the stock.
  WindowManager* wm = WindowManager::instance();
  // The list is read before this window joins it, so its front is a window that was open before.
  eng::GameObject* first = wm && !wm->openWindows.empty() ? wm->openWindows.front().get() : nullptr;
  if (first && !first->GetComponent<StockWindow>()) ShrinkFirstOpenWindow();
  AddToOpenWindows();
  InvokeOpenWindow();
}

void ConstructWindow::OnHidden() {
  // Both coroutines stop first, so a window closed within its first frame is not filled after the
  // clean-up below.
  StopCoroutine("Check");
  StopCoroutine("initialize");
  PlaySound(kCloseSound);
  // The listeners capture this and would otherwise keep calling a closed window. The tokens go
  // back to 0 so that the next opening subscribes again.
  Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
  if (Stock* stock = addStock_.get()) stock->StockAddEvent.Remove(addToken_);
  addToken_ = 0;
  // The focus is released through the remembered unit, since the picked one may have changed.
  if (Unit* unit = focused_.get()) unit->MoveFromUnit();
  focused_.reset();
  if (upgradeParticles) upgradeParticles->SetActive(false);
  for (auto& [id, c] : counters)
    if (c.root) c.root->SetActive(false);
  needButtonShine = false;
  StopGlow();
  ClearRows();
  RemoveFromOpenWindows();
  // This window has left the list by now, so the two checks below look at the remaining windows
  // only.
  if (!NoWindowOpen()) RegrowLastOpenWindow();
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
  if (NoWindowOpen()) HudOn();
  InvokeCloseWindow();
  // arrowed is shared by the rows as a static member and outlives them, so it has to be reset for
  // the next window.
  ConstructionItem::arrowed = false;
}

}  // namespace sky
