// The two server caches: what they ask, how they merge and store answers, what they do with bad
// ones, and how their changes reach the configuration document.
#include <functional>

#include "config_fixture.h"
#include "core/actions_from_server.h"
#include "core/game_data_from_server.h"
#include "core/web_request_post.h"

namespace sky::test {
namespace {

// One cache seen through the same handful of operations, so that a table covers both.
struct CacheKind {
  const char* name;
  const char* cacheKey;
  const char* versionKey;
  const char* timeKey;
  // The load, answer and read functions of both caches are static with the same signatures, so
  // they can be held here and called alike.
  std::function<void(std::int64_t, const std::string&)> tryLoad;
  std::function<void(const std::string&)> complete;
  std::function<bool()> ready;
  std::function<const boost::json::value*()> cache;
  // The answer shape of this cache around CHANGES (a JSON text), at server time TIME.
  std::function<std::string(const std::string& changes, const std::string& time)> answer;
  // The request's field names in the order they are sent; the order is compared too.
  std::vector<std::string> fieldNames;
};

// Turns a text into a JSON string literal, with quotes and escapes: {"a":1} becomes "{\"a\":1}".
std::string quoted(const std::string& text) { return boost::json::serialize(boost::json::value(text)); }

const CacheKind kGameData{
    "GameDataFromServer",
    "GameDataFromPrefs",
    "GameDataUpdateVersion",
    "GameDataUpdateTime",
    GameDataFromServer::TryLoadGameData,
    GameDataFromServer::WebRequestPost_RequestGameData,
    GameDataFromServer::IsReady,
    GameDataFromServer::Cache,
    [](const std::string& changes, const std::string& time) {
      // The game data come as a text that itself holds JSON, hence the quoting; the loader has to
      // parse twice.
      return R"({"data":{"__time":)" + time + R"(,"result":)" + quoted(changes) + "}}";
    },
    {"ctr", "act", "uID", "upd", "lastChange"}};

const CacheKind kActions{
    "ActionsFromServer",
    "ActionsFromPrefs",
    "ActionsUpdateVersion",
    "ActionsUpdateTime",
    ActionsFromServer::TryLoadActions,
    ActionsFromServer::WebRequestPost_RequestActions,
    ActionsFromServer::IsReady,
    ActionsFromServer::Cache,
    [](const std::string& changes, const std::string& time) {
      // The offers sit in the answer as plain JSON under "data", so CHANGES goes in unquoted.
      return R"({"data":{"__time":)" + time + R"(,"data":)" + changes + "}}";
    },
    {"ctr", "act", "uID", "list", "upd", "lastChange"}};

const CacheKind* const kKinds[] = {&kGameData, &kActions};

class ServerCacheTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // Records each request and keeps its reply function instead of sending anything. A test
    // answers when it likes by calling replies[i], and until then the cache is not ready. The
    // lambda holds this fixture, which is sound because ConfigTest::TearDown clears the sender
    // before the two vectors go away.
    ConfigRequests::SetSender([this](const RequestFields& fields, ConfigRequests::Reply reply) {
      sent.push_back(fields);
      replies.push_back(std::move(reply));
    });
  }
  std::string Field(std::size_t request, std::string_view key) const {
    const std::string* v = sent.at(request).Find(key);
    // The marker tells a field that was not sent from one sent empty.
    return v ? *v : "<missing>";
  }
  std::vector<RequestFields> sent;
  std::vector<ConfigRequests::Reply> replies;
};

// lastChange is the later of the stored time and the caller's: 1500 against 1200 gives 1500, and
// 900 against 1000 gives 1000. When the stored version differs from the running one, cache and
// stored time are dropped first, so 0 against 1200 gives 1200 although 1500 was stored.
TEST_F(ServerCacheTest, RequestFieldsAndTheLastChangeChoice) {
  struct Case {
    const char* name;
    const char* storedVersion;  // null: nothing stored
    int storedTime;
    const char* storedCache;
    std::int64_t callerTime;
    std::string lastChange;
    bool emptied;
  };
  const Case cases[] = {
      {"first start", nullptr, 0, "", 1200, "1200", false},
      {"the stored time is later", "1.1", 1500, R"({"s":{"1":1}})", 1200, "1500", false},
      {"the caller's time is later", "1.1", 900, R"({"s":{"1":1}})", 1000, "1000", false},
      {"a new application version empties the cache", "1.0", 1500, R"({"s":{"1":1}})", 1200, "1200", true},
  };
  for (const CacheKind* kind : kKinds) {
    for (const auto& c : cases) {
      const std::string what = std::string(kind->name) + ": " + c.name;
      // Each row has to begin as a new run on an empty store, so that nothing loaded or stored by
      // the row before takes part.
      eng::Engine::Reset(true);
      eng::Prefs::Use(nullptr);
      sent.clear();
      // The version that the stored "1.1" matches and the stored "1.0" does not.
      eng::Device::SetAppVersion("1.1");
      if (c.storedVersion) {
        eng::Prefs::SetString(kind->versionKey, c.storedVersion);
        eng::Prefs::SetInt(kind->timeKey, c.storedTime);
        eng::Prefs::SetString(kind->cacheKey, c.storedCache);
      }
      kind->tryLoad(c.callerTime, "7");
      ASSERT_EQ(sent.size(), 1u) << what;
      std::vector<std::string> names;
      for (const auto& [k, v] : sent[0]) names.push_back(k);
      EXPECT_EQ(names, kind->fieldNames) << what;
      EXPECT_EQ(Field(0, "uID"), "device-1") << what;
      EXPECT_EQ(Field(0, "upd"), "7") << what;
      EXPECT_EQ(Field(0, "lastChange"), c.lastChange) << what;
      EXPECT_EQ(eng::Prefs::GetString(kind->versionKey), "1.1") << what;
      const bool cacheEmpty = kind->cache()->as_object().empty();
      // The cache is empty in two cases: it was emptied for a new version, or nothing was stored
      // at all.
      EXPECT_EQ(cacheEmpty, c.emptied || !c.storedVersion) << what;
      if (c.emptied) {
        // The defaults "x" and -1 differ from the expected values, so the checks hold only if both
        // keys were really written and not just removed.
        EXPECT_EQ(eng::Prefs::GetString(kind->cacheKey, "x"), "") << what;
        EXPECT_EQ(eng::Prefs::GetInt(kind->timeKey, -1), 0) << what;
      }
    }
  }
  // The offers are the last kind in the loop, so sent[0] is their request here, and only they have
  // a "list" field.
  EXPECT_EQ(Field(0, "ctr"), "user");
  EXPECT_EQ(Field(0, "list"), "1");
}

TEST_F(ServerCacheTest, AnswersMergeTwoLevelsDeepAndAreStored) {
  for (const CacheKind* kind : kKinds) {
    eng::Engine::Reset(true);
    eng::Prefs::Use(nullptr);
    sent.clear();
    replies.clear();
    // The stored version equals the fixture's, which keeps the stored cache; otherwise entry 5
    // would be gone before the merge.
    eng::Prefs::SetString(kind->versionKey, "1.0.0");
    eng::Prefs::SetString(kind->cacheKey, R"({"storage":{"5":{"a":1}}})");
    kind->tryLoad(0, "");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_FALSE(kind->ready()) << kind->name;
    // The time comes as the text "1600" and is stored as the number 1600. Entry 7 joins entry 5 in
    // "storage", and "quests" is new.
    replies[0](kind->answer(R"({"storage":{"7":{"b":2}},"quests":{"1":{"c":3}}})", "\"1600\""));
    EXPECT_TRUE(kind->ready()) << kind->name;
    const auto expected = Json(R"({"storage":{"5":{"a":1},"7":{"b":2}},"quests":{"1":{"c":3}}})");
    EXPECT_EQ(*kind->cache(), expected) << kind->name;
    // The merged cache is stored, not just the changes that came.
    EXPECT_EQ(Json(eng::Prefs::GetString(kind->cacheKey)), expected) << kind->name;
    EXPECT_EQ(eng::Prefs::GetInt(kind->timeKey), 1600) << kind->name;

    // Answered once per run: a second start of the loader asks nothing.
    kind->tryLoad(0, "");
    EXPECT_EQ(sent.size(), 1u) << kind->name;
  }
}

TEST_F(ServerCacheTest, BadAnswersAreLoggedSkippedAndStillMarkReady) {
  struct Case {
    const char* name;
    // A function of the kind, because the two answers wrap their changes differently.
    std::function<std::string(const CacheKind&)> answer;
    const char* logged;
  };
  // The row without a time carries both "result" and "data", so one text serves both kinds. In the
  // row with the bad section, "fresh" is a good section that comes first, and it must not be
  // merged either.
  const Case cases[] = {
      {"a failed request", [](const CacheKind&) { return std::string("Error"); }, "is not JSON"},
      {"not JSON", [](const CacheKind&) { return std::string("<html>busy</html>"); }, "is not JSON"},
      {"no server time", [](const CacheKind&) { return std::string(R"({"data":{"result":"{}","data":{}}})"); },
       "data.__time"},
      {"a time that is no integer", [](const CacheKind& k) { return k.answer("{}", "\"soon\""); }, "data.__time"},
      {"a section that is no object", [](const CacheKind& k) { return k.answer(R"({"fresh":{"1":1},"storage":7})", "1700"); },
       "changes skipped, section \"storage\" is not an object"},
      {"changes that are no object", [](const CacheKind& k) { return k.answer("5", "1700"); }, "changes skipped"},
  };
  const auto before = Json(R"({"storage":{"5":{"a":1}}})");
  for (const CacheKind* kind : kKinds) {
    for (const auto& c : cases) {
      const std::string what = std::string(kind->name) + ": " + c.name;
      eng::Engine::Reset(true);
      eng::Prefs::Use(nullptr);
      replies.clear();
      eng::Prefs::SetString(kind->versionKey, "1.0.0");
      eng::Prefs::SetString(kind->cacheKey, Text(before));
      // A time other than 0 and 1700 shows whether the answer moved it.
      eng::Prefs::SetInt(kind->timeKey, 1500);
      kind->tryLoad(0, "");
      ASSERT_EQ(replies.size(), 1u) << what;
      replies[0](c.answer(*kind));
      // Ready means that the request is over, not that it succeeded; code that waits for it goes
      // on with the cache it has.
      EXPECT_TRUE(kind->ready()) << what;
      EXPECT_EQ(*kind->cache(), before) << what;
      EXPECT_EQ(Json(eng::Prefs::GetString(kind->cacheKey)), before) << what;
      // Keeping 1500 lets a later request ask again for the changes that were not taken.
      EXPECT_EQ(eng::Prefs::GetInt(kind->timeKey), 1500) << what << ": the time is not advanced";
      EXPECT_TRUE(Logged(c.logged)) << what;
    }
  }
}

TEST_F(ServerCacheTest, GameDataSectionsMustKeepTheBuiltInShape) {
  struct Case {
    const char* changes;
    const char* cached;  // null: refused
  };
  // A section must have the kind it has in the built-in document: "levels" an array, "storage" an
  // object, "version" a single value. In the third row "storage" is good but "levels" is not, so
  // entry 9 is refused with it. An empty array for "storage" is taken as no changes.
  const Case cases[] = {
      {R"({"levels":5})", nullptr},
      {R"({"levels":{"1":2}})", nullptr},
      {R"({"storage":{"9":{}},"levels":"x"})", nullptr},  // all or nothing
      {R"({"storage":["a"]})", nullptr},
      {R"({"version":{"a":1}})", nullptr},
      {R"({"levels":[{"xp":10}]})", R"({"levels":[{"xp":10}]})"},
      {R"({"storage":[]})", "{}"},  // how an empty object often comes
      {R"({"version":"2"})", R"({"version":"2"})"},
      // Sections the built-in document lacks are still cached.
      {R"({"brandNew":{"1":1},"other":7})", R"({"brandNew":{"1":1},"other":7})"},
  };
  for (const Case& c : cases) {
    eng::Engine::Reset(true);
    eng::Prefs::Use(nullptr);
    // The document whose shape the answers are held against.
    eng::Resources::AddText("dataJSON/game", R"({"storage":{"5":{}},"levels":[{"xp":1}],"version":"1"})");
    replies.clear();
    eng::Prefs::SetString("GameDataUpdateVersion", "1.0.0");
    eng::Prefs::SetString("GameDataFromPrefs", "{}");
    eng::Prefs::SetInt("GameDataUpdateTime", 1500);
    GameDataFromServer::TryLoadGameData(0, "");
    ASSERT_EQ(replies.size(), 1u) << c.changes;
    replies[0](kGameData.answer(c.changes, "1700"));
    EXPECT_TRUE(GameDataFromServer::IsReady()) << c.changes;
    if (c.cached) {
      EXPECT_EQ(*GameDataFromServer::Cache(), Json(c.cached)) << c.changes;
      // An accepted answer moves the time even when it adds nothing, as with the empty array.
      EXPECT_EQ(eng::Prefs::GetInt("GameDataUpdateTime"), 1700) << c.changes;
    } else {
      EXPECT_EQ(*GameDataFromServer::Cache(), Json("{}")) << c.changes;
      // The store still holds the very text written above.
      EXPECT_EQ(eng::Prefs::GetString("GameDataFromPrefs"), "{}") << c.changes;
      EXPECT_EQ(eng::Prefs::GetInt("GameDataUpdateTime"), 1500) << c.changes;
      EXPECT_TRUE(Logged("as in the built-in configuration")) << c.changes;
    }
  }
}

TEST_F(ServerCacheTest, AWholeAnswerIsLoggedCut) {
  GameDataFromServer::TryLoadGameData(0, "");
  // 1 << 20 is 1048576 characters, far above the limit of 5000 for a logged line.
  const std::string big(1 << 20, 'x');
  replies.at(0)(kGameData.answer(R"({"storage":{"1":{"t":")" + big + R"("}}})", "1700"));
  for (const std::string& line : LoggedLines()) EXPECT_LT(line.size(), 5000u);
  // The cut line still tells the size of the whole answer.
  EXPECT_TRUE(Logged("bytes)"));
}

TEST_F(ServerCacheTest, ABrokenGameDataResultTextIsSkipped) {
  GameDataFromServer::TryLoadGameData(0, "");
  // The outer answer is good JSON and has a time; only the text in "result" breaks off, so the
  // first parse succeeds and the second fails.
  replies.at(0)(R"({"data":{"__time":1700,"result":"{\"storage\":"}})");
  EXPECT_TRUE(GameDataFromServer::IsReady());
  EXPECT_TRUE(Logged("data.result is not JSON"));
  // Nothing was stored before, so 0 shows that the 1700 of this answer was not taken.
  EXPECT_EQ(eng::Prefs::GetInt("GameDataUpdateTime"), 0);
}

TEST_F(ServerCacheTest, ABrokenStoredCacheStartsEmpty) {
  for (const CacheKind* kind : kKinds) {
    eng::Prefs::SetString(kind->versionKey, "1.0.0");
    // A text that breaks off in the middle is dropped with a log line, and loading goes on from an
    // empty object.
    eng::Prefs::SetString(kind->cacheKey, "{\"storage\":{");
    kind->tryLoad(0, "");
    EXPECT_EQ(*kind->cache(), Json("{}")) << kind->name;
    EXPECT_TRUE(Logged(std::string("Bad JSON in ") + kind->cacheKey)) << kind->name;
  }
  // One request for each kind; the two use different store keys and do not disturb each other.
  EXPECT_EQ(sent.size(), 2u) << "the request still goes out";
}

TEST_F(ServerCacheTest, ServerAnswerAnEmptyArrayForNoChanges) {
  GameDataFromServer::TryLoadGameData(0, "");
  // "[]" is no object, but it counts as a good answer without changes, so the time moves to 1700.
  replies.at(0)(R"({"data":{"__time":1700,"result":"[]"}})");
  EXPECT_EQ(*GameDataFromServer::Cache(), Json("{}"));
  EXPECT_EQ(eng::Prefs::GetInt("GameDataUpdateTime"), 1700);
}

TEST_F(ServerCacheTest, TheOverlayReachesTheNextParseAndTheCacheStaysUntranslated) {
  eng::Resources::AddText("dataJSON/game", R"({"storage":{"2":{"title":"storage:2:title"},"3":{}}})");
  UseTable({{"storage:2:title", "Energy"}, {"flash:9", "Sale"}});
  // Parses before the answer is there. The changes show only after the App component is created
  // below.
  App::SerializeJSON();
  GameDataFromServer::TryLoadGameData(0, "");
  // Entry 3 exists in the built-in document and takes the new title; "quests" does not exist
  // there, so it stays in the cache alone.
  replies.at(0)(kGameData.answer(R"({"storage":{"3":{"title":"flash:9"}},"quests":{"1":{}}})", "1700"));

  eng::GameObject::Create("App")->AddComponent<App>();
  EXPECT_EQ(App::jsonData(), Json(R"({"storage":{"2":{"title":"Energy"},"3":{"title":"Sale"}}})"))
      << "the overlay is translated and adds no sections";
  // The cache keeps the key "flash:9" while the document shows "Sale". A translated cache would be
  // stored in one language and could not be translated again.
  EXPECT_EQ(*GameDataFromServer::Cache(), Json(R"({"storage":{"3":{"title":"flash:9"}},"quests":{"1":{}}})"));
  EXPECT_EQ(Json(eng::Prefs::GetString("GameDataFromPrefs")), *GameDataFromServer::Cache());
}

TEST_F(ServerCacheTest, OffersFollowAChangeOfLanguageInTheSameRun) {
  ActionsFromServer::TryLoadActions(0, "");
  replies.at(0)(kActions.answer(R"({"actions":{"1":{"title":"flash:1382952379765","time":"3600"}},"promo":{"1":{}}})", "1700"));
  boost::json::value doc = Json(R"({"actions":{"2":{"title":"old"}}})");

  UseTable({{"flash:1382952379765", "Sale"}});
  // The overlay puts copies of the offers into the document and translates them there. Offer 2
  // stays, offer 1 is added, and "promo" is left out because the document has no such section.
  ActionsFromServer::GetActualActions(doc);
  EXPECT_EQ(doc, Json(R"({"actions":{"2":{"title":"old"},"1":{"title":"Sale","time":"3600"}}})"));

  UseTable({{"flash:1382952379765", "Rabais"}}, "fr");
  // A fresh document without the English titles, so that "Rabais" can only come from the cached
  // key.
  doc = Json(R"({"actions":{}})");
  ActionsFromServer::GetActualActions(doc);
  EXPECT_EQ(doc, Json(R"({"actions":{"1":{"title":"Rabais","time":"3600"}}})"));
  // After two overlays the cache still holds the key and its "promo" section.
  EXPECT_EQ(*ActionsFromServer::Cache(),
            Json(R"({"actions":{"1":{"title":"flash:1382952379765","time":"3600"}},"promo":{"1":{}}})"));
}

// No loader has run here, so neither class has a cache to lay over, and both calls must return
// without touching the document.
TEST_F(ServerCacheTest, WithoutTheRunsCacheTheOverlayDoesNothing) {
  boost::json::value doc = Json(R"({"storage":{"1":{}}})");
  GameDataFromServer::GetActualGameData(doc);
  ActionsFromServer::GetActualActions(doc);
  EXPECT_EQ(doc, Json(R"({"storage":{"1":{}}})"));
}

}  // namespace
}  // namespace sky::test
