/*
 * Shows a long list through a small set of item objects by moving each item a whole row length at
 * a time and rebinding it to the index its new place stands for. Start sorts the children and
 * passes them to Reset, which lines them up and binds them; after that LateUpdate calls WrapNow
 * whenever the panel's clip offset has changed. No data index is stored: RealIndex works it out
 * from the item's local position, so a position must be set before Bind is called.
 */
#include "engine/ui/wrap_content.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/events.h"
#include "engine/ui/grid.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"

namespace eng::ui {

ScrollView* WrapContent::scrollView() const {
  return gameObject() ? gameObject()->GetComponentInParent<ScrollView>() : nullptr;
}

bool WrapContent::horizontal() const {
  ScrollView* sv = scrollView();
  return !sv || sv->movement != Movement::Vertical;
}

// Rounds to the nearest slot, so small float errors in a position don't change the index. With
// itemSize 100, y = -300 in a vertical list gives 3, because rows grow downwards while y grows up.
int WrapContent::RealIndex(const GameObject* item) const {
  Vec3 p = item->localPosition();
  float size = static_cast<float>(std::max(1, itemSize));
  return static_cast<int>(std::lround(horizontal() ? p.x / size : -p.y / size));
}

void WrapContent::Bind(GameObject* item, int wrapIndex) {
  if (onInitializeItem) onInitializeItem(item, wrapIndex, RealIndex(item));
}

void WrapContent::Reset(std::vector<GameObject*> items) {
  items_.clear();
  float size = static_cast<float>(itemSize);
  for (std::size_t i = 0; i < items.size(); ++i) {
    GameObject* t = items[i];
    items_.emplace_back(t);
    float z = t->localPosition().z;
    t->setLocalPosition(horizontal() ? Vec3{size * static_cast<float>(i), 0, z} : Vec3{0, -size * static_cast<float>(i), z});
    Bind(t, static_cast<int>(i));
  }
  WrapNow();
}

void WrapContent::SortBasedOnScrollMovement() {
  std::vector<GameObject*> list;
  GameObject* go = gameObject();
  for (std::size_t i = 0; go && i < go->childCount(); ++i) list.push_back(go->child(i));
  SortChildren(list, horizontal() ? Sorting::Horizontal : Sorting::Vertical, {});
  Reset(std::move(list));
}

void WrapContent::SortAlphabetically() {
  std::vector<GameObject*> list;
  GameObject* go = gameObject();
  for (std::size_t i = 0; go && i < go->childCount(); ++i) list.push_back(go->child(i));
  SortChildren(list, Sorting::Alphabetic, {});
  Reset(std::move(list));
}

void WrapContent::WrapNow() {
  ScrollView* sv = scrollView();
  Panel* panel = sv ? sv->panel() : nullptr;
  GameObject* me = gameObject();
  if (!panel || !me) return;
  // Destroyed items leave the row here, so the row gets shorter and the wrapIndex passed to Bind
  // moves down for the items behind them.
  std::erase_if(items_, [](const Handle<GameObject>& h) { return !h; });
  if (items_.empty()) return;

  // The view's centre and edges in this object's space.
  Rect clip = panel->finalClipRect();
  Xform px = Xform::of(panel->gameObject());
  Xform mx = Xform::of(me);
  Vec2 c0 = mx.inverse(px.apply({clip.x, clip.y}));
  Vec2 c2 = mx.inverse(px.apply({clip.x + clip.width, clip.y + clip.height}));
  Vec2 centre = (c0 + c2) * 0.5f;
  const bool h = horizontal();
  const float size = static_cast<float>(std::max(1, itemSize));
  // Half the row's length, the farthest an item may be from the view's centre. Five items of 100
  // give 250: with the centre at 260 the item at 0 is 260 away, moves by 500 and becomes index 5.
  const float extents = size * static_cast<float>(items_.size()) * 0.5f;
  const float ext2 = extents * 2;
  const float lo = (h ? std::min(c0.x, c2.x) : std::min(c0.y, c2.y)) - size;
  const float hi = (h ? std::max(c0.x, c2.x) : std::max(c0.y, c2.y)) + size;
  const bool bounded = minIndex < maxIndex;
  bool allWithinRange = true;

  for (std::size_t i = 0; i < items_.size(); ++i) {
    GameObject* t = items_[i].get();
    if (!t) continue;
    Vec3 p = t->localPosition();
    float along = h ? p.x : p.y;
    float centreAlong = h ? centre.x : centre.y;
    float distance = along - centreAlong;
    float shift = 0;
    if (distance < -extents)
      shift = ext2;
    else if (distance > extents)
      shift = -ext2;
    if (shift != 0) {
      Vec3 moved = p;
      (h ? moved.x : moved.y) += shift;
      float a = h ? moved.x : moved.y;
      int real = static_cast<int>(std::lround(h ? a / size : -a / size));
      // A move that would leave the index range is not made. The item keeps its place and data,
      // and the scroll view is told to restrict itself to the panel.
      if (!bounded || (minIndex <= real && real <= maxIndex)) {
        t->setLocalPosition(moved);
        Bind(t, static_cast<int>(i));
        along = a;
      } else {
        allWithinRange = false;
      }
    }
    if (cullContent) {
      // Only items in view (with one item to spare) stay on; a pressed one stays as it is.
      if (!Events::IsPressed(t)) {
        bool show = along > lo && along < hi;
        if (t->activeSelf() != show) t->SetActive(show);
      }
    }
  }
  // A bounded list keeps its ends inside the view; an endless one never needs to.
  sv->restrictWithinPanel = !allWithinRange;
}

void WrapContent::VisitFields(FieldVisitor& v) {
  v.Field("itemSize", itemSize);
  v.Field("cullContent", cullContent);
  v.Field("minIndex", minIndex);
  v.Field("maxIndex", maxIndex);
  // RealIndex and WrapNow divide by the size, so a template value of 0 or less becomes 1.
  if (v.reading()) itemSize = std::max(1, itemSize);
}

void WrapContent::Start() { SortBasedOnScrollMovement(); }

void WrapContent::LateUpdate() {
  ScrollView* sv = scrollView();
  Panel* p = sv ? sv->panel() : nullptr;
  if (!p) return;
  // lastClip_ starts at a huge value no ordinary offset equals, so the first frame with a panel
  // wraps once.
  if (p->clipOffset == lastClip_) return;
  lastClip_ = p->clipOffset;
  WrapNow();
}

}  // namespace eng::ui
