// The language pick, the table from its bundle, the fall-back when a language cannot be had, and the
// authoring import.
#include <gtest/gtest.h>

#include "assets_fixture.h"
#include "core/asset_bundle_loader.h"
#include "core/lang.h"
#include "engine/device.h"
#include "engine/store.h"

namespace sky::test {
namespace {

// Two plain tests call the device-name table and the import directly. The rest use a fixture in
// which a test server offers an "en" and a "ru" bundle. A pick starts there with PickLanguage, its
// bundle arrives over later frames, and the test runs frames until the callback or IsReady reports
// the end. The outcome is then read from Lang's current code, from its table and from the stored
// "CurrentLanguage", which need not agree while a load is under way or after a fall-back.
TEST(LangDeviceTable, DeviceLanguageToCode) {
  struct Case {
    const char* device;
    const char* code;
  } cases[] = {
      {"Russian", "ru"},    {"Ukrainian", "ru"},         {"Romanian", "ru"},           {"Belarusian", "ru"},
      {"English", "en"},    {"German", "de"},            {"Polish", "pl"},             {"Spanish", "es"},
      {"French", "fr"},     {"Italian", "it"},           {"Dutch", "nl"},              {"Portuguese", "pt"},
      {"Chinese", "cn"},    {"ChineseSimplified", "cn"}, {"Chinese Traditional", "cn"}, {"Japanese", "en"},
      {"Unknown", "en"},    {"", "en"},
  };
  // Names without a language of their own end at "en", as "Japanese" and the empty name show, so a
  // caller gets a usable code for them too.
  for (const Case& c : cases) EXPECT_EQ(Lang::CodeForDeviceLanguage(c.device), c.code) << c.device;
}

TEST(LanguageImport, QuotedTextsShortLinesAndLinesWithoutComma) {
  LanguageAsset asset;
  asset.name = "ru";
  asset.localeDictionary["old"] = "stays";
  // The key ends at the first comma, so later commas belong to the text. In the first line the
  // outer quotes go and each doubled quote becomes one. The last line has no line break and must
  // still be read.
  asset.UpdateLanguage(
      "flash:1,\"Say \"\"hi\"\", friend\"\r\n"
      "flash:2,plain, with comma\n"
      "abc\n"
      "a,b\n"
      "no comma here\n"
      "flash:3,\"\"\n"
      "flash:2,replaced");
  EXPECT_EQ(asset.localeDictionary["flash:1"], "Say \"hi\", friend");
  EXPECT_EQ(asset.localeDictionary["flash:2"], "replaced");
  EXPECT_EQ(asset.localeDictionary.count("abc"), 0u) << "a line of 3 characters is skipped";
  // "a,b" does have a comma, but with 3 characters it is as short as "abc" and is skipped too.
  EXPECT_EQ(asset.localeDictionary.count("a"), 0u);
  EXPECT_EQ(asset.localeDictionary["flash:3"], "\"") << "a doubled quote alone is too short to lose its quotes";
  EXPECT_EQ(asset.localeDictionary["old"], "stays");
  // The four are "old" and "flash:1" to "flash:3". This is also the check that "no comma here"
  // added nothing. The skipped keys above are tested with count() because operator[] would insert
  // them and spoil this number.
  EXPECT_EQ(asset.localeDictionary.size(), 4u);
}

class LangTest : public AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    server.Install();
    std::vector<TestBundle> bundles{LanguageBundle("en", {{"flash:1", "Hello"}}),
                                    LanguageBundle("ru", {{"flash:1", "Привет"}})};
    server.Serve(bundles);
    loader = MakeLoader();
    // The manifest text is taken from the server's files, so Serve has to come first.
    loader->ParseManifest(server.files[bundle::kManifestName]);
  }
  AssetBundleLoader* loader = nullptr;
};

TEST_F(LangTest, FirstStartTakesTheDeviceLanguageAndStoresIt) {
  eng::Device::SetLanguage("Ukrainian");
  bool done = false;
  Lang::PickLanguage([&] { done = true; });
  EXPECT_FALSE(Lang::IsReady());
  // The code changes at the call itself, while the table follows only when the bundle is in.
  EXPECT_EQ(Lang::GetCurrLanguage(), "ru");
  ASSERT_TRUE(RunUntil([&] { return done; }));
  EXPECT_TRUE(Lang::IsReady());
  EXPECT_EQ(Lang::localeDictionary()["flash:1"], "Привет");
  EXPECT_EQ(eng::Prefs::GetString("CurrentLanguage"), "ru");
  // A key the table lacks reads as the key itself, not as an empty text.
  EXPECT_EQ(Lang::localeDictionary()["storage:2121:description"], "storage:2121:description");
}

TEST_F(LangTest, TheStoredChoiceWinsOverTheDevice) {
  eng::Prefs::SetString("CurrentLanguage", "en");
  eng::Device::SetLanguage("Russian");
  Lang::PickLanguage();
  ASSERT_TRUE(RunUntil([] { return Lang::IsReady(); }));
  EXPECT_EQ(Lang::GetCurrLanguage(), "en");
  EXPECT_EQ(Lang::localeDictionary()["flash:1"], "Hello");
}

// The fall-back to "en" is not written to the store: "pl" stays stored although the run is in
// English. In the last row "en" is stored because it is the device's own language and its table
// did load.
TEST_F(LangTest, ALanguageWithoutBundleFallsBackToEnglishForTheRun) {
  struct Case {
    const char* what;
    const char* stored;  // "" for nothing stored
    const char* device;
    const char* storedAfter;
  } cases[] = {
      {"a device language the server lacks", "", "German", ""},
      {"a stored choice whose bundle is missing", "pl", "Russian", "pl"},
      {"a stored text that is no language code gives way to the device's", "../../etc", "English", "en"},
  };
  for (const Case& c : cases) {
    // The row before leaves a ready English table behind, which would let this row pass without
    // loading anything.
    Lang::Clear();
    eng::Prefs::DeleteKey("CurrentLanguage");
    if (*c.stored) eng::Prefs::SetString("CurrentLanguage", c.stored);
    eng::Device::SetLanguage(c.device);
    bool done = false;
    Lang::PickLanguage([&] { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; })) << c.what;
    EXPECT_EQ(Lang::GetCurrLanguage(), "en") << c.what;
    EXPECT_EQ(Lang::localeDictionary()["flash:1"], "Hello") << c.what;
    EXPECT_EQ(eng::Prefs::GetString("CurrentLanguage"), c.storedAfter) << c.what;
  }
}

TEST_F(LangTest, AChoiceIsStoredOnlyOnceItsTableIsInstalled) {
  eng::Prefs::SetString("CurrentLanguage", "en");
  // Held replies keep the request open, so the frames below run with the pick made but its table
  // still missing.
  server.hold = true;
  bool done = false;
  Lang::PickLanguage([&] { done = true; }, "ru");
  RunFrames(3);
  EXPECT_EQ(eng::Prefs::GetString("CurrentLanguage"), "en") << "not before the table is there";
  ASSERT_EQ(server.pending.size(), 1u);
  server.ReleaseAll();
  ASSERT_TRUE(RunUntil([&] { return done; }));
  EXPECT_EQ(eng::Prefs::GetString("CurrentLanguage"), "ru");
}

TEST_F(LangTest, ADamagedLanguageBundleLeavesTheOldTableReadable) {
  Lang::SetTable({{"flash:1", "old"}}, "en");
  server.files["ru"] = "garbage";
  eng::Device::SetLanguage("Russian");
  // With "ru" unreadable and "en" gone, both the pick and its fall-back fail.
  server.files.erase("en");
  Lang::PickLanguage();
  RunFrames(5);
  EXPECT_FALSE(Lang::IsReady());
  EXPECT_EQ(Lang::localeDictionary()["flash:1"], "old");
  EXPECT_TRUE(Logged("no language table could be loaded"));
}

TEST_F(LangTest, ANewerPickWinsOverABundleOfAnOlderOne) {
  server.hold = true;
  int first = 0, second = 0;
  Lang::PickLanguage([&] { ++first; }, "ru");
  Lang::PickLanguage([&] { ++second; }, "en");
  // Both requests must be open before the release, or the older bundle would not compete with the
  // newer pick.
  ASSERT_TRUE(RunUntil([&] { return server.pending.size() == 2; }));
  server.ReleaseAll();
  ASSERT_TRUE(RunUntil([&] { return second == 1; }));
  // The extra frames give a late callback of the first pick time to show up.
  RunFrames(3);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(Lang::GetCurrLanguage(), "en");
  EXPECT_EQ(Lang::localeDictionary()["flash:1"], "Hello");
}

}  // namespace
}  // namespace sky::test
