/*
 * Makes short-lived texts that drift, fade and destroy themselves, in the world and on the
 * interface. World texts are built on createTextMesh, and the interface ones on addLossLabel,
 * which finds or makes a label. Most movement is handed to tweens paired with a delayed Destroy;
 * the text pinned to the camera is moved frame by frame by the fly routine instead. Returned
 * objects are therefore temporary, and code that waits holds handles and tests them again after
 * each wait.
 */
#include "ui/hud_text.h"

#include "core/material_sprite_manager.h"
#include "core/serializable.h"
#include "engine/camera.h"
#include "engine/templates.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "ui/font_text.h"
#include "ui/top_panel.h"
#include "ui/sprite_renderer.h"

namespace sky {

// One handle shared by all callers. While it refers to a live object, addLossLabel clones that
// object; once it is empty the label comes from a resource.
eng::Handle<eng::GameObject>& HUDText::lossLabelTemplate() {
  static eng::Handle<eng::GameObject> h;
  return h;
}

TextMesh* HUDText::createTextMesh(int sortingOrder, eng::GameObject* parent) {
  auto* go = eng::GameObject::Create("Text", parent);
  // A parent flipped in x would show the text as a mirror image. Giving the child -1 as well
  // cancels it: -1 times -1 is 1.
  const bool mirrored = parent && parent->localScale().x < 0;
  go->setLocalScale({mirrored ? -1.f : 1.f, 1, 1});
  go->setLocalEulerAngles({});
  auto* t = go->AddComponent<TextMesh>();
  t->characterSize = 0.04f;
  t->color = FontText::instance().color;
  t->fontSize = FontText::instance().fontSize;
  if (auto* m = MaterialSpriteManager::instance()) {
    t->font = m->mainFont;
    t->material = m->mainFont;
  }
  t->sortingLayerName = "UnderAll";
  // The offset puts the text in front of whatever uses the caller's own order, so an order of 10
  // becomes 15.
  t->sortingOrder = sortingOrder + 5;
  return t;
}

eng::GameObject* HUDText::CreateText(const std::string& text, int sortingOrder, eng::GameObject* parent) {
  auto* t = createTextMesh(sortingOrder, parent);
  t->text = text;
  t->gameObject()->setLocalPosition({0.6f, 0.2f, 0});
  return t->gameObject();
}

// The offset is added while the text is still a child, so it is measured in the parent's space.
// The text is then detached, keeps its place in the world and no longer follows the parent.
eng::GameObject* HUDText::CreateTextUnparent(const std::string& text, int sortingOrder, eng::Vec3 localOffset,
                                             eng::GameObject* parent, bool moveUp) {
  auto* go = CreateText(text, sortingOrder, parent);
  go->setLocalPosition(go->localPosition() + localOffset);
  go->SetParent(nullptr, true);
  eng::Vec3 s = go->localScale();
  // createTextMesh looks at the direct parent alone, so a flip higher up can still leave a
  // negative x after detaching.
  if (s.x < 0) s.x = -s.x;
  go->setLocalScale(s);
  // Read after detaching, so the goal is a world position: from y = 2 the text moves to 2.5, or to
  // 1.5 when moveUp is false. The object is destroyed as the move ends, so the returned pointer is
  // good for about 1.2 seconds.
  const eng::Vec3 p = go->position();
  eng::Tweens::MoveTo(go, {p.x, p.y + (moveUp ? 0.5f : -0.5f), p.z}, 1.2f).ease(eng::Ease::InOutSine);
  eng::Tweens::ColorTo(go, {1, 1, 1, 0}, 1.5f).ease(eng::Ease::InOutSine);
  eng::Destroy(go, 1.2);
  return go;
}

void HUDText::SetTextParams(eng::GameObject* text, eng::Color color, float characterSize) {
  auto* t = text ? text->GetComponent<TextMesh>() : nullptr;
  if (!t) return;
  t->color = color;
  t->characterSize = characterSize;
}

// Anchoring the text at its left edge makes it grow away from the icon, whatever its length. The
// icon is a child, so it moves and dies with the text. Its fade starts at this call, so attach it
// right after creating the text to keep the two in step.
void HUDText::AttachSprite(eng::GameObject* text, int spriteSid, eng::Vec3 spriteScale) {
  auto* t = text ? text->GetComponent<TextMesh>() : nullptr;
  if (!t) return;
  t->anchor = TextAnchor::MiddleLeft;
  auto* go = eng::GameObject::Create("Sprite", text);
  go->setLocalPosition({-0.16f, 0.06f, 0});
  go->setLocalEulerAngles({});
  go->setLocalScale(spriteScale);
  auto* r = go->AddComponent<SpriteRenderer>();
  if (auto* m = MaterialSpriteManager::instance()) {
    if (!m->defaultSpriteMaterial.empty()) r->material = m->defaultSpriteMaterial;
    if (const auto* s = m->GetSprite(spriteSid)) r->sprite = s->WorldName();
  }
  r->sortingLayerName = "UnderAll";
  r->order = 32000;
  eng::Tweens::ColorTo(go, {1, 1, 1, 0}, 1.5f, false).ease(eng::Ease::InOutSine);
}

// As a child of the camera the text keeps its place on screen while the view moves. Without a main
// camera it has no parent and viewportPos is not used.
eng::GameObject* HUDText::PutTextOnScreenFly(const std::string& text, eng::Vec3 viewportPos, float waitTime) {
  auto* cam = eng::Camera::main();
  auto* t = createTextMesh(99, cam ? cam->gameObject() : nullptr);
  t->text = text;
  auto* go = t->gameObject();
  if (cam) go->setPosition(cam->ViewportToWorldPoint(viewportPos));
  // These functions have no component of their own to run a routine on, so the text carries an
  // empty one.
  auto* holder = go->AddComponent<EmptyComponent>();
  holder->StartCoroutine(fly(eng::Handle<eng::GameObject>(go), waitTime));
  return go;
}

// After the wait the text rises one local unit a second for two seconds. Alpha drops by a third
// each second, so an opaque text ends near 0.33 and is then destroyed. The mesh pointer is used
// only after the handle has shown that the text still exists.
eng::Routine HUDText::fly(eng::Handle<eng::GameObject> text, float waitTime) {
  co_await eng::Wait(waitTime);
  if (!text) co_return;
  auto* mesh = text->GetComponent<TextMesh>();
  eng::Color c = mesh ? mesh->color : eng::Color::white();
  float elapsed = 0;
  while (elapsed < 2.f && text) {
    co_await eng::NextFrame();
    if (!text) co_return;
    const float dt = eng::Time::deltaTime();
    elapsed += dt;
    eng::Vec3 p = text->localPosition();
    p.y += dt;
    text->setLocalPosition(p);
    c.a -= dt / 3.f;
    if (mesh) mesh->color = c;
  }
  if (text) eng::Destroy(text.get());
}

namespace {
// Tries the shared template, then the resource named by the top panel or the default one, then a
// bare child. A label component is added if the object has none, so callers can use the result
// directly.
eng::ui::Label* addLossLabel(eng::GameObject* parent) {
  eng::GameObject* go = nullptr;
  if (HUDText::lossLabelTemplate()) {
    go = eng::ui::AddChild(parent, HUDText::lossLabelTemplate().get());
  } else {
    const TopPanel* top = TopPanel::instance();
    go = eng::InstantiateResource(top && !top->rubiesLoss.empty() ? top->rubiesLoss : HUDText::kLossLabelTemplate, parent);
    if (go) go->setLocalPosition({0, 0, 0});
  }
  if (!go) go = eng::ui::AddChild(parent, "LossLabel");
  auto* l = go->GetComponent<eng::ui::Label>();
  if (!l) {
    l = go->AddComponent<eng::ui::Label>();
    l->setOverflow(eng::ui::Label::Overflow::ResizeFreely);
  }
  return l;
}
}  // namespace

eng::GameObject* HUDText::PutTextOnGUIFly(const std::string& text, eng::GameObject* parent, eng::Vec3 posOnRoot) {
  if (!parent) return nullptr;
  auto* l = addLossLabel(parent);
  auto* go = l->gameObject();
  l->setText(text);
  go->setLocalScale({1, 1, 1});
  go->setPosition(posOnRoot + eng::Vec3{0.4f, 0, 0});
  // The tween works in local coordinates, so the local position is read back after the world one
  // is set. From a local y of 100 the label sinks to 30 in two seconds; the destroy at 2.5 lets
  // both tweens finish.
  const eng::Vec3 lp = go->localPosition();
  eng::ui::TweenPosition::Begin(go, 2, {lp.x, lp.y - 70, 0});
  eng::Color to = l->color();
  to.a = 0;
  eng::ui::TweenColor::Begin(go, 2, to);
  eng::Destroy(go, 2.5);
  return go;
}

// Text and parent are taken by value because the routine outlives the call that started it. The
// parent may vanish during the wait, and then nothing is made. Unlike PutTextOnGUIFly, the label
// rises, starts exactly at posOnRoot and is forced to plain white without an effect.
eng::Routine HUDText::PutTextOnGUIFlyUp(std::string text, eng::Handle<eng::GameObject> parent, eng::Vec3 posOnRoot,
                                        float waitTime) {
  co_await eng::Wait(waitTime);
  if (!parent) co_return;
  auto* l = addLossLabel(parent.get());
  auto* go = l->gameObject();
  l->setText(text);
  l->setColor(eng::Color::white());
  l->setEffectStyle(eng::ui::Label::Effect::None);
  go->setLocalScale({1, 1, 1});
  go->setPosition(posOnRoot);
  const eng::Vec3 lp = go->localPosition();
  eng::ui::TweenPosition::Begin(go, 2, {lp.x, lp.y + 70, 0});
  eng::ui::TweenColor::Begin(go, 2, {1, 1, 1, 0});
  eng::Destroy(go, 2.5);
}

}  // namespace sky
