// The news of the newest update: which update it is, its quest handed on, on which loads its window
// is scheduled (the first on the home island at level 10, two repeats on later UTC days), and the
// window's items, their tooltips and the scrolling of a long list.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "support/golden.h"

#include <string>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/device.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "periphery/update_news_manager.h"
#include "periphery/update_news_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "support/island_fixture.h"
#include "ui/interface_manager.h"
#include "ui/tool_tip_manager.h"
#include "ui/window_manager.h"

namespace sky {
void RegisterWindowComponents();
}

namespace sky::test {
namespace {

// 2023-11-14 22:13:20 UTC and that day's end.
constexpr std::int64_t kNow = 1'700'000'000;
// 1,700,006,400 is 19,676 whole days of 86,400 s, and it lies 6,400 s (1 h 46 min 40 s) after
// kNow. It is the value expected under kOnceAtDayKey after an opening at kNow, the moment from
// which a repeat may come.
constexpr std::int64_t kMidnight = 1'700'006'400;

// Release times stand as strings and, for update 2, as a bare number, so the check has to read
// both. The iOS time is later than every Android one and would win if platforms were mixed. Of the
// eight items of update 3 four belong in the window: 900 and 905 are of types left out, 504 is not
// visible and 999 has no storage entry. The "&" in the description has to come out as a line
// break.
constexpr std::string_view kNewsConfig = R"({
  "storage": {
    "500": {"type": "Decor", "title": "Flower bed", "description": "Blooms all year", "preview": "flower_bed"},
    "501": {"type": "Decor", "title": "Bench", "preview": "bench"},
    "502": {"type": "Decor", "title": "Sky lantern", "preview": "sky_lantern"},
    "503": {"type": "Golden", "title": "Golden statue", "preview": "golden_statue"},
    "504": {"type": "Decor", "title": "Hidden", "visible": "0"},
    "900": {"type": "Collection", "title": "Shells"},
    "905": {"type": "Etherplant", "title": "Ether"}
  },
  "crafting": {}, "levels": [{"experience": 0}], "ach": {},
  "updatelist": {"Android": {"1": "1690000000", "2": 1695000000, "3": "1699000000"},
                 "iOS": {"4": "1800000000"}},
  "updates": {
    "1": {"quests": "5", "title": "Old", "description": "", "items": {}},
    "2": {"quests": "6", "title": "Older", "description": "", "items": {}},
    "3": {"quests": "7", "showWindow": "1", "title": "Spring", "description": "New decor!&Place it now.",
          "items": {"500": "1", "900": "1", "501": "1", "504": "1", "502": "1", "905": "1", "503": "1", "999": "1"}}
  }
})";

class UpdateNews : public IslandTest {
 protected:
  UpdateNews() : IslandTest(kNewsConfig) {}
  // The window components are registered before the island loads, while uc and the clock are set
  // after it. The level is exactly the threshold of 10, so tests that change nothing else meet the
  // conditions of a first opening.
  void SetUp() override {
    IslandTest::SetUp();
    eng::Device::SetScreenSize(720, 1280);
    RegisterWindowComponents();
    Lang::SetTable({{UpdateNewsWindow::kOkKey, "OK"}}, "en");
    LoadIsland();
    uc->userLevel = 10;
    clock = UnixTime::instance();
    clock->serverTime = kNow;
    clock->SetTimeGet(true);
  }
  // The language table is set through static calls, so without clearing it would outlive the
  // fixture and reach the next test.
  void TearDown() override {
    Lang::Clear();
    IslandTest::TearDown();
  }
  void AddToScene(eng::GameObject*, eng::GameObject*) override {
    // The items' pictures: the shop's and the goods' atlases.
    auto* spritesGo = eng::GameObject::Create("MaterialSpriteManager");
    // The object stays inactive while the component is added, so the sprite lists are filled
    // before it becomes active. The window manager below is built in the same order for its root
    // and prefab list.
    spritesGo->SetActive(false);
    auto* sprites = spritesGo->AddComponent<MaterialSpriteManager>();
    sprites->materialsSprites = {"Materials/*"};
    sprites->shopSprites = {"Shop/*"};
    spritesGo->SetActive(true);
    eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
    // One UI root serves both: the tooltip manager is created as its child, and the window manager
    // gets it as the parent for windows.
    auto* r = eng::ui::Root::Create();
    eng::GameObject::Create("ToolTipManager", r->gameObject())->AddComponent<ToolTipManager>();
    auto* wmGo = eng::GameObject::Create("WindowManager");
    wmGo->SetActive(false);
    auto* w = wmGo->AddComponent<WindowManager>();
    w->rootToParent = r->gameObject();
    // SimpleWindow is there as the other window that the news must not cover.
    w->windowsPrefabs = {"UpdateNewsWindow", "SimpleWindow"};
    wmGo->SetActive(true);
  }
  // The window, when it stands open.
  static UpdateNewsWindow* News() {
    // A window that exists but is closed counts as absent here, so a null result means "not open
    // now". The lookup is repeated on each call, which lets tests poll it as time runs.
    WindowManager* wm = WindowManager::instance();
    UpdateNewsWindow* w = wm ? wm->GetTyped<UpdateNewsWindow>(UpdateNewsWindow::kTemplateName) : nullptr;
    return w && w->isShown() ? w : nullptr;
  }
  // One island load's check, and whether the news opens within the next seconds.
  bool CheckOpens() {
    UpdateNewsManager::instance()->CheckMaxUpdate();
    // 2.5 s is past the two-second delay of the opening. A news found open is closed again,
    // because an open window would hold back the next check; afterwards the pointer is only
    // compared with null.
    RunSeconds(2.5);
    UpdateNewsWindow* w = News();
    if (w) w->CloseWindow();
    RunFrames(1);
    return w != nullptr;
  }
  struct Keys {
    int lastUpdateTime, openCount, onceAtDay;
    // The defaulted comparison lets a test check the three stored values in one expectation, so a
    // key that changes when it should not is caught as well.
    bool operator==(const Keys&) const = default;
  };
  // Keys never written read as 0, so a fresh player shows as {0, 0, 0}. The times fit the int
  // storage: kMidnight is below 2,147,483,647.
  static Keys Stored() {
    return {eng::Prefs::GetInt(UpdateNewsManager::kLastTimeKey), eng::Prefs::GetInt(UpdateNewsManager::kOpenCountKey),
            eng::Prefs::GetInt(UpdateNewsManager::kOnceAtDayKey)};
  }
  // Overwrites all three keys, so a case in a loop does not inherit what the case before it left.
  // The quest key is not among them.
  static void Store(const Keys& k) {
    eng::Prefs::SetInt(UpdateNewsManager::kLastTimeKey, k.lastUpdateTime);
    eng::Prefs::SetInt(UpdateNewsManager::kOpenCountKey, k.openCount);
    eng::Prefs::SetInt(UpdateNewsManager::kOnceAtDayKey, k.onceAtDay);
  }
  UnixTime* clock = nullptr;
};

TEST_F(UpdateNews, TheNewestReleaseIsTheUpdateAndItsQuestIsHandedOnOnce) {
  UpdateNewsManager* news = UpdateNewsManager::instance();
  news->CheckMaxUpdate();
  EXPECT_EQ(news->MaxTime(), 1699000000);
  EXPECT_EQ(news->UpdateId(), "3") << "the other platform's releases do not count";
  EXPECT_EQ(eng::Prefs::GetString(UpdateNewsManager::kQuestKey), "7");
  EXPECT_EQ(QuestManager::instance()->GetNewQuests(), std::vector<int>{7});
  // Emptying the list makes the second check visible: a quest handed on again would reappear in
  // it, whereas the stored "7" has to stop that.
  QuestManager::instance()->newUpdateQuestsID.clear();
  news->CheckMaxUpdate();
  EXPECT_TRUE(QuestManager::instance()->GetNewQuests().empty()) << "a quest already handed on is not again";
}

TEST_F(UpdateNews, TheNewsOpensTwoSecondsAfterTheCheck) {
  UpdateNewsManager::instance()->CheckMaxUpdate();
  RunSeconds(1.9);
  EXPECT_FALSE(News());
  // 1.9 s and 0.2 s make 2.1 s, so the two expectations bracket the two-second delay from both
  // sides.
  RunSeconds(0.2);
  EXPECT_TRUE(News());
}

// Level and home island matter for the first meeting alone: the last case is at level 3 on a
// friend's island and still opens, as its count is already 1 and its day has passed. Its count
// goes to 2 and its day moves to kMidnight. With a count of 0 or 3 and no newer update nothing
// opens. While a repeat is pending before its day, the stored time stays at 1695000000 although
// update 3 is newer.
TEST_F(UpdateNews, TheFirstMeetingNeedsLevelTenOnTheOwnHomeIsland) {
  const struct Case {
    const char* name;
    int level;
    bool friendWorld;
    Keys before;
    bool opens;
    Keys after;
  } cases[] = {
      {"a new update met at level 10", 10, false, {0, 0, 0}, true, {1699000000, 1, kMidnight}},
      {"at level 9", 9, false, {0, 0, 0}, false, {0, 0, 0}},
      {"on a friend's island", 12, true, {0, 0, 0}, false, {0, 0, 0}},
      {"nothing newer", 12, false, {1699000000, 0, 0}, false, {1699000000, 0, 0}},
      {"its news done", 12, false, {1699000000, 3, 0}, false, {1699000000, 3, 0}},
      {"a repeat waits for its day, a newer update with it", 12, false, {1695000000, 1, kMidnight}, false,
       {1695000000, 1, kMidnight}},
      {"a repeat on a later day", 3, true, {1699000000, 1, int(kNow - 10)}, true, {1699000000, 2, kMidnight}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.before);
    uc->userLevel = c.level;
    app->isFriendWorld = c.friendWorld;
    EXPECT_EQ(CheckOpens(), c.opens);
    EXPECT_EQ(Stored(), c.after);
  }
}

// Level 20 is well above the threshold, so the island alone can hold the news back. The keys must
// stay at zero, or the next load of the home island would no longer count as the first meeting.
TEST_F(UpdateNews, ANewsOnAnotherIslandWaitsForTheHomeIsland) {
  eng::SceneManager::Register("112", [](eng::Scene&) {
    eng::GameObject::Create("Player")->AddComponent<UserController>()->userLevel = 20;
  });
  eng::SceneManager::LoadScene("112");
  RunFrames(2);
  UpdateNewsManager::instance()->CheckMaxUpdate();
  RunSeconds(2.5);
  EXPECT_EQ(Stored(), (Keys{0, 0, 0}));
}

// The update counts as met even though nothing is shown: the time, the count and the day move just
// as they do after a real opening.
TEST_F(UpdateNews, AnUpdateWithoutItsWindowAdvancesTheKeysAndOpensNothing) {
  App::GetJsonData("updates")->as_object()["3"].as_object()["showWindow"] = "0";
  EXPECT_FALSE(CheckOpens());
  EXPECT_EQ(Stored(), (Keys{1699000000, 1, kMidnight}));
}

TEST_F(UpdateNews, TheNewsComesOnTwoLaterDaysThenNeverAgain) {
  std::vector<bool> opened;
  // Traced: kNow opens and sets the wait to kMidnight, so 600 s later nothing comes. kMidnight +
  // 60 opens the second time and 7,200 s is still the same day. kMidnight + 86,405 is the next day
  // and opens the third time. The last load is on a later day again, but the count is 3 by then.
  const std::int64_t days[] = {kNow, kNow + 600, kMidnight + 60, kMidnight + 7200, kMidnight + 86400 + 5,
                               kMidnight + 3 * 86400};
  for (std::int64_t t : days) {
    clock->serverTime = t;
    opened.push_back(CheckOpens());
  }
  EXPECT_EQ(opened, (std::vector<bool>{true, false, true, false, true, false}));
  EXPECT_EQ(eng::Prefs::GetInt(UpdateNewsManager::kOpenCountKey), 3);
}

TEST_F(UpdateNews, TheWindowWaitsForOtherWindowsAndListsTheItemsThatAreItems) {
  WindowManager::instance()->GetWindow("SimpleWindow")->gameObject()->SetActive(true);
  UpdateNewsManager::instance()->CheckMaxUpdate();
  // The opening falls due after 2 s with the other window still up. It must be held and not
  // dropped, since 0.6 s after that window closes the news is expected without another check.
  RunSeconds(3);
  EXPECT_FALSE(News()) << "not over another window";
  WindowManager::instance()->GetWindow("SimpleWindow")->CloseWindow();
  RunSeconds(0.6);
  UpdateNewsWindow* w = News();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->titleLabel->text(), "Spring");
  EXPECT_EQ(w->description->text(), "New decor!\nPlace it now.");
  EXPECT_EQ(w->okButton->text(), "OK");
  // The items keep their order in the configuration, with the rejected ones simply missing between
  // them.
  EXPECT_EQ(w->openItems, (std::vector<std::string>{"500", "501", "502", "503"}))
      << "no collection, ether plant, hidden item or item without an entry";
  EXPECT_EQ(w->itemsCount, 4);
  EXPECT_TRUE(Logged("item 999 of update 3 has no storage entry; left out"));
  EXPECT_TRUE(w->scroll->enabled()) << "four items scroll";
  for (eng::GameObject* go : w->objectsToClear) {
    auto* item = go->GetComponent<UpdateWindowItem>();
    ASSERT_TRUE(item);
    // The shared fitting keeps a tall picture's proportions by its height.
    EXPECT_EQ(item->sprite->height(), 98) << go->name();
    const eng::Vec2 natural = item->sprite->nativeSize();
    // The height is fixed at 98 and the width follows the picture: one of 200 by 400 would be 49
    // wide. The tolerance covers floating-point rounding.
    EXPECT_NEAR(item->sprite->width(), 98 * natural.x / natural.y, 0.01) << go->name();
  }
  auto* first = w->objectsToClear.front()->GetComponent<UpdateWindowItem>();
  EXPECT_EQ(first->titleLabel->text(), "Flower bed");
  first->GetComponent<eng::ui::Button>()->onClick();
  RunFrames(1);
  ToolTipWindow* tip = ToolTipManager::instance()->TipRef();
  ASSERT_TRUE(tip && tip->gameObject()->activeInHierarchy()) << "a tap shows the item's tooltip";
  // The window object can still be read after its button closes it; what goes is its shown state
  // and the item objects listed in objectsToClear.
  w->okBttn->GetComponent<eng::ui::Button>()->onClick();
  EXPECT_FALSE(News());
  EXPECT_TRUE(w->objectsToClear.empty()) << "the items go with the window";
}

TEST_F(UpdateNews, AnItemsTipStandsWholeOutsideTheClippingList) {
  UpdateNewsManager::instance()->CheckMaxUpdate();
  RunSeconds(2.5);
  UpdateNewsWindow* w = News();
  ASSERT_TRUE(w);
  eng::GameObject* back = nullptr;
  // The frame picture is a sibling of the scroll list, so it is looked up by name among the
  // children of their common parent.
  for (eng::GameObject* c : w->scroll->gameObject()->parent()->children())
    if (c->name() == "Background") back = c;
  ASSERT_TRUE(back);
  const eng::Rect frame = back->GetComponent<eng::ui::Widget>()->localRect();
  const int listDepth = w->scroll->GetComponent<eng::ui::Panel>()->depth;
  const struct Case {
    const char* name;
    std::size_t item;
  } cases[] = {{"the leftmost", 0}, {"the middle", 1}, {"the rightmost in view", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w->objectsToClear[c.item]->GetComponent<eng::ui::Button>()->onClick();
    RunFrames(1);
    ToolTipWindow* tip = ToolTipManager::instance()->TipRef();
    ASSERT_TRUE(tip && tip->gameObject()->activeInHierarchy());
    const eng::ui::Panel* panel = nullptr;
    // Climbs from the tip to the nearest panel, the one whose depth decides the drawing order.
    // Meeting the list on the way would mean that the tip hangs inside it and is cut at its edges.
    for (eng::GameObject* p = tip->gameObject(); p && !panel; p = p->parent()) {
      EXPECT_NE(p, w->scroll->gameObject()) << "the list would clip it";
      panel = p->GetComponent<eng::ui::Panel>();
    }
    ASSERT_TRUE(panel);
    EXPECT_GT(panel->depth, listDepth) << "drawn over the list";
    // The tip's bounds are taken relative to the frame picture, so they can be compared directly
    // with its local rectangle.
    const eng::Rect b = eng::ui::CalculateRelativeBounds(back, tip->background->gameObject());
    EXPECT_GE(b.x, frame.x);
    EXPECT_LE(b.x + b.width, frame.x + frame.width);
    EXPECT_GE(b.y, frame.y);
    EXPECT_LE(b.y + b.height, frame.y + frame.height);
  }
}

TEST_F(UpdateNews, ThreeItemsOrFewerDoNotScroll) {
  auto& items = App::GetJsonData("updates")->as_object()["3"].as_object()["items"].as_object();
  // Removing 503 leaves 500, 501 and 502 as valid items, one fewer than the four that scroll. It
  // has to happen before the check that leads to the window.
  items.erase("503");
  UpdateNewsManager::instance()->CheckMaxUpdate();
  RunSeconds(2.5);
  UpdateNewsWindow* w = News();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->itemsCount, 3);
  EXPECT_FALSE(w->scroll->enabled());
}

// The keys must stay at zero in each case, so that an update is not marked as met by a list that
// could not be used. In the last case update 8 is the newest by its time, yet the check does not
// fall back to an older one.
TEST_F(UpdateNews, ABrokenListSkipsTheCheckWithOneLine) {
  const struct Case {
    const char* name;
    const char* list;
    const char* line;
  } cases[] = {
      {"no list for the platform", R"({"iOS": {"4": "1800000000"}})", "no updatelist for Android"},
      {"a time that is no integer", R"({"Android": {"3": "soon"}})", "the release time of update 3 is no integer"},
      {"no entry of the newest", R"({"Android": {"8": "1800000000"}})", "update 8 has no entry in updates"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *App::GetJsonData("updatelist") = boost::json::parse(c.list);
    EXPECT_FALSE(CheckOpens());
    EXPECT_TRUE(Logged(c.line));
    EXPECT_EQ(Stored(), (Keys{0, 0, 0}));
  }
}

TEST_F(UpdateNews, MatchesTheStoredPicture) {
  UpdateNewsManager::instance()->CheckMaxUpdate();
  RunSeconds(3);
  ASSERT_TRUE(News());
  // The size matches the screen set in SetUp, and the 3 s before it leave the window a second past
  // its delay.
  sky::test::ExpectFrameMatchesGolden("win_update_news", 720, 1280);
}

}  // namespace
}  // namespace sky::test
