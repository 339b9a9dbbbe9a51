// The bundle loader against the local game server on loopback, which serves a folder of bundles
// and their manifest the way the bundle server does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets_fixture.h"
#include "core/asset_bundle_cache.h"
#include "core/asset_bundle_loader.h"
#include "core/lang.h"
#include "core/settings.h"
#include "core/templates_manager.h"
#include "engine/device.h"
#include "engine/gfx/textures.h"
#include "engine/json.h"
#include "engine/store.h"
#include "engine/ui/frame.h"
#include "support/devserver_process.h"

namespace sky::test {
namespace {

// Ends with a slash because bundle names are appended to the address as they are; the server's own
// option takes the path without it.
constexpr const char* kPath = "/resources/AssetBundles/Android/Ravive42/";

class BundleServerTest : public AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    folder = TempDir() / "served";
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    devserver.stop();
    AssetsTest::TearDown();
  }

  // The settings are changed after the start, since the address is asked from the running server.
  // Call this before a loader is started.
  void StartServing(const std::filesystem::path& dir) {
    ASSERT_TRUE(devserver.start({"--bundles", dir.string(), "--bundles-path", "/resources/AssetBundles/Android/Ravive42"}))
        << devserver.error();
    GameSettings s = GameSettings::Get();
    s.bundleServerUrl = devserver.url(kPath);
    GameSettings::Set(s);
  }
  void Write(std::vector<TestBundle>& bundles) {
    // ManifestOf packs the bundles and the files below reuse those bytes, so manifest and files
    // agree. A test that wants a damaged file writes over it afterwards.
    std::ofstream(folder / bundle::kManifestName, std::ios::trunc) << ManifestOf(bundles);
    for (TestBundle& b : bundles) std::ofstream(folder / b.name, std::ios::binary | std::ios::trunc) << b.packed();
  }
  // A new run of the game: a fresh engine (a fresh cache in memory), the same store and cache folder.
  void RestartGame() {
    // The settings are put back after the reset to keep the server address, and the clock has to
    // know its time again before a loader is started. Objects from before the reset must not be
    // used any more, so a test makes a new loader after this call.
    const GameSettings kept = GameSettings::Get();
    eng::Engine::Reset(false);
    GameSettings::Set(kept);
    QuietClock();
  }
  AssetBundleLoader* StartLoader() {
    AssetBundleLoader* loader = MakeLoader();
    loader->Restart();
    return loader;
  }

  std::filesystem::path folder;
  testsupport::DevServerProcess devserver;
};

TEST_F(BundleServerTest, EightBundlesNeverMoreThanFiveInFlight) {
  std::vector<TestBundle> bundles;
  for (int i = 0; i < 8; ++i) {
    TestBundle b = TemplateBundle("units" + std::to_string(i), {std::to_string(200 + i)});
    // Some weight, so that downloads overlap.
    b.assets.push_back({bundle::AssetKind::Text, "padding", std::string(512 * 1024, 'x')});
    bundles.push_back(std::move(b));
  }
  Write(bundles);
  StartServing(folder);
  AssetBundleLoader* loader = StartLoader();
  std::size_t most = 0;
  ASSERT_TRUE(RunUntil([&] {
    most = std::max(most, loader->InFlight());
    return loader->IsBundlesLoaded();
  }));
  // Exactly 5 also shows that the downloads overlap; one after another they would pass a mere
  // upper bound.
  EXPECT_EQ(most, 5u) << "five start together, never a sixth";
  EXPECT_LE(BundleCache::instance().peakInFlight(), 5);
  // The manifest's own download isn't in this count: nine files were asked for, and eight of them
  // are bundles.
  EXPECT_EQ(BundleCache::instance().networkFetches(), 8);
  EXPECT_TRUE(loader->FailedBundles().empty());
  EXPECT_EQ(loader->DownloadProgressString(), "100% (8/8)");
}

TEST_F(BundleServerTest, TwoUnitsOfOneBundleInOneFrameOpenItOnce) {
  std::vector<TestBundle> bundles{TemplateBundle("units", {"200", "201"})};
  Write(bundles);
  StartServing(folder);
  AssetBundleLoader* loader = StartLoader();
  ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded(); }));
  auto* manager = TemplatesManager::instance();
  int called = 0;
  manager->TryLoadUnit("200", [&](const std::string&) { ++called; });
  manager->TryLoadUnit("201", [&](const std::string&) { ++called; });
  ASSERT_TRUE(RunUntil([&] { return called == 2; }));
  // A pre-fetch is no open. The whole run therefore counts a single one, made for both template
  // requests.
  EXPECT_EQ(BundleCache::instance().opens(), 1);
  EXPECT_EQ(BundleCache::instance().networkFetches(), 1) << "the open used the pre-fetched copy";
  EXPECT_TRUE(manager->ContainsUnit("200"));
  EXPECT_TRUE(manager->ContainsUnit("201"));
}

TEST_F(BundleServerTest, ACorruptedBundleIsRefusedReportedAndNotKept) {
  std::vector<TestBundle> bundles{TemplateBundle("good", {"1"}), TemplateBundle("bad", {"2"})};
  Write(bundles);
  std::string damaged = bundles[1].packed();
  // Flips one bit in the middle. The length stays the same and the manifest still carries the hash
  // of the undamaged bytes, so it is the hash check that has to catch it.
  damaged[damaged.size() / 2] ^= 0x20;
  std::ofstream(folder / "bad", std::ios::binary | std::ios::trunc) << damaged;
  StartServing(folder);
  AssetBundleLoader* loader = StartLoader();
  ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded(); }));
  EXPECT_TRUE(loader->IsBundleFailed("bad"));
  EXPECT_FALSE(loader->IsBundleFailed("good"));
  EXPECT_EQ(loader->DownloadProgressString(), "100% (2/2), 1 failed");
  EXPECT_TRUE(Logged("hash check"));
  // The refused copy isn't stored under its version; otherwise a later start would find it there
  // and take it for good.
  EXPECT_FALSE(BundleCache::instance().IsCached(AssetBundleLoader::URL() + "bad", 1));
  EXPECT_TRUE(BundleCache::instance().IsCached(AssetBundleLoader::URL() + "good", 1));

  bool called = false;
  // The tables still map "2" to the bad bundle, so the request has to end with a callback but no
  // template.
  TemplatesManager::instance()->TryLoadUnit("2", [&](const std::string&) { called = true; });
  ASSERT_TRUE(RunUntil([&] { return called; }, std::chrono::seconds(2)));
  EXPECT_FALSE(TemplatesManager::instance()->ContainsUnit("2"));
}

TEST_F(BundleServerTest, AChangedBundleIsFetchedAgainAndASecondStartFetchesNothing) {
  std::vector<TestBundle> bundles{TemplateBundle("a", {"1"}), TemplateBundle("b", {"2"}),
                                  LanguageBundle("en", {{"k", "one"}})};
  Write(bundles);
  StartServing(folder);
  eng::Device::SetLanguage("English");
  AssetBundleLoader* loader = StartLoader();
  ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded() && Lang::IsReady(); }));
  // Both template bundles and the picked language: 2 + 1 = 3.
  EXPECT_EQ(BundleCache::instance().networkFetches(), 3);

  RestartGame();
  loader = StartLoader();
  ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded() && Lang::IsReady(); }));
  // The restart made a new cache object, so the count covers this run alone.
  EXPECT_EQ(BundleCache::instance().networkFetches(), 0) << "nothing changed, so nothing is downloaded";
  EXPECT_EQ(Lang::localeDictionary()["k"], "one");

  // A new bundle rather than an added asset, because the old one already holds its packed bytes.
  // Its hashes change while those of "a" and "en" stay, so one download is due and "b" goes from
  // version 1 to 2.
  bundles[1] = TemplateBundle("b", {"2", "3"});
  Write(bundles);
  RestartGame();
  loader = StartLoader();
  ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded() && Lang::IsReady(); }));
  EXPECT_EQ(BundleCache::instance().networkFetches(), 1);
  EXPECT_EQ(loader->bundleNamesAndVersion().find("b")->version, "2");
  EXPECT_EQ(loader->bundleNamesAndVersion().find("a")->version, "1");
  EXPECT_TRUE(BundleCache::instance().IsCached(AssetBundleLoader::URL() + "b", 2));
  EXPECT_FALSE(BundleCache::instance().IsCached(AssetBundleLoader::URL() + "b", 1)) << "the old copy is dropped";
  bool called = false;
  // Item 3 is in the new copy alone, so finding it proves that version 2 was opened.
  TemplatesManager::instance()->TryLoadUnit("3", [&](const std::string&) { called = true; });
  ASSERT_TRUE(RunUntil([&] { return called; }));
  EXPECT_TRUE(TemplatesManager::instance()->ContainsUnit("3"));
}

TEST_F(BundleServerTest, TheGamesOwnBundlesLoadTextsTemplatesAndPictures) {
  const std::filesystem::path built = std::filesystem::path(SKY_BINARY_DIR) / "bundles";
  ASSERT_TRUE(std::filesystem::exists(built / bundle::kManifestName)) << "build the sky_bundles target first";
  StartServing(built);
  // A device set to Ukrainian gets the "ru" texts, and the choice is written to the store as
  // CurrentLanguage.
  eng::Device::SetLanguage("Ukrainian");
  AssetBundleLoader* loader = StartLoader();
  ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded() && Lang::IsReady(); }));
  EXPECT_TRUE(loader->FailedBundles().empty());
  EXPECT_EQ(Lang::GetCurrLanguage(), "ru");
  EXPECT_EQ(eng::Prefs::GetString("CurrentLanguage"), "ru");
  EXPECT_EQ(Lang::localeDictionary()["storage:200:title"], "Мельница");
  EXPECT_TRUE(loader->ContainsInbundles("500"));

  auto* manager = TemplatesManager::instance();
  int called = 0;
  manager->TryLoadUnit("200", [&](const std::string&) { ++called; });
  manager->TryLoadUnit("500", [&](const std::string&) { ++called; });
  ASSERT_TRUE(RunUntil([&] { return called == 2; }));
  ASSERT_TRUE(manager->ContainsUnit("200"));
  // Building an object from the template shows that it is usable and not merely present; the
  // copy's name is the template's with (Clone) added.
  eng::GameObject* mill = eng::Instantiate(*manager->GetUnit("200"));
  ASSERT_NE(mill, nullptr);
  EXPECT_EQ(mill->name(), "200(Clone)");
  // The picture came along with the opened bundles; a name that wasn't registered would give a
  // placeholder.
  EXPECT_FALSE(eng::ui::Frame::textures().pictureSprite("unit_500").isPlaceholder());
}

}  // namespace
}  // namespace sky::test
