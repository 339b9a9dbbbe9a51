/*
 * Keeps pictures and atlases under stable ids and turns names into sprites for drawing. A look-up
 * by name goes through the resolver to a file and gets a numbered slot, which may hold only a
 * PNG's path or a maker function until image() needs the pixels. Atlases refer to a picture by id,
 * so once that picture is released their sprites fall back to placeholders. Misses are remembered
 * until forgetMissing() or a new resolver clears them, and version_ tells drawers when names they
 * resolved earlier have to be resolved again.
 */
#include "engine/gfx/textures.h"

#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace eng::gfx {
namespace {

// 32-bit FNV-1a: the byte goes in before the multiply. The arithmetic is unsigned and wraps, so a
// name gives the same hash on each run and platform, which std::hash does not promise.
std::uint32_t fnv1a(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// H is in degrees, S and V in 0..1. The hue picks one of six 60-degree sectors. For h = 120, s =
// 0.45, v = 0.82: c = 0.369, hp = 2, x = 0, so green gets c, and adding m = 0.451 gives (0.451,
// 0.82, 0.451).
Color hsv(float h, float s, float v) {
  float c = v * s;
  float hp = std::fmod(h / 60.0f, 6.0f);
  float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
  float r = 0, g = 0, b = 0;
  if (hp < 1) { r = c; g = x; }
  else if (hp < 2) { r = x; g = c; }
  else if (hp < 3) { g = c; b = x; }
  else if (hp < 4) { g = x; b = c; }
  else if (hp < 5) { r = x; b = c; }
  else { r = c; b = x; }
  float m = v - c;
  return {r + m, g + m, b + m, 1};
}

// A relative path that stays inside the atlas folder.
bool safeRelative(const std::filesystem::path& p) {
  // On Windows a path such as "C:a.png" or "\a.png" is not absolute and yet leaves the folder when
  // joined, so root name and root directory are tested on their own.
  if (p.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  // Compared part by part: "a..b.png" passes, while "x/../a.png" is refused even though it would
  // end up inside the folder.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

// A missing key gives DEF and leaves OK alone; only a value that is not a number clears it. OK is
// never set to true here, so one flag can gather the outcome of several calls. Fractions round
// half away from zero: 1.5 becomes 2.
int intField(const boost::json::object& o, std::string_view key, int def, bool& ok) {
  auto it = o.find(key);
  if (it == o.end()) return def;
  if (it->value().is_int64()) return static_cast<int>(it->value().as_int64());
  if (it->value().is_uint64()) return static_cast<int>(it->value().as_uint64());
  if (it->value().is_double()) return static_cast<int>(std::lround(it->value().as_double()));
  ok = false;
  return def;
}

// The size a PNG's header gives (its first chunk, IHDR, comes right after the signature).
bool pngSize(const std::filesystem::path& file, int& width, int& height) {
  // 8 bytes of signature, 4 of chunk length, 4 of chunk type, then width at 16 and height at 20. A
  // shorter file fails the read and counts as no PNG.
  unsigned char h[24];
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature, kSignature + 8, h) || !std::equal(h + 12, h + 16, "IHDR")) return false;
  // PNG numbers are big-endian: the bytes 0, 0, 1, 0 give 256 whatever the byte order of the
  // machine.
  auto big = [&](int at) {
    return static_cast<std::uint32_t>(h[at]) << 24 | static_cast<std::uint32_t>(h[at + 1]) << 16 |
           static_cast<std::uint32_t>(h[at + 2]) << 8 | h[at + 3];
  };
  const std::uint32_t w = big(16), hh = big(20);
  // A side of zero or above 65536 is turned down, which also keeps the casts to int in range. The
  // caller then tries a full decode instead.
  if (w == 0 || hh == 0 || w > 1u << 16 || hh > 1u << 16) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(hh);
  return true;
}

}  // namespace

Color placeholderColor(std::string_view name) {
  std::uint32_t h = fnv1a(name);
  // Mix the bits so that names differing in one letter land far apart.
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  float hue = static_cast<float>(h % 360u);
  // Saturation takes one of four steps, 0.45, 0.53, 0.61 or 0.69, from higher bits than those at
  // the bottom of the hash, so names that share a hue can still differ.
  float sat = 0.45f + static_cast<float>((h >> 9) % 4u) * 0.08f;
  return hsv(hue, sat, 0.82f);
}

// One counter serves all Textures objects, which is what keeps two sets from ever sharing a
// version. The first value handed out is 1.
std::uint64_t Textures::nextVersion() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

Textures::Textures() = default;
Textures::~Textures() = default;

void Textures::setResolver(PathResolver resolver) {
  resolver_ = std::move(resolver);
  forgetMissing();
}

void Textures::forgetMissing() {
  // Only entries of 0, the remembered misses, go; loaded pictures keep their ids. reported_ stays
  // as it is, so a name that is still missing is not logged a second time.
  for (auto it = byName_.begin(); it != byName_.end();) it = it->second == 0 ? byName_.erase(it) : std::next(it);
  missingAtlases_.clear();
  version_ = nextVersion();
}

// insert() tells whether the key was new. Callers prefix the key with its kind ("picture:",
// "atlas:", "sprite:"), so one name missing in two kinds is reported for each.
bool Textures::reportOnce(std::string key) { return reported_.insert(std::move(key)).second; }

// Answers from byName_ first, including a remembered 0, and asks the resolver only for a name not
// seen yet. Without a resolver the name counts as missing.
TextureId Textures::picture(std::string_view name) {
  std::string key(name);
  if (auto it = byName_.find(key); it != byName_.end()) return it->second;
  std::optional<std::filesystem::path> file;
  if (resolver_) file = resolver_(name);
  TextureId id = 0;
  if (!file) {
    if (reportOnce("picture:" + key)) log::warning("Picture not found: \"" + key + "\"");
  } else {
    id = loadFile(*file);
  }
  byName_[key] = id;  // a miss is remembered too, so the disk is asked once
  return id;
}

// Slots are appended and never removed, so the index plus one is a lasting id: the first slot gets
// 1, and 0 stays free to mean none.
TextureId Textures::addSlot(Slot slot) {
  slots_.push_back(std::move(slot));
  return static_cast<TextureId>(slots_.size());
}

TextureId Textures::loadFile(const std::filesystem::path& file) {
  // Normalised so that "a/./b.png" and "a/b.png" share one slot. The held() test matters when an
  // earlier decode failed: that id is dead, and the file is then loaded again under a new one.
  std::string key = file.lexically_normal().string();
  if (auto it = byFile_.find(key); it != byFile_.end() && held(it->second)) return it->second;
  Slot slot;
  if (pngSize(file, slot.width, slot.height)) {
    // Only the path is stored. Damage further on in the PNG shows up later, when image() decodes
    // it.
    slot.file = file;
  } else {
    // Another format, or no PNG header: decoded now, so a file that cannot be read is known at once.
    auto img = loadImage(file);
    if (!img) return 0;
    slot.width = img->width();
    slot.height = img->height();
    slot.image = std::make_unique<Image>(std::move(*img));
  }
  TextureId id = addSlot(std::move(slot));
  byFile_[key] = id;
  return id;
}

TextureId Textures::addNamed(std::string name, Slot slot) {
  version_ = nextVersion();
  TextureId id = addSlot(std::move(slot));
  // The old id has to be looked up before the name is overwritten. release() also erases the
  // name's entry, so the new one is written after it.
  if (auto it = byName_.find(name); it != byName_.end() && it->second != 0) release(it->second);
  byName_[std::move(name)] = id;
  return id;
}

TextureId Textures::add(std::string name, Image image) {
  Slot slot;
  slot.width = image.width();
  slot.height = image.height();
  slot.image = std::make_unique<Image>(std::move(image));
  return addNamed(std::move(name), std::move(slot));
}

TextureId Textures::add(std::string name, int width, int height, std::function<Image()> make) {
  Slot slot;
  slot.width = width;
  slot.height = height;
  slot.make = std::move(make);
  return addNamed(std::move(name), std::move(slot));
}

void Textures::release(TextureId id) {
  if (id == 0 || id > slots_.size()) return;
  // Counted only when there was something to free, so releasing twice adds one. The slot itself
  // stays, empty, to keep the later ids in place.
  if (held(id)) ++releases_;
  version_ = nextVersion();
  slots_[id - 1].image.reset();
  slots_[id - 1].file.clear();
  slots_[id - 1].make = nullptr;
  // Both name maps drop the id, so the next look-up of the file or name starts afresh. Atlases are
  // left alone: sprite() checks that their picture is still held.
  for (auto it = byFile_.begin(); it != byFile_.end();) it = it->second == id ? byFile_.erase(it) : std::next(it);
  for (auto it = byName_.begin(); it != byName_.end();) it = it->second == id ? byName_.erase(it) : std::next(it);
}

// Const for callers, though the first call fills the mutable slot. The Image lives on the heap, so
// the returned pointer survives growth of slots_ and holds until the picture is released.
const Image* Textures::image(TextureId id) const {
  if (!held(id)) return nullptr;
  Slot& slot = slots_[id - 1];
  if (slot.image) return slot.image.get();
  std::optional<Image> img;
  std::string what;
  if (slot.make) {
    // The maker is moved out before it runs, because it may add pictures and so move the slot it
    // was stored in. With the slot emptied, a maker that asks for its own picture gets null
    // instead of recursing.
    auto make = std::move(slot.make);
    slot.make = nullptr;
    img = make();
    what = "picture " + std::to_string(id);
  } else {
    std::filesystem::path file = std::move(slot.file);
    // A moved-from path has no promised value, so it is cleared by hand. If decoding fails, the
    // slot is no longer held, and later calls return null without reading the file again.
    slot.file.clear();
    img = loadImage(file);
    what = file.string();
  }
  Slot& made = slots_[id - 1];  // the maker may have added pictures, moving the slots
  if (img) {
    if (img->width() != made.width || img->height() != made.height)
      log::warning("Picture " + what + " is not the size it was announced at");
    // The real size wins over the announced one, so size() and the pixels agree from here on.
    made.width = img->width();
    made.height = img->height();
    made.image = std::make_unique<Image>(std::move(*img));
  }
  return made.image.get();
}

bool Textures::size(TextureId id, int& width, int& height) const {
  if (!held(id)) return false;
  width = slots_[id - 1].width;
  height = slots_[id - 1].height;
  return true;
}

std::size_t Textures::count() const {
  return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.held(); }));
}

// Takes a picture that is already held and needs only its size, so nothing is decoded. An atlas of
// the same name is replaced as a whole.
bool Textures::addAtlas(std::string name, TextureId texture, std::vector<AtlasSprite> sprites) {
  int width = 0, height = 0;
  if (!size(texture, width, height)) {
    log::error("Atlas \"" + name + "\" has no picture");
    return false;
  }
  Atlas atlas;
  atlas.texture = texture;
  for (auto& s : sprites) {
    IRect r = s.rect;
    // Cuts the sprite to the picture. In a picture 100 wide, x = 90 with w = 20 becomes w = 10,
    // and x = -4 with w = 10 becomes x = 0 with w = 6.
    IRect clipped{std::max(0, r.x), std::max(0, r.y), 0, 0};
    clipped.w = std::min(r.x + r.w, width) - clipped.x;
    clipped.h = std::min(r.y + r.h, height) - clipped.y;
    if (clipped.empty()) {
      log::warning("Atlas \"" + name + "\": sprite \"" + s.name + "\" lies outside the picture; left out");
      continue;
    }
    if (!(clipped == r)) log::warning("Atlas \"" + name + "\": sprite \"" + s.name + "\" cut to the picture");
    s.rect = clipped;
    Insets& b = s.border;
    // Left and top are limited first, and right and bottom get what remains, so opposite borders
    // never overlap: with w = 10, left = 8 and right = 5, right becomes 2.
    b.left = std::clamp(b.left, 0, s.rect.w);
    b.right = std::clamp(b.right, 0, s.rect.w - b.left);
    b.top = std::clamp(b.top, 0, s.rect.h);
    b.bottom = std::clamp(b.bottom, 0, s.rect.h - b.top);
    std::string key = s.name;
    atlas.sprites[key] = std::move(s);
  }
  atlases_[std::move(name)] = std::move(atlas);
  version_ = nextVersion();
  return true;
}

bool Textures::loadAtlasFile(std::string name, const std::filesystem::path& json) {
  std::ifstream in(json, std::ios::binary);
  if (!in) {
    log::error("Atlas \"" + name + "\": cannot open " + json.string());
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  boost::system::error_code ec;
  boost::json::value doc = boost::json::parse(ss.str(), ec);
  if (ec || !doc.is_object()) {
    log::error("Atlas \"" + name + "\": " + json.string() + " is not a JSON object" +
               (ec ? " (" + ec.message() + ")" : std::string()));
    return false;
  }
  const auto& root = doc.as_object();
  // Without an "image" field the picture is the file of the same name: "ui.json" goes with
  // "ui.png".
  std::filesystem::path imageFile = json;
  imageFile.replace_extension(".png");
  if (auto it = root.find("image"); it != root.end()) {
    if (!it->value().is_string()) {
      log::error("Atlas \"" + name + "\": \"image\" is not a text");
      return false;
    }
    std::filesystem::path rel(std::string(it->value().as_string()));
    if (!safeRelative(rel)) {
      log::error("Atlas \"" + name + "\": refused picture path \"" + rel.string() + "\" (must stay beside the atlas)");
      return false;
    }
    imageFile = json.parent_path() / rel;
  }
  TextureId tex = loadFile(imageFile);
  if (!tex) {
    log::error("Atlas \"" + name + "\": picture " + imageFile.string() + " cannot be read");
    return false;
  }
  std::vector<AtlasSprite> sprites;
  if (auto it = root.find("sprites"); it != root.end() && it->value().is_object()) {
    for (const auto& kv : it->value().as_object()) {
      if (!kv.value().is_object()) {
        log::warning("Atlas \"" + name + "\": sprite \"" + std::string(kv.key()) + "\" is not an object; left out");
        continue;
      }
      const auto& o = kv.value().as_object();
      bool ok = true;
      AtlasSprite s;
      s.name = std::string(kv.key());
      s.rect = {intField(o, "x", 0, ok), intField(o, "y", 0, ok), intField(o, "w", 0, ok), intField(o, "h", 0, ok)};
      if (auto b = o.find("border"); b != o.end()) {
        if (b->value().is_array() && b->value().as_array().size() == 4) {
          int v[4];
          for (int k = 0; k < 4; ++k) {
            const auto& e = b->value().as_array()[k];
            // A border entry that is not an integer counts as 0, whereas a border that is not an
            // array of four drops the sprite.
            v[k] = e.is_int64() ? static_cast<int>(e.as_int64()) : (e.is_uint64() ? static_cast<int>(e.as_uint64()) : 0);
          }
          s.border = {v[0], v[1], v[2], v[3]};
        } else {
          ok = false;
        }
      }
      if (!ok) {
        log::warning("Atlas \"" + name + "\": sprite \"" + s.name + "\" has bad fields; left out");
        continue;
      }
      sprites.push_back(std::move(s));
    }
  } else {
    // Only a warning: the atlas is still added, empty, so its sprites come out as placeholders and
    // the file is not read again for each of them.
    log::warning("Atlas \"" + name + "\": no \"sprites\" object");
  }
  return addAtlas(std::move(name), tex, std::move(sprites));
}

bool Textures::loadAtlas(std::string_view name) {
  std::optional<std::filesystem::path> file;
  if (resolver_) file = resolver_(name);
  if (!file) {
    if (reportOnce("atlas:" + std::string(name))) log::warning("Atlas not found: \"" + std::string(name) + "\"");
    // Keeps sprite() from asking the resolver and the disk at every draw. A direct call to
    // loadAtlas() does not look at this set and tries again.
    missingAtlases_.emplace(name);
    return false;
  }
  std::filesystem::path json = *file;
  // The resolver may have answered with the picture: "ui.png" leads to "ui.json" beside it.
  if (json.extension() != ".json") json.replace_extension(".json");
  bool ok = loadAtlasFile(std::string(name), json);
  if (!ok) missingAtlases_.emplace(name);
  return ok;
}

bool Textures::hasPicture(std::string_view name) const {
  // A pure query that loads nothing. A remembered miss is stored as 0, which is never held, so it
  // answers false.
  auto it = byName_.find(std::string(name));
  return it != byName_.end() && held(it->second);
}

bool Textures::hasAtlas(std::string_view atlas) const { return atlases_.find(atlas) != atlases_.end(); }

bool Textures::hasSprite(std::string_view atlas, std::string_view sprite) const {
  auto it = atlases_.find(atlas);
  return it != atlases_.end() && it->second.sprites.find(sprite) != it->second.sprites.end();
}

// In the map's sorted order; empty for an atlas that is not loaded, since nothing is loaded here.
std::vector<std::string> Textures::spriteNames(std::string_view atlas) const {
  std::vector<std::string> out;
  if (auto it = atlases_.find(atlas); it != atlases_.end())
    for (const auto& kv : it->second.sprites) out.push_back(kv.first);
  return out;
}

SpriteRef Textures::sprite(std::string_view atlas, std::string_view name) {
  // A sprite of no atlas is a whole picture: a built-in one or one a bundle brought.
  if (atlas.empty()) return pictureSprite(name);
  auto it = atlases_.find(atlas);
  // atlases_ is consulted before the set of misses, so an atlas added after a failed look-up is
  // found all the same.
  if (it == atlases_.end() && !atlas.empty() && missingAtlases_.find(atlas) == missingAtlases_.end()) {
    loadAtlas(atlas);
    it = atlases_.find(atlas);
  }
  if (it != atlases_.end()) {
    // The name alone is not enough: the atlas outlives a release of its picture, and its
    // rectangles would then point at nothing.
    if (auto s = it->second.sprites.find(name); s != it->second.sprites.end() && held(it->second.texture)) {
      const AtlasSprite& a = s->second;
      return SpriteRef{it->second.texture, a.rect, a.border, 0};
    }
    if (reportOnce("sprite:" + std::string(atlas) + "/" + std::string(name)))
      log::warning("Sprite \"" + std::string(name) + "\" is not in atlas \"" + std::string(atlas) +
                   "\"; drawn as a placeholder");
  }
  return placeholder(name);
}

SpriteRef Textures::pictureSprite(std::string_view name) {
  TextureId id = picture(name);
  int width = 0, height = 0;
  // Asks for the size, not the pixels, so a sprite can be placed without decoding its PNG.
  if (size(id, width, height)) return SpriteRef{id, IRect{0, 0, width, height}, {}, 0};
  return placeholder(name);
}

// Each name keeps one number for the life of this object, so repeated misses give equal
// references. Numbers start at 1: the first name is stored, then the new length becomes its id.
SpriteRef Textures::placeholder(std::string_view name) {
  std::string key(name);
  auto it = placeholderIds_.find(key);
  std::uint32_t id;
  if (it != placeholderIds_.end()) {
    id = it->second;
  } else {
    placeholderNames_.push_back(key);
    id = static_cast<std::uint32_t>(placeholderNames_.size());
    placeholderIds_.emplace(std::move(key), id);
  }
  SpriteRef r;
  r.placeholder = id;
  return r;
}

// The view points into placeholderNames_, so use it before another placeholder is added. 0 or an
// unknown id gives an empty view.
std::string_view Textures::placeholderName(std::uint32_t id) const {
  if (id == 0 || id > placeholderNames_.size()) return {};
  return placeholderNames_[id - 1];
}

}  // namespace eng::gfx
