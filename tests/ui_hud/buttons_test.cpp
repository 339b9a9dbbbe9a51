// HUD buttons act by the names of their objects.
#include <gtest/gtest.h>

#include "core/app.h"
#include "engine/ui/button.h"
#include "hud_fixture.h"
#include "offers/purchase_window.h"
#include "save/user_controller.h"
#include "ui/button_manager.h"
#include "ui/interface_manager.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

class Buttons : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    LoadIsland();
    app = eng::GameObject::Create("App")->AddComponent<App>();
    parent = eng::GameObject::Create("Buttons");
    RunFrames(1);
  }
  // Clicks a fresh button named NAME and returns what it opened.
  std::vector<std::string> Click(const std::string& name, bool needTween = true) {
    opened.clear();
    PurchaseWindow& purchase = *PurchaseWindow::instance();
    purchase = {};
    auto* go = eng::GameObject::Create(name, parent);
    auto* b = go->AddComponent<ButtonManager>();
    b->needTween = needTween;
    b->OnClick();
    eng::DestroyImmediate(go);
    if (purchase.opened) opened.push_back("purchase:" + purchase.lastView);
    return opened;
  }
  void OpenAWindow() { wm->openWindows.emplace_back(eng::GameObject::Create("OpenWindow")); }
  App* app = nullptr;
  eng::GameObject* parent = nullptr;
};

using V = std::vector<std::string>;

struct HidingWindow : Window {
  int hidden = 0;
  void HideWindow() override { ++hidden; }
};

TEST_F(Buttons, NamesPickTheirActions) {
  struct Case {
    const char* name;
    V opened;
  };
  const Case cases[] = {
      {"CalendarButton", {"calendar"}},
      {"SearchMaterialsButton", {}},  // the registry of this scene sleeps; see the material search test
      {"FurryBar", {"purchase:furry"}},
      {"HoneyBar", {"purchase:Energy"}},
      {"ButtonOpenAchivementsWindow", {"achievements"}},
      {"ButtonOpenCollectionWindow", {"collections"}},
      {"ButtonOpenShipWindow", {"ship"}},
      {"ButtonOpenInvitesWindow", {"invites"}},
      {"ButtonShowWindow", {"shop"}},
      {"SettingsButton", {"settings"}},
      {"Coins", {"bank:Coins"}},
      {"Gems", {"bank:Gems"}},
      {"BonusMark", {"bank:Gems"}},
      {"ButtonToFriend", {}},
      {"SomethingElse", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Click(c.name), c.opened) << c.name;
}

TEST_F(Buttons, WindowButtonsDoNothingWhileAWindowIsOpen) {
  OpenAWindow();
  for (const char* name : {"SwitchFriendPanel", "ButtonShowWindow", "MapButton", "ButtonOpenAchivementsWindow",
                           "ButtonOpenCollectionWindow"})
    EXPECT_EQ(Click(name), V{}) << name;
  EXPECT_FALSE(hud->friendPanelOn);
  // Buttons without that condition still act.
  EXPECT_EQ(Click("SettingsButton"), V{"settings"});
  wm->openWindows.clear();
}

TEST_F(Buttons, BankWaitsWhileAUnitIsPlaced) {
  app->replaceMode = true;
  EXPECT_EQ(Click("Coins"), V{});
  app->replaceMode = false;
  EXPECT_EQ(Click("Coins"), V{"bank:Coins"});
}

TEST_F(Buttons, MapButtonGoesToTravelPortOrShop) {
  EXPECT_EQ(Click("MapButton"), V{"shopAt:14:789"});
  eng::GameObject::Create("Port");
  EXPECT_EQ(Click("MapButton"), V{"click:Port"});
  EXPECT_EQ(app->pickedUnit.get()->name(), "Port");
  user->portLevel = 1;
  EXPECT_EQ(Click("MapButton"), V{"travel"});
}

TEST_F(Buttons, SwitchFriendPanelTogglesThePanel) {
  RunSeconds(0.3);
  Click("SwitchFriendPanel");
  EXPECT_TRUE(hud->friendPanelOn);
  Click("SwitchFriendPanel");
  EXPECT_FALSE(hud->friendPanelOn);
}

TEST_F(Buttons, HideButtonHonoursNeedTween) {
  // A window under the button records HideWindow.
  auto* w = parent->AddComponent<HidingWindow>();
  Click("ButtonHideWindow", false);
  EXPECT_EQ(w->hidden, 0);
  Click("ButtonHideWindow", true);
  EXPECT_EQ(w->hidden, 1);
}

TEST_F(Buttons, HudButtonsAreWiredToTheirWidgets) {
  // The HUD's own map button reaches the routing through its button widget.
  opened.clear();
  auto* map = Find("UI Root/HUD/BottomGroup/MapButton");
  ASSERT_NE(map, nullptr);
  map->GetComponent<eng::ui::Button>()->onClick();
  EXPECT_EQ(opened, V{"shopAt:14:789"});
}

}  // namespace
}  // namespace sky::test
