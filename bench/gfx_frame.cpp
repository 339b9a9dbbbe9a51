// One busy frame offscreen at 720x1280: 2,000 sprites (most at their own size, some scaled, some
// rotated and tinted, a few 9-slices and radial fills) and 200 labels (half of them outlined).
// The figure to watch is the median of the repetitions; it must stay under 8 ms.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/gfx/fonts.h"
#include "engine/gfx/software_renderer.h"
#include "engine/gfx/textures.h"

using namespace eng;
using namespace eng::gfx;

namespace {

struct Frame {
  Textures textures;
  Fonts fonts;
  DrawList list;
  std::vector<SpriteRef> sprites;
  std::vector<SharedLayout> labels;

  Frame() {
    // A 512x512 atlas of 64 sprites of 64x64, each a shaded disc of its own colour.
    Image atlas(512, 512);
    std::vector<AtlasSprite> rects;
    for (int i = 0; i < 64; ++i) {
      int ox = (i % 8) * 64, oy = (i / 8) * 64;
      auto r = static_cast<std::uint8_t>(40 + i * 3), g = static_cast<std::uint8_t>(200 - i * 2);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          float dx = x - 31.5f, dy = y - 31.5f;
          float d = std::sqrt(dx * dx + dy * dy);
          if (d < 30) atlas.setStraight(ox + x, oy + y, {r, g, static_cast<std::uint8_t>(d * 8), 255});
          else if (d < 32) atlas.setStraight(ox + x, oy + y, {255, 255, 255, static_cast<std::uint8_t>((32 - d) * 127)});
        }
      rects.push_back({"s" + std::to_string(i), {ox, oy, 64, 64}, {12, 12, 12, 12}});
    }
    textures.addAtlas("Bench", textures.add("bench_atlas", std::move(atlas)), rects);
    for (int i = 0; i < 64; ++i) sprites.push_back(textures.sprite("Bench", "s" + std::to_string(i)));

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> X(-32, 720), Y(-32, 1280), U(0, 1);
    const int ui = list.layer("UI");
    for (int i = 0; i < 2000; ++i) {
      SpriteCmd s;
      s.sprite = sprites[i % sprites.size()];
      float kind = U(rng);
      float size = 64;
      if (kind < 0.45f) size = 64;                     // own size
      else if (kind < 0.65f) size = 32 + U(rng) * 64;  // scaled
      else if (kind < 0.85f) size = 32;                // small icons
      else size = 48 + U(rng) * 32;
      s.dst = {std::round(X(rng)), std::round(Y(rng)), size, size};
      if (kind >= 0.85f && kind < 0.95f) {
        s.rotation = U(rng) * 360;
        s.color = {1, 0.8f, 0.8f, 0.9f};
      }
      if (kind >= 0.95f && kind < 0.98f) {
        s.sliced = true;
        s.dst.width *= 2;
      }
      if (kind >= 0.98f) {
        s.fill = FillMethod::Radial360;
        s.fillAmount = U(rng);
      }
      list.add(s, Sort{i < 1400 ? -1 : ui, i % 50, 0});
    }
    const char* words[] = {"Coins", "Market", "Bakery", "Level 12", "Quest done!", "1 250", "Collect", "Harbour"};
    for (int i = 0; i < 200; ++i) {
      TextStyle st;
      st.size = 18 + (i % 4) * 3;
      st.overflow = Overflow::ResizeFreely;
      std::string text = std::string(words[i % 8]) + " " + std::to_string(i);
      if (i % 5 == 0) text = "[ffd040]" + text + "[-]";
      labels.push_back(fonts.layout(text, st));
      TextCmd t;
      t.layout = labels.back();
      t.position = {X(rng), Y(rng)};
      if (i % 2 == 0) t.effect = {EffectStyle::Outline8, {0, 0, 0, 1}, {1, 1}};
      list.add(std::move(t), Sort{ui, 100 + i % 10, 0});
    }
  }
};

void BM_GfxFrame(benchmark::State& state) {
  static Frame frame;
  SoftwareRenderer renderer(frame.textures, frame.fonts, 720, 1280);
  renderer.setThreads(static_cast<int>(state.range(0)));
  renderer.render(frame.list);  // warm the caches
  for (auto _ : state) {
    renderer.render(frame.list);
    benchmark::DoNotOptimize(renderer.image().data());
  }
  state.counters["threads"] = renderer.threads();
  state.counters["primitives"] = static_cast<double>(renderer.stats().primitives);
}

}  // namespace

// 0 = threads chosen from the machine (what the game uses); 1 = a single thread, for reference.
BENCHMARK(BM_GfxFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
