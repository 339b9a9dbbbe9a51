// The social-network promotion against the local server's bonus list: the base check once the social
// id is known (at once, or on the first login), the last registration bonus claimed at once, the
// last level-up bonus at each level rise, and the goods a claim grants: into the stock after the
// tutorial (on a treasure island the goods that are no currency into the global stock), saved, and
// shown in the operator-gift window once no window is open. Each bonus is granted once.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/json.h"
#include "engine/store.h"
#include "save/user_controller.h"
#include "social/gift_windows.h"
#include "social/social_fb_promo.h"
#include "social/social_networking.h"
#include "social_fixture.h"
#include "stock/stock.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;
namespace json = boost::json;

// ParseGiftJson answers with an empty map for each refusal, so a caller can treat "no goods" and
// "bad answer" alike. Counts may be numbers or text, but must be whole: "500" gives 500, while
// "5.5" drops the grant. Success may be text as well, yet "yes" does not count as true.
TEST(SocialFBPromoParse, OnlyASuccessfulClaimWithWholeNumbersGrantsGoods) {
  struct Case {
    const char* what;
    const char* answer;
    std::map<int, int> goods;
  };
  const Case cases[] = {
      {"coins as text", R"({"data": {"result": {"success": true, "mBonus": {"3": "500"}}}})", {{3, 500}}},
      {"two goods, a number and success as text", R"({"data": {"result": {"success": "True", "mBonus": {"3": 5, "100": "2"}}}})",
       {{3, 5}, {100, 2}}},
      {"success false", R"({"data": {"result": {"success": false, "mBonus": {"3": "500"}}}})", {}},
      {"no success", R"({"data": {"result": {"mBonus": {"3": "500"}}}})", {}},
      {"success that is no truth value", R"({"data": {"result": {"success": "yes", "mBonus": {"3": "500"}}}})", {}},
      {"no mBonus", R"({"data": {"result": {"success": true}}})", {}},
      {"an empty mBonus", R"({"data": {"result": {"success": true, "mBonus": {}}}})", {}},
      {"a count with a fraction", R"({"data": {"result": {"success": true, "mBonus": {"3": "5.5"}}}})", {}},
      {"an id that is no number", R"({"data": {"result": {"success": true, "mBonus": {"gold": 5}}}})", {}},
      {"no JSON", "ERROR", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SocialFBPromo::ParseGiftJson(c.answer), c.goods) << c.what;
}

// Runs the promotion against a server with a data folder of its own. The process id in the
// folder's name keeps test processes running side by side from sharing a bonus list.
class Promo : public SocialTest {
 protected:
  Promo() {
    dataDir = fs::temp_directory_path() / ("sky_fb_promo_" + std::to_string(::getpid()));
    fs::create_directories(dataDir);
    // Has to happen in the constructor, because the base SetUp starts the server with these
    // arguments.
    serverArgs = {"--data", dataDir.string()};
  }
  ~Promo() override {
    std::error_code ec;
    // The overload with an error code does not throw when the folder cannot be removed, which
    // matters inside a destructor.
    fs::remove_all(dataDir, ec);
  }
  void SetUp() override {
    SocialTest::SetUp();
    LoadIsland();
    // With phase -1 the goods are granted without waiting; the tutorial test below sets 3 to hold
    // them back. The level set next is the one a claim reports as mLVL.
    uc->tutorialPhase = -1;
    uc->userLevel = 4;
  }
  void TearDown() override {
    // The event is reached through a static function and not through a scene object, so its
    // subscribers are dropped here before the scene goes.
    SocialNetworking::OnFirstFBConnect().Clear();
    SocialTest::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the file is complete on return.
  // The server is already running by then, so the list has to be in place before StartPromo
  // triggers the base check.
  void BonusList(const std::string& list) { std::ofstream(dataDir / "fb_promo.json") << R"({"bonusList": )" << list << "}"; }
  // The component starts with the social id FK known ("" for none).
  void StartPromo(const std::string& fk) {
    // The id is settled before the component exists, since its start decides between checking at
    // once and waiting for the first login. No id means a reset optional, not an empty text.
    if (fk.empty())
      sn->platformId.reset();
    else
      sn->platformId = fk;
    promo = eng::GameObject::Create("SocialFBPromo")->AddComponent<SocialFBPromo>();
    RunFrames(1);
  }
  // Counts since the server started, so a second claim within one test shows as 2.
  std::size_t Claims() const { return Received("user", "checkfbbonus"); }
  std::string Field(const char* key) const {
    // The request is an ordered list of pairs; the first match wins, and a missing key looks the
    // same as an empty value.
    for (const auto& [k, v] : promo->requestFB)
      if (k == key) return v;
    return "";
  }
  bool GiftShown() const { return AdminGiftWindow::instance() && AdminGiftWindow::instance()->isShown(); }
  // The coins of the last save.
  int SavedCoins() const {
    // Reads the stored save text instead of the live stock, which proves that the grant was
    // written. A save without coins gives -1, which no expected count equals.
    auto doc = eng::json::parse(eng::Prefs::GetString("User", "{}"));
    const json::value* coins = doc ? eng::json::path(*doc, {"stock", "3"}) : nullptr;
    return coins ? eng::json::asInt(*coins) : -1;
  }

  fs::path dataDir;
  SocialFBPromo* promo = nullptr;
};

TEST_F(Promo, TheLastRegistrationBonusIsClaimedOnceTheSocialIdIsKnown) {
  BonusList(R"({"1": {"event": "Registration", "mBonus": {"3": 10}}, "2": {"event": "LevelUp", "mBonus": {"3": 20}},
                "3": {"event": "Registration", "mBonus": {"3": "500"}}})");
  // Taken before the start, because the claim may change the stock as soon as frames run.
  const int coins = stock->GetMaterialCount(3);
  StartPromo("fk-1");
  ASSERT_TRUE(RunUntil([&] { return Claims() == 1 && GiftShown(); }));
  EXPECT_EQ(Received("user", "checkfb"), 1u);
  std::vector<std::string> keys;
  for (const auto& [key, value] : promo->requestFB) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"ctr", "act", "uID", "fk", "bID", "mLVL"}));
  EXPECT_EQ(Field("bID"), "3") << "the last registration bonus of the list";
  EXPECT_EQ(Field("fk"), "fk-1");
  EXPECT_EQ(Field("mLVL"), "4");
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 500);
  EXPECT_EQ(SavedCoins(), coins + 500) << "saved at once";
  EXPECT_EQ(AdminGiftWindow::instance()->gifts, (std::map<int, int>{{3, 500}}));

  // The server grants it once: another base check claims it again and gets nothing.
  AdminGiftWindow::instance()->CloseWindow();
  promo->CheckPlayerActivity();
  // The second claim reaching the server is not enough: the frames and the extra second give a
  // wrong second grant time to show up in the stock or the window.
  ASSERT_TRUE(RunUntil([&] { return Claims() == 2; }));
  Settle();
  RunSeconds(1);
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 500);
  EXPECT_FALSE(GiftShown());
}

// Entry 4 is the one LevelUp bonus and entry 5 has an event that must be ignored, so the gems rise
// by 3 and not by 9 or 12.
TEST_F(Promo, WithoutARegistrationBonusTheNextLevelUpClaimsTheLevelUpBonus) {
  BonusList(R"({"4": {"event": "LevelUp", "mBonus": {"5": 3}}, "5": {"event": "Other", "mBonus": {"5": 9}}})");
  const int gems = stock->GetMaterialCount(5);
  StartPromo("fk-2");
  ASSERT_TRUE(RunUntil([&] { return Received("user", "checkfb") == 1; }));
  Settle();
  EXPECT_EQ(Claims(), 0u);
  // Raised before the event fires, because the claim reads the current level: mLVL is 5, not the 4
  // from SetUp.
  uc->userLevel = 5;
  UserController::OnLevelGet().Invoke();
  ASSERT_TRUE(RunUntil([&] { return GiftShown(); }));
  EXPECT_EQ(Field("bID"), "4");
  EXPECT_EQ(Field("mLVL"), "5");
  EXPECT_EQ(stock->GetMaterialCount(5), gems + 3);
}

TEST_F(Promo, ALevelUpBeforeTheBonusListOrWithoutASocialIdClaimsNothing) {
  BonusList(R"({"4": {"event": "LevelUp", "mBonus": {"5": 3}}})");
  StartPromo("");
  UserController::OnLevelGet().Invoke();
  Settle();
  EXPECT_EQ(Received("user", "checkfb"), 0u) << "no social id: the base check waits for the first login";
  EXPECT_EQ(Claims(), 0u);

  // The first login sends the base check; a level-up while logged out again sends nothing.
  sn->platformId = "fk-3";
  // The id is set before the event, as it would be after a real login; the base check needs it.
  SocialNetworking::OnFirstFBConnect().Invoke();
  ASSERT_TRUE(RunUntil([&] { return Received("user", "checkfb") == 1; }));
  Settle();
  // The bonus list has arrived by now, so the missing id is what stops this claim, unlike the
  // first level-up, which had neither.
  sn->platformId.reset();
  UserController::OnLevelGet().Invoke();
  Settle();
  EXPECT_EQ(Claims(), 0u);
}

TEST_F(Promo, TheGoodsWaitForTheTutorialAndForOpenWindows) {
  const int coins = stock->GetMaterialCount(3);
  uc->tutorialPhase = 3;
  StartPromo("fk-4");
  // Runs the grant directly with 50 coins and no bonus list, so the waiting is tested apart from
  // the claim.
  promo->StartCoroutine(promo->AddFBGiftCoro({{3, 50}}), "AddFBGiftCoro");
  RunSeconds(5);
  EXPECT_EQ(stock->GetMaterialCount(3), coins);
  uc->tutorialPhase = -1;
  wm->simpleWindow()->gameObject()->SetActive(true);  // a window stays open
  // The tutorial phase is looked at again once per step, so one step and a small margin is the
  // longest the goods can take after the phase changes.
  RunSeconds(SocialFBPromo::kTutorialStep + 0.1);
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 50);
  // The stock already has the coins; the open window holds back the gift window alone.
  RunSeconds(2);
  EXPECT_FALSE(GiftShown());
  wm->simpleWindow()->CloseWindow();
  RunSeconds(0.1);
  EXPECT_TRUE(GiftShown());
}

TEST_F(Promo, OnATreasureIslandGoodsThatAreNoCurrencyGoToTheGlobalStock) {
  StartPromo("fk-5");
  uc->isTreasureIsland = 1;
  const int coins = stock->GetMaterialCount(3);
  // In the fixture's config good 3 is Coins and good 100 is Decor, so one grant is split: 40 coins
  // go to the usual stock and 2 of good 100 to the global one.
  promo->StartCoroutine(promo->AddFBGiftCoro({{3, 40}, {100, 2}}), "AddFBGiftCoro");
  RunSeconds(0.5);
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 40);
  EXPECT_EQ(stock->sidAndCount.globalStock[100], 2);
  EXPECT_EQ(stock->sidAndCount.islandStock.count(100), 0u);
  uc->isTreasureIsland = 0;
}

TEST_F(Promo, AFailedOrEmptyAnswerGrantsNothing) {
  StartPromo("fk-6");
  // Hands both kinds of failed answer straight to the completion handler, once for a claim and
  // once for the base check's event type, so neither path may grant goods or send a follow-up
  // claim.
  for (const char* answer : {"ERROR", ""}) {
    promo->WebRequestPost_RequestComplete(answer, SocialFBPromo::EventType::registration);
    promo->WebRequestPost_RequestComplete(answer, SocialFBPromo::EventType::none);
  }
  RunSeconds(1);
  EXPECT_FALSE(GiftShown());
  EXPECT_EQ(Claims(), 0u);
}

}  // namespace
}  // namespace sky::test
