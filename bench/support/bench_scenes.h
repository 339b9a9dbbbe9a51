#pragma once
// The game's own scenes on a clean engine, for the benchmarks that run them: the built-in assets,
// the English texts, silent sound, a network check that always answers, the phone's screen and a
// map of open cells for ISLAND; and the player's default "User" at a level of its own.
#include <boost/json.hpp>

#include <filesystem>
#include <string>

#include "app/scenes.h"
#include "bench/support/bench_game.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/sound_manager.h"
#include "engine/audio/sound.h"
#include "engine/device.h"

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
  boost::json::value user =
      boost::json::parse(ReadFile(std::filesystem::path(SKY_SOURCE_DIR) / "assets/DefaultSaveData/Save.json"));
  user.as_object()["levels"] = level;
  return eng::json::serialize(user);
}

}  // namespace bench
