// The game configuration as the game reads it. One section of the built-in configuration is
// replaced by the input and a new player's home island starts on it: its units come back by their
// footprints, the stock, the level figures, the quests, the producer index and the HUD read their
// entries. Then the section's own readers run over its entries: the stock's queries and level-ups,
// the recipes, the quest feed, the loot tables. The input is the section's name, a line break and
// the section's JSON.
#include <boost/json/value.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/scenes.h"
#include "engine/audio/sound.h"
#include "core/app.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/sound_manager.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "quests/quest_manager.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "units/building.h"

namespace {

namespace json = boost::json;

const json::object& BuiltIn() {
  static const json::object config = [] {
    std::ifstream in(std::filesystem::path(SKY_ASSETS_DIR) / "dataJSON/game.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto doc = eng::json::parse(text.str());
    if (!doc || !doc->is_object()) __builtin_trap();  // the fuzzer has nothing to start from
    return doc->as_object();
  }();
  return config;
}

bool Prepare() {
  eng::log::setLevel(eng::log::Level::Off);
  sky::SoundManager::UseBackend(eng::audio::Backend::Silent);
  // No server: every request fails at once, as on a phone without a network.
  sky::NetworkManager::SetQuickCheckOverride([] { return false; });
  sky::GameSettings s = sky::GameSettings::Get();
  s.serverUrl = s.statisticsUrl = s.publicPageUrl = s.bundleServerUrl = "http://127.0.0.1:9/";
  sky::GameSettings::Set(s);
  (void)BuiltIn();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Prepare();
  (void)ready;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t eol = input.find('\n');
  if (eol == std::string_view::npos) return 0;
  const std::string_view name = input.substr(0, eol);
  if (!BuiltIn().contains(name)) return 0;
  auto section = eng::json::parse(input.substr(eol + 1));
  if (!section) return 0;
  json::object config = BuiltIn();
  config[name] = std::move(*section);

  eng::Engine::Reset(true);
  eng::Resources::Reset();
  eng::Resources::SetRoot(SKY_ASSETS_DIR);
  eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
  sky::App::ResetGameJson();
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  eng::Device::SetScreenSize(720, 1280);
  sky::app::RegisterScenes();
  eng::SceneManager::LoadScene("81");
  eng::Engine::RunFrames(10);

  // Then the section's own readers over each of its entries (each section takes its own way here,
  // so that every seed counts as new to the fuzzer).
  sky::Stock* stock = sky::Stock::instance();
  const json::value& fuzzed = config[name];
  const json::object* entries = fuzzed.if_object();
  if (name == "storage" && entries) {
    for (const auto& [key, entry] : *entries) {
      const auto sid = eng::json::parseInt64(key);
      if (!sid || *sid < INT32_MIN || *sid > INT32_MAX) continue;
      const int id = static_cast<int>(*sid);
      (void)sky::Stock::IsCurrency(id);
      (void)sky::Stock::VisibleInStock(id);
      try {
        (void)sky::Stock::IsMaterial(id);
      } catch (const std::exception&) {
      }
      stock->Add(id, 1, false);
    }
    (void)stock->GetFilterStock(true, true);
  } else if (name == "levels") {
    stock->Add(sky::Stock::EXP, 1000000, false);  // every level the figures allow, with its bonuses
  } else if (name == "crafting" && entries) {
    for (const auto& [key, entry] : *entries) {
      const json::value* recipe = sky::Recipe(std::string(key));
      for (const char* field : {"time", "count", "out"}) (void)sky::RecipeInt(recipe, field);
    }
  } else if ((name == "quests" || name == "questsIndex") && entries) {
    for (const auto& [key, entry] : *entries)
      sky::QuestManager::instance()->CheckAction("storage", "add", std::string(key), 1);
  } else if (name == "treasures" && entries) {
    sky::Treasures::instance()->BuildCollections();
    for (const auto& [key, entry] : *entries) (void)sky::Treasures::instance()->Generate(key);
  }
  eng::Engine::RunFrames(2);
  eng::Engine::Reset(true);
  return 0;
}
