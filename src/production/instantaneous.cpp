/*
 * Runs a building that makes goods at once, with no timer: the player drags a recipe from its
 * window onto the drop area. Tapping the unit opens the window, which builds one draggable item
 * per visible recipe. Pressing an item shows a tip that follows it, and dragging moves the tip
 * over to the clone. On release the clone checks and takes the energy and then calls the unit's
 * Go, which hands out the goods without checking any payment. Items reach the unit through the
 * window's pickedUnit, and moveTip, anchorTransform and arrowTarget tie the item under the finger
 * to the window's tip and arrow.
 */
#include "production/instantaneous.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "core/app.h"
#include "quests/on_help_parameter.h"
#include "quests/unit_window_help.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "engine/anim/animator.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "offers/purchase_window.h"
#include "production/production_ui.h"
#include "production/production_window.h"
#include "progression/achivement_manager.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/item_ids.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "stock/treasures.h"
#include "ui/cloud.h"
#include "ui/small_tweens.h"
#include "ui/hold_window.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/building.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;
using namespace production_ui;

namespace {
using items::kEnergy;
using items::kWorkers;

// Null when there is no window manager, so callers test the result.
InstantaneousWindow* TheWindow() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<InstantaneousWindow>("InstantaneousWindow") : nullptr;
}
}  // namespace

// ---- InstantaneousUnit ----

void InstantaneousUnit::VisitFields(eng::FieldVisitor& v) { Unit::VisitFields(v); }

void InstantaneousUnit::Start() {
  // Makes a repeated Start harmless: the friend bonus, for one, is not created twice.
  if (started_) return;
  started_ = true;
  Replace* rep = replace();
  if (rep && sprite()) rep->oldSortingLayerName = sprite()->sortingLayerName;
  if (!animator) animator = GetComponent<eng::Animator>();
  App* app = App::instance();
  // A unit coming from the shop keeps the level it already has; others take theirs from the
  // initialization data. The level has to be set before the friend bonus test and the animator's
  // "Level" below.
  if (!(rep && rep->fromShop)) {
    unitLevel = initializationData.level;
    if (app && app->isFriendWorld && unitLevel >= openProductLevel) CreateFriendBonus();
  }
  unitName = StorageText(sid, "title");
  type = StorageText(sid, "type");
  // The lower-case type is what quests and achievements receive later. The unsigned char parameter
  // matters, since std::tolower is undefined for negative values.
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  if (animator && animator->HasParameter("Level")) animator->SetInteger("Level", unitLevel);
}

// In a friend's world a tap goes to GuestClicked and does not reach the base class's click.
void InstantaneousUnit::Clicked() {
  App* app = App::instance();
  if (app && app->isFriendWorld) {
    GuestClicked();
    return;
  }
  // The depth is recorded before Unit::Clicked, which may move the camera; OnHidden returns the
  // camera to this value.
  if (app)
    if (eng::Camera* cam = eng::Camera::main()) app->zCamPos = cam->gameObject()->position().z;
  Unit::Clicked();
}

void InstantaneousUnit::OpenWindow() {
  InterfaceManager* im = InterfaceManager::instance();
  InstantaneousWindow* w = TheWindow();
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  // Opening needs the window, no other open window, and a picked object that holds a unit of this
  // class. Otherwise the interface is switched back on and nothing opens.
  if (!w || !NoWindowOpen() || !picked || !picked->GetComponentInChildren<InstantaneousUnit>()) {
    if (im) im->SwitchInterface(true);
    return;
  }
  if (app) app->EnableDisableCamera(true, false, false);
  if (im) im->SwitchOffInterface({"coins", "exp", "furry"});
  w->gameObject()->SetActive(true);
  unitWindow = w->gameObject();
  const json::value* devel = Devel();
  const json::value* craft = devel ? eng::json::find(*devel, "craft") : nullptr;
  if (craft) w->Initialization(*craft);
}

void InstantaneousUnit::OnHelp(const OnHelpParameter* param) {
  Unit::OnHelp(param);
  // The window help is set up before Clicked, because the click can lead to the window opening.
  // Without a parameter it gets a null JSON value.
  UnitWindowHelp::WindowHelpSub(param ? param->jsonData : boost::json::value(),
                                UnitWindowHelp::WindowType::InstantaneousWindow);
  Clicked();
}

// The level and count arguments are not used; the recipe id alone decides. An unknown id is logged
// and gives nothing.
void InstantaneousUnit::Go(int, int, const std::string& fid) {
  const json::value* r = Recipe(fid);
  if (!r) {
    eng::log::error("InstantaneousUnit " + eng::log::cut(sid) + ": recipe \"" + eng::log::cut(fid) +
                    "\" is not in the configuration");
    return;
  }
  // One kind of goods per recipe: "out" 12 with "count" 3 gives {12: 3}.
  const std::map<int, int> goods{{RecipeInt(r, "out"), RecipeInt(r, "count")}};
  eng::Vec3 at = gameObject()->position();
  if (SpriteRenderer* s = sprite()) {
    const eng::Rect b = s->bounds;
    // The middle of the sprite, with bounds taken relative to the unit: a unit at (5, 4) with
    // bounds x -1, y 0, width 2 and height 3 gives (5, 5.5). Without a sprite the unit's own
    // position serves.
    at = {at.x + b.x + b.width / 2, at.y + b.y + b.height / 2, at.z};
  }
  if (Treasures* t = Treasures::instance()) t->InstantiateBonus(goods, at, true);
  Stock::instance()->AddAll(goods);
  if (InstantaneousWindow* w = TheWindow()) w->StopJumpAndShine();
  if (animator) {
    // The parameters are tested one by one, as an animator may lack either. The level is set
    // before the trigger, so the production animation starts with the current one.
    if (animator->HasParameter("Level")) animator->SetInteger("Level", unitLevel);
    if (animator->HasParameter("Product")) animator->SetTrigger("Product");
  }
}

// ---- InstantaneousItem ----

void InstantaneousItem::VisitFields(eng::FieldVisitor& v) {
  RecipeItem::VisitFields(v);
  v.Field("backing", backing);
}

void InstantaneousItem::Initialization(const std::string& sid, int level) {
  objectCopy = {};
  parentWindow = nullptr;
  // Climbs to the nearest parent that holds the window. With none found parentWindow stays null,
  // which is why its uses are guarded.
  for (eng::GameObject* p = gameObject()->parent(); p && !parentWindow; p = p->parent())
    parentWindow = p->GetComponent<InstantaneousWindow>();
  FillRecipe(sid, level);
  ShowItemByHeight(itemSprite, sidOut, 70);
  SetShown(_lock, false);
}

// Brings the original item back after its clone was released, and puts the items back in their
// places.
void InstantaneousItem::Appear() {
  AppearBack();
  if (parentWindow) parentWindow->ResetItemsPyramid();
  SetShown(_lock, false);
}

bool InstantaneousItem::CheckAvailability() {
  // StartDragging refuses while interactable is false, so this keeps a locked item from being
  // dragged. OnPress sets the flag again.
  if (isLock) interactable = false;
  return !isLock;
}

void InstantaneousItem::OnPress(bool pressed) {
  OnPressEvent(this);
  interactable = true;
  isPressed = pressed;
  if (pressed) {
    if (parentWindow) {
      parentWindow->arrowTarget = itemSprite ? itemSprite->gameObject() : nullptr;
      parentWindow->arrowEnabled = true;
      SetShown(parentWindow->arrow, true);
      // Level 0 asks for the recipe's needs; another number would show the unlock notice instead.
      parentWindow->ShowTip(fId, gameObject(), 0);
    }
    RaisePicture(true);
  } else {
    if (parentWindow) {
      parentWindow->arrowEnabled = false;
      if (parentWindow->arrow) {
        parentWindow->arrow->setLocalPosition({0, 0, 0});
        parentWindow->arrow->SetActive(false);
      }
      // With a clone in hand the tip stays, since it now follows the clone; OnDragDropRelease
      // hides it when the drag ends.
      if (!haveClone) parentWindow->HideTip();
    }
    if (!tweened) RaisePicture(false);
  }
  DragDropItem::OnPress(pressed);
}

void InstantaneousItem::StartDragging() {
  if (!interactable) return;
  OffShine();
  DragDropItem::StartDragging();
  if (auto* clone = dynamic_cast<InstantaneousItem*>(TakeClone())) {
    // The window is copied over directly, because Initialization, which searches the parents for
    // it, is not called on the clone here.
    clone->parentWindow = parentWindow;
    SetShown(clone->backing, false);
    // From here the tip, and with it the test for being over the unit, follows the clone instead
    // of the item left in the window.
    if (parentWindow) parentWindow->anchorTransform = clone->gameObject();
  }
}

// Runs on the clone; objectCopy leads back to the item it was taken from. The original is restored
// first, so it comes back whether the drop is then refused, short of energy or successful.
void InstantaneousItem::OnDragDropRelease(eng::GameObject* surface) {
  InstantaneousWindow* w = parentWindow;
  if (w) w->HideTip();
  haveClone = false;
  if (auto* source = dynamic_cast<InstantaneousItem*>(objectCopy.get())) {
    source->haveClone = false;
    source->Appear();
  }
  tweened = false;
  const bool onDropArea = IsDropArea(surface);
  Unit* unit = w ? w->pickedUnit.get() : nullptr;
  // A locked recipe dropped on the area only brings up a message; no energy is taken and the clone
  // is destroyed.
  if (onDropArea && isLock) {
    if (WindowManager* wm = WindowManager::instance())
      if (SimpleWindow* sw = wm->simpleWindow()) {
        sw->gameObject()->SetActive(true);
        sw->Initialization(Text("flash:1449506647296"), Text("flash:1449507007339"), unit ? unit->sid : "", false, "");
      }
    DragDropItem::OnDragDropRelease(surface);
    eng::Destroy(gameObject());
    return;
  }
  // The id is copied before the base class handles the release, so the steps after it do not
  // depend on the clone's state.
  const std::string id = fId;
  DragDropItem::OnDragDropRelease(surface);
  // A drop beside the area, or with no unit picked, costs nothing.
  if (!onDropArea || !unit) return;
  const json::value* r = Recipe(id);
  const int price = RecipeInt(r, "count");
  Stock* stock = Stock::instance();
  // The exact price is enough: with a price of 5, holding 5 goes on and leaves 0, while holding 4
  // opens the dialog and takes nothing.
  if (stock->GetMaterialCount(kEnergy) < price) {
    CreateHoldWindow();
    if (w) w->StopJumpAndShine();
    return;
  }
  // Payment comes before Go, which does not check for it.
  stock->Take(kEnergy, price);
  Treasures::GenerateAskanceObjects({{kEnergy, price}}, unit->gameObject());
  const std::string product = std::to_string(RecipeInt(r, "out"));
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(unit->type, "crafting", product, 0.5);
  AchivementManager::instance()->CheckAction(unit->type.c_str(), "storage", eng::json::asInt(json::value(unit->sid)), 1);
  unit->Go(0, 0, id);
}

void InstantaneousItem::CreateHoldWindow() {
  WindowManager* wm = WindowManager::instance();
  HoldWindow* hold = wm ? wm->holdWindow() : nullptr;
  SwitchCamera(true);
  if (!hold) return;
  hold->gameObject()->SetActive(true);
  hold->Initialization(Text("flash:1382952380330"), Text("flash:1406535249022"),
                       {ButtonHoldWindow(Locale::e_("flash:1382952380298"), SimpleArgs::button::OK)}, "", "");
  // Whatever closes the dialog leads to the energy purchase; the handler removes itself.
  auto token = std::make_shared<eng::EventToken>(0);
  *token = HoldWindow::CloseSimpleEvent().Add([token](eng::GameObject*, const SimpleArgs&) {
    // The handler is built before Add returns its token, so the token sits in a shared cell that
    // is filled afterwards. CloseSimpleEvent is static; without this removal, later hold dialogs
    // would open the energy purchase as well.
    HoldWindow::CloseSimpleEvent().Remove(*token);
    SwitchCamera(true);
    PurchaseWindow* purchase = PurchaseWindow::instance();
    purchase->Initialization("Energy", Text("storage:2:title"), "");
    // When the purchase closes, the fade over the island goes.
    auto closed = std::make_shared<eng::EventToken>(0);
    *closed = purchase->CloseWindowEvent.Add([closed, purchase](Window*) {
      // The same one-time pattern: later closings of this purchase window must not run this
      // handler again.
      purchase->CloseWindowEvent.Remove(*closed);
      if (App* app = App::instance()) app->EnableDisableFade(false);
    });
  });
}

// ---- InstantaneousWindow ----

void InstantaneousWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("productionItem", productionItem);
  v.Field("recipeTipElement", recipeTipElement);
  v.Field("buildingTitle", buildingTitle);
  v.Field("upgradeButtonLabel", upgradeButtonLabel);
  v.Field("upgradeButton", upgradeButton);
  v.Field("arrow", arrow);
  v.Field("lookArrowTarget", lookArrowTarget);
  v.Field("upgradeButtonParticles", upgradeButtonParticles);
  v.Field("recipeTip", recipeTip);
  v.Field("recipeTipGrid", recipeTipGrid);
  v.Field("recipeTipBack", recipeTipBack);
  v.Field("recipeTipTitle", recipeTipTitle);
  v.Field("recipeTipNotification", recipeTipNotification);
  v.Field("dropArea", dropArea);
  v.Field("outlineMat", outlineMat);
  v.Field("delta", delta);
}

void InstantaneousWindow::Awake() {
  OnButton(upgradeButton, [this] { Upgrade(); });
  if (dropArea) {
    dropArea->setTag("DropArea");
    // The drop area is part of the window's area: a tap on it closes the window as one beside it does.
    OnButton(dropArea, [this] { OnClick(); });
  }
}

void InstantaneousWindow::Start() {
  SetText(upgradeButtonLabel, Text("flash:1393580216438"));
  // The conversion overwrites delta, so a second one would convert a value already in pixels.
  // OnDrag compares against the result.
  if (deltaInPixels_) return;
  deltaInPixels_ = true;
  delta = DeltaInPixels(delta);
}

// Expects an array of groups, each an array of recipe ids. Without a picked unit it stops before
// making any items.
void InstantaneousWindow::Initialization(const json::value& data) {
  windowWorldPosX = gameObject()->position().x;
  // A window left shrunk is put back to full size before the opening tweens start.
  if (gameObject()->localScale().x < 0.99f) gameObject()->setLocalScale({1, 1, 1});
  PlayOpeningTweens(gameObject());
  pickedUnit = PickedUnit();
  if (!pickedUnit) return;
  // Saved before any highlight can start: StopJumpAndShine puts this material back, so saving it
  // during a highlight would keep the outline for good.
  if (SpriteRenderer* r = pickedUnit->sprite()) ownMat = r->material;
  SetText(buildingTitle, StorageText(pickedUnit->sid, "title"));
  // The construction window takes the next level's needs from "obj": a unit whose entry lists no
  // next level (the well) has no upgrade to offer.
  const json::value* devel = pickedUnit->Devel();
  const json::value* levels = devel ? eng::json::find(*devel, "obj") : nullptr;
  // A unit at level 2 looks for the key "3"; without it the button is hidden.
  SetShown(upgradeButton, levels && eng::json::find(*levels, std::to_string(pickedUnit->unitLevel + 1)));
  prodItems.clear();
  int shown = 0;
  if (const json::array* groups = data.if_array()) {
    for (std::size_t g = 0; g < groups->size(); ++g) {
      const json::array* ids = (*groups)[g].if_array();
      if (!ids) continue;
      for (const json::value& idv : *ids) {
        const std::string id = eng::json::asString(idv);
        const json::value* r = Recipe(id);
        // Skips ids without a recipe and products whose "visible" is "0".
        if (!r || StorageText(std::to_string(RecipeInt(r, "out")), "visible") == "0") continue;
        if (!productionItem || !grid) continue;
        eng::GameObject* go = eng::Instantiate(productionItem, grid.get());
        go->setName(id);
        go->SetActive(true);
        // Counts the items made, not the ids read, so skipped recipes leave no gap in the
        // numbering of the entrances.
        ItemEntrance(go, shown++, this);
        objectsToClear.push_back(go);
        auto* item = go->GetComponent<InstantaneousItem>();
        if (!item) continue;
        prodItems.push_back(item);
        // The group's place gives the level: ids in the first group get level 1, in the second
        // level 2.
        item->Initialization(id, static_cast<int>(g) + 1);
      }
    }
  }
  // Raised once the items exist, so whoever listens can find them.
  InvokeOpenWindow();
  Invoke("ResetItemsPyramid", 0.01, [this] { ResetItemsPyramid(); });
}

void InstantaneousWindow::ResetItemsPyramid() {
  // The first three recipes stand as a pyramid; further ones go in a row below it.
  static constexpr eng::Vec3 kPlaces[] = {{-100, -50, 0}, {0, 0, 0}, {100, -50, 0}};
  for (std::size_t i = 0; i < prodItems.size(); ++i) {
    eng::GameObject* go = prodItems[i]->gameObject();
    // An object with this name keeps its position, but its index still counts, so the others do
    // not shift.
    if (go->name() == "newClone") continue;
    // The row starts at x -150 in steps of 100: index 3 stands at -150, index 4 at -50 and index 5
    // at 50.
    if (i < 3)
      go->setLocalPosition(kPlaces[i]);
    else
      go->setLocalPosition({-150.f + 100.f * static_cast<float>(i - 3), -160, 0});
  }
}

void InstantaneousWindow::ShowTip(const std::string& fId, eng::GameObject* item, int unlockLevel) {
  // Must be set before the coroutine starts, which gives up at once when it is false.
  moveTip = true;
  auto* it = item ? item->GetComponent<InstantaneousItem>() : nullptr;
  anchorTransform = it && it->itemSprite ? it->itemSprite->gameObject() : item;
  StopCoroutine("ShowTipRoutine");
  StartCoroutine(ShowTipRoutine(fId, unlockLevel), "ShowTipRoutine");
}

// Takes the id by value, because a coroutine's reference parameter could outlive the string it
// refers to.
eng::Routine InstantaneousWindow::ShowTipRoutine(std::string fId, int unlockLevel) {
  if (!moveTip || !recipeTip) co_return;
  // HideTip only makes the tip transparent, so showing it again means restoring the alpha.
  if (auto* w = recipeTip->GetComponent<eng::ui::Widget>()) w->setAlpha(1);
  // Clears the rows of the recipe shown before.
  if (recipeTipGrid)
    for (eng::GameObject* child : recipeTipGrid->children()) eng::Destroy(child);
  const json::value* r = Recipe(fId);
  SetText(recipeTipTitle, StorageText(std::to_string(RecipeInt(r, "out")), "title"));
  int rows = 0;
  if (unlockLevel != 0) {
    SetShown(recipeTipNotification, true);
    SetText(recipeTipNotification, Locale::e_("flash:1452868205947", {std::to_string(unlockLevel)}));
  } else {
    SetShown(recipeTipNotification, false);
    const json::value* items = r ? eng::json::find(*r, "items") : nullptr;
    if (const json::object* o = items ? items->if_object() : nullptr)
      for (const auto& [key, value] : *o) {
        if (!recipeTipElement || !recipeTipGrid) continue;
        const int sid = eng::json::asInt(json::value(key));
        const int need = eng::json::asInt(value);
        int have = Stock::instance()->GetMaterialCount(sid);
        eng::GameObject* el = eng::Instantiate(recipeTipElement, recipeTipGrid);
        el->SetActive(true);
        // Workers are counted from the free ones the user controller lists, not from the stock,
        // and the stock's figure is brought in line with that number.
        if (sid == kWorkers) {
          UserController* uc = UserController::instance();
          have = uc ? static_cast<int>(uc->freeFurry.size()) : 0;
          Stock::instance()->SetStockValue(kWorkers, have);
        }
        // The names rank the rows for sorting: energy "0", workers "1", other items "2".
        el->setName(sid == kEnergy ? "0" : sid == kWorkers ? "1" : "2");
        ShowItem(el->GetComponentInChildren<eng::ui::Sprite>(), std::string(key), 24, 24);
        if (auto* l = el->GetComponentInChildren<eng::ui::Label>()) {
          l->setSupportEncoding(true);
          l->setText(RecipeTipText(sid, have, need));
        }
        ++rows;
      }
  }
  if (auto* g = recipeTipGrid ? recipeTipGrid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
  // The back moves down 11.25 per row, so three rows put it at -33.75. A locked recipe has no rows
  // and leaves it at 0.
  if (recipeTipBack) recipeTipBack->gameObject()->setLocalPosition({0, -11.25f * static_cast<float>(rows), 0});
  // One follow loop at a time; otherwise pressing another item while the tip is up would leave two
  // loops moving it.
  StopCoroutine("Move");
  StartCoroutine(Move(), "Move");
}

// Moves the tip after anchorTransform frame by frame until HideTip clears moveTip. The anchor is
// read anew each frame, so it can change from the item to its clone during the drag.
eng::Routine InstantaneousWindow::Move() {
  const eng::Vec3 w = gameObject()->position();
  TipFollow follow{0.55f, 0.5f, 0.45f, {w.x, w.y - 0.2f}, {-0.35f, 0.1f}};
  static constexpr TipEdges kEdges{-0.35f, 0.35f, 0.28f, -0.21f};
  while (moveTip) {
    auto* tipWidget = recipeTip ? recipeTip->GetComponent<eng::ui::Widget>() : nullptr;
    const bool regrow = KeepTipOnScreen(recipeTipBack, tipWidget ? tipWidget->alpha() : 1, kEdges, follow.offset);
    // The answer is kept and passed in again on the next frame; the callback turns the unit's
    // highlight on or off.
    enteredForShine = FollowAnchor(anchorTransform.get(), recipeTip, windowWorldPosX, follow, enteredForShine,
                                   [this](bool on) { on ? StartJumpAndShine() : StopJumpAndShine(); });
    // KeepTipOnScreen asked for a regrow, so the tip grows again from nothing in 0.3 seconds.
    if (regrow && recipeTip) {
      recipeTip->setLocalScale({0, 0, 1});
      eng::Tweens::ScaleTo(recipeTip, {1, 1, 1}, 0.3f).owner(this);
    }
    co_await eng::NextFrame();
  }
}

void InstantaneousWindow::HideTip() {
  // Also ends the Move loop at its next frame.
  moveTip = false;
  if (recipeTip)
    if (auto* w = recipeTip->GetComponent<eng::ui::Widget>()) w->setAlpha(0);
}

void InstantaneousWindow::StartJumpAndShine() {
  if (!pickedUnit) return;
  eng::Tweens::PunchScale(pickedUnit->gameObject(), {0, -0.2f, 0}, 1).owner(this);
  // Swaps in the outline on the unit's renderers, children included; those tagged "Cloud" keep
  // their own material.
  for (SpriteRenderer* r : pickedUnit->gameObject()->GetComponentsInChildren<SpriteRenderer>())
    if (r->gameObject()->tag() != "Cloud") r->material = outlineMat;
}

// May be called with no highlight running, as Go and OnClick do; it then sets the saved material
// again.
void InstantaneousWindow::StopJumpAndShine() {
  if (!pickedUnit) return;
  for (SpriteRenderer* r : pickedUnit->gameObject()->GetComponentsInChildren<SpriteRenderer>())
    if (r->gameObject()->tag() != "Cloud") r->material = ownMat;
}

void InstantaneousWindow::Upgrade() {
  SetShown(upgradeButtonParticles, false);
  if (upgradeButtonLabel) eng::Tweens::Stop(upgradeButtonLabel->gameObject());
  // The upgrade itself happens in the construction window, which is filled from the same unit's
  // data; without a picked unit it does not open.
  if (!pickedUnit) return;
  WindowManager* wm = WindowManager::instance();
  Window* construct = wm ? wm->GetWindow("ConstructWindow") : nullptr;
  if (!construct) return;
  construct->gameObject()->SetActive(true);
  if (const json::value* devel = pickedUnit->Devel()) construct->Initialization(*devel);
}

bool InstantaneousWindow::TutorialOver() {
  UserController* uc = UserController::instance();
  // Phase -1 stands for a finished tutorial, and a missing user controller counts as finished too.
  return !uc || uc->tutorialPhase == -1;
}

void InstantaneousWindow::OnClick() {
  // During the tutorial neither a tap nor a drag closes the window.
  if (!TutorialOver()) return;
  StopJumpAndShine();
  CloseWindow();
}

void InstantaneousWindow::OnDrag(eng::Vec2 d) {
  if (!TutorialOver()) return;
  if (drag_.Moved(d, delta)) CloseWindow();
}

void InstantaneousWindow::CloseWindow() {
  Window::CloseWindow();
  // Clouds directly under the unit are shown again, apart from locked ones.
  if (pickedUnit)
    for (eng::GameObject* child : pickedUnit->gameObject()->children())
      if (Cloud* c = child->GetComponent<Cloud>(); c && !c->isLocked) c->SetVisible(true);
}

void InstantaneousWindow::Update() {
  eng::GameObject* target = arrowTarget.get();
  if (!arrowEnabled || !arrow || !target || !lookArrowTarget) return;
  const eng::Vec3 a = target->position();
  const eng::Vec3 b = lookArrowTarget->position();
  const eng::Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  // The midpoint is half way to the target, so this holds while the item is within 0.5 of it on
  // both axes. At 0.4 apart the midpoint is 0.2 away and the arrow is put away; at 0.6 it is 0.3
  // away and the arrow shows.
  if (std::abs(mid.x - b.x) <= 0.25f && std::abs(mid.y - b.y) <= 0.25f) {
    // A height of -170 marks the arrow as already put away, so this runs once and not every frame.
    // Releasing the item sets the position to 0, which makes it ready to run again.
    if (arrow->localPosition().y != -170) {
      arrow->setLocalPosition({0, -170, 0});
      arrow->setLocalEulerAngles({0, 0, 90});
      arrow->SetActive(false);
    }
    return;
  }
  arrow->SetActive(true);
  arrow->setPosition({mid.x, mid.y, 0});
  arrow->setLocalEulerAngles({0, 0, ProductionWindow::GetAngle({b.x, b.y}, a)});
}

void InstantaneousWindow::OnShown() {
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(false);
  PlaySound(kOpenSound);
  AddToOpenWindows();
}

void InstantaneousWindow::OnHidden() {
  InvokeCloseWindow();
  Window::OnHidden();
  // Destroys the items gathered in objectsToClear; prodItems holds raw pointers to them and is
  // emptied right after.
  ClearObjects();
  prodItems.clear();
  // Stops the Move loop too, if the window is hidden while a tip is up.
  HideTip();
  // The camera goes back to the depth it had before the tap brought it close (a tap may stop it).
  if (App* app = App::instance())
    if (eng::Camera* cam = eng::Camera::main()) {
      cam->gameObject()->AddComponent<RejectTween>();
      const eng::Vec3 p = cam->gameObject()->position();
      Unit::MoveCamera({p.x, p.y, app->zCamPos}, 2);
    }
  RemoveFromOpenWindows();
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
}

}  // namespace sky
