/*
 * Checks base64 and gzip in both directions, by known pairs and by round trips, and checks that
 * bad input is refused. The decoders return an optional string: std::nullopt means refused, while
 * an empty string is a valid result.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/net/codec.h"

namespace {

using eng::net::base64Decode;
using eng::net::base64Encode;
using eng::net::gzipCompress;
using eng::net::gzipDecompress;

TEST(Base64, KnownVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},           {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"é", "w6k="},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base64Encode(plain), encoded) << plain;
    EXPECT_EQ(base64Decode(encoded), std::optional<std::string>(plain)) << encoded;
  }
}

TEST(Base64, RoundTripsBinary) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  // The sizes leave 0, 1 and 2 bytes in the last group of three, so each kind of padding occurs;
  // 256 brings in every byte value, zero included.
  for (std::size_t n : {0u, 1u, 2u, 3u, 255u, 256u}) {
    std::string part = all.substr(0, n);
    EXPECT_EQ(base64Decode(base64Encode(part)), part) << n;
  }
}

TEST(Base64, SkipsLineBreaksAndRefusesBrokenText) {
  EXPECT_EQ(base64Decode("Zm9v\r\nYmFy\n"), "foobar");
  // Padding that is missing, doubled or followed by more text fails, and so does a character
  // outside the alphabet, the - of the URL-safe variant among them.
  for (const char* broken : {"Zg=", "Zm9", "Zg==Zg==", "=Zg=", "Z===", "Zm9v!A==", "Zm-v", "Zg=a"})
    EXPECT_EQ(base64Decode(broken), std::nullopt) << broken;
}

TEST(Gzip, RoundTripsTextAndBinary) {
  // The fixed seed gives the same bytes in each run.
  std::mt19937 rng(7);
  std::string random(1 << 20, '\0');
  for (auto& c : random) c = static_cast<char>(rng());
  std::string repetitive;
  for (int i = 0; i < 10000; ++i) repetitive += "{\"day\":" + std::to_string(i % 7) + ",\"stat\":\"coins\"}";
  for (const std::string& input : {std::string(), std::string("a"), std::string("Привет, остров"), random, repetitive}) {
    std::string packed = gzipCompress(input);
    ASSERT_GE(packed.size(), 18u);  // gzip header and trailer at least
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8b);
    EXPECT_EQ(gzipDecompress(packed), input);
  }
  EXPECT_LT(gzipCompress(repetitive).size(), repetitive.size() / 10);
}

TEST(Gzip, RefusesCorruptTruncatedAndOversizedData) {
  std::string input(100000, 'x');
  std::string packed = gzipCompress(input);
  EXPECT_EQ(gzipDecompress(""), std::nullopt);
  EXPECT_EQ(gzipDecompress("not gzip at all"), std::nullopt);
  EXPECT_EQ(gzipDecompress(std::string_view(packed).substr(0, packed.size() / 2)), std::nullopt);
  std::string damaged = packed;
  // The trailer is four bytes of CRC and then four of length, so the sixth byte from the end lies
  // in the CRC.
  damaged[damaged.size() - 6] ^= 0x55;  // the CRC trailer no longer matches
  EXPECT_EQ(gzipDecompress(damaged), std::nullopt);
  // A small input that inflates past the limit is refused instead of filling memory.
  EXPECT_EQ(gzipDecompress(packed, input.size() - 1), std::nullopt);
  // The limit is inclusive: 100000 bytes pass a limit of 100000 and fail one of 99999.
  EXPECT_EQ(gzipDecompress(packed, input.size()), input);
}

}  // namespace
