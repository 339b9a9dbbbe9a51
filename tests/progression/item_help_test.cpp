// The item help on the real home island "81" with the built-in configuration, templates and
// windows: where each kind of item leads, the producer index's fixed entries, the guard against
// producer chains that lead back, and the help manager that carries a search to the next island.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/scenes.h"
#include "core/app.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/sound_manager.h"
#include "core/templates_manager.h"
#include "engine/audio/sound.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "farming/field_tile.h"
#include "offers/purchase_window.h"
#include "progression/collection_window.h"
#include "progression/help_buffer.h"
#include "progression/help_manager.h"
#include "progression/help_window.h"
#include "progression/helper.h"
#include "save/user_controller.h"
#include "shop/shop_window.h"
#include "social/friend_data.h"
#include "stock/stock.h"
#include "support/bundle_pictures.h"
#include "support/engine_fixture.h"
#include "support/golden.h"
#include "support/help_searches.h"
#include "trade/ship_window.h"
#include "ui/top_panel.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "world/island.h"
#include "world/travel_window.h"
#include "world/world_manager.h"
#include "support/past_tutorial.h"

namespace sky::test {
namespace {

// Gives each test the home island freshly loaded, at user level 5, with sound silent and the quick
// network check answering yes. The searches run through the real windows and singletons, so what a
// test changes there is visible to its later steps.
class ItemHelpTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SoundManager::UseBackend(eng::audio::Backend::Silent);
    NetworkManager::SetQuickCheckOverride([] { return true; });
    UsePastTutorialPlayer();
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
    // The scenes and the sceneLoaded handler must be in place before LoadHome, because its
    // LoadScene call is what needs the first and fires the second.
    app::RegisterScenes();
    // No bundle server: the units' templates come from the bundles' sources.
    templates_ = eng::SceneManager::sceneLoaded().Add([](eng::Scene&) {
      if (TemplatesManager* templates = TemplatesManager::instance()) AddBundleTemplates(templates);
    });
    InstallBundlePictures();
    LoadHome();
  }
  // The override, the language table, the unit load event and the friend data are shared beyond
  // this object, so they are reset by hand before the base class takes the engine down.
  void TearDown() override {
    NetworkManager::SetQuickCheckOverride({});
    Lang::Clear();
    UnitPool::OnAllUnitsLoad().Clear();
    FriendData::instance()->ClearFriendData();
    // The handler is removed by its token; left in place it would go on adding templates to scenes
    // that later tests load.
    eng::SceneManager::sceneLoaded().Remove(templates_);
    EngineTest::TearDown();
  }
  void LoadHome() {
    // The world is written to the preferences before the scene loads, so that the load can find it
    // there.
    eng::Prefs::SetString("UserCurrendWorld", WorldManager::ReadNewWorld("81"));
    eng::SceneManager::LoadScene("81");
    RunFrames(3);
    uc = UserController::instance();
    // A failed ASSERT leaves only this function, not the test that is running.
    ASSERT_TRUE(uc);
    uc->tutorialPhase = -1;
    uc->userLevel = 5;
    RunSeconds(2);
  }
  static WindowManager* Wm() { return WindowManager::instance(); }
  // Accepts null, so a window that was never created counts as not shown.
  static bool Shown(Window* w) { return w && w->isShown(); }
  // Lists the windows by name and passes over handles that have gone empty, so a closed and
  // destroyed window doesn't count as open.
  static std::vector<std::string> OpenWindows() {
    std::vector<std::string> out;
    for (const auto& h : Wm()->openWindows)
      if (h) out.push_back(h->name());
    return out;
  }
  static App* app() { return App::instance(); }
  // Points into the current scene. After another LoadScene it has to be fetched again from
  // UserController::instance().
  UserController* uc = nullptr;
  eng::EventToken templates_ = 0;
};


using Ended = std::vector<std::pair<std::string, bool>>;

// Where each kind of item leads on the home island: what shows, and how the search ended.
TEST_F(ItemHelpTest, EachKindOfItemLeadsWhereItComesFrom) {
  // One search: `before` prepares the state, `ended` lists the expected end events in order as
  // item and found flag, and `check` looks at what is on show. An empty `ended` means that no
  // event may fire at all.
  struct Case {
    const char* name;
    std::string sid;
    std::function<void()> before;
    Ended ended;
    std::function<void()> check;
  };
  ShopWindow* shop = Wm()->shopWindow();
  ASSERT_NE(shop, nullptr);
  auto shopShows = [&](int first) {
    RunFrames(3);
    EXPECT_TRUE(Shown(shop));
    // Guards the front() below; being inside a lambda, it ends only the lambda when it fails.
    ASSERT_FALSE(shop->activeGroup.empty());
    EXPECT_EQ(shop->activeGroup.front(), first) << "on top and glowing";
  };
  const Case cases[] = {
      {"nothing for an empty text", "", {}, {}, [&] { EXPECT_TRUE(OpenWindows().empty()); }},
      {"coins: the bank's coins page, no event", "3", {}, {},
       [] { EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, "Coins"); }},
      {"energy: the purchase window", "2", {}, {}, [] { EXPECT_EQ(PurchaseWindow::instance()->lastView, "Energy"); }},
      {"3180 is searched as 3183", "3180", {}, {{"3183", false}}, {}},
      {"2890 is searched as 2882", "2890", {}, {{"2882", false}}, {}},
      {"2850 at home: like any other item", "2850", {}, {{"2850", false}}, {}},
      {"a star item in the hold: the ship points at it", "3125",
       [] { Stock::instance()->shipSidAndCount[3125] = 2; }, {},
       [&] {
         // The hold got two pieces of 3125 in `before`, and that is what sends the search to the
         // ship and not to the shop.
         ShipWindow* ship = Wm()->shipWindow();
         ASSERT_TRUE(Shown(ship));
         // The help points at the hold: the unload-all button shines.
         ASSERT_TRUE(ship->unloadButtonParticles) << "the ship window's unload-all shine";
         EXPECT_TRUE(ship->unloadButtonParticles->activeSelf());
       }},
      {"a star item elsewhere: no port yet, so the port in the shop", "3125",
       [] { Stock::instance()->shipSidAndCount.erase(3125); }, {},
       [&] {
         // With 3125 erased from the hold the same item leads to the shop, with entry 789 first in
         // the active group.
         shopShows(789);
         EXPECT_EQ(shop->groupName, "14");
       }},
      {"a seller in the shop: the shop at it", "204", {}, {{"204", true}}, [&] { shopShows(204); }},
      {"a collection element: its page with the reward", "902", {}, {{"902", true}},
       [] {
         // The window must also mark the searched element, not merely be open.
         CollectionWindow* w = Wm()->collectionWindow();
         ASSERT_TRUE(Shown(w));
         EXPECT_EQ(w->highlight_sid, "902");
       }},
      {"producers nowhere: each is searched, then the item", "9200",
       [this] { uc->materialsProductors["9200"] = {"205"}; }, {{"205", false}, {"9200", false}},
       [] { EXPECT_EQ(OpenWindows(), std::vector<std::string>{}) << "all closed, nothing shown"; }},
  };
  // The cases share one island and run in order. Windows are closed between them, but changes to
  // the stock and the producer index stay, which is why the second star item case erases the 3125
  // that the first one put in the hold.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wm()->CloseAllWindows();
    RunSeconds(2);  // the shop slides out before it is gone
    if (c.before) c.before();
    // Created after the clean-up and just before the search, so it records the events of this case
    // only.
    HelpSearches searches;
    Helper::ItemDoubleHelp(c.sid);
    // No frame runs between the search and this check, so the events have to fire inside the
    // ItemDoubleHelp call itself.
    EXPECT_EQ(searches.ended, c.ended);
    if (c.check) c.check();
  }
}

TEST_F(ItemHelpTest, AFieldCropLeadsTheCameraToAFieldShowingItsHelp) {
  eng::Camera* camera = eng::Camera::main();
  ASSERT_NE(camera, nullptr);
  // Taken before the search, since the search is what sends the camera off.
  const eng::Vec3 before = camera->gameObject()->position();
  HelpSearches searches;
  Helper::ItemDoubleHelp("10");
  // When a unit can be shown, no end event is expected, so each recorded one is reported as a
  // failure by its item.
  for (const auto& e : searches.ended) ADD_FAILURE() << "a unit shown ends the search there, not " << e.first;
  ASSERT_TRUE(app()->pickedUnit);
  // Looks through the picked unit's children too, as the field component needn't sit on the unit's
  // root object.
  auto* field = app()->pickedUnit->GetComponentInChildren<FieldTile>();
  ASSERT_NE(field, nullptr) << "the wheat comes from a field";
  // The camera travels over time and needs these frames to arrive.
  RunSeconds(2.5);
  const eng::Vec3 after = camera->gameObject()->position();
  // Folds x and y into one number, so that a move along either axis makes the two sides differ.
  EXPECT_NE(before.x * 1000 + before.y, after.x * 1000 + after.y) << "the camera moved";
  EXPECT_NEAR(after.x, field->gameObject()->position().x, 0.5f) << "to the field";
}

TEST_F(ItemHelpTest, OnAFriendsIslandTheShopIsNoWayOut) {
  // The same item 204 ends as found at home, where the shop opens at it. On a friend's island the
  // search fails and the shop stays shut.
  App::instance()->isFriendWorld = true;
  HelpSearches searches;
  Helper::ItemDoubleHelp("204");
  EXPECT_EQ(searches.ended, (Ended{{"204", false}}));
  EXPECT_FALSE(Shown(Wm()->shopWindow()));
}

TEST_F(ItemHelpTest, ACollectionElementWithoutProducersOpensItsPage) {
  // Without its entry in the producer index, the item can only be found through its collection
  // page.
  uc->materialsProductors.erase("902");
  HelpSearches searches;
  Helper::ItemDoubleHelp("902");
  EXPECT_EQ(searches.ended, (Ended{{"902", true}}));
  EXPECT_TRUE(Shown(Wm()->collectionWindow()));
}

TEST_F(ItemHelpTest, ThreeItemsKeepTheirOneProducerForTheRun) {
  uc->materialsProductors["255"] = {"10", "11"};
  // The search itself writes the fixed producer into the user's index: the planted list of 10 and
  // 11 is replaced by 568, and the map is changed for all later searches.
  Helper::ItemDoubleHelp("255");
  EXPECT_EQ(uc->materialsProductors["255"], std::vector<std::string>{"568"});
}

TEST_F(ItemHelpTest, AProducerChainThatLeadsBackEndsThere) {
  // 9001 is made from 9002 and 9002 from 9001: neither stands anywhere.
  uc->materialsProductors["9001"] = {"9002"};
  uc->materialsProductors["9002"] = {"9001"};
  HelpSearches searches;
  Helper::ItemDoubleHelp("9001");
  // Each search reports after the searches of its producers. 9001 goes to 9002, which goes to 9001
  // again; that second visit stops and reports first, then 9002, then the outer 9001. Without the
  // guard the recursion would never end.
  EXPECT_EQ(searches.ended, (Ended{{"9001", false}, {"9002", false}, {"9001", false}}));
  // A chain through itself: the same, one level shorter.
  uc->materialsProductors["9003"] = {"9003"};
  // The recorder still holds the three events of the first chain.
  searches.ended.clear();
  Helper::ItemDoubleHelp("9003");
  EXPECT_EQ(searches.ended, (Ended{{"9003", false}, {"9003", false}}));
}

TEST_F(ItemHelpTest, AZoneWithoutALandMovesNoCamera) {
  // An unknown zone has no land to move to, so the call must give up with a log entry and not
  // follow a missing value.
  Helper::ZoneHelp("424242");
  EXPECT_TRUE(Logged("zone 424242 names no \"land\""));
}

// The help manager on a treasure island (the home island standing in for one).
class HelpManagerTest : public ItemHelpTest {
 protected:
  // The base class comes first because it sets uc. The buffer is a singleton that outlives a
  // scene, so an item left by an earlier search would show up here if it weren't cleared.
  void SetUp() override {
    ItemHelpTest::SetUp();
    HelpBuffer::Instance()->Clear();
    // This flag makes a failed search leave a trace; with 0 neither the buffer nor the glow
    // changes.
    uc->isTreasureIsland = 1;
  }
  // The glow is the first child of the home button. A missing panel, button or child reads as not
  // glowing, so the tests expecting a glow fail cleanly and don't crash.
  static bool Glows() {
    TopPanel* top = TopPanel::instance();
    eng::GameObject* glow = top && top->homeButton && !top->homeButton->children().empty()
                                ? top->homeButton->children().front()
                                : nullptr;
    return glow && glow->activeSelf();
  }
  static std::string Buffered() { return HelpBuffer::Instance()->Sid; }
};

TEST_F(HelpManagerTest, AFailedSearchGlowsTheHomeButtonFourSecondsAndKeepsTheItemMeanwhile) {
  // The cases are steps on one running clock and can't be reordered: the second and third continue
  // the search of the first, and the last continues the one before it.
  struct Case {
    const char* name;
    std::function<void()> play;
    std::string buffered;
    bool glows;
  } cases[] = {
      {"a failed search", [] { Helper::ItemDoubleHelp("9100"); }, "9100", true},
      {"3.9 s later it still glows", [] { RunSeconds(3.9); }, "9100", true},
      {"at 4 s both are gone", [] { RunSeconds(0.2); }, "", false},
      {"a found one leaves no trace", [] { Helper::ItemDoubleHelp("902"); }, "", false},
      {"two within 4 s: the second replaces the first", [] {
         Helper::ItemDoubleHelp("9100");
         RunSeconds(2);
         Helper::ItemDoubleHelp("9101");
         // Now 5 s after the first search but only 3 s after the second. The glow is still on, so
         // the second search has restarted the four seconds and not just changed the item.
         RunSeconds(3);
       }, "9101", true},
      {"and glows 4 s from the second", [] { RunSeconds(1.1); }, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.play();
    EXPECT_EQ(Buffered(), c.buffered);
    EXPECT_EQ(Glows(), c.glows);
  }
}

TEST_F(HelpManagerTest, OutsideATreasureIslandAFailedSearchLeavesNoTrace) {
  // Undoes the flag set by the fixture; the search for the same 9100 still fails, but nothing is
  // kept from it.
  uc->isTreasureIsland = 0;
  Helper::ItemDoubleHelp("9100");
  EXPECT_EQ(Buffered(), "");
  EXPECT_FALSE(Glows());
}

TEST_F(HelpManagerTest, TheTravelHelpKeepsTheItemOnlyForTheTerritoryItPointedAt) {
  HelpManager* help = HelpManager::Instance();
  // Like the glow steps, these run in sequence: the third case starts with the item 10 that the
  // second one left in the buffer.
  struct Case {
    const char* name;
    std::function<void()> play;
    std::string buffered;
  } cases[] = {
      {"to 767, travelling to 790", [&] {
         help->TravelHelp("767", "10");
         // Plays the arrival at a territory by firing the event directly, with no journey. Only
         // the territory named in TravelHelp lets the item through.
         TravelWindow::OnTerritoryLoad().Invoke("790");
       }, ""},
      {"to 767, travelling to 767", [&] {
         help->TravelHelp("767", "10");
         TravelWindow::OnTerritoryLoad().Invoke("767");
       }, "10"},
      {"the map's closing after the load keeps it", [&] { TravelWindow::Open()->CloseWindow(); }, "10"},
      {"closing the map after a travel help clears even a treasure search's item", [&] {
         // The failed search buffers 9100 first. No territory loads between the travel help and
         // the closing of the map, so the closing counts as giving up and empties the buffer. In
         // the case before, the load had come first and the item stayed.
         Helper::ItemDoubleHelp("9100");
         help->TravelHelp("767", "10");
         TravelWindow::Open()->CloseWindow();
       }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.play();
    EXPECT_EQ(Buffered(), c.buffered);
  }
}

TEST_F(HelpManagerTest, TheItemIsSearchedOneSecondAfterTheNextIslandStartsOnlyWithinTheGlow) {
  // The waits lie on either side of the 4 s for which a failed search is remembered: after 1 s the
  // item crosses to the next scene, after 4.5 s it is already forgotten.
  for (bool inTime : {true, false}) {
    SCOPED_TRACE(inTime ? "home within 4 s" : "home after 4 s");
    Helper::ItemDoubleHelp("9100");
    RunSeconds(inTime ? 1 : 4.5);
    // Starts recording after the first search, so only the repeated one on the new island can
    // appear.
    HelpSearches searches;
    eng::SceneManager::LoadScene("81");
    RunFrames(3);
    // The load brought a new controller, so the phase is set again on that one; uc still points to
    // the old.
    UserController::instance()->tutorialPhase = -1;
    RunSeconds(0.8);
    EXPECT_TRUE(searches.ended.empty());
    // The first wait ends at about 0.8 s, before the search is due. This one takes the total to
    // about 1.2 s, past the one second.
    RunSeconds(0.4);
    EXPECT_EQ(searches.Items(), inTime ? std::vector<std::string>{"9100"} : std::vector<std::string>{});
    uc = UserController::instance();
    // Puts the new scene back into the state the fixture gave the first pass, and the clearing
    // below keeps this pass's item out of the next.
    uc->isTreasureIsland = 1;
    HelpBuffer::Instance()->Clear();
  }
}

TEST_F(ItemHelpTest, TheHelpWindowShowsTheTitleAndThreePagesAndItsGoButtonRunsTheAction) {
  HelpWindow* w = Wm()->GetTyped<HelpWindow>(HelpWindow::kTemplateName);
  ASSERT_NE(w, nullptr);
  // The window alone over the sky: the island's strollers would make every picture differ.
  Wm()->CloseAllWindows();
  RunSeconds(1);
  for (Island* island : eng::FindObjectsOfType<Island>()) island->gameObject()->SetActive(false);
  int went = 0;
  Wm()->AddWindow(w);
  w->gameObject()->SetActive(true);
  // The action only counts its runs; setting up the window must not run it.
  w->Initialization(2955, false, [&] { ++went; });
  RunSeconds(1);
  EXPECT_EQ(w->titleLabel->text(), "Butterfly catcher");
  ASSERT_EQ(w->itemLablels.size(), 3u);
  EXPECT_EQ(w->itemLablels[1]->text(), "When the catch is over, tap her bubble to take the butterflies.");
  // The search includes inactive objects, since a page that is not on show still has to have its
  // picture at the fixed width.
  for (eng::GameObject* page : w->clickTip) {
    auto* picture = page->GetComponentInChildren<eng::ui::Sprite>(true);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), HelpWindow::kPictureWidth);
  }
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();  // the game server's wait
  RunFrames(2);
  ExpectFrameMatchesGolden("help_window", 1280, 720);

  // An item without help: its title, the pages as they were.
  w->Initialization(10, false, {});
  // Item 10 changes the title, while the second page still carries the text of 2955: missing help
  // text leaves the labels untouched.
  EXPECT_EQ(w->titleLabel->text(), "Wheat");
  EXPECT_EQ(w->itemLablels[1]->text(), "When the catch is over, tap her bubble to take the butterflies.");
  // Sets the counting action again, because the wheat call above replaced it with an empty one.
  w->Initialization(2955, false, [&] { ++went; });
  w->ClickButtonGo();
  EXPECT_FALSE(Shown(w));
  // Two calls handed over the action, yet it ran once: only the button runs it, and it also closes
  // the window.
  EXPECT_EQ(went, 1);
}

}  // namespace
}  // namespace sky::test
