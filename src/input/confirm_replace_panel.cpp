/*
 * Builds the confirm bar, lays out its buttons and paints rows of tile copies priced as one sum.
 * Duplicate records the start cell, footprint and island; Update then polls the pointer,
 * duplicateCycleCheck turns it into a cell, and PaintTo removes the old copies and lays new ones
 * from the start. replaceUnits and totalCost are rebuilt together for each new cell, so they must
 * change together. MakeAll confirms or removes the copies and hands the release back to the button
 * for the source unit. Chain placement shares MakeUnitAt but leaves the copy list alone.
 */
#include "input/confirm_replace_panel.h"

#include "engine/strings.h"
#include "workers/golden.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/templates_manager.h"
#include "input/camera_control.h"
#include "engine/camera.h"
#include "engine/input/pointer.h"
#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "input/confirm_replace.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/cloud.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/decor.h"
#include "units/unit.h"
#include "world/island.h"

namespace sky {

namespace {

constexpr eng::Vec3 kBackScale{0.7894887f, 0.6957625f, 1};

// Takes eight hex digits, red first and alpha last: "EE7462FF" gives red 238/255, about 0.93, and
// alpha 1. With six digits each channel would slide one place, the red value landing in green and
// the alpha coming from blue.
eng::Color Hex(const char* rrggbbaa) {
  const unsigned long v = std::strtoul(rrggbbaa, nullptr, 16);
  return {((v >> 24) & 0xff) / 255.f, ((v >> 16) & 0xff) / 255.f, ((v >> 8) & 0xff) / 255.f, (v & 0xff) / 255.f};
}

// A button's sprite and collider go on and off together.
void EnableDisable(ConfirmReplace* button, bool enabled) {
  if (!button) return;
  if (auto* r = button->GetComponent<SpriteRenderer>()) r->SetEnabled(enabled);
  if (auto* c = button->GetComponent<eng::BoxCollider>()) c->SetEnabled(enabled);
}

// Also switches the button on, so a layout names only the buttons it shows.
void Place(ConfirmReplace* button, float x) {
  if (!button) return;
  button->gameObject()->setLocalPosition({x, ConfirmReplacePanel::kButtonY, 0});
  EnableDisable(button, true);
}

ConfirmReplace* MakeButton(eng::GameObject* bar, const char* name, const char* sprite, int unitLayer) {
  eng::GameObject* go = eng::GameObject::Create(name, bar);
  // The tag is the one ClickManager::MouseUp matches to find the ConfirmReplace of a released
  // object. The object's name matters as well: MakeOne and MakeAll choose the action by it.
  go->setTag("ConfirmReplaceBar");
  // A layer missing from the table gives a negative number; the object then keeps the layer it was
  // created with.
  if (unitLayer >= 0) go->setLayer(unitLayer);
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->bounds = {-0.17f, -0.17f, 0.34f, 0.34f};
  // Buttons at 32000 lie over the bar's back at 31990 and under the cost icon at 32005.
  r->sortingLayerName = "UnderAll";
  r->order = 32000;
  auto* c = go->AddComponent<eng::BoxCollider>();
  c->size = {0.34f, 0.34f, 0.2f};
  return go->AddComponent<ConfirmReplace>();
}

}  // namespace

// The sum starts with the source unit's own price, so a source at 50 with two placeable copies
// comes to 150.
void ConfirmReplacePanel::Cost::reset(const Replace* rep) {
  totalCost = rep ? rep->priceCount : 0;
  costType = rep ? rep->priceWhat : 0;
}

// One material is held at a time: adding 30 of another type to 100 leaves 30 of the new type, not
// a mixed sum.
void ConfirmReplacePanel::Cost::addCost(int type, int count) {
  if (type == costType) {
    totalCost += count;
  } else {
    costType = type;
    totalCost = count;
  }
}

eng::GameObject* ConfirmReplacePanel::CreateBar() {
  eng::GameObject* bar = eng::GameObject::Create("ConfirmReplaceBar");
  bar->setPosition(Replace::kParkedBar);
  const int unitLayer = eng::LayerMask::NameToLayer("Unit");
  eng::GameObject* backGo = eng::GameObject::Create("Back", bar);
  auto* backSprite = backGo->AddComponent<SpriteRenderer>();
  backSprite->sprite = "ConfirmBarBack";
  backSprite->bounds = {-1.5f, 0, 3, 0.5f};
  backSprite->sortingLayerName = "UnderAll";
  backSprite->order = 31990;
  backGo->setLocalScale(kBackScale);
  auto* panel = bar->AddComponent<ConfirmReplacePanel>();
  panel->back = backGo;
  panel->confirm = MakeButton(bar, "ConfirmButton", "ConfirmButton", unitLayer);
  panel->cancel = MakeButton(bar, "CancelButton", "CancelButton", unitLayer);
  panel->deleteButton = MakeButton(bar, "DeleteButton", "DeleteButton", unitLayer);
  panel->rotate = MakeButton(bar, "RotateButton", "RotateButton", unitLayer);
  eng::GameObject* icon = eng::GameObject::Create("CostIcon", bar);
  icon->setLocalPosition({-0.3f, 0.6f, 0});
  auto* iconSprite = icon->AddComponent<SpriteRenderer>();
  iconSprite->bounds = {-0.12f, -0.12f, 0.24f, 0.24f};
  iconSprite->sortingLayerName = "UnderAll";
  iconSprite->order = 32005;
  panel->costSprite = icon;
  eng::GameObject* text = eng::GameObject::Create("CostText", bar);
  text->setLocalPosition({0, 0.6f, 0});
  // "Label" is made before "Outline" because the sorting and colouring code takes the first active
  // text it meets as the main one.
  for (const char* n : {"Label", "Outline"}) {
    auto* t = eng::GameObject::Create(n, text)->AddComponent<TextMesh>();
    t->characterSize = 0.03f;
    t->anchor = TextAnchor::MiddleLeft;
  }
  panel->costText = text;
  // Comes last, since it reaches the icon, the texts, the back and the confirm button through the
  // fields set above.
  panel->EnableDisableCost(false);
  return bar;
}

void ConfirmReplacePanel::Awake() {
  // A bar from a scene file names its parts; find them when the fields were not set.
  auto find = [this](const char* n) -> ConfirmReplace* {
    eng::GameObject* go = gameObject()->Find(n);
    return go ? go->GetComponent<ConfirmReplace>() : nullptr;
  };
  if (!confirm) confirm = find("ConfirmButton");
  if (!cancel) cancel = find("CancelButton");
  if (!deleteButton) deleteButton = find("DeleteButton");
  if (!rotate) rotate = find("RotateButton");
  if (!back) back = gameObject()->Find("Back");
}

// Fits the bar to the unit about to be placed. An object without a Replace leaves the bar as it
// was.
void ConfirmReplacePanel::Initialization(eng::GameObject* go) {
  const Replace* rep = go ? go->GetComponent<Replace>() : nullptr;
  const Unit* unit = go ? go->GetComponent<Unit>() : nullptr;
  if (!rep) return;
  // A new placement starts without the price of an earlier painting.
  hasTotalCost = false;
  totalCost = {};
  // Must come before MakeLayout: it sets the back's scale and position and switches the confirm
  // button on. The layout then sets its own scale, and the layouts that set no position keep the
  // height of 0.23 from here.
  EnableDisableCost(false);
  const std::string type = unit ? eng::ToLower(unit->type) : std::string();
  // The type text is tested beside the class, so a unit copied as a plain Unit still counts as a
  // decoration.
  const bool decorLike = unit && (dynamic_cast<const Decor*>(unit) || dynamic_cast<const Golden*>(unit) ||
                                  type == "decor" || type == "golden");
  // A unit still from the shop, or one that cannot be removed, gets no delete button; a tile gets
  // no rotate button even when it is a decoration.
  MakeLayout(!rep->fromShop && !rep->cantBeRemoved, decorLike && !rep->isTile);
  ChangeCostSortingOrder();
}

void ConfirmReplacePanel::ChangeCostSortingOrder() {
  const eng::GameObject* icon = costSprite.get();
  const SpriteRenderer* iconSprite = icon ? icon->GetComponent<SpriteRenderer>() : nullptr;
  eng::GameObject* text = costText.get();
  if (!iconSprite || !text) return;
  // The outline copies lie 5 below the icon, the main text (the first shown) on the icon's order.
  TextMesh* main = nullptr;
  for (TextMesh* t : text->GetComponentsInChildren<TextMesh>(false)) {
    t->sortingLayerName = iconSprite->sortingLayerName;
    t->sortingOrder = iconSprite->order - 5;
    if (!main) main = t;
  }
  if (main) main->sortingOrder = iconSprite->order;
}

// Chooses one of four layouts and spreads the buttons left to right. A shop building that cannot
// turn gets just confirm at -0.4 and cancel at 0.4; an owned decoration that is no tile gets all
// four, from -1.15 to 1.15.
void ConfirmReplacePanel::MakeLayout(bool removable, bool rotation) {
  // All go off first, so a button that the chosen layout does not place can be neither seen nor
  // hit.
  for (auto* b : {confirm.get(), cancel.get(), deleteButton.get(), rotate.get()}) EnableDisable(b, false);
  eng::GameObject* bg = back.get();
  if (removable && !rotation) {
    if (bg) bg->setLocalScale(kBackScale);
    Place(confirm.get(), -0.768f);
    Place(cancel.get(), 0);
    Place(deleteButton.get(), 0.78f);
  } else if (removable) {
    if (bg) bg->setLocalScale({0.94f, 0.6957625f, 1});
    Place(confirm.get(), -1.15f);
    Place(cancel.get(), -0.375f);
    Place(rotate.get(), 0.375f);
    Place(deleteButton.get(), 1.15f);
  } else if (!rotation) {
    if (bg) {
      bg->setLocalScale({0.63f, 0.7f, 1});
      bg->setLocalPosition({0, 0.228f, 0});
    }
    Place(confirm.get(), -0.4f);
    Place(cancel.get(), 0.4f);
  } else {
    if (bg) bg->setLocalScale(kBackScale);
    Place(confirm.get(), -0.9f);
    Place(cancel.get(), -0.13f);
    Place(rotate.get(), 0.65f);
  }
}

void ConfirmReplacePanel::EnableDisableCost(bool enable) {
  if (auto* icon = costSprite.get())
    if (auto* r = icon->GetComponent<SpriteRenderer>()) r->SetEnabled(enable);
  if (eng::GameObject* text = costText.get())
    for (eng::GameObject* c : text->children()) c->SetActive(enable);
  // Runs after the labels are switched on, because the sorting skips inactive texts.
  if (enable) ChangeCostSortingOrder();
  if (eng::GameObject* bg = back.get()) {
    if (enable) {
      // The same back as in the layout of two buttons.
      bg->setLocalScale({0.63f, 0.7f, 1});
      bg->setLocalPosition({0, 0.228f, 0});
    } else {
      bg->setLocalPosition({0, 0.23f, 0});
      bg->setLocalScale({0.86f, 0.91f, 1});
    }
  }
  // Also brings back a collider that the placement watch had turned off; a watch still running
  // sets it again by canPlace in its next round.
  EnableDisable(confirm.get(), true);
}

void ConfirmReplacePanel::updateCostView() {
  if (eng::GameObject* text = costText.get())
    for (auto* t : text->GetComponentsInChildren<TextMesh>(false)) t->text = std::to_string(totalCost.totalCost);
  // Material 0 leaves the icon as it was. For an id without a sprite asset the number itself
  // becomes the sprite name.
  if (totalCost.costType != 0)
    if (auto* icon = costSprite.get())
      if (auto* r = icon->GetComponent<SpriteRenderer>()) {
        const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
        const SpriteAsset* asset = sprites ? sprites->GetSprite(totalCost.costType) : nullptr;
        r->sprite = asset ? asset->WorldName() : std::to_string(totalCost.costType);
      }
  const int holding = Stock::instance()->GetMaterialCount(totalCost.costType);
  const bool enough = holding >= totalCost.totalCost;
  changeCostLabel(enough);
  // MakeAll refuses to confirm while this is set. Holding exactly the total is enough: 150 of 150
  // passes, 149 does not.
  if (ConfirmReplace* c = confirm.get()) c->state = !enough;
}

void ConfirmReplacePanel::changeCostLabel(bool enough) {
  eng::GameObject* text = costText.get();
  if (!text) return;
  const auto all = text->GetComponentsInChildren<TextMesh>(true);
  // Everything first gets the outline colour, then the first active text is painted over with the
  // main colour; in the other order the main text would lose its own.
  for (auto* t : all) t->color = Hex(enough ? "150900FF" : "472D16FF");
  for (auto* t : all)
    if (t->gameObject()->activeInHierarchy()) {
      t->color = Hex(enough ? "E3E3E3FF" : "EE7462FF");
      break;
    }
}

// ---- Tile painting ----

void ConfirmReplacePanel::Duplicate(Replace* rep) {
  // Starts painting from the unit's present cell, with the cost of that unit alone on show.
  replace = rep;
  totalCost.reset(rep);
  hasTotalCost = true;
  EnableDisableCost(true);
  updateCostView();
  rep->tiles = true;
  Island* island = rep->unitIsland.get();
  islandNameRayCast = island ? island->gameObject()->name() : std::string();
  placeGridPosition = prevGridPosition = rep->positionInGrid;
  realSize = rep->Footprint();
  unitIsland = island;
  // Diagonal coordinates on the island run from 0 down to these negative limits: 20 cells by 15
  // rows give -19 and -14.
  if (island) islandSize = {1.f - float(island->cells), 1.f - float(island->rows)};
  time = 0;
  // From a cell that cannot take the unit no painting starts.
  startDuplicate = rep->canPlace;
  // Released by clearTileAttribute on a confirm and by MakeOne on a cancel.
  RaycastToUnit::blocked = true;
}

void ConfirmReplacePanel::Update() {
  // While painting runs the pointer is read once per timeEveryFrame, not every frame, because each
  // new cell rebuilds the whole row.
  if (startDuplicate) {
    time += eng::Time::deltaTime();
    if (time >= timeEveryFrame) {
      duplicateCycleCheck();
      time = 0;
    }
    return;
  }
  if (replaceUnits.empty()) return;
  const WindowManager* wm = WindowManager::instance();
  // A window opened over a finished row cancels it just as the cancel button would: the copies go
  // first, then the placement of the source.
  if (wm && !wm->openWindows.empty())
    if (ConfirmReplace* c = cancel.get()) c->MouseUp();
}

void ConfirmReplacePanel::duplicateCycleCheck() {
  const auto& pointers = eng::Input::pointers();
  eng::Camera* cam = eng::Camera::main();
  if (pointers.empty() || !cam) return;
  const int world = eng::LayerMask::NameToLayer("World"), ground = eng::LayerMask::NameToLayer("Ground");
  // The ray finds the point on the "World" plane, and the 2D query at that point finds the ground
  // collider of the island there. A missing layer gives an empty mask instead of a shift by a
  // negative number.
  auto hit = eng::Physics::Raycast(*cam, pointers.front().position, eng::kInfinity, world < 0 ? 0 : 1 << world);
  if (!hit) return;
  eng::BoxCollider2D* col = eng::Physics2D::OverlapPoint({hit->point.x, hit->point.y}, ground < 0 ? 0 : 1 << ground);
  if (!col) return;
  const std::string& name = col->gameObject()->name();
  // Painting stays on the source's island: over another island, or over an unnamed collider, the
  // last row is kept.
  if (name.empty() || name != islandNameRayCast) return;
  const eng::Vec3 p = hit->point - col->gameObject()->position();
  const eng::Vec2 diagonal = grid::LocalToDiagonal({p.x, p.y});
  float u = diagonal.x, v = diagonal.y;
  // On an island 20 cells wide, -3.7 becomes cell 3, -25 is held at -19 and becomes cell 19, and
  // 0.4 is held at 0. The inner min keeps the lower bound from rising above the upper one when the
  // island has no cells.
  u = std::clamp(u, std::min(islandSize.x, 0.f), 0.f);
  v = std::clamp(v, std::min(islandSize.y, 0.f), 0.f);
  PaintTo({std::trunc(std::fabs(u)), std::trunc(std::fabs(v))});
}

void ConfirmReplacePanel::PaintTo(eng::Vec2 cell) {
  // A pointer resting in the same cell costs nothing; only a change of cell rebuilds the copies.
  if (cell == prevGridPosition || !replace) return;
  RemoveCopies();
  prevGridPosition = cell;
  totalCost.reset(replace.get());
  hasTotalCost = true;
  updateCostView();
  const float dx = prevGridPosition.x - placeGridPosition.x, dy = prevGridPosition.y - placeGridPosition.y;
  // The first axis on which the drag covers a whole footprint becomes the leading leg, x if both
  // do at once. The choice then holds for later cells, so the corner of the L does not jump while
  // the finger wanders.
  if (!directionFirst && (std::fabs(dx) - realSize.x >= 0 || std::fabs(dy) - realSize.y >= 0)) {
    directionFirst = true;
    if (std::fabs(dx) - realSize.x >= 0)
      lastDir = dx >= 0 ? direction::xPos : direction::xNeg;
    else
      lastDir = dy >= 0 ? direction::yPos : direction::yNeg;
  }
  // The sign is worked out afresh for every cell and only the axis is read from lastDir: dragging
  // back past the start turns a leg round but keeps the order of the legs.
  const direction xDir = dx >= 0 ? direction::xPos : direction::xNeg;
  const direction yDir = dy >= 0 ? direction::yPos : direction::yNeg;
  const bool xFirst = lastDir == direction::xPos || lastDir == direction::xNeg;
  // With a 2 by 2 tile at (5,5) dragged to (9,8), the x leg lays copies at (7,5) and (9,5), then
  // the y leg starts from the corner and lays one at (9,7).
  if (directionFirst && xFirst) {
    DuplicateCycle(placeGridPosition, prevGridPosition, xDir, false);
    DuplicateCycle(placeGridPosition, prevGridPosition, yDir, true);
  } else if (directionFirst) {
    DuplicateCycle(placeGridPosition, prevGridPosition, yDir, false);
    DuplicateCycle(placeGridPosition, prevGridPosition, xDir, true);
  } else {
    // For a footprint of whole cells both counts divide to 0 here, so no copy is laid until a full
    // footprint is covered.
    DuplicateCycle(placeGridPosition, prevGridPosition, xDir, false);
    DuplicateCycle(placeGridPosition, prevGridPosition, yDir, false);
  }
}

// Lays one straight leg of copies. TOP marks the second leg, which runs from the far end of the
// first instead of from the start cell.
void ConfirmReplacePanel::DuplicateCycle(eng::Vec2 begin, eng::Vec2 end, direction dir, bool top) {
  // At least 1, as both sizes are divisors below.
  const int sx = std::max(1, int(realSize.x)), sy = std::max(1, int(realSize.y));
  const int dx = int(end.x - begin.x), dy = int(end.y - begin.y);
  // Integer division drops a part of a footprint in both directions: a distance of -5 with size 2
  // gives -2, so two copies at -2 and -4.
  const int n = dy / sy, m = dx / sx;
  switch (dir) {
    case direction::yPos:
    case direction::yNeg: {
      const float x = top ? begin.x + float(sx * (dx / sx)) : begin.x;
      const int count = dir == direction::yPos ? n : -n;
      const float step = dir == direction::yPos ? float(sy) : -float(sy);
      // Counting starts at 1 because the cell at 0 already holds the source, or the corner copy of
      // the first leg.
      for (int k = 1; k <= count; ++k) DuplicateUnit({x, begin.y + float(k) * step});
      break;
    }
    case direction::xPos:
    case direction::xNeg: {
      const float y = top ? begin.y + float(sy * (dy / sy)) : begin.y;
      const int count = dir == direction::xPos ? m : -m;
      const float step = dir == direction::xPos ? float(sx) : -float(sx);
      for (int k = 1; k <= count; ++k) DuplicateUnit({begin.x + float(k) * step, y});
      break;
    }
  }
}

// Makes a unit under the island at the given cell, from its template or else by copying the
// source, and returns null when neither works. Price, footprint and the placement state are left
// to the caller.
Replace* ConfirmReplacePanel::MakeUnitAt(const std::string& sid, Replace* source, Island* island, eng::Vec2 cell) {
  if (!island) return nullptr;
  const Unit* sourceUnit = source ? source->GetComponent<Unit>() : nullptr;
  TemplatesManager* templates = TemplatesManager::instance();
  eng::GameObject* root = nullptr;
  if (templates->ContainsUnit(sid)) {
    root = templates->InstantiateUnit(sid, island->gameObject());
  } else if (source) {
    // No template loaded (a unit built in code): copy the unit, without the bar and tiles it carries now.
    root = eng::Instantiate(source->Root(), island->gameObject());
    if (root)
      for (auto* bar : root->GetComponentsInChildren<ConfirmReplacePanel>(true)) eng::DestroyImmediate(bar->gameObject());
    if (eng::GameObject* tilesHolder = root ? root->Find("Grid") : nullptr)
      for (eng::GameObject* t : tilesHolder->children()) eng::DestroyImmediate(t);
  }
  if (!root) return nullptr;
  const eng::Vec2 local = grid::CellToLocal(cell);
  root->setLocalPosition({local.x, local.y, 0});
  Replace* made = root->GetComponentInChildren<Replace>(true);
  // The half-made object is destroyed, so a failure leaves nothing standing on the island.
  if (!made) {
    eng::log::error("ConfirmReplacePanel: the new unit " + sid + " has no placement");
    eng::Destroy(root);
    return nullptr;
  }
  Unit* u = made->GetComponent<Unit>();
  if (!u && sourceUnit) {
    // A unit kind without a template copies as its base: the copy still needs its item id for the record.
    u = made->gameObject()->AddComponent<Unit>();
    u->sid = sourceUnit->sid;
    u->type = sourceUnit->type;
    u->unitName = sourceUnit->unitName;
  }
  made->positionInGrid = cell;
  made->unitIsland = island;
  // Clears an id that a copied unit may have brought along from its source.
  made->id = 0;
  return made;
}

void ConfirmReplacePanel::DuplicateUnit(eng::Vec2 positionInGrid) {
  Replace* source = replace.get();
  Island* island = unitIsland.get();
  const Unit* sourceUnit = source ? source->GetComponent<Unit>() : nullptr;
  Replace* copy = source ? MakeUnitAt(sourceUnit ? sourceUnit->sid : std::string(), source, island, positionInGrid) : nullptr;
  if (!copy) return;
  // The copy must cover the same cells as the source, since the leg steps by the source's
  // footprint.
  if (Unit* u = copy->GetComponent<Unit>(); u && sourceUnit) u->setLengthXwidth(sourceUnit->lengthXwidth());
  copy->priceWhat = source->priceWhat;
  copy->priceCount = source->priceCount;
  copy->tiles = true;
  copy->fromShop = false;
  // Listed even if its cell turns out to be taken, so that RemoveCopies finds it at the next cell.
  replaceUnits.emplace_back(copy);
  copy->PrepareForDuplicate(island);
  // Only copies that can stand are charged. At 10 each, a source and five copies with one on a
  // taken cell cost 50. The price has to be copied from the source before this line.
  if (copy->canPlace) totalCost.addCost(copy->priceWhat, copy->priceCount);
  updateCostView();
}

// Puts the next unit of a chain beside REP. On a failure REP is left with isStart set and the
// caller gets false; on success the new unit carries on with isStart off.
bool ConfirmReplacePanel::DuplicateUnitSid(Replace* rep, eng::Vec2 positionGrid, const std::string& sid) {
  if (!rep) return false;
  Island* island = rep->unitIsland.get();
  // Tested before anything is created, so a taken cell leaves no object to clean up.
  if (const Unit* unit = rep->GetComponent<Unit>(); unit && (!island || !island->checkPlace(positionGrid, unit->lengthXwidth()))) {
    rep->isStart = true;
    return false;
  }
  Replace* next = MakeUnitAt(sid, rep, island, positionGrid);
  if (!next) {
    rep->isStart = true;
    return false;
  }
  next->PrepareForConstruction(true);
  next->positionInGrid = positionGrid;
  next->placetoIsland();
  next->priceWhat = rep->priceWhat;
  next->priceCount = rep->priceCount;
  if (next->rotation() != rep->rotation()) {
    next->setRotation(rep->rotation());
    next->SetGridLength();  // the footprint follows the copied facing
  }
  rep->duplicatedDecor = true;
  rep->isStart = true;
  next->isStart = false;
  return true;
}

void ConfirmReplacePanel::SetConfirmButtonShine(bool shineOn) {
  const UserController* uc = UserController::instance();
  ConfirmReplace* button = confirm.get();
  // The shine is for the tutorial only; at phase -1 both switching on and switching off do
  // nothing.
  if (!uc || uc->tutorialPhase == -1 || !button) return;
  eng::GameObject* go = button->gameObject();
  auto* collider = go->GetComponent<eng::BoxCollider>();
  eng::GameObject* shine = go->Find("Shine");
  // A button that already has a child is not lit again, so the collider grows once: 0.34 to 0.425.
  // The other branch needs an existing shine and shrinks it back to 0.34, which keeps the two
  // changes paired.
  if (shineOn && go->childCount() == 0) {
    if (collider) collider->size = collider->size * 1.25f;
    shine = eng::GameObject::Create("Shine", go);
    shine->setLocalPosition({0.01f, 0.025f, 0});
    auto* r = shine->AddComponent<SpriteRenderer>();
    if (const MaterialSpriteManager* sprites = MaterialSpriteManager::instance()) r->sprite = sprites->shineForConfirmButton;
    const auto* own = go->GetComponent<SpriteRenderer>();
    r->material = own ? own->material : std::string();
    r->sortingLayerName = "UnderAll";
    // One below the button: 31999 for the bar built in code, still over its back.
    r->order = (own ? own->order : 0) - 1;
    eng::Tweens::ScaleTo(shine, {0.95f, 0.95f, 1}, 1).from(eng::Vec3{0.75f, 0.75f, 1}).loops(-1, eng::LoopType::PingPong).owner(this);
    confirmShine = shine;
  } else if (!shineOn && shine) {
    if (collider) collider->size = collider->size * (1 / 1.25f);
    eng::Destroy(shine);
    confirmShine = nullptr;
  }
}

void ConfirmReplacePanel::OnEnable() {
  // The handler holds this panel's pointer, so OnDisable has to remove it by the token kept here.
  cameraToken_ = CameraControl::OnCamera().Add([this](float scale) { Resize(scale); });
}

void ConfirmReplacePanel::OnDisable() {
  CameraControl::OnCamera().Remove(cameraToken_);
  cameraToken_ = 0;
}

void ConfirmReplacePanel::Resize(float scale) {
  // At scale 1 this comes to about 0.89, or 1.29 when elements are to be enlarged.
  const float k = (App::isNeedScaleElements() ? 2.25f : 1.55f) * scale * 0.75f * 0.9f * 0.85f;
  // A bar mirrored by a negative x scale stays mirrored; without the sign the tween would turn it
  // round.
  const float s = gameObject()->localScale().x < 0 ? -1.f : 1.f;
  eng::Tweens::ScaleTo(gameObject(), {s * k, k, k}, 0.5f).owner(this);
}

// Deletes the painted copies but not the source. Copies already gone are skipped through their
// handles.
void ConfirmReplacePanel::RemoveCopies() {
  for (auto& h : replaceUnits)
    if (Replace* copy = h.get()) {
      copy->isStatic = false;
      copy->isDuplicated = false;
      copy->DeleteUnit();
    }
  replaceUnits.clear();
}

void ConfirmReplacePanel::clearTileAttribute() {
  if (Replace* rep = replace.get()) rep->tiles = false;
  for (auto& h : replaceUnits)
    if (Replace* copy = h.get()) copy->tiles = false;
  RaycastToUnit::blocked = false;
}

// Unlike RemoveCopies this takes the source unit away as well.
void ConfirmReplacePanel::DeleteAllTiles() {
  RemoveCopies();
  if (Replace* rep = replace.get()) {
    rep->isStatic = rep->isDuplicated = rep->isTile = false;
    rep->DeleteUnit();
  }
  Replace::SetCameraFreeze(false);
  replaceUnits.clear();
}

bool ConfirmReplacePanel::CheckReplace(int id) const {
  for (const auto& h : replaceUnits)
    if (const Replace* copy = h.get(); copy && copy->id == id) return true;
  return false;
}

// Applies a button to the whole painted row. Confirm, cancel and delete finish the copies here and
// leave the source to the button's own MouseUp.
void ConfirmReplacePanel::MakeAll(ConfirmReplace* button) {
  Replace::SetCameraFreeze(false);
  const std::string& name = button->gameObject()->name();
  if (name == "CancelButton" || name == "DeleteButton") {
    RemoveCopies();
  } else if (name == "ConfirmButton") {
    // The shown sum cannot be paid: the row stays as painted and nothing is bought.
    if (button->state) return;
    clearTileAttribute();
    // Each copy is paid on its own; one the stock can no longer pay is dropped.
    for (auto& h : replaceUnits)
      if (Replace* copy = h.get()) {
        copy->isStatic = false;
        copy->isDuplicated = false;
        // The copies were painted with fromShop off; it goes on just before each is confirmed.
        copy->fromShop = true;
        copy->DeniedConfirmReplace(false);
      }
  } else if (name == "RotateButton") {
    for (auto& h : replaceUnits)
      if (Replace* copy = h.get(); copy && !copy->rotateBlocked) copy->RotateUnit();
    // Turning does not end the painting, so the copies stay listed and the button is not called
    // again.
    return;
  } else {
    return;
  }
  if (!button->state) {
    // The list must be empty before MouseUp, which would otherwise come straight back here without
    // end.
    replaceUnits.clear();
    button->MouseUp();
  }
}

}  // namespace sky
