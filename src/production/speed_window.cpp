/*
 * Runs the speed-up windows from opening to closing. A variant's Initialization first calls
 * BeginShowing, which checks the picked unit and stores the timer, then sets the price and texts,
 * and finally calls the base Initialization, which starts the one-second countdown and subscribes
 * to server time syncs. A press of the button checks the unit and the clock again before gems are
 * taken and the cycle is ended. Hiding restores the interface, drops the unit's focus and raises
 * OnSpeedWindowClose.
 */
#include "production/speed_window.h"

#include <boost/json/value.hpp>

#include <cmath>

#include "core/app.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "farming/field_tile.h"
#include "farming/mega_field.h"
#include "farming/nectar_pond.h"
#include "kick_buildings/bfloors.h"
#include "minigames/zoo.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "progression/help_window.h"
#include "stock/item_ids.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/interface_manager.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "workers/golden.h"
#include "workers/tribute.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;
using namespace production_ui;

namespace {
using items::kGems;
}

// The rules differ at the hour: exactly 3600 seconds cost 1 gem under Simple but 2 under MegaField
// (3600 / 3600 + 1). MegaField grows without a limit, so 28800 seconds cost 9, while Extended asks
// 2 for the same time and stops at 5. Clamping to 0 keeps a negative duration at 1 gem.
int SpeedUpPrice(SpeedPriceRule rule, int d) {
  switch (rule) {
    case SpeedPriceRule::Simple:
      return d <= 3600 ? 1 : 2;
    case SpeedPriceRule::MegaField:
      return std::max(d, 0) / 3600 + 1;
    case SpeedPriceRule::Extended:
      if (d < 3601) return 1;
      if (d < 28801) return 2;
      if (d < 43201) return 3;
      return 5;
  }
  return 1;
}

// ---- SpeedWindow ----

void SpeedWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("speedButton", speedButton);
  v.Field("speedBttnPart", speedBttnPart);
  v.Field("speedUnitName", speedUnitName);
  v.Field("leftTimeLabel", leftTimeLabel);
  v.Field("speedLabel", speedLabel);
  v.Field("objectSprite", objectSprite);
  v.Field("progressBar", progressBar);
  v.Field("vremeniOstalos", vremeniOstalos);
  v.Field("speedIcon", speedIcon);
  v.Field("speedPrice", speedPrice);
  v.Field("clickButton", clickButton);
  v.Field("delta", delta);
}

void SpeedWindow::Awake() { OnButton(speedButton, [this] { Click(); }); }

// The flag makes the conversion happen once; a second pass would scale values that are already
// pixels.
void SpeedWindow::Start() {
  if (deltaInPixels_) return;
  deltaInPixels_ = true;
  delta = DeltaInPixels(delta);
}

// The sync callback captures this, so it must be removed before the window goes away.
void SpeedWindow::OnDestroy() {
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
}

Unit* SpeedWindow::Picked() { return PickedUnit(); }

// Needs startTime and finishTime, so it has to follow BeginShowing. Click charges the stored
// speedPriceCount, which keeps the amount taken equal to the amount shown.
void SpeedWindow::SetPrice(SpeedPriceRule rule) {
  speedPriceCount = SpeedUpPrice(rule, finishTime - startTime);
  SetText(speedPrice, std::to_string(speedPriceCount));
}

// The bar shows the elapsed share: with 30 of 120 seconds left it is filled to 0.75. A timer
// without a positive length gives a full bar instead of a division by zero.
void SpeedWindow::ShowTime() {
  SetText(leftTimeLabel, TimeConverter::timeToString(leftTime));
  if (progressBar) progressBar->setFillAmount(allTime > 0 ? 1.f - static_cast<float>(leftTime) / allTime : 1.f);
}

// The shine flag is ignored here because the variants pass it to BeginShowing. RefreshTime later
// recomputes from the stored startTime and finishTime, so these must match the arguments.
void SpeedWindow::Initialization(int start, int finish, bool) {
  allTime = static_cast<float>(finish - start);
  leftTime = std::max(0, finish - Unit::Now());
  if (Unit* u = Picked()) {
    std::string name = u->unitName;
    if (name.empty()) name = StorageText(u->sid, "title");
    SetText(speedUnitName, name);
  }
  ShowTime();
  // The window may be initialized again while its countdown runs. Dropping the old subscription
  // and routine first leaves one of each; two Tick routines would lower leftTime twice a second.
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
  StopCoroutine("Tick");
  StartCoroutine(Tick(), "Tick");
}

// Counts leftTime down by itself instead of reading the clock, and RefreshTime corrects it after a
// server sync. Starting from 3, it shows 2, then 1, then 0, and closes on the third second.
eng::Routine SpeedWindow::Tick() {
  // A window opened at or after the finish still shows for one second.
  if (leftTime < 1) leftTime = 1;
  co_await eng::Wait(1);
  while (true) {
    leftTime = std::max(0, leftTime - 1);
    ShowTime();
    if (leftTime < 1) {
      CloseWindow();
      co_return;
    }
    co_await eng::Wait(1);
  }
}

// The lower bound is 1, not 0 as in Initialization, which leaves closing to Tick: after a sync
// past the finish, the next tick brings the value to 0 and closes the window.
void SpeedWindow::RefreshTime() {
  allTime = static_cast<float>(finishTime - startTime);
  leftTime = std::max(1, finishTime - Unit::Now());
  ShowTime();
}

// Callers must return at once on null, because the window is already closed and no new timer was
// stored.
Unit* SpeedWindow::BeginShowing(int start, int finish, bool needButtonShine) {
  Unit* unit = Picked();
  if (!unit || !unit->GetWindow()) {
    // The timer ended between the tap and the opening: nothing to speed up.
    if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
    CloseWindow();
    return nullptr;
  }
  SetShown(speedBttnPart, needButtonShine);
  // The extended variant may have hidden the button for an earlier unit whose reward was gems, so
  // each opening shows it again.
  SetShown(speedButton, true);
  startTime = start;
  finishTime = finish;
  return unit;
}

bool SpeedWindow::CycleRunning(const Unit* unit) const {
  // With a finish at 1000, the cycle counts as running at 999 and as ended at 1000.
  if (finishTime - Unit::Now() < 1) return false;
  // A unit that waits to be collected and is free again has ended its cycle on its own timer.
  return !(unit->needCollect && !unit->cantClick);
}

// A field is handled first, so it skips both the cycle check and the gem price: its button hands
// over the manure hand. A field and an ended cycle both go on to Disable without paying.
void SpeedWindow::Click() {
  PlaySound(kCloseSound);
  Unit* unit = Picked();
  if (!unit) return;
  if (auto* field = dynamic_cast<FieldTile*>(unit)) {
    field->CreateManureHand(this);
  } else if (!CycleRunning(unit)) {
    // The timer ended between the opening and the press: the unit needs no gems to finish.
    eng::log::info("SpeedWindow: the cycle of " + unit->sid + " has already ended; no gems taken");
  } else {
    Stock* stock = Stock::instance();
    // With too few gems the bank opens and the method returns before Disable, so neither the gems
    // nor the cycle are touched.
    if (stock->GetMaterialCount(kGems) < speedPriceCount) {
      OpenBank("Gems");
      return;
    }
    stock->Take(kGems, speedPriceCount);
    StatisticsCollector::instance()->AddToStat(StatisticType::Action, speedPriceCount, {unit->type, "speedUp", "5"},
                                               1, true);
    unit->EndCycle();
  }
  Disable();
  SwitchCamera(false);
}

void SpeedWindow::OnClick() { CloseWindow(); }

void SpeedWindow::OnDrag(eng::Vec2 d) {
  if (drag_.Moved(d, delta)) CloseWindow();
}

// OnHidden undoes these steps, so a change to the interface switch or the open windows list here
// needs its counterpart there.
void SpeedWindow::OnShown() {
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({"coins", "exp", "furry"});
  PlaySound(kOpenSound);
  PopIn();
  AddToOpenWindows();
}

void SpeedWindow::OnHidden() {
  // A window hidden while its scale is below 1 goes back to full size, so the next showing does
  // not begin shrunken.
  if (eng::GameObject* go = gameObject(); go && go->localScale().x < 1) go->setLocalScale({1, 1, 1});
  Window::OnHidden();
  Unit::UnfocusPicked();
  RemoveFromOpenWindows();
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
  // Raised after the interface is back and the unit is unfocused, so listeners find the closing
  // steps above already done.
  OnSpeedWindowClose();
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
}

// ---- SpeedWindowSimple ----

void SpeedWindowSimple::Initialization(int start, int finish, bool needButtonShine) {
  Unit* unit = BeginShowing(start, finish, needButtonShine);
  if (!unit) return;
  auto* mega = dynamic_cast<MegaField*>(unit);
  SetPrice(mega ? SpeedPriceRule::MegaField : SpeedPriceRule::Simple);
  auto* field = dynamic_cast<FieldTile*>(unit);
  // Only a FieldTile gets the manure look without icon and price, matching Click, which takes no
  // gems for it.
  SetButtonView(field != nullptr);
  SetText(vremeniOstalos, Text("flash:1456330036455"));
  // The unit's own picture is the fallback. A product replaces it only if its sid is not "0" and
  // its time is positive; a pond then shows the product itself, the fields what it yields in
  // outSid.
  std::string picture = unit->sid;
  auto* pond = dynamic_cast<NectarPond*>(unit);
  if (pond && pond->productSid != "0" && pond->productTime > 0)
    picture = pond->productSid;
  else if (field && field->productSid != "0" && field->productTime > 0)
    picture = std::to_string(field->outSid);
  else if (mega && mega->productSid != "0" && mega->productTime >= 1)
    picture = mega->outSid;
  ShowItem(objectSprite, picture, 72, 72);
  SpeedWindow::Initialization(start, finish, false);
}

void SpeedWindowSimple::SetButtonView(bool manure) {
  SetText(speedLabel, Text(manure ? "flash:1382952380090" : "flash:1382952380104"));
  // Without icon and price the label sits at x 0; otherwise it moves 38 to the left to leave room
  // for them.
  if (speedLabel) speedLabel->gameObject()->setLocalPosition(manure ? eng::Vec3{0, 4.9f, 0} : eng::Vec3{-38, 4.9f, 0});
  SetShown(speedIcon, !manure);
  SetShown(speedPrice, !manure);
}

// ---- SpeedWindowWithoutBorder ----

void SpeedWindowWithoutBorder::Initialization(int start, int finish, bool needButtonShine) {
  Unit* unit = BeginShowing(start, finish, needButtonShine);
  if (!unit) return;
  SetPrice(dynamic_cast<MegaField*>(unit) ? SpeedPriceRule::MegaField : SpeedPriceRule::Simple);
  SetLocales();
  SpeedWindow::Initialization(start, finish, false);
}

void SpeedWindowWithoutBorder::SetLocales() {
  SetText(vremeniOstalos, Text("flash:1523451919152"));
  SetText(speedLabel, Text("flash:1382952380104"));
}

// ---- SpeedWindowExtended ----

void SpeedWindowExtended::VisitFields(eng::FieldVisitor& v) {
  SpeedWindow::VisitFields(v);
  v.Field("disappearTimeTitleLabel", disappearTimeTitleLabel);
  v.Field("disappearTimeLabel", disappearTimeLabel);
  v.Field("backSprite", backSprite);
  v.Field("fromIcon", fromIcon);
  v.Field("toIcon", toIcon);
  v.Field("arrow", arrow);
  v.Field("upgradeButtonGO", upgradeButtonGO);
  v.Field("upgradeButtonPartGO", upgradeButtonPartGO);
  v.Field("upgradeButtonLabel", upgradeButtonLabel);
  v.Field("helpButton", helpButton);
}

void SpeedWindowExtended::Awake() {
  // The base call wires the speed button, which would otherwise not react in this variant.
  SpeedWindow::Awake();
  OnButton(upgradeButtonGO, [this] { UpgradeButtonPress(); });
  OnButton(helpButton, [this] { HelpButtonPress(); });
}

namespace {

// The reward map of "treasures"[id][table] (its own table by default): parallel lists "item" and
// "count", in order.
std::vector<std::pair<int, int>> TreasureItems(const std::string& id, const std::string& tableName = {}) {
  // A missing table or item list gives an empty result, and an item without a count gets 0: items
  // [5, 7] with counts [2] become (5, 2) and (7, 0).
  std::vector<std::pair<int, int>> out;
  const json::value* treasures = App::GetJsonData("treasures");
  const json::value* outer = treasures && !id.empty() ? eng::json::find(*treasures, id) : nullptr;
  const json::value* table = outer ? eng::json::find(*outer, tableName.empty() ? id : tableName) : nullptr;
  const json::value* items = table ? eng::json::find(*table, "item") : nullptr;
  const json::value* counts = table ? eng::json::find(*table, "count") : nullptr;
  const json::array* ia = items ? items->if_array() : nullptr;
  const json::array* ca = counts ? counts->if_array() : nullptr;
  if (!ia) return out;
  for (std::size_t i = 0; i < ia->size(); ++i)
    out.emplace_back(eng::json::asInt((*ia)[i]), ca && i < ca->size() ? eng::json::asInt((*ca)[i]) : 0);
  return out;
}

// The last key of "storage"[sid]."outs", "" when none.
std::string LastOut(const std::string& sid) {
  const json::value* entry = StorageEntry(sid);
  const json::value* outs = entry ? eng::json::find(*entry, "outs") : nullptr;
  const json::object* o = outs ? outs->if_object() : nullptr;
  // boost::json objects keep insertion order, so this is the key that comes last in the data.
  return o && !o->empty() ? std::string((o->end() - 1)->key()) : std::string();
}

}  // namespace

void SpeedWindowExtended::Initialization(int start, int finish, bool needButtonShine) {
  Unit* unit = BeginShowing(start, finish, needButtonShine);
  if (!unit) return;
  // The same window can show one unit after another, so the upgrade button and the shifted speed
  // button of a WalkenTribute are reset first.
  SetShown(upgradeButtonGO, false);
  if (speedButton) speedButton->setLocalPosition({0, 0, 0});
  SetShown(upgradeButtonPartGO, needButtonShine);
  SetText(speedLabel, Text("flash:1382952380104"));
  SetText(upgradeButtonLabel, Text("flash:1462980534448"));
  SetPrice(SpeedPriceRule::Extended);
  // A capacity of 3 reads as 2. The text is set for every unit, and RegrowthWindow decides below
  // whether it is visible.
  SetText(disappearTimeLabel, std::to_string(unit->capacity - 1));

  auto* pond = dynamic_cast<NectarPond*>(unit);
  std::string source = unit->sid;
  if (pond || unit->type == "fplant" || unit->type == "animal") {
    // A pond is represented by its first formula, which supplies both the product looked up here
    // and the picture in fromIcon.
    if (pond) source = pond->formulaId.empty() ? std::string() : pond->formulaId[0];
    SetText(disappearTimeTitleLabel, Text("flash:1403797940774"));
    productSid = LastOut(source);
    ShowItem(toIcon, productSid, 80, 80);
  } else {
    SetText(disappearTimeTitleLabel, Text("flash:1414400030281"));
    std::string treasure;
    if (auto* tribute = dynamic_cast<Tribute*>(unit)) {
      treasure = tribute->PayoutTreasure();
    } else if (auto* walken = dynamic_cast<WalkenTribute*>(unit)) {
      treasure = walken->GetTreasureByCurrentLevel();
    } else if (dynamic_cast<Zoo*>(unit)) {
      treasure = StorageText(unit->sid, "treasure");
    } else if (auto* floors = dynamic_cast<BFloors*>(unit)) {
      treasure = floors->GetTreasureID(false);
    } else {
      treasure = StorageText(unit->sid, "shake");
    }
    std::vector<std::pair<int, int>> items = TreasureItems(treasure);
    // A golden decor that rolls the treasure's second table lists it too.
    if (const auto* golden = dynamic_cast<Golden*>(unit); golden && golden->needAdditional)
      for (const auto& row : TreasureItems(treasure, "kick")) items.push_back(row);
    // The last item of the list becomes the preview, except that gems end the scan: for an item,
    // gems and another item, the gems are shown and the speed button is hidden.
    int shown = 0;
    for (const auto& [item, count] : items) {
      shown = item;
      if (item == kGems) {
        // A reward in gems is not sped up with gems.
        SetShown(speedButton, false);
        break;
      }
    }
    const std::string shownSid = shown ? std::to_string(shown) : std::string();
    // An item that belongs to a collection is shown with the collection's picture instead of its
    // own.
    const std::string collection = StorageText(shownSid, "collection");
    ShowItem(toIcon, collection.empty() ? shownSid : collection, 80, 80);
  }

  const bool payout = !(pond || unit->type == "fplant" || unit->type == "animal");
  // The order matters: the pond and "fplant" are tested before the capacity, so they get the
  // layout without the capacity lines even when their capacity is not 0.
  if (pond)
    RegrowthWindow(219, 5, 106, 11, false);
  else if (unit->type == "fplant")
    RegrowthWindow(219, 67, 100, 74.1f, false);
  else if (unit->type == "animal")
    RegrowthWindow(282, 67, 65, 0, true);
  else if (payout && (unit->sid == "2530" || unit->sid == "3048"))
    RegrowthWindow(282, 67, 65, 0, true);
  else if (unit->capacity != 0 && unit->type != "bfloors")
    RegrowthWindow(282, 5, 86, 11, true);
  else
    RegrowthWindow(219, 5, 106, 11, false);

  ShowItem(fromIcon, source, 94, 94);
  // Below its top level the unit offers an upgrade as well, so the speed button moves 86 to the
  // left to make room. This must follow the reset at the top.
  if (auto* walken = dynamic_cast<WalkenTribute*>(unit); walken && walken->unitLevel < walken->maxLevel) {
    SetShown(upgradeButtonGO, true);
    SetShown(speedBttnPart, false);
    if (speedButton) speedButton->setLocalPosition({-86, 0, 0});
  }
  SpeedWindow::Initialization(start, finish, false);
}

// Callers pair the height with the flag: 282 leaves room for the two capacity labels, 219 goes
// with hiding them.
void SpeedWindowExtended::RegrowthWindow(int height, float parentY, float backY, float buttonY, bool isDesapear) {
  if (backSprite) {
    backSprite->SetDimensions(382, height);
    if (eng::GameObject* parent = backSprite->gameObject()->parent()) parent->setLocalPosition({0, parentY, 0});
    backSprite->gameObject()->setLocalPosition({0, backY, 0});
  }
  if (clickButton) clickButton->setLocalPosition({0, buttonY, 0});
  SetShown(disappearTimeTitleLabel, isDesapear);
  SetShown(disappearTimeLabel, isDesapear);
}

void SpeedWindowExtended::UpgradeButtonPress() {
  // The unit is fetched before the window closes, since OnHidden drops the focus of the picked
  // unit.
  auto* walken = dynamic_cast<WalkenTribute*>(Picked());
  if (!walken) return;
  CloseWindow();
  walken->OpenConstructWindow();
}

void SpeedWindowExtended::HelpButtonPress() {
  WindowManager* wm = WindowManager::instance();
  HelpWindow* help = wm ? wm->GetTyped<HelpWindow>("HelpWindow") : nullptr;
  if (!help) return;
  wm->AddWindow(help);
  help->gameObject()->SetActive(true);
  help->Initialization(2955, false, nullptr);
}

}  // namespace sky
