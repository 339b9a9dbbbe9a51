/*
 * Shows the amount each time the stock reports gems spent. The manager subscribes in Start, and
 * for each report it looks for the pressed button, takes a finished element from freeElements or
 * builds one, and starts it. The element falls, fades and, after lifeTime, hands itself back
 * through the function the manager gave it. The pool thus grows only as far as spends overlap.
 */
#include "stock/hard_spend_visual_manager.h"

#include "core/templates_manager.h"
#include "engine/camera.h"
#include "engine/input/pointer.h"
#include "engine/physics/colliders.h"
#include "engine/particles/particles.h"
#include "engine/physics/physics.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "ui/tabs.h"
#include "stock/stock.h"
#include "ui/top_panel.h"

namespace sky {

void HardSpendElement::VisitFields(eng::FieldVisitor& v) {
  v.Field("countText", countText);
  v.Field("gemSprite", gemSprite);
  v.Field("particle", particle);
  v.Field("alphas", alphas);
  v.Field("lifeTime", lifeTime);
}

void HardSpendElement::Awake() {
  // The gem is the item's own picture unless the template drew one.
  if (eng::ui::Sprite* gem = gemSprite.get(); gem && gem->spriteName().empty())
    UI2DSpriteSetter::Instance().SetSpriteByID(gem, std::to_string(Stock::GEMS));
}

void HardSpendElement::Visual(int count) {
  gameObject()->SetActive(true);
  if (auto* l = countText.get()) l->setText("-" + std::to_string(count));
  // Read at the moment of showing, so GetButtonPos has to run before this call.
  const eng::Vec3 at = HardSpendVisualManager::lastTouchPosition + eng::Vec3{0, 0.2f, 0};
  gameObject()->setPosition(at);
  eng::Tweens::MoveTo(gameObject(), {at.x, -99, 0}, lifeTime).owner(this);
  if (eng::ParticleEmitter* p = particle.get()) p->Play();
  for (eng::ui::TweenAlpha* fade : alphas) {
    if (!fade) continue;
    // A pooled element's fades stand at their end from the last run; without the rewind it would
    // come back already faded.
    fade->ResetToBeginning();
    fade->PlayForward();
  }
  StartCoroutine(Life(), "Life");
}

eng::Routine HardSpendElement::Life() {
  co_await eng::Wait(lifeTime);
  FreeElement();
}

// An element that was given no function simply stays out of any pool.
void HardSpendElement::FreeElement() {
  if (freeFunction_) freeFunction_(this);
}

void HardSpendVisualManager::VisitFields(eng::FieldVisitor& v) { v.Field("hardSpenVisualGO", hardSpenVisualGO); }

void HardSpendVisualManager::Start() {
  // The handler captures this, so the subscription must not outlive the manager; OnDestroy removes
  // it by the token.
  spendToken_ = Stock::OnHardSpend().Add({this, "VisualHardSpend"}, [this](int n) { VisualHardSpend(n); });
}

void HardSpendVisualManager::OnDestroy() {
  // Zero means Start never subscribed, and there is nothing to remove.
  if (spendToken_) Stock::OnHardSpend().Remove(spendToken_);
  spendToken_ = 0;
}

HardSpendElement* HardSpendVisualManager::CreateElement() {
  TopPanel* top = TopPanel::instance();
  eng::GameObject* parent = top ? top->gameObject() : gameObject();
  eng::GameObject* go = hardSpenVisualGO.empty() ? nullptr : TemplatesManager::Create(hardSpenVisualGO, parent);
  HardSpendElement* e = go ? go->GetComponent<HardSpendElement>() : nullptr;
  if (!e) {
    // Without a template: the amount alone, fading out over the element's life.
    if (go) eng::Destroy(go);
    go = eng::GameObject::Create("HardSpendElement", parent);
    auto* l = go->AddComponent<eng::ui::Label>();
    l->SetDimensions(160, 48);
    l->setFontSize(34);
    l->setColor({1, 0.35f, 0.6f, 1});
    l->setDepth(120);
    e = go->AddComponent<HardSpendElement>();
    e->countText = l;
    auto* fade = go->AddComponent<eng::ui::TweenAlpha>();
    fade->from = 1;
    fade->to = 0;
    fade->duration = e->lifeTime;
    // Kept still until Visual plays it, so the fade starts with the showing and not with the
    // building of the element.
    fade->SetEnabled(false);
    e->alphas.push_back(fade);
  }
  // Templated and plain elements alike return to the pool only through this function.
  e->SetActionMethod([this](HardSpendElement* el) { FreeElement(el); });
  return e;
}

void HardSpendVisualManager::VisualHardSpend(int count) {
  GetButtonPos();
  while (!freeElements.empty() && !freeElements.front()) freeElements.pop_front();
  // Two spends within 1.5 s find the first element still in use, so a second one is built; later
  // spends reuse both. Handles whose element is gone were dropped just above.
  if (freeElements.empty()) freeElements.emplace_back(CreateElement());
  HardSpendElement* e = freeElements.front().get();
  freeElements.pop_front();
  e->Visual(count);
}

void HardSpendVisualManager::FreeElement(HardSpendElement* element) { freeElements.emplace_back(element); }

// Any early exit or miss leaves lastTouchPosition as it was, so the amount then appears at the
// button found last, or at the origin if there was none yet.
void HardSpendVisualManager::GetButtonPos() {
  const auto& pointers = eng::Input::pointers();
  if (pointers.empty()) return;
  const eng::Camera* ui = nullptr;
  // With several interface cameras the last one listed is used.
  for (const eng::Camera* c : eng::FindObjectsOfType<eng::Camera>())
    if (c->isUI) ui = c;
  if (!ui) return;
  for (const eng::RaycastHit& hit : eng::Physics::RaycastAll(*ui, pointers.front().position)) {
    if (!hit.gameObject || !hit.gameObject->GetComponent<eng::ui::Button>()) continue;
    const auto* box = dynamic_cast<const eng::BoxCollider*>(hit.collider);
    // A width of exactly 250 still counts as a button. Hits on other collider shapes are passed
    // over, and the search goes on to the next hit.
    if (!box || box->size.x > kMaxButtonWidth) continue;
    lastTouchPosition = box->gameObject()->position();
    return;
  }
}

}  // namespace sky
