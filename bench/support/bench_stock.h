#pragma once
// A bare island scene for the stock's benchmarks: the stock and a sleeping player at level 1 whose
// next level never comes, so an addition times the stock and what listens to it, never a level-up.
#include "core/app.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "save/user_controller.h"
#include "stock/stock.h"

namespace bench {

// Loads the scene "81" as above on the configuration already in the resources; returns its stock.
inline sky::Stock* LoadBareStockScene() {
  eng::SceneManager::Register("81", [](eng::Scene&) {
    auto* sleeping = eng::GameObject::Create("Sleeping");
    sleeping->SetActive(false);
    sleeping->AddComponent<sky::App>();
    auto* uc = sleeping->AddComponent<sky::UserController>();
    uc->userLevel = 1;
    uc->needExp = 1000000000;
    eng::GameObject::Create("Stock")->AddComponent<sky::Stock>();
  });
  sky::App::ResetGameJson();
  sky::App::SerializeJSON();
  eng::SceneManager::LoadScene("81");
  eng::Engine::RunFrames(1);
  return sky::Stock::instance();
}

}  // namespace bench
