#pragma once
// Helpers of the drawing tests: a log capture, a scratch folder and a small atlas made in code.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/gfx/image.h"
#include "engine/gfx/textures.h"
#include "engine/log.h"

namespace gfxtest {

class LogCapture {
 public:
  LogCapture() { eng::log::setCaptureSink(&LogCapture::sink, this); }
  ~LogCapture() { eng::log::setCaptureSink(nullptr, nullptr); }
  std::vector<std::string> lines() const {
    std::lock_guard lock(m_);
    return lines_;
  }
  int count(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines())
      if (l.find(part) != std::string::npos) ++n;
    return n;
  }

 private:
  static void sink(eng::log::Level, std::string_view text, void* user) {
    auto* self = static_cast<LogCapture*>(user);
    std::lock_guard lock(self->m_);
    self->lines_.emplace_back(text);
  }
  mutable std::mutex m_;
  std::vector<std::string> lines_;
};

inline std::filesystem::path scratchDir(const std::string& name) {
  auto dir = std::filesystem::path(SKY_BINARY_DIR) / "test-scratch" / "engine_gfx" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// A 64x32 atlas: "disc" (a white-rimmed orange disc, 32x32 at 0,0), "frame" (a 9-slice panel with
// 8-pixel dark borders and a light middle, 24x24 at 32,0) and "bar" (a left-to-right gradient 32x8 at
// 32,24). Pixels are straight RGBA.
inline eng::gfx::Image makeAtlasPicture() {
  using eng::gfx::Rgba8;
  eng::gfx::Image img(64, 32, Rgba8{0, 0, 0, 0});
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float dx = x + 0.5f - 16, dy = y + 0.5f - 16, d = dx * dx + dy * dy;
      if (d < 14 * 14) img.setStraight(x, y, Rgba8{240, 140, 20, 255});
      else if (d < 16 * 16) img.setStraight(x, y, Rgba8{255, 255, 255, 255});
    }
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      bool border = x < 8 || y < 8 || x >= 16 || y >= 16;
      bool corner = (x < 8 || x >= 16) && (y < 8 || y >= 16);
      Rgba8 c = corner ? Rgba8{20, 40, 120, 255} : (border ? Rgba8{40, 80, 200, 255} : Rgba8{200, 220, 255, 230});
      img.setStraight(32 + x, y, c);
    }
  for (int y = 24; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      img.setStraight(32 + x, y, Rgba8{static_cast<std::uint8_t>(x * 8), 200, static_cast<std::uint8_t>(255 - x * 8), 255});
  return img;
}

inline const char* kAtlasJson = R"({
  "image": "test_atlas.png",
  "sprites": {
    "disc":  {"x": 0,  "y": 0,  "w": 32, "h": 32},
    "frame": {"x": 32, "y": 0,  "w": 24, "h": 24, "border": [8, 8, 8, 8]},
    "bar":   {"x": 32, "y": 24, "w": 32, "h": 8}
  }
})";

// Writes the atlas files into dir and points the resolver of textures at them ("TestAtlas").
inline void installAtlas(eng::gfx::Textures& textures, const std::filesystem::path& dir) {
  eng::gfx::savePng(makeAtlasPicture(), dir / "test_atlas.png");
  writeText(dir / "test_atlas.json", kAtlasJson);
  textures.setResolver([dir](std::string_view name) -> std::optional<std::filesystem::path> {
    if (name == "TestAtlas") return dir / "test_atlas.png";
    auto p = dir / std::string(name);
    if (std::filesystem::exists(p)) return p;
    return std::nullopt;
  });
}

}  // namespace gfxtest
