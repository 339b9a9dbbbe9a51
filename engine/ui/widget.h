#pragma once
// The widget toolkit's base: a rectangle with a pivot, depth, colour and alpha, living under a UI
// root whose camera maps one unit to one screen pixel (origin at the centre, y up).
//
// A widget's rectangle is given by its object's position (the pivot point), its size and its
// pivot. Alpha flows down the hierarchy: a widget's final alpha is its own alpha times the alpha of
// the widgets and panels above it. Widgets draw in panel order (panel depth), then by their own
// depth; see panel.h.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "engine/tween/tween.h"

namespace eng {
class Camera;
namespace gfx {
class DrawList;
}
}  // namespace eng

namespace eng::ui {

class Panel;
class Root;

enum class Pivot : std::uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Where the pivot lies in the rectangle: 0..1 from the bottom-left (UI space has y up).
Vec2 PivotOffset(Pivot p);

// An object's placement in UI space, following the engine's transform rules (scales multiply,
// rotations about z add up).
struct Xform {
  Vec2 pos{0, 0};
  float z = 0;
  Vec2 scale{1, 1};
  float rot = 0;  // degrees, counter-clockwise

  Vec2 apply(Vec2 local) const;    // a point of the object's space to UI space
  Vec2 inverse(Vec2 ui) const;     // a UI point to the object's space
  Vec2 applyVector(Vec2 v) const;  // a direction (no translation)
  Xform child(const GameObject& c) const;
  static Xform of(const GameObject* go);
};

// Bounding rectangle of points.
Rect BoundsOf(const Vec2* points, std::size_t n);
bool Overlaps(const Rect& a, const Rect& b);

// What a widget needs to put itself into a draw list.
struct DrawArgs {
  Vec2 screenPos;  // the pivot point, in frame pixels (y down)
  Vec2 scale{1, 1};
  float rotation = 0;  // degrees, counter-clockwise
  float alpha = 1;     // final alpha: own alpha times parents' and panels'
  int layer = -1;      // sorting layer rank
  float order = 0;     // place in the UI's drawing order
};

// Widgets take the object tweens' fades and colour tweens (Tweens::FadeTo) as colour targets.
class Widget : public Component, public ColorTarget {
  SKY_COMPONENT(UIWidget)
 public:
  float width() const;
  float height() const;
  Vec2 size() const { return {width(), height()}; }
  void setWidth(float w);
  void setHeight(float h);
  void SetDimensions(float w, float h);

  Pivot pivot() const { return pivot_; }
  Vec2 pivotOffset() const { return PivotOffset(pivot_); }
  // Changes the pivot and moves the object so that the rectangle stays where it was.
  void setPivot(Pivot p);
  // Changes the pivot only (the rectangle moves around the object's position).
  void setRawPivot(Pivot p);

  int depth() const { return depth_; }
  void setDepth(int d) { depth_ = d; }

  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  float alpha() const { return color_.a; }
  void setAlpha(float a) { color_.a = a; }
  // Own alpha times the alpha of the widgets and panels above.
  float finalAlpha() const;
  Color tweenColor() const override { return color_; }
  void setTweenColor(Color c) override { color_ = c; }

  // Active, enabled, under a root, not faded out and not clipped away by its panels.
  bool isVisible() const;

  // The rectangle in the object's own space (x, y = bottom-left corner).
  Rect localRect() const;
  // Corners in UI space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> worldCorners() const;
  // Bounding rectangle in UI space.
  Rect rect() const;
  // Bounding rectangle in screen pixels (origin top-left, y down) through the root's camera.
  Rect screenRect() const;

  // The nearest panel above (or on) this object, and the root.
  Panel* panel() const;
  Root* root() const;

  // Sizes the widget to its picture or text (sprites, textures, labels); others keep their size.
  virtual void MakePixelPerfect() {}

  // Collider switch: a widget collider on this object (added when turned on and missing).
  void SetColliderEnabled(bool on);
  bool colliderEnabled() const;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;

  // Puts the widget into the frame's list (the frame calls it in drawing order).
  virtual void Emit(gfx::DrawList& list, const DrawArgs& args) const;
  // Brings derived state (a label's printed size) up to date before it is measured or drawn.
  void Refresh() const;

 protected:
  // Marks derived state stale; OnRefresh runs before the next measurement or draw.
  void MarkChanged() { dirty_ = true; }
  virtual void OnRefresh() {}
  // Size as stored, without refreshing (for OnRefresh overrides).
  float& rawWidth() { return width_; }
  float& rawHeight() { return height_; }

 private:
  float width_ = 100, height_ = 100;
  Pivot pivot_ = Pivot::Center;
  int depth_ = 0;
  Color color_ = Color::white();
  mutable bool dirty_ = true;
};

// The hit area of a widget: the widget's rectangle, or its own size and centre when they are set
// (an invisible hit area without a widget). Input goes only to objects with an enabled collider.
class WidgetCollider : public Component {
  SKY_COMPONENT(UIWidgetCollider)
 public:
  Vec2 size{0, 0};    // 0 = the size of the widget on this object
  Vec2 center{0, 0};  // used with size

  Rect localRect() const;
  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
};

// The top of a widget tree. Its camera (a UI camera on this object or below it, or set in the
// template) places the tree on the screen and gives the event and culling masks; without a camera
// the root's own position is the centre of the screen.
class Root : public Component {
  SKY_COMPONENT(UIRoot)
 public:
  Handle<Camera> camera;

  Camera* uiCamera() const;
  float cameraDepth() const;
  // World units a screen pixel spans in the UI: the UI camera's view height in world units over
  // the screen's height. Distances the game gives in world units for its windows are measured by
  // this one scale, never per window.
  float unitsPerPixel() const;
  // The root scales itself by unitsPerPixel, so that one unit of its own space (where windows and
  // the HUD are laid out) is one screen pixel. Runs when it is enabled and every frame.
  void ApplyScale();
  // Units of the root's own space per screen pixel (1 while the root keeps its scale).
  float pixelSizeAdjustment() const;
  // UI space (world units) to screen pixels in a frame of the given size, and back.
  Vec2 UiToScreen(Vec2 ui, float frameWidth, float frameHeight) const;
  Vec2 ScreenToUi(Vec2 screen, float frameWidth, float frameHeight) const;
  // The same with the device's screen size.
  Vec2 UiToScreen(Vec2 ui) const;
  Vec2 ScreenToUi(Vec2 screen) const;
  // A move of the pointer in screen pixels (y up) as a move in UI space (world units).
  Vec2 ScreenDeltaToUi(Vec2 pixels) const;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The half height in world units that Create gives its UI camera (the game's scenes give theirs
  // the same): the screen is two world units high in the UI, whatever its pixels. The windows'
  // distances in world units (a tip's offset of half a unit beside its item, the limits at which
  // it hides near the screen's sides, a drop point a quarter unit below the window's middle) fit
  // their windows at this scale.
  static constexpr float kViewHalfHeight = 1.0f;

  // Enabled roots, lowest camera depth first.
  static std::vector<Root*> all();
  // A root object (layer 5, "UI") with a UI camera below it, named "Camera", showing
  // kViewHalfHeight; the camera's culling and event masks take every layer.
  static Root* Create(std::string name = "UI Root", GameObject* parent = nullptr);
};

// A new child of PARENT as the toolkit adds children: at the parent's origin, unrotated, scale one,
// on the parent's layer.
GameObject* AddChild(GameObject* parent, std::string name = "GameObject");
// A copy of a live object or a template node added the same way (its position is reset too).
GameObject* AddChild(GameObject* parent, GameObject* original);
GameObject* AddChildFromTemplate(GameObject* parent, const boost::json::value& templateNode);

// Bounds of every active, enabled widget at or below CONTENT, in the space of RELATIVE_TO
// (an empty rectangle at 0 when there is none).
Rect CalculateRelativeBounds(const GameObject* relativeTo, const GameObject* content);

// World units of UI space per screen pixel for an object under a root (1 outside one).
float UnitsPerPixel(const GameObject* uiObject);

// Point conversions between an object's own space and UI space.
Vec2 TransformPoint(const GameObject* go, Vec2 local);
Vec2 InverseTransformPoint(const GameObject* go, Vec2 ui);

}  // namespace eng::ui
