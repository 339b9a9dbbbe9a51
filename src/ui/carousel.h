#pragma once
// A row of items moved left and right as a carousel: dragged with a finger (circular gestures count
// too), running on with momentum after the release, snapping back past either end, and arrow
// buttons that move one item at a time.
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "engine/ui/events.h"
#include "ui/window.h"

namespace eng::ui {
class Sprite;
class Widget;
}  // namespace eng::ui

namespace sky {

class CarouselScrollItem : public eng::Component {
  SKY_COMPONENT(CarouselScrollItem)
 public:
  float grad = 0;
  int itemNumber = 0;
  eng::Event<CarouselScrollItem*> OnPressEvent;

  bool IsActive() const { return is_active; }
  void setIsActive(bool v);
  virtual void SetActive() {}
  // Raises OnPressEvent with this item.
  void InvokeOnPressEvent() { OnPressEvent(this); }
  virtual void Initialization(const std::string& /*sid*/, int /*level*/) {}
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  bool is_active = true;
};

class CarouselScroll : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(CarouselScroll)
 public:
  float gridStartX = 0;
  bool calculateXOffset = true;
  bool calculateYOffset = true;
  // Layout values of the items' ellipse; the carousel itself does not read them.
  bool canScroll = false;
  float startGrad = 90;
  float ellipseCoefX = 1;
  float ellipseCoefY = 1;
  float distanceBetweenElements = 30;
  float scrollCoef = 1;
  eng::Vec2 nextScrollDistance{15, 15};
  float elementDistance = 0;
  int elementToReturn = 0;
  float alphaStartDistance = 10;
  eng::Vec2 clampGrad{-60, 240};
  int itemCount = 0;
  int itemNumber = 0;
  eng::Vec2 returnGrad{0, 180};
  eng::Handle<eng::GameObject> gridTransform;
  // Drag state; pointer positions are screen pixels with y up.
  eng::Vec3 moveStartPos{}, clickPosition{}, offset{};
  float offsetYmultCoef = 1;
  eng::Vec3 gridOffset{};
  float momentumCoef = 0;
  float momentumStrong = 1;
  bool isMomentum = false;
  eng::Vec3 prevGridPosition{};
  float saveOffsetY = 0;
  bool isRightSide = false;
  eng::Vec3 needTransform{};
  bool holdCarousel = false;
  int par = 0;
  eng::Handle<eng::ui::Sprite> arrowLeft, arrowRight;
  std::vector<CarouselScrollItem*> productionItems;
  CarouselScrollItem* pickedItem = nullptr;
  int pickedItemNumber = 0;
  float prevPosX = 0;
  bool moveRight = true;
  bool moveByClick = false;
  bool IsActive = true;

  void MoveLeft();
  void MoveRight();
  void MoveCarousel();
  void ReturnCarousel();
  void UpdateButton();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;

  // Finger down, drag start and drag on the carousel's object.
  void OnPress(bool pressed) override;
  void OnDragStart() override;
  void OnDrag(eng::Vec2 delta) override;

 private:
  // The pointer of the notification being sent (else the last one), y up.
  static eng::Vec3 PointerPosition();
  eng::Vec3 OffsetTo(eng::Vec3 pointer) const;
  bool PastAnEnd() const;
  int picked() const { return pickedItem ? pickedItem->itemNumber : 0; }
  void Pick(int n);
  void TweenRowX(float x, float seconds, bool expo);
};

// A window that holds a carousel; no behaviour of its own.
class CarouselWindow : public Window {
  SKY_COMPONENT(CarouselWindow)
 public:
  eng::Handle<CarouselScroll> carouseleScroll;
  std::vector<CarouselScrollItem*> prodItemsList;

  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
