/*
 * Builds reward icons for the interface and moves them to their counters. Create, Copy and
 * AtElement only prepare an icon; it moves once boom is started, which bounces it, waits and then
 * calls Fly. Fly heads for the counter, or hands over to FlyAway when the interface is hidden.
 * Either flight replaces the path in move_ and destroys the icon when its own path completes.
 */
#include "stock/collected_item.h"

#include <string>

#include "core/sound_manager.h"
#include "core/templates_manager.h"
#include "engine/templates.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "save/user_controller.h"
#include "stock/stock_widgets.h"
#include "ui/interface_manager.h"
#include "ui/top_panel.h"

namespace sky {

namespace {

constexpr const char* kFlySound = "9_SoundsFX_Map_Sound_4_SoundsFX_Map_Sound_4";
// The powder barrels of a treasure island fly to the island's own counter.
constexpr float kBarrelTargetX = -99.3f;
constexpr int kRewardDepth = 76;

// Without an InterfaceManager the interface counts as shown.
bool interfaceHidden() {
  const InterfaceManager* hud = InterfaceManager::instance();
  return hud && hud->isHide;
}

void playFly() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySingle(kFlySound);
}

}  // namespace

void CollectedItem::VisitFields(eng::FieldVisitor& v) {
  Cloud::VisitFields(v);
  v.Field("shine", shine);
  v.Field("sid", sid);
  v.Field("achievement", achievement);
  v.Field("tweenModWidth", tweenModWidth);
  v.Field("tweenModHeights", tweenModHeights);
}

CollectedItem* CollectedItem::Create(int sid, eng::GameObject* parent) {
  if (!parent)
    if (TopPanel* top = TopPanel::instance()) parent = top->gameObject();
  eng::GameObject* go = nullptr;
  if (TemplatesManager* tm = TemplatesManager::instance(); tm && !tm->buyedItem.empty())
    go = TemplatesManager::Create(tm->buyedItem, parent);
  if (!go) {
    go = eng::GameObject::Create("CollectedItem", parent);
    go->setLayer(5);
    // ShowPicture draws into the Sprite on this same object, so the plain icon needs one.
    go->AddComponent<eng::ui::Sprite>()->setDepth(76);
  }
  auto* icon = go->GetComponent<CollectedItem>();
  if (!icon) icon = go->AddComponent<CollectedItem>();
  icon->sid = sid;
  return icon;
}

CollectedItem* CollectedItem::Copy(eng::GameObject* tmpl, int sid, eng::GameObject* parent) {
  eng::GameObject* go = tmpl ? eng::Instantiate(tmpl, parent) : nullptr;
  if (!go) return Create(sid, parent);
  // Shows the copy even if the template object itself is switched off.
  go->SetActive(true);
  auto* icon = go->GetComponent<CollectedItem>();
  if (!icon) icon = go->AddComponent<CollectedItem>();
  icon->sid = sid;
  return icon;
}

CollectedItem* CollectedItem::AtElement(int sid, eng::GameObject* source) {
  CollectedItem* icon = Create(sid, source);
  eng::GameObject* go = icon->gameObject();
  if (source) go->setPosition(source->position());
  // Set while the icon is still under source, so it is 1.6 times the source's own scale. The move
  // to the top panel below keeps the size on screen: under a source scaled to 0.5 the icon shows
  // at 0.8.
  go->setLocalScale({1.6f, 1.6f, 1.6f});
  if (const TopPanel* top = TopPanel::instance()) go->SetParent(top->gameObject(), true);
  if (auto* w = go->GetComponent<eng::ui::Widget>()) w->setDepth(kRewardDepth);
  icon->achievement = true;
  if (eng::GameObject* shine = icon->shine.get()) shine->SetActive(true);
  return icon;
}

void CollectedItem::ShowPicture(float box) {
  ShowItemPicture(gameObject()->GetComponent<eng::ui::Sprite>(), std::to_string(sid), box, box);
}

// Without a top panel the target is the origin.
void CollectedItem::TakeTarget() {
  const TopPanel* top = TopPanel::instance();
  const eng::Vec3 p = top ? top->GetPosition(sid) : eng::Vec3{};
  point = {p.x, p.y};
}

int CollectedItem::Side() {
  if (direction == 1 || direction == -1) return direction;
  return IconUniform(0, 1) < 0.5f ? -1 : 1;
}

// The bounces and the wait run side by side, and the flight starts after firstWaiting whether or
// not the bounces are over. The two hops last 0.8 s, so a wait of 0.5 s cuts the second one short.
// When top is false the icon starts from local y -200.
eng::Routine CollectedItem::boom(bool top, eng::Vec3, float firstWaiting, int leftRight) {
  ShowPicture(75);
  initPos = gameObject()->position();
  TakeTarget();
  SubscribeOnInterface();
  // Has to come before Bounce, whose first stage reads it through Side.
  direction = leftRight;
  if (!top) {
    eng::Vec3 p = gameObject()->localPosition();
    p.y = -200;
    gameObject()->setLocalPosition(p);
  }
  Bounce(0);
  co_await eng::Wait(firstWaiting);
  // FlyAway may have run during the wait. Fly would then kill the departing path and send the icon
  // back to its counter.
  if (!isFliedAway) Fly();
}

void CollectedItem::Bounce(int stage) {
  eng::GameObject* go = gameObject();
  const eng::Vec3 p = go->localPosition();
  const float w = tweenModWidth, h = tweenModHeights;
  if (stage == 0) {
    posXAdd = Side();
    const float a = IconUniform(0.25f, 0.75f), b = IconUniform(1, 2), s = float(posXAdd);
    // With the default 80 and 50, s = 1, a = 0.5 and b = 1.5, the hop peaks at (40, 75) from its
    // start and lands at (80, 0).
    move_ = eng::Tweens::MovePath(go, {p, p + eng::Vec3{w * s * a, h * b, 0}, p + eng::Vec3{2 * w * s * a, 0, 0}},
                                  kBounceTime, eng::Space::Local, eng::PathType::Linear)
                .ease(eng::Ease::Linear)
                .owner(this)
                .onComplete([this] { Bounce(1); });
  } else if (stage == 1) {
    // With no forced side the second hop keeps the side drawn for the first, so the icon carries
    // on in one direction.
    posXAdd = direction == 1 || direction == -1 ? direction : posXAdd;
    const float c = IconUniform(0.25f, 0.75f), d = IconUniform(0.05f, 0.35f), e = IconUniform(-0.95f, -0.25f),
                s = float(posXAdd);
    eng::Tweens::PunchScale(go, {0, 0.2f, 0}, 1.f).owner(this);
    move_ = eng::Tweens::MovePath(go, {p, p + eng::Vec3{w * s * c, h * d, 0}, p + eng::Vec3{1.333f * w * s * c, h * e, 0}},
                                  kBounceTime, eng::Space::Local, eng::PathType::Linear)
                .ease(eng::Ease::Linear)
                .owner(this)
                .onComplete([this] { Bounce(2); });
  } else {
    eng::Tweens::PunchScale(go, {0, -0.2f, 0}, 1.f).owner(this);
    eng::Tweens::PunchPosition(go, {0, -0.01f, 0}, 1.f, eng::Space::Local).owner(this);
  }
}

// Works in world space, like the targets and both flight tweens. The middle point is drawn between
// the icon and the target on each axis, so icons leaving the same place spread out.
void CollectedItem::BuildPath() {
  const eng::Vec3 p = gameObject()->position();
  path = {p, eng::Vec3{IconUniform(p.x, point.x), IconUniform(p.y, point.y), 0}, eng::Vec3{point.x, point.y, 0}};
}

void CollectedItem::Fly() {
  ShowPicture(50);
  initPos = gameObject()->position();
  // Read afresh, as boom took its target before the wait.
  TakeTarget();
  if (interfaceHidden()) {
    FlyAway();
    return;
  }
  SubscribeOnInterface();
  const UserController* user = UserController::instance();
  // Only x is replaced; the height remains the one the top panel gave.
  if (user && user->isTreasureIsland == 1 && (sid == 786 || sid == 787 || sid == 788)) point.x = kBarrelTargetX;
  BuildPath();
  playFly();
  move_.Kill();
  eng::Tweens::ScaleTo(gameObject(), {0.8f, 0.8f, 0.8f}, kFlightTime).owner(this);
  // If FlyAway replaces this path on the way, it brings its own destroy, so the icon still goes.
  move_ = eng::Tweens::MovePath(gameObject(), {path.begin(), path.end()}, kFlightTime, eng::Space::World)
              .ease(eng::Ease::InCubic)
              .owner(this)
              .onComplete([this] { eng::Destroy(gameObject()); });
}

void CollectedItem::FlyAway() {
  // Once gone it stays gone: a later switch-off must not push it further.
  if (isFliedAway) return;
  isFliedAway = true;
  const TopPanel* top = TopPanel::instance();
  const float panelX = top ? top->gameObject()->position().x : 0;
  // Moves the target one world unit away from the panel's middle. With the panel at 0, a target at
  // 0.4 goes to 1.4 and one at exactly 0 goes to -1.
  point.x += point.x > panelX ? 1.f : -1.f;
  BuildPath();
  playFly();
  move_.Kill();
  move_ = eng::Tweens::MovePath(gameObject(), {path.begin(), path.end()}, kFlightTime, eng::Space::World)
              .ease(eng::Ease::OutCubic)
              .owner(this)
              .onComplete([this] { eng::Destroy(gameObject()); });
}

}  // namespace sky
