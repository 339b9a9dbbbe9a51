// The bundle loader against a bundle server in memory: the version rule, the tables, the pre-fetch
// limit and progress, template loading and the failures that must never leave a caller waiting.
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "assets_fixture.h"
#include "core/unix_time.h"
#include "core/asset_bundle_cache.h"
#include "core/asset_bundle_loader.h"
#include "core/lang.h"
#include "core/templates_manager.h"
#include "engine/device.h"
#include "engine/gfx/image.h"
#include "engine/gfx/textures.h"
#include "engine/json.h"
#include "engine/store.h"
#include "engine/time.h"
#include "engine/ui/frame.h"

namespace sky::test {
namespace {

using Record = AssetBundleLoader::VersionRecord;

// The version counts a bundle's changes: no record gives 1, equal hashes keep the stored number,
// and a difference in either hash alone is enough to add one, so 3 becomes 4. A stored version
// that can't be read as a number starts again at 1 instead of failing.
TEST(BundleVersionRule, NewSameAndChangedHashes) {
  const Record stored{"3", "a", "b"};
  const Record garbage{"x", "a", "b"};
  struct Case {
    const char* what;
    const Record* stored;
    const char* h0;
    const char* h1;
    Record expected;
  } cases[] = {
      {"a bundle first seen", nullptr, "a", "b", {"1", "a", "b"}},
      {"both hashes as stored", &stored, "a", "b", {"3", "a", "b"}},
      {"the file hash changed", &stored, "c", "b", {"4", "c", "b"}},
      {"the list hash changed", &stored, "a", "d", {"4", "a", "d"}},
      {"a stored version that is no number", &garbage, "c", "b", {"1", "c", "b"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AssetBundleLoader::NextVersion(c.stored, c.h0, c.h1), c.expected) << c.what;
}

// The percent comes from the progress argument, not from done and total, and is cut rather than
// rounded: 0.999 with 4 of 5 done reads 99%, and 0.255 with 1 of 4 reads 25%. That keeps 100% from
// showing before the work is over. The failed part is added only when its count is above zero.
TEST(BundleProgressText, PercentCutTowardZeroAndCounts) {
  struct Case {
    float progress;
    int done, total, failed;
    const char* text;
  } cases[] = {
      {0.4f, 2, 5, 0, "40% (2/5)"},   {0.f, 0, 8, 0, "0% (0/8)"},          {0.999f, 4, 5, 0, "99% (4/5)"},
      {1.f, 5, 5, 0, "100% (5/5)"},   {1.f, 5, 5, 2, "100% (5/5), 2 failed"}, {0.255f, 1, 4, 0, "25% (1/4)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AssetBundleLoader::ProgressString(c.progress, c.done, c.total, c.failed), c.text) << c.text;
}

class BundleLoaderTest : public AssetsTest {
 protected:
  // The base runs first because it puts the settings back to their defaults; Install writes the
  // server address into those settings, so the other order would lose it.
  void SetUp() override {
    AssetsTest::SetUp();
    server.Install();
  }
  // Outside the loader scene a loader doesn't start by itself, so the tests start it by hand and
  // then run frames until the state they need is reached.
  AssetBundleLoader* StartLoader() {
    AssetBundleLoader* loader = MakeLoader();
    loader->Restart();
    return loader;
  }
};

TEST_F(BundleLoaderTest, StartsInTheLoaderSceneOnceTheClockHasItsTimeAndAgainAtEveryResume) {
  std::vector<TestBundle> bundles{TemplateBundle("units", {"200"})};
  server.Serve(bundles);
  UnixTime* clock = QuietClock(false);

  EnterScene("81");
  AssetBundleLoader* loader = MakeLoader();
  RunFrames(3);
  eng::Application::SetPaused(true);
  eng::Application::SetPaused(false);
  RunFrames(3);
  EXPECT_TRUE(server.requested.empty()) << "outside the loader scene nothing starts";

  EnterScene(AssetBundleLoader::kLoaderScene);
  ASSERT_EQ(AssetBundleLoader::existing(), loader) << "the loader outlives scene loads";
  auto* fresh = MakeLoader();  // as the loader scene's own object, started by its first frame
  RunFrames(3);
  EXPECT_TRUE(server.requested.empty()) << "not before the server time is known";
  clock->SetTimeGet(true);
  ASSERT_TRUE(RunUntil([&] { return fresh->IsBundlesLoaded(); }));
  EXPECT_EQ(server.Count(bundle::kManifestName), 1);
  eng::Application::SetPaused(true);
  eng::Application::SetPaused(false);
  // One request came from the first start, and the resume adds one from each of the two loaders: 1
  // + 2 = 3. The older loader counts although it was made in another scene.
  ASSERT_TRUE(RunUntil([&] { return server.Count(bundle::kManifestName) == 3; }))
      << "both loaders asked again at the resume";
}

TEST_F(BundleLoaderTest, ManifestParseBuildsTablesAndRefusesNamesThatAreNoPlainNames) {
  AssetBundleLoader* loader = MakeLoader();
  // A bad asset name costs only itself: "more" loses the path and the number 5 but keeps "201". A
  // bad bundle name or a missing hash costs the whole entry, so "300" and "400" have no owner
  // afterwards.
  ASSERT_TRUE(loader->ParseManifest(R"({
    "units": {"assetNames": ["200", "201"], "hash": ["h0", "h1"]},
    "more": {"assetNames": ["201", "../etc/passwd", 5], "hash": ["h2", "h3"]},
    "../escape": {"assetNames": ["300"], "hash": ["h4", "h5"]},
    "nohash": {"assetNames": ["400"]},
    "ru": {"assetNames": ["ru"], "hash": ["h6", "h7"], "type": "Locale"}})"));
  const auto& sids = loader->sidToBundleNameDependency();
  EXPECT_EQ(*sids.find("200"), "units");
  EXPECT_EQ(*sids.find("201"), "more") << "the later bundle owns an asset listed twice";
  EXPECT_FALSE(sids.contains("../etc/passwd"));
  EXPECT_FALSE(sids.contains("300"));
  EXPECT_FALSE(sids.contains("400"));
  EXPECT_FALSE(loader->bundleNamesAndVersion().contains("../escape"));
  EXPECT_FALSE(loader->bundleNamesAndVersion().contains("nohash"));
  // A bundle of type Locale goes on the ignore list and is left out of the pre-fetch.
  EXPECT_EQ(loader->ignoreBundles(), std::vector<std::string>{"ru"});
  EXPECT_TRUE(loader->ContainsInbundles("200"));
  EXPECT_FALSE(loader->ContainsInbundles("999"));
  EXPECT_TRUE(Logged("not a plain name"));
  EXPECT_FALSE(loader->ParseManifest("[1, 2]"));
}

TEST_F(BundleLoaderTest, TablesAreStoredAndAVanishedBundleKeepsItsRecord) {
  std::vector<TestBundle> first{TemplateBundle("a", {"1"}), TemplateBundle("b", {"2"})};
  server.Serve(first);
  AssetBundleLoader* loader = StartLoader();
  ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded(); }));
  auto stored = eng::json::parse(eng::Prefs::GetString("bundleVersionData"));
  ASSERT_TRUE(stored && stored->is_object());
  EXPECT_EQ(eng::json::getString(stored->as_object().at("a"), "version"), "1");
  EXPECT_EQ(eng::json::getString(stored->as_object().at("a"), "hashAssetFile"), bundle::Sha256Hex(first[0].packed()));
  EXPECT_EQ(eng::Prefs::GetString("sidToBundleNameDependency"), R"({"1":"a","2":"b"})");

  // The next manifest lacks "b" and changes "a": "a" goes to version 2, "b" stays and is fetched.
  TestBundle changed = TemplateBundle("a", {"1", "3"});
  std::vector<TestBundle> second{changed};
  server.Serve(second);
  // Serve cleared the file table, so the bytes of "b" are put back by hand. The new manifest still
  // doesn't name it, and the loader can know of it only from its stored record.
  server.files["b"] = first[1].packed();
  loader->Restart();
  ASSERT_TRUE(RunUntil([&] { return loader->BundlesDownloaded() == 2 && loader->InFlight() == 0; }));
  // The hashes of "a" differ from its record, so 1 becomes 2; the manifest says nothing about "b",
  // so it stays at 1. Both count toward the total of 2, one from the manifest and one from the
  // store.
  EXPECT_EQ(loader->bundleNamesAndVersion().find("a")->version, "2");
  EXPECT_EQ(loader->bundleNamesAndVersion().find("b")->version, "1");
  EXPECT_EQ(loader->TotalToFetch(), 2);
  EXPECT_EQ(*loader->sidToBundleNameDependency().find("2"), "b");
  EXPECT_TRUE(loader->ContainsInbundles("3"));
}

TEST_F(BundleLoaderTest, LanguageBundlesCountAsDoneAtOnceAndProgressReadsFortyPercent) {
  std::vector<TestBundle> bundles{TemplateBundle("t1", {"1"}), LanguageBundle("en", {{"k", "v"}}),
                                  TemplateBundle("t2", {"2"}), LanguageBundle("ru", {{"k", "в"}}),
                                  TemplateBundle("t3", {"3"})};
  server.Serve(bundles);
  // Set before the start so that the manifest request is held too, which lets the test stop at
  // each stage of the load.
  server.hold = true;
  eng::Device::SetLanguage("English");
  AssetBundleLoader* loader = StartLoader();
  ASSERT_TRUE(RunUntil([&] { return !server.pending.empty(); }));
  server.Release(0);  // the manifest
  // The language's table is opened at once too; only the three template bundles are pre-fetched.
  ASSERT_TRUE(RunUntil([&] { return loader->InFlight() == 3; }));
  RunFrames(2);
  // The total takes in the two language bundles, and they are done from the start: 2 of 5 gives
  // 0.4, while the three held downloads add nothing yet.
  EXPECT_EQ(loader->TotalToFetch(), 5);
  EXPECT_EQ(loader->BundlesDownloaded(), 2);
  EXPECT_EQ(loader->DownloadProgressString(), "40% (2/5)");
  EXPECT_FLOAT_EQ(loader->DownloadProgress(), 0.4f);
  EXPECT_EQ(server.Count("en") + server.Count("ru"), 1) << "only the picked language is opened";
  server.ReleaseAll();
  ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded(); }));
  EXPECT_EQ(loader->DownloadProgressString(), "100% (5/5)");
  EXPECT_TRUE(Lang::IsReady());
}

TEST_F(BundleLoaderTest, NeverMoreThanFivePreFetchesAndTheSixthWaitsForAFinish) {
  std::vector<TestBundle> bundles;
  for (int i = 0; i < 8; ++i) bundles.push_back(TemplateBundle("b" + std::to_string(i), {std::to_string(100 + i)}));
  server.Serve(bundles);
  AssetBundleLoader* loader = MakeLoader();
  server.hold = true;
  loader->Restart();
  ASSERT_TRUE(RunUntil([&] { return !server.pending.empty(); }));
  server.Release(0);  // the manifest
  RunFrames(5);
  // Held requests don't finish, so the loader has filled its places with b0 to b4, and b5 is the
  // sixth, counted from zero.
  EXPECT_EQ(loader->InFlight(), 5u);
  EXPECT_EQ(server.Count("b5"), 0);
  server.Release(2);  // any one of the five
  RunFrames(3);
  EXPECT_EQ(server.Count("b5"), 1);
  EXPECT_EQ(server.Count("b6"), 0);
  EXPECT_EQ(loader->InFlight(), 5u);
  std::size_t most = 0;
  // One answer a frame keeps the queue moving while the count is sampled. The limit of 1000 frames
  // turns a stalled loader into a failed assertion below instead of an endless loop.
  for (int frame = 0; frame < 1000 && !loader->IsBundlesLoaded(); ++frame) {
    if (!server.pending.empty()) server.Release(0);
    RunFrames(1);
    most = std::max(most, loader->InFlight());
  }
  ASSERT_TRUE(loader->IsBundlesLoaded());
  EXPECT_LE(most, 5u);
  // The samples are taken between frames and could miss a short peak inside one, so the cache's
  // own peak is checked as well.
  EXPECT_EQ(BundleCache::instance().peakInFlight(), 5);
  EXPECT_EQ(loader->BundlesDownloaded(), 8);
}

TEST_F(BundleLoaderTest, TwoUnitsOfOneBundleInOneFrameOpenItOnceAndBothCallBack) {
  std::vector<TestBundle> bundles{TemplateBundle("units", {"200", "201"})};
  server.Serve(bundles);
  AssetBundleLoader* loader = StartLoader();
  ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded(); }));
  auto* manager = eng::GameObject::Create("Templates")->AddComponent<TemplatesManager>();
  // Taken after the pre-fetch, so the difference further down counts just the opens that the two
  // template requests cause.
  const int opensBefore = BundleCache::instance().opens();
  std::vector<std::string> called;
  // The second request comes while the first is still waiting on the same bundle; it has to join
  // that open rather than start another.
  manager->TryLoadUnit("200", [&](const std::string& sid) { called.push_back(sid); });
  manager->TryLoadUnit("201", [&](const std::string& sid) { called.push_back(sid); });
  EXPECT_TRUE(called.empty()) << "an id not loaded calls back in a later frame";
  ASSERT_TRUE(RunUntil([&] { return called.size() == 2; }));
  // Extra frames give a callback that fires twice the chance to show itself.
  RunFrames(3);
  EXPECT_EQ(called.size(), 2u) << "each request calls back exactly once";
  EXPECT_EQ(BundleCache::instance().opens() - opensBefore, 1);
  EXPECT_EQ(server.Count("units"), 1) << "opened from the pre-fetched copy";
  ASSERT_NE(manager->GetUnit("200"), nullptr);
  EXPECT_EQ(eng::json::getString(*manager->GetUnit("201"), "name"), "201");
  ASSERT_NE(loader->loadedBundle("units"), nullptr);
  EXPECT_TRUE(*loader->loadedBundle("units"));

  // Loaded now: the callback runs before TryLoadUnit returns.
  bool sync = false;
  manager->TryLoadUnit("200", [&](const std::string&) { sync = true; });
  EXPECT_TRUE(sync);

  // After the list is cleared a new scene's manager is filled again, from the cache.
  AssetBundleLoader::ClearLoadedBundlesList();
  // The scene change leaves the old manager and its templates behind, so the new one starts empty
  // and has to get "200" through a fresh open. The server count of 1 at the end shows that no
  // download was needed for it.
  EnterScene("81");
  auto* next = TemplatesManager::instance();
  EXPECT_FALSE(next->ContainsUnit("200"));
  bool again = false;
  next->TryLoadUnit("200", [&](const std::string&) { again = true; });
  ASSERT_TRUE(RunUntil([&] { return again; }));
  EXPECT_TRUE(next->ContainsUnit("200"));
  EXPECT_EQ(server.Count("units"), 1);
}

TEST_F(BundleLoaderTest, FailedPreFetchIsReportedEndsTemplateRequestsAtOnceAndIsRetriedNextStart) {
  std::vector<TestBundle> bundles{TemplateBundle("good", {"1"}), TemplateBundle("gone", {"2"})};
  server.Serve(bundles);
  // The manifest keeps naming "gone", so the loader asks for it and gets a 404. Its bytes are
  // saved because the later restart has to serve exactly what the manifest hash was made from.
  const std::string goneBytes = server.files["gone"];
  server.files.erase("gone");
  AssetBundleLoader* loader = StartLoader();
  ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded(); })) << "the start goes on with what it has";
  EXPECT_TRUE(loader->IsBundleFailed("gone"));
  // A failed bundle counts as done; otherwise the progress would stop at 1 of 2 and the start
  // would never end.
  EXPECT_EQ(loader->DownloadProgressString(), "100% (2/2), 1 failed");
  EXPECT_TRUE(Logged("gone"));

  auto* manager = TemplatesManager::instance();
  bool called = false;
  manager->TryLoadUnit("2", [&](const std::string&) { called = true; });
  RunFrames(2);
  EXPECT_TRUE(called) << "a request for a failed bundle must not wait for ever";
  EXPECT_FALSE(manager->ContainsUnit("2"));
  // The template request was ended from the noted failure, without asking the server a second
  // time.
  EXPECT_EQ(server.Count("gone"), 1);

  server.files["gone"] = goneBytes;
  loader->Restart();
  ASSERT_TRUE(RunUntil([&] { return loader->BundlesDownloaded() == 2 && loader->InFlight() == 0; }));
  EXPECT_FALSE(loader->IsBundleFailed("gone"));
  EXPECT_EQ(server.Count("gone"), 2);
  EXPECT_EQ(loader->DownloadProgressString(), "100% (2/2)");
}

TEST_F(BundleLoaderTest, ABundleThatFailsWhileOpeningEndsEveryWaitingRequest) {
  std::vector<TestBundle> bundles{TemplateBundle("units", {"200", "201"})};
  server.Serve(bundles);
  AssetBundleLoader* loader = MakeLoader();
  // Filling the tables straight from the manifest skips the pre-fetch, so the template requests
  // themselves have to bring the bundle from the server.
  loader->ParseManifest(server.files[bundle::kManifestName]);
  auto* manager = TemplatesManager::instance();
  server.hold = true;
  int called = 0;
  manager->TryLoadUnit("200", [&](const std::string&) { ++called; });
  manager->TryLoadUnit("201", [&](const std::string&) { ++called; });
  ASSERT_TRUE(RunUntil([&] { return server.pending.size() == 1; }));
  // The server looks a file up when it answers, not when it is asked, so swapping the bytes now
  // changes what the held request receives.
  server.files["units"] = "not a bundle";
  server.ReleaseAll();
  // Both waiting callers must be called although nothing was loaded. Two seconds stand for 6000
  // frames here, enough to tell an ended wait from a lost one.
  ASSERT_TRUE(RunUntil([&] { return called == 2; }, std::chrono::seconds(2)));
  EXPECT_FALSE(manager->ContainsUnit("200"));
  EXPECT_TRUE(loader->IsBundleFailed("units"));
  EXPECT_EQ(loader->loadedBundle("units"), nullptr);
}

TEST_F(BundleLoaderTest, UnknownUnitEndsAtOnceWithAnError) {
  MakeLoader();
  auto* manager = TemplatesManager::instance();
  bool called = false;
  manager->TryLoadUnit("12345", [&](const std::string&) { called = true; });
  RunFrames(1);
  EXPECT_TRUE(called);
  EXPECT_TRUE(Logged("no bundle holds the template 12345"));
  EXPECT_EQ(manager->GetUnit("12345"), nullptr);
  EXPECT_TRUE(Logged("Can't find unit 12345"));
}

TEST_F(BundleLoaderTest, AddUnitKeepsTheFirstTemplate) {
  auto* manager = TemplatesManager::instance();
  manager->AddUnit("7", std::make_shared<const boost::json::value>(boost::json::object{{"name", "first"}}));
  manager->AddUnit("7", std::make_shared<const boost::json::value>(boost::json::object{{"name", "second"}}));
  EXPECT_EQ(eng::json::getString(*manager->GetUnit("7"), "name"), "first");
}

TEST_F(BundleLoaderTest, WithoutTheManifestTheStoredTablesStillServeTheCache) {
  std::vector<TestBundle> bundles{TemplateBundle("units", {"200"}), LanguageBundle("en", {{"k", "text"}})};
  server.Serve(bundles);
  eng::Device::SetLanguage("English");
  AssetBundleLoader* loader = StartLoader();
  ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded() && Lang::IsReady(); }));
  const int fetched = BundleCache::instance().networkFetches();

  server.files.clear();  // the bundle server is gone
  // Emptied so that IsReady and the text below can come only from the second load.
  Lang::Clear();
  loader->Restart();
  ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded() && Lang::IsReady(); }));
  EXPECT_TRUE(Logged("going on with the stored tables"));
  EXPECT_EQ(Lang::localeDictionary()["k"], "text");
  EXPECT_TRUE(loader->FailedBundles().empty());
  auto* manager = TemplatesManager::instance();
  bool called = false;
  manager->TryLoadUnit("200", [&](const std::string&) { called = true; });
  ASSERT_TRUE(RunUntil([&] { return called; }));
  EXPECT_TRUE(manager->ContainsUnit("200"));
  EXPECT_EQ(BundleCache::instance().networkFetches(), fetched) << "everything came from the kept copies";
}

TEST_F(BundleLoaderTest, ClearingTheCacheDropsTheCopiesAndTheTables) {
  std::vector<TestBundle> bundles{TemplateBundle("units", {"200"})};
  server.Serve(bundles);
  AssetBundleLoader* loader = StartLoader();
  ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded(); }));
  ASSERT_TRUE(BundleCache::instance().IsCached(AssetBundleLoader::URL() + "units", 1));
  EXPECT_TRUE(AssetBundleLoader::ClearCache());
  EXPECT_FALSE(BundleCache::instance().IsCached(AssetBundleLoader::URL() + "units", 1));
  EXPECT_EQ(eng::Prefs::GetString("bundleVersionData", "x"), "");
  EXPECT_EQ(eng::Prefs::GetString("sidToBundleNameDependency", "x"), "");
  loader->Restart();
  ASSERT_TRUE(RunUntil([&] { return loader->BundlesDownloaded() == 1 && loader->InFlight() == 0; }));
  EXPECT_EQ(server.Count("units"), 2);
}

TEST_F(BundleLoaderTest, DamagedStoredTablesAreIgnored) {
  // The record table is valid JSON with bad entries, a path as name and a number where a record
  // belongs; the other table isn't JSON at all. Both forms of damage have to be passed over.
  eng::Prefs::SetString("bundleVersionData", R"({"../x": {"version": "1"}, "ok": 5})");
  eng::Prefs::SetString("sidToBundleNameDependency", "{not json");
  std::vector<TestBundle> bundles{TemplateBundle("units", {"200"})};
  server.Serve(bundles);
  AssetBundleLoader* loader = StartLoader();
  ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded(); }));
  // Only "units" from the manifest is left, and with no usable record its version starts at 1.
  EXPECT_EQ(loader->bundleNamesAndVersion().size(), 1u);
  EXPECT_EQ(loader->bundleNamesAndVersion().find("units")->version, "1");
  EXPECT_TRUE(loader->ContainsInbundles("200"));
}

TEST_F(BundleLoaderTest, BundlePicturesAreRegisteredWithTheTemplates) {
  TestBundle b = TemplateBundle("decor", {"500"});
  eng::gfx::Image red(2, 2);
  red.fill({255, 0, 0, 255});
  // The picture goes through a file because savePng writes to a path; reading it back in binary
  // gives the exact PNG bytes for the asset.
  ASSERT_TRUE(eng::gfx::savePng(red, TempDir() / "red.png"));
  std::ifstream in(TempDir() / "red.png", std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The extra assets have to be added before the bundle is first packed, since packed() keeps its
  // first result. ManifestOf lists neither of them, so they can reach the textures only along with
  // the template's bundle.
  b.assets.push_back({bundle::AssetKind::Picture, "red_dot", png});
  b.assets.push_back({bundle::AssetKind::Atlas, "dots",
                      R"({"image": "red_dot", "sprites": {"dot": {"x": 0, "y": 0, "w": 1, "h": 1}}})"});
  std::vector<TestBundle> bundles{b};
  server.Serve(bundles);
  AssetBundleLoader* loader = StartLoader();
  ASSERT_TRUE(RunUntil([&] { return loader->IsBundlesLoaded(); }));
  bool called = false;
  TemplatesManager::instance()->TryLoadUnit("500", [&](const std::string&) { called = true; });
  ASSERT_TRUE(RunUntil([&] { return called; }));
  auto& textures = eng::ui::Frame::textures();
  EXPECT_FALSE(textures.pictureSprite("red_dot").isPlaceholder());
  EXPECT_TRUE(textures.hasSprite("dots", "dot"));
}

}  // namespace
}  // namespace sky::test
