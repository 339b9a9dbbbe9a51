/*
 * Makes the game's sound lookups in a test resolve to tiny files of silence, written by writeWav
 * and found through the resolver that UseSilentClips installs.
 */
#include "support/silent_clips.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <string_view>

#include "core/sound_manager.h"
#include "engine/audio/sound.h"

namespace sky::test {
namespace {

void writeWav(const std::filesystem::path& file) {
  // 800 samples at 8000 a second last 0.1 s. At 2 bytes each the data takes 1600 bytes, so the
  // RIFF size below is 36 + 1600 = 1636.
  const std::uint32_t rate = 8000, samples = 800;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i) u16(0);
}

}  // namespace

void UseSilentClips(const std::filesystem::path& dir, const std::vector<std::string>& clips) {
  SoundManager::UseBackend(eng::audio::Backend::Silent);
  for (const std::string& clip : clips) writeWav(dir / (clip + ".wav"));
  // The resolver holds its own copy of dir because it outlives this call; a clip with no file
  // there resolves to nothing.
  SoundManager::Sounds().setResolver([dir](std::string_view clip) -> std::optional<std::filesystem::path> {
    auto p = dir / (std::string(clip) + ".wav");
    if (std::filesystem::exists(p)) return p;
    return std::nullopt;
  });
}

}  // namespace sky::test
