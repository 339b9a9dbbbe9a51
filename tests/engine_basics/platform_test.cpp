#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include <stdexcept>

#include "engine/json.h"
#include "engine/platform/games_service.h"
#include "engine/platform/notifications.h"
#include "engine/platform/platform.h"
#include "engine/platform/purchases.h"
#include "engine/platform/rewarded_video.h"
#include "engine/platform/social.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/vibration.h"
#include "support/scratch.h"

namespace {

using eng::Platform;
using namespace eng::platform;
using sky::test::LogCapture;

// Services, scripts and queued callbacks sit behind static functions and would otherwise pass from
// one test to the next. Resetting afterwards also drops callbacks that hold references to locals
// of a finished test.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { Platform::Reset(); }
  void TearDown() override { Platform::Reset(); }

  LocalSocialNetwork& social() { return *Platform::LocalSocial(); }
  // Init only takes effect when its answer is delivered, so the flush is part of it: without it a
  // login would still fail as it does before init.
  void initSocial() {
    Platform::Social().Init(nullptr);
    Platform::Flush();
  }
};

// ---------------------------------------------------------------------------------------------
// The callback queue

TEST_F(PlatformTest, AnswersWaitForFlushAndChainsRunInOne) {
  std::vector<std::string> order;
  Platform::Social().Init([&] {
    order.push_back("init");
    Platform::Social().LogIn({"public_profile"}, [&](const LoginResult&) { order.push_back("login"); });
  });
  // Init has returned, but neither its callback nor the change of state happens before the flush.
  EXPECT_TRUE(order.empty());
  EXPECT_FALSE(Platform::Social().IsInitialized());
  // The count is 2 although only one callback was queued when the flush began: the init callback
  // queues the login answer, and the same flush goes on to run it.
  EXPECT_EQ(Platform::Flush(), 2u);
  EXPECT_EQ(order, (std::vector<std::string>{"init", "login"}));
  EXPECT_EQ(Platform::Pending(), 0u);
}

TEST_F(PlatformTest, AThrowingCallbackIsLoggedAndTheRestRun) {
  LogCapture logs;
  bool ran = false;
  // The throwing callback goes first, so that ran can only become true if the queue carries on
  // past the exception.
  Platform::Post([] { throw std::runtime_error("boom"); });
  Platform::Post([&] { ran = true; });
  Platform::Flush();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(logs.has(eng::log::Level::Error, "boom"));
}

TEST_F(PlatformTest, AnswersOfAReplacedStandInAreDropped) {
  bool called = false;
  Platform::Ads().Init("1234567", true);
  Platform::Ads().Show("rewardedVideo", [&](AdResult) { called = true; });
  // The answer to Show is already queued here. It belongs to the service being replaced, so the
  // flush must not deliver it to the caller.
  Platform::Use(std::unique_ptr<RewardedVideo>());  // a fresh stand-in
  Platform::Flush();
  EXPECT_FALSE(called);
}

TEST_F(PlatformTest, RegistryTakesOtherServices) {
  struct Quiet final : Vibration {
    int n = 0;
    void Vibrate() override { ++n; }
  };
  auto q = std::make_unique<Quiet>();
  // Platform takes ownership in the next line, so the pointer is kept for reading the counter. It
  // must not be used after the following Use, which replaces the object.
  Quiet* raw = q.get();
  Platform::Use(std::move(q));
  Platform::Vibrator().Vibrate();
  EXPECT_EQ(raw->n, 1);
  EXPECT_EQ(Platform::LocalVibrator(), nullptr);
  Platform::Use(std::unique_ptr<Vibration>());
  ASSERT_NE(Platform::LocalVibrator(), nullptr);
  Platform::Vibrator().Vibrate();
  EXPECT_EQ(Platform::LocalVibrator()->Count(), 1);
}

// ---------------------------------------------------------------------------------------------
// Social network

TEST_F(PlatformTest, SocialLoginScripts) {
  struct Row {
    const char* name;
    bool init;
    LocalSocialNetwork::Script script;
    bool error, cancelled, loggedIn;
  };
  // The last row is scripted to succeed and still expects an error, which shows that the missing
  // init is noticed before the script is followed.
  const Row rows[] = {
      {"success", true, LocalSocialNetwork::Script::Succeed, false, false, true},
      {"cancelled", true, LocalSocialNetwork::Script::Cancel, false, true, false},
      {"failure", true, LocalSocialNetwork::Script::Fail, true, false, false},
      {"before init", false, LocalSocialNetwork::Script::Succeed, true, false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Without a reset in each row, the login made by the first one would remain and IsLoggedIn
    // would be true in the rows that expect false.
    Platform::Reset();
    if (r.init) initSocial();
    social().ScriptLogin(r.script);
    // Empty until the callback runs, so a login that never answers fails the ASSERT instead of
    // passing on default values.
    std::optional<LoginResult> got;
    Platform::Social().LogIn({"public_profile", "email"}, [&](const LoginResult& lr) { got = lr; });
    Platform::Flush();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->error, r.error);
    EXPECT_EQ(got->cancelled, r.cancelled);
    EXPECT_EQ(got->loggedIn, r.loggedIn);
    EXPECT_EQ(Platform::Social().IsLoggedIn(), r.loggedIn);
    // The call is recorded with its arguments in every row, also when the login is cancelled or
    // fails.
    EXPECT_EQ(social().Last("LogIn")->args, (std::vector<std::string>{"public_profile", "email"}));
    if (r.loggedIn) {
      EXPECT_EQ(got->permissions, (std::vector<std::string>{"public_profile", "email"}));
      EXPECT_EQ(Platform::Social().UserId(), social().Profile().id);
    }
  }
}

TEST_F(PlatformTest, SocialProfilePictureAndFriendsAnswers) {
  initSocial();
  social().SetProfile({"42", "Ann Lee", "Ann", "Lee", "ann@example.invalid", "female", "02/03/1990"});
  // The quotes in the second name make sure that the friends reply is escaped as JSON and not just
  // pasted together.
  social().SetFriends({{"7", "Bob"}, {"8", "Eve \"E\""}});
  social().SetLoggedIn(true);

  std::vector<GraphResult> got;
  auto keep = [&](const GraphResult& r) { got.push_back(r); };
  Platform::Social().API("/me?fields=id,first_name,birthday", HttpMethod::GET, keep);
  Platform::Social().API("/me/picture?width=50&height=50", HttpMethod::GET, keep);
  Platform::Social().API("/me/friends", HttpMethod::GET, keep);
  // A request without a fields list gets the id and the name, as got[3] shows below.
  Platform::Social().API("/me", HttpMethod::GET, keep);
  Platform::Flush();
  ASSERT_EQ(got.size(), 4u);

  // The fields asked for, and only those.
  EXPECT_EQ(got[0].text, R"({"id":"42","first_name":"Ann","birthday":"02/03/1990"})");
  EXPECT_FALSE(got[1].error);
  EXPECT_FALSE(got[1].text.empty());
  auto friends = eng::json::parse(got[2].text);
  ASSERT_TRUE(friends);
  // The step "1" is an index into the data array and so picks the second friend, Eve.
  EXPECT_EQ(eng::json::asString(*eng::json::path(*friends, {"data", "1", "name"})), "Eve \"E\"");
  EXPECT_EQ(got[3].text, R"({"id":"42","name":"Ann Lee"})");
  EXPECT_EQ(social().Last("API")->args, (std::vector<std::string>{"/me", "GET"}));
  EXPECT_EQ(social().Count("API"), 4u);
}

TEST_F(PlatformTest, SocialRequestFailures) {
  initSocial();
  std::optional<GraphResult> got;
  auto keep = [&](const GraphResult& r) { got = r; };

  // The network is initialised but nobody is logged in, and the request is still answered, with an
  // error. A caller can rely on its callback in this case too.
  Platform::Social().API("/me?fields=id", HttpMethod::GET, keep);  // logged out
  Platform::Flush();
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->error);

  social().SetLoggedIn(true);
  // The error is tied to the friends request alone: the /me request at the end of this test still
  // gets its reply.
  social().SetRequestError(LocalSocialNetwork::Request::Friends, "graph error");
  Platform::Social().API("/me/friends", HttpMethod::GET, keep);
  Platform::Flush();
  EXPECT_TRUE(got->error);
  EXPECT_EQ(got->errorText, "graph error");

  for (const auto& [query, method] : std::vector<std::pair<std::string, HttpMethod>>{
           {"/me/albums", HttpMethod::GET}, {"/me/friends", HttpMethod::POST}, {"/me/feed", HttpMethod::GET}}) {
    SCOPED_TRACE(query);
    // The previous round left an error in got. Unless it is cleared, a request that gives no
    // answer would pass on the old one.
    got.reset();
    Platform::Social().API(query, method, keep);
    Platform::Flush();
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->error);
  }

  social().SetProfileReply(R"({"id": "1", "first_name": )");  // a broken answer passes through
  Platform::Social().API("/me?fields=id", HttpMethod::GET, keep);
  Platform::Flush();
  // A reply that is not valid JSON does not set the error flag, so a caller has to check the parse
  // as well as the flag.
  EXPECT_FALSE(got->error);
  EXPECT_FALSE(eng::json::parse(got->text));
}

TEST_F(PlatformTest, SocialPublishPermissionAndLogout) {
  initSocial();
  social().SetLoggedIn(true, {"public_profile"});
  social().GrantPublish(false);
  std::optional<LoginResult> got;
  Platform::Social().LogInForPublish({"publish_actions"}, [&](const LoginResult& r) { got = r; });
  Platform::Flush();
  // A refused publish permission comes back as cancelled, and the permissions held before stay as
  // they were.
  EXPECT_TRUE(got->cancelled);
  EXPECT_EQ(Platform::Social().Permissions(), std::vector<std::string>{"public_profile"});

  social().GrantPublish(true);
  Platform::Social().LogInForPublish({"publish_actions"}, [&](const LoginResult& r) { got = r; });
  Platform::Flush();
  // The granted permission is added behind the existing one. The login for publishing does not
  // replace the list.
  EXPECT_EQ(Platform::Social().Permissions(),
            (std::vector<std::string>{"public_profile", "publish_actions"}));

  // Logging out needs no flush, unlike logging in: the state, the permissions and the user id are
  // gone when the call returns.
  Platform::Social().LogOut();
  EXPECT_FALSE(Platform::Social().IsLoggedIn());
  EXPECT_TRUE(Platform::Social().Permissions().empty());
  EXPECT_EQ(Platform::Social().UserId(), "");
}

TEST_F(PlatformTest, SocialAppRequestsFeedAndEvents) {
  initSocial();
  social().SetLoggedIn(true);
  std::optional<AppRequestResult> got;
  auto keep = [&](const AppRequestResult& r) { got = r; };

  AppRequestParams gift;
  gift.message = "A gift for you";
  // Of 7, 8 and 9 the exclusion removes 8, and the limit of one recipient then keeps the first
  // that is left, so the answer names only 7.
  gift.to = {"7", "8", "9"};
  gift.excludeIds = {"8"};
  gift.maxRecipients = 1;
  gift.data = "gift:162";
  Platform::Social().AppRequest(gift, keep);
  Platform::Flush();
  ASSERT_TRUE(got && got->to);
  EXPECT_EQ(*got->to, std::vector<std::string>{"7"});
  EXPECT_EQ(eng::json::getString(*eng::json::parse(got->raw), "to"), "7");
  // The record holds the recipients as they were asked for, before the exclusion and the limit are
  // applied.
  EXPECT_EQ(social().Last("AppRequest")->args[1], "7,8,9");

  AppRequestParams invite;
  invite.message = "Come play";
  invite.filters = {"app_non_users"};
  Platform::Social().AppRequest(invite, keep);  // the player picks: the scripted recipients
  Platform::Flush();
  EXPECT_EQ(got->to->size(), 1u);
  EXPECT_EQ(social().Last("AppRequest")->args[2], "app_non_users");

  // From here on the dialog is cancelled: the answer then has no recipient list at all, rather
  // than an empty one, so callers must test got->to before reading it.
  social().ScriptAppRequest(LocalSocialNetwork::Script::Cancel);
  Platform::Social().AppRequest(invite, keep);
  Platform::Flush();
  EXPECT_TRUE(got->cancelled);
  EXPECT_FALSE(got->to);
  EXPECT_EQ(social().AppRequests().size(), 2u);  // the cancelled one was not sent

  Platform::Social().API("/me/feed", HttpMethod::POST, nullptr,
                         {{"message", "I reached level 5"}, {"link", "https://example.invalid/game"}});
  // The post is recorded by the call itself, before any flush, and a null callback is accepted.
  ASSERT_EQ(social().Posts().size(), 1u);
  EXPECT_EQ(social().Posts()[0].message, "I reached level 5");
  EXPECT_EQ(social().Posts()[0].link, "https://example.invalid/game");
  EXPECT_EQ(social().Last("API")->args,
            (std::vector<std::string>{"/me/feed", "POST", "message=I reached level 5", "link=https://example.invalid/game"}));

  Platform::Social().LogAppEvent("tutorial_completed", 1, {{"level", "3"}});
  EXPECT_EQ(social().Last("LogAppEvent")->args, (std::vector<std::string>{"tutorial_completed", "1", "level=3"}));
  Platform::Social().LogAppEvent("spent", 2.5, {});
  // Numbers are recorded in short form: 2.5 stays "2.5", and the 1 above is "1" without decimals.
  // An event without parameters adds nothing after the value.
  EXPECT_EQ(social().Last("LogAppEvent")->args, (std::vector<std::string>{"spent", "2.5"}));
  ASSERT_EQ(social().AppEvents().size(), 2u);
  EXPECT_EQ(social().AppEvents()[1].valueToSum, 2.5);
  // Runs whatever the calls above have queued, so that the post made with a null callback goes
  // through delivery too.
  Platform::Flush();
}

// ---------------------------------------------------------------------------------------------
// Rewarded video, games service, purchases

TEST_F(PlatformTest, RewardedVideoResults) {
  auto& ads = *Platform::LocalAds();
  std::vector<AdResult> results;
  auto keep = [&](AdResult r) { results.push_back(r); };

  // This show fails for good: the Init in the next line does not rescue it, although its answer is
  // delivered only by the flush at the end.
  Platform::Ads().Show("rewardedVideo", keep);  // before init
  Platform::Ads().Init("1234567", false);
  EXPECT_TRUE(Platform::Ads().IsReady("rewardedVideo"));
  Platform::Ads().Show("rewardedVideo", keep);
  ads.SetNextResult(AdResult::Skipped);
  Platform::Ads().Show("rewardedVideo", keep);
  ads.SetReady(false);
  Platform::Ads().Show("rewardedVideo", keep);
  Platform::Flush();
  // One flush brings the four answers in the order of the calls: before init, a normal show, the
  // scripted skip, and no video ready.
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Finished, AdResult::Skipped,
                                            AdResult::Failed}));
  // Shown counts the videos that really played, here the finished and the skipped one, while
  // Count("Show") also includes the two failed calls.
  EXPECT_EQ(ads.Shown(), 2);
  EXPECT_EQ(ads.GameId(), "1234567");
  EXPECT_EQ(ads.Count("Show"), 4u);
}

TEST_F(PlatformTest, GamesServiceReports) {
  auto& games = *Platform::LocalGames();
  games.AddAchievement("CgkI_ach1");
  std::vector<bool> oks;
  auto keep = [&](bool ok) { oks.push_back(ok); };

  Platform::Games().ReportProgress("CgkI_ach1", 100, keep);  // not signed in
  // The script has to be set before SignIn is called. The sign-in itself takes a null callback and
  // is complete after the flush.
  games.SetSignInSucceeds(true);
  Platform::Games().SignIn(nullptr);
  Platform::Flush();
  EXPECT_TRUE(Platform::Games().IsSignedIn());
  Platform::Games().ReportProgress("CgkI_unknown", 100, keep);
  Platform::Games().ReportProgress("CgkI_ach1", 50, keep);
  EXPECT_FALSE(Platform::Games().GetAchievement("CgkI_ach1")->unlocked);
  Platform::Games().ReportProgress("CgkI_ach1", 100, keep);
  Platform::Flush();
  // In order: not signed in, unknown id, half way, complete. The report of 50 is accepted as well,
  // although the achievement is still locked after it.
  EXPECT_EQ(oks, (std::vector<bool>{false, false, true, true}));
  EXPECT_TRUE(Platform::Games().GetAchievement("CgkI_ach1")->unlocked);
  EXPECT_FALSE(Platform::Games().GetAchievement("CgkI_unknown"));

  Platform::Games().SignOut();
  EXPECT_FALSE(Platform::Games().IsSignedIn());
}

TEST_F(PlatformTest, PurchaseOutcomes) {
  auto& store = *Platform::LocalStore();
  // The fourth value is the price in millionths of the currency unit: 149000000 gives the
  // PriceValue of 149.0 checked below.
  store.AddProduct({"1_actions", "149,00 ₽", "RUB", 149000000, "Offer"});
  store.AddProduct({"20_coins", "75,00 ₽", "RUB", 75000000, "Coins"});
  store.AddProduct({"not_asked", "1,00 ₽", "RUB", 1000000, ""});
  // This outcome applies to one product, so the purchase of 1_actions still succeeds.
  store.SetOutcomeFor("20_coins", PurchaseOutcome::Cancelled);

  std::vector<PurchaseResult> got;
  auto keep = [&](const PurchaseResult& r) { got.push_back(r); };
  Platform::Store().Buy("1_actions", keep);  // before init
  Platform::Flush();

  bool ready = false;
  // The store has no 100_gems, but Init still reports success: an unknown id is simply missing
  // from Products, and trying to buy it fails later.
  Platform::Store().Init({"1_actions", "20_coins", "100_gems"}, [&](bool ok) { ready = ok; });
  Platform::Flush();
  ASSERT_TRUE(ready);
  EXPECT_EQ(Platform::Store().Products().size(), 2u);  // only what was asked and exists
  EXPECT_DOUBLE_EQ(Platform::Store().FindProduct("1_actions")->PriceValue(), 149.0);
  EXPECT_FALSE(Platform::Store().FindProduct("not_asked"));

  Platform::Store().Buy("1_actions", keep);
  // One purchase may be open at a time, and it stays open until its answer is delivered. This call
  // therefore fails as busy and never gets to its scripted cancellation; after the flush the same
  // call does.
  Platform::Store().Buy("20_coins", keep);  // while the first is open
  Platform::Flush();
  Platform::Store().Buy("20_coins", keep);
  Platform::Flush();
  Platform::Store().Buy("100_gems", keep);
  Platform::Flush();

  // Five calls to Buy and five answers: each refusal also reaches its callback, so a caller is not
  // left waiting.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].outcome, PurchaseOutcome::Failed);
  EXPECT_EQ(got[1].outcome, PurchaseOutcome::Purchased);
  EXPECT_FALSE(got[1].transactionId.empty());
  EXPECT_EQ(got[2].outcome, PurchaseOutcome::Failed);
  EXPECT_EQ(got[2].error, "another purchase is in progress");
  EXPECT_EQ(got[3].outcome, PurchaseOutcome::Cancelled);
  EXPECT_EQ(got[4].outcome, PurchaseOutcome::Failed);
  EXPECT_EQ(got[4].error, "unknown product");
  // Just the completed purchase is listed, not the cancelled, busy or unknown ones.
  EXPECT_EQ(store.Bought(), std::vector<std::string>{"1_actions"});
}

// ---------------------------------------------------------------------------------------------
// Notifications, addresses, vibration

TEST_F(PlatformTest, NotificationsScheduleReplaceAndCancel) {
  auto& n = *Platform::LocalNotifications();
  Platform::Notifications().Schedule({2, "Sky Islands", "Your harvest is ready", "Harvest", 3600, 0});
  Platform::Notifications().Schedule({1, "Sky Islands", "Come back", "", 60, 1});
  // Id 2 is already scheduled, so this replaces the first harvest notice: two notifications
  // remain, and the delay of id 2 goes from 3600 to 7200 seconds.
  Platform::Notifications().Schedule({2, "Sky Islands", "Harvest in a while", "", 7200, 0});
  ASSERT_EQ(n.Scheduled().size(), 2u);
  // The list does not follow the order of the calls: id 1 comes first although id 2 was scheduled
  // before it.
  EXPECT_EQ(n.Scheduled()[0].id, 1);
  EXPECT_EQ(n.Find(2)->delaySeconds, 7200);

  LogCapture logs;
  // A negative and an infinite delay are both refused without touching the two valid entries, and
  // the warning names the id of the refused one.
  Platform::Notifications().Schedule({3, "t", "b", "", -5, 0});
  Platform::Notifications().Schedule({4, "t", "b", "", std::numeric_limits<double>::infinity(), 0});
  EXPECT_EQ(n.Scheduled().size(), 2u);
  EXPECT_TRUE(logs.has(eng::log::Level::Warning, "Notification 3"));

  Platform::Notifications().SetBadgeNumber(3);
  EXPECT_EQ(Platform::Notifications().BadgeNumber(), 3);
  Platform::Notifications().SetBadgeNumber(0);
  Platform::Notifications().CancelAll();
  EXPECT_TRUE(n.Scheduled().empty());
  // Setting the badge back to 0 counts as a call like the other one.
  EXPECT_EQ(n.Count("SetBadgeNumber"), 2u);
}

TEST_F(PlatformTest, UrlOpenerTakesOnlyWebStoreAndMailAddresses) {
  // The scheme is compared without regard to case and must be one of those allowed. A space, a
  // line break or a missing rest after the scheme also makes an address unfit, even if its scheme
  // is allowed.
  const std::pair<const char*, bool> table[] = {
      {"https://play.google.com/store/apps/details?id=com.example", true},
      {"http://example.invalid/page", true},
      {"HTTPS://EXAMPLE.INVALID", true},
      {"market://details?id=com.example", true},
      {"itms-apps://itunes.apple.com/app/id1", true},
      {"mailto:support@example.invalid", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan#Intent;end", false},
      {"https://example.invalid/a b", false},
      {"https://example.invalid/\n", false},
      {"https:", false},
      {"example.invalid", false},
      {"", false},
  };
  auto& opener = *Platform::LocalUrl();
  size_t opened = 0;
  for (const auto& [url, ok] : table) {
    EXPECT_EQ(Platform::Url().Open(url), ok) << url;
    if (ok) ++opened;
  }
  // Of the 14 addresses 6 are let through. Refused ones are counted as calls to Open but never
  // appear among the opened addresses.
  EXPECT_EQ(opener.Opened().size(), opened);
  EXPECT_EQ(opener.Count("Open"), std::size(table));
}

}  // namespace
