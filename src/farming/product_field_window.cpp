/*
 * Shows the seeds the picked unit can plant as a row of items, with a tip that follows the pressed
 * seed or its dragged copy. Initialization reads the unit from App and rebuilds the row from its
 * unlock groups. A press goes to ShowTip, whose coroutine fills the tip and then starts a second
 * one, Move, which runs frame by frame until moveTip turns false. The dragged copy replaces
 * anchorTransform while Move runs, and the tip goes along with it. The unit and its material are
 * remembered from the opening, because the outline is put on and taken off through them.
 */
#include "farming/product_field_window.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "core/sound_manager.h"
#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/device.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "farming/farm_rules.h"
#include "farming/field_tile.h"
#include "farming/plant_item.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "production/production_ui.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "units/unit_window_look.h"

#include <cmath>

namespace sky {
namespace json = boost::json;

namespace {

// Builds the brown, centred text used for an item's title, price and lock level. The new object
// takes over its parent's layer.
eng::ui::Label* label(eng::GameObject* parent, const char* name, eng::Vec3 at, float w, float h, int size, int depth) {
  auto* go = eng::GameObject::Create(name, parent);
  go->setLayer(parent->layer());
  go->setLocalPosition(at);
  auto* l = go->AddComponent<eng::ui::Label>();
  l->SetDimensions(w, h);
  l->setFontSize(size);
  l->setDepth(depth);
  l->setColor({0.35f, 0.2f, 0.07f, 1});
  l->setAlignment(eng::ui::Alignment::Center);
  return l;
}
}  // namespace

void ProductFieldWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("buildingTitle", buildingTitle);
  v.Field("buildingDescription", buildingDescription);
  v.Field("recipeTip", recipeTip);
  v.Field("recipeTipTitle", recipeTipTitle);
  v.Field("recipeTipTime", recipeTipTime);
  v.Field("recipeTipNotification", recipeTipNotification);
  v.Field("background", background);
  v.Field("scrollView", scrollView);
  v.Field("listPanel", listPanel);
  v.Field("honeyIco", honeyIco);
  v.Field("arrow", arrow);
  v.Field("lookArrowTarget", lookArrowTarget);
  v.Field("recipeTipBack", recipeTipBack);
  v.Field("recipeTipGrid", recipeTipGrid);
  v.Field("recipeTipElement", recipeTipElement);
  v.Field("delta", delta);
  v.Field("elementsScaledByInch", elementsScaledByInch);
  v.Field("outlineMat", outlineMat);
}

void ProductFieldWindow::Awake() {
  // A tap on the background closes the window, except while the tutorial leads.
  if (eng::GameObject* bg = background.get()) {
    auto* button = bg->GetComponent<eng::ui::Button>();
    if (!button) button = bg->AddComponent<eng::ui::Button>();
    button->onClick.Add([this] {
      if (UserController::TutorialRuns()) return;
      // The outline is taken off before closing, or the unit would keep it after the window is
      // gone.
      StopJumpAndShine();
      CloseWindow();
    });
    // So does a drag across it.
    DragToClose::Add(bg, this, delta)->allowed = [] { return !UserController::TutorialRuns(); };
  }
}

// Builds a seed item entirely in code. The depths decide what covers what: slot 10, glow 11,
// picture 12, texts 13. The texts stay empty until Initialization of the item fills them.
eng::GameObject* ProductFieldWindow::MakeItem(bool pond) {
  eng::GameObject* parent = grid.get() ? grid.get() : gameObject();
  auto* go = eng::GameObject::Create(pond ? "PlantItem" : "PlantTileItem", parent);
  go->setLayer(parent->layer());
  auto* back = go->AddComponent<eng::ui::Sprite>();
  back->setAtlas(kWindowAtlas);
  back->setSpriteName("SlotBg");
  back->SetDimensions(130, 170);
  back->setDepth(10);
  go->AddComponent<eng::ui::WidgetCollider>();
  // Both kinds share this layout and differ in the component alone. PlantTileItem derives from
  // PlantItem, so the rest of the window handles either one as a PlantItem.
  PlantItem* item = pond ? go->AddComponent<PlantItem>() : go->AddComponent<PlantTileItem>();
  // Seeds are pulled out vertically, which leaves sideways drags to the scrolling of the row.
  item->restriction = eng::ui::DragDropItem::Restriction::Vertical;
  // The glow a quest's help lights around the seed it points at.
  auto* shine = eng::GameObject::Create("Shine", go);
  shine->setLayer(go->layer());
  auto* glow = shine->AddComponent<eng::ui::Sprite>();
  glow->setAtlas(kWindowAtlas);
  glow->setSpriteName("YellowBttnSliced");
  glow->SetDimensions(146, 186);
  glow->setColor({1, 1, 1, 0.55f});
  glow->setDepth(11);
  shine->SetActive(false);
  item->shine = shine;
  auto* pic = eng::GameObject::Create("Picture", go);
  pic->setLayer(go->layer());
  pic->setLocalPosition({0, 15, 0});
  item->itemSprite = pic->AddComponent<eng::ui::Sprite>();
  item->itemSprite->setDepth(12);
  item->titleLabel = label(go, "Title", {0, 65, 0}, 120, 30, 18, 13);
  auto* priceGo = eng::GameObject::Create("Price", go);
  priceGo->setLayer(go->layer());
  priceGo->setLocalPosition({0, -60, 0});
  item->priceBlock = priceGo;
  item->priceLabel = label(priceGo, "Label", {0, 0, 0}, 110, 30, 20, 13);
  auto* lock = eng::GameObject::Create("Lock", go);
  lock->setLayer(go->layer());
  // The lock sits at the same place as the price; the item's Initialization shows one of the two
  // and hides the other.
  lock->setLocalPosition({0, -60, 0});
  item->_lock = lock;
  item->lockLevelLabel = label(lock, "Level", {0, 0, 0}, 110, 30, 20, 13);
  lock->SetActive(false);
  return go;
}

void ProductFieldWindow::Initialization() {
  windowWorldPosX = gameObject()->position().x;
  // A press on a seed's lock turns the title off, so each opening starts with it on again.
  tipWithTitle = true;
  if (gameObject()->localScale().x < 0.99f) gameObject()->setLocalScale({1, 1, 1});
  const bool scaled = App::isNeedScaleElements();
  if (eng::GameObject* list = listPanel.get()) {
    const eng::Vec3 p = list->localPosition();
    // The list moves 40 to the left while its clipping moves 40 to the right. The two cancel out,
    // so the visible opening stays in place and just the content shifts.
    list->setLocalPosition({scaled ? -40.f : 0.f, p.y, p.z});
    if (auto* panel = list->GetComponent<eng::ui::Panel>()) panel->clipOffset.x = scaled ? 40.f : 0.f;
  }
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  Unit* unit = picked ? picked->GetComponentInChildren<Unit>() : nullptr;
  pickedUnit = unit;
  // Taken before any outline is put on; StopJumpAndShine gives this material back.
  if (unit)
    if (const SpriteRenderer* look = unit->sprite()) ownMat = look->material;
  // The old row goes before the unit is checked, so an opening without a unit shows an empty row
  // and not the seeds of the last one.
  ClearObjects();
  prodItems.clear();
  itemsCount = 0;
  if (!unit) {
    eng::log::error("ProductFieldWindow: no picked unit");
    return;
  }
  const json::value* entry = unit->StorageEntry();
  if (buildingTitle) buildingTitle->setText(farm::TextOf(entry, "title"));
  if (buildingDescription) buildingDescription->setText(farm::TextOf(entry, "description"));
  const json::value* devel = entry ? eng::json::find(*entry, "devel") : nullptr;
  const json::value* open = devel ? eng::json::find(*devel, "open") : nullptr;
  const json::value* req = devel ? eng::json::find(*devel, "req") : nullptr;
  // A unit without a FieldTile counts as a pond and gets the seeds that are paid in coins and
  // dragged as copies.
  const bool pond = !picked->GetComponentInChildren<FieldTile>();
  // Groups are an object keyed by position ("1", "2", ...) or by unlock level, or an array.
  std::vector<std::pair<int, const json::value*>> groups;
  // Each group is paired with its unlock level. The pointers lead into the storage data and are
  // used within this call.
  if (const json::object* o = open ? open->if_object() : nullptr) {
    int i = 0;
    for (const auto& [key, group] : *o) {
      // The requirement is found by position: the second group has i = 1 and takes element 1 of an
      // array, or key 2 of an object. The order in which the groups stand in the data therefore
      // matters.
      const json::value* r = req ? (req->is_array() ? (i < static_cast<int>(req->as_array().size()) ? &req->as_array()[i] : nullptr)
                                                    : eng::json::find(*req, std::to_string(i + 1)))
                                 : nullptr;
      // Without a requirement the group's own key is the level: key 7 opens at level 7, and a key
      // that is no number gives 0.
      const int level = r ? farm::IntOf(r, "l") : eng::json::parseInt64(std::string_view(key.data(), key.size())).value_or(0);
      groups.emplace_back(level, &group);
      ++i;
    }
  } else if (const json::array* a = open ? open->if_array() : nullptr) {
    for (std::size_t i = 0; i < a->size(); ++i) {
      const json::value* r = req && req->is_array() && i < req->as_array().size() ? &req->as_array()[i] : nullptr;
      // An array has no keys to fall back on, so a group without a requirement gets level 0.
      groups.emplace_back(r ? farm::IntOf(r, "l") : 0, &(*a)[i]);
    }
  }
  for (auto& [level, group] : groups) {
    const json::object* seeds = group->if_object();
    if (!seeds) continue;
    for (const auto& [seedKey, value] : *seeds) {
      const std::string seed(seedKey);
      // A seed is left out only when its visible field reads 0.
      if (farm::TextOf(farm::Storage(seed), "visible") == "0") continue;
      eng::GameObject* go = MakeItem(pond);
      PlantItem* item = go->GetComponent<PlantItem>();
      // Gets the index from before the increment, so the first item enters as number 0.
      production_ui::ItemEntrance(go, itemsCount, this);
      prodItems.emplace_back(item);
      // Listed here so that ClearObjects can remove the item at the next opening or when the
      // window is hidden.
      objectsToClear.push_back(go);
      ++itemsCount;
      item->Initialization(seed, eng::json::asInt(value), level);
    }
  }
  // Laid out once, after all items have been added.
  if (eng::GameObject* g = grid.get())
    if (auto* layout = g->GetComponent<eng::ui::Grid>()) layout->Reposition();
  // Announced after the row is built, so listeners find the seeds in place.
  InvokeOpenWindow();
  // A product still waiting over the unit gets its bubble's MouseUp, as if the player had tapped
  // it.
  if (unit->needCollect)
    if (Cloud* bubble = unit->gameObject()->GetComponentInChildren<Cloud>()) bubble->MouseUp();
  if (recipeTip) recipeTip->SetActive(false);
  HideArrow();
  if (eng::ui::ScrollView* sv = scrollView.get()) {
    // Switched on again each time, because centring a short row in an earlier opening has left the
    // view disabled.
    sv->SetEnabled(true);
    // A short row cannot be scrolled: it is centred instead.
    if (itemsCount < 6)
      Invoke("InvokedCenterIfNectarPond", 0.1, [this] { InvokedCenterIfNectarPond(); });
    else if (eng::ui::ProgressBar* bar = sv->horizontalScrollBar.get(); bar && resetsScroll)
      bar->setValue(0);
  }
}

// Runs 0.1 seconds after an opening with fewer than 6 seeds. The bar goes to its middle first, and
// then the view is disabled so that the row stays there.
void ProductFieldWindow::InvokedCenterIfNectarPond() {
  eng::ui::ScrollView* sv = scrollView.get();
  if (!sv) return;
  if (eng::ui::ProgressBar* bar = sv->horizontalScrollBar.get()) bar->setValue(0.5f);
  sv->SetEnabled(false);
}

// OnHidden reverses both the switched interface and the entry among the open windows, so the two
// methods have to be changed together.
void ProductFieldWindow::OnShown() {
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(false);
  if (SoundManager* s = SoundManager::Instance()) s->PlaySingle("2_SoundsFX_Map_Sound_2_SoundsFX_Map_Sound_2");
  AddToOpenWindows();
  ChooseWindowScale();
}

void ProductFieldWindow::ChooseWindowScale() {
  const bool scaled = App::isNeedScaleElements();
  const float s = scaled ? 1.25f : 1.f;
  for (eng::GameObject* go : elementsScaledByInch)
    if (go) go->setLocalScale({s, s, 1});
  // The original places are stored once, before the first shift. Later calls add the shift to
  // these places and not to the current ones: a title at y = 100 goes to 146.44 on every opening,
  // not to 192.88 on the second.
  if (!layoutKept_) {
    layoutKept_ = true;
    if (buildingTitle) titleAt_ = buildingTitle->gameObject()->localPosition();
    if (eng::GameObject* g = grid.get()) gridAt_ = g->localPosition();
    if (eng::GameObject* bar = gameObject()->Find("TitleBar")) titleBarAt_ = bar->localPosition();
    if (buildingDescription) descriptionAt_ = buildingDescription->gameObject()->localPosition();
  }
  // Larger elements push the title and the row up, and widen the row's view; the title's bar and the
  // description go with the title, above the larger row.
  const eng::Vec3 titleShift{0, scaled ? 74.83f - 28.39f : 0.f, 0};
  if (buildingTitle) buildingTitle->gameObject()->setLocalPosition(titleAt_ + titleShift);
  if (eng::GameObject* bar = gameObject()->Find("TitleBar")) bar->setLocalPosition(titleBarAt_ + titleShift);
  if (buildingDescription) buildingDescription->gameObject()->setLocalPosition(descriptionAt_ + titleShift);
  // The enlarged row keeps its middle seed in the middle of the screen, so the seeds a finger
  // drags out stay clear of the screen's edge bands, where a drag scrolls the island.
  if (eng::GameObject* g = grid.get()) {
    const auto* layout = g->GetComponent<eng::ui::Grid>();
    // The row moves left by a quarter of a cell: 32.5 for a cell 130 wide, nothing when there is
    // no Grid.
    const float cell = layout ? layout->cellWidth : 0.f;
    g->setLocalPosition(gridAt_ + eng::Vec3{scaled ? -0.25f * cell : 0.f, scaled ? 37.46f : 0.f, 0});
  }
  if (eng::GameObject* list = listPanel.get())
    if (auto* panel = list->GetComponent<eng::ui::Panel>()) panel->clipSize.x = scaled ? 567.f : 466.f;
}

void ProductFieldWindow::OnHidden() {
  InvokeCloseWindow();
  Window::OnHidden();
  ClearObjects();
  prodItems.clear();
  // Ends the Move coroutine at its next pass.
  moveTip = false;
  HideArrow();
  // Uses the unit remembered at the opening, not the one App holds as picked by now.
  if (Unit* u = pickedUnit.get()) u->MoveFromUnit();
  RemoveFromOpenWindows();
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
}

// Makes the unit's bubbles visible again, including those on inactive objects; locked bubbles are
// left as they are.
void ProductFieldWindow::CloseWindow() {
  Window::CloseWindow();
  if (Unit* u = pickedUnit.get())
    for (Cloud* bubble : u->gameObject()->GetComponentsInChildren<Cloud>(true))
      if (!bubble->isLocked) bubble->SetVisible(true);
}

// Gives the needed amount alone, coloured by whether it is covered: 3 held of 5 gives a red 5,
// while 5 held of 5 gives a brown 5.
std::string ProductFieldWindow::PriceLine(int held, int amount) {
  return (held < amount ? "[BB1300FF]" : "[5F3704FF]") + std::to_string(amount);
}

void ProductFieldWindow::ShowTip(const std::string& fId, PlantItem* item, int unlockLevel) {
  // Must be set before the coroutine starts, as ShowTipRoutine ends at once when it is false.
  moveTip = true;
  if (!recipeTip || !item) return;
  itemTransform = item->gameObject();
  // The picture is preferred to the item, since it rises when pressed and the tip should rise with
  // it.
  anchorTransform = item->itemSprite ? item->itemSprite->gameObject() : item->gameObject();
  // Stopped by name first, so that a second quick press does not leave two routines filling the
  // same tip.
  StopCoroutine("ShowTipRoutine");
  StartCoroutine(ShowTipRoutine(fId, unlockLevel), "ShowTipRoutine");
}

eng::GameObject* ProductFieldWindow::TipGrid() {
  // The grid is built at the first need and reused afterwards. Without a tip to hold it the result
  // is null, and AddPriceElement then adds nothing.
  if (recipeTipGrid || !recipeTip) return recipeTipGrid.get();
  // Two price lines to a row, under the time.
  eng::GameObject* go = eng::GameObject::Create("Grid", recipeTip.get());
  go->setLayer(recipeTip->layer());
  auto* g = go->AddComponent<eng::ui::Grid>();
  g->arrangement = eng::ui::Arrangement::Horizontal;
  g->maxPerLine = 2;
  g->cellWidth = 84;
  g->cellHeight = 40;
  recipeTipGrid = go;
  return go;
}

eng::GameObject* ProductFieldWindow::AddPriceElement(int sid, int amount, bool isShort) {
  eng::GameObject* grid = TipGrid();
  if (!grid) return nullptr;
  // A template set in the window is copied; without one the picture and the label are built by
  // hand below.
  eng::GameObject* el = recipeTipElement ? eng::ui::AddChild(grid, recipeTipElement.get()) : nullptr;
  if (el) {
    el->SetActive(true);
  } else {
    el = eng::ui::AddChild(grid, "Price");
    auto* pic = eng::ui::AddChild(el, "Sprite")->AddComponent<eng::ui::Sprite>();
    // A line below the time: the picture, then the amount.
    pic->gameObject()->setLocalPosition({-20, -14, 0});
    pic->setDepth(42);
    auto* text = eng::ui::AddChild(el, "Label")->AddComponent<eng::ui::Label>();
    text->gameObject()->setLocalPosition({20, -14, 0});
    text->SetDimensions(50, 30);
    text->setFontSize(18);
    text->setDepth(42);
  }
  // The search includes inactive children, so a template whose parts start hidden works too.
  production_ui::ShowItem(el->GetComponentInChildren<eng::ui::Sprite>(true), std::to_string(sid), 38, 38);
  if (auto* l = el->GetComponentInChildren<eng::ui::Label>(true)) {
    // Needed for the colour code in front of the amount to act as a colour instead of being shown
    // as text.
    l->setSupportEncoding(true);
    l->setText(std::string(isShort ? "[BB1300FF]" : "[5F3704FF]") + std::to_string(amount));
  }
  return el;
}

eng::Routine ProductFieldWindow::ShowTipRoutine(std::string fId, int unlockLevel) {
  // The seed may have been released already, in which case the tip stays closed.
  if (!moveTip) co_return;
  eng::GameObject* tip = recipeTip.get();
  auto* fade = tip ? tip->GetComponent<eng::ui::Widget>() : nullptr;
  if (!tipWaitsForFrame && fade) fade->setAlpha(1);
  // The lines of the seed shown before go first, or the new prices would be added below them.
  if (eng::GameObject* g = recipeTipGrid.get())
    for (eng::GameObject* child : g->children()) eng::Destroy(child);
  const json::value* entry = farm::Storage(fId);
  if (recipeTipTitle) recipeTipTitle->setText(tipWithTitle ? farm::TextOf(entry, "title") : "");
  // The lock line slides with the title: one way when there is a title, back without.
  if (auto* slide = recipeTipNotification ? recipeTipNotification->GetComponent<eng::ui::TweenPosition>() : nullptr)
    tipWithTitle == titleSlidesForward ? slide->PlayForward() : slide->PlayReverse();
  const farm::Pairs price = farm::PairsOf(entry, "price");
  const bool pond = pickedUnit && !pickedUnit->IsFieldTile();
  int lines = 0;
  // A locked seed shows its level in place of the time and lists no prices, so lines stays 0.
  if (unlockLevel != 0) {
    production_ui::SetShown(recipeTipTime, false);
    production_ui::SetShown(recipeTipNotification, true);
    if (recipeTipNotification)
      recipeTipNotification->setText(Locale::e_("flash:1452868205947", {std::to_string(unlockLevel)}));
  } else {
    production_ui::SetShown(recipeTipNotification, false);
    production_ui::SetShown(recipeTipTime, true);
    if (recipeTipTime) recipeTipTime->setText(TimeConverter::timeToCuts(farm::IntOf(entry, "duration")));
    lines = TipLines(static_cast<int>(price.size()));
    Stock* stock = Stock::instance();
    // An amount turns red when the stock holds less than it; without a Stock everything counts as
    // 0 held.
    for (auto& [id, n] : price) AddPriceElement(id, n, (stock ? stock->GetMaterialCount(id) : 0) < n);
  }
  // A pond's tip also shows how many its plant gives.
  if (eng::GameObject* honey = honeyIco.get()) {
    // Just an open seed on a pond shows this; the number is the amount of the plant's first
    // output, or 0 if it has none.
    const bool show = pond && unlockLevel == 0;
    honey->SetActive(show);
    if (show)
      if (auto* l = honey->GetComponentInChildren<eng::ui::Label>(true)) {
        const farm::Pairs outs = farm::PairsOf(entry, "outs");
        l->setText(std::to_string(outs.empty() ? 0 : outs.front().second));
      }
  }
  if (eng::GameObject* g = recipeTipGrid.get()) {
    g->setLocalPosition(pond ? pondGridAt : fieldGridAt);
    if (auto* layout = g->GetComponent<eng::ui::Grid>()) layout->Reposition();
  }
  if (recipeTipBack) {
    // Each line adds tipLineHeight to the height of 100 and moves the back down by 25, so it grows
    // downwards and not over the title. With 0 lines it keeps the height 100 and its centre.
    recipeTipBack->SetDimensions(180, lines * tipLineHeight + 100);
    recipeTipBack->gameObject()->setLocalPosition({0, lines * -25.f, 0});
  }
  PointArrowAt(anchorTransform.get());
  if (!tip) co_return;
  if (eng::GameObject* anchor = anchorTransform.get()) {
    const eng::Vec3 at = anchor->position();
    tip->setPosition({at.x, at.y + 150 * eng::ui::UnitsPerPixel(tip), at.z});  // 150 pixels above
  }
  tip->SetActive(true);
  if (tipWaitsForFrame) {
    co_await eng::EndOfFrame();
    // Asked again because the seed can be released during the awaited frame. The alpha is raised
    // after that frame, not before it.
    if (!moveTip) co_return;
    if (fade) fade->setAlpha(1);
  }
  // The previous Move is stopped first, so that one loop at a time places the tip.
  StopCoroutine("Move");
  StartCoroutine(Move(), "Move");
}

// Adds up the screen edges that the rectangle crosses: 1 for y below 0, 2 for x below 0, 4 for the
// top, 8 for the right. On a screen 800 wide, x = 700 with width 180 reaches 880 and gives 8.
// Crossing the top as well gives 12.
int ProductFieldWindow::RectangleOut(eng::Rect r, float w, float h) {
  int sides = 0;
  if (r.y < 0) sides |= 1;
  if (r.x < 0) sides |= 2;
  if (r.y + r.height > h) sides |= 4;
  if (r.x + r.width > w) sides |= 8;
  return sides;
}

// The tip follows the pressed seed or its copy, keeps inside the screen by moving to the other side
// of it, fades when the seed is scrolled away, and lights the unit up when a copy comes near it.
eng::Routine ProductFieldWindow::Move() {
  // Lives outside the loop, so a tip that has changed sides stays there until another edge pushes
  // it back.
  eng::Vec2 offset{-0.45f, 0.1f};
  const bool scaled = App::isNeedScaleElements();
  const float refY = gameObject()->position().y - 0.2f;
  const production_ui::TipFollow follow{scaled ? 0.6875f : 0.55f, scaled ? 0.625f : 0.5f, 0.45f,
                                        {gameObject()->position().x, refY}, {}};
  while (moveTip) {
    eng::GameObject* tip = recipeTip.get();
    eng::GameObject* anchor = anchorTransform.get();
    // The anchor can disappear while the tip is up, for example when a dragged copy is destroyed;
    // the loop then ends.
    if (!tip || !anchor) break;
    auto* tipWidget = tip->GetComponent<eng::ui::Widget>();
    bool grow = false;
    // A tip with alpha 0 is not tested against the edges.
    if (recipeTipBack && (!tipWidget || tipWidget->alpha() != 0)) {
      const int sides = RectangleOut(recipeTipBack->screenRect(), static_cast<float>(eng::Device::ScreenWidth()),
                                     static_cast<float>(eng::Device::ScreenHeight()));
      // Reacts to a single crossed edge. At the right edge (8) the tip goes to the left of the
      // seed, at the left edge (2) to its right; a corner such as 12 leaves the offset unchanged.
      switch (sides) {
        case 8: offset.x = -0.45f, grow = true; break;
        case 2: offset.x = 0.45f, grow = true; break;
        case 4: offset.y = 0.28f, grow = true; break;
        case 1: offset.y = -0.21f, grow = true; break;
        default: break;
      }
    }
    production_ui::TipFollow f = follow;
    f.offset = offset;
    const bool wasNear = enteredForShine;
    // The result is carried into the next frame, so FollowAnchor knows the last state when it
    // decides whether to light the unit up or put it out.
    enteredForShine = production_ui::FollowAnchor(anchor, tip, windowWorldPosX, f, enteredForShine,
                                                  [this](bool on) { on ? StartJumpAndShine() : StopJumpAndShine(); });
    // The arrow gives way while the seed is near the unit and comes back when it leaves. It is
    // touched on a change alone, not in every frame.
    if (enteredForShine != wasNear) {
      arrowEnabled = !enteredForShine;
      production_ui::SetShown(arrow.get(), arrowEnabled);
    }
    if (grow) {
      // Shrunk to nothing first, so that the tip seems to grow out at its new side; Increase
      // brings it to 1.3 times its size in 0.3 seconds.
      tip->setLocalScale({0, 0, 1});
      Increase();
    }
    co_await eng::NextFrame();
  }
}

void ProductFieldWindow::Increase() {
  if (recipeTip) eng::Tweens::ScaleTo(recipeTip.get(), {1.3f, 1.3f, 1}, 0.3f).owner(this);
}

// Degrees for an arrow that points left at 0. With p at the origin, c at (-1, 0) gives 0, c at (0,
// 1) gives -90 and c at (1, 0) gives -180. The negative factor converts from radians and turns the
// sign at once.
float ProductFieldWindow::GetAngle(eng::Vec3 c, eng::Vec3 p) {
  return std::atan2(c.y - p.y, p.x - c.x) * -57.295776f;
}

// A null target hides the arrow. Otherwise Update places it from the next frame on.
void ProductFieldWindow::PointArrowAt(eng::GameObject* target) {
  arrowTarget = target;
  arrowEnabled = target != nullptr;
  production_ui::SetShown(arrow.get(), arrowEnabled);
}

// The target is kept, but with arrowEnabled false Update leaves the arrow alone.
void ProductFieldWindow::HideArrow() {
  arrowEnabled = false;
  if (eng::GameObject* a = arrow.get()) {
    a->setLocalPosition({0, 0, 0});
    a->SetActive(false);
  }
}

void ProductFieldWindow::Update() {
  eng::GameObject* a = arrow.get();
  eng::GameObject* from = arrowTarget.get();
  eng::GameObject* to = lookArrowTarget.get();
  if (!arrowEnabled || !a || !from || !to) return;
  const eng::Vec3 p = from->position(), c = to->position();
  // The arrow sits halfway between the seed and the look target and is turned towards the latter.
  // A seed at (0, 0) and a target at (0, 2) put it at (0, 1) with an angle of -90.
  a->setPosition({(p.x + c.x) / 2, (p.y + c.y) / 2, 0});
  a->setLocalEulerAngles({0, 0, GetAngle(c, p)});
}

void ProductFieldWindow::HideTip() {
  // Enough to stop the tip's coroutines, as they check this flag before going on.
  moveTip = false;
  if (recipeTip) recipeTip->SetActive(false);
  HideArrow();
}

void ProductFieldWindow::StartJumpAndShine() {
  Unit* u = pickedUnit.get();
  if (!u) return;
  eng::Tweens::PunchScale(u->gameObject(), {0, -0.2f, 0}, 1).ease(eng::Ease::OutElastic);
  // A field just bounces and never gets the outline, so StopJumpAndShine skips fields as well.
  if (u->IsFieldTile()) return;
  // Other units are outlined while the seed is near them.
  std::string outline = outlineMat;
  // A material set on the window goes before the shared one of the MaterialSpriteManager.
  if (outline.empty())
    if (MaterialSpriteManager* m = MaterialSpriteManager::instance()) outline = m->outlineMaterial;
  for (SpriteRenderer* r : u->gameObject()->GetComponentsInChildren<SpriteRenderer>())
    if (r->gameObject()->tag() != "Cloud") r->material = outline;
}

// Uses the same choice of renderers as the start, leaving out those tagged Cloud, so the bubbles
// keep their own material. It is also called when no outline is on, and then sets the remembered
// material again.
void ProductFieldWindow::StopJumpAndShine() {
  Unit* u = pickedUnit.get();
  if (!u || u->IsFieldTile()) return;
  for (SpriteRenderer* r : u->gameObject()->GetComponentsInChildren<SpriteRenderer>())
    if (r->gameObject()->tag() != "Cloud") r->material = ownMat;
}

void ProductFieldWindow::Upgrade() {
  WindowManager* wm = WindowManager::instance();
  Window* construct = wm ? wm->GetWindow("ConstructWindow") : nullptr;
  if (!construct) return;
  const App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  const Unit* unit = picked ? picked->GetComponent<Unit>() : nullptr;
  const boost::json::value* storage = App::GetJsonData("storage");
  // Stays null without a unit or storage data; the construction window then opens but is not given
  // new content.
  const boost::json::value* devel =
      unit && storage ? eng::json::path(*storage, {unit->GetSid(), "devel"}) : nullptr;
  // The window is activated before its Initialization is called.
  construct->gameObject()->SetActive(true);
  if (devel) construct->Initialization(*devel);
}

}  // namespace sky
