/*
 * Keeps the tables that tell which bundle holds an asset and which version of it is current, and
 * turns opened bundles into pictures, atlases and templates. Initialize reads the stored tables,
 * merges the manifest into them and ends in PreFetch, which fills the cache without opening
 * anything. Later AddToTemplatesManager, GetBundle and LoadActionsJson open bundles on demand
 * through Request. The routines interleave at each co_await, so a pointer into a table must not be
 * carried across one. loadedBundles and failedBundles are how AddToTemplatesManager calls learn
 * from each other how a load stands.
 */
#include "core/asset_bundle_loader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <boost/json.hpp>
#include <climits>

#include "core/asset_bundle_cache.h"
#include "core/lang.h"
#include "core/language_window.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/sound_manager.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/engine.h"
#include "engine/gfx/image.h"
#include "engine/gfx/textures.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "engine/time.h"
#include "engine/ui/frame.h"

namespace sky {
namespace json = boost::json;
using bundle::AssetKind;

namespace {

constexpr const char* kVersionKey = "bundleVersionData";
constexpr const char* kSidKey = "sidToBundleNameDependency";
// Pictures beyond this size in either direction are refused rather than allocated.
constexpr int kMaxPictureSide = 8192;

// A positive version from its stored text; 0 when the text is not one.
int versionNumber(std::string_view text) {
  auto v = eng::json::parseInt64(text);
  // INT_MAX itself is refused so that NextVersion can add 1: the highest accepted value,
  // 2147483646, becomes 2147483647 and still fits an int.
  if (!v || *v < 1 || *v >= INT_MAX) return 0;
  return static_cast<int>(*v);
}

std::optional<eng::gfx::Image> decodePicture(const std::string& bytes, const std::string& name) {
  // The stream only borrows the bytes, so they must outlive the load. The cast to int holds
  // because Unpack refuses archives above 256 MiB.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes IMG_Load_RW close the stream, also when decoding fails, so there is nothing to
  // free on that path.
  SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!loaded) {
    eng::log::warning("AssetBundleLoader: the picture " + eng::log::cut(name) + " could not be read (" +
                      IMG_GetError() + ")");
    return std::nullopt;
  }
  if (loaded->w > kMaxPictureSide || loaded->h > kMaxPictureSide) {
    SDL_FreeSurface(loaded);
    eng::log::warning("AssetBundleLoader: the picture " + eng::log::cut(name) + " is too large");
    return std::nullopt;
  }
  // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, which the
  // src[0] to src[3] below depend on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return std::nullopt;
  eng::gfx::Image img(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Each row starts from its own offset because pitch, the bytes per row, may be larger than
    // four times the width.
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    std::uint32_t* dst = img.row(y);
    for (int x = 0; x < rgba->w; ++x, src += 4)
      dst[x] = eng::gfx::Image::pack(eng::gfx::Image::premultiply({src[0], src[1], src[2], src[3]}));
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return img;
}

// A missing member counts as 0, so a sprite described without "x" starts at the left edge.
int intMember(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v ? eng::json::asInt(*v) : 0;
}

// The engine's atlas JSON over a picture of the same bundle.
void installAtlas(const bundle::Asset& atlas, const std::map<std::string, eng::gfx::TextureId>& pictures) {
  auto doc = eng::json::parse(atlas.bytes);
  // Each step yields null when the one before it did, so the single test below covers broken JSON,
  // a wrong type and a missing member alike.
  const json::object* obj = doc ? doc->if_object() : nullptr;
  const json::value* image = obj ? obj->if_contains("image") : nullptr;
  const json::value* sprites = obj ? obj->if_contains("sprites") : nullptr;
  if (!image || !image->is_string() || !sprites || !sprites->is_object()) {
    eng::log::warning("AssetBundleLoader: the atlas " + eng::log::cut(atlas.name) + " is not an atlas description");
    return;
  }
  // Only pictures decoded from this same bundle are in the map. One that failed to decode is
  // absent as well and ends in the warning below.
  auto pic = pictures.find(std::string(image->as_string()));
  if (pic == pictures.end()) {
    eng::log::warning("AssetBundleLoader: the atlas " + eng::log::cut(atlas.name) +
                      " names a picture its bundle lacks");
    return;
  }
  std::vector<eng::gfx::AtlasSprite> list;
  for (const auto& s : sprites->as_object()) {
    const json::object* r = s.value().if_object();
    // An entry that is not an object is left out; the atlas keeps its other sprites.
    if (!r) continue;
    eng::gfx::AtlasSprite sprite;
    sprite.name = std::string(s.key());
    sprite.rect = {intMember(*r, "x"), intMember(*r, "y"), intMember(*r, "w"), intMember(*r, "h")};
    // Taken only as a list of exactly four numbers' places; with any other shape the sprite keeps
    // its default border.
    if (const json::value* b = r->if_contains("border"); b && b->is_array() && b->as_array().size() == 4) {
      const auto& a = b->as_array();
      sprite.border = {eng::json::asInt(a[0]), eng::json::asInt(a[1]), eng::json::asInt(a[2]), eng::json::asInt(a[3])};
    }
    list.push_back(std::move(sprite));
  }
  eng::ui::Frame::textures().addAtlas(atlas.name, pic->second, std::move(list));
}

// Cut to 80 bytes so that a huge manifest value cannot flood the log.
std::string describe(const json::value& v) { return eng::json::serialize(v).substr(0, 80); }

}  // namespace

// ---- Set-up ----

std::string AssetBundleLoader::URL() { return GameSettings::Get().bundleServerUrl; }

AssetBundleLoader* AssetBundleLoader::instance() {
  return eng::SceneInstance<AssetBundleLoader>::GetOrCreate("AssetBundleLoader", true);
}

// Can be null. Used where a loader should not be created just to be told something, as in
// ClearLoadedBundlesList.
AssetBundleLoader* AssetBundleLoader::existing() { return eng::SceneInstance<AssetBundleLoader>::Get(); }

void AssetBundleLoader::Start() {
  gameObject()->DontDestroyOnLoad();
  // The platform reports a resume at the first start; the engine does not, so the first frame
  // stands in for it unless a resume has already come.
  if (!resumed) OnApplicationPause(false);
}

void AssetBundleLoader::OnApplicationPause(bool paused) {
  if (paused) return;
  resumed = true;
  // A resume in any other scene leaves the tables and the running loads alone.
  if (eng::SceneManager::ActiveSceneName() == kLoaderScene) Restart();
}

void AssetBundleLoader::Restart() {
  // Stops the routines of the former run first; otherwise an old PreFetch would go on changing the
  // counters that the new Initialize resets.
  StopAllCoroutines();
  StartCoroutine(Initialize(), "Initialize");
}

void AssetBundleLoader::OpenNoInternetWindow() {
  if (UnixTime* clock = UnixTime::instance(); clock->noInternetWindow) {
    // The callback captures nothing and looks up the loader and the clock when it runs, because
    // the window may stay open across a scene change. It restarts the loader only if the loader
    // scene is still the active one.
    clock->noInternetWindow->Open([] {
      if (eng::SceneManager::ActiveSceneName() == kLoaderScene) instance()->Restart();
      return UnixTime::instance()->CheckServerTimeWebRequest();
    });
  } else {
    eng::log::error("AssetBundleLoader: no no-internet window in this scene");
  }
}

// ---- Tables ----

AssetBundleLoader::VersionRecord AssetBundleLoader::NextVersion(const VersionRecord* stored, const std::string& h0,
                                                                const std::string& h1) {
  // The version is part of the cache's file name, so raising it is what makes the cache download
  // again. No record gives "1"; equal hashes keep the record and so the copy; a change in either
  // hash turns "4" into "5". A stored version that is not a number counts as 0 and becomes "1".
  if (!stored) return {"1", h0, h1};
  if (stored->hashAssetFile == h0 && stored->hashTypeTree == h1) return *stored;
  return {std::to_string(versionNumber(stored->version) + 1), h0, h1};
}

// Fills the tables from the preferences, adding to what they hold; Initialize clears them first. A
// bad record is skipped alone, and text that is not an object costs only its own table.
void AssetBundleLoader::ReadStoredTables() {
  const std::string versions = eng::Prefs::GetString(kVersionKey);
  if (!versions.empty()) {
    auto doc = eng::json::parseOrLog(versions, kVersionKey);
    if (doc && doc->is_object()) {
      for (const auto& m : doc->as_object()) {
        const json::object* r = m.value().if_object();
        const std::string name(m.key());
        // Stored names pass the same test as manifest names, since Request later appends them to
        // the server's address.
        if (!bundle::IsPlainName(name) || !r) {
          eng::log::warning("AssetBundleLoader: a stored version record is skipped: " + eng::log::cut(name));
          continue;
        }
        bundleNamesAndVersion_.set(name, {eng::json::getString(m.value(), "version"),
                                          eng::json::getString(m.value(), "hashAssetFile"),
                                          eng::json::getString(m.value(), "hashTypeTree")});
      }
    } else if (doc) {
      eng::log::warning("AssetBundleLoader: the stored bundleVersionData is not an object; it is ignored");
    }
  }
  const std::string sids = eng::Prefs::GetString(kSidKey);
  if (!sids.empty()) {
    auto doc = eng::json::parseOrLog(sids, kSidKey);
    if (doc && doc->is_object()) {
      for (const auto& m : doc->as_object()) {
        const std::string asset(m.key());
        // The type test comes first because as_string may only be used on a string.
        if (!m.value().is_string() || !bundle::IsPlainName(asset) || !bundle::IsPlainName(m.value().as_string())) {
          eng::log::warning("AssetBundleLoader: a stored asset entry is skipped: " + eng::log::cut(asset));
          continue;
        }
        sidToBundleNameDependency_.set(asset, std::string(m.value().as_string()));
      }
    } else if (doc) {
      eng::log::warning("AssetBundleLoader: the stored sidToBundleNameDependency is not an object; it is ignored");
    }
  }
}

// Writes both tables whole, replacing the stored texts. The member names must stay the same as
// those ReadStoredTables looks for.
void AssetBundleLoader::StoreTables() const {
  json::object versions;
  for (const auto& [name, r] : bundleNamesAndVersion_) {
    json::object rec;
    rec["version"] = r.version;
    rec["hashAssetFile"] = r.hashAssetFile;
    rec["hashTypeTree"] = r.hashTypeTree;
    versions[name] = std::move(rec);
  }
  json::object sids;
  for (const auto& [asset, name] : sidToBundleNameDependency_) sids[asset] = name;
  eng::Prefs::SetString(kVersionKey, eng::json::serialize(versions));
  eng::Prefs::SetString(kSidKey, eng::json::serialize(sids));
}

// Works on top of the tables ReadStoredTables has filled, since NextVersion needs the old hashes
// to compare with. Returns false only when the text as a whole is not a JSON object, and then no
// table has been touched; a bad entry is logged and skipped alone.
bool AssetBundleLoader::ParseManifest(std::string_view text) {
  auto doc = eng::json::parseOrLog(text, DEPENDENCIES_FILE_NAME);
  if (!doc) return false;
  if (!doc->is_object()) {
    eng::log::error("AssetBundleLoader: Dependencies.json is not a JSON object");
    return false;
  }
  for (const auto& entry : doc->as_object()) {
    const std::string name(entry.key());
    // Names become cache keys and asset keys; anything but a plain name is refused outright.
    if (!bundle::IsPlainName(name)) {
      eng::log::error("AssetBundleLoader: the manifest's bundle name '" + describe(json::value(name)) +
                      "' is not a plain name; refused");
      continue;
    }
    const json::object* e = entry.value().if_object();
    const json::value* hash = e ? e->if_contains("hash") : nullptr;
    const json::array* h = hash ? hash->if_array() : nullptr;
    // Two strings are required; further elements of the list are ignored.
    if (!h || h->size() < 2 || !(*h)[0].is_string() || !(*h)[1].is_string()) {
      eng::log::error("AssetBundleLoader: the manifest entry of " + eng::log::cut(name) +
                      " has no two hashes; skipped");
      continue;
    }
    // Bundles of type "Locale" go on the list that PreFetch passes over. Initialize does not clear
    // that list, so the search keeps a restart from adding a name twice.
    if (const json::value* type = e->if_contains("type"); type && type->is_string() && type->as_string() == "Locale") {
      if (std::find(ignoreBundles_.begin(), ignoreBundles_.end(), name) == ignoreBundles_.end())
        ignoreBundles_.push_back(name);
    }
    if (const json::value* names = e->if_contains("assetNames"); names && names->is_array()) {
      for (const auto& a : names->as_array()) {
        if (!a.is_string() || !bundle::IsPlainName(a.as_string())) {
          eng::log::error("AssetBundleLoader: the bundle " + eng::log::cut(name) +
                          " lists an asset name that is not a plain name (" + describe(a) + "); skipped");
          continue;
        }
        sidToBundleNameDependency_.set(std::string(a.as_string()), name);
      }
    }
    const std::string h0((*h)[0].as_string());
    const std::string h1((*h)[1].as_string());
    // NextVersion returns its record by value, so the pointer from find is done with before set
    // changes the table.
    bundleNamesAndVersion_.set(name, NextVersion(bundleNamesAndVersion_.find(name), h0, h1));
  }
  return true;
}

// ---- Initialisation and pre-fetch ----

eng::Routine AssetBundleLoader::Initialize() {
  // Numbers this run; after the wait for the manifest the number shows whether a newer run has
  // begun.
  const std::uint64_t run = ++initialization;
  loadedBundles.clear();
  bundleNamesAndVersion_.clear();
  sidToBundleNameDependency_.clear();
  downloadingProgress.clear();
  failedBundles.clear();
  bundlesDownloaded = 0;

  while (!UnixTime::instance()->IsTimeGet())
    co_await eng::NextFrame();

  // Comes after the clearing and before the manifest: it gives the merge its old hashes and a
  // failed download something to go on with.
  ReadStoredTables();

  struct Reply {
    std::atomic<bool> done{false};
    eng::net::HttpResult result;
  };
  // Shared with the completion, which may come after this routine has been stopped and then still
  // needs a place to write to.
  auto reply = std::make_shared<Reply>();
  const std::string url = URL() + DEPENDENCIES_FILE_NAME;
  BundleCache::instance().Get(url, [reply](eng::net::HttpResult r) {
    reply->result = std::move(r);
    // Stored after the result with release order, so the acquire load in the loop below makes the
    // whole result visible to this routine.
    reply->done.store(true, std::memory_order_release);
  });
  while (!reply->done.load(std::memory_order_acquire)) co_await eng::NextFrame();
  // A newer run has cleared and refilled the tables meanwhile; going on would mix an old manifest
  // into them.
  if (run != initialization) co_return;

  if (!reply->result.ok && bundleNamesAndVersion_.empty()) {
    // A first start has nothing to go on with: not even a language table.
    eng::log::error("AssetBundleLoader: the manifest " + eng::log::cut(url) + " could not be downloaded (" +
                    eng::log::cut(reply->result.text) + ") and no tables are stored");
    // Ends here without PreFetch. The next try comes from the window's callback or from a resume,
    // both through Restart.
    OpenNoInternetWindow();
    co_return;
  }
  if (!reply->result.ok) {
    // The kept tables still name what the cache holds, so the game can start with that.
    eng::log::error("AssetBundleLoader: the manifest " + eng::log::cut(url) + " could not be downloaded (" +
                    eng::log::cut(reply->result.text) + "); going on with the stored tables");
    Lang::PickLanguage();
  } else if (ParseManifest(reply->result.text)) {
    Lang::PickLanguage();
    // Stored only after a manifest was parsed, so a failed download or a broken reply leaves the
    // stored tables as they were.
    StoreTables();
  } else {
    // ParseManifest gives false before it changes anything, so the tables still hold exactly what
    // ReadStoredTables put there.
    eng::log::error("AssetBundleLoader: going on with the stored tables");
    Lang::PickLanguage();
  }
  co_await PreFetch();
}

eng::Routine AssetBundleLoader::PreFetch() {
  // Counts every bundle in the table, those on the ignore list included, which is why they are
  // counted as done below.
  totalToFetch = static_cast<int>(bundleNamesAndVersion_.size());
  StartCoroutine(ProgressRoutine(), "ProgressRoutine");
  // Names are copied out so that no iterator into the table is held across the waits in the loop.
  std::vector<std::string> names;
  for (const auto& [name, record] : bundleNamesAndVersion_) names.push_back(name);
  for (const std::string& name : names) {
    while (static_cast<int>(downloadingProgress.size()) >= MAX_SIMULTANEOUS_DOWNLOAD_COUNT) co_await eng::NextFrame();
    if (std::find(ignoreBundles_.begin(), ignoreBundles_.end(), name) != ignoreBundles_.end()) {
      // Counted as done without a request. With 10 bundles of which 2 are ignored, 2 + 8 reaches
      // 10 and the progress can get to 1.
      ++bundlesDownloaded;
      continue;
    }
    StartCoroutine(PreFetchBundle(name), "PreFetchBundle");
  }
  while (!downloadingProgress.empty()) co_await eng::NextFrame();
  // One last update by hand: ProgressRoutine stops once isBundlesLoaded is set and might otherwise
  // leave the value of an earlier frame.
  UpdateProgress();
  isBundlesLoaded = true;
}

// Fetches one bundle into the cache and keeps its request in downloadingProgress meanwhile;
// PreFetch measures the number of running downloads, and its own end, by that list. The name is
// taken by value because the routine outlives the call that starts it.
eng::Routine AssetBundleLoader::PreFetchBundle(std::string bundleName) {
  std::shared_ptr<BundleRequest> request = Request(bundleName, false);
  if (!request) {
    // A bundle without a record still counts as done, or the total would not be reached.
    ++bundlesDownloaded;
    co_return;
  }
  downloadingProgress.push_back(request);
  double noted = eng::Time::timeSinceLevelLoad();
  while (true) {
    if (request->isDone()) {
      // Removal and counting happen with no wait between them, so UpdateProgress does not see the
      // bundle both in the list and in the count, or in neither.
      std::erase(downloadingProgress, request);
      // A failed bundle is counted as done as well, so one failure does not hold up the start;
      // failedBundles keeps it apart for the progress text.
      if (const std::string error = request->error(); !error.empty()) MarkFailed(bundleName, error);
      ++bundlesDownloaded;
      co_return;
    }
    // While the request is pending, the connection is tested once per CHECK_INTERNET_PERIOD. The
    // download itself is neither stopped nor started again here.
    if (eng::Time::timeSinceLevelLoad() - noted > CHECK_INTERNET_PERIOD) {
      if (!NetworkManager::checkInternetQuick()) OpenNoInternetWindow();
      noted = eng::Time::timeSinceLevelLoad();
    }
    co_await eng::NextFrame();
  }
}

void AssetBundleLoader::UpdateProgress() {
  // With no bundles there is nothing to wait for: the progress is full, and the division below is
  // avoided.
  if (totalToFetch <= 0) {
    downloadProgress = 1.f;
    return;
  }
  float sum = 0;
  for (const auto& r : downloadingProgress) sum += r->progress();
  // Each bundle weighs the same whatever its size. With 4 in total, 1 done and two running at 0.5
  // and 0.25, this gives (0.75 + 1) / 4 = 0.4375.
  downloadProgress = (sum + static_cast<float>(bundlesDownloaded)) / static_cast<float>(totalToFetch);
}

eng::Routine AssetBundleLoader::ProgressRoutine() {
  while (!isBundlesLoaded) {
    UpdateProgress();
    co_await eng::NextFrame();
  }
}

std::string AssetBundleLoader::ProgressString(float progress, int done, int total, int failed) {
  // The cast cuts off rather than rounds: 0.4375 with 1 of 4 done reads "43% (1/4)", so 100% does
  // not show before the value reaches 1.
  std::string text = std::to_string(static_cast<int>(progress * 100.0f)) + "% (" + std::to_string(done) + "/" +
                     std::to_string(total) + ")";
  if (failed > 0) text += ", " + std::to_string(failed) + " failed";
  return text;
}

std::string AssetBundleLoader::DownloadProgressString() const {
  return ProgressString(downloadProgress, bundlesDownloaded, totalToFetch, static_cast<int>(failedBundles.size()));
}

// The mark makes AddToTemplatesManager give up on the bundle at once until Initialize empties the
// set. GetBundleRoutine sets the mark but does not look at it before trying.
void AssetBundleLoader::MarkFailed(const std::string& bundleName, const std::string& error) {
  failedBundles.insert(bundleName);
  eng::log::error("AssetBundleLoader: the bundle " + eng::log::cut(bundleName) + " failed: " + eng::log::cut(error));
}

bool AssetBundleLoader::IsBundleFailed(std::string_view bundleName) const {
  return failedBundles.find(bundleName) != failedBundles.end();
}

std::shared_ptr<BundleRequest> AssetBundleLoader::Request(const std::string& bundleName, bool open) const {
  const VersionRecord* record = bundleNamesAndVersion_.find(bundleName);
  // Null means only that the tables do not know the bundle. A failed load still gives a request,
  // with its error set.
  if (!record) return nullptr;
  int version = versionNumber(record->version);
  // An unreadable stored version is taken as 1, the number NextVersion would give it too.
  if (version == 0) version = 1;
  return BundleCache::instance().Load(URL() + bundleName, version, record->hashAssetFile,
                                      open ? BundleCache::Mode::Open : BundleCache::Mode::Fetch, bundleName);
}

// ---- Templates ----

bool AssetBundleLoader::ContainsInbundles(std::string_view unitSid) const {
  return sidToBundleNameDependency_.contains(unitSid);
}

// Three answers: null when the bundle was not asked for or its entry was erased, false while it is
// being opened, true once it is through. The pointer leads into the map, so it is read at once and
// not kept across a co_await.
const bool* AssetBundleLoader::loadedBundle(std::string_view bundleName) const {
  auto it = loadedBundles.find(bundleName);
  return it == loadedBundles.end() ? nullptr : &it->second;
}

void AssetBundleLoader::ClearLoadedBundlesList() {
  if (AssetBundleLoader* loader = existing()) loader->loadedBundles.clear();
}

bool AssetBundleLoader::ClearCache() {
  // Refused while downloads are in flight. The stored tables are overwritten either way, and the
  // result speaks only of the files.
  const bool cleared = BundleCache::instance().Clear();
  eng::Prefs::SetString(kVersionKey, "");
  eng::Prefs::SetString(kSidKey, "");
  ClearLoadedBundlesList();
  return cleared;
}

void AssetBundleLoader::HandOver(const AssetBundle& bundle) {
  // Pictures first: templates and atlases refer to them by name.
  std::map<std::string, eng::gfx::TextureId> pictures;
  for (const bundle::Asset* p : bundle.All(AssetKind::Picture)) {
    // A picture that cannot be decoded is left out and the rest of the bundle is still handed
    // over.
    if (auto img = decodePicture(p->bytes, p->name))
      pictures[p->name] = eng::ui::Frame::textures().add(p->name, std::move(*img));
  }
  for (const bundle::Asset* a : bundle.All(AssetKind::Atlas)) installAtlas(*a, pictures);

  TemplatesManager* manager = TemplatesManager::instance();
  for (const bundle::Asset* t : bundle.All(AssetKind::Template)) {
    auto doc = eng::json::parseOrLog(t->bytes, "template " + t->name + " of bundle " + bundle.name());
    // A template that is not a JSON object is skipped; the others of the bundle are still added.
    if (!doc || !doc->is_object()) continue;
    std::string name = t->name;
    // A "name" inside the template wins over the asset's name. It is copied before the document is
    // moved away in the next step.
    if (const json::value* n = doc->as_object().if_contains("name"); n && n->is_string()) name = n->as_string();
    manager->AddUnit(name, std::make_shared<const json::value>(std::move(*doc)));
  }
}

// Loads the bundle that holds the template and hands over everything in it, not just the one asked
// for. The first call for a bundle does the opening; calls that come meanwhile wait on its entry
// in loadedBundles.
eng::Routine AssetBundleLoader::AddToTemplatesManager(std::string sid) {
  AssetBundleLoader* loader = instance();
  const std::string* owner = loader->sidToBundleNameDependency_.find(sid);
  if (!owner) {
    eng::log::error("AssetBundleLoader: no bundle holds the template " + eng::log::cut(sid));
    co_return;
  }
  // A copy, because owner points into a table that Initialize may clear during the waits below.
  const std::string bundleName = *owner;
  // Tells after a wait whether the loader still exists, so it is tested after a co_await before a
  // member is used.
  eng::Handle<AssetBundleLoader> self(loader);
  while (!BundleCache::instance().IsReady()) co_await eng::NextFrame();
  if (!self) co_return;

  if (self->IsBundleFailed(bundleName)) {
    eng::log::error("AssetBundleLoader: the template " + eng::log::cut(sid) + " is in the bundle " +
                    eng::log::cut(bundleName) + ", which failed in this run");
    co_return;
  }
  if (!self->loadedBundle(bundleName)) {
    // Entered before the first wait of the load, so a second call for the same bundle finds it and
    // goes to the waiting loop instead of opening the bundle again.
    self->loadedBundles[bundleName] = false;
    std::shared_ptr<BundleRequest> request = self->Request(bundleName, true);
    if (!request) {
      self->loadedBundles.erase(bundleName);
      self->MarkFailed(bundleName, "the manifest has no version for it");
      co_return;
    }
    // Even a kept copy is handed over in a later frame, as callers expect of a load.
    do {
      co_await eng::NextFrame();
    } while (!request->isDone());
    if (!self) co_return;
    std::shared_ptr<AssetBundle> opened = request->bundle();
    if (!opened) {
      // Erased and marked as failed with no wait in between, so a waiting call that finds the
      // entry gone also finds the reason.
      self->loadedBundles.erase(bundleName);
      self->MarkFailed(bundleName, request->error());
      co_return;
    }
    HandOver(*opened);
    // Only after HandOver: waiting calls return as soon as they see true and expect the template
    // to be there.
    self->loadedBundles[bundleName] = true;
    co_return;
  }
  // Another request is opening it: wait for its hand-over, or for its failure.
  while (true) {
    if (!self) co_return;
    // Looked up again each frame, since the entry may have been erased or the map cleared since
    // the last one.
    const bool* flag = self->loadedBundle(bundleName);
    if (flag && *flag) co_return;
    if (!flag) {
      // No entry and no failure mark means the list was cleared meanwhile, by
      // ClearLoadedBundlesList or Initialize; the wait then ends without an error.
      if (self->IsBundleFailed(bundleName))
        eng::log::error("AssetBundleLoader: the template " + eng::log::cut(sid) + " could not be loaded: its bundle " +
                        eng::log::cut(bundleName) + " failed");
      co_return;
    }
    co_await eng::NextFrame();
  }
}

// ---- Other bundles ----

void AssetBundleLoader::GetBundle(std::string bundleName, BundleCallback callBack) {
  // An unknown name is answered with null before this call returns, a known one in a later frame,
  // so a caller must be ready for both. GetBundleRoutine uses its request without a null test on
  // the strength of this check.
  if (!bundleNamesAndVersion_.contains(bundleName)) {
    eng::log::warning("AssetBundleLoader: the manifest has no bundle named " + eng::log::cut(bundleName));
    if (callBack) callBack(nullptr);
    return;
  }
  StartCoroutine(GetBundleRoutine(std::move(bundleName), std::move(callBack)), "GetBundle");
}

eng::Routine AssetBundleLoader::GetBundleRoutine(std::string bundleName, BundleCallback callBack) {
  // Leaves loadedBundles alone and hands nothing to the managers: the callback gets the bundle
  // itself, and each call opens it anew.
  std::shared_ptr<BundleRequest> request = Request(bundleName, true);
  eng::log::warning("URL=" + eng::log::cut(URL()) + " BName " + eng::log::cut(bundleName));
  // Waits at least one frame, so the callback comes later even when a kept copy made the request
  // done at once.
  do {
    co_await eng::NextFrame();
  } while (!request->isDone());
  std::shared_ptr<AssetBundle> opened = request->bundle();
  if (!opened) {
    eng::log::warning("NULL");
    // Marked before the callback runs, so IsBundleFailed already answers true inside it.
    MarkFailed(bundleName, request->error());
  }
  if (callBack) callBack(std::move(opened));
}

// The one name serves twice, for the bundle and for the text asset inside it. An unknown name is
// passed over without a log line.
void AssetBundleLoader::LoadActionsJson(std::string assetName) {
  if (!bundleNamesAndVersion_.contains(assetName)) return;
  StartCoroutine(LoadActionsRoutine(std::move(assetName)), "LoadActionsJson");
}

eng::Routine AssetBundleLoader::LoadActionsRoutine(std::string assetName) {
  while (!BundleCache::instance().IsReady()) co_await eng::NextFrame();
  // Tests for an entry, not for its value: a second call while the first is still loading ends
  // here without waiting for the text.
  if (!loadedBundle(assetName)) {
    loadedBundles[assetName] = false;
    std::shared_ptr<BundleRequest> request = Request(assetName, true);
    while (!request->isDone()) co_await eng::NextFrame();
    if (std::shared_ptr<AssetBundle> opened = request->bundle()) {
      // When the bundle has no text asset of that name, actionsString keeps what it held before.
      if (const bundle::Asset* text = opened->Find(AssetKind::Text, assetName)) {
        actionsString.clear();
        // Joins the text into one line by dropping each line feed and carriage return: "{\r\n}"
        // becomes "{}".
        for (char c : text->bytes)
          if (c != '\n' && c != '\r') actionsString += c;
      }
    } else {
      eng::log::error(request->error());
    }
    loadedBundles[assetName] = true;
  }
}

// Makes this group of component types known to the engine in one call; a type missing here is
// unknown to eng::ComponentTypes unless it is registered elsewhere.
void RegisterAssetComponents() {
  eng::ComponentTypes::Register<AssetBundleLoader>();
  eng::ComponentTypes::Register<NetworkManager>();
  eng::ComponentTypes::Register<TemplatesManager>();
  eng::ComponentTypes::Register<MaterialSpriteManager>();
  eng::ComponentTypes::Register<AtlasManager>();
  eng::ComponentTypes::Register<SoundManager>();
  eng::ComponentTypes::Register<Locale>();
  eng::ComponentTypes::Register<ChooseLangWindow>();
  eng::ComponentTypes::Register<ChooseLangItem>();
}

}  // namespace sky
