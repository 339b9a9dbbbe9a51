#pragma once
// The download cache of bundles, keyed by address and version: a bundle is downloaded only when the
// cache holds no copy of that version, checked against the SHA-256 the manifest gives before it is
// kept or opened, and stored in a folder under the user's data folder. Copies are files named after
// a hash of their address, so no name from outside data ever becomes part of a path.
//
// Requests are polled from the main thread (isDone, progress); downloads, the hash check and the
// writing of the file run on the HTTP layer's worker threads.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/asset_bundle_format.h"
#include "engine/net/http.h"

namespace sky {

// An opened bundle: its assets by kind and name.
class AssetBundle {
 public:
  AssetBundle(std::string name, std::vector<bundle::Asset> assets);
  const std::string& name() const { return name_; }
  const bundle::Asset* Find(bundle::AssetKind kind, std::string_view assetName) const;
  std::vector<const bundle::Asset*> All(bundle::AssetKind kind) const;
  const std::vector<bundle::Asset>& assets() const { return assets_; }

 private:
  std::string name_;
  std::vector<bundle::Asset> assets_;
};

// One request to the cache.
class BundleRequest {
 public:
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  // Empty unless the request failed; read once isDone.
  std::string error() const;
  // 0..1: the part downloaded so far (1 once done).
  float progress() const;
  // The opened bundle of an Open request that succeeded.
  std::shared_ptr<AssetBundle> bundle() const;
  // Whether the bundle came over the network rather than from a kept copy.
  bool downloaded() const { return downloaded_.load(); }
  const std::string& url() const { return url_; }
  int version() const { return version_; }

 private:
  friend class BundleCache;
  void finish(std::string error, std::shared_ptr<AssetBundle> bundle);

  std::string url_;
  int version_ = 0;
  mutable std::mutex mutex_;
  std::string error_;
  std::shared_ptr<AssetBundle> bundle_;
  std::atomic<std::uint64_t> received_{0};
  std::atomic<std::uint64_t> total_{0};
  std::atomic<bool> downloaded_{false};
  std::atomic<bool> done_{false};
};

class BundleCache {
 public:
  // A plain GET: the HTTP layer unless a test installs its own.
  using Fetch = std::function<void(const std::string& url, eng::net::Progress progress, eng::net::Completion done)>;
  enum class Mode {
    Fetch,  // make sure the cache holds the version; nothing is opened
    Open,   // the same, then open the bundle
  };

  // The cache of the run, made on first use (and again after an engine reset).
  static BundleCache& instance();
  BundleCache();
  ~BundleCache();

  // $XDG_DATA_HOME (or ~/.local/share) + "/sky-islands/bundle-cache".
  static std::filesystem::path DefaultFolder();
  const std::filesystem::path& folder() const { return folder_; }
  void setFolder(std::filesystem::path folder);
  // The folder exists or could be made. Without it bundles still open, but nothing is kept.
  bool IsReady();

  void setFetch(Fetch fetch);
  // A plain download through the installed transport (the manifest is not cached).
  void Get(const std::string& url, eng::net::Completion done, eng::net::Progress progress = {});

  // The bundle at URL in VERSION (1 or more). EXPECTEDSHA256 ("hash"[0]) is checked against the
  // downloaded bytes and against a kept copy before it is opened; a copy that fails is dropped and
  // downloaded again. NAME is used for the opened bundle and in log lines only.
  std::shared_ptr<BundleRequest> Load(const std::string& url, int version, std::string expectedSha256, Mode mode,
                                      std::string name);
  bool IsCached(const std::string& url, int version) const;
  // Forgets every kept copy. False (and nothing removed) while a download is in flight, and when
  // the folder could not be emptied.
  bool Clear();

  // Downloads started in this run, and the most that were on the wire at once.
  int networkFetches() const { return counters_->started.load(); }
  int peakInFlight() const { return counters_->peak.load(); }
  int inFlight() const { return counters_->inFlight.load(); }
  // Open requests made in this run (whether served from a copy or downloaded).
  int opens() const { return counters_->opens.load(); }

 private:
  struct Counters {
    std::atomic<int> started{0};
    std::atomic<int> inFlight{0};
    std::atomic<int> peak{0};
    std::atomic<int> opens{0};
  };
  std::filesystem::path copyPath(const std::string& url, int version) const;

  std::filesystem::path folder_;
  Fetch fetch_;
  std::shared_ptr<Counters> counters_;
};

}  // namespace sky
