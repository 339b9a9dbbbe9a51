// Every picture the built-in content names is built, at the size it is drawn at: the unit templates'
// pictures in their bundles (a world picture is 100 pixels a world unit), the configuration's
// "preview" names in the scene's sprite tables, an icon for every good, the windows' and the HUD's
// sprites in their atlases, and the pictures the game's code draws by name.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/asset_bundle_format.h"
#include "engine/gfx/textures.h"
#include "engine/json.h"
#include "engine/ui/frame.h"
#include "support/engine_fixture.h"
#include "ui/window.h"
#include "world/island_ground.h"

// A namespace of its own: the test program compiles its files in batches.
namespace sky::test::picture_table {
namespace {
namespace fs = std::filesystem;
namespace json = boost::json;

const fs::path kAssets = fs::path(SKY_SOURCE_DIR) / "assets";
const fs::path kBuilt = fs::path(SKY_BINARY_DIR);

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return std::move(ss).str();
}

json::value readJson(const fs::path& p) {
  auto v = eng::json::parse(readBytes(p));
  return v ? *v : json::value();
}

struct Size {
  int w = 0, h = 0;
};

// A PNG's size from its header.
std::optional<Size> pngSize(std::string_view bytes) {
  if (bytes.size() < 24 || bytes.substr(1, 3) != "PNG") return std::nullopt;
  auto be = [&](std::size_t at) {
    return int(static_cast<unsigned char>(bytes[at])) << 24 | int(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           int(static_cast<unsigned char>(bytes[at + 2])) << 8 | int(static_cast<unsigned char>(bytes[at + 3]));
  };
  return Size{be(16), be(20)};
}

// What the build made: the bundles' pictures, the built-in atlases and whole pictures.
struct Built {
  std::map<std::string, std::map<std::string, Size>> bundles;  // bundle -> picture -> size
  std::map<std::string, std::map<std::string, Size>> atlases;  // atlas -> sprite -> size
  std::map<std::string, Size> pictures;                        // whole pictures of the art root

  const Size* bundlePicture(const std::string& bundle, const std::string& name) const {
    auto b = bundles.find(bundle);
    if (b == bundles.end()) return nullptr;
    auto p = b->second.find(name);
    return p == b->second.end() ? nullptr : &p->second;
  }
  const Size* atlasSprite(const std::string& atlas, const std::string& name) const {
    auto a = atlases.find(atlas);
    if (a == atlases.end()) return nullptr;
    auto s = a->second.find(name);
    return s == a->second.end() ? nullptr : &s->second;
  }
  // A world sprite renderer's name: "Atlas/name", else a picture of BUNDLE, else a whole picture.
  const Size* world(const std::string& bundle, const std::string& name) const {
    if (const auto slash = name.rfind('/'); slash != std::string::npos)
      return atlasSprite(name.substr(0, slash), name.substr(slash + 1));
    if (const Size* s = bundlePicture(bundle, name)) return s;
    auto p = pictures.find(name);
    return p == pictures.end() ? nullptr : &p->second;
  }
};

const Built& built() {
  static const Built b = [] {
    Built out;
    for (const auto& e : fs::directory_iterator(kBuilt / "bundles")) {
      auto assets = bundle::Unpack(readBytes(e.path()));
      if (!assets) continue;
      auto& pictures = out.bundles[e.path().filename().string()];
      for (const auto& a : *assets)
        if (a.kind == bundle::AssetKind::Picture)
          if (auto s = pngSize(a.bytes)) pictures[a.name] = *s;
    }
    for (const auto& e : fs::directory_iterator(kBuilt / "art")) {
      const fs::path& p = e.path();
      if (p.extension() == ".json") {
        const json::value doc = readJson(p);
        if (const json::value* sprites = eng::json::find(doc, "sprites"); sprites && sprites->is_object())
          for (const auto& [name, r] : sprites->as_object())
            out.atlases[p.stem().string()][std::string(name)] = {eng::json::getInt(r, "w"), eng::json::getInt(r, "h")};
      }
    }
    for (const auto& e : fs::directory_iterator(kBuilt / "art")) {
      const fs::path& p = e.path();
      if (p.extension() == ".png" && !out.atlases.count(p.stem().string()))
        if (auto s = pngSize(readBytes(p))) out.pictures[p.stem().string()] = *s;
    }
    return out;
  }();
  return b;
}

const json::value& configuration() {
  static const json::value doc = readJson(kAssets / "dataJSON/game.json");
  return doc;
}

const json::value* storageEntry(const std::string& sid) {
  const json::value* storage = eng::json::find(configuration(), "storage");
  return storage ? eng::json::find(*storage, sid) : nullptr;
}

// Within a pixel of the world size of BOUNDS at 100 pixels a world unit.
void expectWorldSize(const Size& s, const json::value& bounds, const std::string& where) {
  if (!bounds.is_array() || bounds.as_array().size() != 4) return;
  const double w = eng::json::asFloat(bounds.as_array()[2]) * 100, h = eng::json::asFloat(bounds.as_array()[3]) * 100;
  EXPECT_LE(std::abs(s.w - w), 1.0) << where << ": " << s.w << " pixels wide, drawn " << w;
  EXPECT_LE(std::abs(s.h - h), 1.0) << where << ": " << s.h << " pixels high, drawn " << h;
}

// Walks every object of a template (the root and its children, at any depth).
void eachObject(const json::value& o, const std::function<void(const json::value&)>& f) {
  if (!o.is_object()) return;
  f(o);
  if (const json::value* kids = o.as_object().if_contains("children"); kids && kids->is_array())
    for (const json::value& k : kids->as_array()) eachObject(k, f);
}

// The object at PATH ("Unit/Store") under a template's root, or null.
const json::value* objectAt(const json::value& root, const std::string& path) {
  const json::value* at = &root;
  std::size_t start = 0;
  while (at && start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string step = path.substr(start, end - start);
    const json::value* kids = eng::json::find(*at, "children");
    at = nullptr;
    if (kids && kids->is_array())
      for (const json::value& k : kids->as_array())
        if (eng::json::getString(k, "name") == step) at = &k;
    start = end + 1;
  }
  return at;
}

// The bounds of the sprite renderer on OBJECT, or null.
json::value rendererBounds(const json::value& object) {
  if (const json::value* comps = eng::json::find(object, "components"); comps && comps->is_array())
    for (const json::value& c : comps->as_array())
      if (eng::json::getString(c, "type") == "SpriteRenderer")
        if (const json::value* b = eng::json::find(c, "bounds")) return *b;
  return {};
}

std::vector<std::string> texts(const json::value* v) {
  std::vector<std::string> out;
  if (v && v->is_array())
    for (const json::value& e : v->as_array())
      if (e.is_string()) out.emplace_back(e.as_string());
  return out;
}

// "{SID}" in a picture name stands for the crop a field shows: the outputs of the seeds its
// configuration opens ("devel"."open" by level).
std::vector<std::string> expandSid(const std::string& name, const std::string& unitSid) {
  const std::size_t at = name.find("{SID}");
  if (at == std::string::npos) return {name};
  std::set<std::string> outs;
  const json::value* entry = storageEntry(unitSid);
  const json::value* open = entry ? eng::json::path(*entry, {"devel", "open"}) : nullptr;
  if (open && open->is_object())
    for (const auto& [level, seeds] : open->as_object())
      if (seeds.is_object())
        for (const auto& [seed, n] : seeds.as_object())
          if (const json::value* s = storageEntry(std::string(seed)))
            if (const json::value* o = eng::json::find(*s, "outs"); o && o->is_object())
              for (const auto& [out, count] : o->as_object()) outs.insert(std::string(out));
  std::vector<std::string> names;
  for (const std::string& out : outs) names.push_back(name.substr(0, at) + out + name.substr(at + 5));
  EXPECT_FALSE(names.empty()) << name << ": unit " << unitSid << " opens no seed with an output";
  return names;
}

std::vector<fs::path> filesIn(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

class PictureTableUi : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The atlases the game makes in code are made as the game makes them.
    EnsureWindowArt();
    EnsureIslandArt();
  }
  // A sprite of an atlas the game makes in code (the window frames, the island's ground and clouds).
  static bool madeInCode(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash != std::string::npos &&
           eng::ui::Frame::textures().hasSprite(name.substr(0, slash), name.substr(slash + 1));
  }
};

TEST_F(PictureTableUi, EveryUnitTemplatePictureIsInItsBundleAtItsDrawnSize) {
  ASSERT_FALSE(built().bundles.empty()) << "build the sky_bundles target first";
  int checked = 0;
  for (const auto& bundleDir : fs::directory_iterator(kAssets / "bundles")) {
    if (!fs::is_directory(bundleDir.path() / "templates")) continue;
    const std::string bundle = bundleDir.path().filename().string();
    for (const fs::path& file : filesIn(bundleDir.path() / "templates", ".json")) {
      const json::value tpl = readJson(file);
      const std::string unitSid = eng::json::getString(tpl, "name");
      eachObject(tpl, [&](const json::value& o) {
        const json::value* components = eng::json::find(o, "components");
        if (!components || !components->is_array()) return;
        // The pictures of one object are drawn in its sprite renderer's bounds, or in those of the
        // renderer a component names as its "itemSprite" (the feeding yard's trough).
        const json::value bounds = rendererBounds(o);
        std::vector<std::pair<std::string, json::value>> names;
        for (const json::value& c : components->as_array()) {
          const std::string type = eng::json::getString(c, "type");
          if (type == "SpriteRenderer")
            if (std::string s = eng::json::getString(c, "sprite"); !s.empty()) names.emplace_back(s, bounds);
          json::value drawnIn = bounds;
          if (const std::string item = eng::json::getString(c, "itemSprite"); item.rfind('@', 0) == 0)
            if (const json::value* target = objectAt(tpl, item.substr(1))) drawnIn = rendererBounds(*target);
          for (const char* list : {"sprites", "stage"})
            for (const std::string& s : texts(eng::json::find(c, list))) names.emplace_back(s, bounds);
          for (const std::string& s : texts(eng::json::find(c, "baseStages"))) names.emplace_back(s, drawnIn);
        }
        for (const auto& [pattern, drawnBounds] : names)
          for (const std::string& name : expandSid(pattern, unitSid)) {
            const std::string where = file.filename().string() + " (" + bundle + "): " + name;
            const Size* s = built().world(bundle, name);
            ++checked;
            if (!s && madeInCode(name)) continue;
            if (!s) {
              ADD_FAILURE() << where << " is not built";
              continue;
            }
            if (name.find('/') == std::string::npos) expectWorldSize(*s, drawnBounds, where);
          }
      });
    }
  }
  EXPECT_GT(checked, 50);
}

// The scene's sprite tables: what its MaterialSpriteManager's lists name ("Atlas/*": the atlas).
std::map<std::string, Size> sceneTable(const std::string& scene, const char* list) {
  std::map<std::string, Size> table;
  const json::value doc = readJson(kAssets / "Scenes" / (scene + ".json"));
  for (const json::value& o : doc.at("objects").as_array())
    eachObject(o, [&](const json::value& obj) {
      if (const json::value* comps = eng::json::find(obj, "components"); comps && comps->is_array())
        for (const json::value& c : comps->as_array())
          if (eng::json::getString(c, "type") == "MaterialSpriteManager")
            for (const std::string& entry : texts(eng::json::find(c, list))) {
              const std::size_t slash = entry.rfind('/');
              const std::string atlas = entry.substr(0, slash == std::string::npos ? 0 : slash);
              const std::string name = slash == std::string::npos ? entry : entry.substr(slash + 1);
              auto a = built().atlases.find(atlas);
              EXPECT_NE(a, built().atlases.end()) << scene << " " << list << ": no atlas " << atlas << " is built";
              if (a == built().atlases.end()) continue;
              if (name == "*")
                table.insert(a->second.begin(), a->second.end());
              else if (const Size* s = built().atlasSprite(atlas, name))
                table[name] = *s;
              else
                ADD_FAILURE() << scene << " " << list << ": " << entry << " is not built";
            }
    });
  return table;
}

TEST(PictureTable, EveryPreviewIsInTheSpriteTablesOfEveryIslandScene) {
  for (const std::string scene : {"81", "112", "1310"}) {
    SCOPED_TRACE(scene);
    const auto materials = sceneTable(scene, "materialsSprites");
    const auto shop = sceneTable(scene, "shopSprites");
    const auto islands = sceneTable(scene, "islandSprites");
    ASSERT_FALSE(materials.empty());
    for (const auto& [sid, entry] : configuration().at("storage").as_object()) {
      const json::value* preview = entry.as_object().if_contains("preview");
      if (!preview) continue;
      const std::string name(preview->as_string());
      const std::string type = eng::json::getString(entry, "type");
      if (type == "Lands") {
        EXPECT_TRUE(islands.count(name)) << sid << ": the island picture " << name;
      } else {
        EXPECT_TRUE(shop.count(name) || materials.count(name)) << sid << ": the picture " << name;
      }
    }
  }
}

// The item ids the configuration deals in as goods: what recipes take and make, what units cost,
// eat and give, what levels build on and pay, and what the loot tables hold.
std::set<std::string> goodsOfTheConfiguration() {
  std::set<std::string> ids;
  auto keys = [&](const json::value* o) {
    if (o && o->is_object())
      for (const auto& [k, v] : o->as_object()) ids.insert(std::string(k));
  };
  const json::value& c = configuration();
  if (const json::value* crafting = eng::json::find(c, "crafting"))
    for (const auto& [id, r] : crafting->as_object()) {
      keys(eng::json::find(r, "items"));
      ids.insert(eng::json::getString(r, "out"));
    }
  for (const auto& [sid, e] : c.at("storage").as_object()) {
    for (const char* k : {"outs", "require", "price", "charge"}) keys(eng::json::find(e, k));
    if (const json::value* obj = eng::json::path(e, {"devel", "obj"}); obj && obj->is_object())
      for (const auto& [level, items] : obj->as_object()) keys(&items);
    if (const json::value* rew = eng::json::path(e, {"devel", "rew"}); rew && rew->is_object())
      for (const auto& [level, items] : rew->as_object()) keys(&items);
    if (eng::json::getString(e, "type") == "Energy") ids.insert(eng::json::getString(e, "out"));
  }
  std::function<void(const json::value&)> items = [&](const json::value& v) {
    if (v.is_object()) {
      for (const auto& [k, x] : v.as_object()) {
        if ((k == "id" || k == "sid" || k == "item") && (x.is_string() || x.is_int64())) ids.insert(eng::json::asString(x));
        items(x);
      }
    } else if (v.is_array()) {
      for (const json::value& x : v.as_array()) items(x);
    }
  };
  if (const json::value* t = eng::json::find(c, "treasures")) items(*t);
  ids.erase("");
  ids.erase("0");
  return ids;
}

TEST(PictureTable, EveryGoodHasAnIcon) {
  const auto materials = sceneTable("81", "materialsSprites");
  const std::set<std::string> goods = goodsOfTheConfiguration();
  for (const char* fixed : {"2", "3", "4", "5", "164"}) EXPECT_TRUE(goods.count(fixed) || storageEntry(fixed)) << fixed;
  EXPECT_GT(goods.size(), 20u);
  for (const std::string& sid : goods) {
    const json::value* entry = storageEntry(sid);
    if (!entry) continue;  // the content check names ids that nothing defines
    const std::string preview = eng::json::getString(*entry, "preview");
    EXPECT_FALSE(preview.empty()) << sid << " (" << eng::json::getString(*entry, "type") << ") has no \"preview\"";
    if (preview.empty() || eng::json::getString(*entry, "type") == "Lands") continue;
    const auto icon = materials.find(preview);
    if (icon == materials.end()) continue;  // a unit as a good: its shop picture (checked above)
    EXPECT_EQ(icon->second.w, icon->second.h) << sid << ": an icon is square";
  }
}

// Every sprite of a window, the HUD or a scene, in its atlas; a plain one (not sliced or filled)
// of a built atlas has its widget's proportions and is not drawn larger than it was built.
TEST_F(PictureTableUi, EveryWindowHudAndSceneSpriteIsInItsAtlas) {
  auto& textures = eng::ui::Frame::textures();
  std::vector<fs::path> files = filesIn(kAssets / "Windows", ".json");
  for (const char* dir : {"Hud", "Scenes", "Templates"})
    for (const fs::path& f : filesIn(kAssets / dir, ".json")) files.push_back(f);
  int checked = 0;
  for (const fs::path& file : files) {
    const json::value doc = readJson(file);
    std::vector<json::value> roots;
    if (const json::value* objects = eng::json::find(doc, "objects"); objects && objects->is_array())
      roots.assign(objects->as_array().begin(), objects->as_array().end());
    else
      roots.push_back(doc);
    for (const json::value& root : roots)
      eachObject(root, [&](const json::value& o) {
        const json::value* components = eng::json::find(o, "components");
        if (!components || !components->is_array()) return;
        std::string atlas = kWindowAtlas;
        for (const json::value& c : components->as_array()) {
          const std::string type = eng::json::getString(c, "type");
          const std::string where = file.filename().string() + " " + std::string(eng::json::getString(o, "name"));
          if (type == "UISprite") {
            atlas = eng::json::getString(c, "atlas");
            const std::string name = eng::json::getString(c, "sprite");
            if (name.empty() || name.front() == '@') continue;
            ++checked;
            EXPECT_TRUE(textures.hasSprite(atlas, name) || (textures.loadAtlas(atlas) && textures.hasSprite(atlas, name)))
                << where << ": " << atlas << "/" << name;
            const Size* s = built().atlasSprite(atlas, name);
            if (!s || eng::json::getInt(c, "spriteType") != 0) continue;
            const double w = eng::json::asFloat(*eng::json::find(c, "width"));
            const double h = eng::json::asFloat(*eng::json::find(c, "height"));
            EXPECT_NEAR(double(s->w) / s->h, w / h, 0.04 * w / h) << where << ": " << atlas << "/" << name << " is "
                                                                  << s->w << "x" << s->h << ", drawn " << w << "x" << h;
            EXPECT_GE(s->w + 1, w) << where << ": " << atlas << "/" << name << " is drawn larger than built";
          } else if (type == "UIButton") {
            for (const char* state : {"normalSprite", "hoverSprite", "pressedSprite", "disabledSprite"})
              if (const std::string name = eng::json::getString(c, state); !name.empty()) {
                ++checked;
                EXPECT_TRUE(textures.hasSprite(atlas.empty() ? std::string(kWindowAtlas) : atlas, name))
                    << where << ": " << state << " " << name;
              }
          } else if (type == "SpriteRenderer") {
            const std::string name = eng::json::getString(c, "sprite");
            if (name.empty()) continue;
            ++checked;
            EXPECT_FALSE(textures.pictureSprite(name).isPlaceholder()) << where << ": " << name;
          }
        }
      });
  }
  EXPECT_GT(checked, 100);
}

// Pictures the game's code draws over the island by name, at the size it draws them (world
// units x 100): the placement bar, the footprint cells, the bubbles and the notices over units.
TEST(PictureTable, PicturesTheCodeDrawsByNameAreBuilt) {
  const struct {
    const char* name;
    int w, h;
  } table[] = {
      {"ConfirmButton", 34, 34}, {"CancelButton", 34, 34}, {"DeleteButton", 34, 34}, {"RotateButton", 34, 34},
      {"ConfirmBarBack", 300, 50}, {"cell", 44, 24},       {"feed", 70, 70},         {"grow", 70, 70},
      {"QueueBackground", 160, 60}, {"ConstructWait", 80, 80}, {"ConstructReady", 80, 80}, {"bar_fill", 70, 8},
      {"hand", 100, 100},        {"build", 100, 100},      {"enoughToBuild", 100, 100}, {"lily", 100, 100},
      {"bomb", 100, 100},
  };
  for (const auto& row : table) {
    const auto it = built().pictures.find(row.name);
    ASSERT_NE(it, built().pictures.end()) << row.name << " is not built";
    EXPECT_EQ(it->second.w, row.w) << row.name;
    EXPECT_EQ(it->second.h, row.h) << row.name;
  }
}

}  // namespace
}  // namespace sky::test::picture_table
