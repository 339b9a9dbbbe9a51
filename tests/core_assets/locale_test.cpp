// The text formatter: placeholders by kind, plural groups, texts without values, and texts that
// would have broken a printf-style formatter.
#include <gtest/gtest.h>

#include "core/lang.h"
#include "core/locale.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

// The two plain tests fix the number rules the formatter rests on: which plural form a number
// takes and which texts count as integers. The fixture's tests then run Locale::e_ on a small
// table set straight into Lang, with no bundle or loader. A text is first looked up as a key and
// otherwise used as it stands; its values then fill placeholders and choose plural forms from left
// to right.
TEST(LocalePlural, FormOfEachNumber) {
  struct Case {
    long long n;
    int form;
  } cases[] = {{1, 0},  {21, 0},  {101, 0}, {111, 0}, {2, 1},  {24, 1},  {112, 1}, {3, 1},   {0, 2},
               {5, 2},  {11, 2},  {12, 2},  {14, 2},  {19, 2}, {25, 2},  {100, 2}, {-1, 2},  {-22, 2}};
  // The last digit decides: 21 takes form 0, 24 form 1 and 25 form 2. The rows 11, 12, 14 and 19
  // take form 2 whatever their last digit, as do the negative ones, while 111 and 112 go by the
  // last digit again.
  for (const Case& c : cases) EXPECT_EQ(Locale::PluralForm(c.n), c.form) << c.n;
}

TEST(LocaleInteger, ThirtyTwoBitDecimalsOnly) {
  EXPECT_EQ(Locale::AsInteger("5"), 5);
  EXPECT_EQ(Locale::AsInteger(" -12 "), -12);
  EXPECT_EQ(Locale::AsInteger("+7"), 7);
  EXPECT_EQ(Locale::AsInteger("2147483647"), 2147483647);
  // Written as a subtraction because 2147483648 alone does not fit an int, and the minus sign is
  // applied only after the literal is read.
  EXPECT_EQ(Locale::AsInteger("-2147483648"), -2147483647 - 1);
  EXPECT_FALSE(Locale::AsInteger("2147483648"));
  EXPECT_FALSE(Locale::AsInteger("99999999999999999999"));
  EXPECT_FALSE(Locale::AsInteger("1.5"));
  EXPECT_FALSE(Locale::AsInteger("Anna"));
  EXPECT_FALSE(Locale::AsInteger(""));
  EXPECT_FALSE(Locale::AsInteger("-"));
}

class LocaleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Lang::SetTable({{"one", "You have %d coins"},
                    {"two", "%d apples for %s"},
                    {"only_s", "Hello %s!"},
                    {"plural", "Collect %d [item|items|items of %d] today"},
                    {"plural_forms", "[%d day|%d days|%d days] left"},
                    {"spaced", "  Hello %s world %d  "}},
                   "en");
  }
  void TearDown() override {
    // The table belongs to Lang, not to the fixture, and would otherwise stay for later tests.
    Lang::Clear();
    EngineTest::TearDown();
  }
};

TEST_F(LocaleTest, PlaceholdersAreFilledByKind) {
  struct Case {
    const char* text;
    std::vector<std::string> values;
    const char* expected;
  } cases[] = {
      {"one", {"5"}, "You have 5 coins"},
      {"two", {"Anna", "3"}, "3 apples for Anna"},
      {"two", {"3", "Anna"}, "3 apples for Anna"},
      {"only_s", {"5"}, "Hello %s!"},
      {"only_s", {"Bob", "extra"}, "Hello Bob!"},
      {"not a key %s and %d", {"x", "7"}, "not a key x and 7"},
      {"one", {}, "You have %d coins"},
      {"two", {"50%s", "1"}, "1 apples for 50%s"},
      {"two", {"%d", "9"}, "9 apples for %d"},
  };
  // Integers go to "%d" and other texts to "%s", whatever their order, so {"3", "Anna"} and
  // {"Anna", "3"} give the same text. A value without a placeholder of its kind is dropped, and
  // "50%s" as a value stays plain text.
  for (const Case& c : cases) EXPECT_EQ(Locale::e_(c.text, c.values), c.expected) << c.text;
}

TEST_F(LocaleTest, PluralGroupsChooseTheirForm) {
  struct Case {
    std::vector<std::string> values;
    const char* expected;
  } cases[] = {
      {{"21"}, "21 day left"},  {{"12"}, "12 days left"}, {{"111"}, "111 day left"},
      {{"3"}, "3 days left"},   {{"soon"}, "[%d day|%d days|%d days] left"},
  };
  // "12" takes form 2, the third text of the group. "soon" is no integer and can choose no form,
  // so the group stays as written, brackets included.
  for (const Case& c : cases) EXPECT_EQ(Locale::e_("plural_forms", c.values), c.expected) << c.values[0];
  // The value before the group fills its "%d"; the next value chooses the form.
  EXPECT_EQ(Locale::e_("plural", {"4", "1"}), "Collect 4 item today");
  EXPECT_EQ(Locale::e_("plural", {"4", "7"}), "Collect 4 items of 7 today");
}

TEST_F(LocaleTest, WithoutValuesPlaceholdersGoAndSpacesAreTrimmed) {
  // Called without a value list, a known key loses its placeholders and outer spaces; the two
  // spaces around the removed "%s" remain. An empty list is different: it leaves "%d" in place.
  EXPECT_EQ(Locale::e_("spaced"), "Hello  world");
  EXPECT_EQ(Locale::e_("  not a key %s  "), "  not a key %s  ");
  EXPECT_EQ(Locale::e_("storage:2121:description"), "storage:2121:description");
}

TEST_F(LocaleTest, HostileTextsNeverBreakIt) {
  // Texts as a downloaded table might hold them: stray brackets and percent signs, groups
  // without forms, more groups than values, values that look like placeholders.
  const char* texts[] = {"[",  "]",   "[]",     "][",    "%",     "%%d",  "[|||]",   "[%d]",
                         "a[b", "x]y[z", "[%s|%d]\n[%d]", "%d%d%d%d[%d|%d]", "\n[\n]\n", "[a|b|c|d|e]"};
  const std::vector<std::string> values[] = {{}, {"1"}, {"2", "x"}, {"%s", "%d", "%s%d", "-5", "11"}};
  for (const char* t : texts)
    for (const auto& v : values) {
      const std::string out = Locale::e_(t, v);
      // The bound catches a value being expanded again and again.
      EXPECT_LE(out.size(), std::string(t).size() + 64) << t;
    }
  EXPECT_EQ(Locale::e_("[]", {"5"}), "");
  EXPECT_EQ(Locale::e_("[one]", {"5"}), "one") << "a group with fewer forms takes its last";
  // Each group takes its own value: 1 fills the first, and 2 picks the second form of the other.
  EXPECT_EQ(Locale::e_("[%d]\n[%d|%d]", {"1", "2"}), "1\n2");
  EXPECT_EQ(Locale::e_("a[b", {"1"}), "a[b");
}

TEST_F(LocaleTest, LeftOverValuesFillTheJoinedText) {
  // A value left after the walk fills the first "%d" and then the first "%s" of the whole text.
  EXPECT_EQ(Locale::e_("[%d of %s|b|c]", {"1", "Anna"}), "1 of Anna");
  // 1 picks the first form and fills its first "%d", giving "1:%d:%s"; the 5 left over then fills
  // both remaining places.
  EXPECT_EQ(Locale::e_("[%d:%d:%s|b|c]", {"1", "5"}), "1:5:5");
}

}  // namespace
}  // namespace sky::test
