#pragma once
// What a frame shows where, as a player sees it: the boxes its sprites, rectangles and laid-out
// texts were drawn in, in drawing order, each with the object that drew it (DrawList::setOwner).
// A point of the frame belongs to whoever drew last over it.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/gfx/types.h"
#include "engine/math.h"

namespace eng::gfx {

class DrawList;
class Image;
class Textures;

struct DrawnBox {
  Rect box;                // in frame pixels, y down, its clip applied
  std::uint32_t owner = 0;  // the drawing object's serial, 0 for none
  // A plain sprite's picture, to tell its see-through parts (a cloud's round edge) from the rest;
  // a picture not at hand counts as solid.
  const Image* picture = nullptr;
  IRect src;
  Rect dst;
  bool flipX = false, flipY = false;
  float rotation = 0;  // degrees, counter-clockwise on the screen, about PIVOT of DST
  Vec2 pivot{0.5f, 0.5f};
  float alpha = 1;
};

class ScreenMap {
 public:
  // Boxes fainter than this are left out; a picture hides what lies under it where it is at least
  // this opaque.
  static constexpr float kVisibleAlpha = 0.1f;
  static constexpr float kSolidAlpha = 0.6f;

  ScreenMap() = default;
  // The boxes LIST drew on a frame of WIDTH x HEIGHT, cut to the frame; boxes off it are left out.
  // With TEXTURES, a sprite hides only where its picture is not see-through.
  static ScreenMap Of(const DrawList& list, float width, float height, const Textures* textures = nullptr);

  const std::vector<DrawnBox>& boxes() const { return boxes_; }
  float width() const { return width_; }
  float height() const { return height_; }
  // Who drew last over P (0: nobody, or P is off the frame).
  std::uint32_t topAt(Vec2 p) const;
  // Whether BOX shows at P: its picture is at least OPAQUE there (by default solid enough to hide
  // what lies under it).
  static bool Shows(const DrawnBox& box, Vec2 p, float opaque = kSolidAlpha);
  // Who is on top at P for an eye looking for what MINE names: a faint picture of its own shows
  // (a washed-out treat), a faint one of anything else hides nothing.
  // WITHIN, when given, lists the boxes that can hold P (boxesOver a region around it), so a
  // search of many points near one thing looks at only what is drawn there.
  std::uint32_t topFor(Vec2 p, const std::function<bool(std::uint32_t)>& mine,
                       const std::vector<std::size_t>* within = nullptr) const;
  // The boxes that reach into AREA, in drawing order.
  std::vector<std::size_t> boxesOver(const Rect& area) const;
  // The smallest box around everything the owners that KEEP names drew; none when they drew nothing.
  std::optional<Rect> drawnBy(const std::function<bool(std::uint32_t)>& keep) const;
  // The point of the box that KEEP's owners drew nearest its middle at which one of them is on top,
  // tried on a grid of STEPS x STEPS points; none when something else covers all of it.
  std::optional<Vec2> visiblePoint(const std::function<bool(std::uint32_t)>& keep, int steps = 9) const;

 private:
  std::vector<DrawnBox> boxes_;
  float width_ = 0, height_ = 0;
};

}  // namespace eng::gfx
