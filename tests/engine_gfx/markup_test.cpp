/*
 * Feeds strings with bracket codes to the markup parser and compares the resulting spans with
 * expected ones, field by field. The cases are a table run through one parameterized test, so a
 * new rule needs just a new row. Colours behave as a stack over a white base, while text in
 * brackets that is no known code is printed as it stands. Two further tests cover stripping the
 * codes and converting UTF-8 to code points and back.
 */
#include <gtest/gtest.h>

#include "engine/gfx/text.h"

using namespace eng;
using namespace eng::gfx;

namespace {

Color hex(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

MarkupSpan span(std::string text, Color c = Color::white()) {
  MarkupSpan s;
  s.text = std::move(text);
  s.color = c;
  return s;
}
// The flags are positional, in the order tint, bold, italic, underline, strike, so an expected
// strike needs the four before it spelled out as false.
MarkupSpan styled(MarkupSpan s, bool ignoreTint, bool bold = false, bool italic = false, bool underline = false,
                  bool strike = false) {
  s.ignoreTint = ignoreTint;
  s.bold = bold;
  s.italic = italic;
  s.underline = underline;
  s.strike = strike;
  return s;
}

struct MarkupCase {
  const char* name;
  std::string input;
  std::vector<MarkupSpan> expected;
};

// Lets the test framework print the case's name on a failure instead of its raw bytes. It sits in
// the type's own namespace, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const MarkupCase& c) { return os << c.name; }

class MarkupTable : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTable, ParsesIntoSpans) {
  const auto& c = GetParam();
  auto got = parseMarkup(c.input);
  // Must stop the test on a mismatch, because the loop uses one index for both vectors.
  ASSERT_EQ(got.size(), c.expected.size()) << c.input;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].text, c.expected[i].text) << c.input << " span " << i;
    EXPECT_FLOAT_EQ(got[i].color.r, c.expected[i].color.r) << c.input << " span " << i;
    EXPECT_FLOAT_EQ(got[i].color.g, c.expected[i].color.g) << c.input << " span " << i;
    EXPECT_FLOAT_EQ(got[i].color.b, c.expected[i].color.b) << c.input << " span " << i;
    EXPECT_FLOAT_EQ(got[i].color.a, c.expected[i].color.a) << c.input << " span " << i;
    EXPECT_EQ(got[i].ignoreTint, c.expected[i].ignoreTint) << c.input << " span " << i;
    EXPECT_EQ(got[i].bold, c.expected[i].bold) << c.input << " span " << i;
    EXPECT_EQ(got[i].italic, c.expected[i].italic) << c.input << " span " << i;
    EXPECT_EQ(got[i].underline, c.expected[i].underline) << c.input << " span " << i;
    EXPECT_EQ(got[i].strike, c.expected[i].strike) << c.input << " span " << i;
  }
}

// A six-digit colour keeps the alpha in force: after [00ff0080], [ff0000] is red at 128, and the
// two pops go back to green at 128 and then to white. [12345] has neither six nor eight digits, so
// it stays text. In "[[ff0000]]" the first bracket opens no code and is printed, and the last one
// comes after the code and is red.
INSTANTIATE_TEST_SUITE_P(
    Codes, MarkupTable,
    ::testing::Values(
        MarkupCase{"plain", "Coins 100", {span("Coins 100")}},
        MarkupCase{"empty", "", {}},
        MarkupCase{"rgba then pop", "[BB1300FF]Sale[-] now", {span("Sale", hex(0xBB, 0x13, 0x00)), span(" now")}},
        MarkupCase{"rgb keeps alpha below", "[00ff0080]a[ff0000]b[-]c[-]d",
                   {span("a", hex(0, 255, 0, 128)), span("b", hex(255, 0, 0, 128)), span("c", hex(0, 255, 0, 128)),
                    span("d")}},
        MarkupCase{"lower-case hex", "[ffcc00]x", {span("x", hex(255, 204, 0))}},
        MarkupCase{"pop of the base colour does nothing", "[-][-]x", {span("x")}},
        MarkupCase{"ignore tint", "a[c]b[/c]c", {span("a"), styled(span("b"), true), span("c")}},
        MarkupCase{"bold italic underline strike", "[b]B[/b][i]I[/i][u]U[/u][s]S[/s]",
                   {styled(span("B"), false, true), styled(span("I"), false, false, true),
                    styled(span("U"), false, false, false, true), styled(span("S"), false, false, false, false, true)}},
        MarkupCase{"unknown bracket stays", "[x] and [12345] and [GGGGGG]", {span("[x] and [12345] and [GGGGGG]")}},
        MarkupCase{"unclosed bracket stays", "level [5", {span("level [5")}},
        MarkupCase{"dropped codes", "[url=shop]Go[/url] x[sup]2[/sup]", {span("Go x2")}},
        MarkupCase{"codes that change nothing merge spans", "ab[b][/b]cd", {span("abcd")}},
        MarkupCase{"code inside colour run", "[ff0000]a[b]b[/b][-]",
                   {span("a", hex(255, 0, 0)), styled(span("b", hex(255, 0, 0)), false, true)}},
        MarkupCase{"nested brackets", "[[ff0000]]", {span("["), span("]", hex(255, 0, 0))}},
        MarkupCase{"utf-8 passes through", "[00ff00]\xC3\xA9t\xC3\xA9", {span("\xC3\xA9t\xC3\xA9", hex(0, 255, 0))}}),
    [](const ::testing::TestParamInfo<MarkupCase>& info) {
      std::string n = info.param.name;
      // Test names may hold no spaces or punctuation, so "utf-8 passes through" becomes
      // utf_8_passes_through. Names that differ in punctuation alone would collide. The cast
      // matters because isalnum is undefined for negative char values.
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace

TEST(Markup, StripLeavesThePrintedText) {
  EXPECT_EQ(stripMarkup("[BB1300FF]1 500[-] [c]coins[/c] [odd]"), "1 500 coins [odd]");
}

TEST(Utf8, DecodesAndReplacesBadBytes) {
  // One character for each UTF-8 length, from one byte to four.
  EXPECT_EQ(decodeUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::u32string{U'A', 0xE9, 0x20AC, 0x1F600}));
  EXPECT_EQ(decodeUtf8("a\xFFz"), (std::u32string{U'a', 0xFFFD, U'z'}));
  // A sequence cut short gives one U+FFFD for each of its bytes, here two, not one for the whole.
  EXPECT_EQ(decodeUtf8("a\xE2\x82"), (std::u32string{U'a', 0xFFFD, 0xFFFD}));
  std::string s;
  for (char32_t c : decodeUtf8("\xD0\x96x\xF0\x9F\x98\x80")) appendUtf8(s, c);
  EXPECT_EQ(s, "\xD0\x96x\xF0\x9F\x98\x80");
}
