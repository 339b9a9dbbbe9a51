/*
 * Puts the game's shared static state into a known condition around a test. ResetGameServices()
 * comes first, and StopGameRequests() ends the requests while the engine still stands.
 */
#include "support/game_services.h"

#include "core/asset_bundle_cache.h"
#include "core/game_data_from_server.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/sound_manager.h"
#include "core/web_request_post.h"
#include "engine/audio/sound.h"

namespace sky::test {

void ResetGameServices(const std::filesystem::path& bundleCache) {
  GameSettings::ResetToDefaults();
  GameDataFromServer::Reset();
  Lang::Clear();
  BundleCache::instance().setFolder(bundleCache);
  SoundManager::UseBackend(eng::audio::Backend::Silent);
  NetworkManager::SetQuickCheckOverride([] { return true; });
}

// The empty function takes away the constant yes that ResetGameServices() installed, so the
// override does not reach the next test.
void StopGameRequests() {
  WebRequestPost::Shutdown();
  NetworkManager::SetQuickCheckOverride({});
}

void ClearGameServices() {
  GameSettings::ResetToDefaults();
  GameDataFromServer::Reset();
  Lang::Clear();
}

}  // namespace sky::test
