#pragma once
// One frame's drawing: commands in submission order, drawn after a stable sort by (sorting layer,
// sorting order, depth, submission). Renderers take the list; nothing here touches SDL.
// A sprite at its own size and unrotated is drawn on whole pixels (pixel-perfect); otherwise it is
// filtered. Rotated edges are not antialiased.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/sorting_layers.h"
#include "engine/gfx/text.h"
#include "engine/gfx/types.h"

namespace eng::gfx {

// A picture to draw: a rectangle of a texture, or a named placeholder when no atlas holds it.
struct SpriteRef {
  TextureId texture = 0;
  IRect src;                      // in texture pixels
  Insets border;                  // 9-slice borders
  std::uint32_t placeholder = 0;  // id of the placeholder name (see Textures), when texture is 0
  bool valid() const { return texture != 0 || placeholder != 0; }
  bool isPlaceholder() const { return texture == 0 && placeholder != 0; }
  bool operator==(const SpriteRef&) const = default;
};

// How a sprite is partly shown by its fill amount. Horizontal fills from the left (inverted: from the
// right), vertical from the bottom (inverted: from the top). Radial360 sweeps clockwise from twelve
// o'clock, Radial180 clockwise from nine o'clock around the bottom centre, Radial90 clockwise from
// the left edge around the bottom-left corner; inverted, they sweep the other way.
enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };

struct SpriteCmd {
  SpriteRef sprite;
  Rect dst;                   // the sprite's rectangle on screen, before rotation
  float rotation = 0;         // degrees, counter-clockwise on screen, about the pivot
  Vec2 pivot{0.5f, 0.5f};     // in dst, 0..1
  Color color = Color::white();
  bool flipX = false, flipY = false;
  bool sliced = false;        // stretch as a 9-slice using the sprite's borders
  FillMethod fill = FillMethod::None;  // applies to simple (not sliced) sprites
  float fillAmount = 1;
  bool fillInvert = false;
};

struct RectCmd {
  Rect dst;
  Color color = Color::white();
  float radius = 0;  // rounded corners
};

// Text: an already laid-out run, or text with a style that the renderer lays out (cached).
struct TextCmd {
  SharedLayout layout;        // when set, text and style are not used
  std::string text;
  TextStyle style;
  Vec2 position{0, 0};        // where the pivot point of the box lies
  Vec2 pivot{0, 0};           // 0,0 = position is the box's top-left
  Color tint = Color::white();
  TextEffect effect;
  // Text laid out by the renderer is laid out again at this scale (font size, box, spacing and
  // effect distance), so that a label in a scaling window stays sharp. A laid-out run ignores it.
  float scale = 1;
};

// Where a command goes in the order. layer -1 means the table's "Default".
struct Sort {
  int layer = -1;
  std::int32_t order = 0;
  float depth = 0;  // higher depth draws later
};

struct ClipRect {
  Rect rect;
  Vec2 softness{0, 0};  // edges fade out over this many pixels
};

struct DrawCommand {
  enum class Kind : std::uint8_t { Sprite, Rect, Text };
  Kind kind = Kind::Sprite;
  int layer = 0;
  std::int32_t order = 0;
  float depth = 0;
  std::uint32_t index = 0;    // submission index
  std::int32_t clip = -1;     // into clips(), -1 = none
  std::uint32_t payload = 0;  // into the list of its kind
  std::uint32_t owner = 0;    // the serial of the object that drew it, 0 for none
};

class DrawList {
 public:
  explicit DrawList(std::shared_ptr<const SortingLayers> layers = SortingLayers::standard());

  const SortingLayers& layers() const { return *layers_; }
  void setLayers(std::shared_ptr<const SortingLayers> layers);
  // Rank of a sorting layer by name (unknown names go to "Default", reported once).
  int layer(std::string_view name) const { return layers_->rank(name); }

  void clear();
  // Counts the clears: a place in the list taken before the last clear speaks of an older frame.
  std::uint64_t generation() const { return generation_; }

  // Clips every later command until the matching pop; nested clips intersect.
  void pushClip(const Rect& rect, Vec2 softness = {0, 0});
  void popClip();
  std::size_t clipDepth() const { return clipStack_.size(); }

  // The object whose commands come next (its serial; 0 for none): what a player sees at a point
  // of the frame can be told by who drew it.
  void setOwner(std::uint32_t owner) { owner_ = owner; }
  std::uint32_t owner() const { return owner_; }

  void add(const SpriteCmd& cmd, Sort sort = {});
  void add(const RectCmd& cmd, Sort sort = {});
  void add(TextCmd cmd, Sort sort = {});

  std::size_t size() const { return commands_.size(); }
  bool empty() const { return commands_.empty(); }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  // Indices into commands() in drawing order.
  std::vector<std::uint32_t> drawOrder() const;

  const SpriteCmd& sprite(const DrawCommand& c) const { return sprites_[c.payload]; }
  const RectCmd& rect(const DrawCommand& c) const { return rects_[c.payload]; }
  const TextCmd& text(const DrawCommand& c) const { return texts_[c.payload]; }
  const ClipRect* clip(const DrawCommand& c) const { return c.clip < 0 ? nullptr : &clips_[c.clip]; }

  // A hash of what a command draws (its payload and clip, not its place in the order), to tell the
  // frames apart that differ. A text run laid out ahead is hashed by its layout's address, so a
  // caller comparing frames keeps the layouts of the earlier frame alive.
  std::uint64_t contentHash(const DrawCommand& c) const;
  // The same without where the command stands, and where it stands (a sprite's or rectangle's
  // top-left, a text's position): a command that only moved keeps its shape hash.
  std::uint64_t shapeHash(const DrawCommand& c) const;
  Vec2 position(const DrawCommand& c) const;

 private:
  std::uint64_t generation_ = 0;
  DrawCommand make(DrawCommand::Kind kind, Sort sort, std::size_t payload);
  std::uint64_t hashOf(const DrawCommand& c, bool withPosition) const;

  std::shared_ptr<const SortingLayers> layers_;
  std::vector<DrawCommand> commands_;
  std::vector<SpriteCmd> sprites_;
  std::vector<RectCmd> rects_;
  std::vector<TextCmd> texts_;
  std::vector<ClipRect> clips_;
  std::vector<std::int32_t> clipStack_;
  std::uint32_t owner_ = 0;
};

// What besides its commands decides how a frame looks, as FrameHistory's EXTRA: its size, clear
// colour and the count of pictures released (see Textures::releases).
std::uint64_t frameLook(int width, int height, Color clear, std::uint64_t releases);

// One command of a frame as FrameHistory keeps it.
struct CommandMark {
  std::uint64_t hash = 0;   // contentHash
  std::uint64_t shape = 0;  // shapeHash
  Vec2 pos;
};

// How many of the first commands of A stand in B moved by one offset (0 when they stand still);
// the offset goes to D.
std::size_t movedPrefix(const std::vector<CommandMark>& a, const std::vector<CommandMark>& b, Vec2& d);

// What is left of the last frame: its commands in drawing order, compared with the next frame's.
// The layouts of its text runs are kept alive, so an address is never read as the same layout
// while it could be another.
class FrameHistory {
 public:
  // Takes the frame (its commands in ORDER, and EXTRA for whatever else decides its look: size,
  // clear colour) and returns how many of its first commands draw what the last frame's did.
  std::size_t update(const DrawList& list, const std::vector<std::uint32_t>& order, std::uint64_t extra);
  // Whether the frame last given draws exactly what the one before it drew.
  bool same() const { return same_; }
  // The frame last given and the one before it.
  const std::vector<CommandMark>& marks() const { return marks_; }
  const std::vector<CommandMark>& previous() const { return previous_; }
  // Whether the one before was known and looked alike apart from its commands (EXTRA).
  bool comparable() const { return comparable_; }
  // Forgets the last frame: the next one counts as new throughout.
  void forget();

 private:
  std::vector<CommandMark> marks_, previous_;
  std::vector<SharedLayout> layouts_, previousLayouts_;
  std::uint64_t extra_ = 0;
  bool known_ = false;
  bool same_ = false;
  bool comparable_ = false;
};

}  // namespace eng::gfx
