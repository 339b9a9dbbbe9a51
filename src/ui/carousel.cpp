/*
 * Moves a row of items by changing the local x of gridTransform. A press and drag set a target
 * that Update eases towards, the release turns the latest movement into momentum, and
 * ReturnCarousel finally tweens the row to the picked item or back from an end. Meanwhile
 * FixedUpdate watches the row's x and changes the picked item as it passes thresholds. The owner
 * has to fill productionItems and keep each item's grad up to date, since the end checks rely on
 * them.
 */
#include "ui/carousel.h"

#include <algorithm>
#include <cmath>

#include "engine/device.h"
#include "engine/input/pointer.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/sprite.h"

namespace sky {

void CarouselScrollItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("grad", grad);
  v.Field("itemNumber", itemNumber);
}

// Only switching off touches the alpha; switching on leaves the widget as it is.
void CarouselScrollItem::setIsActive(bool v) {
  is_active = v;
  if (!v)
    if (auto* w = GetComponent<eng::ui::Widget>()) w->setAlpha(0.5f);
}

void CarouselWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("carouseleScroll", carouseleScroll);
}

void CarouselScroll::VisitFields(eng::FieldVisitor& v) {
  v.Field("calculateXOffset", calculateXOffset);
  v.Field("calculateYOffset", calculateYOffset);
  v.Field("canScroll", canScroll);
  v.Field("startGrad", startGrad);
  v.Field("ellipseCoefX", ellipseCoefX);
  v.Field("ellipseCoefY", ellipseCoefY);
  v.Field("distanceBetweenElements", distanceBetweenElements);
  v.Field("scrollCoef", scrollCoef);
  v.Field("alphaStartDistance", alphaStartDistance);
  v.Field("clampGrad", clampGrad);
  v.Field("offsetYmultCoef", offsetYmultCoef);
  v.Field("momentumStrong", momentumStrong);
  v.Field("nextScrollDistance", nextScrollDistance);
  v.Field("elementDistance", elementDistance);
  v.Field("elementToReturn", elementToReturn);
  v.Field("itemCount", itemCount);
  v.Field("returnGrad", returnGrad);
  v.Field("gridTransform", gridTransform);
  v.Field("arrowLeft", arrowLeft);
  v.Field("arrowRight", arrowRight);
}

void CarouselScroll::Start() {
  if (auto* g = gridTransform.get()) gridStartX = g->localPosition().x;
}

// Flips the vertical axis: on a screen 1000 pixels high, a touch at y 300 becomes 700.
eng::Vec3 CarouselScroll::PointerPosition() {
  const eng::ui::Touch* t = eng::ui::Events::currentTouch();
  const eng::Vec2 p = t ? t->position : eng::ui::Events::lastTouchPosition();
  return {p.x, static_cast<float>(eng::Device::ScreenHeight()) - p.y, 0};
}

// Scales pixels by the screen height, so the same share of the screen moves the row equally at
// each resolution. With scrollCoef 500 and a height of 1000, a drag of 100 pixels gives 50 units.
// The lower bound of 1 prevents a division by zero.
eng::Vec3 CarouselScroll::OffsetTo(eng::Vec3 pointer) const {
  const float h = static_cast<float>(std::max(1, eng::Device::ScreenHeight()));
  eng::Vec3 o = (pointer - clickPosition) * (scrollCoef / h);
  if (!calculateXOffset) o.x = 0;
  o.y = calculateYOffset ? o.y * offsetYmultCoef : 0;
  return o;
}

void CarouselScroll::OnPress(bool pressed) {
  if (!pressed) return;  // the release is read every frame, wherever the finger is
  holdCarousel = true;
  if (auto* g = gridTransform.get()) {
    // The target starts at the row's own position, so holding without dragging keeps it still. The
    // running tween is stopped because it would fight Update over the same position.
    needTransform = g->localPosition();
    eng::Tweens::Stop(g);
  }
  isMomentum = false;
}

void CarouselScroll::OnDragStart() {
  saveOffsetY = 0;
  clickPosition = PointerPosition();
  isRightSide = clickPosition.x >= static_cast<float>(eng::Device::ScreenWidth()) / 2;
  if (auto* g = gridTransform.get()) moveStartPos = g->localPosition();
}

void CarouselScroll::OnDrag(eng::Vec2) {
  const eng::Vec3 pointer = PointerPosition();
  offset = OffsetTo(pointer);
  const bool right = pointer.x >= static_cast<float>(eng::Device::ScreenWidth()) / 2;
  if (right != isRightSide) {
    // Crossing the middle keeps the vertical part gathered so far and measures anew from here.
    saveOffsetY = offset.y - saveOffsetY;
    // Only y is measured anew; x still counts from the start of the drag. Crossing from right to
    // left with a vertical offset of 10 saves 10 and resets the offset to 0, so the row is at
    // start - 10 both before and after, without a jump.
    clickPosition.y = pointer.y;
    offset = OffsetTo(pointer);
    isRightSide = right;
  }
  // Vertical movement counts with opposite signs on the two halves. With positive coefficients,
  // going up on the left and down on the right both push the row right, so a circling finger keeps
  // it moving one way.
  const float x = right ? moveStartPos.x + offset.x - offset.y + saveOffsetY
                        : moveStartPos.x + offset.x + offset.y - saveOffsetY;
  needTransform = {x, 0, 0};
}

bool CarouselScroll::PastAnEnd() const {
  // Nothing to measure without items; the owner has not filled the row yet.
  if (productionItems.empty() || !productionItems.front() || !productionItems.back()) return false;
  // With the default returnGrad of {0, 180}, the row is past its start when the first item's grad
  // drops below 180, and past its end when the last item's rises above 0.
  return productionItems.front()->grad < returnGrad.y || productionItems.back()->grad > returnGrad.x;
}

void CarouselScroll::Update() {
  if (!IsActive) return;
  auto* g = gridTransform.get();
  if (!g) return;
  const float dt = eng::Time::deltaTime();
  if (holdCarousel) {
    eng::Vec3 p = g->localPosition();
    // At 60 frames a second this covers about 15% of the remaining way per frame. The clamp stops
    // overshooting on frames longer than a ninth of a second.
    p.x += (needTransform.x - p.x) * std::clamp(9 * dt, 0.f, 1.f);
    p.z = 0;
    g->setLocalPosition(p);
    const auto& ps = eng::Input::pointers();
    if (!ps.empty() && ps.front().releasedThisFrame) {
      isMomentum = true;
      holdCarousel = false;
      momentumCoef = 1;
      // The release speed is the distance from the last sampled position. The sampling branch
      // below is skipped on this frame because isMomentum is already set.
      gridOffset = (g->localPosition() - prevGridPosition) * momentumStrong;
    }
  }
  if (isMomentum) {
    if (PastAnEnd()) {
      isMomentum = false;
      ReturnCarousel();
      return;
    }
    g->setLocalPosition(g->localPosition() + gridOffset * 0.5f);
    // Each frame takes a twentieth of the speed times momentumCoef, which grows from 1 so that
    // braking gets stronger. A gridOffset of 4 moves the row by 2 and drops to 3.8 on the first
    // frame.
    const float a = std::abs(gridOffset.x) / 20;
    if (gridOffset.x > 0.2f) {
      gridOffset.x -= a * momentumCoef;
      if (gridOffset.x <= 0.4f) {
        isMomentum = false;
        ReturnCarousel();
      }
    } else {
      // Also handles offsets from 0 to 0.2: a release without movement ends here at once and snaps
      // to the picked item.
      gridOffset.x += a * momentumCoef;
      if (gridOffset.x >= -0.4f) {
        isMomentum = false;
        ReturnCarousel();
      }
    }
    momentumCoef += dt;
  } else if (par % 2 == 0) {
    // Sampled on every second frame while there is no momentum, so a release compares positions
    // one or two frames apart.
    prevGridPosition = g->localPosition();
    par = 0;
  }
  ++par;
}

// The item pointers are not owned here. After a disable the owner has to fill the list again
// before the ends can be measured.
void CarouselScroll::OnDisable() {
  itemNumber = 0;
  productionItems.clear();
  pickedItem = nullptr;
}

void CarouselScroll::TweenRowX(float x, float seconds, bool expo) {
  auto* g = gridTransform.get();
  if (!g) return;
  // One tween at a time may drive the row; an earlier one would keep pulling it to its old target.
  eng::Tweens::Stop(g);
  eng::Vec3 p = g->localPosition();
  p.x = x;
  auto t = eng::Tweens::MoveTo(g, p, seconds, eng::Space::Local);
  if (expo) t.ease(eng::Ease::OutExpo);
}

// Past the start the row goes back to gridStartX, otherwise past the end to a position from
// elementToReturn, otherwise to the picked item. With elementDistance 100, picked item 3 rests at
// 100 * (1 - 3) - 10 = -210.
void CarouselScroll::ReturnCarousel() {
  if (auto* g = gridTransform.get()) eng::Tweens::Stop(g);
  const bool haveItems = !productionItems.empty() && productionItems.front() && productionItems.back();
  if (haveItems && productionItems.front()->grad < returnGrad.y)
    TweenRowX(gridStartX, 2, false);
  else if (haveItems && productionItems.back()->grad > returnGrad.x)
    TweenRowX(elementDistance * static_cast<float>(elementToReturn - itemNumber) - 10, 2, false);
  else
    TweenRowX(elementDistance * static_cast<float>(1 - picked()) - 10, 1.5f, true);
  moveByClick = false;
}

void CarouselScroll::MoveCarousel() { TweenRowX(elementDistance * static_cast<float>(1 - picked()) - 10, 1.5f, true); }

// The list is indexed by n, but picked() reads the item's own itemNumber, so each item's number
// must equal its index or the arrows will step wrongly. An index out of range or a null entry
// keeps the current pick.
void CarouselScroll::Pick(int n) {
  if (n < 0 || n >= static_cast<int>(productionItems.size()) || !productionItems[n]) return;
  pickedItem = productionItems[n];
  pickedItemNumber = n;
  UpdateButton();
  pickedItem->SetActive();
}

void CarouselScroll::MoveLeft() {
  const int n = picked();
  if (n - 1 < 0) return;
  if (auto* r = arrowRight.get(); r && r->color().a < 1) r->setColor(eng::Color::white());
  Pick(n - 1);
  MoveCarousel();
  UpdateButton();
}

void CarouselScroll::MoveRight() {
  const int n = picked();
  // With itemCount 10 and elementToReturn 3 the last item reachable by arrow is 8; UpdateButton
  // dims the right arrow at the same limit.
  if (itemCount - elementToReturn + 1 < n + 1) return;
  if (auto* l = arrowLeft.get(); l && l->color().a < 1) l->setColor(eng::Color::white());
  Pick(n + 1);
  MoveCarousel();
  UpdateButton();
}

void CarouselScroll::UpdateButton() {
  const int n = picked();
  const eng::Color dim{1, 1, 1, 127 / 255.f};
  if (auto* l = arrowLeft.get()) l->setColor(n != 0 ? eng::Color::white() : dim);
  if (auto* r = arrowRight.get()) r->setColor(n < itemCount - elementToReturn + 1 ? eng::Color::white() : dim);
}

void CarouselScroll::FixedUpdate() {
  auto* g = gridTransform.get();
  if (!g || !pickedItem) return;
  const float x = g->localPosition().x;
  const int n = picked();
  // moveRight means that x is falling. The first step after a turn only flips the flag, and
  // picking resumes with the next one. With elementDistance 100, item 2 picked and both distances
  // 15, x at or below -115 picks item 3 and x above -25 picks item 1.
  if (x < prevPosX) {
    if (moveRight) {
      if (x <= elementDistance * static_cast<float>(1 - n) - nextScrollDistance.x && n + 1 <= itemCount - 1) Pick(n + 1);
    } else {
      moveRight = true;
    }
  } else if (x > prevPosX) {
    if (moveRight) {
      moveRight = false;
    } else if (x > elementDistance * static_cast<float>(2 - n) - nextScrollDistance.y - 10 && n - 1 >= 0) {
      Pick(n - 1);
    }
  }
  prevPosX = x;
}

}  // namespace sky
