/*
 * Gives scroll views their starting position, arrows, press handling and list filling.
 * ScrollTuning finds its parts on enabling, sets the bar, and a moment later compares content with
 * the visible area to decide on the arrows. CWScrollView prepares a drag on press and settles the
 * content on release. WrapScroll passes each item that the wrap content asks for to its
 * BlockInitialized listeners, while PressButtonScroll moves a bar frame by frame as long as it is
 * held.
 */
#include "ui/scroll_view_components.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/time.h"
#include "engine/ui/grid.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/widget.h"
#include "engine/ui/wrap_content.h"

namespace sky {

void ScrollTuning::VisitFields(eng::FieldVisitor& v) {
  v.Field("setting", setting);
  v.Field("incArrow", incArrow);
  v.Field("descArrow", descArrow);
}

void ScrollTuning::OnEnable() {
  grid = gameObject()->GetComponentInChildren<eng::ui::Grid>(true);
  panel = GetComponent<eng::ui::Panel>();
  scrollView = GetComponent<eng::ui::ScrollView>();
  if (auto* sv = scrollView.get()) {
    progressBar = sv->movement == eng::ui::Movement::Vertical ? sv->verticalScrollBar : sv->horizontalScrollBar;
  }
  // Fallback for a view with no bar for its direction: a bar on this same object.
  if (!progressBar) progressBar = GetComponent<eng::ui::ProgressBar>();
  ApplySetting();
  // The value is read now, just after the setting was applied, and the arrows are judged by it 0.2
  // seconds later, not by the bar's position at that time.
  StartCoroutine(CallUpdateArrow(progressBar ? progressBar->value() : 0.f));
}

void ScrollTuning::ApplySetting() {
  auto* bar = progressBar.get();
  if (!bar) return;
  bar->setValue(setting == ScrollSettings::Start ? 0.f : setting == ScrollSettings::End ? 1.f : 0.5f);
}

eng::Routine ScrollTuning::CallUpdateArrow(float value) {
  co_await eng::Wait(0.2);
  UpdateScrollArrows(value);
}

void ScrollTuning::UpdateScrollArrows(float value) {
  auto* sv = scrollView.get();
  auto* p = panel.get();
  auto show = [](const eng::Handle<eng::GameObject>& h, bool on) {
    if (auto* g = h.get()) g->SetActive(on);
  };
  if (sv) sv->SetEnabled(true);
  float content = 0, view = 0;
  if (sv && p) {
    const eng::Rect b = sv->bounds();
    const bool vertical = sv->movement == eng::ui::Movement::Vertical;
    // Twice the extent of the bounds: the whole size, as measured from the centre.
    content = 2 * (vertical ? b.height * 0.5f : b.width * 0.5f);
    // The soft edge does not count as visible room: a clip height of 400 with softness 10 leaves
    // 390, so content of 395 gets arrows.
    view = vertical ? p->clipSize.y - p->clipSoftness.y : p->clipSize.x - p->clipSoftness.x;
  }
  // Without a scroll view or panel both sizes stay 0, which lands in the branch that hides the
  // arrows.
  if (content > view) {
    if (sv) sv->SetEnabled(true);
    show(incArrow, true);
    show(descArrow, true);
    if (value <= 0.001f)
      show(descArrow, false);
    else if (value >= 0.999f)
      show(incArrow, false);
  } else {
    // Content that fits has nowhere to scroll, so it goes back to its configured place.
    ApplySetting();
    show(incArrow, false);
    show(descArrow, false);
  }
  if (gameObject()->name() == "QuestsScroll") StartCoroutine(ScrollActivate());
}

// Re-enables the view every second, undoing any disabling in between, and ends once the object is
// found inactive after a wait.
eng::Routine ScrollTuning::ScrollActivate() {
  while (gameObject()->activeInHierarchy()) {
    co_await eng::Wait(1);
    if (auto* sv = scrollView.get()) sv->SetEnabled(true);
  }
}

// One flag shared by all views; callers switch the mode by assigning to the returned reference.
bool& CWScrollView::controllerMode() {
  static bool on = false;
  return on;
}

void CWScrollView::Press(bool pressed) {
  if (controllerMode()) return;
  // Raised before the enabled check, so listeners hear presses even on a disabled view, though not
  // in controller mode.
  onPressed.Invoke(pressed);
  if (smoothDragStart && pressed) {
    dragStarted_ = false;
    dragTotal_ = {0, 0};
  }
  if (!enabled() || !gameObject()->activeInHierarchy()) return;
  moving_ = shouldMove();
  if (!moving_) return;
  pressed_ = pressed;
  if (pressed) {
    // Leftover motion from the last drag would otherwise carry the content on under the new press.
    momentum_ = {0, 0};
    DisableSpring();
    const eng::ui::Touch* t = eng::ui::Events::currentTouch();
    const auto* root = gameObject()->GetComponentInParent<eng::ui::Root>();
    const eng::Vec2 screen = t ? t->position : eng::ui::Events::lastTouchPosition();
    const eng::Vec2 ui = root ? root->ScreenToUi(screen) : screen;
    lastPos_ = {ui.x, ui.y, gameObject()->position().z};
    plane_.point = lastPos_;
    plane_.normal = eng::rotateEuler({0, 0, -1}, {0, 0, gameObject()->worldRotationZ()});
    // Whole units keep the content sharp; halves go to the even neighbour.
    if (auto* p = panel()) {
      // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The depth of the position
      // is kept as it is.
      p->clipOffset = {std::nearbyint(p->clipOffset.x), std::nearbyint(p->clipOffset.y)};
      eng::Vec3 lp = gameObject()->localPosition();
      gameObject()->setLocalPosition({std::nearbyint(lp.x), std::nearbyint(lp.y), lp.z});
    }
    // With smoothDragStart a press alone does not count as a drag, so onDragStarted is not raised
    // here.
    if (!smoothDragStart) {
      dragStarted_ = true;
      dragTotal_ = {0, 0};
      onDragStarted.Invoke();
    }
    return;
  }
  if (centerOnChild) return;  // the centring component snaps the content
  if (auto* p = panel(); restrictWithinPanel && p && p->clips())
    RestrictWithinBounds(dragEffect == eng::ui::DragEffect::None, canMoveHorizontally(), canMoveVertically());
  if (dragStarted_) onDragFinished.Invoke();
  dragStarted_ = false;
}

void WrapScroll::VisitFields(eng::FieldVisitor& v) { v.Field("scrollWrap", scrollWrap); }

void WrapScroll::Initialize(eng::GameObject* container, eng::GameObject* itemPref, std::uint8_t blockCount) {
  BlocksCount = blockCount;
  if (container && itemPref)
    for (int i = 0; i < blockCount; ++i) eng::ui::AddChild(container, itemPref);
  if (auto* w = scrollWrap.get())
    w->onInitializeItem = [this](eng::GameObject* item, int, int realIndex) { InitializeBlock(item, realIndex); };
}

// An item that comes up while nobody listens is dropped, not replayed, so listeners must subscribe
// before the list starts filling.
void WrapScroll::InitializeBlock(eng::GameObject* obj, int index) {
  if (BlockInitialized.Empty()) return;
  BlockInitialized.Invoke(this, BlockInitEventArgs{obj, index});
}

void PressButtonScroll::VisitFields(eng::FieldVisitor& v) {
  v.Field("step", step);
  v.Field("progressBar", progressBar);
}

void PressButtonScroll::Update() {
  if (!needScroll) return;
  // Scaled by frame time, so step is the change per second: 0.3 takes the bar from 0 to 1 in about
  // 3.3 seconds at any frame rate. A negative step moves it back.
  if (auto* bar = progressBar.get()) bar->setValue(bar->value() + step * eng::Time::deltaTime());
}

}  // namespace sky
