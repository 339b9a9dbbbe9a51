/*
 * Lets an item, or a clone of it, follow a touch and be dropped on another object. A press or drag
 * event leads to StartDragging, which picks the item or a copy; OnDragDropStart then saves the
 * parent, position and input components, and OnDragDropMove follows the finger. EndDrag finds the
 * surface and OnDragDropRelease reparents the item, sends it back or destroys the clone. The
 * dragged item's collider stays off until the surface has been picked, because the pick must find
 * what lies beneath.
 */
#include "engine/ui/drag_drop.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"
#include "engine/ui/grid.h"
#include "engine/ui/scroll_view.h"

namespace eng::ui {
namespace {

std::vector<DragDropItem*>& draggedList() {
  static std::vector<DragDropItem*> v;
  return v;
}

GameObject* underCurrentTouch() {
  Touch* t = Events::currentTouch();
  return t ? Events::PickObject(t->position) : nullptr;
}

// Flags both the nearest grid and the nearest table; either may be absent.
void relayoutAbove(GameObject* go) {
  if (!go) return;
  if (auto* g = go->GetComponentInParent<Grid>()) g->repositionNow = true;
  if (auto* t = go->GetComponentInParent<Table>()) t->repositionNow = true;
}

}  // namespace

std::vector<DragDropItem*> DragDropItem::dragged() { return draggedList(); }

void DragDropItem::VisitFields(FieldVisitor& v) {
  v.Field("restriction", restriction);
  v.Field("cloneOnDrag", cloneOnDrag);
  v.Field("pressAndHoldDelay", pressAndHoldDelay);
  v.Field("interactable", interactable);
  v.Field("surfaceTag", surfaceTag);
}

void DragDropItem::OnPress(bool pressed) {
  if (pressed) {
    if (!interactable || dragging_) return;
    pressed_ = true;
    Touch* t = Events::currentTouch();
    touchId_ = t ? t->id : 0;
    // The hold is timed in unscaled time, so it also works while the game is paused. Pressed at 10
    // with a delay of 1, the drag may start from 11.
    dragStartTime_ = Time::unscaledTime() + pressAndHoldDelay;
    return;
  }
  pressed_ = false;
  // With cloneOnDrag the release may arrive at the original while its clone is the one being
  // dragged, so the clone is checked first.
  if (DragDropItem* c = clone_.get(); c && c->dragging_)
    c->EndDrag(underCurrentTouch());
  else if (dragging_)
    EndDrag(underCurrentTouch());
}

void DragDropItem::Update() {
  if (!pressed_ || dragging_ || restriction != Restriction::PressAndHold) return;
  // Looked up by the stored id, because Update runs outside the touch's own events.
  Touch* t = Events::touch(touchId_);
  if (!t || !t->down) {
    pressed_ = false;  // the press ended without reaching us
    return;
  }
  if (clone_ && clone_->dragging_) return;
  if (Time::unscaledTime() >= dragStartTime_) StartDragging();
}

void DragDropItem::OnDragStart() {
  if (!interactable || !isActiveAndEnabled() || dragging_) return;
  if (clone_ && clone_->dragging_) return;
  Touch* t = Events::currentTouch();
  Vec2 d = t ? t->totalDelta : Vec2{0, 0};
  switch (restriction) {
    case Restriction::None: break;
    case Restriction::Horizontal:
      // Compares the total movement since the press: (3, 8) is refused here but accepted by
      // Vertical. Equal amounts such as (5, 5) pass both.
      if (std::fabs(d.x) < std::fabs(d.y)) return;  // a vertical drag stays with the scroll view
      break;
    case Restriction::Vertical:
      if (std::fabs(d.x) > std::fabs(d.y)) return;
      break;
    case Restriction::PressAndHold: return;  // the hold starts it
  }
  StartDragging();
}

void DragDropItem::StartDragging() {
  if (!interactable || dragging_ || !gameObject()) return;
  Touch* t = Events::currentTouch();
  // A drag started by holding comes from Update, where there may be no current touch, so the id
  // from the press is used.
  if (!t) t = Events::touch(touchId_);
  // The isClone_ test keeps a clone, which carries the same setting, from cloning itself again.
  if (cloneOnDrag && !isClone_) {
    GameObject* go = gameObject();
    GameObject* copy = Instantiate(go, go->parent());
    DragDropItem* item = copy ? copy->GetComponent<DragDropItem>() : nullptr;
    if (item) {
      pressed_ = false;
      item->isClone_ = true;
      item->original_ = this;
      // The clone received no press of its own, so it takes over the touch id and the pressed
      // state.
      item->touchId_ = touchId_;
      item->pressed_ = true;
      item->dragging_ = true;
      clone_ = item;
      if (t) {
        // Points the touch at the copy, which is the object to be dragged from now on.
        t->dragged = copy;
        t->dragStarted = true;
      }
      item->OnDragDropStart();
      return;
    }
    // A type the templates cannot copy: drag the item itself.
    if (copy) DestroyImmediate(copy);
  }
  if (t) t->dragStarted = true;
  dragging_ = true;
  OnDragDropStart();
}

void DragDropItem::OnDragDropStart() {
  GameObject* go = gameObject();
  dragging_ = true;
  // The check keeps the item in the list once, even if the start runs twice.
  if (std::find(draggedList().begin(), draggedList().end(), this) == draggedList().end()) draggedList().push_back(this);
  startParent_ = go->parent();
  startPosition_ = go->localPosition();
  auto* c = go->GetComponent<WidgetCollider>();
  // The earlier states are remembered so that Restore turns back on only what was on.
  colliderWasOn_ = c && c->enabled();
  if (c) c->SetEnabled(false);  // so that the drop finds what lies below
  auto* ds = go->GetComponent<DragScrollView>();
  dragScrollWasOn_ = ds && ds->enabled();
  if (dragScrollWasOn_) {
    // Ends a press the scroll view already holds, so that it does not scroll along with the item.
    if (ScrollView* sv = ds->target(); sv && sv->isPressed()) sv->Press(false);
    ds->SetEnabled(false);
  }
  // Listeners subscribe on the original, so a clone reports there and passes itself as the
  // argument. If the original is gone, the clone reports on its own events.
  DragDropItem* owner = isClone_ && original_ ? original_.get() : this;
  owner->onDragStarted(this);
}

void DragDropItem::OnDrag(Vec2 delta) {
  if (!dragging_ || !interactable) return;
  OnDragDropMove(delta);
}

void DragDropItem::OnDragDropMove(Vec2 delta) {
  GameObject* go = gameObject();
  Vec2 d = delta * UnitsPerPixel(go);  // the finger's pixels as UI units
  if (GameObject* p = go->parent()) {
    Xform px = Xform::of(p);
    // Converts a movement, not a point: adding the parent's position before the inverse cancels
    // the parent's offset and leaves its rotation and scale. Under an unrotated parent scaled by
    // 2, a move of (10, 0) becomes (5, 0).
    d = px.inverse(px.pos + d);
  }
  Vec3 lp = go->localPosition();
  go->setLocalPosition({lp.x + d.x, lp.y + d.y, lp.z});
}

void DragDropItem::OnDragEnd() {
  if (dragging_) EndDrag(underCurrentTouch());
}

// With a tag set, climbs from the picked object to the nearest tagged ancestor, so hitting an icon
// inside a slot finds the slot. Null means there is no valid surface.
GameObject* DragDropItem::FindSurface(GameObject* under) const {
  if (!under || under == gameObject()) return nullptr;
  if (surfaceTag.empty()) return under;
  for (GameObject* g = under; g; g = g->parent())
    if (g->CompareTag(surfaceTag)) return g;
  return nullptr;
}

void DragDropItem::EndDrag(GameObject* under) {
  if (!dragging_) return;
  // Cleared first, so a second end event for the same drag, or an OnDisable during the release,
  // does nothing.
  dragging_ = false;
  pressed_ = false;
  std::erase(draggedList(), this);
  GameObject* surface = FindSurface(under);
  OnDragDropRelease(surface);
  OnDragDropEnd();
}

void DragDropItem::Restore() {
  GameObject* go = gameObject();
  if (!go) return;
  if (colliderWasOn_)
    if (auto* c = go->GetComponent<WidgetCollider>()) c->SetEnabled(true);
  if (dragScrollWasOn_)
    if (auto* ds = go->GetComponent<DragScrollView>()) ds->SetEnabled(true);
  // Cleared so that a repeated call cannot switch on components that were turned off since.
  colliderWasOn_ = dragScrollWasOn_ = false;
}

void DragDropItem::OnDragDropRelease(GameObject* surface) {
  DragDropItem* owner = isClone_ && original_ ? original_.get() : this;
  // Runs before anything is restored or moved, so the listener still sees the item under its old
  // parent with its collider off.
  owner->onDropped(this, surface);
  GameObject* go = gameObject();
  if (isClone_) {
    Destroy(go);
    return;
  }
  Restore();
  if (surface) {
    // Called on both sides of the move: the old layout must close the gap and the new one make
    // room.
    relayoutAbove(go->parent());
    go->SetParent(surface, true);
    relayoutAbove(go->parent());
  } else {
    // The parent goes back first, because the saved position is local to it.
    if (GameObject* p = startParent_.get(); p && p != go->parent()) go->SetParent(p, false);
    go->setLocalPosition(startPosition_);
    relayoutAbove(go->parent());
  }
}

// Being disabled in mid-drag cancels it quietly: the input components are restored, but no drop is
// reported and the item stays where it was dragged.
void DragDropItem::OnDisable() {
  if (!dragging_) return;
  dragging_ = false;
  std::erase(draggedList(), this);
  Restore();
}

}  // namespace eng::ui
