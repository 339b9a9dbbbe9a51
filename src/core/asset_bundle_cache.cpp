/*
 * Serves bundles from a folder of kept copies and falls back to the network when no usable copy is
 * there. Load first tries the copy on the calling thread; failing that, it starts a download
 * through Get, whose completion checks the bytes, keeps them and finishes the request.
 * checkAndOpen applies the same test to a kept copy being opened and to a download. A request is
 * shared between its caller and the download's callbacks: the error and the bundle sit behind a
 * mutex, and the done flag is set after them.
 */
#include "core/asset_bundle_cache.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/file.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/strings.h"

namespace sky {
namespace {

// The hash check and, for an Open request, the unpacking. Empty on success.
std::string checkAndOpen(const std::string& bytes, const std::string& expected, const std::string& name,
                         BundleCache::Mode mode, std::shared_ptr<AssetBundle>* out) {
  // Sha256Hex gives an empty text when hashing fails, so without this line an empty expected hash
  // would match that failure.
  if (expected.empty()) return "the manifest gives no hash to check the bundle against";
  if (bundle::Sha256Hex(bytes) != expected) return "the bundle fails its hash check";
  std::string why;
  // Unpacking is done for a Fetch request too, so bytes that match their hash but are not a
  // well-formed archive are refused before they are kept.
  auto assets = bundle::Unpack(bytes, &why);
  if (!assets) return "the bundle is damaged: " + why;
  if (mode == BundleCache::Mode::Open) *out = std::make_shared<AssetBundle>(name, std::move(*assets));
  return {};
}

// Keeps BYTES as the copy at PATH (written aside, then renamed, so a reader never sees half a file)
// and drops the other versions of the same address.
void keepCopy(const std::filesystem::path& path, const std::string& bytes, const std::string& name) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // Gives each write in this process its own temporary name, so two downloads of one address and
  // version do not write into the same file.
  static std::atomic<unsigned> serial{0};
  std::filesystem::path tmp = path;
  tmp += ".tmp" + std::to_string(serial.fetch_add(1));
  {
    // The block ends the stream's life, which flushes and closes it, before the rename gives the
    // file its final name.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      eng::log::warning("BundleCache: cannot keep a copy of " + name + " (" + tmp.string() + ")");
      std::filesystem::remove(tmp, ec);
      return;
    }
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    eng::log::warning("BundleCache: cannot keep a copy of " + name + ": " + ec.message());
    std::filesystem::remove(tmp, ec);
    return;
  }
  // Copies are "<key>.<version>"; the key part is the same for every version of an address.
  const std::string file = path.filename().string();
  // The dot belongs to the prefix: for "9f.2" it is "9f.", so "9f.1" goes and "9fa.1" stays.
  const std::string prefix = file.substr(0, file.find('.') + 1);
  for (auto it = std::filesystem::directory_iterator(path.parent_path(), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string other = it->path().filename().string();
    // Any other version goes, a higher one included. Temporary files are passed over because
    // another download may still be writing them.
    if (other != file && other.rfind(prefix, 0) == 0 && other.find(".tmp") == std::string::npos) {
      // A separate error code, so that a copy that cannot be removed does not end the loop through
      // ec.
      std::error_code rm;
      std::filesystem::remove(it->path(), rm);
    }
  }
}

}  // namespace

// ---- AssetBundle ----

AssetBundle::AssetBundle(std::string name, std::vector<bundle::Asset> assets)
    : name_(std::move(name)), assets_(std::move(assets)) {}

// A linear search in archive order. The pointer leads into assets_, so it is good only as long as
// the bundle lives; the same holds for the pointers from All.
const bundle::Asset* AssetBundle::Find(bundle::AssetKind kind, std::string_view assetName) const {
  for (const auto& a : assets_)
    if (a.kind == kind && a.name == assetName) return &a;
  return nullptr;
}

std::vector<const bundle::Asset*> AssetBundle::All(bundle::AssetKind kind) const {
  std::vector<const bundle::Asset*> out;
  for (const auto& a : assets_)
    if (a.kind == kind) out.push_back(&a);
  return out;
}

// ---- BundleRequest ----

std::string BundleRequest::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

// Tests isDone first, so a finished request reports 1 even when it was served from a copy and no
// byte was counted.
float BundleRequest::progress() const {
  if (isDone()) return 1.f;
  const std::uint64_t total = total_.load();
  // Zero until the transport has reported a total, which also keeps the division below from
  // dividing by zero.
  if (total == 0) return 0.f;
  // 50 of 200 bytes give 0.25. The two counters are stored one after the other, so a reader may
  // pair a new received_ with an old total_; the clamp keeps such a moment within 0..1.
  return std::clamp(static_cast<float>(static_cast<double>(received_.load()) / static_cast<double>(total)), 0.f, 1.f);
}

std::shared_ptr<AssetBundle> BundleRequest::bundle() const {
  std::lock_guard lock(mutex_);
  return bundle_;
}

void BundleRequest::finish(std::string error, std::shared_ptr<AssetBundle> bundle) {
  {
    std::lock_guard lock(mutex_);
    error_ = std::move(error);
    bundle_ = std::move(bundle);
  }
  // Set last, with release order: a thread that sees isDone true through its acquire load also
  // sees the error and the bundle written above.
  done_.store(true, std::memory_order_release);
}

// ---- BundleCache ----

BundleCache& BundleCache::instance() { return eng::Lazy<BundleCache>::Get(); }

// The counters have their own shared block so that a download's callback can still count after
// this object is gone.
BundleCache::BundleCache() : folder_(DefaultFolder()), counters_(std::make_shared<Counters>()) {}

BundleCache::~BundleCache() = default;

// A variable that is set but empty counts as unset. With neither of the two, the system's
// temporary folder is the base.
std::filesystem::path BundleCache::DefaultFolder() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".local" / "share";
  else
    base = std::filesystem::temp_directory_path();
  return base / "sky-islands" / "bundle-cache";
}

// Copies under the former folder stay there and are no longer found. A download already started
// still writes to the path worked out when it began.
void BundleCache::setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

// The result is true on every path, even when the folder cannot be made, so a loop that waits for
// it does not hang on a read-only disk.
bool BundleCache::IsReady() {
  std::error_code ec;
  if (std::filesystem::is_directory(folder_, ec)) return true;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    // Reported once per folder; bundles still open from memory.
    static std::string reported;
    if (reported != folder_.string()) {
      reported = folder_.string();
      eng::log::warning("BundleCache: cannot make the folder " + folder_.string() + ": " + ec.message() +
                        "; bundles will not be kept");
    }
  }
  return true;
}

void BundleCache::setFetch(Fetch fetch) { fetch_ = std::move(fetch); }

void BundleCache::Get(const std::string& url, eng::net::Completion done, eng::net::Progress progress) {
  if (fetch_) {
    // An installed transport replaces the HTTP client entirely. Note the order: Fetch takes
    // progress before done, Get takes them the other way round.
    fetch_(url, std::move(progress), std::move(done));
    return;
  }
  eng::net::RequestOptions options;
  options.progress = std::move(progress);
  // Shared because two places may need it: the client's callback, and the line below that answers
  // when the client takes no request.
  auto shared = std::make_shared<eng::net::Completion>(std::move(done));
  const auto id = eng::net::HttpClient::shared().get(
      url, [shared](eng::net::HttpResult r) { (*shared)(std::move(r)); }, std::move(options));
  // An id of 0 is treated as "nothing was started"; without this answer the request would stay
  // undone and its pollers would wait forever.
  if (id == 0) (*shared)(eng::net::HttpResult{false, 0, "the HTTP client is shut down"});
}

std::filesystem::path BundleCache::copyPath(const std::string& url, int version) const {
  // The first 32 hexadecimal digits of the address's hash, a dot and the version, so version 3
  // ends in ".3". The digits hold no dot, which keepCopy relies on when it cuts the prefix.
  return folder_ / (bundle::Sha256Hex(url).substr(0, 32) + "." + std::to_string(version));
}

bool BundleCache::IsCached(const std::string& url, int version) const {
  std::error_code ec;
  // Tells only that a file is there; its content is checked when it is opened.
  return std::filesystem::is_regular_file(copyPath(url, version), ec);
}

std::shared_ptr<BundleRequest> BundleCache::Load(const std::string& url, int version, std::string expectedSha256,
                                                 Mode mode, std::string name) {
  auto request = std::make_shared<BundleRequest>();
  request->url_ = url;
  request->version_ = version;
  // Sha256Hex writes lower-case digits and the comparison is exact, so a manifest with upper-case
  // ones would otherwise fail.
  const std::string expected = eng::ToLower(std::move(expectedSha256));
  const std::filesystem::path path = copyPath(url, version);
  // Called to make the folder; a failure is logged there and does not stop the load.
  IsReady();
  if (mode == Mode::Open) counters_->opens.fetch_add(1);

  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    // For Fetch the presence of the file is enough and it is not read. The request is already done
    // when Load returns, as it is for a copy opened below.
    if (mode == Mode::Fetch) {
      request->finish({}, nullptr);
      return request;
    }
    if (auto bytes = eng::ReadFile(path)) {
      std::shared_ptr<AssetBundle> opened;
      std::string error = checkAndOpen(*bytes, expected, name, mode, &opened);
      if (error.empty()) {
        request->finish({}, std::move(opened));
        return request;
      }
      eng::log::warning("BundleCache: the kept copy of " + name + " is refused (" + error + "); downloading it again");
    }
    // Reached when the copy could not be read or was refused. It goes before the download starts,
    // so if that fails too, no copy of this version is left.
    std::filesystem::remove(path, ec);
  }

  // Set before Get, since the completion can run inside that call, for example when the client is
  // shut down.
  request->downloaded_ = true;
  auto counters = counters_;
  counters->started.fetch_add(1);
  const int now = counters->inFlight.fetch_add(1) + 1;
  // Raises peak to now unless another thread has raised it as far. With peak 3 and now 5 it stores
  // 5; if the exchange fails, peak is reloaded and compared again.
  for (int peak = counters->peak.load(); now > peak && !counters->peak.compare_exchange_weak(peak, now);) {
  }

  // The callbacks hold the request, the counters and the path, not this object, so a caller may
  // drop its request or the cache may go while the download runs.
  Get(
      url,
      [request, counters, expected, mode, name, path](eng::net::HttpResult result) {
        counters->inFlight.fetch_sub(1);
        if (!result.ok) {
          request->finish("download of " + name + " failed: " + result.text, nullptr);
          return;
        }
        std::shared_ptr<AssetBundle> opened;
        std::string error = checkAndOpen(result.text, expected, name, mode, &opened);
        if (!error.empty()) {
          request->finish(name + ": " + error, nullptr);
          return;
        }
        // Kept before the request is finished, so whoever sees isDone finds the copy in place if
        // it could be written. A failed write is only logged; the request still succeeds.
        keepCopy(path, result.text, name);
        request->finish({}, std::move(opened));
      },
      [request](std::uint64_t received, std::uint64_t total) {
        request->received_ = received;
        request->total_ = total;
      });
  return request;
}

bool BundleCache::Clear() {
  // A copy being written cannot go: the cache refuses while a download is on the wire.
  if (inFlight() > 0) {
    eng::log::warning("BundleCache: " + std::to_string(inFlight()) + " downloads in flight; not cleared");
    return false;
  }
  std::error_code ec;
  // A folder that does not exist counts as cleared.
  if (!std::filesystem::exists(folder_, ec)) return true;
  bool ok = true;
  for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    // One error code per entry: an entry that will not go is remembered in ok and the rest are
    // still removed. Everything in the folder goes, leftover temporary files included.
    std::error_code rm;
    std::filesystem::remove_all(it->path(), rm);
    if (rm) ok = false;
  }
  if (ec || !ok) eng::log::error("BundleCache: cannot empty " + folder_.string());
  return !ec && ok;
}

}  // namespace sky
