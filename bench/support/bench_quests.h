#pragma once
// The island "81" as the quest benchmarks need it: the quest engine with only the app, the stock
// and the player beside it, on a configuration and a stored "User" of the benchmark's own.
#include <string>

#include "core/app.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "bench_game.h"

namespace bench {

// After ResetGame: loads the island on CONFIG (the game configuration's JSON text) and USER (the
// stored "User"), one frame run; its quest engine.
inline sky::QuestManager* LoadQuestIsland(const std::string& config, const std::string& user) {
  eng::Resources::AddText("dataJSON/game", config);
  eng::Prefs::SetString("User", user);
  eng::SceneManager::Register("81", [](eng::Scene&) {
    eng::GameObject::Create("App")->AddComponent<sky::App>();
    eng::GameObject::Create("Stock")->AddComponent<sky::Stock>();
    eng::GameObject::Create("UserController")->AddComponent<sky::UserController>();
  });
  sky::App::ResetGameJson();
  sky::App::SerializeJSON();
  eng::SceneManager::LoadScene("81");
  eng::Engine::RunFrames(1);
  return sky::QuestManager::instance();
}

}  // namespace bench
