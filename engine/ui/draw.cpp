// The UI's part of the frame: every visible widget of the enabled roots, in drawing order.
#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/gfx/draw_list.h"
#include "engine/physics/layers.h"
#include "engine/ui/detail.h"
#include "engine/ui/widget.h"

namespace eng::ui::detail {

namespace {

struct Item {
  const Widget* widget = nullptr;
  OrderKey key;
  DrawArgs args;
  const PanelCtx* panel = nullptr;
  Rect clipScreen;
  Vec2 softness{0, 0};  // the panel's, or none when the widget stays clear of the fading edges
};

}  // namespace

void BuildUi(gfx::DrawList& list, int width, int height) {
  const int uiLayer = list.layer("UI");
  const float fw = static_cast<float>(width), fh = static_cast<float>(height);
  std::vector<Item> items;
  std::vector<std::unique_ptr<WalkState>> states;  // panel contexts must outlive the sort
  auto roots = Root::all();
  for (std::size_t ri = 0; ri < roots.size(); ++ri) {
    Root* r = roots[ri];
    if (!r->isActiveAndEnabled()) continue;
    Camera* cam = r->uiCamera();
    if (cam && !cam->isActiveAndEnabled()) continue;
    const int mask = cam ? cam->cullingMask : ~0;
    const float camDepth = cam ? cam->depth : 0.0f;
    // UI space (world units) to frame pixels: the camera's centre goes to its viewport's centre.
    r->ApplyScale();
    Rect vp = cam ? cam->viewport : Rect{0, 0, 1, 1};
    Vec3 c3 = cam ? cam->gameObject()->position() : r->gameObject()->position();
    const Vec2 centre{c3.x, c3.y};
    const Vec2 origin{fw * (vp.x + vp.width / 2), fh * (1 - vp.y - vp.height / 2)};
    const float upp = r->unitsPerPixel();
    const float ppu = 1 / upp;
    auto toScreen = [&](Vec2 p) { return Vec2{origin.x + (p.x - centre.x) * ppu, origin.y - (p.y - centre.y) * ppu}; };
    auto rectToScreen = [&](const Rect& u) {
      return Rect{origin.x + (u.x - centre.x) * ppu, origin.y - (u.y + u.height - centre.y) * ppu, u.width * ppu,
                  u.height * ppu};
    };

    states.push_back(std::make_unique<WalkState>());
    Walk(*r, *states.back(), [&](const Visit& v) {
      if (v.alpha <= 0.001f) return false;  // everything below is faded out too
      const Widget* w = v.parts->widget;
      if (!w || !LayerMask::Admits(mask, v.go->layer())) return true;
      w->Refresh();
      Item it;
      if (v.panel->clip) {
        Rect lr = w->localRect();
        Vec2 cs[4] = {v.xf.apply({lr.x, lr.y}), v.xf.apply({lr.x, lr.y + lr.height}),
                      v.xf.apply({lr.x + lr.width, lr.y + lr.height}), v.xf.apply({lr.x + lr.width, lr.y})};
        Rect b = BoundsOf(cs, 4);
        const Rect& c = v.panel->clipRect;
        if (!Overlaps(b, c)) return true;  // children may still show
        // Soft edges cost the renderer per pixel; a widget well inside them does not need them.
        const Vec2 sf = v.panel->softness;
        const float kMargin = 4 * upp;  // outlines and glyphs may reach a little past the box
        bool clear = b.x - kMargin >= c.x + sf.x && b.y - kMargin >= c.y + sf.y &&
                     b.x + b.width + kMargin <= c.x + c.width - sf.x && b.y + b.height + kMargin <= c.y + c.height - sf.y;
        it.softness = clear ? Vec2{0, 0} : sf * ppu;
      }
      it.widget = w;
      it.key = {camDepth, v.panel->depth, v.panel->seq, w->depth(), v.index, static_cast<int>(ri)};
      it.args.screenPos = toScreen(v.xf.pos);
      it.args.scale = v.xf.scale * ppu;
      it.args.rotation = v.xf.rot;
      it.args.alpha = v.alpha;
      it.args.layer = uiLayer;
      it.panel = v.panel;
      if (v.panel->clip) it.clipScreen = rectToScreen(v.panel->clipRect);
      items.push_back(it);
      return true;
    });
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });

  // Consecutive widgets of one panel share one clip.
  bool pushed = false;
  Rect pushedRect;
  Vec2 pushedSoft;
  for (std::size_t i = 0; i < items.size(); ++i) {
    Item& it = items[i];
    if (it.panel->clip) {
      if (!pushed || !(pushedRect == it.clipScreen) || !(pushedSoft == it.softness)) {
        if (pushed) list.popClip();
        list.pushClip(it.clipScreen, it.softness);
        pushed = true;
        pushedRect = it.clipScreen;
        pushedSoft = it.softness;
      }
    } else if (pushed) {
      list.popClip();
      pushed = false;
    }
    it.args.order = static_cast<float>(i);
    list.setOwner(it.widget->gameObject()->serial());
    it.widget->Emit(list, it.args);
  }
  list.setOwner(0);
  if (pushed) list.popClip();
}

}  // namespace eng::ui::detail
