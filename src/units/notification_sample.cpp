/*
 * Shows one picture in a bubble over a unit and hands taps on it to that unit. The picture setters
 * all end in Show, which writes the sprite name to the renderer found among the children.
 */
#include "units/notification_sample.h"

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/templates.h"
#include "engine/tween/tween.h"
#include "input/replace.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"

namespace sky {

void NotificationSample::Awake() {
  if (!itemSprite) itemSprite = GetComponentInChildren<SpriteRenderer>(true);
}

void NotificationSample::Show(const std::string& name) {
  // Show may be called before Awake has run, so the renderer is looked up here if it is still
  // unset.
  if (!itemSprite) Awake();
  if (SpriteRenderer* s = itemSprite.get()) s->sprite = name;
}

void NotificationSample::SetSpriteBuyName(const std::string& spriteName) {
  MaterialSpriteManager* m = MaterialSpriteManager::instance();
  const SpriteAsset* asset = m ? m->GetSpriteByNameFull(spriteName) : nullptr;
  // An unknown name clears the picture instead of leaving the former one.
  Show(asset ? asset->WorldName() : std::string());
}

void NotificationSample::MakeForType(const std::string& type) {
  if (type == "bomb")
    MakeBombNotification();
  else if (type == "floors" || type == "mfloors" || type == "castle")
    MakeHandNotification();
  else if (type == "lily")
    MakeLilyNotification();
  else if (type == "enoughtobuild")
    MakeEnoughToBuildNotification();
  else
    MakeBuildNotification();
}

void NotificationSample::StartRotation() {
  // The turn of 4 s loops without end, so a second call must not stack another tween on it.
  if (rotating_) return;
  rotating_ = true;
  eng::Tweens::RotateTo(gameObject(), {0, 0, 360}, 4.f).loops(-1);
}

std::string NotificationSample::shownSprite() const {
  const SpriteRenderer* s = itemSprite.get();
  return s ? s->sprite : std::string();
}

void NotificationSample::MouseUp() {
  App* app = App::instance();
  if (app && app->replaceMode) return;
  Unit* unit = GetComponentInParent<Unit>();
  if (!unit) return;
  Replace* r = unit->replace();
  // A unit whose placement is not FREE ignores the tap; one without a Replace still takes it.
  if (r && r->blockState != IReplace::BlockState::FREE) return;
  // Set before Clicked, so the unit is already the picked one while it handles the tap.
  if (app) app->pickedUnit = unit->gameObject();
  unit->Clicked();
}

void NotificationSample::VisitFields(eng::FieldVisitor& v) {
  Cloud::VisitFields(v);
  v.Field("handSprite", handSprite);
  v.Field("buildSprite", buildSprite);
  v.Field("bombSprite", bombSprite);
  v.Field("lilySprite", lilySprite);
  v.Field("enoghToBuildSprite", enoghToBuildSprite);
}

}  // namespace sky
