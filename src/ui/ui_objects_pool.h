#pragma once
// Long lists: a ring of recycled items (UIObjectsPool); short rows: centring in their scroll view
// (CenterItems); an object that follows drags (DragOutObject); and the record with which an endless
// list reports a filled block (BlockInitEventArgs).
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "engine/ui/events.h"

namespace eng::ui {
class SpringPanel;
class Root;
}  // namespace eng::ui

namespace sky {

class UIObjectsPool : public eng::Component {
  SKY_COMPONENT(UIObjectsPool)
 public:
  eng::Handle<eng::GameObject> pooledObject;
  int pooledAmount = 10;
  std::vector<eng::Handle<eng::GameObject>> pooledObjects;

  eng::GameObject* First() const { return first_.get(); }
  eng::GameObject* Last() const { return last_.get(); }

  void CreatePool(eng::GameObject* parent);
  void SetExtremeObjects();
  // getFirst: the front item moves to the end of the ring; else the end item moves to the front.
  eng::GameObject* GetPooledObjects(bool getFirst);
  std::vector<eng::GameObject*> GetSortedList() const;

  void VisitFields(eng::FieldVisitor& v) override;

 private:
  int IndexOf(const eng::GameObject* go) const;
  eng::Handle<eng::GameObject> first_, last_;
};

class CenterItems : public eng::Component {
  SKY_COMPONENT(CenterItems)
 public:
  int CenterChildrenEdge = 4;
  eng::Handle<eng::GameObject> grid;
  eng::Handle<eng::ui::SpringPanel> springPanel;

  void Center();
  void VisitFields(eng::FieldVisitor& v) override;
};

class DragOutObject : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(DragOutObject)
 public:
  eng::Vec3 needTransform{0, 0, 0};

  void OnDragDropMove(eng::Vec3 delta) { needTransform += delta; }
  void OnDrag(eng::Vec2 delta) override;
  void Start() override;
  void FixedUpdate() override;

 private:
  eng::Handle<eng::ui::Root> root_;
};

struct BlockInitEventArgs {
  eng::GameObject* Item = nullptr;
  int BlockIndex = 0;
};

}  // namespace sky
