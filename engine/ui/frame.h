#pragma once
// The frame's drawing: one draw list, and the textures and fonts that everything drawing shares.
// At the end of every frame (Engine::afterLateUpdate) the list is rebuilt by the drawers in their
// order: world drawers first (orders below kUiOrder), then the UI roots' visible widgets in
// panel and depth order. A window shows the list; headless runs render it to a PNG.
//
// Drawers and textures are cleared with the engine (Engine::Reset); a module registers its drawer
// again when its first component wakes.
#include <cstdint>
#include <filesystem>
#include <functional>

#include "engine/math.h"

namespace eng::gfx {
class DrawList;
class Textures;
class Fonts;
class Image;
class SoftwareRenderer;
}  // namespace eng::gfx

namespace eng::ui {

class Frame {
 public:
  static constexpr int kUiOrder = 1000;
  using Drawer = std::function<void(gfx::DrawList& list, int width, int height)>;

  // Shared by widgets, world sprites and the renderers. Resource names resolve through Resources.
  static gfx::Textures& textures();
  static gfx::Fonts& fonts();
  // Changes whenever the textures are made anew (after an engine reset); ids of an older
  // generation mean nothing.
  static std::uint64_t generation();

  // The list built at the end of the last frame (or by the last Build).
  static const gfx::DrawList& drawList();
  static int width();
  static int height();
  // Rebuilds the list now for a frame of this size (the device's screen size by default).
  static void Build(int width, int height);
  static void Build();

  // Adds a drawer; lower orders draw first where sorting layers and orders tie. Returns an id.
  static int AddDrawer(int order, Drawer drawer);
  static void RemoveDrawer(int id);

  // Whether every frame rebuilds the list (on by default).
  static void SetAutoBuild(bool on);
  static bool autoBuild();

  // Draws the current state of the scene headless and returns the picture.
  static const gfx::Image& Render(int width, int height);
  static bool RenderToPng(const std::filesystem::path& file, int width, int height);
  static void SetClearColor(Color color);
  // The headless renderer (made on first use, resized as asked).
  static gfx::SoftwareRenderer& renderer(int width, int height);

  // Pictures shared by several widgets: a texture taken twice is freed on the second release.
  static void Retain(std::uint32_t texture);
  static void Release(std::uint32_t texture);
  static int retainCount(std::uint32_t texture);

  // Makes sure the frame hooks are installed (widgets and roots call it when they wake).
  static void EnsureHooks();
};

// Renders the current frame headless to a PNG; false (and a log line) when it cannot be written.
bool RenderFrameToPng(const std::filesystem::path& file, int width, int height);

}  // namespace eng::ui
