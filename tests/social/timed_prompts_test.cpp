// The timed login and rate prompts: their countdowns of play with no window open and the HUD shown,
// the connectivity check 15 seconds before, the quests in the HUD's strip, the saved flags, the
// don't-show-again box, and the rate button online and offline.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/network_manager.h"
#include "core/settings.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/platform/url_opener.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/grid.h"
#include "engine/ui/widget.h"
#include "periphery/login_notice_window.h"
#include "periphery/notification_manager.h"
#include "periphery/rate_window.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "social_fixture.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "ui/hud_strip_items.h"
#include "ui/interface_manager.h"
#include "ui/no_internet_window.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "support/past_tutorial.h"

namespace sky {
void RegisterPeripheryComponents();
}

namespace sky::test {
namespace {
namespace json = boost::json;

// A port nothing listens on: the connectivity check fails at once.
constexpr const char* kNowhere = "http://127.0.0.1:9/";

// Each test calls Load first, which stores a user document, loads the island and fills in prompts.
// The Play helpers then step the game and watch the two countdown fields on the manager, because
// an attempt at a prompt shows there even when no window opens. What did open is read through the
// window manager.
class TimedPrompts : public SocialTest {
 protected:
  // Load fails its assertion unless a NotificationManager exists in the scene, so the managers are
  // created here, on top of the base scene.
  void AddToScene(eng::GameObject* camera, eng::GameObject* island) override {
    SocialTest::AddToScene(camera, island);
    eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
    eng::GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
    eng::GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
  }

  // The island with the saved flags (a missing one when null) and the quests shown in the strip.
  void Load(const char* fb, const char* rate, std::vector<std::string> strip = {"805", "806"}) {
    json::value doc = PastTutorialUser();
    json::object& user = doc.as_object();
    // Both flags are erased first, so a null argument really means a save without the key,
    // whatever PastTutorialUser put there.
    user.erase("showFBWind");
    user.erase("showRateWind");
    if (fb) user["showFBWind"] = fb;
    if (rate) user["showRateWind"] = rate;
    // The document must be in the store before LoadIsland runs, or the island would start from
    // another save.
    eng::Prefs::SetString("User", eng::json::serialize(doc));
    // Every Load begins logged out. A test that wants a logged-in player has to log in after this
    // call.
    Network().SetLoggedIn(false);
    eng::Prefs::SetInt("needConnectFB", 0);
    eng::Prefs::SetInt("needSyncSave", 1);  // no save-link check with its wait window
    LoadIsland();
    prompts = NotificationManager::instance();
    ASSERT_NE(prompts, nullptr);
    TopPanel* top = TopPanel::instance();
    ASSERT_NE(top, nullptr);
    // The strip is built by hand: a grid whose children carry the quest ids. Quest 805 goes with
    // the login prompt and 806 with the rate prompt, so a strip of 805 alone lets the first open
    // and holds back the second.
    auto* grid = eng::GameObject::Create("QuestsGrid");
    top->questsGrid = grid->AddComponent<eng::ui::Grid>();
    for (const std::string& id : strip)
      eng::GameObject::Create("Quest" + id, grid)->AddComponent<QuestScrollItem>()->QuestId = id;
  }

  // SECONDS of play in tenths; a connectivity check under way is let finish in real time.
  void Play(double seconds) { PlayUntil([] { return false; }, seconds); }
  // Plays until DONE (looked at every tenth of a second) or MAX seconds; the seconds played.
  double PlayUntil(const std::function<bool()>& done, double max) {
    // Counts the simulated tenths and leaves out whatever time the wait for a connectivity check
    // takes.
    double t = 0;
    // The small slack absorbs rounding: ten additions of 0.1 give 0.9999999999999999, and without
    // it Play(1) would run an eleventh step. DONE is looked at before the first step, so a
    // condition that already holds returns 0.
    while (t < max - 1e-9 && !done()) {
      RunSeconds(0.1);
      t += 0.1;
      // The check talks to a real socket, and simulated steps go by far faster than its answer.
      // Without this wait the countdown could reach 0 before the result is known.
      if (prompts->IsCheckingConnection())
        EXPECT_TRUE(RunUntil([this] { return !prompts->IsCheckingConnection(); }, 10));
    }
    return t;
  }
  // Plays until the login (or the rate) countdown starts again, an attempt at its prompt.
  double PlayToAttempt(bool login, double max = 700) {
    // A countdown falls or stands still until it is reset, so a rise between two looks marks an
    // attempt: 0.1, 0, then 300. One held at 0 is not mistaken for a restart. The default limit of
    // 700 lies above the longer countdown of 600.
    float last = login ? prompts->timeForFBWindow : prompts->timeForRateWindow;
    return PlayUntil([&] {
      const float now = login ? prompts->timeForFBWindow : prompts->timeForRateWindow;
      const bool restarted = now > last;
      last = now;
      return restarted;
    }, max);
  }
  void SetPublicPage(const std::string& url) {
    // The settings are copied, changed in one field and written back, so the other values survive.
    // The connectivity check depends on this page being reachable.
    GameSettings s = GameSettings::Get();
    s.publicPageUrl = url;
    GameSettings::Set(s);
  }
  LoginNoticeWindow* Login() const { return wm->loginNoticeWindow(); }
  RateWindow* Rate() const { return wm->rateWindow(); }
  // A window that does not exist yet counts as not shown.
  bool LoginShown() const { return Login() && Login()->isShown(); }
  bool RateShown() const { return Rate() && Rate()->isShown(); }
  // The "User" document of the next save.
  json::object Saved() const {
    // Saving first makes the flags go through the game's own writer. This also replaces the "User"
    // document in the store.
    uc->SaveUserData();
    json::value v = *eng::json::parse(eng::Prefs::GetString("User"));
    return v.as_object();
  }

  // Null until Load has run, and PlayUntil dereferences it.
  NotificationManager* prompts = nullptr;
};

TEST_F(TimedPrompts, EachPromptComesAfterItsSecondsOfPlayWhileItsQuestShows) {
  const struct Case {
    const char* name;
    const char* fb;
    const char* rate;
    std::vector<std::string> strip;
    bool loggedIn, rateClicked;
    bool login300, rate600;
  } cases[] = {
      {"both flags missing", nullptr, nullptr, {"805", "806"}, false, false, true, true},
      {"both yes, only the login quest in the strip", "yes", "yes", {"805"}, false, false, true, false},
      {"a value other than yes counts as no", "maybe", "yes", {"805", "806"}, false, false, false, true},
      {"logged in: no login prompt", "yes", "yes", {"805", "806"}, true, false, false, true},
      {"the store page visited: no rate prompt", "yes", "yes", {"805", "806"}, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each row keeps the click flag and the save of one row out of the next. It
    // has to come before the flag is set below.
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
    if (c.rateClicked) eng::Prefs::SetInt("clickRateButton?", 1);
    ASSERT_NO_FATAL_FAILURE(Load(c.fb, c.rate, c.strip));
    if (c.loggedIn) {
      Network().SetLoggedIn(true);
      ASSERT_TRUE(sn->IsLoggedToFB());
    }
    // The attempt comes at about 300 seconds in every row, also where nothing opens, so the timing
    // is checked apart from the outcome.
    const double login = PlayToAttempt(true);
    EXPECT_NEAR(login, 300, 8) << "the login prompt's attempt after 300 seconds of play";
    EXPECT_TRUE(prompts->internetConnected) << "checked 15 seconds before, against the local server";
    EXPECT_EQ(LoginShown(), c.login300);
    if (LoginShown()) {
      EXPECT_TRUE(Login()->checkBox->activeSelf()) << "the timed prompt has the box";
      EXPECT_FALSE(Login()->buttonParticles->activeSelf());
      // An open window would keep the rate prompt waiting at 0.
      Login()->CloseWindow();
    }
    // The rate countdown has been running alongside since the load, so about 300 of its 600
    // seconds are left here and the two stretches add up to 600.
    const double rate = login + PlayToAttempt(false);
    EXPECT_NEAR(rate, 600, 16) << "the rate prompt's after 600";
    EXPECT_EQ(RateShown(), c.rate600);
    if (RateShown()) {
      EXPECT_TRUE(Rate()->checkBox->activeSelf());
      EXPECT_FALSE(Rate()->buttonParticles->activeSelf());
      EXPECT_FLOAT_EQ(Rate()->button->localPosition().y, RateWindow::kButtonYWithCheckBox);
      Rate()->CloseWindow();
    }
    // The login countdown restarted at 300 and runs out again near 600, so a second login prompt
    // may have opened by now.
    if (LoginShown()) Login()->CloseWindow();
  }
}

TEST_F(TimedPrompts, WithBothFlagsNoNothingCounts) {
  ASSERT_NO_FATAL_FAILURE(Load("no", "no"));
  // 700 seconds would carry both countdowns past their end; the full 300 and 600 below show that
  // neither moved at all.
  ASSERT_NO_FATAL_FAILURE(Play(700));
  EXPECT_FALSE(LoginShown());
  EXPECT_FALSE(RateShown());
  EXPECT_FLOAT_EQ(prompts->timeForFBWindow, 300);
  EXPECT_FLOAT_EQ(prompts->timeForRateWindow, 600);
  const json::object user = Saved();
  EXPECT_EQ(user.at("showFBWind"), "no");
  EXPECT_EQ(user.at("showRateWind"), "no");
}

TEST_F(TimedPrompts, AnOpenWindowHoldsTheCountdownAtZeroUntilItClosesAndTheHudShows) {
  ASSERT_NO_FATAL_FAILURE(Load(nullptr, nullptr));
  // Stops with at most one second left, so the window opened next is already there when the
  // countdown runs out.
  PlayUntil([this] { return prompts->timeForFBWindow <= 1; }, 320);
  NoInternetWindow* other = wm->noInternetWindow();
  ASSERT_NE(other, nullptr);
  other->gameObject()->SetActive(true);
  ASSERT_NO_FATAL_FAILURE(Play(30));
  EXPECT_FALSE(LoginShown());
  EXPECT_FLOAT_EQ(prompts->timeForFBWindow, 0) << "held at 0";
  // The rate countdown stands at 600 - 300 = 300 and stays there through the 30 seconds, although
  // it has not run out itself.
  EXPECT_FLOAT_EQ(prompts->timeForRateWindow, 300) << "both wait";
  other->CloseWindow();
  // With the window closed, the hidden HUD is the one thing left that holds the prompt back.
  InterfaceManager::instance()->isHide = true;
  ASSERT_NO_FATAL_FAILURE(Play(3));
  EXPECT_FALSE(LoginShown()) << "the HUD is hidden";
  EXPECT_FLOAT_EQ(prompts->timeForFBWindow, 0);
  InterfaceManager::instance()->isHide = false;
  // One second is enough: after the hold the prompt comes at once, with no new count of 300.
  ASSERT_NO_FATAL_FAILURE(Play(1));
  EXPECT_TRUE(LoginShown());
}

TEST_F(TimedPrompts, TheConnectivityCheckFifteenSecondsBeforeDecides) {
  const struct Case {
    const char* name;
    bool onlineAtCheck, onlineAfter;
    bool shown;
  } cases[] = {
      {"offline at the check", false, false, false},
      {"offline after the check still gets it", true, false, true},
      {"online only after the check waits for the next cycle", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPublicPage(c.onlineAtCheck ? server.url("/") : kNowhere);
    ASSERT_NO_FATAL_FAILURE(Load(nullptr, "no"));
    // Below 14 the check at 15 is over and its result stored, so the page can be switched without
    // touching the verdict.
    PlayUntil([this] { return prompts->timeForFBWindow < 14; }, 320);
    EXPECT_EQ(prompts->internetConnected, c.onlineAtCheck);
    SetPublicPage(c.onlineAfter ? server.url("/") : kNowhere);
    PlayToAttempt(true);
    EXPECT_EQ(LoginShown(), c.shown);
    if (LoginShown()) Login()->CloseWindow();
  }
  // The next cycle checks again.
  SetPublicPage(server.url("/"));
  // The last row ended with a failed check and a restarted countdown. This plays a whole further
  // cycle, whose own check replaces that verdict.
  PlayToAttempt(true);
  EXPECT_TRUE(LoginShown());
}

TEST_F(TimedPrompts, TheTickedBoxSwitchesThePromptOffAndStaysTickedForALaterOpening) {
  ASSERT_NO_FATAL_FAILURE(Load(nullptr, nullptr));
  // A flag absent from the save is written back as "yes".
  EXPECT_EQ(Saved().at("showFBWind"), "yes");
  PlayToAttempt(true);
  ASSERT_TRUE(LoginShown());
  RunSeconds(0.6);
  TapWidget(Login()->checkBox);
  EXPECT_TRUE(Login()->dontShowAgain);
  EXPECT_TRUE(Login()->checkMark->activeSelf());
  // The tick takes effect on closing: this is what clears showFB and puts "no" into the save.
  TapWidget(Login()->closeButton);
  EXPECT_FALSE(LoginShown());
  EXPECT_FALSE(prompts->showFB);
  EXPECT_EQ(Saved().at("showFBWind"), "no");

  // A quest opens the same notice without the box: closing it keeps "no".
  Login()->gameObject()->SetActive(true);
  Login()->Initialization(false, true);
  EXPECT_FALSE(Login()->checkBox->activeSelf());
  EXPECT_FLOAT_EQ(Login()->connectButton->localPosition().y, LoginNoticeWindow::kButtonYAlone);
  Login()->CloseWindow();
  EXPECT_EQ(Saved().at("showFBWind"), "no");
  // The rate flag is still "yes", so the countdowns go on and the attempt comes without a window.
  // With both flags "no" this would simply play out its 700 seconds.
  PlayToAttempt(true);
  EXPECT_FALSE(LoginShown()) << "switched off";

  // Unticked again, the next closing switches it on.
  Login()->gameObject()->SetActive(true);
  Login()->Initialization(true, false);
  // The box opens ticked, as it was left, so one toggle clears it.
  Login()->ChangeShowState();
  Login()->CloseWindow();
  EXPECT_EQ(Saved().at("showFBWind"), "yes");
}

TEST_F(TimedPrompts, TheRateButtonOpensTheStorePageOnlineAndTheNoInternetWindowOffline) {
  const struct Case {
    const char* name;
    bool online;
    std::string store;
    bool opened;
  } cases[] = {
      {"online", true, "https://play.google.com/store/apps/details?id=com.skyislands.game", true},
      {"online, a store page that is not a web page", true, "market://details?id=com.skyislands.game", false},
      {"offline", false, "https://play.google.com/store/apps/details?id=com.skyislands.game", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
    GameSettings s = GameSettings::Get();
    s.storePageUrl = c.store;
    GameSettings::Set(s);
    ASSERT_NO_FATAL_FAILURE(Load("no", "yes"));
    // The override holds a reference to the row, so it is replaced at the end of the loop body,
    // before a later check could call it.
    NetworkManager::SetQuickCheckOverride([&] { return c.online; });
    // The list of opened addresses grows from row to row, hence the comparison with its size
    // beforehand.
    const std::size_t before = eng::Platform::LocalUrl()->Opened().size();
    RateWindow* rate = Rate();
    rate->gameObject()->SetActive(true);
    rate->Initialization(false, true);
    RunSeconds(0.4);
    TapWidget(rate->button);
    EXPECT_FALSE(rate->isShown());
    EXPECT_EQ(eng::Platform::LocalUrl()->Opened().size(), before + (c.opened ? 1 : 0));
    EXPECT_EQ(wm->noInternetWindow()->isShown(), !c.online);
    EXPECT_EQ(eng::Prefs::GetInt("clickRateButton?", 0), 0) << "a second later";
    RunSeconds(1.1);
    // The flag follows the connection and not the opened page: the second row sets it although its
    // address was refused.
    EXPECT_EQ(eng::Prefs::GetInt("clickRateButton?", 0), c.online ? 1 : 0);
    if (wm->noInternetWindow()->isShown()) wm->noInternetWindow()->CloseWindow();
    NetworkManager::SetQuickCheckOverride([] { return true; });
  }
}

TEST_F(TimedPrompts, TheRatePromptMatchesTheStoredPicture) {
  Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  // With both flags "no" no timed prompt can open over the picture.
  ASSERT_NO_FATAL_FAILURE(Load("no", "no"));
  RateWindow* rate = Rate();
  rate->gameObject()->SetActive(true);
  rate->Initialization(false, true);
  RunSeconds(0.5);
  ExpectFrameMatchesGolden("timed_rate_prompt", 720, 1280);
}

}  // namespace
}  // namespace sky::test
