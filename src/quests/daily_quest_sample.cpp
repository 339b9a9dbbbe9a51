/*
 * Puts a quest mark over a unit and turns a tap on the mark into a tap on that unit. CreateOver
 * builds the mark as a child of the unit, from the template or by hand through BareQuestMark, and
 * then fits its scale, draw order and position; CreateEventMark goes on to set a picture and a
 * particle colour. Initialization leaves the mark hidden until ShowHideMaterial switches its
 * collider and renderer on, and SetVisible respects that switch.
 */
#include "quests/daily_quest_sample.h"

#include <cmath>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/templates_manager.h"
#include "engine/camera.h"
#include "engine/physics/colliders.h"
#include "engine/particles/particles.h"
#include "input/replace.h"
#include "minigames/freezer.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"

namespace sky {

namespace {
eng::GameObject* BareQuestMark(eng::GameObject* parent) {
  eng::GameObject* mark = eng::GameObject::Create("QuestSample", parent);
  auto* fx = eng::GameObject::Create("Particles", mark)->AddComponent<eng::ParticleEmitter>();
  fx->rate = 3;
  fx->startLifetime = 1.2f;
  fx->startSize = 0.06f;
  fx->startSpeed = 0.25f;
  fx->spread = 80;
  // Simulated in the mark's own space, so the sparkle moves along with the unit.
  fx->worldSpace = false;
  fx->seed = 17;  // the same sparkle every run
  auto* bubble = eng::GameObject::Create("Bubble", mark)->AddComponent<SpriteRenderer>();
  bubble->sprite = "QuestMark";
  bubble->bounds = {-0.26f, -0.24f, 0.52f, 0.56f};
  bubble->order = -1;
  mark->AddComponent<SpriteRenderer>()->bounds = {-0.18f, -0.1f, 0.36f, 0.36f};
  mark->AddComponent<DailyQuestSample>();
  return mark;
}
}  // namespace

eng::GameObject* DailyQuestSample::CreateOver(Unit* unit) {
  if (!unit) return nullptr;
  TemplatesManager* tm = TemplatesManager::instance();
  eng::GameObject* mark =
      tm && !tm->questSample.empty() ? TemplatesManager::Create(tm->questSample, unit->gameObject()) : nullptr;
  if (!mark) mark = BareQuestMark(unit->gameObject());
  mark->setLocalEulerAngles({0, 0, 0});
  const eng::Vec3 s = mark->localScale();
  const float sign = unit->gameObject()->localScale().x < 0 ? -1.f : 1.f;
  // A unit facing the other way has a negative x scale. Giving the mark the same sign cancels the
  // mirroring: unit -1 and mark 0.8 give -0.8, which shows as 0.8. The absolute value drops
  // whatever sign the template had.
  mark->setLocalScale({std::fabs(s.x) * sign, s.y, s.z});
  unit->SortBubble(mark);
  if (const SpriteRenderer* own = unit->sprite())
    for (eng::ParticleEmitter* fx : mark->GetComponentsInChildren<eng::ParticleEmitter>(true)) {
      // The particles follow the unit's own layer, three steps above its order: a unit at 10 puts
      // them at 13.
      fx->sortingLayer = own->sortingLayerName;
      fx->sortingOrder = own->order + 3;
    }
  const eng::Vec3 top = Cloud::getTopOfSprite(unit->gameObject(), mark, Cloud::CloudPos::BOTTOMCENTER);
  // The extra 0.5 is in the unit's local space, so it grows and shrinks with the unit's scale.
  mark->setLocalPosition({top.x, top.y + 0.5f, top.z});
  return mark;
}

eng::GameObject* DailyQuestSample::CreateEventMark(Unit* unit, const std::string& iconView) {
  eng::GameObject* mark = CreateOver(unit);
  if (!mark) return nullptr;
  if (DailyQuestSample* q = mark->GetComponentInChildren<DailyQuestSample>(true)) q->SetSprite(iconView);
  if (auto* fx = mark->GetComponentInChildren<eng::ParticleEmitter>(true)) fx->startColor = kEventParticles;
  return mark;
}

void DailyQuestSample::SetSprite(const std::string& spriteView) {
  const MaterialSpriteManager* m = MaterialSpriteManager::instance();
  // A name that is not found is handed to the renderer unchanged.
  const SpriteAsset* asset = m ? m->GetSpriteByNameFull(spriteView) : nullptr;
  // A world renderer draws an atlas sprite by its atlas and name.
  if (SpriteRenderer* look = GetComponentInChildren<SpriteRenderer>(true)) look->sprite = asset ? asset->WorldName() : spriteView;
}

// Only components on this very object are switched; the bubble and the particles sit on children
// and are not touched here.
void DailyQuestSample::ShowHideMaterial(bool show) {
  if (auto* c = GetComponent<eng::Collider>()) c->SetEnabled(show);
  if (auto* r = GetComponent<SpriteRenderer>()) r->SetEnabled(show);
}

void DailyQuestSample::SetVisible(bool isVisible) {
  const auto* c = GetComponent<eng::Collider>();
  // A disabled collider doubles as the sign that ShowHideMaterial hid the mark, and calls are then
  // dropped whichever way they go. A mark without a collider passes them on.
  if (c && !c->enabled()) return;
  Cloud::SetVisible(isVisible);
}

void DailyQuestSample::Resize(float scale) { Cloud::Resize(scale * 0.9f); }

void DailyQuestSample::Initialization(std::int64_t, std::int64_t) {
  if (auto* c = GetComponent<eng::Collider>()) c->SetEnabled(false);
  ShowHideMaterial(false);
}

void DailyQuestSample::OnFirstFrame() {
  Cloud::OnFirstFrame();
  thisTransform = gameObject();
  if (auto* camera = eng::Camera::main()) cam = camera->gameObject();
  StartCoroutine(PuchPosition(), "PuchPosition");
}

void DailyQuestSample::MouseUp() {
  App* app = App::instance();
  // While units are being moved, a tap on the mark does nothing.
  if (app && app->replaceMode) return;
  Unit* unit = GetComponentInParent<Unit>();
  if (!unit) return;
  if (const Replace* r = unit->replace()) {
    // Under a closed zone's clouds the unit takes no tap; a frozen one says why first and goes on,
    // as a tap on the unit itself does.
    if (r->blockState == IReplace::BlockState::BLOCKED) return;
    if (r->blockState == IReplace::BlockState::FROZEN) Freezer::ShowWindow();
  }
  // Set before Clicked, so whatever the click runs already finds this unit as the picked one.
  if (app) app->pickedUnit = unit->gameObject();
  unit->Clicked();
}

}  // namespace sky
