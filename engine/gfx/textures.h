#pragma once
// Pictures and atlases in memory. The caller resolves resource names to files (one resolver, set at
// start); an atlas is a picture plus a small JSON file of named sprite rectangles next to it:
//   {"image": "ui.png", "sprites": {"star": {"x": 0, "y": 0, "w": 32, "h": 32, "border": [l, t, r, b]}}}
// A sprite or picture that cannot be found comes back as a placeholder, which renderers draw as a
// rounded box in a colour derived from its name, with the name written on it.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/image.h"

namespace eng::gfx {

using PathResolver = std::function<std::optional<std::filesystem::path>(std::string_view)>;

struct AtlasSprite {
  std::string name;
  IRect rect;
  Insets border;
};

// Stable colour of a placeholder: the hue comes from a hash of the name.
Color placeholderColor(std::string_view name);

class Textures {
 public:
  Textures();
  ~Textures();
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;

  // Also forgets the names that could not be found, so they are looked for again.
  void setResolver(PathResolver resolver);
  // Looks again for pictures and atlases that were missing (after a download added files).
  void forgetMissing();

  // A picture by resource name, loaded once; 0 when it cannot be found or read (reported once).
  TextureId picture(std::string_view name);
  // A picture by file, loaded once per path; 0 on failure. A PNG is only opened for its size here:
  // its pixels are decoded when first asked for (most of an atlas is never drawn in a session).
  TextureId loadFile(const std::filesystem::path& file);
  // A picture made in code; a later add under the same name replaces it.
  TextureId add(std::string name, Image image);
  // The same, made only when its pixels are first asked for: MAKE draws a WIDTH x HEIGHT picture.
  TextureId add(std::string name, int width, int height, std::function<Image()> make);
  // Frees the pixels; the id is never handed out again (a stale id draws nothing).
  void release(TextureId id);
  // How many pictures were released so far: a frame drawn before a release may show one that
  // draws nothing now.
  std::uint64_t releases() const { return releases_; }
  // Changes whenever a name may resolve to another picture or sprite than before (a picture added or
  // released, an atlas added, misses forgotten); never the same for two sets of textures, so a
  // drawer may keep what a name resolved to while it holds.
  std::uint64_t version() const { return version_; }
  // The pixels, decoded now if they were not yet; null for a stale id or a file that fails to decode.
  const Image* image(TextureId id) const;
  // The size without decoding; false for a stale id.
  bool size(TextureId id, int& width, int& height) const;
  std::size_t count() const;

  bool addAtlas(std::string name, TextureId texture, std::vector<AtlasSprite> sprites);
  // Through the resolver: the name may resolve to the JSON file or to the picture beside it.
  bool loadAtlas(std::string_view name);
  bool loadAtlasFile(std::string name, const std::filesystem::path& json);
  bool hasAtlas(std::string_view atlas) const;
  // Whether the picture NAME is held (added, or loaded by an earlier look-up).
  bool hasPicture(std::string_view name) const;
  bool hasSprite(std::string_view atlas, std::string_view sprite) const;
  std::vector<std::string> spriteNames(std::string_view atlas) const;

  // A sprite of an atlas (loaded on first use), or with no atlas the whole picture NAME; a
  // placeholder named after the sprite when missing.
  SpriteRef sprite(std::string_view atlas, std::string_view name);
  // A whole picture as a sprite; a placeholder named after the picture when missing.
  SpriteRef pictureSprite(std::string_view name);
  SpriteRef placeholder(std::string_view name);
  std::string_view placeholderName(std::uint32_t id) const;

 private:
  struct Atlas {
    TextureId texture = 0;
    std::map<std::string, AtlasSprite, std::less<>> sprites;
  };
  struct Slot {
    std::unique_ptr<Image> image;  // null while undecoded and once released
    std::filesystem::path file;    // the PNG whose pixels wait to be decoded
    std::function<Image()> make;   // or the code that draws them
    int width = 0, height = 0;
    bool held() const { return image || !file.empty() || make; }
  };
  bool reportOnce(std::string key);
  bool held(TextureId id) const { return id != 0 && id <= slots_.size() && slots_[id - 1].held(); }
  TextureId addSlot(Slot slot);
  TextureId addNamed(std::string name, Slot slot);

  PathResolver resolver_;
  mutable std::vector<Slot> slots_;  // id - 1
  std::unordered_map<std::string, TextureId> byName_;
  std::unordered_map<std::string, TextureId> byFile_;
  std::map<std::string, Atlas, std::less<>> atlases_;
  std::set<std::string, std::less<>> missingAtlases_;
  std::vector<std::string> placeholderNames_;  // id - 1
  std::unordered_map<std::string, std::uint32_t> placeholderIds_;
  std::set<std::string> reported_;
  std::uint64_t releases_ = 0;
  std::uint64_t version_ = nextVersion();
  static std::uint64_t nextVersion();
};

}  // namespace eng::gfx
