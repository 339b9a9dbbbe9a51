// HUD buttons act by the names of their objects.
#include <gtest/gtest.h>

#include <initializer_list>
#include <type_traits>

#include "core/app.h"
#include "events/calendar_window_controller.h"
#include "periphery/settings_window.h"
#include "progression/achivement_window.h"
#include "progression/collection_window.h"
#include "shop/shop_window.h"
#include "social/invites_window.h"
#include "trade/ship_window.h"
#include "units/unit.h"
#include "world/travel_window.h"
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

// The windows the buttons open, made beforehand in the scene's registry: each shows nothing, so a
// click leaves only a record of what it opened.
struct ShopProbe : ShopWindow {
 protected:
  void OnShown() override {}
};
// A travel window whose own reaction to being shown is replaced by nothing. Opened therefore
// judges it by the active state of its object alone.
struct TravelProbe : TravelWindow {
 protected:
  void OnShown() override {}
};
// Stands in for the port building and counts the clicks routed to it. Opened turns a count above
// zero into one "click:Port", so two clicks within one reading look the same as one.
struct PortProbe : Unit {
  int clicks = 0;
  void Clicked() override { ++clicks; }
};

// Plants the windows once per test, then lets Click press a button by name and Opened translate
// the state of the windows into short strings. The tests compare those strings, so a new window
// needs a line in SetUp, one in the reading half of Opened and one in its resetting half.
class Buttons : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    LoadIsland();
    app = eng::GameObject::Create("App")->AddComponent<App>();
    parent = eng::GameObject::Create("Buttons");
    auto* windows = eng::GameObject::Create("Windows");
    calendar = Plant<CalendarWindowController>(windows, "CalendarWindowController");
    // Plant enters a component in windowsInRoot if its type derives from Window; the calendar
    // controller is also entered by hand here, under its object, in the second registry.
    wm->goWindowsInRoot["CalendarWindowController"] = calendar->gameObject();
    // The controller stays active while its view starts inactive, so the view's state alone tells
    // whether the calendar was opened.
    calendar->gameObject()->SetActive(true);
    auto* view = eng::GameObject::Create("View", calendar->gameObject());
    view->SetActive(false);
    calendar->calendarView = view->AddComponent<CalendarWindowView>();
    achievements = Plant<AchivementWindow>(windows, "AchivementWindow");
    collections = Plant<CollectionWindow>(windows, "CollectionWindow");
    ship = Plant<ShipWindow>(windows, "ShipWindow");
    invites = Plant<InvitesWindow>(windows, "InvitesWindow");
    shop = Plant<ShopProbe>(windows, "ShopWindow");
    settings = Plant<SettingsWindow>(windows, "SettingsWindow");
    travel = Plant<TravelProbe>(windows, "TravelWindow");
    RunFrames(1);
  }
  template <class T>
  T* Plant(eng::GameObject* under, const std::string& name) {
    // The object is switched off before the component is added, so a planted window does not count
    // as opened until a click activates it. The name is also the registry key.
    auto* go = eng::GameObject::Create(name, under);
    go->SetActive(false);
    T* w = go->AddComponent<T>();
    // The test is made at compile time because the handle conversion needs a type derived from
    // Window; for other types the line is dropped.
    if constexpr (std::is_base_of_v<Window, T>) wm->windowsInRoot[name] = eng::Handle<Window>(w);
    return w;
  }
  // What the planted windows (and the port) were asked to do since the last call, in a fixed order.
  std::vector<std::string> Opened() {
    // Reading and resetting go together: the first half collects, the second puts the windows back
    // to their closed state. A second call straight after the first gives an empty list.
    std::vector<std::string> out;
    if (calendar->calendarView->gameObject()->activeSelf()) out.push_back("calendar");
    if (achievements->gameObject()->activeSelf()) out.push_back("achievements");
    if (collections->gameObject()->activeSelf()) out.push_back("collections");
    if (ship->gameObject()->activeSelf()) out.push_back("ship");
    if (invites->state != InvitesWindow::State::none && invites->gameObject()->activeSelf()) out.push_back("invites");
    // A group name means the shop was asked for a certain place, so this is checked before the
    // plain "shop" case. With group "14" and a first active item 789 the entry is "shopAt:14:789";
    // an empty activeGroup gives "?" instead of reading the front of an empty container.
    if (!shop->groupName.empty()) {
      RunFrames(3);  // the shop fills itself, then leads to the item
      out.push_back("shopAt:" + shop->groupName + ":" +
                    (shop->activeGroup.empty() ? std::string("?") : std::to_string(shop->activeGroup.front())));
    } else if (shop->gameObject()->activeSelf()) {
      out.push_back("shop");
    }
    if (settings->isOpen) out.push_back("settings");
    if (travel->gameObject()->activeSelf()) out.push_back("travel");
    if (BankWindowSpecial::instance()->opened) out.push_back("bank:" + BankWindowSpecial::instance()->lastCurrency);
    if (port && port->clicks) out.push_back("click:Port");
    // Just the view is switched off; the controller's object keeps the active state SetUp gave it.
    calendar->calendarView->gameObject()->SetActive(false);
    invites->state = InvitesWindow::State::none;
    // A name left here would make the next plain opening of the shop read as "shopAt".
    shop->groupName.clear();
    settings->isOpen = false;
    BankWindowSpecial::ForgetOpenings();
    if (port) port->clicks = 0;
    for (Window* w : std::initializer_list<Window*>{achievements, collections, ship, invites, shop, travel}) {
      w->gameObject()->SetActive(false);
      // Window buttons refuse to act while openWindows has entries, so the planted windows are
      // taken out again. Entries for other objects stay, which is why the one added by OpenAWindow
      // survives the calls made inside Click.
      std::erase_if(wm->openWindows, [w](const auto& h) { return h.get() == w->gameObject(); });
    }
    return out;
  }
  // Clicks a fresh button named NAME and returns what it opened.
  std::vector<std::string> Click(const std::string& name, bool needTween = true) {
    // The result is dropped on purpose: this call clears what earlier steps left, so the list
    // returned below belongs to this click.
    Opened();
    PurchaseWindow& purchase = *PurchaseWindow::instance();
    // The purchase window is a shared instance outside Opened, so its record is wiped separately
    // before the click and read after it. Its entry comes last in the result.
    PurchaseWindow::ForgetOpenings();
    auto* go = eng::GameObject::Create(name, parent);
    auto* b = go->AddComponent<ButtonManager>();
    b->needTween = needTween;
    b->OnClick();
    // The button is removed before Opened runs, since Opened may advance frames for the shop.
    eng::DestroyImmediate(go);
    std::vector<std::string> opened = Opened();
    if (purchase.opened) opened.push_back("purchase:" + purchase.lastView);
    return opened;
  }
  // A bare object is enough, because the buttons under test look at the list of open windows and
  // not at a window component.
  void OpenAWindow() { wm->openWindows.emplace_back(eng::GameObject::Create("OpenWindow")); }
  App* app = nullptr;
  eng::GameObject* parent = nullptr;
  CalendarWindowController* calendar = nullptr;
  AchivementWindow* achievements = nullptr;
  CollectionWindow* collections = nullptr;
  ShipWindow* ship = nullptr;
  InvitesWindow* invites = nullptr;
  ShopProbe* shop = nullptr;
  SettingsWindow* settings = nullptr;
  TravelProbe* travel = nullptr;
  // Stays null until a test creates a port; Opened checks for that before reading or resetting the
  // count.
  PortProbe* port = nullptr;
};

using V = std::vector<std::string>;

// Replaces HideWindow with a counter, so a test can tell how many times a button reached it.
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
  // The cases share one scene and run in order, which works because Click resets the records
  // first. An empty list means that no recorded window reacted.
  for (const Case& c : cases) EXPECT_EQ(Click(c.name), c.opened) << c.name;
}

TEST_F(Buttons, WindowButtonsDoNothingWhileAWindowIsOpen) {
  OpenAWindow();
  for (const char* name : {"SwitchFriendPanel", "ButtonShowWindow", "MapButton", "ButtonOpenAchivementsWindow",
                           "ButtonOpenCollectionWindow"})
    EXPECT_EQ(Click(name), V{}) << name;
  // The friend panel leaves no entry in Opened, so its flag is checked directly.
  EXPECT_FALSE(hud->friendPanelOn);
  // Buttons without that condition still act.
  EXPECT_EQ(Click("SettingsButton"), V{"settings"});
  wm->openWindows.clear();
}

TEST_F(Buttons, BankWaitsWhileAUnitIsPlaced) {
  // The same click is made with the flag on and then off, so the flag is the one difference
  // between the two results.
  app->replaceMode = true;
  EXPECT_EQ(Click("Coins"), V{});
  app->replaceMode = false;
  EXPECT_EQ(Click("Coins"), V{"bank:Coins"});
}

TEST_F(Buttons, MapButtonGoesToTravelPortOrShop) {
  // The three clicks walk through the choices: without a port the shop opens at group 14 with item
  // 789 in front, with a port object the port is clicked, and with portLevel 1 the travel window
  // opens although the port still exists.
  EXPECT_EQ(Click("MapButton"), V{"shopAt:14:789"});
  port = eng::GameObject::Create("Port")->AddComponent<PortProbe>();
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
  // Both clicks meet the same window and its count is never reset, so 0 followed by 1 means that
  // just the second click got through.
  Click("ButtonHideWindow", false);
  EXPECT_EQ(w->hidden, 0);
  Click("ButtonHideWindow", true);
  EXPECT_EQ(w->hidden, 1);
}

TEST_F(Buttons, HudButtonsAreWiredToTheirWidgets) {
  // The HUD's own map button reaches the routing through its button widget.
  Opened();
  // Click is not used here, as it would build a button of its own and call OnClick directly.
  // Invoking the widget's callback on the scene's button also covers the wiring, and must give the
  // same result as MapButton without a port.
  auto* map = Find("UI Root/HUD/BottomGroup/MapButton");
  ASSERT_NE(map, nullptr);
  map->GetComponent<eng::ui::Button>()->onClick();
  EXPECT_EQ(Opened(), V{"shopAt:14:789"});
}

}  // namespace
}  // namespace sky::test
