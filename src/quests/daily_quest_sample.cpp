#include "quests/daily_quest_sample.h"

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "input/replace.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"

namespace sky {

void DailyQuestSample::SetSprite(const std::string& spriteView) {
  SpriteRenderer* picture = GetComponent<SpriteRenderer>();
  if (!picture) return;
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  const SpriteAsset* found = sprites ? sprites->GetSpriteByNameFull(spriteView) : nullptr;
  picture->sprite = found ? found->WorldName() : spriteView;
}

void DailyQuestSample::MouseUp() {
  App* app = App::instance();
  if (app && app->replaceMode) return;
  Unit* unit = GetComponentInParent<Unit>();
  if (!unit) return;
  if (Replace* r = unit->replace(); r && r->blockState != IReplace::BlockState::FREE) return;
  if (app) app->pickedUnit = unit->gameObject();
  unit->Clicked();
}

}  // namespace sky
