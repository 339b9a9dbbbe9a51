// The game configuration as the game reads it. One section of the built-in configuration is
// replaced by the input and a new player's home island starts on it: its units come back by their
// footprints, the stock, the level figures, the quests, the producer index and the HUD read their
// entries. Then the stock's level-ups and queries run over the section's entries. The input is the
// section's name, a line break and the section's JSON.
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
#include "stock/stock.h"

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

  // The section's entries through the stock's own readers.
  if (sky::Stock* stock = sky::Stock::instance()) {
    if (const json::object* storage = config["storage"].if_object())
      for (const auto& [key, entry] : *storage)
        if (const auto sid = eng::json::parseInt64(key); sid && *sid >= INT32_MIN && *sid <= INT32_MAX) {
          (void)sky::Stock::IsCurrency(static_cast<int>(*sid));
          (void)sky::Stock::VisibleInStock(static_cast<int>(*sid));
          stock->Add(static_cast<int>(*sid), 1, false);
        }
    // Every level the figures allow, with its bonuses.
    stock->Add(sky::Stock::EXP, 1000000, false);
    (void)stock->GetFilterStock(true, true);
  }
  eng::Engine::RunFrames(2);
  eng::Engine::Reset(true);
  return 0;
}
