/*
 * Counts a crop's remaining seconds down in a coroutine, draws them as the bar's share and
 * switches to the finished look at zero. Initialization works the time left out of the finish time
 * and either starts Check or, for a growth already over, goes straight to CompleteProduct. Between
 * syncs leftTime is merely decremented, so each server time sync sets it anew from finishTime.
 * Taps and the size factor depend on the Unit found on the parent object.
 */
#include "farming/field_tile_sample.h"

#include <algorithm>
#include <random>

#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/engine.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "engine/tween/tween.h"
#include "ui/progress_bar.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"

namespace sky {

namespace {
Unit* ownerOf(eng::GameObject* bubble) {
  eng::GameObject* parent = bubble ? bubble->parent() : nullptr;
  return parent ? parent->GetComponent<Unit>() : nullptr;
}
}  // namespace

void FieldTileSample::OnFirstFrame() {
  Cloud::OnFirstFrame();
  // The token check keeps a second call from subscribing twice. The handler captures this, so
  // OnDestroy has to remove it.
  if (!syncToken_) syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void FieldTileSample::OnDestroy() {
  Cloud::OnDestroy();
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
}

float FieldTileSample::Progress(int left, float all) {
  // A growth of no length would divide by zero below. Otherwise 30 seconds left of 120 give 1 -
  // 30/120 = 0.75.
  if (all <= 0) return 1.f;
  return std::clamp(1.f - static_cast<float>(left) / all, 0.f, 1.f);
}

void FieldTileSample::Initialization(int sid, int start, int finish) {
  materialSid = sid;
  if (ProgressBar* bar = progressBar.get()) bar->SwitchBar(true);
  if (SpriteRenderer* s = GetComponent<SpriteRenderer>()) {
    MaterialSpriteManager* m = MaterialSpriteManager::instance();
    const SpriteAsset* a = m ? m->GetSprite(sid) : nullptr;
    s->sprite = a ? a->WorldName() : std::to_string(sid);
  }
  startTime = start;
  finishTime = finish;
  allTime = static_cast<float>(finish - start);
  leftTime = finish - Unit::Now();
  // A countdown left from an earlier call would decrement the same leftTime and run the bar at
  // double speed.
  StopCoroutine("Check");
  if (leftTime < 1) {
    CompleteProduct();
    return;
  }
  SetProgress(Progress(leftTime, allTime));
  StartCoroutine(Check(), "Check");
}

eng::Routine FieldTileSample::Check() {
  // RefreshTime may rewrite leftTime during the wait; a sync that puts it below 1 ends the growth
  // at the next tick.
  while (leftTime >= 1) {
    co_await eng::Wait(1);
    --leftTime;
    SetProgress(Progress(leftTime, allTime));
  }
  CompleteProduct();
}

void FieldTileSample::CompleteProduct() {
  leftTime = 0;
  StopCoroutine("Check");
  if (ProgressBar* bar = progressBar.get()) bar->SwitchBar(false);
  if (eng::ParticleEmitter* p = partycles.get()) p->gameObject()->SetActive(true);
  StopCoroutine("PuchPosition");
  StartCoroutine(PuchPosition(), "PuchPosition");
}

void FieldTileSample::SetProgress(float progress) {
  if (ProgressBar* bar = progressBar.get()) bar->SetProgress(std::clamp(progress, 0.f, 1.f));
}

void FieldTileSample::RefreshTime() {
  leftTime = finishTime - Unit::Now();
  // A negative time leaves the bar alone, since Check completes the growth when it next wakes.
  if (leftTime >= 0) SetProgress(Progress(leftTime, allTime));
}

void FieldTileSample::Collect() { eng::Destroy(gameObject()); }

void FieldTileSample::MouseUp() {
  if (Unit* unit = ownerOf(gameObject())) unit->Clicked();
}

void FieldTileSample::Resize(float scale) {
  Unit* unit = ownerOf(gameObject());
  Cloud::Resize(unit && unit->type == "fplant" ? scale * 0.9f : scale * 1.1f);
}

void FieldTileSample::SetVisible(bool isVisible) {
  if (auto* s = GetComponent<SpriteRenderer>()) s->SetEnabled(isVisible);
}

void FieldTileSample::SwitchVisible(bool enabled) { SetVisible(enabled); }

void FieldTileSample::ShowHideMaterial(bool show) {
  auto* s = GetComponent<SpriteRenderer>();
  if (s && s->enabled()) s->SetEnabled(show);
}

void FieldTileSample::turnOnOff(bool turn) {
  auto* s = GetComponent<SpriteRenderer>();
  if (s && s->enabled()) s->SetEnabled(turn);
  if (auto* c = GetComponentInChildren<eng::SphereCollider>(true)) c->SetEnabled(turn);
  if (eng::ParticleEmitter* p = partycles.get()) p->gameObject()->SetActive(turn);
}

void FieldTileSample::FlyAway() {
  // The end point moves 3 further out on its own side, and x = 0 counts as left: the default {0,
  // 3, 0} becomes {-3, 3, 0}. The middle point is random between start and end, so flights differ.
  point.x += point.x > 0 ? 3.f : -3.f;
  const eng::Vec3 p = gameObject()->localPosition();
  static std::mt19937 rng{std::random_device{}()};
  auto between = [](float a, float b) { return a + (b - a) * std::uniform_real_distribution<float>(0, 1)(rng); };
  path = {p, {between(p.x, point.x), between(p.y, point.y), p.z}, point};
  eng::Tweens::MovePath(gameObject(), path, 1.f, eng::Space::Local).owner(this);
  // The delay equals the one second of the tween, so the bubble goes as it arrives.
  eng::Destroy(gameObject(), 1.0);
}

void FieldTileSample::VisitFields(eng::FieldVisitor& v) {
  Cloud::VisitFields(v);
  v.Field("progressBar", progressBar);
  v.Field("point", point);
}

}  // namespace sky
