/*
 * Places, sizes and orders the widgets of a UI tree. Transforms are composed from parent to child
 * in UI units with y upwards, and a root converts between those and screen pixels with y
 * downwards. Walk goes down from a root, carrying transform, alpha and clip along, and hands the
 * objects it meets to a callback; OrderKey ranks them. Single queries, such as visibility or
 * bounds, climb or descend the tree on their own and must follow the same rules.
 */
#include "engine/ui/widget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/camera.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/ui/detail.h"
#include "engine/ui/frame.h"
#include "engine/ui/panel.h"

namespace eng::ui {
namespace {

// Counter-clockwise with y upwards: 90 degrees takes (1, 0) to (0, 1). The early return keeps
// unrotated coordinates exact.
Vec2 rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * 3.14159265358979f / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

std::vector<Root*>& roots() {
  static std::vector<Root*> r;
  return r;
}

}  // namespace

// Offsets are shares of the size measured from the bottom-left corner, so y = 1 is the top.
Vec2 PivotOffset(Pivot p) {
  switch (p) {
    case Pivot::TopLeft: return {0, 1};
    case Pivot::Top: return {0.5f, 1};
    case Pivot::TopRight: return {1, 1};
    case Pivot::Left: return {0, 0.5f};
    case Pivot::Center: return {0.5f, 0.5f};
    case Pivot::Right: return {1, 0.5f};
    case Pivot::BottomLeft: return {0, 0};
    case Pivot::Bottom: return {0.5f, 0};
    case Pivot::BottomRight: return {1, 0};
  }
  return {0.5f, 0.5f};
}

// ---- Xform ---------------------------------------------------------------------------------

Vec2 Xform::apply(Vec2 local) const { return pos + rotate({local.x * scale.x, local.y * scale.y}, rot); }

Vec2 Xform::applyVector(Vec2 v) const { return rotate({v.x * scale.x, v.y * scale.y}, rot); }

// Undoes apply in reverse order: move, rotate back, then divide. With pos (10, 0), scale 2 and 90
// degrees, apply takes (3, 0) to (10, 6) and this takes it back. An axis scaled to zero yields 0
// instead of a division by zero.
Vec2 Xform::inverse(Vec2 ui) const {
  Vec2 d = rotate(ui - pos, -rot);
  return {scale.x != 0 ? d.x / scale.x : 0, scale.y != 0 ? d.y / scale.y : 0};
}

Xform Xform::child(const GameObject& c) const {
  Vec3 lp = c.localPosition();
  Vec3 ls = c.localScale();
  Xform x;
  x.pos = apply({lp.x, lp.y});
  x.z = z + lp.z;
  x.scale = {scale.x * ls.x, scale.y * ls.y};
  x.rot = rot + c.localEulerAngles().z;
  return x;
}

// Climbs to the topmost parent and composes on the way back, so each call costs the depth of the
// object. Null gives the default transform.
Xform Xform::of(const GameObject* go) {
  if (!go) return {};
  if (const GameObject* p = go->parent()) return of(p).child(*go);
  return Xform{}.child(*go);  // a root: its local values are its world values
}

Rect BoundsOf(const Vec2* pts, std::size_t n) {
  if (n == 0) return {};
  float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (std::size_t i = 1; i < n; ++i) {
    x0 = std::min(x0, pts[i].x);
    x1 = std::max(x1, pts[i].x);
    y0 = std::min(y0, pts[i].y);
    y1 = std::max(y1, pts[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

float UnitsPerPixel(const GameObject* uiObject) {
  const Root* r = uiObject ? uiObject->GetComponentInParent<Root>() : nullptr;
  return r ? r->unitsPerPixel() : 1.0f;
}

Vec2 TransformPoint(const GameObject* go, Vec2 local) { return Xform::of(go).apply(local); }
Vec2 InverseTransformPoint(const GameObject* go, Vec2 ui) { return Xform::of(go).inverse(ui); }

// ---- Widget --------------------------------------------------------------------------------

void Widget::Refresh() const {
  if (!dirty_) return;
  // Cleared before OnRefresh runs, so that an override reading width() or height() does not come
  // back in here endlessly.
  dirty_ = false;
  const_cast<Widget*>(this)->OnRefresh();
}

float Widget::width() const {
  Refresh();
  return width_;
}

float Widget::height() const {
  Refresh();
  return height_;
}

void Widget::setWidth(float w) {
  width_ = std::max(0.0f, w);
  MarkChanged();
}

void Widget::setHeight(float h) {
  height_ = std::max(0.0f, h);
  MarkChanged();
}

void Widget::SetDimensions(float w, float h) {
  width_ = std::max(0.0f, w);
  height_ = std::max(0.0f, h);
  MarkChanged();
}

void Widget::setRawPivot(Pivot p) {
  pivot_ = p;
  MarkChanged();
}

// Keeps the rectangle where it is by moving the object to the new pivot point, whereas setRawPivot
// leaves the object and so shifts the rectangle. Going from Center to TopLeft on an unscaled,
// unrotated 100 by 40 widget moves the object 50 left and 20 up.
void Widget::setPivot(Pivot p) {
  if (p == pivot_) return;
  Vec2 o = PivotOffset(pivot_), n = PivotOffset(p);
  Vec2 d{(n.x - o.x) * width(), (n.y - o.y) * height()};
  if (auto* go = gameObject()) {
    Vec3 s = go->localScale();
    // The shift is in the widget's own space but localPosition is in the parent's, so scale and
    // rotation are applied first.
    Vec2 m = rotate({d.x * s.x, d.y * s.y}, go->localEulerAngles().z);
    Vec3 lp = go->localPosition();
    go->setLocalPosition({lp.x + m.x, lp.y + m.y, lp.z});
  }
  setRawPivot(p);
}

float Widget::finalAlpha() const {
  float a = color_.a;
  const GameObject* own = gameObject();
  for (const GameObject* g = own; g; g = g->parent()) {
    if (g != own)
      if (auto* w = detail::PartsOf(*g).widget) a *= w->alpha();
    if (auto* p = g->GetComponent<Panel>(); p && p->enabled()) a *= p->alpha;
  }
  return a;
}

Panel* Widget::panel() const { return Panel::Find(gameObject()); }

Root* Widget::root() const { return gameObject() ? gameObject()->GetComponentInParent<Root>() : nullptr; }

bool Widget::isVisible() const {
  if (!isActiveAndEnabled()) return false;
  Root* r = root();
  if (!r || !r->isActiveAndEnabled()) return false;
  // One switched-off panel anywhere above hides the widget, just as the walk stops at it.
  for (const GameObject* g = gameObject(); g; g = g->parent())
    if (auto* p = g->GetComponent<Panel>(); p && !p->enabled()) return false;
  if (finalAlpha() <= 0.001f) return false;
  if (Panel* p = panel()) return p->IsVisible(rect());
  return true;
}

// The origin is the pivot: a 100 by 40 widget with a TopLeft pivot covers x 0 to 100 and y -40 to
// 0.
Rect Widget::localRect() const {
  Vec2 po = pivotOffset();
  float w = width(), h = height();
  return {-po.x * w, -po.y * h, w, h};
}

std::array<Vec2, 4> Widget::worldCorners() const {
  Rect r = localRect();
  Xform x = Xform::of(gameObject());
  return {x.apply({r.x, r.y}), x.apply({r.x, r.y + r.height}), x.apply({r.x + r.width, r.y + r.height}),
          x.apply({r.x + r.width, r.y})};
}

Rect Widget::rect() const {
  auto c = worldCorners();
  return BoundsOf(c.data(), c.size());
}

Rect Widget::screenRect() const {
  Root* r = root();
  auto c = worldCorners();
  // Conversion flips y, so the corners are converted first and bounded afterwards. Without a root
  // they stay in UI units.
  if (r)
    for (auto& p : c) p = r->UiToScreen(p);
  return BoundsOf(c.data(), c.size());
}

void Widget::SetColliderEnabled(bool on) {
  if (!gameObject()) return;
  auto* c = gameObject()->GetComponent<WidgetCollider>();
  if (!c && on) c = gameObject()->AddComponent<WidgetCollider>();
  if (c) c->SetEnabled(on);
}

bool Widget::colliderEnabled() const {
  auto* c = gameObject() ? gameObject()->GetComponent<WidgetCollider>() : nullptr;
  return c && c->enabled();
}

void Widget::VisitFields(FieldVisitor& v) {
  v.Field("width", width_);
  v.Field("height", height_);
  v.Field("pivot", pivot_);
  v.Field("depth", depth_);
  v.Field("color", color_);
  if (v.reading()) {
    width_ = std::max(0.0f, width_);
    height_ = std::max(0.0f, height_);
    MarkChanged();
  }
}

void Widget::OnEnable() { Frame::EnsureHooks(); }

void Widget::Emit(gfx::DrawList&, const DrawArgs&) const {}

// ---- WidgetCollider --------------------------------------------------------------------------

Rect WidgetCollider::localRect() const {
  // One positive axis is enough to count as an own size. Otherwise the rectangle follows the
  // object's widget, and center is ignored.
  if (size.x > 0 || size.y > 0) return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
  if (auto* go = gameObject())
    if (auto* w = detail::PartsOf(*go).widget) return w->localRect();
  return {center.x, center.y, 0, 0};
}

void WidgetCollider::VisitFields(FieldVisitor& v) {
  v.Field("size", size);
  v.Field("center", center);
}

void WidgetCollider::OnEnable() { Frame::EnsureHooks(); }

// ---- Root ----------------------------------------------------------------------------------

Camera* Root::uiCamera() const {
  // Preference order: the camera that was set, then the first one below marked isUI, then the
  // first one of any kind.
  if (Camera* c = camera.get()) return c;
  if (!gameObject()) return nullptr;
  Camera* any = nullptr;
  for (Camera* c : gameObject()->GetComponentsInChildren<Camera>(false)) {
    if (c->isUI) return c;
    if (!any) any = c;
  }
  return any;
}

float Root::cameraDepth() const {
  Camera* c = uiCamera();
  return c ? c->depth : 0.0f;
}

float Root::unitsPerPixel() const {
  Camera* c = uiCamera();
  return c ? c->unitsPerPixel() : 1.0f;
}

// Makes one layout unit one pixel when the root's parent is unscaled: at 0.01 units per pixel the
// scale becomes 0.01, so a widget 100 wide spans 1 UI unit, which is 100 pixels. It writes only on
// a change, since Update calls it again and again.
void Root::ApplyScale() {
  GameObject* go = gameObject();
  if (!go) return;
  const float upp = unitsPerPixel();
  const Vec3 s = go->localScale();
  if (s.x != upp || s.y != upp) go->setLocalScale({upp, upp, s.z});
}

float Root::pixelSizeAdjustment() const {
  float s = gameObject() ? std::fabs(gameObject()->lossyScale().y) : 1.0f;
  return s != 0 ? unitsPerPixel() / s : 1.0f;
}

Vec2 Root::UiToScreen(Vec2 ui, float fw, float fh) const {
  Camera* c = uiCamera();
  Rect vp = c ? c->viewport : Rect{0, 0, 1, 1};
  Vec3 centre = c ? c->gameObject()->position() : (gameObject() ? gameObject()->position() : Vec3{});
  // The viewport measures y from the bottom, the screen from the top. On an 800 by 600 screen with
  // a full viewport the origin is (400, 300); with 0.01 units per pixel and the camera at (0, 0),
  // UI point (1, 1) lands on (500, 200). ScreenToUi repeats this origin and has to change with it.
  float ox = fw * (vp.x + vp.width / 2), oy = fh * (1 - vp.y - vp.height / 2);
  const float ppu = 1 / unitsPerPixel();
  return {ox + (ui.x - centre.x) * ppu, oy - (ui.y - centre.y) * ppu};
}

Vec2 Root::ScreenToUi(Vec2 s, float fw, float fh) const {
  Camera* c = uiCamera();
  Rect vp = c ? c->viewport : Rect{0, 0, 1, 1};
  Vec3 centre = c ? c->gameObject()->position() : (gameObject() ? gameObject()->position() : Vec3{});
  float ox = fw * (vp.x + vp.width / 2), oy = fh * (1 - vp.y - vp.height / 2);
  const float upp = unitsPerPixel();
  return {centre.x + (s.x - ox) * upp, centre.y - (s.y - oy) * upp};
}

Vec2 Root::UiToScreen(Vec2 ui) const {
  return UiToScreen(ui, static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight()));
}

Vec2 Root::ScreenToUi(Vec2 s) const {
  return ScreenToUi(s, static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight()));
}

Vec2 Root::ScreenDeltaToUi(Vec2 pixels) const { return pixels * unitsPerPixel(); }

void Root::VisitFields(FieldVisitor& v) { v.Field("camera", camera); }

void Root::OnEnable() {
  detail::RegisterStaticReset();
  Frame::EnsureHooks();
  // The list holds raw pointers, so OnDisable has to take this one out again.
  roots().push_back(this);
  ApplyScale();
}

void Root::Update() { ApplyScale(); }

void Root::OnDisable() { std::erase(roots(), this); }

std::vector<Root*> Root::all() {
  // Sorts a copy, so enabling or disabling a root during a loop over the result doesn't disturb
  // the loop. Equal depths keep the order of enabling.
  auto v = roots();
  std::stable_sort(v.begin(), v.end(), [](Root* a, Root* b) { return a->cameraDepth() < b->cameraDepth(); });
  return v;
}

Root* Root::Create(std::string name, GameObject* parent) {
  auto* go = GameObject::Create(std::move(name), parent);
  go->setLayer(5);
  auto* root = go->AddComponent<Root>();
  auto* camGo = GameObject::Create("Camera", go);
  camGo->setLayer(5);
  auto* cam = camGo->AddComponent<Camera>();
  cam->isUI = true;  // masks stay open: objects made in code sit on layer 0 until told otherwise
  cam->orthographicSize = kViewHalfHeight;
  root->camera = cam;
  // The root was added before its camera existed, so its scale is worked out again now instead of
  // waiting for Update.
  root->ApplyScale();
  return root;
}

// ---- Helpers -------------------------------------------------------------------------------

GameObject* AddChild(GameObject* parent, std::string name) {
  auto* go = GameObject::Create(std::move(name), parent);
  if (parent) go->setLayer(parent->layer());
  return go;
}

namespace {
GameObject* placeAdded(GameObject* go, GameObject* parent) {
  if (!go) return nullptr;
  go->setLocalPosition({0, 0, 0});
  go->setLocalEulerAngles({0, 0, 0});
  go->setLocalScale({1, 1, 1});
  if (parent) go->setLayer(parent->layer());
  return go;
}
}  // namespace

GameObject* AddChild(GameObject* parent, GameObject* original) { return placeAdded(Instantiate(original, parent), parent); }

GameObject* AddChildFromTemplate(GameObject* parent, const boost::json::value& node) {
  return placeAdded(Instantiate(node, parent), parent);
}

namespace {
// CONTENT's placement in the space of its ancestor ANCESTOR, built down from it, so a layout in
// whole pixels stays whole however the root is scaled; none when ANCESTOR is not above it.
std::optional<Xform> xformBelow(const GameObject* ancestor, const GameObject* content) {
  std::vector<const GameObject*> chain;
  // Stops short of the ancestor, whose own transform must stay out. Content that is the ancestor
  // itself gives an empty chain and the default transform.
  for (const GameObject* g = content; g != ancestor; g = g->parent()) {
    if (!g) return std::nullopt;
    chain.push_back(g);
  }
  Xform x;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) x = x.child(**it);
  return x;
}
}  // namespace

Rect CalculateRelativeBounds(const GameObject* relativeTo, const GameObject* content) {
  if (!content) return {};
  const std::optional<Xform> below = relativeTo ? xformBelow(relativeTo, content) : std::nullopt;
  // When the content lies below relativeTo, the corners are already in its space and rel changes
  // nothing. Otherwise they are computed in world space and rel brings them over; a null
  // relativeTo leaves them there.
  Xform rel = below ? Xform{} : Xform::of(relativeTo);
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::function<void(const GameObject&, const Xform&)> visit = [&](const GameObject& g, const Xform& x) {
    if (!g.activeInHierarchy()) return;
    if (auto* w = detail::PartsOf(g).widget) {
      Rect r = w->localRect();
      Vec2 cs[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
      for (auto& c : cs) {
        Vec2 p = rel.inverse(x.apply(c));
        // The first corner sets the bounds. Starting from 0 would pull the origin in, and content
        // from 100 to 150 would measure 0 to 150.
        if (!any) {
          x0 = x1 = p.x;
          y0 = y1 = p.y;
          any = true;
        } else {
          x0 = std::min(x0, p.x);
          x1 = std::max(x1, p.x);
          y0 = std::min(y0, p.y);
          y1 = std::max(y1, p.y);
        }
      }
    }
    for (std::size_t i = 0; i < g.childCount(); ++i) visit(*g.child(i), x.child(*g.child(i)));
  };
  visit(*content, below ? *below : Xform::of(content));
  if (!any) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// ---- Walk ----------------------------------------------------------------------------------

namespace detail {

// Widgets count only while enabled, but a switched-off panel is reported so that walkNode can stop
// at it. The first of each kind wins, except that an enabled collider replaces a disabled one.
Parts PartsOf(const GameObject& go) {
  Parts p;
  for (std::size_t i = 0; i < go.componentCount(); ++i) {
    Component* c = go.component(i);
    if (c->destroyed()) continue;
    if (auto* w = dynamic_cast<Widget*>(c)) {
      if (!p.widget && w->enabled()) p.widget = w;
    } else if (auto* pn = dynamic_cast<Panel*>(c)) {
      if (!p.panel) p.panel = pn;
    } else if (auto* wc = dynamic_cast<WidgetCollider*>(c)) {
      if (!p.collider || (!p.collider->enabled() && wc->enabled())) p.collider = wc;
    }
  }
  return p;
}

namespace {

void walkNode(GameObject& go, const Xform& xf, float alpha, const PanelCtx* pc, WalkState& st,
              const std::function<bool(const Visit&)>& fn) {
  if (!go.activeInHierarchy()) return;
  Parts parts = PartsOf(go);
  const PanelCtx* here = pc;
  float a = alpha;
  if (parts.panel) {
    const Panel* p = parts.panel;
    if (!p->enabled()) return;  // a switched-off panel shows nothing
    PanelCtx c;
    c.panel = p;
    // A nested panel sorts by its own depth; the outer panel's depth is not added.
    c.depth = p->depth;
    c.seq = ++st.seq;
    c.parentClip = pc->clip;
    a *= p->alpha;
    if (p->clips()) {
      Rect r = p->finalClipRect();
      Vec2 cs[4] = {xf.apply({r.x, r.y}), xf.apply({r.x, r.y + r.height}), xf.apply({r.x + r.width, r.y + r.height}),
                    xf.apply({r.x + r.width, r.y})};
      Rect ui = BoundsOf(cs, 4);
      // Clips narrow on the way down: an outer clip of x 0 to 100 and an inner one of 50 to 200
      // leave 50 to 100. Softness is not combined; the inner panel's own applies. A rotated panel
      // clips to its bounding box.
      c.clipRect = pc->clip ? Intersect(pc->clipRect, ui) : ui;
      c.clip = true;
      c.softness = {p->clipSoftness.x * std::fabs(xf.scale.x), p->clipSoftness.y * std::fabs(xf.scale.y)};
    } else {
      c.clip = pc->clip;
      c.clipRect = pc->clipRect;
      c.softness = pc->softness;
    }
    st.panels.push_back(c);
    // This address stays in use while deeper panels append to st.panels, so that container must
    // not move its elements.
    here = &st.panels.back();
  }
  if (parts.widget) a *= parts.widget->alpha();
  Visit v;
  v.go = &go;
  // Points at a local, so the callback must not keep it after returning.
  v.parts = &parts;
  v.xf = xf;
  v.alpha = a;
  v.panel = here;
  v.index = st.index++;
  // False skips the children only; siblings are still visited. The index is already spent, so
  // numbers follow tree order with parents before children.
  if (!fn(v)) return;
  for (std::size_t i = 0; i < go.childCount(); ++i) {
    GameObject& ch = *go.child(i);
    walkNode(ch, xf.child(ch), a, here, st, fn);
  }
}

}  // namespace

void Walk(Root& root, WalkState& st, const std::function<bool(const Visit&)>& fn) {
  GameObject* go = root.gameObject();
  if (!go) return;
  st.panels.emplace_back();  // the root's own context: depth 0, no clip
  const PanelCtx* top = &st.panels.back();
  walkNode(*go, Xform::of(go), 1.0f, top, st, fn);
}

// Compares from the outermost rank inwards: with equal cameras, a widget of depth 100 in a panel
// of depth 1 still sorts before one of depth 0 in a panel of depth 2. Within a root, panelSeq
// keeps panels of equal depth from mixing their widgets, and index settles ties by tree order.
bool OrderKey::operator<(const OrderKey& o) const {
  if (camera != o.camera) return camera < o.camera;
  if (panelDepth != o.panelDepth) return panelDepth < o.panelDepth;
  if (root != o.root) return root < o.root;
  if (panelSeq != o.panelSeq) return panelSeq < o.panelSeq;
  if (depth != o.depth) return depth < o.depth;
  return index < o.index;
}

}  // namespace detail
}  // namespace eng::ui
