// The document rules: translation, hiding unreleased updates, the two-level merge and the overlay.
#include "core/game_data.h"

#include "config_fixture.h"

namespace sky::test {
namespace {

using game_data::HideUnreleasedUpdates;
using game_data::LayOverSections;
using game_data::MergeSections;
using game_data::TranslateTree;

class GameDataTest : public ConfigTest {};

// Both texts are JSON and are compared as parsed values, so spacing and the order of object
// members do not count.
struct TreeCase {
  const char* name;
  const char* before;
  const char* after;
};

TEST_F(GameDataTest, TranslationRules) {
  // The entry "nocolon" exists so that its row shows the colon rule at work and not just a failed
  // lookup. The Energy text loses %d and %s and then its outer spaces; the two spaces left around
  // the removed %d stay, which gives "Energy  left".
  UseTable({{"flash:1", "Hello"},
            {"storage:2:title", "  Energy %d left %s "},
            {"nocolon", "never looked up"},
            {"quests:1:missions:1:description", "Harvest"}});
  // The rows fix which places are visited. Under an object, an array is left alone as a whole,
  // even the objects in it. An array at the top is different: its direct texts and objects are
  // translated, while an array inside it is not.
  const TreeCase cases[] = {
      {"text of an object", R"({"a":"flash:1"})", R"({"a":"Hello"})"},
      {"three objects deep", R"({"a":{"b":{"c":"flash:1"}}})", R"({"a":{"b":{"c":"Hello"}}})"},
      {"texts in arrays stay, objects in arrays too", R"({"a":["flash:1",{"b":"flash:1"},[["flash:1"]]]})",
       R"({"a":["flash:1",{"b":"flash:1"},[["flash:1"]]]})"},
      {"colon text that is no key", R"({"a":"12:30","b":"x:y"})", R"({"a":"12:30","b":"x:y"})"},
      {"a key without colon is not looked up", R"({"a":"nocolon"})", R"({"a":"nocolon"})"},
      {"placeholders removed, spaces trimmed", R"({"a":"storage:2:title"})", R"({"a":"Energy  left"})"},
      {"other kinds untouched", R"({"a":1,"b":true,"c":null,"d":2.5,"e":"plain"})",
       R"({"a":1,"b":true,"c":null,"d":2.5,"e":"plain"})"},
      {"path-shaped key in a nested mission", R"({"quests":{"1":{"missions":{"1":{"d":"quests:1:missions:1:description"}}}}})",
       R"({"quests":{"1":{"missions":{"1":{"d":"Harvest"}}}}})"},
      {"a top-level array visits its members", R"(["flash:1",{"a":"flash:1"},["flash:1"]])",
       R"(["Hello",{"a":"Hello"},["flash:1"]])"},
  };
  for (const auto& c : cases) {
    boost::json::value tree = Json(c.before);
    TranslateTree(tree);
    // The got text shows the tree after the call, since TranslateTree works in place.
    EXPECT_EQ(tree, Json(c.after)) << c.name << ": got " << Text(tree);
  }
}

TEST_F(GameDataTest, TranslationWithoutTableChangesNothing) {
  boost::json::value tree = Json(R"({"a":"flash:1"})");
  // The result is 0 when no text was replaced.
  EXPECT_EQ(TranslateTree(tree), 0);
  EXPECT_EQ(tree, Json(R"({"a":"flash:1"})"));
}

struct HideCase {
  const char* name;
  const char* updates;
  const char* visible;  // expected "visible" of items 10, 11, 12
};

// An update hides its items when its "social" object exists but has no entry for the given
// platform. Hiding writes the number 0 over the text "1", and the comparison keeps the two kinds
// apart: items 10 and 11 hidden reads [0,0,"1"], not ["0","0","1"].
TEST_F(GameDataTest, UpdateHidingRules) {
  const HideCase cases[] = {
      {"released on Android hides nothing", R"({"u":{"social":{"Android":"1","iOS":"1"},"items":{"10":"1"}}})",
       R"(["1","1","1"])"},
      {"released elsewhere only hides all its items", R"({"u":{"social":{"iOS":"1"},"items":{"10":"1","11":"1"}}})",
       R"([0,0,"1"])"},
      {"empty items text hides nothing", R"({"u":{"social":{"iOS":"1"},"items":""}})", R"(["1","1","1"])"},
      {"an id storage lacks is skipped and the loop goes on",
       R"({"u":{"social":{"iOS":"1"},"items":{"99":"1","12":"1"}}})", R"(["1","1",0])"},
      {"no social names nothing to hide", R"({"u":{"items":{"10":"1"}}})", R"(["1","1","1"])"},
      {"each update on its own", R"({"a":{"social":{"Android":"1"},"items":{"10":"1"}},"b":{"social":{},"items":{"11":"1"}}})",
       R"(["1",0,"1"])"},
  };
  for (const auto& c : cases) {
    boost::json::value doc = Json(R"({"storage":{"10":{"visible":"1"},"11":{"visible":"1"},"12":{"visible":"1"}}})");
    doc.as_object()["updates"] = Json(c.updates);
    HideUnreleasedUpdates(doc, "Android");
    // A copy of the state after the first run; the second run must find nothing more to change, so
    // hiding may be repeated on the same document.
    const boost::json::value once = doc;
    HideUnreleasedUpdates(doc, "Android");
    EXPECT_EQ(doc, once) << c.name << ": a second run changed the document";
    auto& storage = doc.as_object()["storage"].as_object();
    // operator[] would insert a missing key, but the document built above has all three items with
    // "visible", so these reads add nothing.
    boost::json::array seen{storage["10"].as_object()["visible"], storage["11"].as_object()["visible"],
                            storage["12"].as_object()["visible"]};
    EXPECT_EQ(boost::json::value(seen), Json(c.visible)) << c.name;
  }
}

TEST_F(GameDataTest, DocumentWithoutSectionsHidesNothing) {
  // In turn: neither section, storage without updates, updates without storage, and a document
  // that is an array. None of them may throw or gain a section.
  for (const char* text : {R"({})", R"({"storage":{}})", R"({"updates":{"u":{"social":{},"items":{"1":"1"}}}})", R"([])"}) {
    boost::json::value doc = Json(text);
    EXPECT_EQ(HideUnreleasedUpdates(doc, "Android"), 0) << text;
    EXPECT_EQ(doc, Json(text));
  }
}

struct MergeCase {
  const char* name;
  const char* cache;
  const char* changes;
  // When false, "after" repeats "cache", because a refused merge must leave the cache as it was.
  bool ok;
  const char* after;
};

// The first level is the section, the second the entry, and below that nothing is merged: entry 5
// with a and x becomes {"a":2}, so x is gone. In the bad-section row "quests" is fine and comes
// before "storage", yet it must not be kept either.
TEST_F(GameDataTest, MergeTwoLevelsDeep) {
  const MergeCase cases[] = {
      {"new entry and new section", R"({"storage":{"5":{"a":1}}})", R"({"storage":{"7":{"b":2}},"quests":{"1":{}}})", true,
       R"({"storage":{"5":{"a":1},"7":{"b":2}},"quests":{"1":{}}})"},
      {"later wins, the entry is taken whole", R"({"storage":{"5":{"a":1,"x":1}}})", R"({"storage":{"5":{"a":2}}})", true,
       R"({"storage":{"5":{"a":2}}})"},
      {"entries not named stay", R"({"s":{"1":1,"2":2}})", R"({"s":{"2":3}})", true, R"({"s":{"1":1,"2":3}})"},
      {"an empty array means no changes", R"({"s":{"1":1}})", R"({"s":[],"t":[]})", true, R"({"s":{"1":1}})"},
      {"no changes at all", R"({"s":{"1":1}})", R"([])", true, R"({"s":{"1":1}})"},
      {"a cached array section is replaced", R"({"levels":[1]})", R"({"levels":{"1":2}})", true, R"({"levels":{"1":2}})"},
      {"an array section the cache lacks is taken", R"({})", R"({"levels":[1,2]})", true, R"({"levels":[1,2]})"},
      {"a bad section rejects the whole answer", R"({"storage":{"5":1}})", R"({"quests":{"1":1},"storage":[1,2]})", false,
       R"({"storage":{"5":1}})"},
      {"changes that are not an object", R"({"s":{}})", R"("5")", false, R"({"s":{}})"},
      {"a cache that is not an object starts empty", R"([1])", R"({"s":{"1":1}})", true, R"({"s":{"1":1}})"},
  };
  for (const auto& c : cases) {
    boost::json::value cache = Json(c.cache);
    // A fresh string for each row, as the check below needs it empty exactly when the merge
    // succeeds.
    std::string error;
    EXPECT_EQ(MergeSections(cache, Json(c.changes), &error), c.ok) << c.name;
    EXPECT_EQ(error.empty(), c.ok) << c.name << ": " << error;
    EXPECT_EQ(cache, Json(c.after)) << c.name << ": got " << Text(cache);
  }
}

struct OverlayCase {
  const char* name;
  const char* document;
  const char* cache;
  const char* after;
};

// The overlay differs from the merge in that it reports no failure and never adds a section. It
// may add an entry to a section the document has, as entry 7 beside entry 5, and it also replaces
// entries whole.
TEST_F(GameDataTest, OverlayRules) {
  const OverlayCase cases[] = {
      {"entry replaced, others stay", R"({"storage":{"5":{"a":1},"6":{"b":1}}})", R"({"storage":{"5":{"a":2}}})",
       R"({"storage":{"5":{"a":2},"6":{"b":1}}})"},
      {"entry added", R"({"storage":{"5":{}}})", R"({"storage":{"7":{"c":1}}})", R"({"storage":{"5":{},"7":{"c":1}}})"},
      {"a section the document lacks is not added", R"({"storage":{}})", R"({"quests":{"1":{}}})", R"({"storage":{}})"},
      {"an array section replaces the document's", R"({"levels":[1,2]})", R"({"levels":[3]})", R"({"levels":[3]})"},
      {"a number entry replaces the entry", R"({"storage":{"5":{"a":1}}})", R"({"storage":{"5":7}})", R"({"storage":{"5":7}})"},
      {"an empty array lays nothing", R"({"storage":{"5":1}})", R"({"storage":[]})", R"({"storage":{"5":1}})"},
      {"a cache that is no object does nothing", R"({"storage":{"5":1}})", R"([{"storage":{}}])", R"({"storage":{"5":1}})"},
  };
  for (const auto& c : cases) {
    boost::json::value doc = Json(c.document);
    LayOverSections(doc, Json(c.cache));
    EXPECT_EQ(doc, Json(c.after)) << c.name << ": got " << Text(doc);
  }
}

// The laid entry has to be a deep copy. Translating the document and pushing 1 into its list would
// otherwise show in the cache, which must keep the key "flash:1".
TEST_F(GameDataTest, OverlayLaysCopies) {
  UseTable({{"flash:1", "Hello"}});
  boost::json::value doc = Json(R"({"storage":{"5":{}}})");
  const boost::json::value cache = Json(R"({"storage":{"5":{"title":"flash:1","list":["a"]}}})");
  LayOverSections(doc, cache);
  TranslateTree(doc);
  doc.as_object()["storage"].as_object()["5"].as_object()["list"].as_array().push_back(1);
  EXPECT_EQ(cache, Json(R"({"storage":{"5":{"title":"flash:1","list":["a"]}}})"));
  EXPECT_EQ(doc, Json(R"({"storage":{"5":{"title":"Hello","list":["a",1]}}})"));
}

TEST_F(GameDataTest, LinesAreJoinedBeforeParsing) {
  // Only the break characters go; the space that starts the second line stays, hence the one space
  // after the colon.
  EXPECT_EQ(game_data::JoinLines("{\"a\":\r\n \"b c\"\n}\n"), "{\"a\": \"b c\"}");
  // The parser skips the breaks itself; the result is that of the joined text, even where a break
  // falls inside a name or a number.
  for (const char* text : {"{\"sto\nrage\":{\"1\":1\r\n2}}\n", "\n\n{\"a\":[1,\n2]}", "\xEF\xBB\xBF{}\r"}) {
    // Strict JSON allows no raw line break inside a string. Here "sto\nrage" has to read as
    // "storage", and 1\r\n2 as the number 12.
    auto parsed = game_data::ParseDocument(text, "test", true);
    ASSERT_TRUE(parsed) << text;
    std::string joined = game_data::JoinLines(text);
    // ParseDocument accepts a leading UTF-8 byte order mark, while the plain parser behind Json
    // gets the text without it. rfind with position 0 tests the start only.
    if (joined.rfind("\xEF\xBB\xBF", 0) == 0) joined.erase(0, 3);
    EXPECT_EQ(*parsed, Json(joined)) << text;
  }
  // A second, unfinished value after a complete one makes the whole text bad, and so does an empty
  // text.
  EXPECT_FALSE(game_data::ParseDocument("{\"a\":1}\n{", "test", true));
  EXPECT_FALSE(game_data::ParseDocument("", "test", true));
  EXPECT_TRUE(Logged("Bad JSON in test"));
}

TEST_F(GameDataTest, ServerTimes) {
  // A null pointer stands for a missing value and gives no time.
  EXPECT_EQ(game_data::ReadServerTime(nullptr), std::nullopt);
  // A number, a text and a text with outer spaces all give 1600.
  for (const char* ok : {"1600", "\"1600\"", "\" 1600 \""}) {
    const boost::json::value v = Json(ok);
    EXPECT_EQ(game_data::ReadServerTime(&v), 1600) << ok;
  }
  // A fraction is refused, not cut to 16, whether it comes as a number or as a text.
  for (const char* bad : {"\"soon\"", "\"16.5\"", "null", "{}", "16.5"}) {
    const boost::json::value v = Json(bad);
    EXPECT_EQ(game_data::ReadServerTime(&v), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace sky::test
