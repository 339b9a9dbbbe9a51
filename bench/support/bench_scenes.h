#pragma once
// The game's own scenes on a clean engine, for the benchmarks that run them: the built-in assets,
// the English texts, silent sound, a network check that always answers, the phone's screen and a
// map of open cells for ISLAND; and the player's default "User" at a level of its own.
#include <boost/json.hpp>

#include <filesystem>
#include <string>

#include "app/scenes.h"
#include "bench/support/bench_game.h"
#include "bench/support/past_tutorial_user.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/sound_manager.h"
#include "engine/audio/sound.h"
#include "core/unix_time.h"
#include "engine/device.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace bench {

inline void PrepareGameScenes(const std::string& island, int side) {
  ResetGame(island, side);
  sky::Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  sky::SoundManager::UseBackend(eng::audio::Backend::Silent);
  sky::NetworkManager::SetQuickCheckOverride([] { return true; });
  eng::Device::SetScreenSize(720, 1280);
  sky::app::RegisterScenes();
}

inline std::string DefaultUserAtLevel(int level) {
  boost::json::value user = boost::json::parse(PastTutorialUserText());
  user.as_object()["levels"] = level;
  return eng::json::serialize(user);
}

// The notices of a game without its server put away: the island's own frame is what is measured.
inline void HideServerNotices() {
  if (sky::WindowManager* wm = sky::WindowManager::instance())
    for (const char* notice : {"NoInternetWindow", "WaitToLoadWindow"})
      if (sky::Window* w = wm->GetWindow(notice)) w->gameObject()->SetActive(false);
}

// The game's home island "81" as a player just past the tutorial finds it (the default save and world), at NOW on the
// server's clock, with every unit placed and the start's two seconds run; false when the units
// never all loaded.
inline bool StartNewPlayersHomeIsland(int now) {
  PrepareGameScenes("StartIsland", 34);
  const auto saved = [](const char* file) {
    return ReadFile(std::filesystem::path(SKY_SOURCE_DIR) / "assets/DefaultSaveData" / file);
  };
  eng::Prefs::SetString("User", PastTutorialUserText());
  eng::Prefs::SetString("UserCurrendWorld", saved("WorldSave.json"));
  sky::UnixTime::instance()->serverTime = now;
  const bool loaded = LoadUntilUnitsPlaced("81", 60);
  eng::Engine::RunSeconds(2);
  HideServerNotices();
  return loaded;
}

}  // namespace bench
