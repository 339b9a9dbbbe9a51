/*
 * Shows goods entering a unit, one icon after another. Either Initialization method puts this
 * object under the unit, lets TakeUnit copy the goods and hide the unit's bubble, and starts the
 * matching coroutine. The coroutine spawns an icon for each map entry, then releases the bubble
 * and destroys the object. Disabling or destroying it early releases the bubble too, and released_
 * makes sure that happens once.
 */
#include "stock/falling_product.h"

#include "core/material_sprite_manager.h"
#include "engine/tween/tween.h"
#include "input/replace.h"
#include "ui/cloud.h"
#include "ui/hud_text.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"

namespace sky {

namespace {

// Seconds. Three falling items take 0.2 + 3 * 0.7 + 0.5 = 2.8 s in all; the askance effect has no
// first wait.
constexpr double kFirstWait = 0.2;
constexpr double kBetweenItems = 0.7;
constexpr double kTail = 0.5;

// A unit without a sprite gives an empty rectangle, so the goods then start at the fixed offsets
// alone.
eng::Rect spriteBounds(eng::GameObject* unit) {
  const auto* r = unit ? unit->GetComponent<SpriteRenderer>() : nullptr;
  return r ? r->bounds : eng::Rect{0, 0, 0, 0};
}

}  // namespace

void FallingProduct::TakeUnit(const std::map<int, int>& data, eng::GameObject* unit) {
  parent = unit;
  // A copy, because the coroutines go on reading it between waits, long after the caller has
  // returned. The sorting order below must also be known before CreateIcon runs.
  prodData = data;
  const auto* r = unit ? unit->GetComponent<SpriteRenderer>() : nullptr;
  sortingOrder = r ? r->order : 0;
  const auto* replace = unit ? unit->GetComponent<Replace>() : nullptr;
  sortingLayerName = replace ? replace->oldSortingLayerName : std::string("Default");
  // The unit's bubble stays hidden while the goods go in.
  bubble_ = nullptr;
  if (unit)
    for (eng::GameObject* child : unit->children())
      if (auto* c = child->GetComponent<Cloud>()) {
        // Only the first Cloud child is taken. released_ drops to false here and nowhere else, so
        // a unit without a bubble leaves ReleaseBubble with nothing to do.
        bubble_ = c;
        c->SetVisible(false);
        c->BlockCloud(true);
        released_ = false;
        break;
      }
}

void FallingProduct::InitializationFalling(const std::map<int, int>& data, eng::GameObject* unit) {
  eng::GameObject* go = gameObject();
  go->SetParent(unit, false);
  go->setLocalEulerAngles({});
  // Bounds are in world units already (a sprite's pixels times 0.01).
  go->setLocalPosition({0, spriteBounds(unit).height * 0.85f + 1.f, 0});
  // A unit flipped by a negative x scale would show the "-N" text backwards. A second flip cancels
  // it: -1 * -1 = 1.
  const bool mirrored = unit && unit->localScale().x < 0;
  go->setLocalScale({mirrored ? -1.f : 1.f, 1, 1});
  go->setName("FallingProd");
  TakeUnit(data, unit);
  StartCoroutine(EffectFall(), "EffectFall");
}

void FallingProduct::InitializationAskance(const std::map<int, int>& data, eng::GameObject* unit) {
  eng::GameObject* go = gameObject();
  go->SetParent(unit, false);
  const eng::Rect b = spriteBounds(unit);
  // For a sprite 2 wide and 2 high this is (1.85, 1.55), up and to the right of the unit. The path
  // below ends (-2.5, -1.1) from there, at (-0.65, 0.45).
  go->setLocalPosition({b.width * 0.5f + 0.85f, b.height * 0.5f + 0.55f, 0});
  go->setLocalScale({1, 1, 1});
  go->setName("FallingProdAskance");
  // These points are relative to this object, the icons' parent, and begin at zero, where
  // CreateIcon puts each icon.
  askancePath = {eng::Vec3{0, 0, 0}, {-1, -0.17f, 0}, {-1.55f, -0.33f, 0}, {-2, -0.6f, 0}, {-2.3f, -0.8f, 0}, {-2.5f, -1.1f, 0}};
  TakeUnit(data, unit);
  StartCoroutine(EffectAskance(), "EffectAskance");
}

eng::GameObject* FallingProduct::CreateIcon(int itemSid, eng::Vec3 scale) {
  auto* icon = eng::GameObject::Create(std::to_string(itemSid), gameObject());
  icon->setLocalPosition({});
  icon->setLocalScale(scale);
  icon->setLocalEulerAngles({});
  icon->setTag("Cloud");
  auto* r = icon->AddComponent<SpriteRenderer>();
  if (auto* m = MaterialSpriteManager::instance()) {
    if (!m->defaultSpriteMaterial.empty()) r->material = m->defaultSpriteMaterial;
    if (const auto* s = m->GetSprite(itemSid)) r->sprite = s->WorldName();
  }
  r->bounds = {-0.5f, -0.5f, 1, 1};
  r->sortingLayerName = kLayer;
  // Lifts the icon above its unit within the layer: a unit at order 120 gets icons at 3120.
  r->order = sortingOrder + kOrderAbove;
  return icon;
}

eng::Routine FallingProduct::EffectFall() {
  co_await eng::Wait(kFirstWait);
  for (const auto& [itemSid, count] : prodData) {
    eng::GameObject* icon = CreateIcon(itemSid, {0.55f, 0.55f, 1});
    HUDText::CreateText("-" + std::to_string(count), sortingOrder, icon);
    const eng::Vec3 p = icon->localPosition();
    eng::Tweens::MoveTo(icon, {p.x, -1, p.z}, 1.2f, eng::Space::Local).ease(eng::Ease::InOutSine);
    eng::Tweens::ColorTo(icon, {1, 1, 1, 0}, 1.5f).owner(icon);
    // An icon lives longer than the 0.7 s gap, so the next one appears while this one is still
    // falling.
    eng::Destroy(icon, 1.5);
    co_await eng::Wait(kBetweenItems);
  }
  ReleaseBubble();
  // The last icon is a child and goes with this object, 0.7 + 0.5 = 1.2 s after it appeared, which
  // is the length of its fall.
  eng::Destroy(gameObject(), kTail);
}

eng::Routine FallingProduct::EffectAskance() {
  sortingLayerName = kLayer;
  for (const auto& [itemSid, count] : prodData) {
    eng::GameObject* icon = CreateIcon(itemSid, {0.7f, 0.7f, 1});
    icon->setLocalEulerAngles({-20, 0, 0});
    auto* textGo = eng::GameObject::Create("Text", icon);
    textGo->setLocalPosition({0.6f, 0.2f, 0});
    textGo->setLocalScale({1, 1, 1});
    // The text leaves the icon but stays where it stands, so it doesn't grow or slide with the
    // icon and can drop straight down. It therefore needs its own tweens and its own Destroy.
    textGo->SetParent(nullptr, true);
    textGo->setLocalEulerAngles({-20, 0, 0});
    auto* t = textGo->AddComponent<TextMesh>();
    t->text = "-" + std::to_string(count);
    t->characterSize = 0.04f;
    t->fontSize = 140;
    if (auto* m = MaterialSpriteManager::instance()) t->font = m->mainFont;
    t->sortingLayerName = kLayer;
    t->sortingOrder = sortingOrder + kOrderAbove;
    eng::Tweens::ScaleTo(icon, icon->localScale(), 0.4f).from(eng::Vec3{0, 0, 0}).ease(eng::Ease::OutElastic);
    eng::Tweens::MovePath(icon, {askancePath.begin(), askancePath.end()}, 0.8f, eng::Space::Local)
        .from(askancePath[0])
        .ease(eng::Ease::InOutSine);
    eng::Tweens::ColorTo(icon, {1, 1, 1, 0}, 0.8f).ease(eng::Ease::InCubic);
    const eng::Vec3 tp = textGo->localPosition();
    eng::Tweens::MoveTo(textGo, {tp.x, tp.y - 1, tp.z}, 1.2f, eng::Space::Local).ease(eng::Ease::InOutSine);
    eng::Tweens::ColorTo(textGo, {1, 1, 1, 0}, 1.5f).ease(eng::Ease::InOutSine);
    eng::Destroy(icon, 1.2);
    eng::Destroy(textGo, 1.2);
    co_await eng::Wait(kBetweenItems);
  }
  ReleaseBubble();
  eng::Destroy(gameObject(), kTail);
}

// Safe to repeat: the flag is raised first, and a bubble that has since gone is skipped. The block
// is lifted in any case, but while a window is holding clouds back the bubble stays hidden.
void FallingProduct::ReleaseBubble() {
  if (released_) return;
  released_ = true;
  Cloud* c = bubble_.get();
  if (!c) return;
  c->BlockCloud(false);
  const WindowManager* wm = WindowManager::instance();
  if (!(wm && wm->blockCloudWinOpen)) c->SetVisible(true);
}

void FallingProduct::OnDisable() {
  // Deactivated with its unit: the effect ends, and the bubble it hid comes back.
  ReleaseBubble();
  eng::Destroy(gameObject());
}

// Covers an object destroyed before its coroutine reached the release.
void FallingProduct::OnDestroy() { ReleaseBubble(); }

}  // namespace sky
