/*
 * Runs the window a production building opens: a list of recipes, a row of queue slots, a
 * countdown and a tip that follows the pressed item. Initialization fills the list from the
 * building found through App, and a drop or double click on an item goes through ProductMaterial
 * to Product, which takes the ingredients and hands the recipe to the building. The window keeps
 * its own copy of the building's queue in formula; RefreshProoductTime redraws slots, prices and
 * countdown from it and has to run after each change to the queue or the capacity. Items and slots
 * find the window by walking up their parents.
 */
#include "production/production_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "engine/time.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/grid.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "production/recipe_window.h"
#include "progression/achivement_manager.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "shop/construct_window.h"
#include "stock/item_ids.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "stock/treasures.h"
#include "ui/cloud.h"
#include "input/camera_control.h"
#include "engine/camera.h"
#include "ui/hud_text.h"
#include "ui/interface_manager.h"
#include "ui/ui_objects_pool.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/building.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;
using namespace production_ui;

namespace {
using items::kGems;
using items::kEnergy;
using items::kCoins;
using items::kWorkers;
// Colour marks in front of a piece of text. They work only in a label with encoding turned on, as
// ShowTipRoutine does before it sets the text; otherwise they would be printed as they stand.
constexpr const char* kShortMark = "[BB1300FF]";
constexpr const char* kEnoughMark = "[5F3704FF]";




// Title and message are text keys, looked up here, while the icon is passed on as it is. The
// window is activated before it is filled. Returns null when there is no window manager or no
// simple window, and then nothing is shown.
SimpleWindow* ShowMessage(const std::string& title, const std::string& message, const std::string& icon) {
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* sw = wm ? wm->simpleWindow() : nullptr;
  if (!sw) return nullptr;
  sw->gameObject()->SetActive(true);
  sw->Initialization(Text(title), Text(message), icon, false, "");
  return sw;
}
}  // namespace

// Energy and workers show the needed number alone; other materials show stock against need, with
// just the stock in the short colour. With 3 of 5 the text is "[BB1300FF]3[5F3704FF]/5", with 5 of
// 5 it is "[5F3704FF]5/5". Having exactly the needed amount counts as enough.
std::string RecipeTipText(int sid, int have, int need) {
  const bool isShort = have < need;
  if (sid == kEnergy || sid == kWorkers) return std::string(isShort ? kShortMark : kEnoughMark) + std::to_string(need);
  if (isShort) return std::string(kShortMark) + std::to_string(have) + kEnoughMark + "/" + std::to_string(need);
  return std::string(kEnoughMark) + std::to_string(have) + "/" + std::to_string(need);
}

// The background grows by 25 for each ingredient over a base of 100, plus 15 for an odd count, and
// moves down as it grows. Two ingredients give a height of 150 at y -22.5, three give 190 at y
// -33.75.
TipBack RecipeTipBack(int n) {
  float h = 25.f * static_cast<float>(n) + 100.f;
  if (n % 2 == 1) h += 15.f;
  return {220.f, h, -11.25f * static_cast<float>(n)};
}

// ---- ProductionQueueItem ----

void ProductionQueueItem::VisitFields(eng::FieldVisitor& v) {
  // The quoted names are separate from the C++ members: renaming a member leaves the name the
  // visitor sees unchanged.
  v.Field("itemSprite", itemSprite);
  v.Field("background", background);
  v.Field("priceObject", priceObject);
  v.Field("priceLabel", priceLabel);
  v.Field("button", button);
  v.Field("glow", glow);
}

void ProductionQueueItem::Awake() { OnButton(button, [this] { OpenSlotWarning(); }); }

// The search starts at the parent, and callers have to cope with null when no window stands above
// the slot.
ProductionWindow* ProductionQueueItem::Window() const {
  for (eng::GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (auto* w = p->GetComponent<ProductionWindow>()) return w;
  return nullptr;
}

// Puts the slot up for sale. isOpen tells whether the building owns the slot, so it becomes false
// here and true in Close. Resetting clickCount means that after a refresh the next tap counts as
// the first one again.
void ProductionQueueItem::Open(int price) {
  isOpen = false;
  if (auto* b = button ? button->GetComponent<eng::ui::Button>() : nullptr) b->setIsEnabled(true);
  SetShown(priceObject, true);
  SetShown(background, true);
  SetText(priceLabel, std::to_string(price));
  if (background) background->setSpriteName("Plus");
  clickCount = 0;
  SlotRule();
}

// Marks the slot as owned by the building: price and plus sign go away and the button no longer
// takes taps.
void ProductionQueueItem::Close() {
  isOpen = true;
  SetShown(priceObject, false);
  SetShown(background, false);
  if (auto* b = button ? button->GetComponent<eng::ui::Button>() : nullptr) b->setIsEnabled(false);
  SlotRule();
}

// The third slot can be bought only after the second. Both Open and Close call this, and as the
// window refreshes its slots in ascending order, the call made by the third slot sees the second
// one's final state.
void ProductionQueueItem::SlotRule() {
  ProductionWindow* w = Window();
  if (!w || w->queueElements.size() < 3) return;
  w->queueElements[2]->SetVisibleClickable(w->queueElements[1]->isOpen);
}

// The label gets its normal colours back only when the slot becomes clickable; turning it off
// touches the button alone.
void ProductionQueueItem::SetVisibleClickable(bool clickable) {
  auto* b = button ? button->GetComponent<eng::ui::Button>() : nullptr;
  if (clickable) {
    if (priceLabel) {
      priceLabel->setColor(normFont.fontColor);
      priceLabel->setEffectColor(normFont.outlineColor);
    }
    if (b) b->setIsEnabled(true);
  } else if (b) {
    b->setIsEnabled(false);
  }
}

// An id of 0 empties the slot. For a real product the sprite has to be shown again, since an
// earlier 0 hid it, and its colour set to white, since SetPreviewSprite may have left it half
// transparent.
void ProductionQueueItem::SetMaterial(int sid) {
  if (!itemSprite) return;
  if (sid == 0) {
    itemSprite->setSpriteName("");
    SetShown(itemSprite, false);
    return;
  }
  SetShown(itemSprite, true);
  ShowItem(itemSprite, std::to_string(sid), 55, 55);
  itemSprite->setColor(eng::Color::white());
}

// Breaks the text after the first blank at or past its middle. In "open this slot" the search
// starts at index 7 and finds the blank at 9, so "slot" goes to the second line. Without such a
// blank the line break goes to the front and the text stays whole.
std::string ProductionQueueItem::TwoLines(std::string text) {
  const std::size_t blank = text.find(' ', text.size() / 2);
  text.insert(blank == std::string::npos ? 0 : blank + 1, "\n");
  return text;
}

// Buying takes two taps: the first explains and marks the slot, the second calls OpenSlot on the
// window.
void ProductionQueueItem::OpenSlotWarning() {
  // An owned slot has to be turned away here as well, because SlotRule can enable the third slot's
  // button again right after Close disabled it.
  if (isOpen) return;
  ProductionWindow* w = Window();
  if (clickCount == 0) {
    clickCount = 1;
    // The first tap says what the second one buys, in a text that rises from the slot.
    const eng::ui::Root* root = eng::ui::Root::all().empty() ? nullptr : eng::ui::Root::all().front();
    if (eng::Camera* ui = root ? root->uiCamera() : nullptr) {
      const eng::Vec3 p = gameObject()->position();
      const eng::Vec3 v = ui->WorldToViewportPoint({p.x, p.y + 0.2f, p.z});
      HUDText::PutTextOnScreenFly(TwoLines(Text("flash:1449662214099")), {v.x, v.y, 10}, 0);
    }
    if (!w) return;
    // The first slot on sale is marked, whichever one was tapped.
    for (ProductionQueueItem* q : w->queueElements) {
      if (q->isOpen) continue;
      SetShown(q->priceObject, false);
      if (q->background) q->background->setSpriteName("ChekMarkIco1");
      if (auto* b = q->button ? q->button->GetComponent<eng::ui::Button>() : nullptr) b->normalSprite = "ChekMarkIco1";
      break;
    }
    return;
  }
  if (w) w->OpenSlot(gameObject());
  // Needed for the case where OpenSlot returns early for lack of gems: no refresh resets the
  // counter then, and the next tap should explain again.
  clickCount = 0;
}

void ProductionQueueItem::Scale(float f) {
  if (background) eng::Tweens::ScaleTo(background->gameObject(), {f, f, f}, 0.5f).owner(this);
}

// The simple window is shared, so the slot listens to its close event only while enabled. When a
// message closes, a slot that is for sale and tappable glows to draw the eye. The token is kept
// for OnDisable.
void ProductionQueueItem::OnEnable() {
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* sw = wm ? wm->simpleWindow() : nullptr;
  if (sw)
    simpleToken_ = sw->CloseSimpleEvent.Add([this](eng::GameObject*, const SimpleArgs&) {
      auto* b = button ? button->GetComponent<eng::ui::Button>() : nullptr;
      if (!isOpen && b && b->isEnabled()) StartCoroutine(GlowFor2s(), "Glow");
    });
}

// Undoes OnEnable and leaves nothing behind for the next opening: a half-made purchase is
// forgotten and the picture removed. The glow is hidden directly because GlowFor2s may still be
// waiting. A token of 0 stands for no subscription.
void ProductionQueueItem::OnDisable() {
  SetShown(glow, false);
  if (simpleToken_)
    if (WindowManager* wm = WindowManager::instance())
      if (SimpleWindow* sw = wm->simpleWindow()) sw->CloseSimpleEvent.Remove(simpleToken_);
  simpleToken_ = 0;
  clickCount = 0;
  SetMaterial(0);
}

eng::Routine ProductionQueueItem::GlowFor2s() {
  SetShown(glow, true);
  co_await eng::Wait(2);
  SetShown(glow, false);
}

// ---- ProductionItem ----

void ProductionItem::VisitFields(eng::FieldVisitor& v) {
  RecipeItem::VisitFields(v);
  v.Field("lockLevelLabel", lockLevelLabel);
}

// Binds the item to a recipe. The number g is the place, counted from 1, of the recipe's group in
// the window's data, and it decides whether the item is locked.
void ProductionItem::Initialization(const std::string& id, int g) {
  blockedPress = false;
  parentWindow = nullptr;
  for (eng::GameObject* p = gameObject()->parent(); p && !parentWindow; p = p->parent())
    parentWindow = p->GetComponent<ProductionWindow>();
  FillRecipe(id, g);
  if (itemSprite) {
    ShowItem(itemSprite, sidOut, 70, 70);
    // A picture whose longer side is still 66 or less after being fitted to 70 is fitted again to
    // 67, so that small pictures don't look lost in the list.
    if (std::max(itemSprite->width(), itemSprite->height()) <= 66)
      MaterialSpriteManager::MakeSpritePerfectBigger(itemSprite, 67, 67);
  }
  Building* b = parentWindow ? parentWindow->pickedUnit.get() : nullptr;
  // Each building level from openProductLevel on unlocks one more group. With openProductLevel 3
  // and unitLevel 4 the limit is 4 - 3 + 1 = 2: groups 1 and 2 are open, group 3 is locked.
  // Without a building nothing is locked.
  isLock = b && g > b->unitLevel - b->openProductLevel + 1;
  if (itemSprite) itemSprite->setColor(isLock ? eng::Color{1, 1, 1, 0.2f} : eng::Color::white());
  SetShown(_lock, isLock);
  SetText(lockLevelLabel, isLock ? std::to_string(g) : std::string());
  // The left limit that StartDragging compares with, 0.2 to the left of where the item stands at
  // this moment.
  curPosX = gameObject()->position().x - 0.2f;
}

void ProductionItem::OnDrag(eng::Vec2 d) {
  DragDropItem::OnDrag(d);
  // The picture follows the finger up a little before the item is taken out of the list.
  if (foiled || !itemSprite) return;
  eng::GameObject* picture = itemSprite->gameObject();
  const eng::Vec3 p = picture->position();  // the drag comes in pixels
  // Only the height changes, by two thirds of the finger's way: a drag of 30 pixels lifts the
  // picture by the world length of 20.
  picture->setPosition({p.x, p.y + d.y / 1.5f * eng::ui::UnitsPerPixel(picture), p.z});
}

void ProductionItem::Update() {
  DragDropItem::Update();
  // The time held tells a tap from a hold when HideTip gets it on release.
  if (isPressed) pressTime += eng::Time::deltaTime();
}

// Drives the arrow, the enlarged slot and the tip for as long as the item is held. If a clone was
// taken during the press, the release leaves slot and tip alone, since OnDragDropRelease of the
// clone ends them.
void ProductionItem::OnPress(bool pressed) {
  OnPressEvent(this);
  interactable = true;
  // Has to be set before ScaleSlot(1.5f) below, which refuses to enlarge a slot while up is false.
  // Once a clone is out, blockedPress keeps the release of the list item from clearing the flag,
  // as the finger still holds the clone.
  if (parentWindow && !blockedPress) parentWindow->up = pressed;
  isPressed = pressed;
  if (pressed) {
    pressTime = 0;
    haveClone = false;
    if (parentWindow) {
      parentWindow->arrowTarget = itemSprite ? itemSprite->gameObject() : nullptr;
      parentWindow->arrowEnabled = true;
      SetShown(parentWindow->arrow, true);
      parentWindow->ScaleSlot(1.5f);
      // A level other than 0 makes the tip show the unlock notice in place of time and
      // ingredients.
      parentWindow->ShowTip(fId, gameObject(), isLock ? unlockLevel : 0);
    }
    RaisePicture(true);
  } else {
    if (parentWindow) {
      parentWindow->arrowEnabled = false;
      if (parentWindow->arrow) {
        parentWindow->arrow->setLocalPosition({0, 0, 0});
        parentWindow->arrow->SetActive(false);
      }
      if (!haveClone) {
        parentWindow->HideTip(pressTime);
        parentWindow->ScaleSlot(1);
      }
    }
    if (!tweened) RaisePicture(false);
  }
  DragDropItem::OnPress(pressed);
}

// Takes a clone out of the list, but only while the item lies in a horizontal band. With curPosX
// at -0.2 that is x above -0.2 and below 1.05; the right limit is dropped when elements are
// scaled. A press on the lock never starts a drag.
void ProductionItem::StartDragging() {
  if (lockTipPress || !interactable) return;
  const float x = gameObject()->position().x;
  if (x <= curPosX) return;
  if (!App::isNeedScaleElements() && x >= curPosX + 1.25f) return;
  if (parentWindow) parentWindow->up = true;
  // Set before the base class takes over, so that the list item's own release can't reset up while
  // the clone is being dragged.
  blockedPress = true;
  OffShine();
  DragDropItem::StartDragging();
  if (auto* clone = dynamic_cast<ProductionItem*>(TakeClone())) {
    // The clone needs the window for its own release, where the order is placed. Making it the
    // anchor moves the tip, and with it the building's highlight, from the list item to the clone.
    clone->parentWindow = parentWindow;
    if (parentWindow) {
      parentWindow->anchorTransform = clone->gameObject();
      // Out of the list's clip, so that it shows wherever the finger takes it.
      clone->gameObject()->SetParent(parentWindow->gameObject(), true);
    }
  }
}

// Runs on the dragged clone, with objectCopy leading back to the item in the list. All feedback is
// ended first, whatever the surface; then a locked recipe dropped on the building brings up the
// level message and an open one is ordered. A drop elsewhere orders nothing.
void ProductionItem::OnDragDropRelease(eng::GameObject* surface) {
  auto* source = dynamic_cast<ProductionItem*>(objectCopy.get());
  if (source) source->blockedPress = false;
  if (parentWindow) {
    parentWindow->up = false;
    parentWindow->ScaleSlot(1);
    parentWindow->HideTip(9999);
    parentWindow->StopJumpAndShine();
  }
  haveClone = false;
  if (source) {
    source->haveClone = false;
    source->Appear();
  }
  const bool onDropArea = IsDropArea(surface);
  if (isLock && onDropArea) {
    DragDropItem::OnDragDropRelease(surface);
    NeedLvlUpNotification(true);
    return;
  }
  tweened = false;
  // Window and id are copied before the base class handles the release, so that nothing after that
  // call reads this item's own fields.
  ProductionWindow* w = parentWindow;
  const std::string id = fId;
  DragDropItem::OnDragDropRelease(surface);
  if (onDropArea && w) w->ProductMaterial(id);
}

// The same choice as a drop on the building, without the drag. No clone exists here, so the
// notification must not destroy the item, which belongs to the list.
void ProductionItem::OnDoubleClick() {
  if (isLock)
    NeedLvlUpNotification(false);
  else if (parentWindow)
    parentWindow->ProductMaterial(fId);
}

// A press on the lock shows the tip without its title and blocks dragging. tipWithTitle has to
// change before OnPress, because ShowTipRoutine reads it; on release it goes back to true.
void ProductionItem::ShowLockTip(bool pressed) {
  lockTipPress = pressed;
  if (parentWindow) parentWindow->tipWithTitle = !pressed;
  OnPress(pressed);
}

void ProductionItem::Appear() {
  AppearBack();
  // Set after AppearBack so that the lock is seen on locked items alone.
  SetShown(_lock, isLock);
}

// Tells the player that the building's level is too low. Shine comes before the message because it
// subscribes to the closing of that message, which then makes the upgrade button shine. The object
// is destroyed last, and only when it is the dragged clone.
void ProductionItem::NeedLvlUpNotification(bool destroy) {
  ProductionWindow* w = parentWindow;
  if (w) w->Shine(nullptr, SimpleArgs{});
  const std::string icon = w && w->pickedUnit ? w->pickedUnit->sid : std::string();
  ShowMessage("flash:1449506647296", "flash:1449507065177", icon);
  if (w) w->SetPreviewSprite(false);
  if (destroy) eng::Destroy(gameObject());
}

// ---- ProductionWindow ----

void ProductionWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("upgradeButtonLabel", upgradeButtonLabel);
  v.Field("scrollView", scrollView);
  v.Field("upgradeButtonParticles", upgradeButtonParticles);
  v.Field("productionItem", productionItem);
  v.Field("recipeTipElement", recipeTipElement);
  v.Field("timeLabel", timeLabel);
  v.Field("buildingTitle", buildingTitle);
  v.Field("buildingDescription", buildingDescription);
  v.Field("speedUpButton", speedUpButton);
  v.Field("speedPriceLabel", speedPriceLabel);
  v.Field("arrow", arrow);
  v.Field("lookArrowTarget", lookArrowTarget);
  v.Field("queueElements", queueElements);
  v.Field("recipeTip", recipeTip);
  v.Field("recipeTipGrid", recipeTipGrid);
  v.Field("recipeTipBack", recipeTipBack);
  v.Field("recipeTipTitle", recipeTipTitle);
  v.Field("recipeTipTime", recipeTipTime);
  v.Field("recipeTipNotification", recipeTipNotification);
  v.Field("delta", delta);
  v.Field("description", description);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("descriptionIcon", descriptionIcon);
  v.Field("upgradeButton", upgradeButton);
  v.Field("dropArea", dropArea);
  v.Field("outlineMat", outlineMat);
  v.Field("elementsScaledByInch", elementsScaledByInch);
}

void ProductionWindow::Awake() {
  OnButton(speedUpButton, [this] { SpeedUpProduct(); });
  OnButton(upgradeButton, [this] { Upgrade(); });
  if (dropArea) {
    dropArea->setTag("DropArea");
    // It lies over the building, below the panel: a tap there is a tap beside the window.
    OnButton(dropArea, [this] { OnClick(); });
  }
}

void ProductionWindow::Start() {
  SetText(upgradeButtonLabel, Text("flash:1393580216438"));
  // The conversion overwrites delta, the limit OnDrag measures against, so it may run just once; a
  // second run would convert the converted value.
  if (deltaInPixels_) return;
  deltaInPixels_ = true;
  delta = DeltaInPixels(delta);
}

// Fills the window for the unit picked in App. The data is an object whose values are arrays of
// recipe ids, one array per unlock group, in order. If the picked unit holds no building, it logs
// and stops with pickedUnit empty, which is why other methods test it.
void ProductionWindow::Initialization(const json::value& data) {
  // Read before the opening tweens start; the tip's following in Move uses it as the window's
  // resting place.
  windowWorldPosX = gameObject()->position().x;
  tipWithTitle = true;
  if (gameObject()->localScale().x < 0.99f) gameObject()->setLocalScale({1, 1, 1});
  PlayOpeningTweens(gameObject());
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  pickedUnit = picked ? picked->GetComponentInChildren<Building>() : nullptr;
  if (!pickedUnit) {
    eng::log::error("ProductionWindow: the picked unit is no building");
    return;
  }
  unitRenders.clear();
  for (SpriteRenderer* r : pickedUnit->gameObject()->GetComponentsInChildren<SpriteRenderer>()) unitRenders.emplace_back(r);
  // The normal material, remembered before any outline is put on; StopJumpAndShine gives it back
  // to the building's renderers.
  if (SpriteRenderer* r = pickedUnit->sprite()) ownMat = r->material;
  // The list's clipping panel starts 40 to the left on small screens, its clip where it was.
  if (eng::GameObject* list = scrollView) {
    const bool scaled = App::isNeedScaleElements();
    const eng::Vec3 p = list->localPosition();
    list->setLocalPosition({scaled ? -40.f : 0.f, p.y, p.z});
    if (auto* panel = list->GetComponent<eng::ui::Panel>()) panel->clipOffset.x = scaled ? 40.f : 0.f;
  }
  SetText(buildingTitle, StorageText(pickedUnit->sid, "title"));
  SetText(buildingDescription, StorageText(pickedUnit->sid, "description"));

  prodItems.clear();
  itemsCount = 0;
  eng::GameObject* gridGo = grid.get();
  if (const json::object* groups = data.if_object()) {
    int g = 0;
    for (const auto& [key, list] : *groups) {
      // Counted before the array check, so that a group without an array still takes up its number
      // and later groups keep their unlock level.
      ++g;
      const json::array* ids = list.if_array();
      if (!ids) continue;
      for (std::size_t p = 0; p < ids->size(); ++p) {
        const std::string id = eng::json::asString((*ids)[p]);
        const json::value* r = Recipe(id);
        if (!r) continue;
        // A recipe is left out when the storage text "visible" of its product, not of the recipe
        // itself, is "0".
        if (StorageText(std::to_string(RecipeInt(r, "out")), "visible") == "0") continue;
        if (!productionItem || !gridGo) continue;
        eng::GameObject* go = eng::Instantiate(productionItem, gridGo);
        go->setName(id);
        go->SetActive(true);
        objectsToClear.push_back(go);
        ItemEntrance(go, static_cast<int>(p), this);
        auto* item = go->GetComponent<ProductionItem>();
        if (!item) continue;
        item->Initialization(id, g);
        prodItems.push_back(item);
        ++itemsCount;
      }
    }
  }
  if (CenterItems* centre = GetComponent<CenterItems>()) centre->Center();
  // The grid is laid out once, after the last item has been added.
  if (auto* gr = gridGo ? gridGo->GetComponent<eng::ui::Grid>() : nullptr) gr->Reposition();
  InvokeOpenWindow();
  if (pickedUnit->needCollect) pickedUnit->Collect(false);
  // Copied after Collect, so the window starts from the queue as the building holds it then. Zero
  // in crafted and leftTime makes RefreshProoductTime work out the remaining time from the clock
  // instead of keeping the count of an earlier opening.
  formula = pickedUnit->formulaId;
  crafted = 0;
  leftTime = 0;
  RefreshProoductTime();
  SetShown(upgradeButton, pickedUnit->unitLevel < pickedUnit->maxLevel);
  SetUpgradeShine(needButonShine);
  for (ProductionQueueItem* q : queueElements) q->Scale(1);
  // Up to five items stand centred and still; from six on the list scrolls.
  if (eng::ui::ScrollView* sv = scrollView ? scrollView->GetComponent<eng::ui::ScrollView>() : nullptr)
    sv->SetEnabled(true);
  if (itemsCount <= 5) Invoke("InvokedCenter", 0.1, [this] { InvokedCenter(); });
  ShowDescription(pickedUnit->sid == kDescriptionBuilding, "2760");
}

// Puts the list at its middle, through the scroll bar if there is one, and then stops scrolling.
void ProductionWindow::InvokedCenter() {
  eng::ui::ScrollView* sv = scrollView ? scrollView->GetComponent<eng::ui::ScrollView>() : nullptr;
  if (!sv) return;
  if (eng::ui::ProgressBar* bar = sv->horizontalScrollBar.get())
    bar->setValue(0.5f);
  else
    sv->SetDragAmount(0.5f, 0, false);
  sv->SetEnabled(false);
}

void ProductionWindow::ShowPanel() {
  if (eng::ui::TweenAlpha* fade = timeLabel ? timeLabel->GetComponent<eng::ui::TweenAlpha>() : nullptr)
    fade->PlayReverse();
}

// Starts a quarter-second countdown that Update runs down before it calls ShowPanel.
void ProductionWindow::UpdateTimeInitialization() { timeToInitialization = 0.25f; }

// The button is taken to be the parent of its label; the upgradeButton field is used only when
// that parent can't be found.
eng::GameObject* ProductionWindow::UpgradeButtonObject() const {
  eng::GameObject* label = upgradeButtonLabel ? upgradeButtonLabel->gameObject() : nullptr;
  return label && label->parent() ? label->parent() : upgradeButton;
}

void ProductionWindow::SetUpgradeShine(bool on) {
  SetShown(upgradeButtonParticles, on);
  // The button pulses while it shines; it stands still at its size otherwise.
  if (eng::GameObject* button = UpgradeButtonObject())
    if (auto* pulse = button->GetComponent<eng::ui::TweenScale>()) {
      pulse->SetEnabled(on);
      if (!on) button->setLocalScale(pulse->from);
    }
}

void ProductionWindow::ShowDescription(bool active, const std::string& iconSid) {
  SetShown(description, active);
  SetText(descriptionLabel, Text("flash:1515503354134"));
  ShowItem(descriptionIcon, iconSid, 60, 60);
}

// Index of the first free place in the queue. A queue holding just "0" counts as empty and gives
// 0, while two recipes give 2, the third slot. The result can lie past the last slot, so callers
// compare it with the size of queueElements.
int ProductionWindow::NextSlot() const {
  if (formula.size() == 1 && formula[0] == "0") return 0;
  return static_cast<int>(formula.size());
}

// Brings the speed-up button, the slots and the countdown in line with formula and the building's
// capacity. It can be called at any time, and does nothing without a building.
void ProductionWindow::RefreshProoductTime() {
  if (!pickedUnit) return;
  const bool running = !formula.empty() && formula[0] != "0";
  if (running) {
    const int t = RecipeInt(Recipe(formula[0]), "time");
    // Ending a recipe early costs 1 gem up to an hour and 2 beyond: 3600 seconds cost 1, 3601 cost
    // 2. SpeedUpProduct applies the same rule when it charges, so the two have to change together.
    speedPriceCount = t <= 3600 ? 1 : 2;
    SetShown(speedUpButton, true);
    SetText(speedPriceLabel, std::to_string(speedPriceCount));
  } else {
    SetShown(speedUpButton, false);
  }
  // A building has at least one slot, whatever its capacity says. freeSlots starts from that
  // number and loses one per occupied slot: capacity 2 with one recipe leaves 1. ProductMaterial
  // relies on it to accept an order.
  const int capacity = pickedUnit->capacity < 2 ? 1 : pickedUnit->capacity;
  freeSlots = capacity;
  const json::value* entry = StorageEntry(pickedUnit->sid);
  const json::value* slots = entry ? eng::json::find(*entry, "slots") : nullptr;
  for (std::size_t i = 0; i < queueElements.size(); ++i) {
    ProductionQueueItem* q = queueElements[i];
    if (static_cast<int>(i) < capacity) {
      q->Close();
      if (i < formula.size() && formula[i] != "0") {
        q->SetMaterial(RecipeInt(Recipe(formula[i]), "out"));
        --freeSlots;
      } else {
        q->SetMaterial(0);
      }
    } else {
      const json::value* slot = LevelEntry(slots, static_cast<int>(i));
      const json::value* req = slot ? eng::json::find(*slot, "req") : nullptr;
      const json::object* ro = req ? req->if_object() : nullptr;
      // The price is the first value in the slot's "req" object, or 0 when there is none.
      q->Open(ro && !ro->empty() ? eng::json::asInt(ro->begin()->value()) : 0);
    }
  }
  if (!running) {
    SetText(timeLabel, "");
    return;
  }
  // An unchanged, nonzero lastCrafted means that the count already running is still good. If it
  // has run out, Tick has just dropped the finished head and the next recipe starts with its full
  // time.
  if (crafted == pickedUnit->lastCrafted && crafted != 0) {
    if (leftTime < 1) leftTime = RecipeInt(Recipe(formula[0]), "time");
  } else {
    crafted = pickedUnit->lastCrafted;
    // Start plus duration minus now: a recipe of 600 seconds started at 1000 has 350 left at 1250.
    leftTime = RecipeInt(Recipe(formula[0]), "time") + crafted - Unit::Now();
  }
  SetText(timeLabel, TimeConverter::timeToCuts(leftTime));
  // The old countdown has to go before a new one starts; two at once would take two seconds off
  // for each one that passes.
  StopCoroutine("Tick");
  StartCoroutine(Tick(), "Tick");
}

// Counts the head of the queue down once a second. At the end it drops that head and leaves the
// rest to RefreshProoductTime, which starts a new Tick if another recipe waits; that is why this
// one returns instead of looping on.
eng::Routine ProductionWindow::Tick() {
  while (true) {
    if (leftTime < 1) {
      // NextSlot depends on the length of formula, so the enlarged slot is shrunk before the head
      // is erased and its successor enlarged afterwards. The enlarging takes effect only while an
      // item is held.
      ScaleSlot(1);
      if (!formula.empty()) formula.erase(formula.begin());
      ScaleSlot(1.5f);
      RefreshProoductTime();
      co_return;
    }
    SetText(timeLabel, TimeConverter::timeToCuts(leftTime));
    co_await eng::Wait(1);
    --leftTime;
  }
}

void ProductionWindow::ReadQueue() {
  // The building's queue from its running recipe on: what the window counts down and shows.
  const std::vector<std::string>& queue = pickedUnit->formulaId;
  // Keeps the start inside the queue: a negative number counts as 0, and one past the end gives an
  // empty copy. With three recipes and currentQueueNumber 1, the last two are copied. The caller
  // has to make sure that pickedUnit is set.
  const std::size_t from = std::min<std::size_t>(std::max(pickedUnit->currentQueueNumber, 0), queue.size());
  formula.assign(queue.begin() + static_cast<std::ptrdiff_t>(from), queue.end());
  crafted = 0;
  leftTime = 0;
}

void ProductionWindow::SpeedUpProduct() {
  if (!pickedUnit) return;
  Stock* stock = Stock::instance();
  // The window's copy of the queue ends with the building's and only loses heads, so its head stands
  // at this place of the building's queue. When the building has already finished that recipe,
  // nothing is charged and the window catches up; otherwise the recipe that runs is ended, at the
  // price of its own time (the window's copy may be a step ahead of it).
  const int shown = static_cast<int>(pickedUnit->formulaId.size()) - static_cast<int>(formula.size());
  if (!pickedUnit->RecipeRunning() || shown < pickedUnit->currentQueueNumber) {
    eng::log::info("ProductionWindow: the recipe shown by " + pickedUnit->sid + " has already ended; no gems taken");
    ReadQueue();
    RefreshProoductTime();
    return;
  }
  const int time = RecipeInt(Recipe(pickedUnit->formulaId[pickedUnit->currentQueueNumber]), "time");
  const int price = time <= 3600 ? 1 : 2;
  if (stock->GetMaterialCount(kGems) < price) {
    OpenBank("Gems");
    return;
  }
  // RefreshProoductTime returns before it reaches Tick when the queue has become empty, so the old
  // countdown has to be stopped here.
  StopCoroutine("Tick");
  stock->Take(kGems, price);
  StatisticsCollector::instance()->AddToStat(StatisticType::Action, price, {pickedUnit->type, "speedUp", "5"}, 1,
                                             true);
  pickedUnit->EndCycle();
  // Shrinking comes before ReadQueue and enlarging after it, as the new queue length may point
  // NextSlot at another slot.
  ScaleSlot(1);
  ReadQueue();
  ScaleSlot(1.5f);
  RefreshProoductTime();
}

std::map<int, int> ProductionWindow::GetNeedDictionaryForThisRecipe(const std::string& fId) {
  const json::value* r = Recipe(fId);
  return Pairs(r ? eng::json::find(*r, "items") : nullptr);
}

bool ProductionWindow::CheckEnoughMaterial(const std::string& fId) {
  return CheckEnoughMaterial(GetNeedDictionaryForThisRecipe(fId));
}

bool ProductionWindow::CheckEnoughMaterial(const std::map<int, int>& need) {
  return Stock::instance()->CheckMaterial(need);
}

namespace {
// Activates the recipe window before filling it, and returns null if there is none.
// ProductMaterial passes true for dontUpgrade when the queue is full, Product passes false when a
// slot is free but materials are short.
RecipeWindow* ShowRecipeWindow(const std::string& id, bool dontUpgrade) {
  WindowManager* wm = WindowManager::instance();
  RecipeWindow* rw = wm ? wm->GetTyped<RecipeWindow>("RecipeWindow") : nullptr;
  if (!rw) return nullptr;
  rw->gameObject()->SetActive(true);
  rw->Initialization(id, dontUpgrade);
  return rw;
}
}  // namespace

// Entry point for drops and double clicks. With a free slot the order goes to Product. With a full
// queue the answer depends on the third slot: if it is owned, missing materials bring up the
// recipe window and otherwise one message; if it isn't, another message appears.
void ProductionWindow::ProductMaterial(const std::string& id) {
  // Clears the preview from the slot NextSlot points to, so it has to run before Product makes the
  // queue longer and NextSlot moves on.
  StopJumpAndShine();
  HideTip(9999);
  if (freeSlots > 0) {
    Product(id);
    return;
  }
  std::string message;
  if (queueElements.size() >= 3 && queueElements[2]->isOpen) {
    if (!CheckEnoughMaterial(id)) {
      ShowRecipeWindow(id, true);
      return;
    }
    message = "flash:1453279596244";
  } else {
    message = "flash:1449655286812";
  }
  ShowMessage("flash:1449655197364", message, pickedUnit ? pickedUnit->sid : std::string());
}

// Places the order. Materials are checked as a whole first, so a shortage takes nothing and ends
// with the recipe window. After that the order counts: stock is taken, finished goods are
// collected, the building gets the recipe, and the window copies the queue last so that the new
// recipe is in it.
void ProductionWindow::Product(const std::string& fId) {
  if (!pickedUnit) return;
  const std::map<int, int> need = GetNeedDictionaryForThisRecipe(fId);
  HideTip(9999);
  if (!CheckEnoughMaterial(need)) {
    ShowRecipeWindow(fId, false);
    ScaleSlot(1);
    StopJumpAndShine();
    return;
  }
  Stock::instance()->TakeAll(need);
  StatisticsCollector* stats = StatisticsCollector::instance();
  // The coin statistic is written only for recipes that list coins among their ingredients.
  if (auto it = need.find(kCoins); it != need.end())
    stats->AddToStat(StatisticType::Object, it->second, {pickedUnit->sid, "crafting", "3"}, 1, true);
  stats->AddToStat(StatisticType::Crafts, 1, {pickedUnit->sid, fId}, 1, true);
  if (pickedUnit->needCollect) pickedUnit->Collect(false);
  pickedUnit->Go(0, Unit::Now(), fId);
  Treasures::GenerateAskanceObjects(need, pickedUnit->gameObject());
  const std::string product = std::to_string(RecipeInt(Recipe(fId), "out"));
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(pickedUnit->type, "crafting", product, 0.5);
  AchivementManager::instance()->CheckAction(pickedUnit->type.c_str(), "storage",
                                             eng::json::asInt(json::value(pickedUnit->sid)), 1);
  PlacelToQueue(product);
}

void ProductionWindow::PlacelToQueue(const std::string&) {
  if (pickedUnit) formula = pickedUnit->formulaId;
  RefreshProoductTime();
}

// Sells one more slot for gems. With too few gems the bank opens and nothing changes; otherwise
// the gems are taken, the building gets its slot, and the refresh shows the new capacity.
void ProductionWindow::OpenSlot(eng::GameObject* slot) {
  PlaySound(kCloseSound);
  if (!pickedUnit || !slot) return;
  // The slot's object name is its number, counted from 1. A slot named "3" looks up entry 2, the
  // index RefreshProoductTime uses for the third element, so the price charged matches the one
  // shown only while names and order in queueElements agree.
  const int n = eng::json::asInt(json::value(slot->name()));
  const json::value* entry = StorageEntry(pickedUnit->sid);
  const json::value* slotEntry = LevelEntry(entry ? eng::json::find(*entry, "slots") : nullptr, n - 1);
  const json::value* req = slotEntry ? eng::json::find(*slotEntry, "req") : nullptr;
  const json::object* ro = req ? req->if_object() : nullptr;
  const int price = ro && !ro->empty() ? eng::json::asInt(ro->begin()->value()) : 0;
  Stock* stock = Stock::instance();
  if (stock->GetMaterialCount(kGems) < price) {
    OpenBank("Gems");
    return;
  }
  stock->Take(kGems, price);
  StatisticsCollector::instance()->AddToStat(StatisticType::Action, price, {pickedUnit->type, "slot", "5"}, 1, true);
  pickedUnit->OpenProductSlot();
  RefreshProoductTime();
}

// Opens the construction window for the building's next level. Finished goods are collected first,
// and the shine is stopped because the button has done its work.
void ProductionWindow::Upgrade() {
  PlaySound(kCloseSound);
  HideTip(9999);
  SetUpgradeShine(false);
  if (!pickedUnit) return;
  if (pickedUnit->needCollect) pickedUnit->Collect(false);
  WindowManager* wm = WindowManager::instance();
  Window* construct = wm ? wm->GetWindow("ConstructWindow") : nullptr;
  if (!construct) return;
  const json::value* devel = pickedUnit->Devel();
  // While a recipe runs the construction only waits: building now would overwrite the paid recipe.
  const bool running = leftTime > 0 || pickedUnit->RecipeRunning();
  if (running)
    if (App* app = App::instance()) app->EnableDisableCamera(true);
  construct->gameObject()->SetActive(true);
  if (devel) construct->Initialization(*devel);
  // Has to follow Initialization, so that filling the window doesn't come after the buttons are
  // switched off.
  if (running)
    if (auto* cw = dynamic_cast<ConstructWindow*>(construct)) cw->TurnOnOffButtons(false);
  // The handler removes itself, so it runs for one closing only. It needs its own token for that,
  // which exists only once Add has returned; the shared pointer lets it read the value filled in
  // later. It captures the construction window and not this one.
  auto token = std::make_shared<eng::EventToken>(0);
  *token = construct->CloseWindowEvent.Add([construct, token, running](Window*) {
    construct->CloseWindowEvent.Remove(*token);
    InterfaceManager* im = InterfaceManager::instance();
    App* app = App::instance();
    if (running) {
      if (app) app->EnableDisableFade(false);
      if (im) im->SwitchInterface(false);
      if (im) im->SwitchOnInterface({"coins", "exp", "furry"});
    } else {
      if (im) im->SwitchOnInterface({"coins", "exp", "furry"});
      if (app) app->EnableDisableFade(false);
    }
  });
}

// Arms the shine of the upgrade button: it starts when the simple window reports its closing.
// shineSubscribed_ keeps repeated calls from adding a second handler.
void ProductionWindow::Shine(eng::GameObject*, const SimpleArgs&) {
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* sw = wm ? wm->simpleWindow() : nullptr;
  if (!sw) return;
  if (!shineSubscribed_) {
    shineSubscribed_ = true;
    shineToken_ = sw->CloseSimpleEventLevel.Add([this](eng::GameObject*, const SimpleArgs&) {
      StopCoroutine("Shine");
      StartCoroutine(ProductionWindowButtonShine(), "Shine");
    });
  }
}

// Shines for three seconds and then gives up the subscription, so another shine needs a new call
// of Shine.
eng::Routine ProductionWindow::ProductionWindowButtonShine() {
  SetUpgradeShine(true);
  co_await eng::Wait(3);
  SetUpgradeShine(false);
  if (WindowManager* wm = WindowManager::instance())
    if (SimpleWindow* sw = wm->simpleWindow()) sw->CloseSimpleEventLevel.Remove(shineToken_);
  shineSubscribed_ = false;
}

// Picks sizes and places for normal or enlarged elements. Both layouts set every value, so
// switching between them leaves nothing over from the other.
void ProductionWindow::ChooseWindowScale() {
  const bool scaled = App::isNeedScaleElements();
  const float s = scaled ? 1.25f : 1.f;
  for (eng::GameObject* e : elementsScaledByInch)
    if (e) e->setLocalScale({s, s, 1});
  if (recipeTip) recipeTip->setLocalScale({s, s, s});
  // The rows belong to the elements of elementsScaledByInch by index, so the order of that list
  // matters. Elements after the fourth are scaled but not moved.
  static constexpr eng::Vec2 kScaled[] = {{-25, -150}, {143.2f, -241.3f}, {-384.8f, -114.5f}, {-23.8f, 36.36f}};
  static constexpr eng::Vec2 kNormal[] = {{0, -192}, {0, -303.7f}, {-112.1f, -243.32f}, {19.66f, -67.4f}};
  for (std::size_t i = 0; i < elementsScaledByInch.size() && i < 4; ++i)
    if (eng::GameObject* e = elementsScaledByInch[i]) {
      const eng::Vec2 p = scaled ? kScaled[i] : kNormal[i];
      e->setLocalPosition({p.x, p.y, 0});
    }
  if (buildingTitle) buildingTitle->gameObject()->setLocalPosition(scaled ? eng::Vec3{0, 107.21f, 0} : eng::Vec3{0, 59.31f, 0});
  if (timeLabel) timeLabel->gameObject()->setLocalPosition(scaled ? eng::Vec3{-67.91f, 19.33f, 0} : eng::Vec3{57.5f, -94.5f, 0});
  if (eng::GameObject* g = grid.get()) g->setLocalPosition(scaled ? eng::Vec3{-175, 37.46f, 0} : eng::Vec3{-175, 0, 0});
  // The list is not enlarged with the elements: its clip is wider instead.
  if (auto* panel = scrollView ? scrollView->GetComponent<eng::ui::Panel>() : nullptr) {
    panel->clipping = eng::ui::Clipping::SoftClip;
    panel->SetClipRegion(0, -118, scaled ? 567.f : 466.f, 626);
  }
}

// The building's outline and the slot preview are removed on closing, and clouds directly under
// the building are shown again unless they are locked.
void ProductionWindow::CloseWindow() {
  Window::CloseWindow();
  StopJumpAndShine();
  if (pickedUnit)
    for (eng::GameObject* child : pickedUnit->gameObject()->children())
      if (Cloud* c = child->GetComponent<Cloud>(); c && !c->isLocked) c->SetVisible(true);
}

void ProductionWindow::OnDrag(eng::Vec2 d) {
  if (drag_.Moved(d, delta)) CloseWindow();
}

// Closes all open windows, the last opened first, both when the app pauses and when it resumes, as
// the argument is not looked at. Nothing happens in a friend's world or when this window isn't
// shown.
void ProductionWindow::OnApplicationPause(bool) {
  App* app = App::instance();
  if (!isShown() || (app && app->isFriendWorld)) return;
  WindowManager* wm = WindowManager::instance();
  if (!wm) return;
  // A copy, because windows take themselves off the manager's list as they hide, as OnHidden does
  // here, and that would disturb the loop.
  std::vector<eng::Handle<eng::GameObject>> open = wm->openWindows;
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (eng::GameObject* go = it->get())
      if (Window* w = go->GetComponent<Window>()) w->CloseWindow();
}

void ProductionWindow::OnShown() {
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(false);
  PlaySound(kOpenSound);
  AddToOpenWindows();
  ChooseWindowScale();
}

// Reverses OnShown and stops what may still be running. Clearing moveTip ends the loop in Move at
// its next turn, and prodItems is emptied together with the objects it refers to.
void ProductionWindow::OnHidden() {
  StopCoroutine("Shine");
  SetUpgradeShine(false);
  if (CameraControl* control = CameraControl::instance()) control->CloudScale();
  InvokeCloseWindow();
  if (recipeTip)
    if (auto* w = recipeTip->GetComponent<eng::ui::Widget>()) w->setAlpha(0);
  moveTip = false;
  Window::OnHidden();
  ClearObjects();
  prodItems.clear();
  if (pickedUnit) pickedUnit->MoveFromUnit();
  RemoveFromOpenWindows();
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
}

void ProductionWindow::Update() {
  // A value of -1 means that no countdown is on; it is set again after ShowPanel so that the call
  // happens once.
  if (timeToInitialization >= 0) {
    timeToInitialization -= eng::Time::deltaTime();
    if (timeToInitialization <= 0) {
      timeToInitialization = -1;
      ShowPanel();
    }
  }
  // From here on the arrow is placed halfway between the held item and its goal, turned along the
  // line between them.
  eng::GameObject* target = arrowTarget.get();
  if (!arrowEnabled || !arrow || !target || !lookArrowTarget) return;
  const eng::Vec3 a = target->position();
  const eng::Vec3 b = lookArrowTarget->position();
  const eng::Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  // The midpoint is half as far from the goal as the item, so this holds once the item is within
  // 0.5 on both axes. With the item at x 1.4 and the goal at 1.0 the midpoint is 1.2, only 0.2
  // away.
  if (std::abs(mid.x - b.x) <= 0.25f && std::abs(mid.y - b.y) <= 0.25f) {
    const eng::Vec3 parked{0, -170, 0};
    // True only in the first frame after the arrow arrives, which keeps the building from being
    // punched again in every frame the item stays near.
    if (arrow->localPosition().x != parked.x || arrow->localPosition().y != parked.y) {
      arrow->setLocalPosition(parked);
      arrow->setLocalEulerAngles({0, 0, 90});
      if (pickedUnit) eng::Tweens::PunchScale(pickedUnit->gameObject(), {0, -0.2f, 0}, 1).owner(this);
    }
    return;
  }
  arrow->setPosition({mid.x, mid.y, 0});
  arrow->setLocalEulerAngles({0, 0, GetAngle({b.x, b.y}, a)});
}

// Angle in degrees from c to p, counterclockwise from the right: a point to the right gives 0, one
// straight above gives 90.
float ProductionWindow::GetAngle(eng::Vec2 c, eng::Vec3 p) {
  return -(180.f / std::numbers::pi_v<float>)*std::atan2(c.y - p.y, p.x - c.x);
}

// ---- Tip and drag feedback ----

void ProductionWindow::ScaleSlot(float f) {
  if (f < 1 || (f > 1 && !up)) return;
  const int k = NextSlot();
  if (k < static_cast<int>(queueElements.size())) queueElements[k]->Scale(f);
}

// Shows the held product, half transparent, in the slot it would land in. Slots that are not
// owned, or a full row, are left alone. Hiding also resets the colour, and a call to show without
// a preview sprite ends up hiding.
void ProductionWindow::SetPreviewSprite(bool show) {
  const int k = NextSlot();
  if (k >= static_cast<int>(queueElements.size()) || !queueElements[k]->isOpen) return;
  eng::ui::Sprite* slotSprite = queueElements[k]->itemSprite;
  if (!slotSprite) return;
  if (show && previewSprite) {
    SetShown(slotSprite, true);
    slotSprite->setAtlas(previewSprite->atlas());
    slotSprite->setSpriteName(previewSprite->spriteName());
    slotSprite->setColor({1, 1, 1, 124.f / 255.f});
    MaterialSpriteManager::MakeSpritePerfect(slotSprite, 55, 55);
  } else {
    slotSprite->setColor(eng::Color::white());
    slotSprite->setSpriteName("");
  }
}

// Feedback for an item that has come near enough to be dropped: the building jumps, the slot shows
// a preview and the renderers get the outline. Clouds over the building keep their material, here
// and in StopJumpAndShine.
void ProductionWindow::StartJumpAndShine() {
  if (!pickedUnit) return;
  eng::Tweens::PunchScale(pickedUnit->gameObject(), {0, -0.2f, 0}, 1).ease(eng::Ease::OutElastic).owner(this);
  SetPreviewSprite(true);
  for (const auto& h : unitRenders)
    if (SpriteRenderer* r = h.get(); r && r->gameObject()->tag() != "Cloud") r->material = outlineMat;
}

// Can be called when nothing shines, and is called on many ways out: drop, order, shortage and
// closing. The preview is cleared even without a building.
void ProductionWindow::StopJumpAndShine() {
  SetPreviewSprite(false);
  if (!pickedUnit) return;
  for (const auto& h : unitRenders)
    if (SpriteRenderer* r = h.get(); r && r->gameObject()->tag() != "Cloud") r->material = ownMat;
}

void ProductionWindow::Increase() {
  if (!recipeTip) return;
  const float s = App::isNeedScaleElements() ? 1.25f : 1.f;
  eng::Tweens::ScaleTo(recipeTip, {s, s, 1}, 0.3f).owner(this);
}

// Starts the tip for a pressed item. A delayed close from an earlier tap is stopped first, or it
// would hide the new tip. moveTip has to be true before the routine starts, since the routine
// gives up otherwise. The tip follows the item's picture if it has one.
void ProductionWindow::ShowTip(const std::string& id, eng::GameObject* item, int unlockLevel) {
  StopCoroutine("CloseAnchoredTip");
  moveTip = true;
  auto* prod = item ? item->GetComponent<ProductionItem>() : nullptr;
  previewSprite = prod ? prod->itemSprite : nullptr;
  anchorTransform = previewSprite ? previewSprite->gameObject() : item;
  StopCoroutine("ShowTipRoutine");
  StartCoroutine(ShowTipRoutine(id, unlockLevel), "ShowTipRoutine");
}

// Rebuilds the tip and then starts Move. The id is taken by value because the routine is suspended
// on its way and mustn't depend on the caller's string.
eng::Routine ProductionWindow::ShowTipRoutine(std::string id, int unlockLevel) {
  if (!moveTip || !recipeTip) co_return;
  if (recipeTipGrid)
    for (eng::GameObject* child : recipeTipGrid->children()) eng::Destroy(child);
  const json::value* r = Recipe(id);
  const std::string product = std::to_string(RecipeInt(r, "out"));
  SetText(recipeTipTitle, tipWithTitle ? StorageText(product, "title") : std::string());
  int n = 0;
  eng::GameObject* timeRow = recipeTipTime ? recipeTipTime->gameObject()->parent() : nullptr;
  if (unlockLevel != 0) {
    SetShown(timeRow, false);
    SetShown(recipeTipNotification, true);
    SetText(recipeTipNotification, Locale::e_("flash:1452868239388", {std::to_string(unlockLevel)}));
  } else {
    SetShown(recipeTipNotification, false);
    SetShown(timeRow, true);
    SetText(recipeTipTime, TimeConverter::timeToCuts(RecipeInt(r, "time")));
    const json::value* items = r ? eng::json::find(*r, "items") : nullptr;
    if (const json::object* o = items ? items->if_object() : nullptr) {
      // This count sets the background's size and, through backCoef, the tip's lift in Move. It
      // stays 0 for a locked recipe.
      n = static_cast<int>(o->size());
      for (const auto& [key, count] : *o) {
        const int sid = eng::json::asInt(json::value(key));
        const int need = eng::json::asInt(count);
        if (!recipeTipElement || !recipeTipGrid) continue;
        eng::GameObject* el = eng::Instantiate(recipeTipElement, recipeTipGrid);
        el->SetActive(true);
        int have = Stock::instance()->GetMaterialCount(sid);
        if (sid == kEnergy) {
          el->setName("0");
        } else if (sid == kWorkers) {
          el->setName("1");
          // For workers the free ones count, and the number is written back so that the stock
          // entry agrees with what the tip shows.
          have = FreeWorkers();
          Stock::instance()->SetStockValue(kWorkers, have);
        } else {
          el->setName("2");
        }
        ShowItem(el->GetComponentInChildren<eng::ui::Sprite>(), std::string(key), 40, 40);
        if (auto* tip = el->GetComponent<ClickTipRecipeTip>()) tip->Initialization(sid, have >= need);
        if (auto* l = el->GetComponentInChildren<eng::ui::Label>()) {
          l->setSupportEncoding(true);
          l->setText(RecipeTipText(sid, have, need));
        }
      }
    }
  }
  backCoef = static_cast<float>(n);
  if (auto* g = recipeTipGrid ? recipeTipGrid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
  const TipBack back = RecipeTipBack(n);
  if (recipeTipBack) {
    recipeTipBack->SetDimensions(back.width, back.height);
    recipeTipBack->gameObject()->setLocalPosition({0, back.y, 0});
  }
  // The tip becomes visible only at the end of the frame, after its rows and background have been
  // laid out.
  co_await eng::EndOfFrame();
  if (auto* w = recipeTip->GetComponent<eng::ui::Widget>()) w->setAlpha(1);
  StopCoroutine("Move");
  StartCoroutine(Move(), "Move");
}

// Extra height by ingredient count: 0.23 up to two, 0.24 for three, 0.25 for four and 0.27 from
// five on.
float ProductionWindow::TipLift(float ingredients) {
  return ingredients <= 2 ? 0.23f : ingredients <= 3 ? 0.24f : ingredients <= 4 ? 0.25f : 0.27f;
}

// Keeps the tip beside its anchor, frame by frame, until moveTip is cleared. enteredForShine is
// carried from one frame to the next, and the callback switches the building's highlight on and
// off.
eng::Routine ProductionWindow::Move() {
  const eng::Vec3 w = gameObject()->position();
  const bool scaled = App::isNeedScaleElements();
  TipFollow follow{scaled ? 0.6875f : 0.55f, scaled ? 0.625f : 0.5f, 0.5f, {w.x - 0.18f, w.y - 0.28f},
                   {-0.5f, 0.1f}};
  // Out of the screen on one side, the tip goes to the item's other side (below it by its height).
  const TipEdges edges{-0.5f, 0.5f, backCoef / 20 + TipLift(backCoef), -0.21f};
  while (moveTip) {
    auto* tipWidget = recipeTip ? recipeTip->GetComponent<eng::ui::Widget>() : nullptr;
    const bool regrow = KeepTipOnScreen(recipeTipBack, tipWidget ? tipWidget->alpha() : 1, edges, follow.offset);
    enteredForShine = FollowAnchor(anchorTransform.get(), recipeTip, windowWorldPosX, follow, enteredForShine,
                                   [this](bool on) { on ? StartJumpAndShine() : StopJumpAndShine(); });
    // When the tip has to regrow, it is shrunk to nothing and then grown by Increase, instead of
    // jumping at full size.
    if (regrow && recipeTip) {
      recipeTip->setLocalScale({0, 0, 1});
      Increase();
    }
    co_await eng::NextFrame();
  }
}

// Both ways stop the tip from following. After a hold of more than 0.2 seconds it vanishes at
// once; after a quick tap of, say, 0.1 seconds it stays for three more seconds to be read. Callers
// that want it gone immediately pass 9999.
void ProductionWindow::HideTip(float pressSeconds) {
  moveTip = false;
  if (pressSeconds > 0.2f) {
    if (recipeTip)
      if (auto* w = recipeTip->GetComponent<eng::ui::Widget>()) w->setAlpha(0);
    return;
  }
  // Restarts the wait, so that a new tap gets its full three seconds.
  StopCoroutine("CloseAnchoredTip");
  StartCoroutine(CloseAnchoredTip(), "CloseAnchoredTip");
}

eng::Routine ProductionWindow::CloseAnchoredTip() {
  co_await eng::Wait(3);
  // Any value over 0.2 hides the tip directly; a smaller one would start this routine again.
  HideTip(9999);
}

}  // namespace sky
