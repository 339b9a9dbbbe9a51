// One busy UI frame offscreen at 720x1280 drawn through the widgets: 2,000 sprites (own size,
// scaled, rotated and tinted, a few 9-slices and radial fills) in four panels, one of them
// clipped, and 200 labels (half outlined, some with colour codes). The figure to watch is the
// median of BM_UiFrame (building the draw list from the widgets and rendering it); it must stay
// under 8 ms. BM_UiBuild is the widgets' share alone, BM_UiPick one hit test.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/gfx/image.h"
#include "engine/gfx/software_renderer.h"
#include "engine/gfx/textures.h"
#include "engine/ui/events.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/register.h"
#include "engine/ui/sprite.h"

using namespace eng;
using namespace eng::ui;

namespace {

void makeAtlas() {
  // 64 sprites of 64x64, each a shaded disc of its own colour, with borders for 9-slicing.
  gfx::Image atlas(512, 512);
  std::vector<gfx::AtlasSprite> rects;
  for (int i = 0; i < 64; ++i) {
    int ox = (i % 8) * 64, oy = (i / 8) * 64;
    auto r = static_cast<std::uint8_t>(40 + i * 3), g = static_cast<std::uint8_t>(200 - i * 2);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
        float d = std::sqrt(dx * dx + dy * dy);
        if (d < 30)
          atlas.setStraight(ox + x, oy + y, {r, g, static_cast<std::uint8_t>(d * 8), 255});
        else if (d < 32)
          atlas.setStraight(ox + x, oy + y, {255, 255, 255, static_cast<std::uint8_t>((32 - d) * 127)});
      }
    rects.push_back({"s" + std::to_string(i), {ox, oy, 64, 64}, {12, 12, 12, 12}});
  }
  auto& t = Frame::textures();
  t.addAtlas("Bench", t.add("bench_atlas", std::move(atlas)), rects);
}

// The scene lives for the whole program; the engine is reset once before it is built.
void buildScene() {
  static bool built = false;
  if (built) return;
  built = true;
  Engine::Reset(true);
  Device::SetScreenSize(720, 1280);
  RegisterComponents();
  Frame::SetAutoBuild(false);
  makeAtlas();
  Root* root = Root::Create();
  GameObject* panels[4];
  for (int p = 0; p < 4; ++p) {
    panels[p] = AddChild(root->gameObject(), "Panel" + std::to_string(p));
    auto* panel = panels[p]->AddComponent<Panel>();
    panel->depth = p;
    if (p == 3) {
      panel->clipping = Clipping::SoftClip;
      panel->SetClipRegion(0, -300, 600, 400);
      panel->clipSoftness = {16, 16};
    }
  }
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> X(-360, 360), Y(-640, 640), U(0, 1);
  for (int i = 0; i < 2000; ++i) {
    auto* go = AddChild(panels[i % 4], "S" + std::to_string(i));
    go->setLocalPosition({std::round(X(rng)), std::round(Y(rng)), 0});
    auto* s = go->AddComponent<Sprite>();
    s->setAtlas("Bench");
    s->setSpriteName("s" + std::to_string(i % 64));
    s->setDepth(i % 50);
    float kind = U(rng);
    float size = 64;
    if (kind < 0.45f)
      size = 64;
    else if (kind < 0.65f)
      size = 32 + U(rng) * 64;
    else if (kind < 0.85f)
      size = 32;
    else
      size = 48 + U(rng) * 32;
    s->SetDimensions(size, size);
    if (kind >= 0.85f && kind < 0.95f) {
      go->setLocalEulerAngles({0, 0, U(rng) * 360});
      s->setColor({1, 0.8f, 0.8f, 0.9f});
    }
    if (kind >= 0.95f && kind < 0.98f) {
      s->setType(SpriteType::Sliced);
      s->setWidth(size * 2);
    }
    if (kind >= 0.98f) {
      s->setType(SpriteType::Filled);
      s->setFillDirection(FillDirection::Radial360);
      s->setFillAmount(U(rng));
    }
  }
  const char* words[] = {"Coins", "Market", "Bakery", "Level 12", "Quest done!", "1 250", "Collect", "Harbour"};
  for (int i = 0; i < 200; ++i) {
    auto* go = AddChild(panels[i % 4], "L" + std::to_string(i));
    go->setLocalPosition({std::round(X(rng)), std::round(Y(rng)), 0});
    auto* l = go->AddComponent<Label>();
    l->setFontSize(18 + (i % 4) * 3);
    l->setOverflow(Label::Overflow::ResizeFreely);
    std::string text = std::string(words[i % 8]) + " " + std::to_string(i);
    if (i % 5 == 0) text = "[ffd040]" + text + "[-]";
    l->setText(text);
    l->setDepth(100 + i % 10);
    if (i % 2 == 0) l->setEffectStyle(Label::Effect::Outline8);
  }
  Engine::RunFrames(1);
}

void BM_UiFrame(benchmark::State& state) {
  buildScene();
  Frame::Render(720, 1280);  // warm the caches
  for (auto _ : state) {
    const gfx::Image& img = Frame::Render(720, 1280);
    benchmark::DoNotOptimize(img.data());
  }
  state.counters["commands"] = static_cast<double>(Frame::drawList().size());
  state.counters["threads"] = Frame::renderer(720, 1280).threads();
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_UiBuild(benchmark::State& state) {
  buildScene();
  for (auto _ : state) {
    Frame::Build(720, 1280);
    benchmark::DoNotOptimize(Frame::drawList().size());
  }
}
BENCHMARK(BM_UiBuild)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UiPick(benchmark::State& state) {
  buildScene();
  float x = 0;
  for (auto _ : state) {
    x = x > 700 ? 0 : x + 37;
    benchmark::DoNotOptimize(Events::PickObject({x, 640}));
  }
}
BENCHMARK(BM_UiPick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
