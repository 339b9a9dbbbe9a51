#include "ui/carousel.h"

#include "engine/tween/tween.h"
#include "engine/ui/sprite.h"

namespace sky {

void CarouselScrollItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("grad", grad);
  v.Field("itemNumber", itemNumber);
}

void CarouselScrollItem::setIsActive(bool v) {
  is_active = v;
  if (!v)
    if (auto* w = GetComponent<eng::ui::Widget>()) w->setAlpha(0.5f);
}

void CarouselScroll::VisitFields(eng::FieldVisitor& v) {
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

void CarouselScroll::OnDisable() {
  itemNumber = 0;
  productionItems.clear();
  pickedItem = nullptr;
}

void CarouselScroll::TweenRowX(float x, float seconds, bool expo) {
  auto* g = gridTransform.get();
  if (!g) return;
  eng::Tweens::Stop(g);
  eng::Vec3 p = g->localPosition();
  p.x = x;
  auto t = eng::Tweens::MoveTo(g, p, seconds, eng::Space::Local);
  if (expo) t.ease(eng::Ease::OutExpo);
}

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
