/*
 * Shared behaviour of draggable recipe pictures: filling them from recipe data, raising them on a
 * press and preparing the clone that a drag pulls out. Start records the picture's rest position,
 * which RaisePicture later measures from. TakeClone names the clone, and OnDisable uses that same
 * name to tell a clone from the item in the list.
 */
#include "production/recipe_item.h"

#include <boost/json/value.hpp>

#include "engine/json.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "production/production_ui.h"
#include "units/building.h"

namespace sky {
using namespace production_ui;

void RecipeItem::VisitFields(eng::FieldVisitor& v) {
  DragDropItem::VisitFields(v);
  v.Field("shine", shine);
  v.Field("arrow", arrow);
  v.Field("_lock", _lock);
  v.Field("titleLabel", titleLabel);
  v.Field("countLabel", countLabel);
  v.Field("itemSprite", itemSprite);
}

void RecipeItem::Start() {
  // RaisePicture returns the picture here, so it has to be at rest when this is read.
  if (itemSprite) spriteInitialPosition = itemSprite->gameObject()->localPosition();
  tweened = false;
}

void RecipeItem::FillRecipe(const std::string& id, int group) {
  fId = id;
  unlockLevel = group;
  haveClone = false;
  const boost::json::value* data = Recipe(id);
  sidOut = std::to_string(RecipeInt(data, "out"));
  const boost::json::value* title = data ? eng::json::find(*data, "title") : nullptr;
  SetText(titleLabel, title ? eng::json::asString(*title) : std::string("Нет описания"));
  count = RecipeInt(data, "count");
  // The amount is shown only from two up: a count of 3 gives "x3", a count of 1 leaves the label
  // empty.
  SetText(countLabel, count > 1 ? "x" + std::to_string(count) : std::string());
}

void RecipeItem::Highlight(bool on) {
  highlight_ = on;
  if (on) {
    SetShown(shine, true);
    SetShown(arrow, true);
  } else if (itemSprite) {
    // Switching off resets only the picture's tint; shine and arrow stay until OffShine hides
    // them.
    itemSprite->setColor(eng::Color::white());
  }
}

void RecipeItem::OffShine() {
  SetShown(shine, false);
  SetShown(arrow, false);
}

void RecipeItem::SetIsActive(bool active) {
  isActive_ = active;
  if (active) return;
  if (auto* w = gameObject()->GetComponent<eng::ui::Widget>()) w->setAlpha(0.5f);
  interactable = false;
}

void RecipeItem::AppearBack() {
  eng::Tweens::PunchPosition(gameObject(), {0, 0.1f, 0}, 1).owner(this);
  if (auto* w = gameObject()->GetComponent<eng::ui::Widget>()) w->setAlpha(1);
}

void RecipeItem::RaisePicture(bool up) {
  eng::GameObject* picture = itemSprite ? itemSprite->gameObject() : nullptr;
  if (!picture) return;
  const eng::Vec3 to = up ? eng::Vec3{spriteInitialPosition.x, spriteInitialPosition.y + 27, spriteInitialPosition.z}
                          : spriteInitialPosition;
  // A picture resting at y 10 goes to y 37 at 1.2 times scale. The move takes 0.3 s and the
  // scaling 0.5 s.
  const float s = up ? 1.2f : 1.f;
  eng::Tweens::MoveTo(picture, to, 0.3f, eng::Space::Local).owner(this);
  eng::Tweens::ScaleTo(picture, {s, s, s}, 0.5f).owner(this);
}

RecipeItem* RecipeItem::TakeClone() {
  auto* clone = dynamic_cast<RecipeItem*>(activeClone());
  if (!clone) {
    // No clone is normal for an item that drags itself. A cloning item without one is left
    // unmarked, and callers get null in both cases.
    if (!cloneOnDrag) tweened = true;
    return nullptr;
  }
  clone->gameObject()->setName("newClone");
  // The link back to the source item; haveClone below is the matching mark on the source.
  clone->objectCopy = this;
  clone->fId = fId;
  clone->isLock = isLock;
  clone->foiled = true;
  SetShown(clone->_lock, false);
  haveClone = true;
  return clone;
}

bool RecipeItem::IsDropArea(const eng::GameObject* surface) const {
  // The second tag test rejects the surface when the item itself carries the drop area's tag.
  return surface && surface->tag() == "DropArea" && surface->tag() != gameObject()->tag();
}

void RecipeItem::OnDisable() {
  DragDropItem::OnDisable();
  OffShine();
  // A clone lives only for its drag, so being disabled ends it. Changing the name given in
  // TakeClone would leave clones behind.
  if (gameObject()->name() == "newClone") eng::Destroy(gameObject());
}

}  // namespace sky
