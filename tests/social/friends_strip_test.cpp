// The friends strip: its ring of cells from the background's width, the order of the friends, when
// it scrolls, the recycling of its cells to both stops, each tap, the press tooltip, the quest help's
// arrow; the territory buttons of a friend's island; the gift window's cell; and the friend photos,
// fetched only from web addresses and only when small enough.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/network_manager.h"
#include "engine/net/codec.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "periphery/login_notice_window.h"
#include "save/user_controller.h"
#include "social/friend_data.h"
#include "social/friend_photo.h"
#include "social/friend_territory_scroll_item.h"
#include "social/friends_manager.h"
#include "social/friends_panel.h"
#include "social/gift_window.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"
#include "social_fixture.h"
#include "tutorial/arrow_ui_tip.h"
#include "tutorial/tutorial_components.h"
#include "ui/lithe_window.h"
#include "ui/no_internet_window.h"
#include "ui/ui_objects_pool.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// Names the fixture gives to the picture manager. A photo's path can then be compared with them to
// tell the network's default avatar from a download still running.
constexpr const char* kFbAvatar = "FriendFbAvatar";
constexpr const char* kDownloading = "FriendPhotoDownloading";
// The limits collider's width against the strip's, as in the HUD (290 of 520).
constexpr float kLimitsShare = 290.f / 520.f;

FacebookFriendData StripFriend(const std::string& name, int level, std::string photo = "") {
  return FacebookFriendData(name, "soc-" + name, level, std::move(photo), "uid-" + name);
}

// Puts together a strip by hand from a few widgets, without the HUD, so that a test can choose its
// width and with it the number of cells. Friends are then handed to UpdateFriendPanel directly, or
// come from the friends manager in the tests about loading.
class FriendsStrip : public SocialTest {
 protected:
  FriendsStrip() {
    // A photo larger than the cap, served as a static file.
    files_ = fs::temp_directory_path() / ("sky_strip_photos_" + std::to_string(::getpid()));
    // The folder's name carries the process id, so test programs running side by side don't share
    // or delete each other's files.
    fs::create_directories(files_);
    std::ofstream(files_ / "big.png", std::ios::binary) << std::string(FriendPhoto::kMaxBytes + 1000, 'x');
    // Filled in the constructor, which runs before SetUp, so the arguments are in place before any
    // setup step can need them.
    serverArgs = {"--bundles", files_.string(), "--bundles-path", "/photos"};
  }
  ~FriendsStrip() override {
    std::error_code ec;
    // The overload with an error code doesn't throw on a file system error, which matters inside a
    // destructor.
    fs::remove_all(files_, ec);
  }

  void AddToScene(eng::GameObject* camera, eng::GameObject* island) override {
    SocialTest::AddToScene(camera, island);
    RegisterTutorialComponents();
    auto* pictures = eng::GameObject::Create("UniversalFriendManager")->AddComponent<UniversalFriendManager>();
    pictures->defaultFBSprite = kFbAvatar;
    pictures->downloadingSprite = kDownloading;
    pictures->defaultSprite = "FriendBlankAvatar";
    pictures->defaultAddSprite = "FriendAddAvatar";
    pictures->defaultQuestionMark = "FriendQuestionAvatar";
  }

  // The island with the friends loaded and the start's own requests answered.
  void Start() {
    LoadIsland();
    RunSeconds(SocialFriendsManager::kInitializationDelay + 0.1);
    Settle();
    Settle();
  }

  // A strip as the HUD holds it, WIDTH wide: the background, the scrolling part with its grid, the
  // fixed collider whose bounds are the recycling limits, and a cell template.
  FriendsPanel* MakeStrip(float width) {
    auto* root = eng::FindObjectOfType<eng::ui::Root>();
    auto* go = eng::GameObject::Create("Strip", root->gameObject());
    // The object stays inactive while it is put together and is switched on once its fields are
    // set, so the strip never runs half wired.
    go->SetActive(false);
    auto* back = eng::GameObject::Create("Back", go)->AddComponent<eng::ui::Sprite>();
    // This width is what the number of cells in the ring is worked out from.
    back->setWidth(width);
    back->setHeight(100);
    auto* scroll = eng::GameObject::Create("Scroll", go);
    auto* panel = scroll->AddComponent<eng::ui::Panel>();
    panel->clipping = eng::ui::Clipping::SoftClip;
    panel->clipSize = {width - 40, 100};
    auto* view = scroll->AddComponent<eng::ui::ScrollView>();
    view->restrictWithinPanel = false;
    auto* grid = eng::GameObject::Create("Grid", scroll)->AddComponent<eng::ui::Grid>();
    // The first cell's place, measured from the middle: a width of 520 gives -260 + 60 = -200.
    // Five cells at steps of 100 then reach from -200 to 200 and sit centred.
    grid->gameObject()->setLocalPosition({-width / 2 + 60, 0, 0});
    // The recycling limits: a collider narrower than the strip, so that the ring always covers the clip.
    auto* limits = eng::GameObject::Create("Limits", go);
    // A width of 520 gives limits of 290, as in the HUD; other widths keep the same share.
    limits->AddComponent<eng::ui::Widget>()->setWidth(width * kLimitsShare);
    limits->GetComponent<eng::ui::Widget>()->setHeight(100);
    auto* collider = limits->AddComponent<eng::ui::WidgetCollider>();
    // The collider serves for its bounds alone, so it is switched off and takes no taps meant for
    // the cells.
    collider->SetEnabled(false);

    auto* templates = eng::GameObject::Create("Templates", go);
    // The template sits under an inactive parent, so it is never seen as a cell itself; the pool
    // gets it as the object to make cells from.
    templates->SetActive(false);
    auto* cellGo = eng::GameObject::Create("Cell", templates);
    // At 90 wide in steps of 100, neighbouring cells are 10 apart.
    cellGo->AddComponent<eng::ui::Widget>()->setWidth(90);
    cellGo->GetComponent<eng::ui::Widget>()->setHeight(90);
    cellGo->AddComponent<eng::ui::WidgetCollider>();
    auto* cell = cellGo->AddComponent<FriendScrollItem>();
    cell->photo = eng::GameObject::Create("Photo", cellGo)->AddComponent<eng::ui::Texture>();
    cell->photo->setWidth(80);
    cell->photo->setHeight(80);
    cell->freeBackSprite = eng::GameObject::Create("Free", cellGo);
    cell->levelLabel = eng::GameObject::Create("Level", cellGo)->AddComponent<eng::ui::Label>();
    // A cell without a friend hides these two, which is how tests tell an add-friend cell from a
    // filled one.
    cell->disabledObjectsIfFree = {cell->photo->gameObject(), cell->levelLabel->gameObject()};
    cell->tracks = eng::GameObject::Create("Tracks", cellGo);

    auto* strip = go->AddComponent<FriendsPanel>();
    strip->ScrollView = view;
    strip->panelCollider = collider;
    strip->background = back;
    strip->friendGrid = grid;
    strip->pool = go->AddComponent<UIObjectsPool>();
    strip->pool->pooledObject = cellGo;
    go->SetActive(true);
    // The ring is built after a delay and not at activation, so the strip is handed back just
    // after that moment.
    RunSeconds(FriendsPanel::kBuildDelay + 0.05);
    return strip;
  }

  static FriendTable Table(const std::vector<std::pair<std::string, FacebookFriendData>>& friends) {
    FriendTable t;
    for (const auto& [key, data] : friends) t.Set(key, data);
    return t;
  }
  // COUNT friends: "1" and "f1" ... "f<COUNT-1>", levels falling so the strip keeps this order.
  static FriendTable Friends(int count) {
    FriendTable t;
    // At level 50 the built-in friend ranks below the others, whose levels are 999, 998 and so on.
    // It comes first by rule and not by level.
    t.Set("1", StripFriend("Zozuda", 50));
    for (int i = 1; i < count; ++i) t.Set("f" + std::to_string(i), StripFriend("F" + std::to_string(i), 1000 - i));
    return t;
  }
  // Reads the ring as the player sees it, from left to right, with "+" for an add-friend cell.
  // Order, in contrast, gives the whole sorted list, including friends who have no cell at the
  // moment.
  static std::vector<std::string> Shown(const FriendsPanel* strip) {
    std::vector<std::string> out;
    for (FriendScrollItem* cell : strip->Cells()) out.push_back(cell->isFree ? "+" : cell->id);
    return out;
  }
  static std::vector<std::string> Order(const FriendsPanel* strip) {
    std::vector<std::string> out;
    for (const NeighborData& n : strip->neighbors) out.push_back(n.Id());
    return out;
  }
  // Moves the strip by DX a frame until nothing is recycled for a while; the most cells moved in a frame.
  static int ScrollUntilStill(FriendsPanel* strip, float dx, int frames = 400) {
    // The number of frames is fixed: 400 frames of 15 units ask for 6000 units, far more than the
    // few cells there are to pass. A frame counts as one move even if just the leading cell
    // changed and pickedSid stayed the same.
    int most = 0;
    for (int i = 0; i < frames; ++i) {
      const FriendScrollItem* first = strip->Cells().front();
      const int before = strip->pickedSid;
      strip->ScrollView->MoveRelative({dx, 0});
      RunFrames(1);
      most = std::max(most, std::abs(strip->pickedSid - before));
      if (first != strip->Cells().front()) most = std::max(most, 1);
    }
    return most;
  }
  void WaitForPhoto(const eng::ui::Texture* photo) {
    // Gives up after ten seconds without failing; the caller's check of the path then reports what
    // was there. A photo that never starts to download returns at once.
    RunUntil([&] { return photo->path() != kDownloading; }, 10);
  }

  fs::path files_;
};

TEST_F(FriendsStrip, TheRingHoldsAsManyCellsAsTheBackgroundsWidthGivesAStepApart) {
  struct Case {
    float width;
    int ring;
  };
  // The pairs 630 and 629, and 230 and 229, each lie on either side of a width where the ring
  // gains a cell. One unit less costs a whole cell.
  for (const Case c : {Case{630, 7}, Case{629, 6}, Case{520, 5}, Case{230, 3}, Case{229, 2}}) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(FriendsPanel::RingSize(c.width), c.ring);
  }
  LoadIsland();
  FriendsPanel* strip = MakeStrip(630);
  ASSERT_TRUE(strip->Built());
  const std::vector<FriendScrollItem*> cells = strip->Cells();
  ASSERT_EQ(cells.size(), 7u);
  for (std::size_t k = 0; k < cells.size(); ++k) EXPECT_FLOAT_EQ(cells[k]->gameObject()->localPosition().x, 100.f * k);
  // pickedSid is the list position shown by the last cell of the ring, so a fresh ring of seven
  // stands at 6.
  EXPECT_EQ(strip->pickedSid, 6);
  EXPECT_FALSE(strip->ScrollView->enabled()) << "no scrolling before the friends come";
  for (FriendScrollItem* cell : cells) {
    EXPECT_TRUE(cell->isFree);
    EXPECT_TRUE(cell->freeBackSprite->activeSelf()) << "an add-friend cell";
    EXPECT_FALSE(cell->photo->gameObject()->activeSelf());
  }
}

TEST_F(FriendsStrip, TheBuiltInFriendComesFirstAndTheOthersByLevel) {
  Start();
  FriendsPanel* strip = MakeStrip(520);
  // By level alone the order would be b (40), c (12), a (3) and "1" (1). Four friends in a ring of
  // five leave one cell for adding a friend.
  strip->UpdateFriendPanel(Table({{"a", StripFriend("A", 3)}, {"b", StripFriend("B", 40)}, {"1", StripFriend("Zozuda", 1)},
                                  {"c", StripFriend("C", 12)}}));
  EXPECT_EQ(Order(strip), (std::vector<std::string>{"1", "b", "c", "a"})) << "\"1\" first though lowest";
  EXPECT_EQ(Shown(strip), (std::vector<std::string>{"1", "b", "c", "a", "+"}));
  FriendScrollItem* second = strip->Cells()[1];
  EXPECT_EQ(second->name, "B");
  EXPECT_EQ(second->fbId, "soc-B");
  EXPECT_EQ(second->level, 40);
  EXPECT_EQ(second->levelLabel->text(), "40");
  EXPECT_TRUE(second->photo->gameObject()->activeSelf());
  EXPECT_FALSE(second->freeBackSprite->activeSelf());
  EXPECT_EQ(strip->Cells()[4]->levelLabel->text(), "") << "the add-friend cell shows no level";

  // Equal levels keep no fixed order.
  strip->UpdateFriendPanel(Table({{"x", StripFriend("X", 7)}, {"1", StripFriend("Zozuda", 50)}, {"y", StripFriend("Y", 7)}}));
  const std::vector<std::string> order = Order(strip);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], "1");
  // Compared as a set, because either order of x and y is right.
  EXPECT_EQ(std::set<std::string>(order.begin() + 1, order.end()), (std::set<std::string>{"x", "y"}));
  EXPECT_EQ(NeighborSort::Compare(NeighborData("x", StripFriend("X", 7)), NeighborData("y", StripFriend("Y", 7))), 0);
}

TEST_F(FriendsStrip, ScrollingSwitchesOnWhenTheFriendsReachTheRingLessOne) {
  Start();
  FriendsPanel* strip = MakeStrip(520);  // a ring of 5
  struct Case {
    int friends;
    bool scrolls;
  };
  // A ring of five reaches its threshold at four friends, because the four and one add-friend cell
  // already fill it. Three friends leave it short and need no scrolling.
  for (const Case c : {Case{1, false}, Case{3, false}, Case{4, true}, Case{12, true}}) {
    SCOPED_TRACE(c.friends);
    strip->UpdateFriendPanel(Friends(c.friends));
    EXPECT_EQ(strip->ScrollView->enabled(), c.scrolls);
  }
  // Going back from twelve friends to one must also turn the earlier cells back into add-friend
  // cells.
  strip->UpdateFriendPanel(Friends(1));
  EXPECT_EQ(Shown(strip), (std::vector<std::string>{"1", "+", "+", "+", "+"}));
}

TEST_F(FriendsStrip, ScrollingLeftEndsOnOneAddFriendCellAndScrollingRightOnTheFirstFriend) {
  Start();
  FriendsPanel* strip = MakeStrip(520);
  strip->UpdateFriendPanel(Friends(8));
  RunSeconds(0.05);
  ASSERT_EQ(Shown(strip), (std::vector<std::string>{"1", "f1", "f2", "f3", "f4"}));

  EXPECT_LE(ScrollUntilStill(strip, -15), 1) << "at most one cell a frame";
  // Eight friends take list positions 0 to 7 and the add-friend cell takes 8. With 8 in the last
  // of five cells, the ring shows positions 4 to 8, which are f4 to f7 and "+".
  EXPECT_EQ(strip->pickedSid, 8);
  EXPECT_EQ(Shown(strip), (std::vector<std::string>{"f4", "f5", "f6", "f7", "+"}))
      << "the last friend, then exactly one add-friend cell";
  // The ring stays a step apart in its new order.
  const std::vector<FriendScrollItem*> cells = strip->Cells();
  // Recycling moves the cells away from their first places, so the distance between neighbours is
  // compared and not the position itself.
  for (std::size_t k = 1; k < cells.size(); ++k)
    EXPECT_FLOAT_EQ(cells[k]->gameObject()->localPosition().x - cells[k - 1]->gameObject()->localPosition().x, 100.f);

  // The way left asked for up to 6000 units, so the way back gets twice as many frames to be sure
  // of reaching the first friend again.
  EXPECT_LE(ScrollUntilStill(strip, 15, 800), 1);
  EXPECT_EQ(strip->pickedSid, 4);
  EXPECT_EQ(Shown(strip), (std::vector<std::string>{"1", "f1", "f2", "f3", "f4"})) << "the first friend back first";

  // A refill puts the ring back at its start.
  strip->ScrollView->MoveRelative({-300, 0});
  RunFrames(3);
  strip->UpdateFriendPanel(Friends(8));
  RunSeconds(0.05);
  EXPECT_EQ(strip->pickedSid, 4);
  EXPECT_FLOAT_EQ(strip->ScrollView->gameObject()->localPosition().x, 0.f);
  EXPECT_EQ(Shown(strip), (std::vector<std::string>{"1", "f1", "f2", "f3", "f4"}));
}

TEST_F(FriendsStrip, SlidingTheWholeStripAwayAndBackRecyclesNothing) {
  Start();
  FriendsPanel* strip = MakeStrip(520);
  strip->UpdateFriendPanel(Friends(8));
  RunSeconds(0.05);
  // The cells and the recycling limits lie under this one object and move together. Recycling must
  // go by where the cells are relative to the limits, or sliding the strip off the screen would
  // change the friends it shows.
  eng::GameObject* whole = strip->gameObject();
  for (float x : {-900.f, -450.f, 300.f, 0.f}) {
    SCOPED_TRACE(x);
    whole->setLocalPosition({x, 0, 0});  // as the HUD slides it in and out
    RunFrames(3);
    EXPECT_EQ(strip->pickedSid, 4);
    EXPECT_EQ(Shown(strip), (std::vector<std::string>{"1", "f1", "f2", "f3", "f4"}));
  }
}

TEST_F(FriendsStrip, FewFriendsNeverRecycle) {
  Start();
  FriendsPanel* strip = MakeStrip(520);
  strip->UpdateFriendPanel(Friends(3));
  RunSeconds(0.05);
  // MoveRelative moves the view directly even though scrolling is switched off for three friends,
  // so the panel itself must decline to recycle.
  ScrollUntilStill(strip, -15, 100);
  EXPECT_EQ(strip->pickedSid, 4);
  EXPECT_EQ(Shown(strip), (std::vector<std::string>{"1", "f1", "f2", "+", "+"}));
}

TEST_F(FriendsStrip, ABuiltStripFillsAtOnceWhenTheFriendsAreAlreadyIn) {
  // The friends are loaded before the strip exists here; the next test turns the order round.
  // Together they show that the strip fills whichever comes first.
  LoadIsland();
  RunSeconds(SocialFriendsManager::kInitializationDelay + 0.1);
  ASSERT_TRUE(friends->IsNeighborsLoaded());
  FriendsPanel* strip = MakeStrip(520);
  EXPECT_EQ(Order(strip), std::vector<std::string>{"1"}) << "no wait for the manager's next refresh";
  EXPECT_EQ(strip->Cells()[0]->id, "1");
}

TEST_F(FriendsStrip, AStripBuiltFirstFillsWhenTheFriendsLoad) {
  LoadIsland();
  FriendsPanel* strip = MakeStrip(520);
  EXPECT_TRUE(strip->neighbors.empty());
  // The strip was built empty, and nothing calls it from here on. It has to pick up the friends by
  // itself when the manager's start delay has passed.
  RunSeconds(SocialFriendsManager::kInitializationDelay + 0.1);
  EXPECT_EQ(Order(strip), std::vector<std::string>{"1"});
}

TEST_F(FriendsStrip, ACellShowsTheVisitedTodayMarkOnlyForAFriendVisitedToday) {
  Start();
  FriendsPanel* strip = MakeStrip(520);
  FriendsManager* visits = FriendsManager::instance();
  // A record whose refreshTime still lies ahead of the server's clock means a visit today; one
  // that lies behind it means the visit is no longer of today. With "1" in the first cell, f1 is
  // the second cell and f2 the third.
  visits->fIdAndGiftData["f1"].refreshTime = kServerTime + 3600;  // visited: the record runs to midnight
  visits->fIdAndGiftData["f2"].refreshTime = kServerTime - 10;    // an old visit
  strip->UpdateFriendPanel(Friends(4));
  std::vector<bool> marks;
  for (FriendScrollItem* cell : strip->Cells()) marks.push_back(cell->tracks->activeSelf());
  EXPECT_EQ(marks, (std::vector<bool>{false, true, false, false, false})) << "f3 has no record: not visited";
}

TEST_F(FriendsStrip, EachTapDoesWhatItsCellShows) {
  Start();
  FriendsPanel* strip = MakeStrip(520);
  strip->UpdateFriendPanel(Table({{"1", StripFriend("Zozuda", 50)}, {"f2", StripFriend("Bee", 12)}}));
  FriendScrollItem* empty = strip->Cells()[2];
  FriendScrollItem* bee = strip->Cells()[1];
  ASSERT_TRUE(empty->isFree);
  ASSERT_EQ(bee->id, "f2");

  struct Case {
    const char* what;
    FriendScrollItem* cell;
    bool online, loggedIn;
    const char* friendShown;  // UserController.friendID
    const char* window;       // what opens, "" none
    std::size_t posts, pops;  // share posts, friend-save requests
  };
  // An add-friend tap checks the connection first and then the login, and posts only when both are
  // there. A tap on a friend needs no login, and asks for the save unless that friend's island is
  // the one already shown.
  const Case cases[] = {
      {"empty offline", empty, false, true, "", "NoInternetWindow", 0, 0},
      {"empty logged in", empty, true, true, "", "SimpleWindow", 1, 0},
      {"empty logged out", empty, true, false, "", "LoginNoticeWindow", 0, 0},
      {"another friend", bee, true, false, "", "WaitToLoadWindow", 0, 1},
      {"another friend on a friend's island", bee, true, false, "1", "WaitToLoadWindow", 0, 1},
      {"the friend shown", bee, true, false, "f2", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Windows from the round before would otherwise still be in the list that the last check
    // expects to be empty.
    wm->CloseAllWindows();
    RunFrames(2);
    NetworkManager::SetQuickCheckOverride([online = c.online] { return online; });
    Network().SetLoggedIn(c.loggedIn);
    // Tells the game whose island is being shown; "" stands for the player's own.
    UserController::instance()->friendID = c.friendShown;
    const std::size_t posts = Network().Posts().size();
    const std::size_t pops = Received("sync", "pop");
    c.cell->OnClick();
    Settle();
    std::vector<std::string> open;
    for (const auto& h : wm->openWindows)
      if (h) open.push_back(h->name());
    if (*c.window) {
      eng::GameObject* w = wm->GetWindow(c.window) ? wm->GetWindow(c.window)->gameObject() : nullptr;
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(w->activeSelf()) << c.window;
    }
    EXPECT_EQ(Network().Posts().size() - posts, c.posts);
    EXPECT_EQ(Received("sync", "pop") - pops, c.pops);
    // A tap that should do nothing must leave no window open at all, not merely send no request.
    if (!*c.window) EXPECT_TRUE(open.empty());
  }
  NetworkManager::SetQuickCheckOverride([] { return true; });
}

TEST_F(FriendsStrip, APressShowsTheNameAfterAFifthOfASecondAndHoldsTheCamera) {
  Start();
  FriendsPanel* strip = MakeStrip(520);
  strip->UpdateFriendPanel(Friends(2));
  FriendScrollItem* cell = strip->Cells()[1];
  FriendScrollItem* empty = strip->Cells()[2];
  cell->OnPress(true);
  EXPECT_TRUE(CameraOff());
  // A tenth of a second is half the delay, so the name must still be waiting and not yet shown.
  RunSeconds(0.1);
  EXPECT_TRUE(cell->IsInvoking("ShowName")) << "the name waits for the finger to stay";
  cell->OnPress(false);
  EXPECT_FALSE(cell->IsInvoking("ShowName")) << "a quick release cancels it";
  EXPECT_FALSE(CameraOff());
  // An add-friend cell holds the camera in the same way. This press lasts beyond the delay, and
  // the release must still give the camera back.
  empty->OnPress(true);
  RunSeconds(0.3);
  empty->OnPress(false);
  EXPECT_FALSE(CameraOff());
}

TEST_F(FriendsStrip, TheQuestHelpPointsAnArrowAtTheBuiltInFriendForTwoSeconds) {
  Start();
  FriendsPanel* strip = MakeStrip(520);
  // The strip is given a table without the built-in friend, so the arrow can find its target only
  // if OnHelp first refills from the friends manager. Bee must be gone afterwards.
  strip->UpdateFriendPanel(Table({{"f2", StripFriend("Bee", 12)}}));
  strip->OnHelp();
  EXPECT_EQ(Order(strip), std::vector<std::string>{"1"}) << "refilled from the friends manager";
  ASSERT_NE(strip->fs_item, nullptr);
  EXPECT_EQ(strip->fs_item->GetComponent<FriendScrollItem>()->id, "1");
  Tip* arrow = strip->arrw_tip.get();
  ASSERT_NE(arrow, nullptr);
  // The arrow hangs under the cell itself, so it moves along with it.
  EXPECT_EQ(arrow->gameObject()->parent(), strip->fs_item);
  EXPECT_EQ(arrow->parentSize, (eng::Vec2{80, 80})) << "the photo's size";
  auto* dir = arrow->GetComponent<ArrowUITip>();
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(dir->direction, ArrowUITip::Top);
  // The checks fall 0.2 seconds before and 0.2 seconds after the arrow's time is up:
  // (kArrowSeconds - 0.2) + 0.4. The handle reads as null once the arrow is gone.
  RunSeconds(FriendsPanel::kArrowSeconds - 0.2);
  EXPECT_NE(strip->arrw_tip.get(), nullptr);
  RunSeconds(0.4);
  EXPECT_EQ(strip->arrw_tip.get(), nullptr);
}

TEST_F(FriendsStrip, PhotosComeOnlyFromSmallWebPictures) {
  Start();
  FriendsPanel* strip = MakeStrip(520);
  const std::string served = server.url("/graph/f7/picture?width=75&height=75");
  struct Case {
    std::string link;
    bool shown;  // the downloaded picture, else the network's default avatar
  };
  // The link may be plain or base64-coded, and both must end in the same picture under the decoded
  // address. The rest fall back to the avatar: a port where nothing answers, an address that isn't
  // a web one, a file over kMaxBytes, a missing file and an empty link.
  const Case cases[] = {
      {served, true},
      {eng::net::base64Encode(served), true},
      {"https://127.0.0.1:1/p.png", false},
      {"file:///etc/passwd", false},
      {server.url("/photos/big.png"), false},
      {server.url("/missing.png"), false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    strip->UpdateFriendPanel(Table({{"f7", StripFriend("Seven", 7, c.link)}}));
    // The table has no built-in friend, so f7 takes the first cell.
    FriendScrollItem* cell = strip->Cells()[0];
    WaitForPhoto(cell->photo);
    if (c.shown) {
      EXPECT_EQ(cell->photo->path(), "friend photo " + served);
      // The size is that of the picture received, not the 75 by 75 asked for in the link.
      EXPECT_EQ(cell->photo->nativeSize(), (eng::Vec2{32, 32})) << "the server's placeholder picture";
    } else {
      EXPECT_EQ(cell->photo->path(), kFbAvatar);
    }
  }
}

// ---- territory buttons ----

class FriendTerritories : public FriendsStrip {
 protected:
  // Builds a button the way the strip is built: inactive until its id, sprite and tick are set,
  // then one frame to start.
  FriendTerritoryScrollItem* Button(const std::string& id) {
    auto* go = eng::GameObject::Create("Territory" + id);
    go->SetActive(false);
    go->AddComponent<eng::ui::Widget>();
    auto* item = go->AddComponent<FriendTerritoryScrollItem>();
    item->territoryId = id;
    item->sprite = eng::GameObject::Create("Back", go)->AddComponent<eng::ui::Sprite>();
    item->tick = eng::GameObject::Create("Tick", go);
    go->SetActive(true);
    RunFrames(1);
    return item;
  }
};

TEST_F(FriendTerritories, OpenOnesGoThereClosedAndCurrentOnesStay) {
  Start();  // the loaded scene is "81"
  UserController::instance()->friendID = "f2";
  // Only the names of the worlds matter for being open; their contents are empty here. "1310" is
  // missing and so is closed.
  auto worlds = boost::json::parse(R"({"81": {}, "112": {}})");
  struct Case {
    const char* id;
    bool open, tick;
    float alpha;
    std::size_t requests;  // the stock push, then the friend's save
  };
  // "81" is open but is the scene already loaded, so it gets the tick and a tap sends nothing.
  // "1310" is faded and takes no tap. "112" is open and elsewhere, so one tap sends one push and
  // then one request for the save.
  for (const Case c : {Case{"81", true, true, 1.f, 0}, Case{"1310", false, false, FriendTerritoryScrollItem::kClosedAlpha, 0},
                       Case{"112", true, false, 1.f, 1}}) {
    SCOPED_TRACE(c.id);
    FriendTerritoryScrollItem* item = Button(c.id);
    item->CheckIfOpen(&worlds);
    EXPECT_EQ(item->isOpen, c.open);
    EXPECT_EQ(item->tick->activeSelf(), c.tick);
    EXPECT_FLOAT_EQ(item->sprite->color().a, c.alpha);
    const std::size_t pushes = Received("sync", "push"), pops = Received("sync", "pop");
    item->OnClick();
    Settle();
    EXPECT_EQ(Received("sync", "push") - pushes, c.requests);
    EXPECT_EQ(Received("sync", "pop") - pops, c.requests) << "the visit follows the push";
  }
  // Not an object: every territory closed.
  FriendTerritoryScrollItem* item = Button("112");
  // A save of the wrong shape, or none at all, must close a territory that the same id would open
  // with proper data.
  boost::json::value broken = "worlds";
  item->CheckIfOpen(&broken);
  EXPECT_FALSE(item->isOpen);
  item->CheckIfOpen(nullptr);
  EXPECT_FALSE(item->isOpen);
}

// ---- the gift window's cell ----

TEST_F(FriendsStrip, AGiftCellStartsChosenAndEachTapFlipsItAndTellsTheWindow) {
  LoadIsland();
  auto* windowGo = eng::GameObject::Create("GiftWindow");
  windowGo->SetActive(false);
  // The window stays inactive, as the cell needs it just for its friendsIds list.
  auto* window = windowGo->AddComponent<GiftWindow>();
  auto* go = eng::GameObject::Create("FriendItem");
  go->SetActive(false);
  go->AddComponent<eng::ui::Widget>();
  auto* collider = go->AddComponent<eng::ui::WidgetCollider>();
  auto* item = go->AddComponent<FriendItem>();
  item->nameLabel = eng::GameObject::Create("Name", go)->AddComponent<eng::ui::Label>();
  item->photo = eng::GameObject::Create("Photo", go)->AddComponent<eng::ui::Texture>();
  item->mark = eng::GameObject::Create("Mark", go);
  // The first argument is the id the cell reports to the window; the social key is kept apart in
  // socialId.
  item->Initialization("uid-7", StripFriend("Seven", 7), window);
  go->SetActive(true);
  RunFrames(1);
  EXPECT_TRUE(collider->enabled());
  EXPECT_EQ(item->nameLabel->text(), "Seven");
  EXPECT_EQ(item->socialId, "soc-Seven");
  struct Step {
    bool marked;
    std::vector<std::string> chosen;
  };
  EXPECT_TRUE(item->mark->activeSelf()) << "a new cell starts chosen";
  // The window's list starts empty while the mark is on. A tap that clears the mark puts "uid-7"
  // into the list, and the next tap, which sets the mark again, takes it out.
  for (const Step& s : {Step{false, {"uid-7"}}, Step{true, {}}, Step{false, {"uid-7"}}}) {
    item->OnClick();
    EXPECT_EQ(item->mark->activeSelf(), s.marked);
    EXPECT_EQ(window->friendsIds, s.chosen);
  }

  // An empty cell takes no taps and shows the network's avatar.
  auto* blankGo = eng::GameObject::Create("Blank");
  blankGo->SetActive(false);
  blankGo->AddComponent<eng::ui::Widget>();
  auto* blankCollider = blankGo->AddComponent<eng::ui::WidgetCollider>();
  auto* blank = blankGo->AddComponent<FriendItem>();
  blank->photo = eng::GameObject::Create("Photo", blankGo)->AddComponent<eng::ui::Texture>();
  blank->mark = eng::GameObject::Create("Mark", blankGo);
  // Initialization is never called on this one, which is what makes it an empty cell. It must
  // switch off its own collider when it starts, so that a tap can't reach the window it doesn't
  // have.
  blankGo->SetActive(true);
  RunFrames(1);
  EXPECT_FALSE(blankCollider->enabled());
  EXPECT_FALSE(blank->mark->activeSelf());
  EXPECT_EQ(blank->photo->path(), kFbAvatar);
}

}  // namespace
}  // namespace sky::test
