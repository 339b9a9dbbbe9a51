/*
 * Checks the coding of form bodies: percent escapes, the splitting of a body into fields, and the
 * MD5 digest as hex text. Encoding gives one spelling, while decoding also takes + for a space and
 * lower-case hex. A broken escape yields std::nullopt, from percentDecode as well as from
 * parseForm.
 */
#include <gtest/gtest.h>

#include "engine/net/form.h"

namespace {

using eng::net::md5Hex;
using eng::net::parseForm;
using eng::net::percentDecode;
using eng::net::percentEncode;

// Also serves the digest table, where encoded holds the expected MD5 in lower-case hex.
struct EncodeCase {
  const char* text;
  const char* encoded;
};

TEST(PercentEncoding, EncodesEverythingButUnreservedAsUtf8Bytes) {
  const EncodeCase cases[] = {
      {"", ""},
      {"abcXYZ019-._~", "abcXYZ019-._~"},
      {"a b", "a%20b"},
      {"&", "%26"},
      {"=", "%3D"},
      {"+", "%2B"},
      {"%", "%25"},
      {"é", "%C3%A9"},
      {"Привет", "%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82"},
      {"{\"k\":\"v\"}", "%7B%22k%22%3A%22v%22%7D"},
      {"/?#[]@!$'()*,;", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(percentEncode(c.text), c.encoded) << c.text;
    EXPECT_EQ(percentDecode(c.encoded), std::optional<std::string>(c.text)) << c.encoded;
  }
}

TEST(PercentEncoding, RoundTripsEveryByte) {
  // Bytes from 0x80 up do not form valid UTF-8 in this order; they still come back, as escapes
  // work byte by byte.
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(percentDecode(percentEncode(all)), all);
}

TEST(PercentEncoding, DecodesFormSpellingsAndRefusesBrokenEscapes) {
  EXPECT_EQ(percentDecode("a+b"), "a b");
  EXPECT_EQ(percentDecode("a+b", false), "a+b");
  EXPECT_EQ(percentDecode("%c3%a9"), "é");  // lower-case hex
  for (const char* broken : {"%", "%4", "abc%", "%zz", "%4g", "x%G1"}) EXPECT_EQ(percentDecode(broken), std::nullopt) << broken;
}

TEST(FormBody, SplitsAndDecodesInOrder) {
  // Splitting comes before decoding, so %26 and %3D stay inside the value of data as & and =. The
  // empty piece in && gives no field, and flag without = gets an empty value.
  auto fields = parseForm("data=%7B%22a%22%3A%22%26%3D%22%7D&crc=ab&&pid=12&flag");
  ASSERT_TRUE(fields);
  eng::net::FormFields expected = {{"data", "{\"a\":\"&=\"}"}, {"crc", "ab"}, {"pid", "12"}, {"flag", ""}};
  EXPECT_EQ(*fields, expected);
  EXPECT_EQ(parseForm(""), eng::net::FormFields{});
  EXPECT_EQ(parseForm("a=%zz&b=1"), std::nullopt);
}

TEST(Md5, KnownDigests) {
  const EncodeCase cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"&", "6cff047854f19ac2aa52aac51bf3af4a"},
      {"=", "43ec3e5dee6e706af7766fffea512721"},
      {"+", "26b17225b626fb9238849fd60eabdf60"},
      {"%", "0bcef9c45bd8a48eda1b26eb0c61c869"},
      {"é", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
      {"Привет", "8a669e9418750c81ab90ae159a8ec410"},
      // A time request's signature input: salt, the values user, time, the device id, then the pid.
      {"LocalIslandSalt17usertimedevice-11700000000", "e040869ff27be2037346657a8408fdcd"},
  };
  for (const auto& c : cases) EXPECT_EQ(md5Hex(c.text), c.encoded) << c.text;
}

TEST(Md5, CoversEmbeddedZeroBytes) {
  // The length of 3 keeps the zero and the b in the view; hashing that stopped at the zero would
  // give the digest of "a".
  EXPECT_NE(md5Hex(std::string_view("a\0b", 3)), md5Hex("a"));
}

}  // namespace
