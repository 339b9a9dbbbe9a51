#pragma once
// What the bundle, text and sound tests share: a fresh engine with the server clock taken as known
// and the connection as up, a bundle server in memory (requests can be held and released one by
// one) or the local game server on loopback, and bundles made for the case.
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/asset_bundle_format.h"
#include "engine/net/http.h"
#include "support/engine_fixture.h"

namespace sky {
class AssetBundleLoader;
}

namespace sky {
class UnixTime;
}

namespace sky::test {

// A bundle made for a test, with its manifest entry.
struct TestBundle {
  std::string name;
  std::vector<bundle::Asset> assets;
  bool locale = false;
  std::string bytes;  // packed on first use by the helpers

  const std::string& packed();
};

// A template bundle holding one template per item id.
TestBundle TemplateBundle(const std::string& name, const std::vector<std::string>& sids);
// A language bundle of CODE with the given texts.
TestBundle LanguageBundle(const std::string& code, const std::map<std::string, std::string>& texts);
// The manifest of the bundles, in their order ("hash" from their packed bytes).
std::string ManifestOf(std::vector<TestBundle>& bundles);

// A bundle server in memory behind the cache's transport.
class FakeBundleServer {
 public:
  static constexpr const char* kBase = "http://bundles.test/resources/AssetBundles/Android/Ravive42/";
  struct Pending {
    std::string url;
    eng::net::Progress progress;
    eng::net::Completion done;
  };

  // Installs itself as the cache's transport and points the settings at kBase.
  void Install();
  // Serves these bundles and their manifest.
  void Serve(std::vector<TestBundle> bundles);

  std::map<std::string, std::string> files;  // name -> bytes; a missing name answers 404
  bool hold = false;                          // keep requests pending until Release
  std::vector<Pending> pending;
  std::vector<std::string> requested;  // names asked for, in order

  // Completes the I-th pending request (its bytes, or a failure when the file is gone).
  void Release(std::size_t i);
  void ReleaseAll();
  int Count(const std::string& name) const;

 private:
  void Answer(const std::string& url, const eng::net::Completion& done);
};

class AssetsTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The loader on a fresh object (not in the loader scene, so it waits to be started).
  static AssetBundleLoader* MakeLoader();
  // Game frames, each once the downloads under way have come, until DONE; false after as many frames
  // as a fast machine once stepped in TIMEOUT.
  static bool RunUntil(const std::function<bool()>& done,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Registers and loads an empty scene of that name.
  static void EnterScene(const std::string& name);
  // A clock kept across scene loads that never asks the server; KNOWN is whether it has the time.
  static UnixTime* QuietClock(bool known = true);

  FakeBundleServer server;
};

}  // namespace sky::test
