// The unit request framework: the material tower's kick built, sent, awaited and handed back.
#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/request_managers.h"
#include "engine/json.h"
#include "engine/net/form.h"
#include "net_fixture.h"

namespace sky::test {
namespace {

using namespace std::chrono_literals;
using Networking::Managers::RequestData;
using Networking::Managers::RequestManager;

// The placement's state never changes here; only `id` matters, since it is what arrives in the
// request's "id" field.
struct FakePlacement : IReplace {
  int id = 0;
  BlockState GetBlockState() const override { return BlockState::FREE; }
  int GetPlacementId() const override { return id; }
};

// Only `sid` differs between tests and ends up as "sID" in the message. The other answers are
// constants that satisfy the interface.
struct FakeUnit : IUnit {
  std::string sid;
  std::string GetSid() const override { return sid; }
  bool IsCantClick() const override { return false; }
  bool IsNeedCollect() const override { return false; }
  int GetUnitLevel() const override { return 1; }
  int GetOpenProductLevel() const override { return 0; }
};

// Kick's callback appends one entry to each of the three vectors, so index i describes the same
// reply in all of them. The order is that of completion, not of sending.
class UnitRequests : public CoreNetTest {
 protected:
  // A tower: the unit on its object, the placement one level below, as placed units are built.
  FakeUnit* MakeTower(const std::string& sid, std::optional<int> placementId) {
    // The name carries a suffix that the sid does not, so the two can be told apart: the log names
    // the object "415(Clone)" while the message sends "415".
    auto* go = eng::GameObject::Create(sid + "(Clone)");
    auto* unit = go->AddComponent<FakeUnit>();
    unit->sid = sid;
    // With nullopt no child object is made at all, which is how a test gets a unit without a
    // placement.
    if (placementId) eng::GameObject::Create("Replace", go)->AddComponent<FakePlacement>()->id = *placementId;
    return unit;
  }
  // The item data "7" comes out as "mID". The callback writes into the fixture, so a test has to
  // step frames until the reply is in before it reads the vectors.
  void Kick(const FakeUnit* unit, const std::string& controller = "mfloors", const std::string& action = "mkick") {
    DefaultRequestBuilder::Instance().CreateRequest(controller, action, unit, DefaultItemRequestData("7"),
                                                    [this](RequestData& d) {
                                                      done.push_back(d.Id);
                                                      replies.push_back(d.RequestResult->resultString());
                                                      // The lookup has to happen inside the callback: once
                                                      // the request is finished it leaves the list, and a
                                                      // check made later could not tell whether it was
                                                      // still there.
                                                      stillListed.push_back(
                                                          RequestManager::Instance().GetRequestDataFromList(d.Id) !=
                                                          nullptr);
                                                    });
  }
  std::vector<std::string> done, replies;
  std::vector<bool> stillListed;
};

// The echo route returns the form it received as text in "body". The first pair of that form holds
// the message as JSON, which is compared as a string, so the order of the fields counts too.
TEST_F(UnitRequests, TheKickSendsSevenFieldsInOrder) {
  testsupport::DevServerProcess server;
  StartServer(server);
  UseServer(server.url("/_debug/echo"));
  EnterScene("81");
  Networking::Managers::RequestDataManager::userIdSource() = [] { return std::string("player-9"); };
  Kick(MakeTower("415", 12));
  // An ASSERT, because the next line reads replies[0], which does not exist if the wait timed out.
  ASSERT_TRUE(RunUntil([&] { return done.size() == 1; }));
  auto echo = eng::json::parse(replies[0]);
  ASSERT_TRUE(echo);
  auto form = eng::net::parseForm(eng::json::getString(*echo, "body"));
  ASSERT_TRUE(form);
  // player-9 comes from the user id source, 81 from the scene, 415 from the unit, 12 from its
  // placement and 7 from the item data; the action and controller names close the message.
  EXPECT_EQ((*form)[0].second, R"({"uID":"player-9","wID":"81","sID":"415","id":"12","mID":"7","act":"mkick","ctr":"mfloors"})");
}

TEST_F(UnitRequests, TwoKicksCompleteIndependentlyAndLeaveTheList) {
  testsupport::DevServerProcess server;
  StartServer(server);
  UseServer(server.url("/"));
  EnterScene("81");
  FakeUnit* tower = MakeTower("415", 12);
  Kick(tower);
  Kick(tower);
  // No frame has been stepped since the kicks, so neither can have completed, and two kicks of one
  // tower are kept as two entries.
  EXPECT_EQ(RequestManager::Instance().RequestList().size(), 2u);
  ASSERT_TRUE(RunUntil([&] { return done.size() == 2; }));
  // The replies may come back in either order, so the ids are sorted before they are compared.
  std::vector<std::string> ids = done;
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "2"}));
  // Each got the server's own answer (here a refusal: this server has no configuration of the tower).
  for (auto& r : replies) {
    auto reply = eng::json::parse(r);
    ASSERT_TRUE(reply) << r;
    EXPECT_TRUE(eng::json::path(*reply, {"data", "error"})) << r;
  }
  EXPECT_EQ(stillListed, (std::vector<bool>{true, true}));  // listed while its callback runs
  EXPECT_TRUE(RequestManager::Instance().RequestList().empty());
  // The throw-away waiting objects are gone.
  RunFor(50ms);
  EXPECT_EQ(eng::FindObjectsOfType<CoroWaiting>(true).size(), 0u);
}

// A lost connection takes the same path as a reply: the callback runs once, and its text is the
// handle's "ERROR", not the "Error" that the transport hands to its own callbacks.
TEST_F(UnitRequests, AFailedKickStillCompletesWithError) {
  DeadPort dead;
  UseServer(dead.url());
  Kick(MakeTower("415", 12));
  ASSERT_TRUE(RunUntil([&] { return done.size() == 1; }));
  EXPECT_EQ(replies[0], "ERROR");
}

TEST_F(UnitRequests, AUnitWithoutPlacementSendsAnEmptyId) {
  testsupport::DevServerProcess server;
  StartServer(server);
  UseServer(server.url("/_debug/echo"));
  Kick(MakeTower("415", std::nullopt));
  // Checked before any frame is stepped: the message is already built, and the gap logged, inside
  // CreateRequest.
  EXPECT_TRUE(LoggedAny("Missing Replace Component in unit:415(Clone)"));
  ASSERT_TRUE(RunUntil([&] { return done.size() == 1; }));
  auto echo = eng::json::parse(replies[0]);
  ASSERT_TRUE(echo);
  auto form = eng::net::parseForm(eng::json::getString(*echo, "body"));
  ASSERT_TRUE(form);
  // The field stays in the message with an empty value instead of being dropped. Only this part is
  // compared, because the test sets neither user nor scene.
  EXPECT_NE((*form)[0].second.find(R"("id":"")"), std::string::npos) << (*form)[0].second;
}

struct RefusedCase {
  const char* name;
  const char* controller;
  const char* action;
  const char* logged;
};
// gtest finds this by its name and prints the case name in failure messages instead of the raw
// bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// UnitRequests already is a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RefusedRequests : public UnitRequests, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedRequests, SendNothingAndCallNothing) {
  Kick(MakeTower("415", 12), GetParam().controller, GetParam().action);
  // Gives a request that was sent by mistake time to show up before the counts are read.
  RunFor(50ms);
  EXPECT_EQ(WebRequestPost::ResultCount(), 0u);
  EXPECT_TRUE(done.empty());
  // A refused request must not stay listed, since no reply would ever come to remove it.
  EXPECT_TRUE(RequestManager::Instance().RequestList().empty());
  EXPECT_TRUE(LoggedAny(GetParam().logged));
}

// Each case breaks one half of the pair: "mshop" with a known action, then "mgift" under a known
// controller. The names become part of the test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(UnitRequests, RefusedRequests,
                         ::testing::Values(RefusedCase{"otherController", "mshop", "mkick",
                                                       "Missing Controller Implementaion with:mshop"},
                                           RefusedCase{"otherAction", "mfloors", "mgift",
                                                       "Missing IAction with action:mgift"}),
                         [](const ::testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.name); });

TEST_F(UnitRequests, ControllerDataOfAnotherKindStaysPending) {
  struct OtherData : Networking::Data::IControllerData {};
  // Straight to a handler, as only a hand-made caller could.
  auto handler = std::make_shared<DefaultCoroRequestHandler>("1");
  // The handler checks the actual type of the controller data first; on a mismatch it logs and
  // starts no web request.
  handler->StartWebRequest({{"uID", "d"}}, OtherData{});
  EXPECT_TRUE(LoggedAny("controllerData is not DefaultControllerData"));
  EXPECT_EQ(WebRequestPost::ResultCount(), 0u);
  FloorMKickAction action;
  // The action answers foreign controller data with an empty optional, although the item data
  // beside it is of the right kind.
  EXPECT_FALSE(action.Request(OtherData{}, DefaultItemRequestData("7"), nullptr).has_value());
}

TEST_F(UnitRequests, RecordsAndTheirTexts) {
  EXPECT_EQ(DefaultControllerData("mfloors", "mkick").ToString(), "ControllerName:mfloors\tActionName:mkick");
  MkickData d;
  d.UId = "u";
  d.WId = "w";
  d.SId = "s";
  d.Id = "i";
  d.MId = "m";
  // The record holds five of the seven fields of a sent message; "act" and "ctr" follow them
  // there. The comparison fixes the key names and their order.
  EXPECT_EQ(d.GetDictionary(), (RequestFields{{"uID", "u"}, {"wID", "w"}, {"sID", "s"}, {"id", "i"}, {"mID", "m"}}));
  RequestManager& m = RequestManager::Instance();
  // An entry can be listed without a request behind it. Ids are texts that count up from "1".
  RequestData& data = m.AddRequestToList(nullptr);
  EXPECT_EQ(data.Id, "1");
  // Built by hand and never added, so its id matches no entry: the delete logs that and leaves
  // entry "1" alone.
  RequestData stranger{"99", nullptr, nullptr};
  m.DeleteRequestFromList(stranger);
  EXPECT_TRUE(LoggedAny("Missing requestData with Id:99"));
  EXPECT_EQ(m.RequestList().size(), 1u);
}

}  // namespace
}  // namespace sky::test
