#pragma once
// Internal to engine/ui: the walk over a root's tree shared by drawing and hit-testing.
#include <deque>
#include <functional>

#include "engine/ui/panel.h"
#include "engine/ui/widget.h"

namespace eng::ui {
class WidgetCollider;
}

namespace eng::ui::detail {

// The panel that the walk is inside (a root without a panel acts as one of depth 0).
struct PanelCtx {
  const Panel* panel = nullptr;
  int depth = 0;
  int seq = 0;  // order of appearance, the tie-break between equal depths
  bool clip = false;
  Rect clipRect;  // UI space, already intersected with the clips above
  Vec2 softness{0, 0};
  bool parentClip = false;  // a panel above clips (for exact containment tests)
};

// The UI components of one object.
struct Parts {
  Widget* widget = nullptr;  // first enabled widget
  Panel* panel = nullptr;    // first panel (enabled or not)
  WidgetCollider* collider = nullptr;
};
Parts PartsOf(const GameObject& go);

struct Visit {
  GameObject* go = nullptr;
  const Parts* parts = nullptr;
  Xform xf;
  float alpha = 1;  // final alpha of this object's widget (or of what is above, when it has none)
  const PanelCtx* panel = nullptr;
  int index = 0;  // hierarchy order within the walk
};

struct WalkState {
  std::deque<PanelCtx> panels;
  int seq = 0;
  int index = 0;
};

// Calls fn for every active object at or below the root's object. Subtrees under a disabled
// panel are skipped. fn returns false to skip the object's children.
void Walk(Root& root, WalkState& state, const std::function<bool(const Visit&)>& fn);

// Key of an object in drawing and hit order (greater draws later and is hit first).
struct OrderKey {
  float camera = 0;
  int panelDepth = 0;
  int panelSeq = 0;
  int depth = 0;
  int index = 0;
  int root = 0;
  bool operator<(const OrderKey& o) const;
};

void RegisterStaticReset();

}  // namespace eng::ui::detail
