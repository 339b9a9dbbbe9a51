/*
 * Runs the product bubble through its countdown, its ready state and its payment. Initialization
 * sets the times and either completes at once or starts Check, which counts leftTime down and ends
 * in CompleteProduct. The collider is on while the bubble is shown and off while it is hidden, and
 * SetVisible relies on that. A tap goes to the owning unit through Clicked, while Collect pays the
 * stock and starts the flight.
 */
#include "farming/feed_sample.h"

#include <cmath>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "production/material_sample.h"
#include "quests/quest_manager.h"
#include "stock/stock.h"
#include "ui/hud_text.h"
#include "ui/sprite_renderer.h"
#include "ui/top_panel.h"
#include "units/unit.h"

namespace sky {

void FeedSample::OnFirstFrame() {
  Cloud::OnFirstFrame();
  // The token test keeps a repeated first frame from subscribing twice; OnDestroy zeroes the token
  // again.
  if (!syncToken_) syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void FeedSample::OnDestroy() {
  Cloud::OnDestroy();
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
}

Unit* FeedSample::Owner() const {
  eng::GameObject* parent = gameObject()->parent();
  if (!parent) return nullptr;
  if (Unit* u = parent->GetComponent<Unit>()) return u;
  // The unit may sit on a sibling object, so the search widens to everything under the parent.
  return parent->GetComponentInChildren<Unit>();
}

void FeedSample::SetCollider(bool on) {
  if (auto* c = GetComponentInChildren<eng::Collider>(true)) c->SetEnabled(on);
}

bool FeedSample::colliderOn() const {
  auto* c = GetComponentInChildren<eng::Collider>(true);
  // Without a collider the countdown stands in: the bubble counts as tappable once leftTime is
  // below 1.
  return c ? c->enabled() : ready();
}

void FeedSample::Initialization(int start, int finish) {
  startTime = start;
  finishTime = finish;
  if (eng::GameObject* bg = background.get())
    if (SpriteRenderer* s = bg->GetComponent<SpriteRenderer>(); s && stage.size() > 1) s->sprite = stage[1];
  if (SpriteRenderer* s = GetComponent<SpriteRenderer>()) {
    MaterialSpriteManager* m = MaterialSpriteManager::instance();
    const SpriteAsset* a = m ? m->GetSprite(sid) : nullptr;
    s->sprite = a ? a->WorldName() : std::to_string(sid);
  }
  // With start 1000, finish 1060 and the clock at 1030, allTime is 60 and leftTime 30. At 1060 or
  // later leftTime is below 1 and the bubble is ready without a countdown.
  allTime = static_cast<float>(finish - start);
  time = 0;
  leftTime = finish - Unit::Now();
  startProduct = true;
  if (leftTime < 1) {
    CompleteProduct();
    return;
  }
  SetCollider(false);
  ShowHideMaterial(false);
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
}

eng::Routine FeedSample::Check() {
  // leftTime is read afresh on each pass, so a correction by RefreshTime lengthens or shortens the
  // wait already running.
  while (leftTime >= 1) {
    co_await eng::Wait(1);
    --leftTime;
  }
  CompleteProduct();
}

void FeedSample::CompleteProduct() {
  // Must come before ShowHideMaterial(true), which returns early while leftTime is 1 or more.
  leftTime = 0;
  // Ends a countdown still running when completion comes from elsewhere, so that it cannot
  // complete the bubble a second time.
  StopCoroutine("Check");
  SetCollider(true);
  if (eng::GameObject* bg = background.get()) bg->SetActive(false);
  if (eng::ParticleEmitter* p = partycles.get()) {
    p->gameObject()->SetActive(true);
    p->emission = true;
  }
  ShowHideMaterial(true);
  StopCoroutine("PuchPosition");
  StartCoroutine(PuchPosition(), "PuchPosition");
}

void FeedSample::ShowHideMaterial(bool show) {
  if (leftTime >= 1 && show) return;  // a bubble in production stays hidden
  SetCollider(show);
  if (eng::GameObject* bg = background.get())
    if (auto* s = bg->GetComponent<SpriteRenderer>()) s->SetEnabled(show);
  if (auto* s = GetComponent<SpriteRenderer>()) s->SetEnabled(show);
}

void FeedSample::SetVisible(bool isVisible) {
  // A bubble in production has its collider off, so general show and hide calls pass it by.
  if (colliderOn()) Cloud::SetVisible(isVisible);
}

void FeedSample::RefreshTime() {
  leftTime = finishTime - Unit::Now();
  if (leftTime >= 0) allTime = static_cast<float>(finishTime - startTime);
}

void FeedSample::Resize(float scale) { Cloud::Resize(scale * 0.9f); }

void FeedSample::MouseUp() {
  App* app = App::instance();
  if (app && app->replaceMode) return;
  Cloud::MouseUp();
  Unit* unit = Owner();
  if (!unit) return;
  // Set before Clicked, because the unit's tap handling reads pickedUnit to tell what was tapped.
  if (app) app->pickedUnit = unit->gameObject();
  unit->Clicked();
}

void FeedSample::Collect() {
  SetCollider(false);
  int order = 0;
  if (auto* s = GetComponent<SpriteRenderer>()) order = s->order;
  HUDText::CreateTextUnparent("+" + std::to_string(count), order, {}, gameObject(), true);
  bool placed = false;
  Stock::instance()->Add(sid, count, placed, true);
  // placed starts false and is filled in by Add; unless it turns true there is no quest report, no
  // Collect on the unit and no flight.
  if (!placed) return;
  Unit* unit = Owner();
  if (unit) QuestManager::instance()->CheckAction(unit->type, "storage", std::to_string(sid), count);
  if (unit) unit->Collect(false);
  const eng::Vec3 p = gameObject()->localPosition();
  eng::Tweens::MoveTo(gameObject(), {p.x, p.y + 0.75f, p.z}, 0.5f, eng::Space::Local).ease(eng::Ease::OutElastic).owner(this);
  if (auto* ps = GetComponentInChildren<eng::ParticleEmitter>(true)) ps->emission = false;
  StartCoroutine(StartTween(), "StartTween");
}

eng::Routine FeedSample::StartTween() { return FlyToCounter(this, sid, point, path, itemScale); }

void FeedSample::FlyAway() { FlyAwaySideways(this, point, path); }

void FeedSample::VisitFields(eng::FieldVisitor& v) {
  Cloud::VisitFields(v);
  v.Field("stage", stage);
  v.Field("sid", sid);
  v.Field("count", count);
  v.Field("background", background);
}

}  // namespace sky
