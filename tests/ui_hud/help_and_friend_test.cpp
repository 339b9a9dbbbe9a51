// The panel's hint arrows (the home button, the material search), the stock capacity panel, the
// friend's world (picture, territories, friends strip), the events it passes on, and the invitation
// behind connection checks.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/network_manager.h"
#include "engine/gfx/image.h"
#include "engine/net/codec.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "events/event_system_manager.h"
#include "hud_fixture.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "social/friend_data.h"
#include "social/friend_territory_scroll_item.h"
#include "social/friends_panel.h"
#include "social/invites_window.h"
#include "social/social_networking.h"
#include "stock/material_search.h"
#include "stock/stock.h"
#include "support/devserver_process.h"
#include "tutorial/arrow_ui_tip.h"
#include "ui/button_manager.h"
#include "ui/no_internet_window.h"
#include "ui/top_panel.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// The picture a friend's photo falls back to. WaitForPhoto compares against it to notice a change,
// so a fetched photo must report another path.
constexpr const char* kDefaultPhoto = "BigSprites/ErrorWork";

std::vector<ArrowUITip*> arrowsUnder(eng::GameObject* go) { return go->GetComponentsInChildren<ArrowUITip>(true); }

// The fixture's registry sleeps; these tests need its windows, made under the UI root.
class WithWindows : public HudTest {
 protected:
  // Tests that need more in their scene replace buildScene, and must then call ActivateWindows
  // themselves or the registry has no windows.
  void SetUp() override {
    HudTest::SetUp();
    RegisterMaterialSearchComponents();
    buildScene = [this] { ActivateWindows(); };
  }
  // The window manager hangs under the sleeping object, so its OnEnable is called by hand. The
  // root and the name list have to be in place before that call, and wm and root are set only
  // while the scene is built, hence the call from buildScene.
  void ActivateWindows() {
    wm->rootToParent = root->gameObject();
    wm->windowsPrefabs.assign(WindowManager::kWindowNames.begin(), WindowManager::kWindowNames.end());
    wm->OnEnable();
  }
};

class HelpArrows : public WithWindows {};

TEST_F(HelpArrows, HomeButtonGlowsWithOneArrowAndGoesOutAfterFourSeconds) {
  LoadIsland();
  // The glow is taken by position, as the button's first child; the button must have at least one.
  eng::GameObject* glow = top->homeButton->children().front();
  top->HomeButtonLightning(true);
  top->HomeButtonLightning(true);  // a second call replaces the arrow
  RunFrames(1);
  EXPECT_TRUE(glow->activeSelf());
  auto arrows = arrowsUnder(top->homeButton);
  ASSERT_EQ(arrows.size(), 1u);
  // The panel keeps a handle to the arrow now showing, which after two calls must be the one that
  // survived.
  EXPECT_EQ(top->arrw_tip.get(), arrows[0]);
  EXPECT_EQ(arrows[0]->direction, ArrowUITip::Top);
  EXPECT_GT(arrows[0]->gameObject()->localPosition().y, 50.0f);  // above the button
  // The two waits bracket the four seconds: still lit at about 3.5, out by about 4.5.
  RunSeconds(3.5);
  EXPECT_TRUE(glow->activeSelf());
  RunSeconds(1.0);
  RunFrames(1);
  EXPECT_FALSE(glow->activeSelf());
  EXPECT_TRUE(arrowsUnder(top->homeButton).empty());
  // The handle tests false once its arrow is destroyed, so the panel is not left pointing at a
  // dead object.
  EXPECT_FALSE(top->arrw_tip);
}

TEST_F(HelpArrows, MaterialSearchHelpPointsAtTheButtonThenOpensTheSearch) {
  LoadIsland();
  eng::GameObject* button = eng::FindObject("SearchMaterialsButton");  // the HUD's own
  ASSERT_NE(button, nullptr);
  // Shows the arrow at once and opens the window about two seconds later, so the checks before
  // RunSeconds see the arrow with the window still closed.
  top->MaterialSearchWindowHelp();
  RunFrames(1);
  auto arrows = arrowsUnder(button);
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_EQ(arrows[0]->direction, ArrowUITip::Bottom);
  EXPECT_LT(arrows[0]->gameObject()->localPosition().y, -35.0f);  // below the button
  MaterialSearchController* search = wm->materialSearchController();
  ASSERT_NE(search, nullptr);
  ASSERT_TRUE(search->materialSearchWindow);
  EXPECT_FALSE(search->materialSearchWindow->gameObject()->activeSelf());
  RunSeconds(2.1);
  EXPECT_TRUE(search->materialSearchWindow->gameObject()->activeSelf());
  EXPECT_TRUE(arrowsUnder(button).empty());
}

TEST_F(HelpArrows, TheSearchButtonOpensTheMaterialSearch) {
  LoadIsland();
  // A bare object with this name under the panel is enough: nothing else on the ButtonManager is
  // set before the click.
  auto* go = eng::GameObject::Create("SearchMaterialsButton", top->gameObject());
  go->AddComponent<ButtonManager>()->OnClick();
  MaterialSearchController* search = wm->materialSearchController();
  ASSERT_NE(search, nullptr);
  ASSERT_TRUE(search->materialSearchWindow);
  EXPECT_TRUE(search->materialSearchWindow->gameObject()->activeSelf());
}

TEST_F(HelpArrows, MaterialSearchHelpWithoutTheButtonDoesNothing) {
  LoadIsland();
  // Removed at once rather than at the end of a frame, so the lookup made by the next call already
  // finds no button.
  eng::DestroyImmediate(eng::FindObject("SearchMaterialsButton"));
  top->MaterialSearchWindowHelp();
  // As long as the wait in the test where the button exists, so a search that opened in spite of
  // the missing button would be seen.
  RunSeconds(2.1);
  EXPECT_FALSE(top->arrw_tip);
  ASSERT_NE(wm->materialSearchController(), nullptr);
  EXPECT_FALSE(wm->materialSearchController()->materialSearchWindow->gameObject()->activeSelf());
}

TEST_F(HelpArrows, StockCapacityPanelFillsAfterASecond) {
  LoadIsland();
  stock->limit = 200;
  stock->value = 50;
  auto* label = eng::GameObject::Create("Capacity", top->gameObject())->AddComponent<eng::ui::Label>();
  auto* fill = eng::GameObject::Create("Fill", top->gameObject())->AddComponent<eng::ui::Sprite>();
  // Starts at a known value, so the check at 0.9 seconds can tell that nothing was filled early.
  fill->setFillAmount(0);
  top->stockCapacityLabel = label;
  top->fillCapacitySprite = fill;
  // The bar and the label take different sources: the bar shows the argument over the limit, 100 /
  // 200 = 0.5, while the label prints the stock's own value, "50/200".
  top->StartCoroutine(top->Add(100), "Add");
  RunSeconds(0.9);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
  RunSeconds(0.2);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
  EXPECT_EQ(label->text(), "50/200");
}

// ---- events passed on ----

TEST_F(HelpArrows, MissionsOfTheQuestEngineReachThePanelsSubscribers) {
  // The quest's dream lists "81", the name of the scene that LoadIsland loads by default.
  config = R"({"quests": {"11": {"dream": ["81"]}}})";
  buildScene = [this] {
    ActivateWindows();
    QuestManager::instance()->openQuests.Set("11", QuestItemData());
  };
  LoadIsland();
  std::vector<std::string> items;
  top->MissionCompleteEvent.Add(
      [&](TopPanel*, const MissionEventArgs& e) { items.push_back(e.Item ? e.Item->name() : "none"); });
  MissionEventArgs e;
  e.QuestID = "11";
  QuestManager::instance()->MissionCompleteEvent(nullptr, e);
  // Quest 12 is neither in the configuration nor among the open quests, so its event stops at the
  // panel and the list keeps a single entry.
  e.QuestID = "12";
  QuestManager::instance()->MissionCompleteEvent(nullptr, e);
  EXPECT_EQ(items, (std::vector<std::string>{"200"}));
}

TEST_F(HelpArrows, TheEventsStartAndEndAreHeardUntilThePanelGoes) {
  LoadIsland();
  // The panel has subscribed by itself while the scene loaded; the test adds no handler.
  EXPECT_FALSE(EventSystemManager::onEventEndOrStart().Empty());
  EventSystemManager::onEventEndOrStart()();  // does nothing, and nothing breaks
  // This event is reached through a static function and does not belong to the panel, so the panel
  // must take its handlers back when destroyed, or a later event would call into a dead object.
  eng::DestroyImmediate(top->gameObject());
  EXPECT_TRUE(EventSystemManager::onEventEndOrStart().Empty());
  EXPECT_TRUE(QuestManager::instance()->MissionCompleteEvent.Empty());
}

// ---- the friend's world ----

class FriendWorld : public WithWindows {
 protected:
  // Prepares a visit to friend 55 with three territories and a picture. The scene parses
  // friendDocument while it is built, so a test changes the document before LoadIsland, and may
  // change it again before another load.
  void SetUp() override {
    WithWindows::SetUp();
    buildScene = [this] {
      ActivateWindows();
      FriendData::instance()->friendId = "55";
      eng::GameObject::Create("App")->AddComponent<App>();
      auto* sprites = eng::GameObject::Create("Sprites")->AddComponent<MaterialSpriteManager>();
      sprites->standartFbPhoto = kDefaultPhoto;
      sprites->zozudaPhoto = "BigSprites/mlum";
      auto* photoGo = eng::GameObject::Create("FriendPhoto", top->gameObject());
      top->friendPhoto = photoGo->AddComponent<eng::ui::Texture>();
      // Cleared first, so that the indexes and counts in the tests refer to the three entries made
      // here and to nothing else.
      top->frTerritoryScrollItem.clear();  // the HUD's own entries give way to these three
      for (const char* id : {"1", "2", "3"}) {
        auto* go = eng::GameObject::Create(std::string("Territory") + id, top->gameObject());
        go->AddComponent<eng::ui::Sprite>();
        auto* item = go->AddComponent<FriendTerritoryScrollItem>();
        item->territoryId = id;
        top->frTerritoryScrollItem.push_back(item);
      }
      // Parsed anew on every load. Text that is not valid JSON makes the parser throw while the
      // scene is being built.
      user->friendJsonFile() = boost::json::parse(friendDocument);
    };
  }
  void TearDown() override {
    devserver.stop();
    // The id was set on a shared instance, so it is emptied by hand and does not reach the next
    // test.
    FriendData::instance()->friendId.clear();
    WithWindows::TearDown();
  }
  // Runs frames until the photo is no longer the default one, for at most a few real seconds.
  void WaitForPhoto() {
    // The answer comes from another process in real time, not in frame time, so the limit uses the
    // steady clock and each round sleeps 5 ms. On a timeout the function just returns, and the
    // caller's check of the path reports it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (top->friendPhoto->path() == kDefaultPhoto && std::chrono::steady_clock::now() < end) {
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Serves FILES (name -> bytes) from the local server; their address is devserver.url("/photos/" + name).
  void Serve(const std::vector<std::pair<std::string, std::string>>& files) {
    // The stream is a temporary, closed at the end of the statement, so each file is fully written
    // before the server starts.
    for (auto& [name, bytes] : files) std::ofstream(TempDir() / name, std::ios::binary) << bytes;
    // In a helper, a failed ASSERT returns from the helper only; the test records the failure and
    // goes on with its next line.
    ASSERT_TRUE(devserver.start({"--bundles", TempDir().string(), "--bundles-path", "/photos"})) << devserver.error();
  }
  // The address is pasted into the JSON text as it is, so it must not contain quotes or
  // backslashes.
  void WithPhoto(const std::string& photo) {
    friendDocument = R"({"data": {"json": {"user": {"aka": "Ann", "level": 7, "uID": "55", "photo": ")" + photo +
                     R"("}, "worlds": {"1": {}, "3": {}}}}})";
  }

  std::string friendDocument = R"({"data": {"json": {"user": {"aka": "Ann", "level": 7, "uID": "55"},
                                                     "worlds": {"1": {}, "3": {}}}}})";
  testsupport::DevServerProcess devserver;
};

TEST_F(FriendWorld, TerritoriesTheFriendOpenedShowInFullColour) {
  LoadIsland();
  std::vector<float> alphas;
  // The document lists worlds 1 and 3 but not 2, so the middle entry alone gets the closed alpha.
  for (auto* item : top->frTerritoryScrollItem) alphas.push_back(item->GetComponent<eng::ui::Sprite>()->alpha());
  EXPECT_EQ(alphas, (std::vector<float>{1.0f, FriendTerritoryScrollItem::kClosedAlpha, 1.0f}));
}

TEST_F(FriendWorld, WithoutAPhotoTheDefaultPictureStays) {
  LoadIsland();
  RunFrames(2);
  EXPECT_EQ(top->friendPhoto->path(), kDefaultPhoto);
}

TEST_F(FriendWorld, TheGamesOwnFriendShowsItsOwnPicture) {
  // The document's uID of "1" decides here, although FriendData still holds 55: the picture is
  // zozudaPhoto, and the photo address in the same document is not used.
  friendDocument = R"({"data": {"json": {"user": {"uID": "1", "photo": "http://127.0.0.1:1/x.png"}}}})";
  LoadIsland();
  EXPECT_EQ(top->friendPhoto->path(), "BigSprites/mlum");
}

TEST_F(FriendWorld, AddressesThatAreNotWebAddressesAreNotFetched) {
  // Other schemes and a bare path are refused, and so is an http address with a space in its host:
  // having the right scheme is not enough.
  for (const std::string& photo : std::vector<std::string>{"file:///etc/passwd", "ftp://127.0.0.1/p.png", "/tmp/p.png", "http://a b/p.png",
                                   SocialNetworking::DecodingPhotoLink("")}) {
    SCOPED_TRACE(photo);
    WithPhoto(photo);
    LoadIsland();
    RunFrames(3);
    EXPECT_EQ(top->friendPhoto->path(), kDefaultPhoto);
  }
}

TEST_F(FriendWorld, APhotoIsFetchedFromItsAddressPlainOrBase64) {
  // The width of 6 serves as a mark: the check on nativeSize below shows that this very picture
  // arrived.
  eng::gfx::Image picture(6, 4, {200, 10, 10, 255});
  const auto file = TempDir() / "source.png";
  ASSERT_TRUE(eng::gfx::savePng(picture, file));
  std::ifstream in(file, std::ios::binary);
  // The empty braces make the end-of-stream iterator, so the string takes the whole file, zero
  // bytes included.
  const std::string png((std::istreambuf_iterator<char>(in)), {});
  Serve({{"p.png", png}});
  for (bool base64 : {false, true}) {
    SCOPED_TRACE(base64);
    const std::string url = devserver.url("/photos/p.png");
    // In the second round the document carries the same address in base64, and the panel has to
    // decode it before fetching.
    WithPhoto(base64 ? eng::net::base64Encode(url) : url);
    // Each round loads the scene again, which makes a new photo object showing the default
    // picture; otherwise the second wait would end at once on the first round's photo.
    LoadIsland();
    WaitForPhoto();
    // A fetched picture gets this fixed name as its path, which is how it differs from a picture
    // taken from the resources.
    ASSERT_EQ(top->friendPhoto->path(), "friendPhoto");
    EXPECT_EQ(top->friendPhoto->nativeSize().x, 6);
  }
}

TEST_F(FriendWorld, AMissingTooLargeOrBrokenPhotoKeepsTheDefaultPicture) {
  // Three ways to fail: big.png is 1000 bytes over the limit, broken.png is small but cannot be
  // decoded, and missing.png, asked for below, is never written.
  Serve({{"big.png", std::string(TopPanel::kPhotoMaxBytes + 1000, 'x')}, {"broken.png", "not a picture"}});
  for (const char* name : {"big.png", "broken.png", "missing.png"}) {
    SCOPED_TRACE(name);
    WithPhoto(devserver.url(std::string("/photos/") + name));
    LoadIsland();
    // Long enough for the local server to answer.
    for (int i = 0; i < 100; ++i) {
      // One hundred rounds with 5 ms of sleep give at least half a second of real time. There is
      // no early exit as in WaitForPhoto, since the expected result is that nothing changes.
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(top->friendPhoto->path(), kDefaultPhoto);
  }
}

TEST_F(FriendWorld, FriendsGoToTheFriendsStrip) {
  LoadIsland();
  FriendTable friends;
  friends.Set("7", FacebookFriendData("Bob", "k", 3, "", "7"));
  top->UpdateFriendsScroll(friends);
  auto* panel = top->friendPanel->GetComponent<FriendsPanel>();
  ASSERT_NE(panel, nullptr);
  // Must stop the test on failure, because the next lines read element 0.
  ASSERT_EQ(panel->neighbors.size(), 1u);
  EXPECT_EQ(panel->neighbors[0].Id(), "7");
  EXPECT_EQ(panel->neighbors[0].Data().aka, "Bob");
}

// ---- the invitation behind connection checks ----

class InviteChecked : public WithWindows {
 protected:
  // Replaces the scene builder of WithWindows, so the windows are activated again here.
  void SetUp() override {
    WithWindows::SetUp();
    // The profile sync stays asleep: the test says when the server has answered.
    buildScene = [this] {
      ActivateWindows();
      auto* go = eng::GameObject::Create("SocialNetworking");
      // Switched off before the component is added; in the other order the component could wake
      // and start its own sync.
      go->SetActive(false);
      go->AddComponent<SocialNetworking>();
    };
  }
  void TearDown() override {
    // The override is static and would otherwise decide the connection check of every later test
    // in the same process.
    NetworkManager::SetQuickCheckOverride(nullptr);
    HudTest::TearDown();
  }
  // The profile sync's read-back has come.
  static void ServerAnswers() { SocialNetworking::instance()->isConnected = true; }
  // Needs a loaded scene, since the button is placed under top.
  ButtonManager* Button() {
    return eng::GameObject::Create("Invite", top->gameObject())->AddComponent<ButtonManager>();
  }
};

TEST_F(InviteChecked, OfflineShowsTheNoInternetWindow) {
  NetworkManager::SetQuickCheckOverride([] { return false; });
  LoadIsland();
  Button()->OpenAddFriendCheckedWebRequest();
  RunFrames(2);
  EXPECT_FALSE(WaitToLoadWindow::instance()->IsWaiting());
  ASSERT_NE(wm->noInternetWindow(), nullptr);
  EXPECT_TRUE(wm->noInternetWindow()->gameObject()->activeSelf());
}

TEST_F(InviteChecked, WaitsForTheConnectionAndTheFriendsThenOpensTheInvitations) {
  NetworkManager::SetQuickCheckOverride([] { return true; });
  LoadIsland();
  ButtonManager* button = Button();
  button->OpenAddFriendCheckedWebRequest();
  // The connection is there but the server has not answered, so the waiting window stays up and
  // the button does not listen for the friends yet.
  RunSeconds(1.2);
  EXPECT_TRUE(WaitToLoadWindow::instance()->IsWaiting());
  EXPECT_TRUE(SocialNetworking::instance()->finishedReadNeighbors.Empty());
  // A social login is not the server's answer.
  eng::Platform::LocalSocial()->SetLoggedIn(true, {});
  RunSeconds(0.6);
  EXPECT_TRUE(SocialNetworking::instance()->finishedReadNeighbors.Empty());
  ServerAnswers();
  // Long enough for the waiting button to notice isConnected and subscribe to the end of the
  // friends' read.
  RunSeconds(0.6);
  ASSERT_FALSE(SocialNetworking::instance()->finishedReadNeighbors.Empty());
  // The sleeping component never raises this event, so the test raises it. The button's handler
  // removes itself during the call, closes the waiting window and opens the invitations.
  SocialNetworking::instance()->finishedReadNeighbors(SocialNetworking::instance());
  EXPECT_TRUE(SocialNetworking::instance()->finishedReadNeighbors.Empty());
  EXPECT_FALSE(WaitToLoadWindow::instance()->IsWaiting());
  InvitesWindow* invites = wm->invitesWindow();
  ASSERT_NE(invites, nullptr);
  EXPECT_TRUE(invites->gameObject()->activeSelf());
  EXPECT_EQ(invites->state, InvitesWindow::State::search) << "opened on its search tab";
}

TEST_F(InviteChecked, AButtonThatGoesStopsListening) {
  NetworkManager::SetQuickCheckOverride([] { return true; });
  LoadIsland();
  // Answered before the click, so the button finds the flag set and is listening within two
  // frames.
  ServerAnswers();
  ButtonManager* button = Button();
  button->OpenAddFriendCheckedWebRequest();
  RunFrames(2);
  ASSERT_FALSE(SocialNetworking::instance()->finishedReadNeighbors.Empty());
  // The event outlives the button, so destroying the button must remove its handler; raising the
  // event later would otherwise call a deleted object.
  eng::DestroyImmediate(button->gameObject());
  EXPECT_TRUE(SocialNetworking::instance()->finishedReadNeighbors.Empty());
}

}  // namespace
}  // namespace sky::test
