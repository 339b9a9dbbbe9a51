// The home island of a new player, as the game's own island scene shows it: its scene file and
// HUD, the built-in configuration and world, every unit from its template with the bundles' art.
// The local server answers the clock; the templates and pictures the bundles carry are handed over
// directly, as the loader scene would have done.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/lang.h"
#include "core/templates_manager.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/frame.h"
#include "save/user_controller.h"
#include "startup_fixture.h"
#include "support/bundle_pictures.h"
#include "support/golden.h"
#include "units/unit_pool.h"
#include "core/unix_time.h"
#include "world/world_manager.h"

namespace sky::test {
namespace {

class NewPlayersHomeIsland : public StartupTest {};

TEST_F(NewPlayersHomeIsland, EveryUnitIsDrawnWithItsOwnPicture) {
  // 15 January 2027: the festival shop shows its button to the new player.
  StartServer({"--time", "1800000000"});
  // The game's own texts, as a player reads them.
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/lang/en.json");
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_TRUE(Lang::SetTableFromJson(text.str(), "en"));
  eng::Prefs::SetString("UserCurrendWorld", WorldManager::ReadNewWorld("81"));
  eng::SceneManager::LoadScene("81");
  // The scene's own templates manager gets what the bundles would bring before the units restore.
  TemplatesManager* manager = TemplatesManager::instance();
  ASSERT_NE(manager, nullptr);
  AddBundleTemplates(manager);
  InstallBundlePictures();
  eng::Engine::RunFrames(3);
  // The festival's button waits for the server's clock, whose answer a busy machine can hold back.
  for (int i = 0; i < 1000 && !(UnixTime::instance() && UnixTime::instance()->IsTimeGet()); ++i) {
    eng::Engine::RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(UnixTime::instance() && UnixTime::instance()->IsTimeGet()) << "the server's clock answered";
  ASSERT_NE(UserController::instance(), nullptr);
  ASSERT_GT(UnitPool::Instance()->Units().size(), 10u);
  eng::Engine::RunSeconds(2);  // the HUD's counters roll to their values
  // Nothing the island shows is a stand-in.
  for (const std::string& line : LoggedLines()) {
    EXPECT_EQ(line.find("Picture not found"), std::string::npos) << line;
    EXPECT_EQ(line.find("drawn as a placeholder"), std::string::npos) << line;
  }
  ExpectFrameMatchesGolden("home_island_new_player", 720, 1280);
}

}  // namespace
}  // namespace sky::test
