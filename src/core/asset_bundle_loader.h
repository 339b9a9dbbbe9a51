#pragma once
// Keeps the downloadable content up to date and loads it on demand. At start-up, once the server
// clock has its time, the loader reads the manifest "Dependencies.json" from the bundle server,
// works out a version for every bundle from the manifest's two hashes, stores its tables, starts the
// language table and pre-fetches the template bundles into the download cache, at most 5 at a time.
// Later, when a unit's template is missing, it opens the bundle that holds it and hands all of that
// bundle's templates (and pictures) to the scene's TemplatesManager.
//
// A bundle whose pre-fetch fails, or whose bytes fail the manifest's hash, is marked failed for the
// run: the progress text says so, template requests for it end at once (with an error in the log)
// and the next start tries it again. The start itself goes on with what it has.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class AssetBundle;
class BundleRequest;

// A table keyed by text that keeps the order in which keys were first entered.
template <class V>
class OrderedTable {
 public:
  const V* find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  V* find(std::string_view key) {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // Replaces the value of a known key in place; a new key goes to the end.
  void set(const std::string& key, V value) {
    if (V* v = find(key)) {
      *v = std::move(value);
      return;
    }
    index_.emplace(key, items_.size());
    items_.emplace_back(key, std::move(value));
  }
  void clear() {
    items_.clear();
    index_.clear();
  }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::pair<std::string, V>> items_;
  std::unordered_map<std::string, std::size_t> index_;
};

class AssetBundleLoader : public eng::Component {
  SKY_COMPONENT(AssetBundleLoader)

 public:
  static constexpr int MAX_SIMULTANEOUS_DOWNLOAD_COUNT = 5;
  static constexpr double CHECK_INTERNET_PERIOD = 10;
  static constexpr const char* DEPENDENCIES_FILE_NAME = "Dependencies.json";
  static constexpr const char* kLoaderScene = "PreGameScene";
  // The bundle server's base address (the settings' bundleServerUrl); names follow it directly.
  static std::string URL();

  struct VersionRecord {
    std::string version;  // decimal text of a positive integer
    std::string hashAssetFile;
    std::string hashTypeTree;
    bool operator==(const VersionRecord&) const = default;
  };

  // The loader; made (kept across scene loads) when none exists.
  static AssetBundleLoader* instance();
  // The loader if there is one; creates nothing.
  static AssetBundleLoader* existing();

  // ---- Start-up ----
  // Brings the bundles up to date (manifest, tables, language, pre-fetch).
  eng::Routine Initialize();
  // Stops the loader's routines and starts Initialize again: every resume in the loader scene
  // (the first start included) and the no-internet window's retry there.
  void Restart();
  // The start cannot go on without the server: the no-internet window, whose retry asks for the
  // time again and, in the loader scene, starts Initialize again (which picks the language again).
  void OpenNoInternetWindow();

  bool IsBundlesLoaded() const { return isBundlesLoaded; }
  float DownloadProgress() const { return downloadProgress; }
  // "40% (2/5)"; with failed bundles ", 1 failed" follows.
  std::string DownloadProgressString() const;

  // ---- Unit templates ----
  bool ContainsInbundles(std::string_view unitSid) const;
  // Ends once the templates of the bundle holding SID are in the TemplatesManager, or at once with
  // an error in the log when no bundle holds SID or the bundle failed.
  static eng::Routine AddToTemplatesManager(std::string sid);
  // Forgets which bundles were handed over; called before every scene change that rebuilds the island.
  static void ClearLoadedBundlesList();
  // The settings' clearing of the download cache: every kept copy goes, both stored tables become
  // empty texts and the handed-over list is forgotten. False when the cache folder could not be emptied.
  static bool ClearCache();

  // ---- Other bundles ----
  using BundleCallback = std::function<void(std::shared_ptr<AssetBundle> bundle)>;
  // Opens the named bundle (from the cache or the server) and calls back with it, or with null when
  // it cannot be had (no such bundle in the manifest, download or hash check failed).
  void GetBundle(std::string bundleName, BundleCallback callBack);
  // Reads the text asset named like its bundle into the actions text; nothing in the game starts it.
  void LoadActionsJson(std::string assetName);
  const std::string& GetActionsString() const { return actionsString; }

  // ---- Tables (read by tests and tools) ----
  const OrderedTable<VersionRecord>& bundleNamesAndVersion() const { return bundleNamesAndVersion_; }
  const OrderedTable<std::string>& sidToBundleNameDependency() const { return sidToBundleNameDependency_; }
  const std::vector<std::string>& ignoreBundles() const { return ignoreBundles_; }
  // Absent, false (being opened) or true (handed over).
  const bool* loadedBundle(std::string_view bundleName) const;
  std::size_t InFlight() const { return downloadingProgress.size(); }
  int BundlesDownloaded() const { return bundlesDownloaded; }
  int TotalToFetch() const { return totalToFetch; }
  bool IsBundleFailed(std::string_view bundleName) const;
  const std::set<std::string, std::less<>>& FailedBundles() const { return failedBundles; }

  // ---- Rules ----
  // The record of a bundle seen with hashes H0 and H1, given its stored record (or none).
  static VersionRecord NextVersion(const VersionRecord* stored, const std::string& h0, const std::string& h1);
  static std::string ProgressString(float progress, int done, int total, int failed = 0);
  // Lays a manifest over the tables (steps of the parse). False, logged, when TEXT is no JSON object.
  bool ParseManifest(std::string_view text);

  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  void ReadStoredTables();
  void StoreTables() const;
  eng::Routine PreFetch();
  eng::Routine PreFetchBundle(std::string bundleName);
  eng::Routine ProgressRoutine();
  eng::Routine GetBundleRoutine(std::string bundleName, BundleCallback callBack);
  eng::Routine LoadActionsRoutine(std::string assetName);
  void MarkFailed(const std::string& bundleName, const std::string& error);
  void UpdateProgress();
  std::shared_ptr<BundleRequest> Request(const std::string& bundleName, bool open) const;
  static void HandOver(const AssetBundle& bundle);

  OrderedTable<VersionRecord> bundleNamesAndVersion_;
  OrderedTable<std::string> sidToBundleNameDependency_;
  std::map<std::string, bool, std::less<>> loadedBundles;
  std::vector<std::shared_ptr<BundleRequest>> downloadingProgress;
  std::vector<std::string> ignoreBundles_;
  std::set<std::string, std::less<>> failedBundles;
  int bundlesDownloaded = 0;
  int totalToFetch = 0;
  float downloadProgress = 0;
  bool isBundlesLoaded = false;
  std::string actionsString;
  bool resumed = false;
  std::uint64_t initialization = 0;
};

// Registers the components of the bundles, templates, sprites, texts and sounds for templates.
void RegisterAssetComponents();

}  // namespace sky
