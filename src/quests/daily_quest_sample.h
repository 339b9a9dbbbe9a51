#pragma once
// Stand-in for the quest-mark bubble until the quests land; their issue completes this class. It
// shows a picture over the unit a quest points at, and a tap on it taps that unit.
#include <string>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "ui/cloud.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"

namespace sky {

class DailyQuestSample : public Cloud {
  SKY_COMPONENT(DailyQuestSample)
 public:
  // The picture by its full name among the item pictures.
  void SetSprite(const std::string& spriteView) {
    MaterialSpriteManager* m = MaterialSpriteManager::instance();
    const SpriteAsset* asset = m ? m->GetSpriteByNameFull(spriteView) : nullptr;
    if (SpriteRenderer* look = GetComponentInChildren<SpriteRenderer>(true))
      look->sprite = asset ? asset->name : spriteView;
  }
  void MouseUp() override {
    const App* app = App::instance();
    if (app && app->replaceMode) return;
    if (Unit* unit = GetComponentInParent<Unit>()) unit->Clicked();
  }
};

}  // namespace sky
