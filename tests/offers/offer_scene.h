#pragma once
// What the offer windows' tests add to the island scene: the camera's recorder, an asleep server clock
// at NOW, the goods' pictures, the user interface's root with the window registry, and the HUD.
#include <cstdint>

#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/object.h"
#include "engine/ui/widget.h"
#include "support/recording_camera_control.h"
#include "ui/hud.h"
#include "ui/window_manager.h"

namespace sky::test {

struct OfferScene {
  UnixTime* clock = nullptr;
  WindowManager* wm = nullptr;
};

inline OfferScene AddOfferScene(eng::GameObject* camera, std::int64_t now) {
  OfferScene scene;
  camera->AddComponent<RecordingCameraControl>();
  auto* clockGo = eng::GameObject::Create("Clock");
  clockGo->SetActive(false);  // asleep: no time request goes out
  scene.clock = clockGo->AddComponent<UnixTime>();
  scene.clock->serverTime = now;
  auto* pictures = eng::GameObject::Create("MaterialSpriteManager")->AddComponent<MaterialSpriteManager>();
  pictures->materialsSprites = {"Materials/*"};
  pictures->BuildTables();
  auto* root = eng::ui::Root::Create();
  auto* wmGo = eng::GameObject::Create("WindowManager");
  wmGo->SetActive(false);
  scene.wm = wmGo->AddComponent<WindowManager>();
  scene.wm->rootToParent = root->gameObject();
  wmGo->SetActive(true);
  BuildHud(root->gameObject());
  return scene;
}

}  // namespace sky::test
