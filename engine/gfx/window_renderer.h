#pragma once
// The game window: an SDL window and renderer that show each frame's draw list. By default SDL's
// renderer draws the list itself with textures (accelerated where the machine has a GPU, else
// SDL's software renderer), and a frame that is the same as the last one shown is not drawn at
// all. The "frame" choice composes each frame with our own software renderer, as headless runs
// do, and shows it as one texture. Screenshots always come from the software renderer. Works under
// SDL_VIDEODRIVER=dummy too.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/texture_renderer.h"

namespace eng::gfx {

class Textures;
class Fonts;
class SoftwareRenderer;

// How the window draws: "auto" (SDL's accelerated renderer where there is one, else its software
// renderer, drawing with textures), an SDL render driver by name ("opengl", "opengles2", "software"
// and whatever else this SDL has), drawing with textures, or "frame" (our software renderer
// composes the frame).
inline constexpr std::string_view kRendererAuto = "auto";
inline constexpr std::string_view kRendererFrame = "frame";

struct WindowOptions {
  std::string title = "Sky Islands";
  int width = 720, height = 1280;
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;
  // When set, frames are composed at this size and scaled to the window (letterboxed); SDL then
  // reports pointer positions in these coordinates too.
  int logicalWidth = 0, logicalHeight = 0;
  std::string renderer{kRendererAuto};
};

class WindowRenderer {
 public:
  // Null (and a log line) when no window can be made, or the renderer asked for is unknown.
  static std::unique_ptr<WindowRenderer> open(Textures& textures, Fonts& fonts, const WindowOptions& options = {});
  ~WindowRenderer();
  WindowRenderer(const WindowRenderer&) = delete;
  WindowRenderer& operator=(const WindowRenderer&) = delete;

  void setClearColor(Color color);
  // Shows one frame; the list is in frame pixels (frameWidth x frameHeight). A frame that draws
  // what the one on screen shows is not drawn again, unless the window was uncovered, resized or
  // lost its pictures. Returns whether it drew.
  bool present(const DrawList& list);
  int frameWidth() const;
  int frameHeight() const;
  bool accelerated() const;
  std::string driverName() const;
  // Whether SDL's renderer draws the list with textures (else the software renderer composes it).
  bool drawsWithTextures() const;
  // Frames drawn and frames left as they were since the window opened.
  std::size_t framesDrawn() const;
  std::size_t framesSkipped() const;
  // What the texture path did in its last frame; null when the software renderer composes.
  const TextureRenderer::Stats* textureStats() const;

  // The list as the software renderer draws it, saved as a PNG.
  bool saveScreenshot(const DrawList& list, const std::filesystem::path& file);

  // The SDL_Window, for the input layer; an opaque pointer so that this header stays free of SDL.
  void* nativeWindow() const;
  std::uint32_t windowId() const;

 private:
  WindowRenderer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::gfx
