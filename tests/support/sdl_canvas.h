#pragma once
// A place where the texture renderer draws in a test, with no display: SDL's own software renderer
// on a surface (always there) or on a window of SDL's offscreen video driver (its surface in the
// window's pixel format, as the game's window has it), or OpenGL on the offscreen driver (where the
// machine has an OpenGL driver, such as Mesa's). The picture drawn is read back to compare with
// what the software renderer draws.
#include <memory>
#include <string>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/image.h"
#include "engine/gfx/image_compare.h"
#include "engine/gfx/texture_renderer.h"

namespace eng::gfx {
class Textures;
class Fonts;
}  // namespace eng::gfx

namespace testsupport {

enum class SdlBackEnd { Software, SoftwareWindow, OpenGl };
const char* BackEndName(SdlBackEnd b);
// In the AddressSanitizer build OpenGL is left out: Mesa's driver leaks at exit and is unloaded
// before the leak check runs, so its leaks cannot be named, nor suppressed.
bool OpenGlUnderLeakCheck();

// How far a back end's picture may lie from the software renderer's and still be the same picture:
// OpenGL filters as the software renderer does, within a level or two at edges; SDL's software
// renderer samples the nearest texel of a scaled picture, which moves many an edge pixel of small
// scaled sprites, so there the blocks of 16 pixels decide.
eng::gfx::CompareOptions SameLook(SdlBackEnd b);

class SdlCanvas {
 public:
  // Null, with the reason in WHY, when the back end cannot be made here.
  static std::unique_ptr<SdlCanvas> Make(SdlBackEnd backEnd, eng::gfx::Textures& textures, eng::gfx::Fonts& fonts,
                                         int width, int height, std::string* why);
  ~SdlCanvas();
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  eng::gfx::TextureRenderer& renderer() { return *renderer_; }
  // Draws a frame of the canvas's size (see TextureRenderer::draw).
  bool Draw(const eng::gfx::DrawList& list, bool force = false);
  // Fills the canvas with one colour, as if something else had drawn there.
  void Paint(eng::gfx::Rgba8 colour);
  // What the canvas shows (opaque pixels).
  eng::gfx::Image Read() const;

 private:
  SdlCanvas() = default;
  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  std::unique_ptr<eng::gfx::TextureRenderer> renderer_;
  int width_ = 0, height_ = 0;
};

}  // namespace testsupport
