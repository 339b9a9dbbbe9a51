/*
 * Makes bundles with a matching manifest and answers the bundle cache's downloads from memory.
 * Serve writes the manifest and the files from the same packed bytes, so a served bundle passes
 * its hash check until a test swaps the bytes. A request is recorded by name, then either answered
 * inside the call or, with hold set, parked until released. The fixture resets settings, clock and
 * texts before a test and steps frames until a condition holds; Install has to follow that reset,
 * as it keeps the server address in the settings.
 */
#include "assets_fixture.h"
#include "support/game_clock.h"

#include <boost/json.hpp>

#include <thread>

#include "core/asset_bundle_cache.h"
#include "core/asset_bundle_loader.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/unix_time.h"
#include "engine/singleton.h"
#include "engine/json.h"

namespace sky::test {

// Packs once and keeps the result, so assets added after the first call don't reach the bytes or
// the file hash.
const std::string& TestBundle::packed() {
  if (bytes.empty()) bytes = bundle::Pack(assets);
  return bytes;
}

TestBundle TemplateBundle(const std::string& name, const std::vector<std::string>& sids) {
  TestBundle b{name, {}, false, {}};
  for (const std::string& sid : sids)
    b.assets.push_back({bundle::AssetKind::Template, sid, R"({"name": ")" + sid + R"(", "children": [{"name": "View"}]})"});
  return b;
}

TestBundle LanguageBundle(const std::string& code, const std::map<std::string, std::string>& texts) {
  boost::json::object table;
  for (const auto& [k, v] : texts) table[k] = v;
  return TestBundle{code, {{bundle::AssetKind::Language, code, boost::json::serialize(table)}}, true, {}};
}

std::string ManifestOf(std::vector<TestBundle>& bundles) {
  boost::json::object manifest;
  for (TestBundle& b : bundles) {
    boost::json::array names;
    // Pictures, atlases and plain texts stay out of assetNames but still count in both hashes.
    for (const auto& a : b.assets)
      if (a.kind == bundle::AssetKind::Template || a.kind == bundle::AssetKind::Language) names.emplace_back(a.name);
    boost::json::object entry;
    entry["assetNames"] = std::move(names);
    entry["hash"] = boost::json::array{boost::json::value(bundle::Sha256Hex(b.packed())),
                                       boost::json::value(bundle::ListHash(b.assets))};
    if (b.locale) entry["type"] = "Locale";
    manifest[b.name] = std::move(entry);
  }
  return boost::json::serialize(manifest);
}

// ---- FakeBundleServer ----

void FakeBundleServer::Install() {
  GameSettings s = GameSettings::Get();
  s.bundleServerUrl = kBase;
  GameSettings::Set(s);
  // The cache holds a function bound to this object, so the server has to outlive the downloads.
  BundleCache::instance().setFetch(
      [this](const std::string& url, eng::net::Progress progress, eng::net::Completion done) {
        requested.push_back(url.substr(std::string(kBase).size()));
        if (hold) {
          pending.push_back({url, std::move(progress), std::move(done)});
          return;
        }
        Answer(url, done);
      });
}

void FakeBundleServer::Serve(std::vector<TestBundle> bundles) {
  files.clear();
  files[bundle::kManifestName] = ManifestOf(bundles);
  for (TestBundle& b : bundles) files[b.name] = b.packed();
}

void FakeBundleServer::Answer(const std::string& url, const eng::net::Completion& done) {
  auto it = files.find(url.substr(std::string(kBase).size()));
  if (it == files.end()) {
    done({false, 404, "HTTP 404"});
    return;
  }
  done({true, 200, it->second});
}

void FakeBundleServer::Release(std::size_t i) {
  // Taken out of the list before the answer, because the completion can start another request that
  // is pushed onto the same list.
  Pending p = std::move(pending.at(i));
  pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
  Answer(p.url, p.done);
}

void FakeBundleServer::ReleaseAll() {
  while (!pending.empty()) Release(0);
}

int FakeBundleServer::Count(const std::string& name) const {
  return static_cast<int>(std::count(requested.begin(), requested.end(), name));
}

// ---- AssetsTest ----

void AssetsTest::SetUp() {
  EngineTest::SetUp();
  GameSettings::ResetToDefaults();
  QuietClock();
  NetworkManager::SetQuickCheckOverride([] { return true; });
  Lang::Clear();
}

void AssetsTest::TearDown() {
  NetworkManager::SetQuickCheckOverride({});
  EngineTest::TearDown();
  GameSettings::ResetToDefaults();
}

AssetBundleLoader* AssetsTest::MakeLoader() {
  return eng::GameObject::Create("AssetBundleLoader")->AddComponent<AssetBundleLoader>();
}

bool AssetsTest::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  // As many frames as a fast machine once stepped in TIMEOUT, each once the downloads under way came.
  const long long frames = timeout.count() * 3;
  // The condition is tested before the first frame and once more after the last.
  for (long long i = 0; !done(); ++i) {
    if (i >= frames || !AwaitReplies()) return false;
    eng::Engine::Step(1.0 / 60);
  }
  return true;
}

UnixTime* AssetsTest::QuietClock(bool known) {
  UnixTime* clock = eng::SceneInstance<UnixTime>::Get();
  if (!clock) {
    // Asleep, so it never starts its requests.
    auto* go = eng::GameObject::Create("UnixTime");
    go->SetActive(false);
    go->DontDestroyOnLoad();
    clock = go->AddComponent<UnixTime>();
    // Registered by hand, so a later call finds this clock and changes only its flag.
    eng::SceneInstance<UnixTime>::Set(clock);
  }
  clock->SetTimeGet(known);
  return clock;
}

void AssetsTest::EnterScene(const std::string& name) {
  // A scene that is registered already keeps its own setup.
  if (!eng::SceneManager::IsRegistered(name)) eng::SceneManager::Register(name, [](eng::Scene&) {});
  eng::SceneManager::LoadScene(name);
  eng::Engine::Step(1.0 / 60);
}

}  // namespace sky::test
