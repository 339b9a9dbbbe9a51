/*
 * Carries a hero card from press through drag to release, and lets a stand take over the hero's
 * picture. OnPress raises the card, OnDrag shifts a target point, Update eases the item towards
 * that point, and Release passes the object under the finger to OnDragDropRelease, which picks the
 * hero, opens the shop or just lets the card slide home. Picks and returns are both reported to
 * the window, which then rechecks its go button. Raise sets isHold, isUp and arrowEnabled
 * together, but isUp has to outlast the other two, because the depth shift is undone only while it
 * is set.
 */
#include "workers/instance_hero.h"

#include <algorithm>
#include <cmath>

#include "core/app.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "production/production_ui.h"
#include "save/user_controller.h"
#include "ui/window.h"
#include "units/unit.h"
#include "workers/instance_window.h"

namespace sky {

using namespace production_ui;

namespace {

void setWhite(eng::ui::Sprite* s, float alpha) {
  if (s) s->setColor({1, 1, 1, alpha});
}

// Adds the same amount to each widget found, so their order among themselves stays and a second
// call with the opposite sign restores the depths.
void shiftDepth(eng::GameObject* go, int by) {
  if (!go) return;
  for (eng::ui::Widget* w : go->GetComponentsInChildren<eng::ui::Widget>(true)) w->setDepth(w->depth() + by);
}

eng::GameObject* pickedHouse() {
  App* app = App::instance();
  return app ? app->pickedUnit.get() : nullptr;
}

}  // namespace

// ---- The card ----

void InstanceHero::VisitFields(eng::FieldVisitor& v) {
  v.Field("heroSprite", heroSprite);
  v.Field("backSprite", backSprite);
  v.Field("lockObj", lockObj);
  v.Field("itemObject", itemObject);
  v.Field("disableElements", disableElements);
  v.Field("arrow", arrow);
  v.Field("arrowTarget", arrowTarget);
  v.Field("lookArrowTarget", lookArrowTarget);
  v.Field("heroSpriteName", heroSpriteName);
  v.Field("sid", sid);
}

InstanceWindow* InstanceHero::window() const { return GetComponentInParent<InstanceWindow>(); }

// Brings the card back to rest and rereads ownership from the user controller at each enabling. A
// decor card is left as Initialization made it. Without a controller the hero counts as not owned
// and already picked, so a tap cannot place it.
void InstanceHero::OnEnable() {
  if (isDecor) return;
  SetShown(arrow.get(), false);
  isHold = isUp = arrowEnabled = false;
  for (eng::GameObject* g : disableElements) SetShown(g, true);
  const UserController* uc = UserController::instance();
  isPersBuyed = uc && uc->CheckCharacter(sid);
  SetShown(lockObj.get(), !isPersBuyed);
  isPicked = !uc || uc->CheckBusy(sid);
  if (backSprite) backSprite->setSpriteName("SimpleQuestBacking");
}

// Turns the card into decor, which OnEnable, OnPress and OnClick then ignore. The look changes
// only for the sids in the table: 162 moves the hero sprite inside the card to (4, 0.5), while 292
// moves the whole card to (-0.4, 8.9).
void InstanceHero::Initialization(int sid_) {
  sid = sid_;
  isDecor = true;
  struct Look {
    int sid;
    const char* sprite;
    bool movesCard;
    eng::Vec3 at;
  };
  static constexpr Look kLooks[] = {
      {162, "Prince", false, {4, 0.5f, 0}},
      {163, "Pe", false, {-0.8f, -0.4f, 0}},
      {292, "InstStompyIco", true, {-0.4f, 8.9f, 0}},
      {532, "InstEngyIco", true, {4, 1, 0}},
  };
  for (const Look& l : kLooks) {
    if (l.sid != sid) continue;
    if (heroSprite) heroSprite->setSpriteName(l.sprite);
    if (l.movesCard)
      gameObject()->setLocalPosition(l.at);
    else if (heroSprite)
      heroSprite->gameObject()->setLocalPosition(l.at);
  }
}

void InstanceHero::OnPress(bool pressed) {
  if (isDecor) return;
  if (!isPersBuyed) {
    MoveNotBoughtPers(pressed);
    return;
  }
  // A picked hero cannot be lifted again, but a release still gets past this line, so a hold that
  // has begun can end.
  if (isPicked && pressed) return;
  // The release of a press that was turned down arrives here with isHold false and does nothing.
  if (!pressed) {
    if (isHold) Release();
    return;
  }
  OnPressEvent(pressed);
  Raise(pressed);
}

// Works like OnPress but without the isPicked test, since this card can only lead to the shop and
// never reaches a stand.
void InstanceHero::MoveNotBoughtPers(bool down) {
  if (!down) {
    if (isHold) Release();
    return;
  }
  OnPressEvent(down);
  Raise(down);
}

void InstanceHero::Raise(bool down) {
  if (!down) return;
  eng::GameObject* item = itemObject.get();
  isHold = arrowEnabled = isUp = true;
  arrowParked_ = false;
  SetShown(arrow.get(), true);
  for (eng::GameObject* g : disableElements) SetShown(g, false);
  if (!item) return;
  // The target starts at the item's present place and is then moved halfway to the finger. The gap
  // is divided by the parent's scale to get local units: a finger 100 to the right under a scale
  // of 0.5 gives 100 / 0.5 / 2 = 100. With a zero scale the target stays where the item is.
  needTransform = item->localPosition();
  const auto* root = GetComponentInParent<eng::ui::Root>();
  if (const eng::ui::Touch* t = eng::ui::Events::currentTouch(); t && root) {
    const eng::Vec2 finger = root->ScreenToUi(t->position);
    const eng::Vec3 scale = item->parent() ? item->parent()->lossyScale() : eng::Vec3{1, 1, 1};
    const eng::Vec3 at = item->position();
    if (scale.x != 0 && scale.y != 0) {
      needTransform.x += (finger.x - at.x) / scale.x / 2;
      needTransform.y += (finger.y - at.y) / scale.y / 2;
    }
  }
  // Lifts the item above its neighbours; OnDragDropRelease takes the same amount off again.
  shiftDepth(item, kRaisedDepth);
  eng::Tweens::PunchPosition(item, {0, 0.1f, 0}, 0.5f, eng::Space::Local);
}

void InstanceHero::OnDrag(eng::Vec2 delta) {
  if (isUp) OnDragDropMove(delta);
}

// Moves only the target, which Update then follows. The factor turns screen pixels into UI units:
// at 1.5, a drag of 10 pixels shifts the target by 15.
void InstanceHero::OnDragDropMove(eng::Vec2 delta) {
  const auto* root = GetComponentInParent<eng::ui::Root>();
  const float k = root ? root->pixelSizeAdjustment() : 1;
  needTransform.x += delta.x * k;
  needTransform.y += delta.y * k;
}

void InstanceHero::Release() {
  eng::GameObject* item = itemObject.get();
  if (isUp && item) {
    // The punch started by Raise may still be running, and would compete with the move home if it
    // were not stopped first.
    eng::Tweens::Stop(item);
    eng::Tweens::MoveTo(item, {0, 0, 0}, 0.5f, eng::Space::Local);
  }
  const eng::ui::Touch* t = eng::ui::Events::currentTouch();
  eng::GameObject* under = t ? eng::ui::Events::PickObject(t->position) : nullptr;
  // With isHold down, Update no longer pulls the item towards needTransform while the tween takes
  // it home.
  isHold = arrowEnabled = false;
  SetShown(arrow.get(), false);
  OnDragDropRelease(under);
}

void InstanceHero::OnDragDropRelease(eng::GameObject* surface) {
  if (isUp) shiftDepth(itemObject.get(), -kRaisedDepth);
  isUp = false;
  for (eng::GameObject* g : disableElements) SetShown(g, true);
  const bool onDropArea = surface && surface->CompareTag(kDropTag);
  if (!isPersBuyed) {
    SetShown(lockObj.get(), true);
    if (!onDropArea) return;
    if (InstanceWindow* w = window()) w->CloseWindow();
    if (App* app = App::instance()) app->GoToShop(std::to_string(sid));
    return;
  }
  SetShown(lockObj.get(), false);
  // The name of the surface tells the window where the hero was dropped; a tap has no surface and
  // passes kDropTag instead.
  if (onDropArea) PickHero(surface->name());
}

void InstanceHero::OnClick() {
  if (isDecor) return;
  window_services::PlaySound(kTapSound);
  if (isPersBuyed && !isPicked) PickHero(kDropTag);
}

// Hides the card through alpha, so its object stays active. An owned card is lifted or tapped only
// while isPicked is false, so the toggle marks it taken and a click that follows a drop does not
// pick it again.
void InstanceHero::PickHero(const std::string& name) {
  setWhite(heroSprite, 0);
  setWhite(backSprite, 0);
  isPicked = !isPicked;
  if (InstanceWindow* w = window()) {
    w->PickPersonage(this, name);
    w->CheckGoButton();
  }
}

void InstanceHero::ReturnHero() {
  setWhite(heroSprite, 1);
  setWhite(backSprite, 1);
  const UserController* uc = UserController::instance();
  // Asked anew rather than cleared, so a hero who is busy elsewhere stays blocked after leaving
  // the stand.
  isPicked = !uc || uc->CheckBusy(sid);
  if (InstanceWindow* w = window()) {
    w->RemovePersonage(sid);
    w->CheckGoButton();
  }
}

// The direction from center to position in degrees, counterclockwise from the x axis. Both the y
// difference and the factor are negated, which cancels out: center (0, 0) and position (1, 1) give
// atan2(-1, 1), or -45 degrees, and so 45.
float InstanceHero::GetAngle(eng::Vec3 center, eng::Vec3 position) {
  return -57.295776f * std::atan2(center.y - position.y, position.x - center.x);
}

void InstanceHero::FollowArrow() {
  eng::GameObject* a = arrow.get();
  eng::GameObject* from = arrowTarget.get();
  eng::GameObject* look = lookArrowTarget.get();
  if (!a || !from || !look) return;
  const eng::Vec3 mid = (from->position() + look->position()) * 0.5f;
  const eng::Vec3 target = look->position();
  // Distances in the card's own units, so the park zone does not depend on the screen.
  const eng::Vec3 scale = a->parent() ? a->parent()->lossyScale() : eng::Vec3{1, 1, 1};
  const float dx = scale.x != 0 ? std::abs(mid.x - target.x) / scale.x : 0;
  const float dy = scale.y != 0 ? std::abs(mid.y - target.y) / scale.y : 0;
  // The distances run from the midpoint, so they are half the gap between the two targets: a gap
  // of 0.4 card units gives 0.2 and parks the arrow.
  if (dx <= 0.25f && dy <= 0.25f) {
    a->setLocalPosition({0, 170, 0});
    a->setLocalEulerAngles({0, 0, 90});
    // The house is punched once on entering the park zone, not on each frame spent in it; leaving
    // the zone or raising the card anew arms it again.
    if (!arrowParked_)
      if (eng::GameObject* house = pickedHouse())
        eng::Tweens::PunchScale(house, {0, -0.2f, 0}, 1).ease(eng::Ease::OutElastic);
    arrowParked_ = true;
    return;
  }
  arrowParked_ = false;
  a->setPosition(mid);
  a->setLocalEulerAngles({0, 0, GetAngle(look->position(), from->position())});
}

void InstanceHero::Update() {
  if (arrowEnabled) FollowArrow();
  eng::GameObject* item = itemObject.get();
  if (isHold && isUp && item) {
    const eng::Vec3 at = item->localPosition();
    // The share of the remaining way covered in this frame: at 60 frames a second it is 9 / 60 =
    // 0.15. The cap stops a frame longer than a ninth of a second from overshooting the target.
    const float k = std::min(1.f, 9 * eng::Time::deltaTime());
    item->setLocalPosition({eng::lerp(at.x, needTransform.x, k), eng::lerp(at.y, needTransform.y, k), 0});
  }
}

// ---- The stand ----

void InstanceHeroStand::VisitFields(eng::FieldVisitor& v) { v.Field("sprite", sprite); }

void InstanceHeroStand::Awake() {
  if (!sprite) sprite = GetComponent<eng::ui::Sprite>();
}

void InstanceHeroStand::Start() {
  if (eng::GameObject* p = gameObject()->parent()) standName = p->name();
}

void InstanceHeroStand::SetHero(InstanceHero* hero) {
  isFree = false;
  // Another hero already here goes back to its card first; setting the same hero again must not
  // return it.
  if (InstanceHero* old = instanceHero.get(); old && old != hero) old->ReturnHero();
  instanceHero = hero;
  if (auto* c = GetComponent<eng::ui::WidgetCollider>()) c->SetEnabled(true);
  if (!sprite || !hero) return;
  setWhite(sprite, 1);
  sprite->setSpriteName(hero->heroSpriteName);
  sprite->MakePixelPerfect();
  // Scales the picture to the fixed height and keeps its proportions: 200 by 300 becomes 120 by
  // 180. The height test avoids a division by zero.
  const eng::Vec2 size = sprite->nativeSize();
  if (size.y > 0) {
    sprite->setWidth(size.x * kHeroHeight / size.y);
    sprite->setHeight(kHeroHeight);
  }
}

void InstanceHeroStand::Refresh() {
  if (eng::GameObject* p = gameObject()->parent(); p && !p->activeSelf()) p->SetActive(true);
  if (InstanceHero* hero = instanceHero.get()) {
    // Emptied before ReturnHero, which calls into the window, so that code run from there no
    // longer finds the hero on this stand.
    instanceHero = {};
    hero->ReturnHero();
  }
  isFree = true;
  // An empty stand takes no taps until SetHero enables the collider again.
  if (auto* c = GetComponent<eng::ui::WidgetCollider>()) c->SetEnabled(false);
  setWhite(sprite, 0);
}

}  // namespace sky
