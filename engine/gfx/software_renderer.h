#pragma once
// Draws a DrawList into an RGBA picture in memory with our own rasteriser (bilinear sprites,
// 9-slices, fills, rounded rectangles, glyph runs with outlines, clips), in horizontal bands on a few
// threads; the result is the same with any number of threads. Used headless, in tests (PNG output),
// for the window's screenshots and by a window asked to compose its frames itself. It places
// everything from the same plan as the texture renderer (frame_plan.h).
#include <filesystem>
#include <memory>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/image.h"

namespace eng::gfx {

class Textures;
class Fonts;

class SoftwareRenderer {
 public:
  SoftwareRenderer(Textures& textures, Fonts& fonts, int width, int height);
  ~SoftwareRenderer();
  SoftwareRenderer(const SoftwareRenderer&) = delete;
  SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

  void resize(int width, int height);
  int width() const;
  int height() const;
  void setClearColor(Color color);
  // 0 = chosen from the machine; 1 = the calling thread only.
  void setThreads(int threads);
  int threads() const;

  // Clears to the clear colour and draws the list.
  void render(const DrawList& list);
  const Image& image() const;
  bool savePng(const std::filesystem::path& file) const;

  struct Stats {
    std::size_t commands = 0;
    std::size_t primitives = 0;
    std::size_t placeholders = 0;
    std::size_t missingTextures = 0;
  };
  const Stats& stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::gfx
