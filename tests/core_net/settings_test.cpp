// The settings file and its overrides: bad entries are refused one by one, the salt stays unseen.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "engine/net/defaults.h"
#include "net_fixture.h"

namespace sky::test {
namespace {

using namespace std::chrono_literals;

class GameSettingsFile : public CoreNetTest {};

TEST_F(GameSettingsFile, DefaultsPointAtLoopbackAndTheSharedSalt) {
  const GameSettings& s = GameSettings::Get();
  EXPECT_EQ(s.signingSalt, eng::net::kDefaultSigningSalt);
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
  // port open.
  EXPECT_EQ(s.serverUrl.rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_EQ(s.quickCheckHost, "localhost");
  EXPECT_EQ(s.stallLimit, 60s);
}

// Entries are judged one at a time. LoadText returns true because the text is an object, even
// though five of its entries are refused; those keep their defaults while the others take effect.
TEST_F(GameSettingsFile, AFileSetsWhatItHoldsAndSkipsWhatIsBad) {
  ASSERT_TRUE(GameSettings::LoadText(R"cfg({
      "serverUrl": "http://127.0.0.1:9000/api",
      "statisticsUrl": "ftp://example/stat",
      "signingSalt": "0123456789abcdefg",
      "quickCheckHost": "bad host/",
      "stallLimitMs": "1500",
      "quickCheckTimeoutMs": 0,
      "pageFetchTimeoutMs": 800,
      "bundleServerUrl": "https://cdn.example/resources/AssetBundles/Android/Ravive42/",
      "storePageUrl": "javascript:alert(1)",
      "colour": "blue"})cfg",
                                      "test settings"));
  const GameSettings& s = GameSettings::Get();
  // Freshly built, so it holds the defaults whatever was loaded, and the refused entries can be
  // compared with it.
  const GameSettings defaults;
  EXPECT_EQ(s.serverUrl, "http://127.0.0.1:9000/api");
  EXPECT_EQ(s.statisticsUrl, defaults.statisticsUrl);
  EXPECT_EQ(s.signingSalt, "0123456789abcdefg");
  EXPECT_EQ(s.quickCheckHost, defaults.quickCheckHost);
  // The file gives this number as the text "1500"; a whole number in quotes is read like a plain
  // one, such as the 800 below.
  EXPECT_EQ(s.stallLimit, 1500ms);
  EXPECT_EQ(s.quickCheckTimeout, defaults.quickCheckTimeout);
  EXPECT_EQ(s.pageFetchTimeout, 800ms);
  EXPECT_EQ(s.bundleServerUrl, "https://cdn.example/resources/AssetBundles/Android/Ravive42/");
  EXPECT_EQ(s.storePageUrl, defaults.storePageUrl);
  // Each refused key is named in the log, the unknown "colour" included, so a mistyped setting can
  // be found.
  for (const char* refused : {"statisticsUrl", "quickCheckHost", "quickCheckTimeoutMs", "storePageUrl", "colour"})
    EXPECT_TRUE(LoggedAny(refused)) << refused;
  // This salt was accepted, and even so its value must not reach the log.
  EXPECT_FALSE(LoggedAny("0123456789abcdefg"));
}

// The values sit around the limits: the login wait refuses 16 and takes 25, the rating wait takes
// 86400 (one day) but neither 0 nor 86401. "2.5" is refused outright, not cut down to 2.
TEST_F(GameSettingsFile, ThePromptWaitsAreWholeSecondsLongerThanTheCheckBeforeThem) {
  const struct Case {
    const char* key;
    const char* value;
    bool taken;
  } cases[] = {
      {"loginPromptSeconds", "25", true}, {"ratePromptSeconds", "86400", true}, {"loginPromptSeconds", "16", false},
      {"ratePromptSeconds", "0", false},  {"loginPromptSeconds", "2.5", false}, {"ratePromptSeconds", "86401", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    // The settings are shared by the whole program. Without the reset, the 25 taken by the first
    // case would still be there when "16" is refused, and the check for 300 would fail.
    GameSettings::ResetToDefaults();
    EXPECT_EQ(GameSettings::Override(c.key, c.value), c.taken);
    const GameSettings& s = GameSettings::Get();
    const int got = std::string_view(c.key) == "loginPromptSeconds" ? s.loginPromptSeconds : s.ratePromptSeconds;
    const int fallback = std::string_view(c.key) == "loginPromptSeconds" ? 300 : 600;
    // stoi runs only for values that were taken; a refused one must leave the default, 300 or 600
    // seconds.
    EXPECT_EQ(got, c.taken ? std::stoi(c.value) : fallback);
  }
}

// One bad entry refuses the whole text: "1,,2" does not become the list 1 and 2, and a trailing
// comma counts as an empty entry.
TEST_F(GameSettingsFile, TheLocalSocialFriendsAreAListOfSocialIds) {
  const struct Case {
    const char* value;
    std::vector<std::string> friends;  // empty: refused
  } cases[] = {
      {"200000000000001", {"200000000000001"}},
      {"1,22,333", {"1", "22", "333"}},
      {"", {}},
      {"1,,2", {}},
      {"1,x", {}},
      {"1,2,", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    GameSettings::ResetToDefaults();
    // The expected list doubles as the expected answer: an empty one means that Override returns
    // false. The next check then relies on the default list being empty as well.
    EXPECT_EQ(GameSettings::Override("localSocialFriends", c.value), !c.friends.empty());
    EXPECT_EQ(GameSettings::Get().localSocialFriends, c.friends);
  }
}

TEST_F(GameSettingsFile, AFileThatIsNotAnObjectChangesNothing) {
  // The first two are not JSON at all. The last two parse without error but are an array and a
  // string, so a successful parse alone must not be enough.
  for (const char* text : {"", "not json", "[1,2]", "\"text\""}) {
    EXPECT_FALSE(GameSettings::LoadText(text, "broken")) << text;
    EXPECT_EQ(GameSettings::Get().serverUrl, GameSettings().serverUrl);
  }
  // A file that cannot be opened is reported by the return value, like a broken text.
  EXPECT_FALSE(GameSettings::LoadFile("/nonexistent/settings.json"));
}

TEST_F(GameSettingsFile, ARefusedSaltIsNotEchoed) {
  struct Case {
    const char* salt;
  };
  // The lengths of the first two are 5 and 18 characters; the salt accepted in the file test above
  // has 17.
  for (const char* bad : {"short", "eighteen-chars-xyz", "tab\tinside-17chr"}) {
    EXPECT_FALSE(GameSettings::Override("signingSalt", bad));
    // As the programs pass "--set": with the key, and typed without one.
    EXPECT_FALSE(GameSettings::ApplySet("signingSalt=" + std::string(bad)));
    // Without a "=" the whole argument is the salt, so the message about a missing key must not
    // quote the argument either.
    EXPECT_FALSE(GameSettings::ApplySet(bad));
    EXPECT_FALSE(LoggedAny(bad)) << bad;
  }
  EXPECT_EQ(GameSettings::Get().signingSalt, eng::net::kDefaultSigningSalt);
}

TEST_F(GameSettingsFile, StorePagesAndPictureAddressesTakeOnlyWhatTheyCanUse) {
  struct Case {
    const char* key;
    // A pointer to member lets one loop read whichever string setting a case is about.
    std::string GameSettings::*field;
    const char* value;
    bool taken;
  };
  // The picture address must end in "/" and carry no query, because paths are appended: without
  // the slash a path would run into the host name, and after "?a=" it would become part of the
  // query.
  const Case cases[] = {
      {"appStorePageUrl", &GameSettings::appStorePageUrl, "https://apps.apple.com/app/id42", true},
      {"appStorePageUrl", &GameSettings::appStorePageUrl, "javascript:alert(1)", false},
      {"socialPictureUrl", &GameSettings::socialPictureUrl, "https://graph.example/", true},
      // Picture paths are added to it.
      {"socialPictureUrl", &GameSettings::socialPictureUrl, "https://graph.example", false},
      {"socialPictureUrl", &GameSettings::socialPictureUrl, "https://graph.example/?a=", false},
      {"socialPictureUrl", &GameSettings::socialPictureUrl, "file:///tmp/", false},
      {"webServerUrl", &GameSettings::webServerUrl, "http://127.0.0.1:9100/", true},
      {"webServerUrl", &GameSettings::webServerUrl, "ftp://127.0.0.1/", false},
  };
  const GameSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    GameSettings::ResetToDefaults();
    EXPECT_EQ(GameSettings::ApplySet(std::string(c.key) + "=" + c.value), c.taken);
    // A refused value must leave the default, not an empty string or part of the new value.
    EXPECT_EQ(GameSettings::Get().*c.field, c.taken ? std::string(c.value) : defaults.*c.field);
  }
}

TEST_F(GameSettingsFile, CommandLineLoadsTheFileThenAppliesEachSet) {
  const std::string path = std::string(SKY_BINARY_DIR) + "/core_net_settings_test.json";
  {
    // The inner block closes the stream, and so flushes the file, before the command line reads
    // it.
    std::ofstream out(path);
    out << R"({"serverUrl": "http://127.0.0.1:9100/", "stallLimitMs": 2000})";
  }
  // Both spellings are covered, "--set=key=value" in one argument and "--set" followed by the
  // pair. "--scene 81" belongs to another part of the program and must be passed over without an
  // error.
  const char* argv[] = {"game",  "--scene", "81", "--settings", path.c_str(), "--set=stallLimitMs=500",
                        "--set", "quickCheckHost=127.0.0.1"};
  EXPECT_TRUE(GameSettings::ApplyCommandLine(8, argv));
  EXPECT_EQ(GameSettings::Get().serverUrl, "http://127.0.0.1:9100/");
  // The file says 2000 and the set says 500: sets win over the file.
  EXPECT_EQ(GameSettings::Get().stallLimit, 500ms);
  EXPECT_EQ(GameSettings::Get().quickCheckHost, "127.0.0.1");

  // Three mistakes in one line: a set without "=", an address with a scheme that is not taken, and
  // "--settings" with no path after it.
  const char* bad[] = {"game", "--set", "nokey", "--set", "serverUrl=file:///etc/passwd", "--settings"};
  EXPECT_FALSE(GameSettings::ApplyCommandLine(6, bad));
  // The address loaded by the first command line is still there: refusing a value keeps the
  // current one and does not go back to the default.
  EXPECT_EQ(GameSettings::Get().serverUrl, "http://127.0.0.1:9100/");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace sky::test
