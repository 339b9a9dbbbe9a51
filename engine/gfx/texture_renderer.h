#pragma once
// Draws a DrawList through an SDL renderer, as the window does: one texture per picture (made at
// its first draw, dropped once the picture is released), glyphs in atlas textures, and the back
// of the frame kept in a texture of its own and shown with one copy. The back holds every command
// that stood still (or moved with the pan); what moves (a strolling walker, a counter) is drawn
// over it each frame, and where something the back holds lies in front of a moving command, that
// part of the frame is drawn again from the clear colour up, in order. A command that comes to rest
// joins the back, and one that leaves it has only its own pixels drawn again there. Sprites,
// 9-slices, fills, tints, rectangles, glyph runs and clips are placed from the same plan as the
// software renderer's, so both draw the same picture.
//
// Works on any SDL renderer: where it blends premultiplied colours (the GPU back ends) pictures
// keep their premultiplied pixels; elsewhere (SDL's own software renderer) they go up with
// straight alpha. SDL's software renderer truncates the corners of an upright picture and samples
// one that is clipped from other texels than the same picture drawn whole: there upright pictures
// stand on whole pixels, the parts of the back drawn again are drawn whole and copied in, a much
// enlarged picture cut by a part drawn again is drawn pixel by pixel, and a frame drawn over the
// back is drawn once more when it stands still. All calls belong to the thread that made the SDL
// renderer.
#include <cstddef>
#include <memory>

#include "engine/gfx/draw_list.h"

namespace eng::gfx {

class Textures;
class Fonts;

class TextureRenderer {
 public:
  // sdlRenderer is an SDL_Renderer*, opaque here so that this header stays free of SDL; it must
  // outlive this object.
  TextureRenderer(Textures& textures, Fonts& fonts, void* sdlRenderer);
  ~TextureRenderer();
  TextureRenderer(const TextureRenderer&) = delete;
  TextureRenderer& operator=(const TextureRenderer&) = delete;

  void setClearColor(Color color);

  // Draws LIST as a frame of width x height onto the renderer's current target (in frame pixels;
  // a logical size on the target maps them to its own). Returns false, drawing nothing, when the
  // frame is the same as the last one drawn and FORCE is not set.
  bool draw(const DrawList& list, int width, int height, bool force = false);
  // Forgets the kept pictures (after the device lost its textures): everything is made again.
  void reset();

  struct Stats {
    std::size_t commands = 0;       // in the last frame
    std::size_t drawnCommands = 0;  // drawn one by one in the last frame
    std::size_t keptCommands = 0;   // shown from the kept back of the last frame, not drawn again
    std::size_t batches = 0;        // geometry calls in the last frame
    double drawnArea = 0;           // pixels covered by what was drawn one by one, in frames
    std::size_t uploads = 0;        // pictures made into textures in the last frame
    std::size_t textures = 0;       // textures held (pictures and glyph pages)
    std::size_t frames = 0;         // frames drawn
    std::size_t skipped = 0;        // frames left as they were
    bool premultiplied = false;     // the renderer blends premultiplied colours
    bool keptBack = false;          // the back of the frame can be kept (render targets)
  };
  const Stats& stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::gfx
