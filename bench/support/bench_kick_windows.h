#pragma once
// The scene the kick buildings' window benchmarks open their window in: the configuration CONFIG,
// a bare stock scene, the goods' pictures, the HUD's root and the window registry holding WINDOW.
#include <memory>
#include <string>

#include "bench/support/bench_stock.h"
#include "core/material_sprite_manager.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/widget.h"
#include "kick_buildings/bfloors.h"
#include "ui/interface_manager.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"

namespace bench {

inline void LoadKickWindowScene(const std::string& config, const char* window) {
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  eng::Resources::AddText("dataJSON/game", config);
  sky::RegisterWidgetKitComponents();
  sky::RegisterWindowComponents();
  sky::RegisterKickBuildingComponents();
  LoadBareStockScene();
  eng::GameObject::Create("MaterialSpriteManager")->AddComponent<sky::MaterialSpriteManager>();
  auto* root = eng::ui::Root::Create();
  eng::GameObject::Create("InterfaceManager")->AddComponent<sky::InterfaceManager>();
  auto* go = eng::GameObject::Create("WindowManager");
  go->SetActive(false);
  auto* wm = go->AddComponent<sky::WindowManager>();
  wm->rootToParent = root->gameObject();
  wm->windowsPrefabs = {"SimpleWindow", window};
  go->SetActive(true);
}

}  // namespace bench
