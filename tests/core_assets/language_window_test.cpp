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

namespace sky::test {
namespace {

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
    eng::SceneManager::Register("81", [this](eng::Scene&) {
      ++islandLoads;
      eng::GameObject::Create("App")->AddComponent<App>();
    });
    loader = MakeLoader();
    loader->Restart();
    ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded() && Lang::IsReady(); }));
    bool unit = false;
    TemplatesManager::instance()->TryLoadUnit("200", [&](const std::string&) { unit = true; });
    ASSERT_TRUE(RunUntil([&] { return unit; }));

    ChooseLangWindow::Services& s = ChooseLangWindow::services();
    s.closeSettingsPanel = [this] { calls.push_back("closeSettingsPanel"); };
    s.openWaitWindow = [this](bool disableCamera) { calls.push_back(disableCamera ? "wait(true)" : "wait(false)"); };
    s.saveUserData = [this] { calls.push_back("save"); };
    s.isFriendWorld = [this] { return friendWorld; };
    s.clearFriendData = [this] { calls.push_back("clearFriend"); };
    BuildWindow();
  }
  void TearDown() override {
    App::ResetGameJson();
    AssetsTest::TearDown();
  }

  void BuildWindow() {
    auto* root = eng::GameObject::Create("ChooseLangWindow");
    window = root->AddComponent<ChooseLangWindow>();
    auto* label = eng::GameObject::Create("ChooseLabel", root)->AddComponent<eng::ui::Label>();
    window->chooseBttnLabel = label;
    auto* gridObject = eng::GameObject::Create("Grid", root);
    window->grid = gridObject->AddComponent<eng::ui::Grid>();
    for (const char* code : {"en", "ru", "de"}) {
      auto* itemObject = eng::GameObject::Create(code, gridObject);
      auto* item = itemObject->AddComponent<ChooseLangItem>();
      item->langCode = code;
      item->tick = eng::GameObject::Create("Tick", itemObject);
      items[code] = item;
    }
    RunFrames(1);
  }
  bool TickShown(const char* code) { return items[code]->tick->activeSelf(); }

  AssetBundleLoader* loader = nullptr;
  ChooseLangWindow* window = nullptr;
  std::map<std::string, ChooseLangItem*> items;
  std::vector<std::string> calls;
  bool friendWorld = false;
  int islandLoads = 0;
};

TEST_F(LanguageWindowTest, ShowsTheCurrentLanguageAndMovesTheTick) {
  EXPECT_EQ(window->chooseBttnLabel->text(), "Choose");
  EXPECT_EQ(window->twoLettersCode, "en");
  EXPECT_TRUE(TickShown("en"));
  EXPECT_FALSE(TickShown("ru"));
  items["ru"]->SetLang();
  EXPECT_EQ(window->twoLettersCode, "ru");
  EXPECT_TRUE(TickShown("ru"));
  EXPECT_FALSE(TickShown("en"));
}

TEST_F(LanguageWindowTest, ChoosingTheCurrentLanguageDoesNothing) {
  window->ChooseLang();
  RunFrames(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(islandLoads, 0);
}

TEST_F(LanguageWindowTest, ANewLanguageIsStoredOnceLoadedThenTheSceneReloadsTranslated) {
  friendWorld = true;
  items["ru"]->SetLang();
  server.hold = true;
  window->ChooseLang();
  EXPECT_EQ(calls, (std::vector<std::string>{"closeSettingsPanel", "wait(false)"}));
  RunFrames(3);
  EXPECT_EQ(eng::Prefs::GetString("CurrentLanguage"), "en") << "not stored before its table is in";
  EXPECT_EQ(islandLoads, 0);
  server.ReleaseAll();
  ASSERT_TRUE(RunUntil([&] { return islandLoads == 1; }));
  RunFrames(1);
  EXPECT_EQ(eng::Prefs::GetString("CurrentLanguage"), "ru");
  EXPECT_EQ(calls, (std::vector<std::string>{"closeSettingsPanel", "wait(false)", "save", "clearFriend"}));
  EXPECT_EQ(loader->loadedBundle("units"), nullptr) << "the next scene's templates are loaded anew";
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "81");
  ASSERT_TRUE(App::HasJsonData());
  const auto* title = eng::json::path(App::jsonData(), {"storage", "200", "title"});
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(eng::json::asString(*title), "Мельница");
}

TEST_F(LanguageWindowTest, ALanguageWhoseBundleIsMissingFallsBackToEnglishAndIsNeverStored) {
  items["de"]->SetLang();
  window->ChooseLang();
  ASSERT_TRUE(RunUntil([&] { return islandLoads == 1; }));
  EXPECT_EQ(Lang::GetCurrLanguage(), "en");
  EXPECT_EQ(eng::Prefs::GetString("CurrentLanguage"), "en");
  EXPECT_TRUE(Logged("falling back to en"));
}

}  // namespace
}  // namespace sky::test
