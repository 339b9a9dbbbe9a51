#pragma once
// Layouts of the children of an object. A grid puts them in cells of one size, a row (or column)
// at a time with at most maxPerLine per line; a table sizes each column and row to its largest
// child. Both sort first (by name, by position or by a comparison), skip inactive children when
// asked, and lay out at once (Reposition) or in the next frame (repositionNow).
#include <functional>
#include <vector>

#include "engine/event.h"
#include "engine/ui/widget.h"

namespace eng::ui {

enum class Arrangement : std::uint8_t { Horizontal, Vertical };
enum class Sorting : std::uint8_t { None, Alphabetic, Horizontal, Vertical, Custom };

// "Less than" for custom sorting.
using ChildLess = std::function<bool(GameObject*, GameObject*)>;

class Grid : public Component {
  SKY_COMPONENT(UIGrid)
 public:
  Arrangement arrangement = Arrangement::Horizontal;
  Sorting sorting = Sorting::None;
  Pivot pivot = Pivot::TopLeft;  // which corner of the block lies at the grid's origin
  int maxPerLine = 0;            // 0 = one line
  float cellWidth = 200;
  float cellHeight = 200;
  bool hideInactive = true;
  bool repositionNow = false;  // lay out in the next frame
  ChildLess onCustomSort;      // used with Sorting::Custom
  Event<> onReposition;

  // The children that take part, in layout order.
  std::vector<GameObject*> GetChildList() const;
  void Reposition();
  void SortBy(ChildLess less) {
    sorting = Sorting::Custom;
    onCustomSort = std::move(less);
  }

  void VisitFields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;
};

class Table : public Component {
  SKY_COMPONENT(UITable)
 public:
  enum class Direction : std::uint8_t { Down, Up };

  int columns = 0;  // 0 = one row
  Direction direction = Direction::Down;
  Sorting sorting = Sorting::None;
  Pivot pivot = Pivot::TopLeft;          // which point of the whole table lies at the origin
  Pivot cellAlignment = Pivot::TopLeft;  // where a child sits in its cell
  Vec2 padding{0, 0};
  bool hideInactive = true;
  bool repositionNow = false;
  ChildLess onCustomSort;
  Event<> onReposition;

  std::vector<GameObject*> GetChildList() const;
  void Reposition();

  void VisitFields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;
};

// Children of GO sorted the grid's way (stable; Custom without a comparison keeps child order).
void SortChildren(std::vector<GameObject*>& list, Sorting sorting, const ChildLess& custom);

}  // namespace eng::ui
