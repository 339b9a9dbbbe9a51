/*
 * Builds the small island the stock tests play on. LoadIsland registers a scene builder, installs
 * and parses the configuration text, loads the scene and runs one frame. The builder assigns the
 * stock and user members anew, so a copy of either pointer should not be kept across loads.
 */
#include "stock_fixture.h"

#include "core/app.h"
#include "engine/resources.h"
#include "progression/level_up_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/bundle_pictures.h"

namespace sky::test {

void StockTest::SetUp() { EngineTest::SetUp(); }

void StockTest::TearDown() {
  App::ResetGameJson();
  EngineTest::TearDown();
}

void StockTest::LoadIsland(const std::string& name, bool treasure) {
  eng::SceneManager::Register(name, [this, treasure](eng::Scene&) {
    AddGamePictures();  // the game's picture tables and unit pictures
    auto* sleeping = eng::GameObject::Create("Sleeping");
    // Switched off before the components are added, so their start-up does not run and overwrite
    // the values set below.
    sleeping->SetActive(false);
    sleeping->AddComponent<App>();
    user = sleeping->AddComponent<UserController>();
    user->userLevel = 1;
    user->needExp = 10;
    user->prevNeedExp = 0;
    user->tutorialPhase = -1;
    user->isTreasureIsland = treasure ? 1 : 0;
    stock = eng::GameObject::Create("Stock")->AddComponent<Stock>();
  });
  eng::Resources::AddText("dataJSON/game", config);
  App::ResetGameJson();
  App::SerializeJSON();
  eng::SceneManager::LoadScene(name);
  RunFrames(1);
}

void StockTest::SetTreasure(bool on) { user->isTreasureIsland = on ? 1 : 0; }

}  // namespace sky::test
