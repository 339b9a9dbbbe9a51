/*
 * Runs a product bubble from growing to collected. Initialization takes the start and finish times
 * and either completes the product at once or starts Check, which counts leftTime down by the
 * second and ends in CompleteProduct. A server time sync corrects leftTime through RefreshTime in
 * the meantime. Once leftTime is below 1, MouseUp moves the goods to the stock and hands the
 * bubble to FlyToCounter, except for energy, which drops as icons. The flight writes point and
 * path into the bubble, and FlyAway starts from those values.
 */
#include "production/material_sample.h"

#include <cmath>

#include <algorithm>
#include <random>

#include "core/material_sprite_manager.h"
#include "core/random.h"
#include "core/sound_manager.h"
#include "core/templates_manager.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "input/replace.h"
#include "stock/treasures.h"
#include "ui/top_panel.h"
#include "engine/tween/tween.h"
#include "core/unix_time.h"
#include "quests/quest_manager.h"
#include "stock/item_ids.h"
#include "stock/stock.h"
#include "ui/hud_text.h"
#include "ui/progress_bar.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"

namespace sky {

namespace {
using items::kEnergy;
}

std::vector<eng::Vec3> FlightPath(eng::Vec3 from, eng::Vec3 to, float less) {
  // uniform_real_distribution needs its lower bound first, and a flight can go either way along an
  // axis, so the bounds are sorted. From x 4 to x 1 with LESS 1, the middle point's x is picked
  // between 0 and 4.
  auto between = [](float a, float b) {
    return std::uniform_real_distribution<float>(std::min(a, b), std::max(a, b))(Rng());
  };
  return {from, {between(from.x, to.x - less), between(from.y, to.y - less), from.z}, to};
}

eng::Routine FlyToCounter(Cloud* bubble, int sid, eng::Vec3& point, std::vector<eng::Vec3>& path,
                          eng::Vec3& itemScale) {
  eng::GameObject* go = bubble->gameObject();
  bubble->StopResizing();
  bubble->SubscribeOnInterface();
  // A puff where the bubble was; it and the bubble then draw under everything else.
  SpriteRenderer* look = go->GetComponent<SpriteRenderer>();
  TemplatesManager* tm = TemplatesManager::instance();
  if (eng::GameObject* puff = tm && tm->particlesTemplates.size() > 2
                                  ? TemplatesManager::Create(tm->particlesTemplates[2], go)
                                  : nullptr) {
    puff->setLocalPosition({0, 0, 0});
    for (eng::ParticleEmitter* p : puff->GetComponentsInChildren<eng::ParticleEmitter>(true)) {
      p->sortingLayer = look ? look->sortingLayerName : p->sortingLayer;
      p->sortingOrder = (look ? look->order : 0) - 5;
    }
  }
  for (eng::ParticleEmitter* p : go->GetComponentsInChildren<eng::ParticleEmitter>(true)) p->sortingLayer = "UnderAll";
  if (look) look->sortingLayerName = "UnderAll";
  // MouseUp's bounce also lasts 0.5 s and moves the bubble in its unit's local space, so the wait
  // lets it run out before the camera becomes the parent.
  co_await eng::Wait(0.5);
  eng::Camera* cam = eng::Camera::main();
  if (!cam) {
    eng::Destroy(go);  // nowhere to fly
    co_return;
  }
  eng::GameObject* camGo = cam->gameObject();
  // The point of the island plane under the item's counter, where the bubble ends.
  if (TopPanel* top = TopPanel::instance()) {
    const eng::Vec3 screen = top->GetPixelPosition(sid);
    if (auto hit = eng::Physics::Raycast(*cam, {screen.x, screen.y}, eng::kInfinity,
                                         eng::LayerMask::GetMask({"World"})))
      point = hit->point;
  }
  // The flight goes with the camera, in its space.
  go->SetParent(camGo, true);
  // A throwaway object converts POINT from world to camera space: it is placed in the world,
  // reparented with its place kept, and its local position is read back for the local tween below.
  eng::GameObject* scratch = eng::GameObject::Create("FlightTarget");
  scratch->setPosition(point);
  scratch->SetParent(camGo, true);
  point = scratch->localPosition();
  eng::Destroy(scratch);
  itemScale = eng::Vec3{1, 1, 1} * MaterialSample::FlightScale(std::fabs(camGo->localPosition().z));
  path = FlightPath(go->localPosition(), point, 1);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySingle("9_SoundsFX_Map_Sound_4_SoundsFX_Map_Sound_4");
  // path[0] is where the bubble already stands, so only the middle point and the end are passed.
  // The scaling is set for 4 s but the bubble goes after 2, so it leaves partway through the size
  // change.
  eng::Tweens::MovePath(go, {path[1], path[2]}, 2, eng::Space::Local).owner(bubble);
  eng::Tweens::ScaleTo(go, itemScale, 4).owner(bubble);
  eng::Destroy(go, 2.0);
}

void FlyAwaySideways(Cloud* bubble, eng::Vec3& point, std::vector<eng::Vec3>& path) {
  eng::GameObject* go = bubble->gameObject();
  // Moves the end 3 units further out on the side it is on: x 2 becomes 5, -2 becomes -5 and 0
  // becomes -3. POINT must already be in the bubble's local space, as FlyToCounter leaves it.
  point.x += point.x > 0 ? 3.f : -3.f;
  path = FlightPath(go->localPosition(), point, 0);
  eng::Tweens::MovePath(go, {path[1], path[2]}, 1, eng::Space::Local).owner(bubble);
}

void MaterialSample::OnFirstFrame() {
  Cloud::OnFirstFrame();
  // Initialization may have subscribed first, so a token already held means no second
  // subscription. OnDestroy removes it because the handler captures this.
  if (!syncToken_) syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void MaterialSample::OnDestroy() {
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
  Cloud::OnDestroy();
}

void MaterialSample::SetCollider(bool on) {
  if (auto* c = GetComponentInChildren<eng::Collider>(true)) c->SetEnabled(on);
  if (auto* c = GetComponentInChildren<eng::BoxCollider2D>(true)) c->SetEnabled(on);
}

bool MaterialSample::tappable() const {
  if (auto* c = GetComponentInChildren<eng::Collider>(true)) return c->enabled();
  if (auto* c = GetComponentInChildren<eng::BoxCollider2D>(true)) return c->enabled();
  return ready();
}

void MaterialSample::Initialization(int start, int finish) {
  if (!syncToken_) syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
  if (progressBar) progressBar->SwitchBar(true);
  needCollect = true;
  if (eng::GameObject* bg = background.get()) {
    bg->SetActive(sid != kEnergy);
    if (SpriteRenderer* s = bg->GetComponent<SpriteRenderer>(); s && stage.size() > 1) s->sprite = stage[1];
  }
  if (SpriteRenderer* s = GetComponent<SpriteRenderer>()) {
    MaterialSpriteManager* m = MaterialSpriteManager::instance();
    const SpriteAsset* a = m ? m->GetSprite(sid) : nullptr;
    s->sprite = a ? a->WorldName() : std::to_string(sid);
  }
  time = 0;
  startTime = start;
  finishTime = finish;
  allTime = static_cast<float>(finish - start);
  leftTime = finish - Unit::Now();
  if (leftTime < 1) {
    CompleteProduct();
    return;
  }
  SetCollider(false);
  // A repeated Initialization must stop the earlier countdown, or two of them would each take
  // seconds off leftTime.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
}

eng::Routine MaterialSample::Check() {
  while (leftTime >= 1) {
    co_await eng::Wait(1);
    --leftTime;
    // With start 100, finish 160 and now 130, leftTime begins at 30 and allTime is 60; one second
    // later the bar stands at 1 - 29/60, about 0.52. A zero span counts as full, which avoids
    // dividing by zero.
    SetProgress(allTime > 0 ? 1.f - static_cast<float>(leftTime) / allTime : 1.f);
  }
  CompleteProduct();
}

void MaterialSample::CompleteProduct() {
  leftTime = 0;
  Unit* owner = gameObject()->parent() ? gameObject()->parent()->GetComponent<Unit>() : nullptr;
  // A tree or bush collects with the hand, not with a tap on the bubble.
  SetCollider(!(owner && owner->type == "fplant"));
  if (progressBar) progressBar->SwitchBar(false);
  if (background) background->SetActive(false);
  if (partycles) partycles->gameObject()->SetActive(true);
  StopCoroutine("Check");
  StopCoroutine("PuchPosition");
  StartCoroutine(PuchPosition(), "PuchPosition");
}

void MaterialSample::SetProgress(float progress) {
  if (progressBar) progressBar->SetProgress(std::clamp(progress, 0.f, 1.f));
}

// Recomputes leftTime from the clock, which takes out any drift of Check's one-second steps. It
// does not complete the product itself: a running Check sees the low value after its next step and
// does so. A negative leftTime leaves the bar as it is.
void MaterialSample::RefreshTime() {
  leftTime = finishTime - Unit::Now();
  if (leftTime >= 0) SetProgress(allTime > 0 ? 1.f - static_cast<float>(leftTime) / allTime : 1.f);
}

void MaterialSample::ShowHideMaterial(bool show) {
  if (eng::GameObject* bg = background.get())
    if (auto* s = bg->GetComponent<SpriteRenderer>()) s->SetEnabled(show);
  if (auto* s = GetComponent<SpriteRenderer>()) s->SetEnabled(show);
}

void MaterialSample::SetVisible(bool isVisible) {
  // Energy switched off by turnOnOff stays hidden when asked to show; hiding still goes through.
  if (sid == kEnergy && !turnOn && isVisible) return;
  Cloud::SetVisible(isVisible);
}

void MaterialSample::turnOnOff(bool turn) {
  if (auto* s = GetComponentInChildren<SpriteRenderer>(true)) s->SetEnabled(turn);
  if (auto* c = GetComponentInChildren<eng::SphereCollider>(true)) c->SetEnabled(turn);
  if (partycles) partycles->gameObject()->SetActive(turn);
  turnOn = turn;
}

void MaterialSample::Resize(float scale) {
  Unit* owner = gameObject()->parent() ? gameObject()->parent()->GetComponent<Unit>() : nullptr;
  SelfResize(sid == kEnergy || (owner && owner->type == "fplant") ? scale * 0.9f : scale);
}

void MaterialSample::SelfResize(float scale) {
  // The fixed factors multiply to about 0.574, so SCALE 1 gives 0.574, or about 0.746 when
  // elements need scaling up. The sign of x is kept separately so that a mirrored bubble stays
  // mirrored.
  const float final = (App::isNeedScaleElements() ? 1.3f : 1.f) * scale * 0.75f * 0.9f * 0.85f;
  const float sx = gameObject()->localScale().x < 0 ? -1.f : 1.f;
  eng::Tweens::ScaleTo(gameObject(), {sx * final, final, final}, 0.5f).owner(this);
  if (partycles) partycles->startSize = final * 3.5f;
}

float MaterialSample::FlightScale(float d) { return d < 7 ? 0.7f : d < 9 ? 0.9f : 1.25f; }

void MaterialSample::MouseUp() {
  App* app = App::instance();
  if (app && app->replaceMode) return;
  eng::GameObject* parent = gameObject()->parent();
  Unit* unit = parent ? parent->GetComponent<Unit>() : nullptr;
  if (!unit) {
    if (Unit* below = parent ? parent->GetComponentInChildren<Unit>() : nullptr) below->Collect(false);
    return;
  }
  if (app) app->pickedUnit = unit->gameObject();
  if (!needCollect) {
    unit->Clicked();
    return;
  }
  if (!ready()) return;  // growing: the collider is off, a tap cannot come
  Replace::GenerateParticle(1, unit->gameObject(), {}, 5, {});
  // The amount is copied before count is zeroed, since the quest report, the energy icons and the
  // floating text still need it.
  const int n = count;
  bool placed = false;
  Stock::instance()->Add(sid, n, placed, true);  // as new goods
  count = 0;
  QuestManager::instance()->CheckAction(unit->type, "storage", std::to_string(sid), n);
  unit->Collect(false);
  SetCollider(false);
  if (sid == kEnergy) {
    // Energy drops as icons that fly to its counter; the bubble goes at once.
    if (Treasures* t = Treasures::instance()) t->InstantiateBonus({{kEnergy, n}}, gameObject()->position(), true);
    eng::Destroy(gameObject());
    return;
  }
  const eng::Vec3 p = gameObject()->localPosition();
  eng::Tweens::MoveTo(gameObject(), {p.x, p.y + 0.75f, p.z}, 0.5f, eng::Space::Local)
      .ease(eng::Ease::OutElastic)
      .owner(this);
  if (partycles) partycles->emission = false;
  HUDText::CreateTextUnparent("+" + std::to_string(n), 0, {}, gameObject(), true);
  StartCoroutine(StartTween(), "StartTween");
}

// The bubble's own fields go in by reference, so they must outlive the routine.
eng::Routine MaterialSample::StartTween() { return FlyToCounter(this, sid, point, path, itemScale); }

void MaterialSample::FlyAway() { FlyAwaySideways(this, point, path); }

void MaterialSample::VisitFields(eng::FieldVisitor& v) {
  Cloud::VisitFields(v);
  v.Field("stage", stage);
  v.Field("sid", sid);
  v.Field("count", count);
}

}  // namespace sky
