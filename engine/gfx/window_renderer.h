#pragma once
// The game window: an SDL window whose frames are composed by the software renderer and shown
// through an SDL renderer (accelerated when the machine has one), so the window shows exactly what
// headless runs and screenshots show. Works under SDL_VIDEODRIVER=dummy too.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/gfx/draw_list.h"

namespace eng::gfx {

class Textures;
class Fonts;
class SoftwareRenderer;

struct WindowOptions {
  std::string title = "Sky Islands";
  int width = 720, height = 1280;
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;
  // When set, frames are composed at this size and scaled to the window (letterboxed); SDL then
  // reports pointer positions in these coordinates too.
  int logicalWidth = 0, logicalHeight = 0;
};

class WindowRenderer {
 public:
  // Null (and a log line) when no window can be made.
  static std::unique_ptr<WindowRenderer> open(Textures& textures, Fonts& fonts, const WindowOptions& options = {});
  ~WindowRenderer();
  WindowRenderer(const WindowRenderer&) = delete;
  WindowRenderer& operator=(const WindowRenderer&) = delete;

  // Composes and shows one frame. The list is in frame pixels (frameWidth x frameHeight).
  void present(const DrawList& list);
  int frameWidth() const;
  int frameHeight() const;
  bool accelerated() const;
  std::string driverName() const;

  SoftwareRenderer& frame();
  bool saveScreenshot(const std::filesystem::path& file) const;

  // The SDL_Window, for the input layer; an opaque pointer so that this header stays free of SDL.
  void* nativeWindow() const;
  std::uint32_t windowId() const;

 private:
  WindowRenderer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::gfx
