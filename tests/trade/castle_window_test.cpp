// The castle's own window against the local game server: the tribute it shows against the view's
// limit (the profile's or the castle's own count, whichever is larger), the visitors, the collect
// button's two looks, the view rows of the views released here, the invite; and the collect, which
// pays the coins once, and only when the server has taken the tribute back.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "core/web_request_post.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "kick_buildings/castle.h"
#include "kick_buildings/castle_window.h"
#include "shop/action_universal_window.h"
#include "social/call_friends_window.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "trade_fixture.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/changeable_window.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace sky {
// Runs the castle window against a real local server process, from the press of a button to what
// the player, the profile and the server hold afterwards. The fixture serves a configuration with
// one extra castle, loads the island and lets the start-up requests finish; a test then writes the
// profile's record, makes a castle and opens the window on it, in that order. The tribute lives in
// three separate places, namely the castle's own count, the local copy of the profile and the
// server's record, and a test sets each of them on its own. The collect tests check that all three
// agree after a success, and that the game's two keep their counts after a failure.
void RegisterKickBuildingComponents();
}

namespace sky::test {
namespace castle_window_cases {

namespace json = boost::json;

// The key CastleConfig adds to the storage. CastleTemplate spells the same number in its file
// name, so the two have to change together.
constexpr const char* kCastleSid = "2866";
// The helpers that talk to the server, and ProfileTribute, look up this placement alone. A test
// that puts its castle at another one can't use them.
constexpr int kPlacement = 950;  // no unit of the default island has it
// A castle's record stores its view as a level above these: view 0 is level 2, view 1 is level 3.
constexpr int kN = 2;  // construction levels

// Two construction levels, then five views: Stone (limit 100), Ice (200) and Golden (300) released
// here; Ruby only on iOS and Night without an update are not listed.
std::string CastleConfig() {
  json::value config = json::parse(kTradeConfig);
  // A reference into config. Adding "updates" to the outer object below can move its members, so
  // storage isn't used after that point.
  json::object& storage = config.as_object()["storage"].as_object();
  // The fifth entry of "req" and the fifth of "obj" belong to the same view, so the two lists keep
  // equal lengths. The rows' titles and the limits in the expected labels come from here.
  storage[kCastleSid] = json::parse(R"({
    "type": "Castle", "title": "Castle", "area": {"w": "2", "h": "2"},
    "devel": {"obj": {"1": {"3": 10}, "2": {"3": 20}}, "req": [{"t": 60}, {"t": 30}], "rew": [{"4": "1"}, {"4": "2"}]},
    "form": {"req": [{"n": "Stone", "l": "100", "tr": "", "t": "100", "v": "unit_castle_stone", "u": "1"},
                     {"n": "Ice", "l": "200", "tr": "", "t": "200", "v": "unit_castle_ice", "u": "1"},
                     {"n": "Golden", "l": "300", "tr": "", "t": "300", "v": "unit_castle_golden", "u": "3"},
                     {"n": "Ruby", "l": "400", "tr": "", "t": "300", "v": "", "u": "2"},
                     {"n": "Night", "l": "500", "tr": "", "t": "300", "v": "", "u": ""}],
             "obj": [{}, {"10": "2"}, {"11": "1"}, {"10": "9"}, {"10": "9"}]}})");
  // Views name these entries by key: "1" and "3" list Android and so count as released here, while
  // "2" lists iOS alone.
  config.as_object()["updates"] = json::parse(
      R"({"1": {"social": {"Android": "1"}}, "2": {"social": {"iOS": "1"}}, "3": {"social": {"Android": "1", "iOS": "1"}}})");
  return json::serialize(config);
}

// Reads the shipped template from the source tree. A file that can't be opened reads as an empty
// string, which json::parse rejects with an exception, so the test stops here instead of going on
// with an empty castle.
json::value CastleTemplate() {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/buildings/templates/2866.json");
  return json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Adds the castle, the social objects and the windows to the server-backed trade fixture. Derived
// fixtures choose the server's arguments before this SetUp runs, because it starts the server.
class CastleWindowTest : public ServerTradeTest {
 protected:
  void SetUp() override {
    ServerTradeTest::SetUp();
    RegisterKickBuildingComponents();
    RegisterSocialComponents();
    // An ASSERT inside a helper returns from that helper only; the wrapper makes SetUp stop too
    // when the server does not come up.
    ASSERT_NO_FATAL_FAILURE(StartServer(CastleConfig()));
    LoadIsland({{"tPhase", -1}, {"levels", 2}});
    wm = AddWindows({"CastleWindow", "WaitToLoadWindow", "NoInternetWindow", "HoldWindow", "CallFriendsWindow",
                     "ActionUniversalWindow"});
    sn = eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
    eng::GameObject::Create("SocialFriendsManager")->AddComponent<SocialFriendsManager>();
    // The start-up requests have to be over before a test counts requests or waits for none in
    // flight, or they would mix with the test's own.
    ASSERT_TRUE(RunUntil([&] { return sn->CheckConnection() && WebRequestPost::InFlight() == 0; }));
    ASSERT_TRUE(SettleTheStart());
    SetNow(kT0);
  }
  // The castle from its template, built and showing VIEW with FLAGS and CAPACITY coins seen; picked.
  // (PLACEMENT tells apart the castles of one test.)
  Castle* Make(int view, const std::string& flags, int capacity, int placement = kPlacement) {
    // Builds the castle from its template and brings it into the state a loaded one has: placed,
    // unblocked, recorded and picked. The profile's record should be in place before this call, as
    // the tests have it.
    eng::GameObject* go = eng::Instantiate(CastleTemplate(), eng::FindObject("Island1"));
    UnitPool::Instance()->RegistrateLoadUnits(1);
    // The level is kN + view, so view 1 is stored as 3, and the whole flag string is the single
    // entry of the list.
    const UnitData record(kCastleSid, placement, 3, 3, 1, kN + view, 0, 0, {flags}, capacity, "Island1");
    island()->PlaceOnIsland(go, record);
    go->GetComponentInChildren<Replace>()->blockState = IReplace::BlockState::FREE;
    uc->unitData.Set(std::to_string(placement), record);
    // Keeps the last used id from falling below this placement, and from going back when it is
    // already higher.
    uc->id = std::max(uc->id, placement);
    RunSeconds(0.5);
    Castle* c = go->GetComponentInChildren<Castle>();
    Pick(c);
    return c;
  }
  // The castle's record of the own profile as if read back (none when REC is null).
  void ServerRecord(const json::value* rec, int placement = kPlacement) {
    // Replaces the whole local copy of the profile, not just this castle's part. With a null
    // record the "units" object is still there but empty.
    json::object units;
    if (rec) units[std::to_string(placement)] = *rec;
    uc->serverUserJsonFile() = json::object{{"worlds", json::object{{"81", json::object{{"units", units}}}}}};
  }
  // The server's own record of the castle, carrying TRIBUTE coins (as guests' tributes leave it).
  void ServerKeeps(int tribute) {
    // Writes to the server itself, unlike ServerRecord, which changes only the game's local copy.
    // A collect that is to succeed needs both.
    const json::object rec{{"sid", kCastleSid}, {"level", kN}, {"tribute", {{"3", tribute}}}};
    const auto reply = testsupport::pushUnitRecord(server.url("/"), eng::Device::UniqueId(), "81",
                                                   std::to_string(kPlacement), json::serialize(rec));
    ASSERT_TRUE(reply.ok) << reply.text;
  }
  // Asks the server for its save through a client of its own. It returns -1 when the request fails
  // or the record has no tribute, so a 0 means that the server really holds zero. The request is a
  // "pop", so it doesn't disturb the counts of "push".
  int ServersTribute() {
    eng::net::HttpClient client;
    const auto reply = testsupport::postAndWait(
        client, server.url("/"), testsupport::signedBody({{"ctr", "sync"}, {"act", "pop"}, {"uID", eng::Device::UniqueId()}}));
    if (!reply.ok) return -1;
    const json::value doc = json::parse(reply.text);
    const json::value* t =
        eng::json::path(doc, {"data", "json", "worlds", "81", "units", std::to_string(kPlacement), "tribute", "3"});
    return t ? eng::json::asInt(*t) : -1;
  }
  CastleWindow* Window() { return wm->GetTyped<CastleWindow>(CastleWindow::kTemplateName); }
  // Opens the window without a tap. It is tied to the castle before it is activated, and
  // Initialization receives only the item id, which does not tell two castles of one test apart.
  CastleWindow* Opened(Castle* c) {
    CastleWindow* w = Window();
    c->unitWindow = w->gameObject();
    w->gameObject()->SetActive(true);
    w->Initialization(std::string(kCastleSid));
    RunFrames(2);
    return w;
  }
  // The list may hold empty entries and objects that are not view rows; both are skipped, and the
  // order of the list is kept.
  std::vector<ChangeableItem*> Rows(CastleWindow* w) {
    std::vector<ChangeableItem*> rows;
    for (eng::GameObject* go : w->objectsToClear)
      if (auto* item = go ? go->GetComponent<ChangeableItem>() : nullptr) rows.push_back(item);
    return rows;
  }
  static bool Waiting() { return WaitToLoadWindow::instance()->IsWaiting(); }
  static int Held(int sid) { return Stock::instance()->GetMaterialCount(sid); }
  // Judges the button by its collider, since that is what takes the press; a button without one
  // counts as not collectable.
  static bool Collectable(CastleWindow* w) {
    auto* c = w->collectButton->GetComponent<eng::ui::WidgetCollider>();
    return c && c->enabled();
  }
  // Returns the value as JSON text, so "0" matches the number 0 but not a string, and "none" tells
  // a missing tribute from a zero one.
  std::string ProfileTribute() {
    const json::value* t = eng::json::path(uc->serverUserJsonFile(), {"worlds", "81", "units", std::to_string(kPlacement), "tribute", "3"});
    return t ? json::serialize(*t) : "none";
  }

  // Incremented before use, so the first castle gets 961. Distinct placements keep a record left
  // by one case from being read by the next.
  int placements_ = 960;
  WindowManager* wm = nullptr;
  SocialNetworking* sn = nullptr;
};

// ---- What the window shows ----

struct Shown {
  const char* name;
  int view;             // the view shown
  int capacity;         // the castle's own count
  const char* record;   // the profile's record, "" for none
  const char* money;    // the tribute against the limit
  // The castle's own count after opening, which the view's limit does not cut: 150 stays 150 while
  // the label says 100/100.
  int capacityAfter;
  bool collectable;
};

// Opening the window raises the castle's count to the profile's when that is larger (0 against 150
// gives 150, 60 against 30 stays 60), and only the label is capped. The same 150 reads 100/100 on
// Stone and 150/200 on Ice.
TEST_F(CastleWindowTest, TheTributeShownIsTheLargerCountUpToTheViewsLimit) {
  for (const Shown& c : {
           Shown{"ProfileAboveTheLimit", 0, 0, R"({"tribute": {"3": 150}})", "100/100", 150, true},
           Shown{"LocalAboveTheProfile", 0, 60, R"({"tribute": {"3": 30}})", "60/100", 60, true},
           Shown{"TheIceViewsLimit", 1, 0, R"({"tribute": {"3": 150}, "friends": {"a": 1}})", "150/200", 150, true},
           Shown{"NoRecord", 0, 0, "", "0/100", 0, false},
           Shown{"EmptyTribute", 0, 0, R"({"tribute": {}, "friends": {}})", "0/100", 0, false},
       }) {
    SCOPED_TRACE(c.name);
    const int placement = ++placements_;
    const json::value rec = *c.record ? json::parse(c.record) : json::value();
    ServerRecord(*c.record ? &rec : nullptr, placement);
    Castle* castle = Make(c.view, "110000", c.capacity, placement);
    ASSERT_TRUE(castle);
    CastleWindow* w = Opened(castle);
    EXPECT_EQ(w->incomeMoneyLabel->text(), c.money);
    EXPECT_EQ(castle->capacity, c.capacityAfter);
    EXPECT_EQ(w->guestLabel->text(), "flash:1416567120448");  // the key stands for its text here
    EXPECT_EQ(w->titleLabel->text(), "storage:763:title") << "whatever the castle's item id";
    EXPECT_EQ(Collectable(w), c.collectable);
    EXPECT_EQ(w->collectButton->GetComponent<eng::ui::Sprite>()->spriteName(),
              c.collectable ? "YellowBttn65" : "GreyBttn65");
    w->CloseWindow();
    // The castle component may sit on a child of the placed object, so the parent is destroyed
    // when there is one. The frames after it let the removal finish before the next case places
    // its castle on the same cell.
    eng::Destroy(castle->gameObject()->parent() ? castle->gameObject()->parent() : castle->gameObject());
    RunFrames(2);
  }
}

// The line's text is replaced by one with a number in it, because the bare key would hide the
// count. A record without friends and no record at all both read as 0.
TEST_F(CastleWindowTest, TheVisitorsLineCountsEveryFriendOfTheRecord) {
  Lang::SetTable({{"flash:1416567120448", "Paid %d"}}, "en");
  for (const auto& [record, shown] : std::vector<std::pair<const char*, const char*>>{
           {R"({"friends": {"a": 1, "b": 1, "1": 1}})", "Paid 3"}, {R"({"tribute": {"3": 5}})", "Paid 0"}, {"", "Paid 0"}}) {
    SCOPED_TRACE(record);
    const int placement = ++placements_;
    const json::value rec = *record ? json::parse(record) : json::value();
    ServerRecord(*record ? &rec : nullptr, placement);
    Castle* castle = Make(0, "100000", 0, placement);
    CastleWindow* w = Opened(castle);
    EXPECT_EQ(w->guestLabel->text(), shown);
    w->CloseWindow();
    eng::Destroy(castle->gameObject()->parent() ? castle->gameObject()->parent() : castle->gameObject());
    RunFrames(2);
  }
}

// One flag per view, first character first: "100110" opens view 0 and locks 1 and 2. The fourth
// and fifth characters are set for the two views without rows, to show that leaving them out does
// not shift or clear anything.
TEST_F(CastleWindowTest, OnlyViewsReleasedHereHaveRowsLockedByTheirFlags) {
  ServerRecord(nullptr);
  Castle* castle = Make(0, "100110", 0);
  CastleWindow* w = Opened(castle);
  const std::vector<ChangeableItem*> rows = Rows(w);
  ASSERT_EQ(rows.size(), 3u) << "Ruby (iOS only) and Night (no update) have none";
  std::vector<std::pair<int, bool>> shown;
  for (ChangeableItem* r : rows) shown.emplace_back(r->level, r->isLocked);
  EXPECT_EQ(shown, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, true}}));
  EXPECT_EQ(rows[1]->titleLabel->text(), "Ice");
  EXPECT_TRUE(rows[1]->_lock->activeSelf());
  EXPECT_FALSE(rows[0]->_lock->activeSelf());
  EXPECT_EQ(castle->formulaId[0], "100110") << "the unlisted views keep their flags";

  // A locked row opens the payment window for its view; an open one picks it and closes the window.
  rows[1]->ChangeSprite();
  auto* pay = wm->GetTyped<ActionUniversalWindow>("ActionUniversalWindow");
  ASSERT_TRUE(pay && pay->isShown());
  pay->CloseWindow();
  EXPECT_TRUE(w->isShown());
  // Picking the row hides the window and destroys its rows, so the pointers in rows can't be used
  // after this.
  rows[0]->ChangeSprite();
  EXPECT_FALSE(w->isShown()) << "the shown view sends nothing, and the row still closes the window";
  EXPECT_TRUE(w->objectsToClear.empty()) << "hiding destroys the rows";
}

// The window supplies the text of the friends' call itself, so the test gives that key a readable
// value and looks for it in the other window.
TEST_F(CastleWindowTest, TheInviteOpensTheFriendsCallWindow) {
  Lang::SetTable({{"flash:1417100492324", "Invite them"}}, "en");
  ServerRecord(nullptr);
  CastleWindow* w = Opened(Make(0, "100000", 0));
  w->OpenCallWindow();
  CallFriendsWindow* call = wm->callFriendsWindow();
  ASSERT_TRUE(call && call->isShown());
  EXPECT_EQ(call->descriptionLabel->text(), "Invite them");
}

// ---- The collect ----

// The collect's reply held a moment, so the wait window and the second press come before it.
class CastleHeldCollect : public CastleWindowTest {
 protected:
  // The server reads its arguments when SetUp starts it, so they are set in the constructor, which
  // runs earlier.
  CastleHeldCollect() { serverArgs = HoldReplies("castle/storage"); }
};

// The server and the profile both hold 150 and the castle has counted none itself. The view's
// limit makes that 100 coins, and after the reply all three counts are zero.
TEST_F(CastleHeldCollect, TheCollectPaysOnceTheServerTookTheTributeBack) {
  ASSERT_NO_FATAL_FAILURE(ServerKeeps(150));
  const json::value rec = json::parse(R"({"tribute": {"3": 150}})");
  ServerRecord(&rec);
  Castle* castle = Make(0, "100000", 0);
  CastleWindow* w = Opened(castle);
  ASSERT_EQ(w->kicks, 100);
  const int coins = Held(3);
  const std::size_t pushes = server.requestsReceived("sync", "push");
  w->Collect();
  ASSERT_TRUE(ReplyPending());
  EXPECT_TRUE(Waiting()) << "the wait window shows at the press";
  // Pressed while the first reply is still held. If it were let through, the single "storage"
  // request and the 100 coins expected below would both double.
  w->Collect();  // a second press before the reply
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && WebRequestPost::InFlight() == 0; }));
  EXPECT_EQ(server.requestsReceived("sync", "push"), pushes + 1) << "the stock went first";
  EXPECT_EQ(server.requestsReceived("castle", "storage"), 1u);
  std::vector<std::string> keys;
  for (const auto& [k, v] : w->request) keys.push_back(k);
  // Compares the fields in the order they were added, so a reordered request fails here as well as
  // a missing field.
  EXPECT_EQ(keys, (std::vector<std::string>{"ctr", "act", "uID", "id", "wID", "sID"}));
  EXPECT_EQ(*w->request.Find("ctr"), "castle");
  EXPECT_EQ(*w->request.Find("id"), std::to_string(kPlacement));
  EXPECT_EQ(Held(3) - coins, 100) << "the view's limit, once";
  EXPECT_EQ(castle->capacity, 0);
  EXPECT_EQ(uc->currentUnitChanges.Find(std::to_string(kPlacement))->capacity, 0);
  EXPECT_EQ(ProfileTribute(), "0");
  // The server gave up its whole 150 although 100 were paid: what lies above the limit is not kept
  // for a later collect.
  EXPECT_EQ(ServersTribute(), 0);
  EXPECT_FALSE(w->isShown());
  for (eng::GameObject* child : castle->gameObject()->children())
    EXPECT_FALSE(child->GetComponent<BonusItem>()) << "the coins' bubble is taken at once";
  w->Collect();
  RunSeconds(0.5);
  EXPECT_EQ(server.requestsReceived("castle", "storage"), 1u) << "a closed window with nothing counted sends nothing";
}

// Collect is called directly, past the button's disabled collider, so the method itself has to
// refuse when there is nothing to collect.
TEST_F(CastleWindowTest, AGreyButtonSendsNothing) {
  ServerRecord(nullptr);
  CastleWindow* w = Opened(Make(0, "100000", 0));
  w->Collect();
  RunSeconds(0.5);
  EXPECT_FALSE(Waiting());
  EXPECT_EQ(server.requestsReceived("castle", "storage"), 0u);
}

struct Failure {
  const char* name;
  std::vector<std::string> serverArgs;
  // When false, nothing is pushed beforehand, so the server has no such castle and turns the
  // request down by itself, without any arguments.
  bool serverKnowsTheCastle;
};

class CastleCollectFailures : public CastleWindowTest, public ::testing::WithParamInterface<Failure> {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which starts the server with these arguments.
    serverArgs = GetParam().serverArgs;
    CastleWindowTest::SetUp();
  }
};

// The castle starts with 40 and the profile with 150, so opening the window raises its count to
// 150. That number has to survive the failed collect, in the castle and in the profile alike.
TEST_P(CastleCollectFailures, NothingIsPaidAndTheWindowStays) {
  if (GetParam().serverKnowsTheCastle) ASSERT_NO_FATAL_FAILURE(ServerKeeps(150));
  const json::value rec = json::parse(R"({"tribute": {"3": 150}})");
  ServerRecord(&rec);
  Castle* castle = Make(0, "100000", 40);
  CastleWindow* w = Opened(castle);
  const int coins = Held(3);
  w->Collect();
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && WebRequestPost::InFlight() == 0; }, 15));
  // Without this check the test would also pass if the press had sent nothing, since the stock and
  // the counts would be unchanged then too.
  ASSERT_TRUE(w->request.Find("act")) << "the collect was sent";
  EXPECT_EQ(Held(3), coins);
  EXPECT_EQ(castle->capacity, 150);
  EXPECT_EQ(ProfileTribute(), "150");
  EXPECT_TRUE(w->isShown());
  EXPECT_FALSE(w->collecting()) << "the player may press again";
}

// The function at the end turns each case's name into part of the test's name, so names have to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, CastleCollectFailures,
    ::testing::Values(Failure{"Error", {"--fail-route", "castle/storage"}, true},
                      Failure{"HeldPastTheStallLimit", {"--stall-ms", "1500", "--stall-route", "castle/storage"}, true},
                      Failure{"Refused", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Pictures ----

class CastleWindowPictures : public CastleWindowTest {
 protected:
  void SetUp() override {
    CastleWindowTest::SetUp();
    SetUpPictures();
  }
};

// Shows Ice with 40 of 200 coins and two visitors. The flags open Stone and Ice and leave Golden
// locked, so both looks of a row are in the picture.
TEST_F(CastleWindowPictures, TheWindowWithThreeViewRows) {
  const json::value rec = json::parse(R"({"tribute": {"3": 40}, "friends": {"a": 1, "b": 1}})");
  ServerRecord(&rec);
  Opened(Make(1, "110000", 0));
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("castle_window_views", 720, 1280);
}

}  // namespace castle_window_cases
}  // namespace sky::test
