/*
 * Offers to open a closed zone for its materials or for a price, and carries the opening out. A
 * tap goes from TapOnBlocked to OpenFor, which shows the window and hands it the zone;
 * Initialization has ZoneOpening::Read judge the configuration, then either puts up a refusal
 * notice or fills the rows. The need map, zoneSid and the price stored there are what
 * UpdateButtons and Click work from later, so Initialization has to run before a click. Stock
 * updates refresh the buttons until OnHidden drops the subscription.
 */
#include "world/open_zone_window.h"

#include "input/confirm_replace.h"
#include "world/clouds.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "engine/camera.h"
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/time.h"
#include "engine/ui/widget.h"
#include "input/replace.h"
#include "periphery/statistics_collector.h"
#include "progression/helper.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "offers/purchase_window.h"
#include "shop/construction_item.h"
#include "stock/stock.h"
#include "ui/hud_text.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "world/island.h"
#include "world/world_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {
// Up to four rows are centred and stand still; the fifth turns scrolling on.
constexpr int kMaxRowsWithoutScroll = 4;
// The rows stand side by side, so this is a step along x.
constexpr float kRowStep = 150;

// Scenes whose closed-zone notice leads the camera to the zone that must open first.
bool LeadsToZone(const std::string& scene) { return scene == "2837" || scene == "3139"; }

}  // namespace

// Checks run from the zone itself to its requirements, and the first refusal ends the reading. The
// need list is filled only when the result is None; on a refusal it is empty, so a caller cannot
// charge for half a list.
ZoneOpening ZoneOpening::Read(const json::value* entry, const json::value* storage, int userLevel,
                              const OrderedDict<std::string>& openZones) {
  ZoneOpening z;
  if (!entry || !entry->is_object()) {
    z.refusal = Refusal::BadConfig;
    return z;
  }
  // The price is read before the refusals below, so a zone refused for its version or level still
  // reports it. Just the first pair of the object counts; a key that is not a number gives item 0.
  if (const json::value* price = eng::json::find(*entry, "price"); price && price->is_object() && !price->as_object().empty()) {
    const auto& first = *price->as_object().begin();
    z.priceWhat = int(eng::json::parseInt64(first.key()).value_or(0));
    z.priceCount = eng::json::asInt(first.value());
  }
  // A record without the key counts as available, because the default is "1".
  if (eng::json::getString(*entry, "updavailable", "1") == "0") {
    z.refusal = Refusal::LaterVersion;
    return z;
  }
  if (const json::value* level = eng::json::find(*entry, "level")) {
    const auto parsed = eng::json::parseInt64(eng::json::asString(*level));
    // A level that cannot be parsed is logged and then ignored: the zone stays open to players of
    // any level.
    if (!parsed) {
      eng::log::error("OpenZoneWindow: the zone's level '" + eng::log::cut(eng::json::asString(*level)) +
                      "' is not an integer");
    } else if (userLevel < *parsed) {
      z.refusal = Refusal::Level;
      return z;
    }
  }
  const json::value* require = eng::json::find(*entry, "require");
  // A zone with no requirements is still offered, with an empty need list, which UpdateButtons and
  // Click treat as already met.
  if (!require || !require->is_object()) return z;
  for (const auto& kv : require->as_object()) {
    const auto id = eng::json::parseInt64(kv.key());
    // A count is a number or, as everywhere in the configuration, a number written as text; anything
    // else makes the zone not offered at all rather than opened for less than it asks.
    const auto count = eng::json::parseInt64(eng::json::asString(kv.value()));
    if (!id || !count) {
      eng::log::error("OpenZoneWindow: the requirement " + eng::log::cut(kv.key()) + ": " +
                      eng::log::cut(eng::json::serialize(kv.value())) + " is not an item id with a number");
      z.need.clear();
      z.refusal = Refusal::BadConfig;
      return z;
    }
    const json::value* item = storage ? eng::json::find(*storage, kv.key()) : nullptr;
    // A requirement can be another zone instead of a material. An open one is met and takes no
    // row; the first closed one ends the reading and drops the materials gathered before it. With
    // two materials and an open zone in "require", need ends up with two pairs.
    if (item && eng::json::getString(*item, "type") == "Zones") {
      if (openZones.ContainsKey(kv.key())) continue;
      z.need.clear();
      z.refusal = Refusal::NeedsZone;
      z.neededZone = int(*id);
      return z;
    }
    z.need.emplace_back(int(*id), int(*count));
  }
  return z;
}

// For 200 coins needed the label is "200" if any are held and "0" if none are; for another item
// with 3 held of 5 it is "3/5". A negative holding is shown as 0.
std::string OpenZoneWindow::RowLabel(int id, int count, int held) {
  if (id == Stock::COINS) return held > 0 ? std::to_string(count) : "0";
  return std::to_string(std::max(held, 0)) + "/" + std::to_string(count);
}

// The first size is for bodySprite, the second for backSprite, which is 56 narrower and 52 lower
// in each case.
std::pair<eng::Vec2, eng::Vec2> OpenZoneWindow::Sizes(int rows) {
  if (rows <= 1) return {{682, 450}, {626, 398}};
  if (rows == 3) return {{782, 450}, {726, 398}};
  return {{882, 450}, {826, 398}};
}

// Only the linked objects are passed on. The zone, price, counter and need are left out, since
// Initialization sets them anew for each zone.
void OpenZoneWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("openButton", openButton);
  v.Field("backSprite", backSprite);
  v.Field("bodySprite", bodySprite);
  v.Field("openButtonBuy", openButtonBuy);
  v.Field("scrollView", scrollView);
  v.Field("titleLabel", titleLabel);
  v.Field("priceLabel", priceLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("openButtonLabel", openButtonLabel);
  v.Field("openButtonBuyLabel", openButtonBuyLabel);
  v.Field("leftArrow", leftArrow);
  v.Field("rightArrow", rightArrow);
  v.Field("closeButton", closeButton);
}

void OpenZoneWindow::Awake() {
  // Both buttons lead to the same Click, which works out from the stock how to pay, not from which
  // button was pressed. A Button is added where the object has none.
  for (eng::GameObject* go : {openButton, openButtonBuy}) {
    if (!go) continue;
    auto* button = go->GetComponent<eng::ui::Button>();
    if (!button) button = go->AddComponent<eng::ui::Button>();
    button->onClick.Add([this] { Click(); });
  }
  if (closeButton) {
    auto* button = closeButton->GetComponent<eng::ui::Button>();
    if (!button) button = closeButton->AddComponent<eng::ui::Button>();
    button->onClick.Add([this] { CloseWindow(); });
  }
}

// These texts are the same for every zone, so they are set here once; the title and price change
// with the zone and belong to Initialization.
void OpenZoneWindow::Start() {
  if (descriptionLabel) descriptionLabel->setText(Text("flash:1382952380234"));
  if (openButtonLabel) openButtonLabel->setText(Text("flash:1382952379890"));
  if (openButtonBuyLabel) openButtonBuyLabel->setText(Text("flash:1382952380083"));
}

void OpenZoneWindow::OpenFor(eng::GameObject* unitObject, int zone) {
  if (zone == 1) return;
  WindowManager* wm = WindowManager::instance();
  auto* window = wm ? wm->GetTyped<OpenZoneWindow>(kTemplateName) : nullptr;
  if (!window) return;
  if (App* app = App::instance()) {
    // Click climbs from this unit to find the island whose zone it opens.
    app->pickedUnit = unitObject;
    app->EnableDisableCamera(true);
  }
  // Activation comes before Initialization because a refusal there deactivates the window again;
  // the other way round, a refused zone would still be shown.
  window->gameObject()->SetActive(true);
  window->Initialization(zone);
}

void OpenZoneWindow::ShowNotHereNotice(Replace* unit) {
  // Rises at the finger: the pointer's world point 10 in front of the camera, under the unit.
  eng::Vec3 offset{};
  const eng::Camera* cam = eng::Camera::main();
  if (const eng::Pointer* finger = eng::Input::pointer(0); cam && finger)
    offset = cam->ScreenToWorldPoint({finger->position.x, finger->position.y, 10}) - unit->gameObject()->position();
  // The text takes the sorting order of the unit's first sprite, or 0 if there is none.
  const int order = unit->unitSprites.empty() || !unit->unitSprites.front() ? 0 : unit->unitSprites.front()->sortingOrder();
  eng::GameObject* notice = HUDText::CreateTextUnparent(Text("flash:1449660615456"), order, offset, unit->gameObject(), true);
  if (!notice) return;
  eng::Vec3 p = notice->localPosition();
  p.x -= 5;
  notice->setLocalPosition(p);
  HUDText::SetTextParams(notice, {0xe1 / 255.f, 0x82 / 255.f, 0x6d / 255.f, 1}, 0.03f);
}

void OpenZoneWindow::TapOnBlocked(Replace* unit) {
  if (!unit) return;
  App* app = App::instance();
  UserController* uc = UserController::instance();
  const std::string scene = eng::SceneManager::ActiveSceneName();
  const bool friendWorld = app && app->isFriendWorld;
  const bool treasure = uc && uc->isTreasureIsland == 1;
  // A friend's world is refused in any scene. A treasure island is refused too unless its scene is
  // one that LeadsToZone names: scene "2837" passes, while "2199" is refused even when it is no
  // treasure island.
  if (friendWorld || ((treasure || scene == "2199") && !LeadsToZone(scene))) {
    ShowNotHereNotice(unit);
    return;
  }
  // A tap on the clouds ends a placement that waits: the unit stays where it is, if it may.
  if (unit->GetComponent<IslandCloudUnit>() && app && app->activeUnitForReplace)
    if (Replace* placed = app->activeUnitForReplace->GetComponentInChildren<Replace>(true); placed && placed != unit) {
      // This runs before the load time and block state are checked, so a tap on the clouds ends
      // the placement even if no window opens afterwards.
      placed->Take(false);
      app->replaceMode = false;
      app->activeUnitForReplace = nullptr;
      ConfirmReplace::MovetToDefaultPosition();
    }
  // Taps in the first 3.1 seconds of a level are ignored, as are units in any block state but
  // BLOCKED.
  if (eng::Time::timeSinceLevelLoad() < 3.1 || unit->blockState != IReplace::BlockState::BLOCKED) return;
  Island* island = unit->unitIsland.get();
  if (!island) return;
  int zone = island->GetUnitZoneId(unit->positionInGrid);
  // Zone 0 means the unit's cell gave no zone to offer, so the nearest zone is offered in its
  // place.
  if (zone == 0) zone = island->zoneManager.GetNearestZoneSid();
  OpenFor(unit->Root(), zone);
}

// Replaces this window with a plain notice. This window goes down first, because OnHidden calls
// SwitchCamera(false), which would undo the SwitchCamera(true) below if it came later. Without a
// simple window the refusal just closes this one.
void OpenZoneWindow::Refuse(const std::string& title, const std::string& message) {
  gameObject()->SetActive(false);
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr;
  if (!simple) return;
  SwitchCamera(true);
  simple->gameObject()->SetActive(true);
  simple->Initialization(title, message, "", false, "");
}

void OpenZoneWindow::Initialization(int sid) {
  zoneSid = sid;
  const json::value* storage = App::GetJsonData("storage");
  const json::value* entry = storage ? eng::json::find(*storage, std::to_string(sid)) : nullptr;
  // The token doubles as the flag for being subscribed, so a second Initialization before the
  // window hides does not add a second listener. The handle lets a late update find the window
  // gone and do nothing.
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add([h = eng::Handle<OpenZoneWindow>(this)] {
    if (h) h->UpdateButtons();
  });
  const std::string title = entry ? eng::json::getString(*entry, "title") : std::string();
  if (titleLabel) titleLabel->setText(Text(title));
  UserController* uc = UserController::instance();
  WorldManager* world = WorldManager::instance();
  // Without a world manager no zone counts as open, so any zone requirement leads to NeedsZone.
  static const OrderedDict<std::string> kNone;
  const ZoneOpening z = ZoneOpening::Read(entry, storage, uc ? uc->userLevel : 0, world ? world->zonesData : kNone);
  priceWhat = z.priceWhat;
  priceCount = z.priceCount;
  if (priceLabel) priceLabel->setText(std::to_string(priceCount));
  // Cleared before the refusals, so a refused zone does not keep the materials of the one shown
  // before.
  need.clear();
  if (scrollView) scrollView->setLocalPosition({0, -125, 0});
  switch (z.refusal) {
    case ZoneOpening::Refusal::LaterVersion:
      return Refuse(titleLabel ? titleLabel->text() : Text(title), Text("flash:1512656532217"));
    case ZoneOpening::Refusal::Level:
      return Refuse(Text("flash:1382952380330"), Text("flash:1449506647296"));
    case ZoneOpening::Refusal::NeedsZone:
      if (LeadsToZone(eng::SceneManager::ActiveSceneName())) {
        // The handler has to remove itself after one run, but its token exists only once Add has
        // returned; the shared pointer lets the lambda read the value filled in afterwards. It is
        // attached before Refuse shows the notice, so closing that notice calls ZoneHelp for the
        // needed zone.
        auto token = std::make_shared<eng::EventToken>(0);
        if (WindowManager* wm = WindowManager::instance(); SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr) {
          const std::string zone = std::to_string(z.neededZone);
          *token = simple->CloseSimpleEvent.Add([h = eng::Handle<SimpleWindow>(simple), token, zone](eng::GameObject*, const SimpleArgs&) {
            Helper::ZoneHelp(zone);
            if (h) h->CloseSimpleEvent.Remove(*token);
          });
        }
      }
      return Refuse(titleLabel ? titleLabel->text() : Text(title), Text("flash:1382952380332"));
    case ZoneOpening::Refusal::BadConfig:
      gameObject()->SetActive(false);
      return;
    case ZoneOpening::Refusal::None:
      break;
  }
  Stock* stock = Stock::instance();
  counter = 0;
  eng::GameObject* parent = grid ? grid.get() : gameObject();
  // Rows follow the order of "require", while the need map sorts by id; counter gives each row its
  // place, at x 0, 150, 300 and so on.
  for (const auto& [id, count] : z.need) {
    need[id] = count;
    const int held = stock && stock->CheckMaterial(id) ? stock->GetMaterialCount(id) : 0;
    ConstructionItem* item = ConstructionItem::Create(parent);
    eng::GameObject* row = item->gameObject();
    row->setLocalPosition({float(counter) * kRowStep, 0, 0});
    item->Initialization(id, RowLabel(id, count, held), count, stock && stock->CheckMaterial(id, count), 0, 0);
    objectsToClear.push_back(row);
    ++counter;
  }
  // Needs the final counter, as does Layout below.
  const auto [body, back] = Sizes(counter);
  if (bodySprite) {
    bodySprite->setWidth(body.x);
    bodySprite->setHeight(body.y);
  }
  if (backSprite) {
    backSprite->setWidth(back.x);
    backSprite->setHeight(back.y);
  }
  StartCoroutine(Layout(), "Layout");
  // Comes after need and priceCount are set, since both decide which button shows.
  UpdateButtons();
}

eng::Routine OpenZoneWindow::Layout() {
  eng::GameObject* g = grid.get();
  const bool scrolls = counter > kMaxRowsWithoutScroll;
  // The rows span (counter - 1) * 150, so moving the grid left by half of that keeps their middle
  // at -17: one row gives -17, three give -167. A scrolling list starts from a fixed place
  // instead.
  if (g) g->setLocalPosition(scrolls ? eng::Vec3{-307, 125, 0} : eng::Vec3{-17 - (float(counter) - 1) * kRowStep / 2, 125, 0});
  co_await eng::EndOfFrame();
  // The list starts at its beginning, so the left arrow is hidden, and the right one shows only if
  // there is something to scroll to.
  if (scrolls) UpdateScrollArrows(0);
  if (leftArrow) leftArrow->SetActive(false);
  if (rightArrow) rightArrow->SetActive(scrolls);
}

// VALUE is the scroll position from 0 to 1. With 6 rows a is 10, so the left arrow hides below
// 0.11 and the right one above 0.87; between them both show. Near an end only that end's arrow is
// touched.
void OpenZoneWindow::UpdateScrollArrows(float value) {
  if (counter <= kMaxRowsWithoutScroll) return;
  const float a = float(counter + 4);
  if (value < 1 / a + 0.01f) {
    if (leftArrow) leftArrow->SetActive(false);
  } else if (value > (1 / a) * (a - 1) - 0.03f) {
    if (rightArrow) rightArrow->SetActive(false);
  } else {
    if (leftArrow) leftArrow->SetActive(true);
    if (rightArrow) rightArrow->SetActive(true);
  }
}

// Starts from the state where all materials are there and switches at the first one that falls
// short. With 7 held of 10 the open button goes, and the buy button comes only if the zone has a
// price above 0.
void OpenZoneWindow::UpdateButtons() {
  enoughToOpen = true;
  if (openButton) openButton->SetActive(true);
  if (openButtonBuy) openButtonBuy->SetActive(false);
  Stock* stock = Stock::instance();
  for (const auto& [id, count] : need) {
    if (!stock || !stock->CheckMaterial(id) || stock->GetMaterialCount(id) < count) {
      if (openButton) openButton->SetActive(false);
      if (openButtonBuy) openButtonBuy->SetActive(priceCount > 0);
      enoughToOpen = false;
      break;
    }
  }
}

void OpenZoneWindow::Click() {
  Stock* stock = Stock::instance();
  if (!stock) return;
  // Asked again at the click, so the payment goes by the stock of this moment and not by what the
  // buttons last showed.
  enoughToOpen = stock->CheckMaterial(need);
  PlaySound(kCloseSound);
  if (enoughToOpen) {
    stock->TakeAll(need);
    // The statistics get an entry here only when coins were among the materials.
    if (auto coins = need.find(Stock::COINS); coins != need.end())
      StatisticsCollector::instance()->AddToStat(StatisticType::Action, coins->second, {"zone", "open", "3"}, 1, true);
  } else if (priceCount <= 0 || !stock->CheckMaterial(priceWhat, priceCount)) {
    // Short of the price too: the bank's gems page, this window left open and nothing paid.
    BankWindowSpecial::Show("Gems");
    return;
  } else {
    stock->Take(priceWhat, priceCount);
    StatisticsCollector::instance()->AddToStat(StatisticType::Action, priceCount,
                                                {"zone", "open", std::to_string(priceWhat)}, 1, true);
  }
  ClearObjects();
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  Island* island = nullptr;
  // The island is looked for from the picked unit upwards; any island in the scene serves when the
  // unit is gone or has none above it.
  for (eng::GameObject* go = picked; go && !island; go = go->parent()) island = go->GetComponent<Island>();
  if (!island) island = eng::FindObjectOfType<Island>();
  if (island) island->OpenIslandZone(std::to_string(zoneSid), true);
  gameObject()->SetActive(false);
  QuestManager::instance()->CheckAction("world", "zone", std::to_string(zoneSid), 0.5);
  // The opening is kept at once, not at the next save.
  if (UserController* uc = UserController::instance()) uc->SaveUserData();
}

void OpenZoneWindow::OnShown() {
  PlaySound(kOpenSound);
  PopIn();
  HudOff();
  AddToOpenWindows();
}

void OpenZoneWindow::OnHidden() {
  // A scale left below 1 is restored, so the next showing does not begin with a shrunken window.
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  if (stockToken_) {
    Stock::OnUpdate().Remove(stockToken_);
    // Zero lets the next Initialization subscribe again.
    stockToken_ = 0;
  }
  Window::OnHidden();
  ClearObjects();
  SwitchCamera(false);
  RemoveFromOpenWindows();
}

void RegisterOpenZoneWindowComponents() { eng::ComponentTypes::Register<OpenZoneWindow>(); }

}  // namespace sky
