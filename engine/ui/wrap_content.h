#pragma once
// Endless lists: put on the object that holds the item copies inside a scroll view. The items sit
// one itemSize apart along the view's axis; an item that scrolls more than half the row's length
// out of view jumps to the other end and is bound to its new data index through onInitializeItem.
// Data indexes grow along the scroll direction (to the right, or downwards) from 0 at the first
// item's place; with minIndex < maxIndex the list stops at those indexes, else it never ends.
#include <functional>
#include <vector>

#include "engine/ui/widget.h"

namespace eng::ui {

class Panel;
class ScrollView;

class WrapContent : public Component {
  SKY_COMPONENT(UIWrapContent)
 public:
  int itemSize = 100;
  bool cullContent = true;  // items out of view are switched off
  int minIndex = 0, maxIndex = 0;

  // (item, its place among the copies, the data index it shows now); one callback, replaced by setting it.
  std::function<void(GameObject* item, int wrapIndex, int realIndex)> onInitializeItem;

  // Takes the children in their order along the view's axis and lines them up from 0.
  void SortBasedOnScrollMovement();
  // The same, ordered by name.
  void SortAlphabetically();
  // Moves the items that left the view to the other end (the frame does this when the view moves).
  void WrapNow();

  ScrollView* scrollView() const;

  void VisitFields(FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;

 private:
  bool horizontal() const;
  void Reset(std::vector<GameObject*> items);
  void Bind(GameObject* item, int wrapIndex);
  int RealIndex(const GameObject* item) const;

  std::vector<Handle<GameObject>> items_;
  Vec2 lastClip_{1e30f, 1e30f};
};

}  // namespace eng::ui
