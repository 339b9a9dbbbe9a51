/*
 * Builds the frame's draw list and, on request, renders it to an image. Build runs the drawers
 * ordered below kUiOrder, then the widgets, then the remaining drawers; Render passes the list to
 * the software renderer. Textures, fonts and the renderer are created on first use in one shared
 * FrameState, which an engine reset largely empties. EnsureHooks ties the work to the engine loop:
 * input goes out after Update, and the list is built after LateUpdate.
 */
#include "engine/ui/frame.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/camera.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/fonts.h"
#include "engine/gfx/image.h"
#include "engine/gfx/software_renderer.h"
#include "engine/gfx/textures.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/detail.h"
#include "engine/ui/events.h"

namespace eng::ui {

namespace detail {
void BuildUi(gfx::DrawList& list, int width, int height);
void ResetEvents();
}  // namespace detail

namespace {

struct DrawerEntry {
  int id = 0;
  int order = 0;
  Frame::Drawer fn;
};

struct FrameState {
  std::unique_ptr<gfx::Textures> textures;
  std::unique_ptr<gfx::Fonts> fonts;  // kept across engine resets: it holds no game state
  gfx::DrawList list;
  int width = 0, height = 0;
  std::vector<DrawerEntry> drawers;
  int nextId = 1;
  bool autoBuild = true;
  bool hooked = false;
  std::unique_ptr<gfx::SoftwareRenderer> renderer;
  bool clearSet = false;
  Color clear{0, 0, 0, 1};
  std::unordered_map<std::uint32_t, int> retains;
  std::uint64_t generation = 1;
};

FrameState& st() {
  static FrameState s;
  return s;
}

// The renderer goes before the textures because it was built on them. nextId keeps counting, so a
// drawer id from before the reset cannot remove a newer drawer. With hooked false, the next
// EnsureHooks adds both hooks again.
void resetFrame() {
  auto& s = st();
  s.renderer.reset();
  s.textures.reset();
  s.list.clear();
  s.width = s.height = 0;
  s.drawers.clear();
  s.autoBuild = true;
  s.hooked = false;
  s.clearSet = false;
  s.retains.clear();
  if (s.fonts) s.fonts->clearLayoutCache();
}

}  // namespace

namespace detail {
void RegisterStaticReset() {
  // Stays true across engine resets, so the callback is registered once per process however often
  // this is called.
  static bool done = false;
  if (done) return;
  done = true;
  Engine::RegisterStaticReset([] {
    ResetEvents();
    resetFrame();
  });
}
}  // namespace detail

gfx::Textures& Frame::textures() {
  auto& s = st();
  detail::RegisterStaticReset();
  if (!s.textures) {
    s.textures = std::make_unique<gfx::Textures>();
    // Counts texture stores: it starts at 1, the first store makes it 2, and one created after a
    // reset makes it 3.
    ++s.generation;
    s.textures->setResolver([](std::string_view name) { return Resources::FilePath(name); });
  }
  return *s.textures;
}

// The font folder is worked out when the fonts are first created. They outlive a reset, so a
// resource root that changes later has no effect here.
gfx::Fonts& Frame::fonts() {
  auto& s = st();
  detail::RegisterStaticReset();
  if (!s.fonts) {
    std::vector<std::filesystem::path> dirs;
    std::filesystem::path root = Resources::Root();
    if (!root.empty()) dirs.push_back(root / "fonts");
    s.fonts = std::make_unique<gfx::Fonts>(std::move(dirs));
  }
  return *s.fonts;
}

std::uint64_t Frame::generation() {
  // Creates the store if there is none, so the number returned belongs to the store in use. A
  // texture id kept under another number came from a store that is gone.
  textures();
  return st().generation;
}

const gfx::DrawList& Frame::drawList() { return st().list; }
int Frame::width() { return st().width; }
int Frame::height() { return st().height; }

void Frame::Build() { Build(Device::ScreenWidth(), Device::ScreenHeight()); }

void Frame::Build(int width, int height) {
  auto& s = st();
  s.list.clear();
  s.width = width;
  s.height = height;
  // Drawers may add or remove drawers; work on a copy in order.
  auto drawers = s.drawers;
  // Stable, so drawers of equal order run in the order they were added.
  std::stable_sort(drawers.begin(), drawers.end(),
                   [](const DrawerEntry& a, const DrawerEntry& b) { return a.order < b.order; });
  // A drawer that throws is logged and the frame goes on; what it had already put in the list
  // stays there.
  auto run = [&](const DrawerEntry& d) {
    try {
      d.fn(s.list, width, height);
    } catch (const std::exception& e) {
      log::error(std::string("A frame drawer failed: ") + e.what());
    }
  };
  // The index carries over to the second loop, so a drawer at exactly kUiOrder runs after the
  // widgets, on top of them.
  std::size_t i = 0;
  for (; i < drawers.size() && drawers[i].order < kUiOrder; ++i) run(drawers[i]);
  while (s.list.clipDepth() > 0) s.list.popClip();  // a drawer must not clip the next one
  detail::BuildUi(s.list, width, height);
  for (; i < drawers.size(); ++i) run(drawers[i]);
  while (s.list.clipDepth() > 0) s.list.popClip();
}

int Frame::AddDrawer(int order, Drawer drawer) {
  auto& s = st();
  detail::RegisterStaticReset();
  EnsureHooks();
  int id = s.nextId++;
  s.drawers.push_back({id, order, std::move(drawer)});
  return id;
}

void Frame::RemoveDrawer(int id) {
  std::erase_if(st().drawers, [id](const DrawerEntry& d) { return d.id == id; });
}

void Frame::SetAutoBuild(bool on) { st().autoBuild = on; }
bool Frame::autoBuild() { return st().autoBuild; }

void Frame::SetClearColor(Color c) {
  st().clear = c;
  st().clearSet = true;
}

// One renderer is kept and resized as needed. Sizes below 1 become 1, so a zero-sized request
// still gives an image.
gfx::SoftwareRenderer& Frame::renderer(int width, int height) {
  auto& s = st();
  width = std::max(1, width);
  height = std::max(1, height);
  if (!s.renderer) {
    s.renderer = std::make_unique<gfx::SoftwareRenderer>(textures(), fonts(), width, height);
  } else if (s.renderer->width() != width || s.renderer->height() != height) {
    s.renderer->resize(width, height);
  }
  return *s.renderer;
}

// The image belongs to the shared renderer, and the next Render draws over it; copy it to keep it.
// This also replaces the current draw list, so width() and height() report the size given here
// until the next Build.
const gfx::Image& Frame::Render(int width, int height) {
  Build(width, height);
  auto& r = renderer(width, height);
  Color clear = st().clear;
  if (!st().clearSet) {
    // The back-most camera's background, as the window would show it.
    auto cams = Camera::allCameras();
    clear = cams.empty() ? Color{0, 0, 0, 1} : cams.front()->backgroundColor;
  }
  r.setClearColor(clear);
  r.render(st().list);
  return r.image();
}

bool Frame::RenderToPng(const std::filesystem::path& file, int width, int height) {
  const gfx::Image& img = Render(width, height);
  return gfx::savePng(img, file);
}

// Counts holders by texture id; 0 stands for no texture and is ignored.
void Frame::Retain(std::uint32_t texture) {
  if (texture) ++st().retains[texture];
}

// After two Retains, the first Release leaves a count of 1 and the second frees the texture. An id
// without a count is ignored, so a late Release after a reset does nothing.
void Frame::Release(std::uint32_t texture) {
  auto& s = st();
  auto it = s.retains.find(texture);
  if (it == s.retains.end()) return;
  if (--it->second > 0) return;
  s.retains.erase(it);
  // Reads the pointer directly, as textures() would create a new store just to release from it.
  if (s.textures) s.textures->release(texture);
}

int Frame::retainCount(std::uint32_t texture) {
  auto it = st().retains.find(texture);
  return it == st().retains.end() ? 0 : it->second;
}

void Frame::EnsureHooks() {
  detail::RegisterStaticReset();
  auto& s = st();
  if (s.hooked) return;
  s.hooked = true;
  Engine::afterUpdate().Add([] { Events::Dispatch(); });
  Engine::afterLateUpdate().Add([] {
    // Tested in each frame, so SetAutoBuild takes effect without touching the hooks.
    if (st().autoBuild) Build();
  });
}

bool RenderFrameToPng(const std::filesystem::path& file, int width, int height) {
  return Frame::RenderToPng(file, width, height);
}

}  // namespace eng::ui
