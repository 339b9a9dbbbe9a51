// The scenes come from their files: each is built through the component registry, and the objects
// the game looks up by name or by tag are there, wired as the code expects.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/scenes.h"
#include "core/app.h"
#include "core/application_loader.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "save/user_controller.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"
#include "startup_fixture.h"
#include "tutorial/mark_arrow.h"
#include "tutorial/tips_controller.h"
#include "ui/hud.h"
#include "ui/interface_manager.h"
#include "ui/load_game_tips_controller.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "world/island.h"

namespace sky::test {
namespace {

// Builds a scene file by itself and looks up what it made. The "File:" prefix keeps these scenes
// apart from the game's own ones, which the base fixture has registered: "File:Scenes/81" does not
// replace "81".
class SceneFilesTest : public StartupTest {
 protected:
  // The top objects of FILE, built (not woken) in a scene of its own.
  std::vector<eng::GameObject*> Build(const char* file) {
    std::vector<eng::GameObject*> tops;
    // The builder writes into this call's local list, and LoadScene runs it before it returns,
    // which is why tops can be handed back at once. Load such a scene only through Build, which
    // registers a new builder for its own list each time.
    eng::SceneManager::Register(std::string("File:") + file,
                                [&](eng::Scene&) { tops = eng::InstantiateSceneResource(file); });
    eng::SceneManager::LoadScene(std::string("File:") + file);
    return tops;
  }
  // Keeps the order of tops, so comparing the result with a list also checks the order of the top
  // objects.
  static std::vector<std::string> Names(const std::vector<eng::GameObject*>& tops) {
    std::vector<std::string> out;
    for (auto* g : tops) out.push_back(g->name());
    return out;
  }
  // Looks at the top objects only and takes the first of that name, or null; children are reached
  // from there with Find and a path.
  static eng::GameObject* Top(const std::vector<eng::GameObject*>& tops, const std::string& name) {
    for (auto* g : tops)
      if (g->name() == name) return g;
    return nullptr;
  }
};

// The player state of every island holds the scene's hints root: the finger hints of the stock and
// of the placement take their templates from it.
TEST_F(SceneFilesTest, EveryIslandsPlayerStateHoldsItsHintsRoot) {
  // Each pass loads another scene, so pointers from the pass before must not be used again; the
  // trace names the file in a failure.
  for (const char* file : {"Scenes/81", "Scenes/112", "Scenes/1310", "Scenes/ZozudaIsland"}) {
    SCOPED_TRACE(file);
    const auto tops = Build(file);
    eng::GameObject* root = Top(tops, "TipsController");
    eng::GameObject* player = Top(tops, "UserController");
    ASSERT_TRUE(root && player);
    const auto* user = player->GetComponent<UserController>();
    ASSERT_NE(user, nullptr);
    // Both sides are pointers to the component: the file's reference has to resolve to the
    // TipsController on this scene's own root.
    EXPECT_EQ(user->tipsController.get(), root->GetComponent<TipsController>());
  }
}

TEST_F(SceneFilesTest, TheLoaderSceneFromItsFile) {
  const auto tops = Build(app::kLoaderSceneFile);
  // The whole list is compared, in order: when a top object is added to the file, removed or
  // moved, the list here has to change too.
  EXPECT_EQ(Names(tops), (std::vector<std::string>{"Main Camera", "NetworkManager", "UI Root", "WindowManager",
                                                   "LoaderWindows", "ApplicationLoader"}));
  // Types and references that fail to resolve are looked for in the log, as Build itself reports
  // nothing about them.
  EXPECT_FALSE(Logged("unknown component type"));
  EXPECT_FALSE(Logged("no object at"));
  ASSERT_NE(eng::Camera::main(), nullptr);
  EXPECT_EQ(eng::Camera::main()->gameObject(), Top(tops, "Main Camera"));

  eng::GameObject* uiRoot = Top(tops, "UI Root");
  ASSERT_TRUE(uiRoot && uiRoot->GetComponent<eng::ui::Root>());
  auto* loader = Top(tops, "ApplicationLoader")->GetComponent<ApplicationLoader>();
  ASSERT_NE(loader, nullptr);
  // Compares addresses, so a second sprite or label of the same kind elsewhere under the root
  // would not pass.
  EXPECT_EQ(loader->progressBar, uiRoot->Find("Loader/Bar")->GetComponent<eng::ui::Sprite>());
  EXPECT_EQ(loader->loadTitleLabel, uiRoot->Find("Loader/Title")->GetComponent<eng::ui::Label>());
  EXPECT_EQ(loader->loadProgressLabel, uiRoot->Find("Loader/Percent")->GetComponent<eng::ui::Label>());
  auto* tips = uiRoot->Find("Loader")->GetComponent<LoadGameTipsController>();
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->tips.size(), 5u);
  EXPECT_EQ(tips->tipsLabel, uiRoot->Find("Loader/Tip")->GetComponent<eng::ui::Label>());

  auto* wm = Top(tops, "WindowManager")->GetComponent<WindowManager>();
  ASSERT_NE(wm, nullptr);
  EXPECT_EQ(wm->rootToParent.get(), uiRoot);
  // Names of templates, compared in order; the loader scene's manager lists just these windows.
  EXPECT_EQ(wm->windowsPrefabs,
            (std::vector<std::string>{"WaitToLoadWindow", "NoInternetWindow", "NeedUpdateFromMarketWindow"}));
}

TEST_F(SceneFilesTest, TheHomeIslandAndItsHudFromTheirFiles) {
  auto tops = Build(app::kIslandSceneFile);
  EXPECT_EQ(Names(tops), (std::vector<std::string>{"Main Camera", "NetworkManager", "App", "TemplatesManager",
                                                   "MaterialSpriteManager", "SoundManager", "UI Root",
                                                   "WindowManager", "ToolTipManager", "LeftPosition", "ClickerManager",
                                                   "TradeManager",
                                                   "EventSystemManager", "EventShopManager", "UserController",
                                                   "EventIslandManager", "EverydayBonusManager", "NotificationManager", "CollectionManager",
                                                   "MBoxManager", "SyncManager", "SocialNetworking",
                                                   "SocialFriendsManager", "UniversalFriendManager",
                                                   "SpawnManager", "BossSpawner", "ResourceHighlight",
                                                   "ResourcesUpdateCapacity", "ResourceHand", "AtlasManager", "Scenery",
                                                   "WorkersManager", "Arrow", "TipsController", "TutorialManager",
                                                   "FriendsManager", "TributeManager", "LanternSpawner", "GameRatingManager",
                                                   "FreezerSpawner", "CatcherMiniGame", "GiftManager",
                                                   "FreebieManager", "SocialFBPromo", "RewardedVideoManager"}));
  EXPECT_FALSE(Logged("unknown component type"));
  EXPECT_FALSE(Logged("no object at"));
  EXPECT_NE(Top(tops, "App")->GetComponent<App>(), nullptr);
  EXPECT_NE(Top(tops, "UserController")->GetComponent<UserController>(), nullptr);
  // The player state starts the tutorial through the scene's object of it (referred to by its place).
  if (const auto* user = Top(tops, "UserController")->GetComponent<UserController>())
    EXPECT_EQ(user->tutorialManager.get(), Top(tops, "TutorialManager"));
  EXPECT_NE(Top(tops, "Arrow")->GetComponent<MarkArrow>(), nullptr) << "the scene's mark arrow";
  auto* hints = Top(tops, "TipsController")->GetComponent<TipsController>();
  ASSERT_NE(hints, nullptr) << "the scene's hints root";
  // Ties the hints to the scene's UI root; the WindowManager is checked against the same object
  // below.
  EXPECT_EQ(hints->RootPanel.get(), Top(tops, "UI Root"));
  EXPECT_NE(Top(tops, "SocialNetworking")->GetComponent<SocialNetworking>(), nullptr);
  EXPECT_NE(Top(tops, "SocialFriendsManager")->GetComponent<SocialFriendsManager>(), nullptr);
  auto* photos = Top(tops, "UniversalFriendManager")->GetComponent<UniversalFriendManager>();
  // Stops here when the component is missing, as the loop below takes the addresses of its fields.
  // Each field holds a picture name without its ending, which is looked up as a .png in the art
  // folder of the build directory, so the art has to be built before the test runs.
  ASSERT_NE(photos, nullptr);
  // The five placeholder photos are pictures the build draws.
  for (const std::string* picture : {&photos->defaultFBSprite, &photos->downloadingSprite, &photos->defaultSprite,
                                     &photos->defaultAddSprite, &photos->defaultQuestionMark})
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(SKY_BINARY_DIR) / "art" / (*picture + ".png")))
        << *picture;
  eng::GameObject* uiRoot = Top(tops, "UI Root");
  EXPECT_EQ(Top(tops, "WindowManager")->GetComponent<WindowManager>()->rootToParent.get(), uiRoot);

  // The HUD joins the UI root from its own template and brings the scene's InterfaceManager.
  TopPanel* top = BuildHud(uiRoot);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->gameObject()->name(), "HUD");
  EXPECT_EQ(top->camera, uiRoot->GetComponent<eng::ui::Root>()->uiCamera());
  auto* im = top->GetComponent<InterfaceManager>();
  ASSERT_NE(im, nullptr);
  // The counts catch a group that lost an entry; the loop after them catches an entry whose
  // reference did not resolve and stayed null.
  EXPECT_EQ(im->CoinsGroup.size(), 3u);
  EXPECT_EQ(im->BottomGroup.size(), 1u);
  for (auto* g : im->CoinsGroup) EXPECT_NE(g, nullptr);
  // The buttons the HUD's click routing tells apart by name.
  for (const char* name : {"SettingsButton", "MapButton", "HomeButton", "RewardButton", "EventButton", "StopButton"}) {
    bool found = false;
    // Searches with Walk, so no path to the button is needed. The "or" keeps an earlier match when
    // later objects have other names. The comparison is exact and case counts, so renaming a
    // button in the template fails here.
    top->gameObject()->Walk([&](eng::GameObject& g) { found = found || g.name() == name; });
    EXPECT_TRUE(found) << name;
  }
  // Only that the labels are wired is checked; their texts are left alone.
  EXPECT_NE(top->furryLabel, nullptr);
  EXPECT_NE(top->gemsLabel, nullptr);
  EXPECT_NE(top->coinsLabel, nullptr);
}

}  // namespace
}  // namespace sky::test
