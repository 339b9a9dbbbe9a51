/*
 * Scrolls a panel's content by moving its object one way and the clip offset the other, in answer
 * to drags, Scroll calls, bars, throws and springs. Press and Drag gather momentum; after the
 * release LateUpdate spends it, brings the content back to its bounds and reports the stop once no
 * spring runs. SpringPanel eases the same object towards a target, and CenterOnChild picks such a
 * target when a drag ends. Bars and content can each drive the other, so ignoreBars_ keeps one
 * change from going round in a circle.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/time.h"
#include "engine/ui/events.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"

namespace eng::ui {
namespace {

// Decays a velocity over DT seconds and returns the distance it covers meanwhile (the integral
// of an exponential decay, so the result does not depend on the frame rate).
Vec2 springDampen(Vec2& velocity, float strength, float dt) {
  if (dt > 1) dt = 1;
  // f is the share of the velocity kept per millisecond. STRENGTH must lie above 0 and below 1000:
  // at 0 the logarithm is zero and divides, at 1000 there is no logarithm. With strength 9 over
  // 0.1 s, a velocity of 10 falls to about 4.05 and covers about 39.5 units.
  float f = 1 - strength * 0.001f;
  int ms = static_cast<int>(std::lround(dt * 1000));
  float total = std::pow(f, static_cast<float>(ms));
  Vec2 covered = velocity * ((total - 1) / std::log(f));
  velocity = velocity * total;
  return covered * 0.06f;
}

// Share of the way to the target a spring covers in DT seconds.
float springLerp(float strength, float dt) {
  if (dt > 1) dt = 1;
  int ms = static_cast<int>(std::lround(dt * 1000));
  // k is the share covered per millisecond, compounded over the whole time, so two steps of 50 ms
  // end where one of 100 ms does. Strength 8 over 0.1 s gives about 0.55.
  float k = std::clamp(0.001f * strength, 0.0f, 1.0f);
  return 1 - std::pow(1 - k, static_cast<float>(ms));
}

float sqr(Vec2 v) { return v.x * v.x + v.y * v.y; }

}  // namespace

// ---- ScrollView ----------------------------------------------------------------------------

Panel* ScrollView::panel() const { return gameObject() ? gameObject()->GetComponent<Panel>() : nullptr; }

bool ScrollView::canMoveHorizontally() const {
  return movement == Movement::Horizontal || movement == Movement::Unrestricted ||
         (movement == Movement::Custom && customMovement.x != 0);
}

bool ScrollView::canMoveVertically() const {
  return movement == Movement::Vertical || movement == Movement::Unrestricted ||
         (movement == Movement::Custom && customMovement.y != 0);
}

// Measured in the object's own space, the one finalClipRect uses, so callers compare the two
// directly. Scrolling therefore shifts the clip rectangle against the bounds, not the bounds
// themselves.
Rect ScrollView::bounds() const { return CalculateRelativeBounds(gameObject(), gameObject()); }

bool ScrollView::shouldMove() const {
  if (!disableDragIfFits) return true;
  Panel* p = panel();
  if (!p) return true;
  Rect clip = p->finalClipRect();
  Rect b = bounds();
  float sx = p->clipping == Clipping::SoftClip ? p->clipSoftness.x : 0;
  float sy = p->clipping == Clipping::SoftClip ? p->clipSoftness.y : 0;
  // Half a unit of slack keeps rounding from counting as overflow. With a clip from 0 to 300 and a
  // softness of 10, content between 9.5 and 290.5 still fits.
  if (canMoveHorizontally() && (b.x < clip.x + sx - 0.5f || b.x + b.width > clip.x + clip.width - sx + 0.5f)) return true;
  if (canMoveVertically() && (b.y < clip.y + sy - 0.5f || b.y + b.height > clip.y + clip.height - sy + 0.5f))
    return true;
  return false;
}

void ScrollView::MoveRelative(Vec2 offset) {
  GameObject* go = gameObject();
  if (!go) return;
  Vec3 lp = go->localPosition();
  go->setLocalPosition({lp.x + offset.x, lp.y + offset.y, lp.z});
  // Must go with the move above, or the window would travel with the content. The bars come last
  // because their values are worked out from this offset.
  if (Panel* p = panel()) p->clipOffset = p->clipOffset - offset;
  UpdateScrollbars(false);
}

void ScrollView::MoveAbsolute(Vec2 offset) {
  GameObject* go = gameObject();
  if (!go) return;
  Vec2 rel = offset;
  if (GameObject* parent = go->parent()) {
    Xform px = Xform::of(parent);
    // Adding the parent's position before the inverse makes it cancel out, so the offset is
    // converted as a displacement and not as a point.
    rel = px.inverse(px.pos + offset);
  }
  MoveRelative(rel);
}

bool ScrollView::RestrictWithinBounds(bool instant) {
  return RestrictWithinBounds(instant, canMoveHorizontally(), canMoveVertically());
}

bool ScrollView::RestrictWithinBounds(bool instant, bool horizontal, bool vertical) {
  Panel* p = panel();
  if (!p) return false;
  Rect b = bounds();
  Vec2 c = p->CalculateConstrainOffset({b.x, b.y}, {b.x + b.width, b.y + b.height});
  if (!horizontal) c.x = 0;
  if (!vertical) c.y = 0;
  // A correction shorter than about 0.32 units (its square is at most 0.1) counts as being inside,
  // so tiny errors do not start a spring.
  if (sqr(c) <= 0.1f) return false;
  // The other drag effects take the immediate branch even when INSTANT is false. The spring's
  // target is rounded to whole units.
  if (!instant && dragEffect == DragEffect::MomentumAndSpring) {
    Vec3 lp = gameObject()->localPosition();
    Vec3 to{std::round(lp.x + c.x), std::round(lp.y + c.y), lp.z};
    SpringPanel::Begin(gameObject(), to, 8);
  } else {
    MoveRelative(c);
    // Stops the throw on the corrected axis, which would otherwise push against the edge again in
    // the next frame.
    if (std::fabs(c.x) > 0.01f) momentum_.x = 0;
    if (std::fabs(c.y) > 0.01f) momentum_.y = 0;
  }
  return true;
}

void ScrollView::SetDragAmount(float x, float y, bool updateScrollbars) {
  Panel* p = panel();
  GameObject* go = gameObject();
  if (!p || !go) return;
  // A running spring would pull the object away from the position set here.
  DisableSpring();
  Rect b = bounds();
  Rect clip = p->finalClipRect();
  float hx = clip.width / 2, hy = clip.height / 2;
  float cx = clip.x + hx, cy = clip.y + hy;
  // These are the clip centres at which the window touches each end of the content. For content
  // from 0 to 1000 and a window 300 wide they are 150 and 850, so x = 0.5 puts the centre at 500.
  // Softness widens the range, so that the ends can clear the faded edge.
  float left = b.x + hx, right = b.x + b.width - hx;
  float bottom = b.y + hy, top = b.y + b.height - hy;
  if (p->clipping == Clipping::SoftClip) {
    left -= p->clipSoftness.x;
    right += p->clipSoftness.x;
    bottom -= p->clipSoftness.y;
    top += p->clipSoftness.y;
  }
  bool h = canMoveHorizontally() && b.width > 0, v = canMoveVertically() && b.height > 0;
  float ox = lerp(left, right, std::clamp(x, 0.0f, 1.0f));
  // Runs from top to bottom, since a y amount of 0 means the top while y coordinates grow upwards.
  float oy = lerp(top, bottom, std::clamp(y, 0.0f, 1.0f));
  Vec3 lp = go->localPosition();
  if (h) lp.x += cx - ox;
  if (v) lp.y += cy - oy;
  go->setLocalPosition(lp);
  // An axis that cannot move keeps its old centre, which leaves its clip offset as it was.
  if (h) cx = ox;
  if (v) cy = oy;
  p->clipOffset = {cx - p->clipCenter.x, cy - p->clipCenter.y};
  if (updateScrollbars) UpdateScrollbars(false);
}

Vec2 ScrollView::currentDragAmount() const {
  Panel* p = panel();
  if (!p) return {0, 0};
  Rect b = bounds();
  Rect clip = p->finalClipRect();
  Vec2 soft = p->clipping == Clipping::SoftClip ? p->clipSoftness : Vec2{0, 0};
  float cw = b.width + 2 * soft.x, ch = b.height + 2 * soft.y;
  Vec2 a{0, 0};
  // The inverse of SetDragAmount: content from 0 to 1000 behind a window from 350 to 650 gives 350
  // / 700 = 0.5. Content that fits stays at 0, which also avoids dividing by zero.
  if (cw > clip.width) a.x = std::clamp((clip.x - (b.x - soft.x)) / (cw - clip.width), 0.0f, 1.0f);
  if (ch > clip.height)
    a.y = std::clamp(((b.y + b.height + soft.y) - (clip.y + clip.height)) / (ch - clip.height), 0.0f, 1.0f);
  return a;
}

void ScrollView::ResetPosition() {
  if (!isActiveAndEnabled()) return;
  Vec2 po = PivotOffset(contentPivot);
  // The pivot's y counts from the bottom and the drag amount from the top, hence the reversal.
  SetDragAmount(po.x, 1 - po.y, true);
}

void ScrollView::UpdateScrollbars(bool) {
  HookBars();
  Panel* p = panel();
  if (!p) return;
  ProgressBar* hb = horizontalScrollBar.get();
  ProgressBar* vb = verticalScrollBar.get();
  if (!hb && !vb) return;
  Rect b = bounds();
  Rect clip = p->finalClipRect();
  Vec2 soft = p->clipping == Clipping::SoftClip ? p->clipSoftness : Vec2{0, 0};
  Vec2 amount = currentDragAmount();
  // setValue raises onChange, which leads back to OnScrollBar; without the flag, showing a
  // position would move the content again. A bar's size is the visible share: a window of 300 over
  // content of 1200 gives 0.25.
  ignoreBars_ = true;
  if (hb) {
    float cw = b.width + 2 * soft.x;
    hb->setValue(amount.x);
    if (auto* sb = dynamic_cast<ScrollBar*>(hb)) sb->setBarSize(cw > 0 ? std::min(1.0f, clip.width / cw) : 1);
  }
  if (vb) {
    float ch = b.height + 2 * soft.y;
    vb->setValue(amount.y);
    if (auto* sb = dynamic_cast<ScrollBar*>(vb)) sb->setBarSize(ch > 0 ? std::min(1.0f, clip.height / ch) : 1);
  }
  ignoreBars_ = false;
  UpdateBarVisibility();
}

void ScrollView::UpdateBarVisibility() {
  if (showScrollBars == ShowCondition::Always) return;
  Panel* p = panel();
  if (!p) return;
  Rect b = bounds();
  Rect clip = p->finalClipRect();
  auto show = [&](ProgressBar* bar, bool needed) {
    if (!bar) return;
    // Beyond the need for a bar, the remaining condition also asks for a press in progress. Hiding
    // goes through alpha, so the bar's object stays active.
    bool on = showScrollBars == ShowCondition::OnlyIfNeeded ? needed : (needed && pressed_);
    float a = on ? 1.0f : 0.0f;
    if (Widget* w = bar->backgroundWidget.get()) w->setAlpha(a);
    if (Widget* w = bar->foregroundWidget.get()) w->setAlpha(a);
  };
  show(horizontalScrollBar.get(), b.width > clip.width + 0.5f);
  show(verticalScrollBar.get(), b.height > clip.height + 0.5f);
}

void ScrollView::OnScrollBar(bool horizontal, float value) {
  if (ignoreBars_) return;
  Vec2 a = currentDragAmount();
  if (horizontal)
    a.x = value;
  else
    a.y = value;
  ignoreBars_ = true;
  // The bars are not refreshed here, so the one being moved is not written to from inside its own
  // event.
  SetDragAmount(a.x, a.y, false);
  ignoreBars_ = false;
}

void ScrollView::HookBars() {
  auto hook = [this](Handle<ProgressBar>& want, Handle<ProgressBar>& have, EventToken& token, bool horizontal) {
    // LateUpdate calls this each frame, so a bar assigned later is still connected, and an
    // unchanged one costs just this comparison.
    if (want.get() == have.get()) return;
    if (ProgressBar* old = have.get()) old->onChange.Remove(token);
    have = want;
    token = 0;
    if (ProgressBar* bar = want.get()) {
      // The listener holds a handle rather than a bare pointer, because the bar may outlive this
      // view.
      Handle<ScrollView> self(this);
      token = bar->onChange.Add([self, horizontal](float v) {
        if (ScrollView* sv = self.get()) sv->OnScrollBar(horizontal, v);
      });
    }
  };
  hook(horizontalScrollBar, hookedH_, hToken_, true);
  hook(verticalScrollBar, hookedV_, vToken_, false);
}

void ScrollView::DisableSpring() {
  // Stopping a spring this way does not raise its onFinished, which Advance raises on arrival.
  if (auto* sp = gameObject() ? gameObject()->GetComponent<SpringPanel>() : nullptr) sp->SetEnabled(false);
}

void ScrollView::Press(bool pressed) {
  onPressed(pressed);
  if (smoothDragStart && pressed) dragStarted_ = false;
  if (!isActiveAndEnabled()) {
    pressed_ = false;
    return;
  }
  if (pressed) {
    // When the content need not move, pressed_ is not set, and the drags and the release that
    // follow have no effect.
    moving_ = shouldMove();
    if (!moving_) return;
    pressed_ = true;
    momentum_ = {0, 0};
    dragTotal_ = {0, 0};
    DisableSpring();
    if (!smoothDragStart) {
      dragStarted_ = true;
      onDragStarted();
    }
    return;
  }
  if (!pressed_) return;
  pressed_ = false;
  Panel* p = panel();
  // A centring component chooses the resting place itself, in answer to onDragFinished below, so
  // the pull towards the edges is left out when one is attached.
  if (!centerOnChild && restrictWithinPanel && p && p->clips())
    RestrictWithinBounds(dragEffect == DragEffect::None, canMoveHorizontally(), canMoveVertically());
  if (dragStarted_) {
    dragStarted_ = false;
    onDragFinished();
  }
  // Comes after pressed_ is cleared, so bars shown just during a press disappear now.
  UpdateBarVisibility();
}

void ScrollView::Drag(Vec2 delta) {
  if (!pressed_ || !moving_ || !isActiveAndEnabled()) return;
  if (!dragStarted_) {
    dragStarted_ = true;
    onDragStarted();
    if (smoothDragStart) return;  // the first movement only starts the drag, so the content does not jump
  }
  Vec2 off = delta;
  switch (movement) {
    case Movement::Horizontal: off.y = 0; break;
    case Movement::Vertical: off.x = 0; break;
    case Movement::Unrestricted: break;
    case Movement::Custom: off = {off.x * customMovement.x, off.y * customMovement.y}; break;
  }
  // Summed in pixels, before the conversion to UI units and after the movement mode has removed or
  // scaled each axis.
  dragTotal_ = dragTotal_ + off;
  const Vec2 move = off * UnitsPerPixel(gameObject());  // the finger's pixels as UI units
  if (dragEffect == DragEffect::None)
    momentum_ = {0, 0};
  else
    momentum_ = momentum_ + move * (0.01f * momentumAmount * 0.67f);
  MoveAbsolute(move);
  Panel* p = panel();
  // The spring effect is left out so that the content can be pulled past its edge; the release
  // brings it back.
  if (restrictWithinPanel && p && p->clips() && dragEffect != DragEffect::MomentumAndSpring)
    RestrictWithinBounds(true, canMoveHorizontally(), canMoveVertically());
}

void ScrollView::Scroll(float pixels) {
  if (pixels == 0 || !isActiveAndEnabled() || !shouldMove()) return;
  DisableSpring();
  momentum_ = {0, 0};
  // Up shows what lies before: earlier rows from above, earlier items from the left.
  Vec2 off{0, 0};
  // Where both directions are open, the vertical one wins.
  if (canMoveVertically())
    off.y = -pixels;
  else if (canMoveHorizontally())
    off.x = pixels;
  MoveAbsolute(off * UnitsPerPixel(gameObject()));
  Panel* p = panel();
  if (restrictWithinPanel && p && p->clips()) RestrictWithinBounds(true, canMoveHorizontally(), canMoveVertically());
  UpdateScrollbars(false);
}

ScrollView* ScrollView::UnderPointer(Vec2 screen) {
  GameObject* hit = Events::PickObject(screen);
  for (GameObject* g = hit; g; g = g->parent()) {
    // Asked before the view at each level, as a DragScrollView may point to a view that is not
    // among its parents.
    if (auto* d = g->GetComponent<DragScrollView>(); d && d->isActiveAndEnabled())
      if (ScrollView* sv = d->target()) return sv;
    if (auto* sv = g->GetComponent<ScrollView>(); sv && sv->isActiveAndEnabled()) return sv;
  }
  return nullptr;
}

void ScrollView::VisitFields(FieldVisitor& v) {
  v.Field("movement", movement);
  v.Field("customMovement", customMovement);
  v.Field("dragEffect", dragEffect);
  v.Field("restrictWithinPanel", restrictWithinPanel);
  v.Field("disableDragIfFits", disableDragIfFits);
  v.Field("smoothDragStart", smoothDragStart);
  v.Field("momentumAmount", momentumAmount);
  v.Field("dampenStrength", dampenStrength);
  v.Field("contentPivot", contentPivot);
  v.Field("horizontalScrollBar", horizontalScrollBar);
  v.Field("verticalScrollBar", verticalScrollBar);
  v.Field("showScrollBars", showScrollBars);
  // Keeps springDampen's factor strictly between 0 and 1, which its logarithm needs. Code that
  // sets the field directly must keep to the same range.
  if (v.reading()) dampenStrength = std::clamp(dampenStrength, 0.001f, 999.0f);
}

void ScrollView::Awake() {
  // A scroll view moves its own panel; give it one when the template forgot.
  if (gameObject() && !gameObject()->GetComponent<Panel>()) gameObject()->AddComponent<Panel>();
}

void ScrollView::OnEnable() { HookBars(); }

void ScrollView::Start() { UpdateScrollbars(true); }

void ScrollView::LateUpdate() {
  HookBars();
  if (!moving_) return;
  float dt = Time::unscaledDeltaTime();
  if (pressed_) {
    springDampen(momentum_, 9, dt);  // held still, the throw fades
    return;
  }
  const float upp = UnitsPerPixel(gameObject());
  // Both sides are squares: the throw ends once the momentum is no more than 0.0001 of a pixel's
  // length in UI units.
  if (sqr(momentum_) > 1e-8f * upp * upp) {
    Vec2 off = springDampen(momentum_, dampenStrength, dt);
    MoveAbsolute(off);
    Panel* p = panel();
    if (restrictWithinPanel && p && p->clips()) {
      if (CenterOnChild* c = centerOnChild.get(); c && c->isActiveAndEnabled()) {
        // With paging on, the throw ends after this step, so it cannot carry the view beyond the
        // page chosen at the release.
        if (c->nextPageThreshold != 0)
          momentum_ = {0, 0};
        else
          c->Recenter();
      } else {
        RestrictWithinBounds(false, canMoveHorizontally(), canMoveVertically());
      }
    }
    onMomentumMove();
    return;
  }
  momentum_ = {0, 0};
  auto* sp = gameObject()->GetComponent<SpringPanel>();
  // A spring may still be moving the object after the momentum is gone. Clearing moving_ makes the
  // event fire once per movement.
  if (!sp || !sp->enabled()) {
    moving_ = false;
    onStoppedMoving();
  }
}

// ---- SpringPanel ---------------------------------------------------------------------------

SpringPanel* SpringPanel::Begin(GameObject* go, Vec3 position, float strength) {
  if (!go) return nullptr;
  auto* sp = go->GetComponent<SpringPanel>();
  if (!sp) sp = go->AddComponent<SpringPanel>();
  sp->target = position;
  sp->strength = strength;
  // Callers must therefore add their listener after Begin, as CenterOnPoint does.
  sp->onFinished.Clear();  // a callback belongs to one movement
  sp->SetEnabled(true);
  sp->onBegin(position);
  return sp;
}

void SpringPanel::VisitFields(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("strength", strength);
}

void SpringPanel::Update() { Advance(Time::unscaledDeltaTime()); }

void SpringPanel::Advance(float dt) {
  GameObject* go = gameObject();
  if (!go || !enabled()) return;
  Vec3 before = go->localPosition();
  Vec3 after = lerp(before, target, springLerp(strength, dt));
  bool done = false;
  Vec3 rest = target - after;
  // The easing covers a share of the remaining way and would hardly ever arrive, so anything
  // closer than 0.1 units jumps to the target.
  if (rest.x * rest.x + rest.y * rest.y + rest.z * rest.z < 0.01f) {
    after = target;
    done = true;
  }
  go->setLocalPosition(after);
  Vec3 moved = after - before;
  // Uses the distance really moved, final jump included, so the window ends exactly where it
  // began.
  if (auto* p = go->GetComponent<Panel>()) p->clipOffset = p->clipOffset - Vec2{moved.x, moved.y};
  if (auto* sv = go->GetComponent<ScrollView>()) sv->UpdateScrollbars(false);
  if (done) {
    // Disabled before the event, so that a movement started by a handler is not switched off
    // afterwards.
    SetEnabled(false);
    onFinished();
  }
}

// ---- CenterOnChild -------------------------------------------------------------------------

ScrollView* CenterOnChild::scrollView() const {
  // The view found in OnEnable comes first; the search covers calls made before that.
  if (ScrollView* v = view_.get()) return v;
  return gameObject() ? gameObject()->GetComponentInParent<ScrollView>() : nullptr;
}

void CenterOnChild::Recenter() {
  ScrollView* sv = scrollView();
  GameObject* me = gameObject();
  if (!sv || !me) return;
  Panel* p = sv->panel();
  if (!p) return;
  Rect clip = p->finalClipRect();
  Vec2 centre = TransformPoint(sv->gameObject(), {clip.x + clip.width / 2, clip.y + clip.height / 2});

  std::vector<GameObject*> items;
  for (std::size_t i = 0; i < me->childCount(); ++i)
    if (me->child(i)->activeInHierarchy()) items.push_back(me->child(i));
  if (items.empty()) return;

  GameObject* closest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (GameObject* c : items) {
    Vec3 wp = c->position();
    float d = sqr(Vec2{wp.x, wp.y} - centre);
    if (d < best) {
      best = d;
      closest = c;
    }
  }

  // A long drag pages on by one from the child centred before, whatever lies nearest.
  if (nextPageThreshold > 0 && centered_) {
    Vec2 drag = sv->dragDistance();
    float d = sv->canMoveHorizontally() ? drag.x : drag.y;
    if (std::fabs(d) > nextPageThreshold) {
      // Paging follows the order of the active children, not their positions. With a threshold of
      // 50 and the child at index 2 centred, a horizontal drag of -80 goes to index 3. The ends
      // are clamped, and a centred child no longer in the list leaves the nearest one chosen.
      auto it = std::find(items.begin(), items.end(), centered_.get());
      if (it != items.end()) {
        std::ptrdiff_t idx = it - items.begin();
        // Dragging right (or down) brings the previous children into view.
        bool previous = sv->canMoveHorizontally() ? d > 0 : d < 0;
        idx += previous ? -1 : 1;
        idx = std::clamp<std::ptrdiff_t>(idx, 0, static_cast<std::ptrdiff_t>(items.size()) - 1);
        closest = items[static_cast<std::size_t>(idx)];
      }
    }
  }
  CenterOnPoint(closest, centre);
}

void CenterOnChild::CenterOn(GameObject* child) {
  ScrollView* sv = scrollView();
  if (!sv || !child) return;
  Panel* p = sv->panel();
  if (!p) return;
  Rect clip = p->finalClipRect();
  CenterOnPoint(child, TransformPoint(sv->gameObject(), {clip.x + clip.width / 2, clip.y + clip.height / 2}));
}

void CenterOnChild::CenterOnPoint(GameObject* child, Vec2 centre) {
  ScrollView* sv = scrollView();
  if (!sv || !child) return;
  GameObject* svGo = sv->gameObject();
  Vec3 wp = child->position();
  // How far the child lies from the window's centre; the view's object moves by the opposite. A
  // child at 500 with the centre at 300 moves it by -200. The conversion below is needed because
  // localPosition is in the parent's space.
  Vec2 off{wp.x - centre.x, wp.y - centre.y};
  if (GameObject* parent = svGo->parent()) {
    Xform px = Xform::of(parent);
    off = px.inverse(px.pos + off);
  }
  if (!sv->canMoveHorizontally()) off.x = 0;
  if (!sv->canMoveVertically()) off.y = 0;
  Vec3 lp = svGo->localPosition();
  // Leftover momentum would compete with the spring started below.
  sv->setCurrentMomentum({0, 0});
  centered_ = child;
  const Vec3 target{lp.x - off.x, lp.y - off.y, lp.z};
  SpringPanel* sp = SpringPanel::Begin(svGo, target, springStrength);
  Handle<CenterOnChild> self(this);
  sp->onFinished.Add([self] {
    if (CenterOnChild* c = self.get()) c->onFinished();
  });
  // Raised as the movement begins; the arrival is reported by onFinished.
  onCenter(child);
  onCenterTarget(target);
}

void CenterOnChild::VisitFields(FieldVisitor& v) {
  v.Field("springStrength", springStrength);
  v.Field("nextPageThreshold", nextPageThreshold);
}

void CenterOnChild::OnEnable() {
  ScrollView* sv = gameObject() ? gameObject()->GetComponentInParent<ScrollView>() : nullptr;
  view_ = sv;
  if (!sv) return;
  // Makes the view leave its resting place after a drag to this component.
  sv->centerOnChild = this;
  Handle<CenterOnChild> self(this);
  dragToken_ = sv->onDragFinished.Add([self] {
    if (CenterOnChild* c = self.get(); c && c->isActiveAndEnabled()) c->Recenter();
  });
}

void CenterOnChild::OnDisable() {
  if (ScrollView* sv = view_.get()) {
    sv->onDragFinished.Remove(dragToken_);
    // Another component may have taken the place since, and its entry must stay.
    if (sv->centerOnChild.get() == this) sv->centerOnChild.reset();
  }
  dragToken_ = 0;
}

void CenterOnChild::Start() { Recenter(); }

// ---- DragScrollView ------------------------------------------------------------------------

ScrollView* DragScrollView::target() const {
  // An explicit view takes precedence over one found among the parents.
  if (ScrollView* v = scrollView.get()) return v;
  return gameObject() ? gameObject()->GetComponentInParent<ScrollView>() : nullptr;
}

void DragScrollView::VisitFields(FieldVisitor& v) { v.Field("scrollView", scrollView); }

void DragScrollView::OnPress(bool pressed) {
  ScrollView* sv = target();
  // A view on this same object is left out: forwarding serves views elsewhere in the tree.
  if (sv && sv->gameObject() != gameObject() && sv->isActiveAndEnabled()) sv->Press(pressed);
}

void DragScrollView::OnDrag(Vec2 delta) {
  ScrollView* sv = target();
  if (sv && sv->gameObject() != gameObject() && sv->isActiveAndEnabled()) sv->Drag(delta);
}

}  // namespace eng::ui
