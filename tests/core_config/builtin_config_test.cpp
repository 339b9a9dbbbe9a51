// The configuration built into the game, as a whole: it parses, every language key it holds has
// an English text, and its sections agree with each other the way the features read them.
#include <set>

#include "config_fixture.h"
#include "core/game_data.h"
#include "engine/json.h"

namespace sky::test {
namespace {

using eng::json::find;
using eng::json::getString;

// Runs against the assets in the source tree instead of a small made-up text, so a failure here
// usually means that the data has to be corrected.
class BuiltinConfigTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so the tests may rely on the
    // document being an object.
    ASSERT_TRUE(eng::Resources::SetRoot(std::string(SKY_SOURCE_DIR) + "/assets"));
    // This only parses. Language keys stay as keys and unreleased items stay visible until a test
    // creates an App.
    App::SerializeJSON();
    ASSERT_TRUE(App::jsonData().is_object());
  }
  // A section that is missing or not an object gives a shared empty object, so a loop over it
  // simply runs zero times. That is why several tests also demand a minimum number of entries.
  static const boost::json::object& Section(std::string_view key) {
    const boost::json::value* s = App::GetJsonData(key);
    static const boost::json::object none;
    return s && s->is_object() ? s->as_object() : none;
  }
  static bool InStorage(std::string_view id) { return Section("storage").contains(id); }
  static bool IsIntText(const boost::json::value& v) {
    return v.is_string() && eng::json::parseInt64(std::string_view(v.as_string().data(), v.as_string().size())).has_value();
  }
  // A whole count, written as a JSON integer or as its text.
  static bool IsWhole(const boost::json::value& v) { return v.is_int64() || IsIntText(v); }
  // Every text that the translation visits (outside arrays) and that holds a colon.
  static void CollectKeys(const boost::json::value& v, std::vector<std::string>& out) {
    // Only members of objects are followed, which leaves arrays out. Any text with a colon counts
    // as a key, so an ordinary sentence containing one would be reported as well.
    if (!v.is_object()) return;
    for (const auto& m : v.as_object()) {
      if (m.value().is_object())
        CollectKeys(m.value(), out);
      else if (m.value().is_string() && m.value().as_string().find(':') != boost::json::string::npos)
        out.emplace_back(m.value().as_string());
    }
  }
};

TEST_F(BuiltinConfigTest, HasTheSectionsTheGameReads) {
  for (const char* key : {"storage", "crafting", "levels", "quests", "questsIndex", "updates", "updatelist"})
    EXPECT_NE(App::GetJsonData(key), nullptr) << key;
  EXPECT_GE(Section("storage").size(), 30u);
}

TEST_F(BuiltinConfigTest, EveryLanguageKeyHasAnEnglishText) {
  auto text = eng::Resources::LoadText("bundles/lang/en");
  ASSERT_TRUE(text);
  ASSERT_TRUE(Lang::SetTableFromJson(*text, "en"));
  std::vector<std::string> keys;
  CollectKeys(App::jsonData(), keys);
  // Without a lower bound the loop below would pass on an empty list.
  EXPECT_GT(keys.size(), 100u);
  for (const auto& k : keys) EXPECT_TRUE(Lang::localeDictionary().ContainsKey(k)) << k;

  // The keys have to be collected before this line, because creating the App replaces them by
  // their texts in place. Afterwards no text with a colon may be left.
  eng::GameObject::Create("App")->AddComponent<App>();
  std::vector<std::string> left;
  CollectKeys(App::jsonData(), left);
  // GoogleTest evaluates the streamed part only when the check fails, so front() is not called on
  // an empty vector.
  EXPECT_TRUE(left.empty()) << left.front();
  EXPECT_EQ(Section("storage").at("3").as_object().at("title"), "Coins");
}

TEST_F(BuiltinConfigTest, ItemsHaveKindsTitlesAndVisibility) {
  for (const auto& [id, entry] : Section("storage")) {
    // This one is fatal because the lookups below expect an object.
    ASSERT_TRUE(entry.is_object()) << id;
    EXPECT_TRUE(eng::json::parseInt64(id).has_value()) << id;
    EXPECT_FALSE(getString(entry, "type").empty()) << id;
    EXPECT_FALSE(getString(entry, "title").empty()) << id;
    // A collection may be left out of the collections window; everything else is shown.
    if (getString(entry, "type") == "Collection")
      EXPECT_TRUE(getString(entry, "visible") == "0" || getString(entry, "visible") == "1") << id;
    else
      EXPECT_EQ(getString(entry, "visible"), "1") << id;
    // An entry with a market is for sale and needs more than the others: a known tab, an order, a
    // price or an instance, and an area with both sides given as integer text.
    if (const auto* market = find(entry, "market")) {
      static const std::set<std::string> markets{"14", "4", "15", "5", "3", "7", "13"};
      EXPECT_TRUE(markets.count(eng::json::asString(*market))) << id << " sells in an unknown tab";
      EXPECT_TRUE(IsIntText(entry.at("order"))) << id << " needs an integer order";
      EXPECT_TRUE(find(entry, "price") || find(entry, "instance")) << id;
      const auto* area = find(entry, "area");
      ASSERT_TRUE(area) << id;
      EXPECT_TRUE(IsIntText(area->at("w")) && IsIntText(area->at("h"))) << id;
    }
    // An expedition room's material lists its gem price first.
    if (const auto* p = find(entry, "price"); p && p->is_array())
      for (const auto& gems : p->as_array()) EXPECT_TRUE(IsWhole(gems)) << id << " price";
    // These parts map item ids to counts, and each id has to exist in storage. A price in array
    // form has been checked above and is skipped here.
    for (const char* priced : {"price", "require", "outs"})
      if (const auto* p = find(entry, priced); p && p->is_object())
        for (const auto& [item, count] : p->as_object()) {
          EXPECT_TRUE(InStorage(item)) << id << " " << priced << " names " << item;
          EXPECT_TRUE(IsWhole(count)) << id << " " << priced;
        }
    // An Energy entry has to name an existing storage entry in "out" and carry a view.
    if (getString(entry, "type") == "Energy") {
      EXPECT_TRUE(InStorage(getString(entry, "out"))) << id;
      EXPECT_FALSE(getString(entry, "view").empty()) << id;
    }
  }
}

TEST_F(BuiltinConfigTest, RecipesAndBuildingLevelsAgree) {
  for (const auto& [id, r] : Section("crafting")) {
    EXPECT_TRUE(InStorage(getString(r, "out"))) << "recipe " << id;
    // An instant producer's recipe has no time.
    const auto* time = find(r, "time");
    // The time may be missing, but if it is there it must be integer text. The count is mandatory,
    // as at() throws when the key is absent.
    EXPECT_TRUE(IsIntText(r.at("count")) && (!time || IsIntText(*time))) << "recipe " << id;
    for (const auto& [item, count] : r.at("items").as_object()) {
      EXPECT_TRUE(InStorage(item)) << "recipe " << id;
      EXPECT_TRUE(IsIntText(count)) << "recipe " << id;
    }
  }
  int buildings = 0;
  for (const auto& [id, entry] : Section("storage")) {
    const std::string type = getString(entry, "type");
    const auto* devel = find(entry, "devel");
    if (type == "Building" || type == "Storehouse") {
      ASSERT_TRUE(devel) << id;
      // The two objects describe the same levels, one the items needed and the other the
      // requirements, so they must have equal sizes and equal keys.
      const auto& obj = devel->at("obj").as_object();
      const auto& req = devel->at("req").as_object();
      ASSERT_EQ(obj.size(), req.size()) << id;
      // Boost.JSON iterates an object in insertion order, so the keys must also be written in
      // rising order: "1", "3" fails at the second entry, where "2" is expected.
      int level = 1;
      for (const auto& [key, need] : obj) {
        EXPECT_EQ(key, std::to_string(level)) << id << ": levels run from 1 without gaps";
        EXPECT_TRUE(req.contains(key)) << id;
        // Stricter than the counts elsewhere: a time written as the text "60" would be refused
        // here.
        EXPECT_TRUE(req.at(key).at("t").is_int64()) << id << ": the construction window reads the time as a JSON integer";
        for (const auto& [item, count] : need.as_object()) EXPECT_TRUE(InStorage(item)) << id;
        ++level;
      }
    }
    // Only a Building has recipes to check; a Storehouse is finished after its levels.
    if (type == "Building") {
      ++buildings;
      for (const auto& [level, list] : devel->at("craft").as_object()) {
        // Recipes may be listed only under a level that the building can reach.
        EXPECT_TRUE(devel->at("obj").as_object().contains(level)) << id;
        for (const auto& rid : list.as_array())
          EXPECT_TRUE(Section("crafting").contains(eng::json::asString(rid))) << id << " crafts " << rid;
      }
    }
    if (type == "Field")
      for (const auto& [level, plants] : devel->at("open").as_object())
        for (const auto& [plant, flag] : plants.as_object()) {
          // This has to be fatal, because at() below would throw for a plant that storage lacks.
          ASSERT_TRUE(InStorage(plant)) << id;
          const auto& seed = Section("storage").at(plant);
          // A plant that a field opens must state what it costs, how long it grows and what it
          // yields.
          EXPECT_TRUE(find(seed, "price") && find(seed, "duration") && find(seed, "outs")) << plant;
        }
  }
  EXPECT_GE(buildings, 3);
}

TEST_F(BuiltinConfigTest, LevelsRiseAndPayKnownItems) {
  const auto& levels = App::GetJsonData("levels")->as_array();
  ASSERT_GE(levels.size(), 10u);
  // Starting at -1 lets the first level have an experience of 0. After that each value must be
  // greater than the one before, so two equal levels fail.
  double last = -1;
  for (const auto& level : levels) {
    ASSERT_TRUE(level.at("experience").is_number()) << "experience is read as a JSON number";
    const double exp = level.at("experience").to_number<double>();
    EXPECT_GT(exp, last);
    last = exp;
    for (const char* part : {"bonus", "extra"})
      if (const auto* p = find(level, part))
        for (const auto& [item, count] : p->as_object()) {
          EXPECT_TRUE(InStorage(item));
          // Counts paid by a level are integer text, unlike the quest bonuses further down, which
          // must be JSON numbers.
          EXPECT_TRUE(IsIntText(count));
        }
  }
}

TEST_F(BuiltinConfigTest, CutscenesBelongToStoryBeatsAndEveryReplicaSpeaks) {
  const auto& quests = Section("quests");
  ASSERT_FALSE(Section("cutscene").empty());
  for (const auto& [id, entry] : Section("cutscene")) {
    ASSERT_TRUE(quests.contains(id)) << "cutscene " << id;
    // A cutscene is attached to a story beat, which is recognised by its null missions.
    EXPECT_TRUE(quests.at(id).at("missions").is_null()) << "cutscene " << id << " belongs to a quest with missions";
    const auto& replicas = entry.at("replicas").as_object();
    EXPECT_FALSE(replicas.empty()) << "cutscene " << id;
    for (const auto& [key, r] : replicas) {
      EXPECT_FALSE(getString(r, "personage").empty()) << id << " " << key;
      EXPECT_FALSE(getString(r, "phrase").empty()) << id << " " << key;
    }
  }
}

TEST_F(BuiltinConfigTest, QuestsChainAndAreIndexed) {
  const auto& quests = Section("quests");
  ASSERT_GE(quests.size(), 5u);
  // Gathers each quest id found in the index. The second half of the test uses it to find quests
  // that the index leaves out.
  std::set<std::string> indexed;
  for (const auto& [controller, events] : Section("questsIndex"))
    for (const auto& [event, ids] : events.as_object())
      for (const auto& q : ids.as_array()) {
        const std::string qid = eng::json::asString(q);
        indexed.insert(qid);
        ASSERT_TRUE(quests.contains(qid)) << qid;
        // First direction, from index to quest: at least one mission of the listed quest must have
        // this controller and event. A quest with null missions cannot be indexed, since
        // as_object() would throw on it.
        bool matches = false;
        for (const auto& [n, m] : quests.at(qid).at("missions").as_object())
          matches |= getString(m, "controller") == controller && getString(m, "event") == event;
        EXPECT_TRUE(matches) << "quest " << qid << " is indexed under " << controller << "/" << event;
      }
  for (const auto& [id, q] : quests) {
    EXPECT_TRUE(q.at("ID").is_number()) << id;
    // The ID is a number and the key is text, so the two are compared as text: ID 12 must stand
    // under "12".
    EXPECT_EQ(eng::json::asString(q.at("ID")), std::string(id));
    for (const char* key : {"parent", "type", "enable", "update", "dream", "missions", "bonus"})
      EXPECT_TRUE(q.as_object().contains(key)) << id << " lacks " << key;
    const std::string parent = getString(q, "parent");
    // A parent of "0" stands for no parent; any other value has to be an existing quest.
    EXPECT_TRUE(parent == "0" || quests.contains(parent)) << id;
    const std::string update = getString(q, "update");
    EXPECT_TRUE(update.empty() || Section("updates").contains(update)) << id;
    if (q.at("missions").is_null()) continue;  // a story beat: played as a dialogue or a cutscene
    int n = 1;
    for (const auto& [key, m] : q.at("missions").as_object()) {
      // Missions are numbered from 1 without gaps, in the order written; the count starts again
      // for each quest.
      EXPECT_EQ(key, std::to_string(n++)) << id;
      for (const char* k : {"event", "need", "score", "target", "title", "skip", "find"})
        EXPECT_TRUE(m.as_object().contains(k)) << id << " mission " << key << " lacks " << k;
      for (const auto& t : m.at("target").as_array()) EXPECT_TRUE(t.is_number()) << id << ": count-form targets are numbers";
      // Second direction, from quest to index: each mission has to be listed under its own
      // controller and event. Passing the first loop is not enough, because a quest could be
      // indexed for one mission and missing for another.
      const boost::json::value* events = Section("questsIndex").if_contains(getString(m, "controller"));
      const boost::json::value* listed =
          events && events->is_object() ? events->as_object().if_contains(getString(m, "event")) : nullptr;
      bool reported = false;
      if (listed && listed->is_array())
        for (const auto& q : listed->as_array()) reported |= eng::json::asString(q) == std::string(id);
      EXPECT_TRUE(reported) << "quest " << id << " mission " << key << " is not indexed under its controller and event";
    }
    // Catches a quest whose missions object is empty, which the loop above would let through.
    EXPECT_TRUE(indexed.count(std::string(id))) << "quest " << id << " is never reported to";
    if (q.at("bonus").is_null()) continue;  // a quest that pays nothing (the tutorial's talks)
    for (const auto& [item, count] : q.at("bonus").at("materials").as_object()) {
      EXPECT_TRUE(InStorage(item)) << id;
      EXPECT_TRUE(count.is_number()) << id << ": bonus counts are JSON numbers";
    }
  }
}

// A timed quest's window that cannot be read stops the whole pass that opens quests by level.
TEST_F(BuiltinConfigTest, TimedQuestsHaveAWindowAndALevel) {
  int timed = 0;
  for (const auto& [id, q] : Section("quests")) {
    const std::string type = getString(q, "type");
    // Only these two types are treated as timed; other quests need no window.
    if (type != "8" && type != "10") continue;
    ++timed;
    // q is named in the capture: clang 14, which builds the sanitizer suite, cannot capture a
    // structured binding by [&] alone.
    auto whole = [&, &q = q](const char* key) {
      const boost::json::value* v = find(q, key);
      return v && eng::json::parseInt64(eng::json::asString(*v)).has_value();
    };
    // One pair has to be complete. A start from one pair with an end from the other does not make
    // a window.
    EXPECT_TRUE((whole("tstartAndroid") && whole("tendAndroid")) || (whole("bTime") && whole("eTime"))) << id;
    EXPECT_TRUE(whole("level")) << id;
  }
  // Keeps the test from passing because no timed quest was found.
  EXPECT_GE(timed, 2);
}

TEST_F(BuiltinConfigTest, UpdatesAreListedAndUnreleasedOnesHidden) {
  const auto& updates = Section("updates");
  // The release list for Android may name only updates that exist, each with its time as integer
  // text.
  for (const auto& [id, time] : Section("updatelist").at("Android").as_object()) {
    EXPECT_TRUE(updates.contains(id)) << id;
    EXPECT_TRUE(IsIntText(time)) << id;
  }
  for (const auto& [id, u] : updates) {
    EXPECT_TRUE(u.at("social").is_object()) << id;
    for (const auto& [item, flag] : u.at("items").as_object()) EXPECT_TRUE(InStorage(item)) << id;
    const std::string q = getString(u, "quests");
    // An update need not name a quest, but one that it does name must exist.
    EXPECT_TRUE(q.empty() || Section("quests").contains(q)) << id;
  }
  UseTable({});
  // Creating the App is what hides unreleased items. The file itself has both of these items as
  // "1", as the test of the items demands, so the 0 below can come only from this step.
  eng::GameObject::Create("App")->AddComponent<App>();
  EXPECT_EQ(Section("storage").at("500").at("visible"), "1");
  EXPECT_EQ(Section("storage").at("502").at("visible"), 0) << "update 2 is not released on Android";
}

}  // namespace
}  // namespace sky::test
