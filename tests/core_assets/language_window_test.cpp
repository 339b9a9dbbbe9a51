// The language choice window: ticks, the choose button, and the reload once the new table is in.
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "assets_fixture.h"
#include "core/app.h"
#include "core/asset_bundle_loader.h"
#include "core/lang.h"
#include "core/language_window.h"
#include "core/templates_manager.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "periphery/settings_window.h"
#include "save/user_controller.h"
#include "social/friend_data.h"
#include "ui/wait_to_load_window.h"

namespace sky::test {
namespace {

// The fixture brings up a whole small game: served bundles, a registered island scene "81", a
// player with unsaved progress and a hand-built settings panel holding the language window. A test
// marks a language with an item's SetLang and confirms it with ChooseLang, which starts the load.
// If the table arrives, the language is stored, the game is saved and the scene is loaded again;
// if not, the island stays as it was. The scene's builder counts its runs and notes the stored
// level, which is how the tests see the reload and its order.
class LanguageWindowTest : public AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    server.Install();
    std::vector<TestBundle> bundles{
        TemplateBundle("units", {"200"}),
        LanguageBundle("en", {{ChooseLangWindow::kChooseButtonKey, "Choose"}, {"storage:200:title", "Mill"}}),
        LanguageBundle("ru", {{ChooseLangWindow::kChooseButtonKey, "Выбрать"}, {"storage:200:title", "Мельница"}})};
    server.Serve(bundles);
    eng::Prefs::SetString("CurrentLanguage", "en");
    eng::Prefs::SetString("LastSceneName", "81");
    // The builder runs at each load of "81", the one in this SetUp included. It reads the store
    // before it creates the new App and UserController, so the level it notes was saved before the
    // reload.
    eng::SceneManager::Register("81", [this](eng::Scene&) {
      ++islandLoads;
      // What the store holds when the island is built again.
      levelStoredAtLoad = StoredLevel();
      eng::GameObject::Create("App")->AddComponent<App>();
      eng::GameObject::Create("UserController")->AddComponent<UserController>();
    });
    loader = MakeLoader();
    loader->Restart();
    ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded() && Lang::IsReady(); }));
    bool unit = false;
    // This brings the "units" bundle into memory, so that a test can later see the reload drop it.
    TemplatesManager::instance()->TryLoadUnit("200", [&](const std::string&) { unit = true; });
    ASSERT_TRUE(RunUntil([&] { return unit; }));

    // The player is on the island, past the tutorial, at level 7 (not saved yet).
    eng::SceneManager::LoadScene("81");
    RunFrames(1);
    // The load just above is part of the setup; from here on the counter shows only reloads.
    islandLoads = 0;
    UserController* uc = UserController::instance();
    ASSERT_NE(uc, nullptr);
    uc->tutorialPhase = -1;
    uc->DontSave = false;
    // Level 7 is in memory only, so StoredLevel() returns 7 only once something has saved the
    // game.
    uc->userLevel = 7;
    BuildWindow();
  }
  void TearDown() override {
    // The game's data is reached through static calls on App, so it is cleared here to keep a
    // translated title out of the next test.
    App::ResetGameJson();
    AssetsTest::TearDown();
  }

  void BuildWindow() {
    settings = eng::GameObject::Create("SettingsWindow")->AddComponent<SettingsWindow>();
    // Open, its opening slide over.
    settings->isOpen = true;
    settings->canClose = true;
    auto* waitRoot = eng::GameObject::Create("WaitToLoadWindow");
    wait = waitRoot->AddComponent<WaitToLoadWindow>();
    wait->window = eng::GameObject::Create("Panel", waitRoot);
    wait->window->SetActive(false);
    auto* root = eng::GameObject::Create("ChooseLangWindow", settings->gameObject());
    window = root->AddComponent<ChooseLangWindow>();
    window->settingsWindow = settings->gameObject();
    auto* label = eng::GameObject::Create("ChooseLabel", root)->AddComponent<eng::ui::Label>();
    window->chooseBttnLabel = label;
    auto* gridObject = eng::GameObject::Create("Grid", root);
    window->grid = gridObject->AddComponent<eng::ui::Grid>();
    // "de" has an item to press but no bundle on the server, which makes it the language that
    // fails to load.
    for (const char* code : {"en", "ru", "de"}) {
      auto* itemObject = eng::GameObject::Create(code, gridObject);
      auto* item = itemObject->AddComponent<ChooseLangItem>();
      item->langCode = code;
      item->tick = eng::GameObject::Create("Tick", itemObject);
      items[code] = item;
    }
    RunFrames(1);
  }
  // Gives -1 when the store holds no readable user object, which no test mistakes for the level 7
  // it looks for.
  static int StoredLevel() {
    auto user = eng::json::parse(eng::Prefs::GetString("User"));
    return user && user->is_object() ? eng::json::getInt(*user, "levels") : -1;
  }
  bool TickShown(const char* code) { return items[code]->tick->activeSelf(); }

  AssetBundleLoader* loader = nullptr;
  SettingsWindow* settings = nullptr;
  WaitToLoadWindow* wait = nullptr;
  ChooseLangWindow* window = nullptr;
  std::map<std::string, ChooseLangItem*> items;
  int islandLoads = 0;
  int levelStoredAtLoad = -1;
};

TEST_F(LanguageWindowTest, ShowsTheCurrentLanguageAndMovesTheTick) {
  EXPECT_EQ(window->chooseBttnLabel->text(), "Choose");
  EXPECT_EQ(window->twoLettersCode, "en");
  EXPECT_TRUE(TickShown("en"));
  EXPECT_FALSE(TickShown("ru"));
  // SetLang only moves the mark and the window's code; nothing is loaded until ChooseLang.
  items["ru"]->SetLang();
  EXPECT_EQ(window->twoLettersCode, "ru");
  EXPECT_TRUE(TickShown("ru"));
  EXPECT_FALSE(TickShown("en"));
}

TEST_F(LanguageWindowTest, ChoosingTheCurrentLanguageDoesNothing) {
  // The window opens with "en" marked, which is already the current language, so the press neither
  // closes the panel nor starts a wait.
  window->ChooseLang();
  RunFrames(3);
  EXPECT_TRUE(settings->isOpen);
  EXPECT_FALSE(wait->IsWaiting());
  EXPECT_EQ(islandLoads, 0);
}

TEST_F(LanguageWindowTest, ANewLanguageIsStoredOnceLoadedThenTheSceneReloadsTranslated) {
  // Puts the player on a friend's island, so that the check after the reload proves the return to
  // their own.
  FriendData::instance()->friendId = "friend";
  items["ru"]->SetLang();
  // Held before the press, so that the states between the press and the arrival of the table can
  // be checked.
  server.hold = true;
  window->ChooseLang();
  EXPECT_FALSE(settings->isOpen) << "the panel closes at the press";
  EXPECT_TRUE(wait->IsWaiting());
  RunFrames(3);
  EXPECT_EQ(eng::Prefs::GetString("CurrentLanguage"), "en") << "not stored before its table is in";
  EXPECT_NE(StoredLevel(), 7) << "not saved before its table is in";
  EXPECT_EQ(islandLoads, 0);
  server.ReleaseAll();
  ASSERT_TRUE(RunUntil([&] { return islandLoads == 1; }));
  RunFrames(1);
  EXPECT_EQ(eng::Prefs::GetString("CurrentLanguage"), "ru");
  EXPECT_EQ(levelStoredAtLoad, 7) << "the game is saved before the reload";
  EXPECT_FALSE(FriendData::instance()->isFriendIsland());
  EXPECT_EQ(loader->loadedBundle("units"), nullptr) << "the next scene's templates are loaded anew";
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "81");
  ASSERT_TRUE(App::HasJsonData());
  // The table's key "storage:200:title" ends up at storage, 200, title in the game's data, so this
  // shows that the data was built again with the Russian table.
  const auto* title = eng::json::path(App::jsonData(), {"storage", "200", "title"});
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(eng::json::asString(*title), "Мельница");
}

TEST_F(LanguageWindowTest, ALanguageWhoseBundleIsMissingChangesNothing) {
  items["de"]->SetLang();
  window->ChooseLang();
  // The log line marks the end of the failed attempt. The frames after it would reveal a reload
  // that came late.
  ASSERT_TRUE(RunUntil([&] { return Logged("no table for the language de; the language stays en"); }));
  RunFrames(3);
  EXPECT_EQ(islandLoads, 0);
  EXPECT_EQ(Lang::GetCurrLanguage(), "en");
  EXPECT_TRUE(Lang::IsReady());
  EXPECT_EQ(eng::Prefs::GetString("CurrentLanguage"), "en");
  EXPECT_NE(StoredLevel(), 7) << "no save without the new table";
  // The wait window has to close on failure too, or the player would be stuck behind it.
  EXPECT_FALSE(wait->IsWaiting());
  EXPECT_EQ(window->chooseBttnLabel->text(), "Choose");
}

}  // namespace
}  // namespace sky::test
