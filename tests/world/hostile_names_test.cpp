// Names from the store, the configuration and a friend's save reach log lines: a 1 MB name is cut
// to a bounded head with its length noted, the rest of the line stays, and what is stored is left
// as it was.
#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "social/friend_data.h"
#include "stock/stock.h"
#include "world/world_fixture.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// Built once and shared: 1u << 20 is 1,048,576 bytes of 'n'. The letter needs no escaping, so the
// name can be pasted straight into JSON text and searched for in it.
const std::string& BigName() {
  static const std::string name(1u << 20, 'n');
  return name;
}
// The expected text comes from the log's own cut function, so the cases check that a line uses it,
// not how many bytes of the name it keeps.
const std::string& CutName() {
  static const std::string cut = eng::log::cut(BigName());
  return cut;
}

// UNITS is taken by value and moved in. Cases that put the name somewhere else pass no units, so
// their world holds no long name itself.
json::object NamesWorld(json::object units) {
  return {{"isTreasureIsland", 0}, {"zones", json::object()}, {"islandStock", json::object()}, {"units", std::move(units)}};
}

struct HostileName {
  // Also used as the gtest parameter name at the end of the suite, so it must be unique there and
  // hold just letters, digits and underscores.
  const char* what;
  // Puts the name where the game finds it and plays the scene; returns the stored key to compare.
  std::function<std::string(class HostileNames&)> play;
  // BEFORE, the cut name and AFTER must stand side by side in one line; an empty AFTER leaves the
  // rest of the line unchecked.
  const char* before;  // the line up to the name
  const char* after;   // and after it
};
void PrintTo(const HostileName& c, std::ostream* os) { *os << c.what; }

// The using lines put the fixture's helpers in the public part because the play functions are
// lambdas outside the class and reach them through a HostileNames reference.
class HostileNames : public WorldTest, public ::testing::WithParamInterface<HostileName> {
 public:
  using WorldTest::AddMap;
  using WorldTest::LoadWorld;
  using WorldTest::RegisterScene;
  using WorldTest::RunFrames;
  using WorldTest::UnitRecord;

 protected:
  // FriendData is a shared instance, and the friend case sets its friendId; without the reset a
  // later test in the same process would start with that friend.
  void TearDown() override {
    FriendData::instance()->friendId = "";
    WorldTest::TearDown();
  }
};

TEST_P(HostileNames, AreLoggedCutWithTheirLengthAndLeftAsStored) {
  const HostileName& c = GetParam();
  AddMap("TestIsland", 10, 10, 1);
  const std::string key = c.play(*this);
  // Taken after play has stored the name and before any frame runs, so that a change made by the
  // running game shows up as a difference. An empty key means there is nothing stored to compare.
  const std::string before = key.empty() ? "" : eng::Prefs::GetString(key);
  RunFrames(3);
  bool found = false;
  for (const std::string& line : LoggedLines()) {
    // The limit is checked on all logged lines, not just the one looked for. The failure message
    // prints 200 bytes so that it does not dump a megabyte itself.
    EXPECT_LE(line.size(), eng::log::kLineBytes + 64) << line.substr(0, 200);
    found = found || line.find(c.before + CutName() + c.after) != std::string::npos;
  }
  EXPECT_TRUE(found) << "the line keeps its words around the cut name";
  if (!key.empty()) {
    // Asks for a save before comparing, so that a name shortened in memory has a chance to reach
    // the store.
    if (UserController* uc = UserController::instance()) uc->SaveUserData();
    EXPECT_EQ(eng::Prefs::GetString(key), before) << key << " as it was stored";
    // Guards the comparison above: two equal strings would prove nothing if the name had already
    // been cut when it was first stored.
    EXPECT_NE(before.find(BigName()), std::string::npos) << "with the whole name";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, HostileNames,
    ::testing::Values(
        HostileName{"AStoredUnitsItemId",
                    [](HostileNames& t) {
                      json::object units;
                      units["1"] = t.UnitRecord(1, BigName(), 1, 1);
                      t.LoadWorld("world", NamesWorld(units));
                      return std::string("UserCurrendWorld");
                    },
                    "AssetBundleLoader: no bundle holds the template ", ""},
        HostileName{"AStoredStockKey",
                    [](HostileNames& t) {
                      eng::Prefs::SetString("User", R"({"tPhase": -1, "levels": 1, "stock": {")" + BigName() + R"(": 5}})");
                      t.LoadWorld("world", NamesWorld({}));
                      return std::string("User");
                    },
                    "the saved stock cannot be loaded (item id \"", "\" is not an integer)"},
        HostileName{"AConfigurationLevelBonus",
                    [](HostileNames& t) {
                      json::value config = json::parse(kWorldConfig);
                      config.at("levels").as_array()[1].as_object()["bonus"] = json::object{{BigName(), "1"}};
                      // The changed configuration has to be in place before the world loads. It is
                      // a resource and not a stored value, so this case returns an empty key and
                      // skips the store comparison.
                      eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
                      t.LoadWorld("world", NamesWorld({}));
                      Stock::instance()->Add(Stock::EXP, 20, false);
                      return std::string();
                    },
                    "Stock: the bonus \"", "\" of level 1 is no count; skipped"},
        HostileName{"AFriendsUnitItemId",
                    [](HostileNames& t) {
                      FriendData::instance()->friendId = "friend-1";
                      json::object units;
                      units["1"] = t.UnitRecord(1, BigName(), 1, 1);
                      json::object friendSave;
                      friendSave["data"] =
                          json::object{{"json", json::object{{"worlds", json::object{{"world", NamesWorld(units)}}}}}};
                      // The friend's world sits under data, json, worlds and the scene's name. It
                      // is handed over before the scene loads, and the scene is loaded directly
                      // instead of through LoadWorld.
                      FriendData::instance()->SetFriendData(friendSave);
                      t.RegisterScene("world");
                      eng::SceneManager::LoadScene("world");
                      return std::string();
                    },
                    "AssetBundleLoader: no bundle holds the template ", ""}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace sky::test
