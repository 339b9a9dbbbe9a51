/*
 * Pins down how the engine's JSON layer converts, looks up, parses and serializes values.
 * Conversions do not fail: what cannot be converted gives the caller's default. Lookups answer
 * with a null pointer, and parsing with an empty result plus a last error text. The tables go
 * through v, which parses a literal, so most checks exercise the parser as well.
 */
#include <gtest/gtest.h>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cmath>
#include <limits>

#include "engine/json.h"
#include "support/scratch.h"

namespace {

namespace json = eng::json;
using sky::test::LogCapture;

// A literal that does not parse fails the test but gives a null value, so the rest of the table
// still runs.
boost::json::value v(std::string_view text) {
  auto parsed = json::parse(text);
  EXPECT_TRUE(parsed) << text;
  return parsed ? *parsed : boost::json::value();
}

// nullopt: the default comes back.
struct Conversion {
  const char* json;
  std::optional<std::string> str;
  std::optional<int> i;
  std::optional<std::int64_t> i64;
  std::optional<double> d;
  std::optional<bool> b;
};

constexpr auto none = std::nullopt;

// Fractions are cut towards zero, so -2.5 gives -2. A text counts as a number only if all of it is
// one, apart from spaces around it: " 3 " gives 3 and "12abc" gives the default. The text "true"
// converts to a bool but not to a number, while the literal true gives 1.
TEST(JsonConversions, NumbersTextsAndBools) {
  const Conversion table[] = {
      {"5", "5", 5, 5, 5.0, true},
      {"2.5", "2.5", 2, 2, 2.5, true},
      {"-2.5", "-2.5", -2, -2, -2.5, true},
      {"5.0", "5", 5, 5, 5.0, true},
      {"0", "0", 0, 0, 0.0, false},
      {R"("12")", "12", 12, 12, 12.0, true},
      {R"(" 3 ")", " 3 ", 3, 3, 3.0, true},
      {R"("2.0")", "2.0", 2, 2, 2.0, true},
      {R"("1e3")", "1e3", 1000, 1000, 1000.0, true},
      {R"("+7")", "+7", 7, 7, 7.0, true},
      {R"("-0")", "-0", 0, 0, -0.0, false},
      {R"("0")", "0", 0, 0, 0.0, false},
      {R"("abc")", "abc", none, none, none, none},
      {R"("12abc")", "12abc", none, none, none, none},
      {R"("")", "", none, none, none, none},
      {R"("0x10")", "0x10", none, none, none, none},
      {R"("+-1")", "+-1", none, none, none, none},
      {R"("nan")", "nan", none, none, none, none},
      {R"("inf")", "inf", none, none, none, none},
      {R"("true")", "true", none, none, none, true},
      {R"(" FALSE ")", " FALSE ", none, none, none, false},
      {"true", "true", 1, 1, 1.0, true},
      {"false", "false", 0, 0, 0.0, false},
      {"null", none, none, none, none, none},
      {"[1]", none, none, none, none, none},
      {"{}", none, none, none, none, none},
      // Out of the int range: the 64-bit getter still reads it.
      {"3000000000", "3000000000", none, 3000000000LL, 3e9, true},
      {R"("3000000000")", "3000000000", none, 3000000000LL, 3e9, true},
      {R"("99999999999999999999")", "99999999999999999999", none, none, 1e20, true},
      {"18446744073709551615", "18446744073709551615", none, none, 18446744073709551615.0, true},
      {"1e300", "1e+300", none, none, 1e300, true},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.json);
    const auto val = v(c.json);
    EXPECT_EQ(json::asString(val, "DEF"), c.str.value_or("DEF"));
    // The defaults here are values no row expects, so a default returned by mistake cannot pass
    // for a conversion.
    EXPECT_EQ(json::asInt(val, -77), c.i.value_or(-77));
    EXPECT_EQ(json::asInt64(val, -77), c.i64.value_or(-77));
    EXPECT_EQ(json::asDouble(val, -7.5), c.d.value_or(-7.5));
    // The default passed is the opposite of the expected answer, so only a real conversion passes.
    // Without one, both defaults must come back unchanged.
    if (c.b) {
      EXPECT_EQ(json::asBool(val, !*c.b), *c.b);
    } else {
      EXPECT_TRUE(json::asBool(val, true));
      EXPECT_FALSE(json::asBool(val, false));
    }
  }
}

// The range is checked after the fraction is cut: 2147483647.9 still fits an int, while 2147483648
// is one too many and gives the default 0.
TEST(JsonConversions, FloatOutOfRangeGivesTheDefault) {
  EXPECT_EQ(json::asFloat(v("1e300"), -1.f), -1.f);
  EXPECT_EQ(json::asFloat(v(R"("2.5")")), 2.5f);
  EXPECT_EQ(json::asInt(v("2147483647.9")), 2147483647);
  EXPECT_EQ(json::asInt(v("2147483648")), 0);
  EXPECT_EQ(json::asInt64(v("9.3e18"), -1), -1);  // beyond the 64-bit range
}

// Numbers and texts stand in for each other, so "12" reads as 12 and 5 as "5". A member that is
// null counts as missing and gives the default.
TEST(JsonConversions, MemberGettersReadObjectsOnly) {
  const auto cfg = v(R"({"count":"12","price":5,"time":"2.5","free":"1","name":"Hut","n":null})");
  EXPECT_EQ(json::getInt(cfg, "count"), 12);
  EXPECT_EQ(json::getString(cfg, "price"), "5");
  EXPECT_EQ(json::getFloat(cfg, "time"), 2.5f);
  EXPECT_EQ(json::getDouble(cfg, "time"), 2.5);
  EXPECT_EQ(json::getInt64(cfg, "count"), 12);
  EXPECT_TRUE(json::getBool(cfg, "free"));
  EXPECT_EQ(json::getString(cfg, "missing", "def"), "def");
  EXPECT_EQ(json::getString(cfg, "n", "def"), "def");
  EXPECT_EQ(json::getInt(cfg, "name", -1), -1);
  EXPECT_EQ(json::getInt(v("[1,2]"), "0", -1), -1);  // arrays have no members
  EXPECT_EQ(json::getInt(v("7"), "count", -1), -1);
}

TEST(JsonLookup, FindAndPath) {
  const auto doc = v(R"({"a":{"b":[10,{"c":"x"}]},"s":"text"})");
  ASSERT_NE(json::find(doc, "a"), nullptr);
  EXPECT_EQ(json::find(doc, "zz"), nullptr);
  EXPECT_EQ(json::find(*json::find(doc, "s"), "a"), nullptr);  // not an object

  struct Row {
    std::initializer_list<std::string_view> steps;
    const char* want;  // serialized, or null for not found
  };
  const Row rows[] = {
      {{"a", "b", "1", "c"}, R"("x")"},
      {{"a", "b", "0"}, "10"},
      {{"a", "b", "2"}, nullptr},
      {{"a", "b", "-1"}, nullptr},
      {{"a", "b", "x"}, nullptr},
      {{"a", "b", ""}, nullptr},
      {{"a", "b", "1x"}, nullptr},
      {{"s", "0"}, nullptr},
      {{"missing", "b"}, nullptr},
  };
  for (const auto& r : rows) {
    // The first row goes from "a" to "b", takes element 1 of the array and then its member "c". An
    // array step must be all digits and in range, so "1x", "-1" and the empty step find nothing,
    // and neither does "2" in an array of two.
    const auto* found = json::path(doc, r.steps);
    if (!r.want) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(json::serialize(*found), r.want);
    }
  }
  // With no steps the result is the document itself, the same object and not a copy.
  EXPECT_EQ(json::path(doc, {}), &doc);
}

TEST(JsonParse, StrictWithByteOrderMarkAndDeepDocuments) {
  EXPECT_TRUE(json::parse("\xEF\xBB\xBF{\"a\":1}"));
  EXPECT_FALSE(json::parse(""));
  EXPECT_FALSE(json::parse("{} trailing"));
  EXPECT_FALSE(json::parse("{\"a\":1,}"));
  EXPECT_FALSE(json::parse("\"\xff\""));  // invalid UTF-8
  EXPECT_FALSE(json::lastParseError().empty());

  // A hundred levels is more than Boost.JSON accepts by default (32), so the depth limit has to be
  // raised for this to parse.
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "[";
  for (int i = 0; i < 100; ++i) deep += "]";
  EXPECT_TRUE(json::parse(deep));
  // A successful parse clears the error left by the failures above.
  EXPECT_TRUE(json::lastParseError().empty());
}

TEST(JsonParse, ParseOrLogNamesTheDocumentAndOffset) {
  LogCapture logs;
  EXPECT_FALSE(json::parseOrLog(R"({"a": 1, "b": })", "configuration \"dataJSON/game\""));
  EXPECT_TRUE(logs.has(eng::log::Level::Error, "configuration \"dataJSON/game\""));
  // Offsets count from 0: the closing brace, met where a value should be, is character 14.
  EXPECT_TRUE(logs.has(eng::log::Level::Error, "offset 14"));
  EXPECT_FALSE(json::parse("nonsense"));  // the quiet variant logs nothing
  // One line in all, so the document's name and the offset stand in the same message.
  EXPECT_EQ(logs.lines().size(), 1u);
}

// Whole doubles keep a ".0" so that they read back as doubles. JSON has no infinity or NaN, so
// both become null. Each byte of invalid UTF-8 turns into a replacement character of its own: two
// for the first bad run, three for the second. Object members keep their order.
TEST(JsonSerialize, NumbersStringsAndOrder) {
  struct Row {
    boost::json::value in;
    const char* want;
  };
  const Row rows[] = {
      {v(R"({"b":1,"a":2,"c":{"z":0,"y":1}})"), R"({"b":1,"a":2,"c":{"z":0,"y":1}})"},
      {2.5, "2.5"},
      {5.0, "5.0"},
      {0.1, "0.1"},
      {-0.0, "-0.0"},
      {1e15, "1e+15"},
      {1e300, "1e+300"},
      {123456789012.0, "123456789012.0"},
      {std::numeric_limits<double>::infinity(), "null"},
      {std::nan(""), "null"},
      {std::int64_t(-5), "-5"},
      {std::uint64_t(18446744073709551615ULL), "18446744073709551615"},
      {"a\"b\\c\n\t\x01/é", R"("a\"b\\c\n\t\u0001/é")"},
      {"bad \xff\xc3 utf8 \xed\xa0\x80", "\"bad \xEF\xBF\xBD\xEF\xBF\xBD utf8 \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {boost::json::array{true, nullptr, "x"}, R"([true,null,"x"])"},
  };
  for (const auto& r : rows) {
    const std::string out = json::serialize(r.in);
    EXPECT_EQ(out, r.want);
    EXPECT_TRUE(json::parse(out)) << out;  // always parses again
  }
}

// The large number is 2^53 + 1, which a double cannot hold, so it survives only if it stays an
// integer throughout. In the same way 2.0 must not come back as the integer 2.
TEST(JsonSerialize, RoundTripKeepsValuesAndKinds) {
  const char* text =
      R"({"sid":"164","id":3,"x":12,"rotation":-1,"speed":0.25,"scale":2.0,"formulaId":["0",""],)"
      R"("name":"Остров","big":9007199254740993})";
  const auto doc = v(text);
  EXPECT_EQ(json::serialize(doc), text);
  const auto again = v(json::serialize(doc));
  EXPECT_TRUE(json::find(again, "scale")->is_double());
  EXPECT_EQ(json::find(again, "big")->as_int64(), 9007199254740993LL);
}

}  // namespace
