#include "minigames/firework_launcher.h"

#include <algorithm>

#include "engine/tween/widget_tween.h"
#include "engine/ui/sprite.h"

namespace sky {

void FireworkLauncher::VisitFields(eng::FieldVisitor& v) {
  v.Field("spreadX", spreadX);
  v.Field("spreadY", spreadY);
  v.Field("minPause", minPause);
  v.Field("maxPause", maxPause);
  v.Field("burstSeconds", burstSeconds);
  v.Field("atlas", atlas);
  v.Field("sprite", sprite);
}

std::size_t FireworkLauncher::launched() const {
  return std::size_t(std::count_if(bursts_.begin(), bursts_.end(), [](const auto& b) { return bool(b); }));
}

void FireworkLauncher::OnEnable() {
  if (gameObject()->activeInHierarchy()) StartCoroutine(Launching(), "Launching");
}

void FireworkLauncher::OnDisable() {
  StopCoroutine("Launching");
  ClearLaunched();
}

void FireworkLauncher::OnDestroy() { ClearLaunched(); }

void FireworkLauncher::ClearLaunched() {
  for (auto& b : bursts_)
    if (eng::GameObject* go = b.get()) eng::Destroy(go);
  bursts_.clear();
}

eng::Routine FireworkLauncher::Launching() {
  std::uniform_real_distribution<float> pause(minPause, std::max(minPause, maxPause));
  while (enabled()) {
    co_await eng::Wait(pause(rng_));
    if (!enabled()) break;
    Launch();
  }
}

void FireworkLauncher::Launch() {
  std::erase_if(bursts_, [](const auto& b) { return !b; });
  std::uniform_real_distribution<float> x(-spreadX, spreadX), y(-spreadY, spreadY), size(60, 140);
  static const eng::Color kColours[] = {{1, 0.85f, 0.3f, 1}, {1, 0.45f, 0.55f, 1}, {0.5f, 0.85f, 1, 1},
                                        {0.7f, 1, 0.5f, 1}};
  eng::GameObject* burst = eng::GameObject::Create("Firework", gameObject());
  burst->setLocalPosition({x(rng_), y(rng_), 0});
  auto* star = burst->AddComponent<eng::ui::Sprite>();
  star->setAtlas(atlas);
  star->setSpriteName(sprite);
  const float s = size(rng_);
  star->SetDimensions(s, s);
  star->setDepth(2);
  star->setColor(kColours[std::uniform_int_distribution<int>(0, 3)(rng_)]);
  burst->setLocalScale({0.1f, 0.1f, 1});
  eng::ui::TweenScale::Begin(burst, burstSeconds * 0.5f, {1, 1, 1})->method = eng::Ease::OutCubic;
  auto* fade = eng::ui::TweenAlpha::Begin(burst, burstSeconds * 0.5f, 0);
  fade->delay = burstSeconds * 0.5f;
  eng::Destroy(burst, burstSeconds);
  bursts_.emplace_back(burst);
}

}  // namespace sky
