// The signed form body: what the game server checks, field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "core/web_request_post.h"
#include "engine/net/defaults.h"
#include "engine/net/form.h"
#include "support/devserver_process.h"

namespace sky {
namespace {

// Passed to BuildBody and used again to compute the expected checksum, so both sides must take the
// same value.
constexpr const char* kSalt = "abcdefghijklmnopq";

// The four known parts, plus each key in the order it arrived, so an unexpected or repeated key
// shows up in order.
struct Decoded {
  std::string data, crc, pid, index;
  std::vector<std::string> order;
};

Decoded decode(const std::string& body) {
  Decoded d;
  auto form = eng::net::parseForm(body);
  EXPECT_TRUE(form.has_value()) << body;
  // The failure is already recorded; returning empty parts avoids reading an empty optional and
  // lets the caller's comparisons fail normally.
  if (!form) return d;
  for (auto& [k, v] : *form) {
    d.order.push_back(k);
    if (k == "data") d.data = v;
    if (k == "crc") d.crc = v;
    if (k == "pid") d.pid = v;
    if (k == "index") d.index = v;
  }
  return d;
}

struct BodyCase {
  const char* name;
  RequestFields fields;
  const char* json;    // what "data" carries once decoded
  // The trailing underscore is needed because signed is a keyword.
  const char* signed_;  // the values joined, between the salt and the pid
};
void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

class BodyTable : public ::testing::TestWithParam<BodyCase> {};

TEST_P(BodyTable, DataIsTheOrderedJsonAndTheChecksumCoversTheRawValues) {
  const BodyCase& c = GetParam();
  // Time and index are fixed arguments, which makes the whole body reproducible and lets it be
  // compared byte for byte.
  const std::string body = WebRequestPost::BuildBody(c.fields, kSalt, 1700000123, 7);
  Decoded d = decode(body);
  EXPECT_EQ(d.order, (std::vector<std::string>{"data", "crc", "pid", "index"}));
  EXPECT_EQ(d.data, c.json);
  // The checksum covers salt, values and pid with no separators; for the "time" case that is the
  // salt, "usertimedev1" and "1700000123". Field names and the index are not part of it.
  EXPECT_EQ(d.crc, eng::net::md5Hex(std::string(kSalt) + c.signed_ + "1700000123"));
  EXPECT_EQ(d.pid, "1700000123");
  EXPECT_EQ(d.index, "7");
  // The form itself holds nothing but the four parts: no raw "&" or "=" from a value leaks out.
  EXPECT_EQ(std::count(body.begin(), body.end(), '&'), 3);
  // Four key=value parts joined by three "&". The formCharacters case would add one more of each
  // if its value were not escaped.
  EXPECT_EQ(std::count(body.begin(), body.end(), '='), 4);
  // The test support's independent writer (the one the server's own tests use) agrees.
  testsupport::FieldList list(c.fields.begin(), c.fields.end());
  EXPECT_EQ(body, testsupport::signedBody(list, kSalt, 1700000123, 7));
}

// The first two cases hold equal fields in a different order, so sorting the fields anywhere would
// break one of them. The later cases cover no fields, empty values, text beyond ASCII, and
// characters special to forms or JSON; the signed text stays unescaped.
INSTANTIATE_TEST_SUITE_P(
    WebRequestTransport, BodyTable,
    ::testing::Values(
        BodyCase{"time", {{"ctr", "user"}, {"act", "time"}, {"uID", "dev1"}},
                 R"({"ctr":"user","act":"time","uID":"dev1"})", "usertimedev1"},
        BodyCase{"sameFieldsOtherOrder", {{"uID", "dev1"}, {"act", "time"}, {"ctr", "user"}},
                 R"({"uID":"dev1","act":"time","ctr":"user"})", "dev1timeuser"},
        BodyCase{"noFields", {}, "{}", ""},
        BodyCase{"emptyValues", {{"ctr", ""}, {"act", "x"}, {"uID", ""}}, R"({"ctr":"","act":"x","uID":""})", "x"},
        BodyCase{"nonAscii", {{"aka", "Вася ✓"}, {"ctr", "user"}}, R"({"aka":"Вася ✓","ctr":"user"})",
                 "Вася ✓user"},
        BodyCase{"formCharacters", {{"msg", "a&b=c+d%20e"}, {"ctr", "user"}}, R"({"msg":"a&b=c+d%20e","ctr":"user"})",
                 "a&b=c+d%20euser"},
        BodyCase{"jsonEscapes", {{"msg", "say \"hi\"\\\n"}}, R"({"msg":"say \"hi\"\\\n"})", "say \"hi\"\\\n"}),
    [](const ::testing::TestParamInfo<BodyCase>& i) { return std::string(i.param.name); });

TEST(RequestBody, OrderOfFieldsChangesTheChecksumUnlessTheValuesAreEqual) {
  // Salt, pid and index are constant here, so a difference in the checksum can come from the
  // fields alone.
  auto crcOf = [](const RequestFields& f) { return decode(WebRequestPost::BuildBody(f, kSalt, 5, 1)).crc; };
  EXPECT_NE(crcOf({{"a", "1"}, {"b", "2"}}), crcOf({{"b", "2"}, {"a", "1"}}));
  // Values join to "12" and "21" above but to "11" both times here: the names differ in order, yet
  // they are not signed.
  EXPECT_EQ(crcOf({{"a", "1"}, {"b", "1"}}), crcOf({{"b", "1"}, {"a", "1"}}));
}

TEST(RequestBody, AddingAKeyAgainKeepsItsPlace) {
  RequestFields f;
  f.Add("ctr", "user");
  f.Add("act", "time");
  // Adding an existing key overwrites its value in the first position, whereas the subscript below
  // appends a new key. The signed text is therefore "sync" + "time" + "d".
  f.Add("ctr", "sync");
  f["uID"] = "d";
  EXPECT_EQ(WebRequestPost::DataPacker(f), R"({"ctr":"sync","act":"time","uID":"d"})");
  EXPECT_EQ(WebRequestPost::ResultPacker(f), "synctimed");
}

TEST(RequestBody, Md5AndBase64Helpers) {
  EXPECT_EQ(WebRequestPost::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
  // Formatting the digest bytes without padding would lose the first digit and give 31 characters
  // instead of 32.
  EXPECT_EQ(WebRequestPost::Md5Sum("a"), "0cc175b9c0f1b6a831c399e269772661");  // leading zero kept
  const std::string text = "Остров & sky";
  EXPECT_EQ(WebRequestPost::DecodeBaseString(WebRequestPost::EncodeBaseString(text)), text);
  // Malformed input yields an empty string, not an exception, so a caller has to check for
  // emptiness.
  EXPECT_EQ(WebRequestPost::DecodeBaseString("not base64!"), "");
}

TEST(RequestBody, PidIsTheLocalWallClock) {
  // Read before LocalPid, so the two clock readings may differ slightly. The bound is 14 * 3600 +
  // 60 = 50460 s: the widest offset from UTC, 14 hours, plus a minute for that gap.
  const long long utc = static_cast<long long>(std::time(nullptr));
  // Within a day of UTC whatever the time zone, and whole seconds.
  EXPECT_LE(std::llabs(WebRequestPost::LocalPid() - utc), 14 * 3600 + 60);
}

}  // namespace
}  // namespace sky
