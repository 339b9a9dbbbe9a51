/*
 * Keeps a fixed set of list items in a ring, so a long list moves them from end to end instead of
 * making new ones, and also places short rows and dragged objects. CreatePool fills the ring,
 * SetExtremeObjects must then mark its two ends, and after that GetPooledObjects and GetSortedList
 * can work. The vector itself is never reordered; only the two end marks move.
 */
#include "ui/ui_objects_pool.h"

#include "core/app.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"

namespace sky {

void UIObjectsPool::VisitFields(eng::FieldVisitor& v) {
  v.Field("pooledObject", pooledObject);
  v.Field("pooledAmount", pooledAmount);
}

void UIObjectsPool::CreatePool(eng::GameObject* parent) {
  if (!pooledObject || !parent) return;
  for (int i = 0; i < pooledAmount; ++i) {
    auto* go = eng::ui::AddChild(parent, pooledObject.get());
    go->setName("PoolObject " + std::to_string(pooledObjects.size()));
    pooledObjects.emplace_back(go);
  }
}

void UIObjectsPool::SetExtremeObjects() {
  if (pooledObjects.empty()) return;
  first_ = pooledObjects.front();
  last_ = pooledObjects.back();
}

int UIObjectsPool::IndexOf(const eng::GameObject* go) const {
  // A handle in the ring can yield null too, so without this check an unset end would match such a
  // slot.
  if (!go) return -1;
  for (std::size_t i = 0; i < pooledObjects.size(); ++i)
    if (pooledObjects[i].get() == go) return static_cast<int>(i);
  return -1;
}

// Returns null until the ends are set. With slots 0, 1, 2 and the front at 0, taking the front
// returns 0 and leaves the order 1, 2, 0.
eng::GameObject* UIObjectsPool::GetPooledObjects(bool getFirst) {
  const int n = static_cast<int>(pooledObjects.size());
  if (getFirst) {
    const int i = IndexOf(first_.get());
    if (i < 0) return nullptr;
    eng::GameObject* item = pooledObjects[i].get();
    last_ = item;
    first_ = pooledObjects[i == n - 1 ? 0 : i + 1];
    return item;
  }
  const int i = IndexOf(last_.get());
  if (i < 0) return nullptr;
  eng::GameObject* item = pooledObjects[i].get();
  first_ = item;
  last_ = pooledObjects[i == 0 ? n - 1 : i - 1];
  return item;
}

std::vector<eng::GameObject*> UIObjectsPool::GetSortedList() const {
  std::vector<eng::GameObject*> out;
  const int start = IndexOf(first_.get());
  if (start < 0) return out;
  for (std::size_t i = start; i < pooledObjects.size(); ++i) out.push_back(pooledObjects[i].get());
  for (int i = 0; i < start; ++i) out.push_back(pooledObjects[i].get());
  return out;
}

void CenterItems::VisitFields(eng::FieldVisitor& v) {
  v.Field("CenterChildrenEdge", CenterChildrenEdge);
  v.Field("grid", grid);
  v.Field("springPanel", springPanel);
}

void CenterItems::Center() {
  auto* g = grid.get();
  auto* spring = springPanel.get();
  if (!g || !spring) return;
  const int n = static_cast<int>(g->childCount());
  const int e = CenterChildrenEdge;
  // A row too long to centre only gets its resting offset; the spring is not switched on here.
  if (n > e) {
    spring->target.x = App::isNeedScaleElements() ? -40.f : 0.f;
    return;
  }
  if (n == 0) return;
  auto* middle = g->child(static_cast<std::size_t>(n / 2));
  auto* w = middle ? middle->GetComponent<eng::ui::Widget>() : nullptr;
  if (!w) return;
  const float half = w->localRect().width * std::abs(middle->localScale().x) * 0.5f;
  // With an edge of 4, 2 items and a half width of 50, this gives 50 * 3 + 25 = 175.
  spring->target.x = half * static_cast<float>(e - n + 1) + half * 0.5f;
  spring->SetEnabled(true);
}

void DragOutObject::Start() { root_ = gameObject()->GetComponentInParent<eng::ui::Root>(); }

void DragOutObject::OnDrag(eng::Vec2 delta) {
  const float k = root_ ? root_->pixelSizeAdjustment() : 1.f;
  needTransform += eng::Vec3{delta.x * k, delta.y * k, 0};
}

void DragOutObject::FixedUpdate() { gameObject()->setLocalPosition(needTransform); }

}  // namespace sky
