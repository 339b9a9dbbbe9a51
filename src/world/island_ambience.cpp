/*
 * Drives the moving scenery of an island scene, with no state shared between its parts except the
 * table of named paths. The fading group polls the camera a few times a second and starts one of
 * two fade routines, which write one alpha to the gathered sprites and switch the colliders when
 * they end. The drifting island moves a fixed step per frame, and the particle effect is handed to
 * an endless tween. The stone manager gives each stone its own rotated copy of a loop, enters that
 * copy in the table under a fresh name and then sets the stone moving.
 */
#include "world/island_ambience.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "core/random.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "minigames/stone_path.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"

namespace sky {
namespace {

bool anyWindowOpen() {
  WindowManager* wm = WindowManager::instance();
  return wm && !wm->openWindows.empty();
}

}  // namespace

// ---- ViewportTrans ----

void ViewportTrans::Awake() {
  rends.clear();
  // The object's own sprite goes in first because Watch measures the front entry alone; the search
  // below keeps it from being listed twice.
  if (auto* own = GetComponent<SpriteRenderer>()) rends.push_back(own);
  for (auto* r : gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
    if (std::find(rends.begin(), rends.end(), r) == rends.end()) rends.push_back(r);
  p_col = gameObject()->GetComponentsInChildren<eng::Collider>(true);
  if (rends.empty()) {
    // Watch and both fades read rends.front(), so a group without sprites must not run; OnEnable
    // checks for the same reason.
    eng::log::error("ViewportTrans on " + gameObject()->name() + ": there is no SpriteRenderer");
    SetEnabled(false);
  }
}

void ViewportTrans::OnEnable() {
  if (!rends.empty()) StartCoroutine(Watch(), "Watch");
}

eng::Routine ViewportTrans::Watch() {
  for (;;) {
    co_await eng::Wait(0.2);
    const eng::Camera* cam = eng::Camera::main();
    SpriteRenderer* first = rends.front();
    // An open window holds back new fades; one already under way still runs to its end.
    if (!cam || !first || anyWindowOpen()) continue;
    const eng::GameObject& go = *first->gameObject();
    const eng::Vec3 scale = go.lossyScale();
    // The bounds are in the sprite's local units, so the object's world scale is applied by hand
    // to get the corner that is compared with yOffset.
    const eng::Vec3 corner = go.position() + eng::Vec3{first->bounds.x * scale.x, first->bounds.y * scale.y, 0};
    const eng::Vec3 vp = cam->WorldToViewportPoint(corner);
    const eng::Vec3 top = cam->WorldToViewportPoint(corner + eng::Vec3{first->bounds.width * scale.x,
                                                                       first->bounds.height * scale.y, 0});
    // Only while the camera can see it.
    if (std::min(vp.x, top.x) > 1 || std::max(vp.x, top.x) < 0 || std::min(vp.y, top.y) > 1 || std::max(vp.y, top.y) < 0)
      continue;
    // The alpha shown decides whether a fade is due: fading out starts from full alpha, so a group
    // that sinks again during its fade in first becomes opaque.
    const float a = first->color.a;
    if (vp.y < yOffset && a >= 1) {
      StopCoroutine("FadeIn");
      StartCoroutine(FadeOut(), "FadeOut");
    } else if (vp.y >= yOffset && a < 1) {
      StopCoroutine("FadeOut");
      StartCoroutine(FadeIn(), "FadeIn");
    }
  }
}

void ViewportTrans::SetAlpha(float a) {
  alpha_ = a;
  for (SpriteRenderer* r : rends)
    if (r) r->color.a = a;
}

eng::Routine ViewportTrans::FadeOut() {
  // Starting from the alpha on screen lets a fade that replaces another go on without a jump.
  alpha_ = rends.front()->color.a;
  while (alpha_ > minAlpha) {
    // With alphaSpeed 2 and minAlpha 0.3 the way down from 1 takes 0.7 / 2 = 0.35 seconds,
    // whatever the frame rate.
    SetAlpha(std::max(minAlpha, alpha_ - eng::Time::deltaTime() * alphaSpeed));
    if (alpha_ <= minAlpha) break;
    co_await eng::NextFrame();
  }
  SetAlpha(minAlpha);
  // The colliders go off once the fade is complete, so the group can still be touched while it is
  // fading.
  for (auto* c : p_col) c->SetEnabled(false);
}

eng::Routine ViewportTrans::FadeIn() {
  alpha_ = rends.front()->color.a;
  while (alpha_ < 1) {
    SetAlpha(std::min(1.0f, alpha_ + eng::Time::deltaTime() * alphaSpeed));
    if (alpha_ >= 1) break;
    co_await eng::NextFrame();
  }
  SetAlpha(1);
  for (auto* c : p_col) c->SetEnabled(true);
}

void ViewportTrans::VisitFields(eng::FieldVisitor& v) {
  v.Field("yOffset", yOffset);
  v.Field("minAlpha", minAlpha);
  v.Field("alphaSpeed", alphaSpeed);
}

// ---- IslandsMove ----

void IslandsMove::Update() {
  // moveRange measures how far left the island stands. From 5 with coef 0.001 it goes left for
  // about 5000 frames until it passes 10, then right for about 10000 until it drops below 0, so it
  // swings about 5 units to either side of its start.
  eng::Vec3 p = gameObject()->localPosition();
  if (!moveDirection) {
    p.x -= coef;
    moveRange += coef;
    if (moveRange > 10) moveDirection = true;
  } else {
    p.x += coef;
    moveRange -= coef;
    if (moveRange < 0) moveDirection = false;
  }
  gameObject()->setLocalPosition(p);
}

void IslandsMove::VisitFields(eng::FieldVisitor& v) {
  v.Field("moveDirection", moveDirection);
  v.Field("moveRange", moveRange);
  v.Field("coef", coef);
}

// ---- MiracleMove ----

void MiracleMove::OnEnable() {
  if (part) part->sortingLayer = "UnderAll";
  if (path.empty()) return;
  gameObject()->setLocalPosition(path.front());
  // Each lap restarts at the first node, so the path has to end where it begins or the effect
  // jumps.
  eng::Tweens::MovePath(gameObject(), path, 4.0f, eng::Space::Local, eng::PathType::Linear)
      .ease(eng::Ease::Linear)
      .loops(-1, eng::LoopType::Restart);
}

// ---- Named paths and stones ----

std::map<std::string, NamedPath*>& NamedPath::Table() {
  // The table is built on first use and does not own the paths; OnDestroy takes them out.
  static std::map<std::string, NamedPath*> table;
  return table;
}

NamedPath* NamedPath::Find(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second;
}

void NamedPath::OnDestroy() {
  // A later path may have taken over the same name, so the entry is erased just when it still
  // points here.
  if (auto it = Table().find(pathName); it != Table().end() && it->second == this) Table().erase(it);
}

// The last node repeats the first, so n nodes hold n - 1 distinct ones. With k = 1, A B C A
// becomes C A B C, and k = 3 brings it back to A B C A. Fewer than two nodes are left alone, as n
// - 2 would wrap around.
void MoveManager::Shift(std::vector<eng::Vec3>& nodes, int k) {
  const std::size_t n = nodes.size();
  if (n < 2) return;
  for (int step = 0; step < k; ++step) {
    const eng::Vec3 moved = nodes[n - 2];
    for (std::size_t i = n - 2; i > 0; --i) nodes[i] = nodes[i - 1];
    nodes[0] = moved;
  }
  nodes[n - 1] = nodes[0];
}

void MoveManager::Start() {
  if (stones <= 0 || stoneGo.empty()) return;
  std::vector<NamedPath*> paths = gameObject()->GetComponentsInChildren<NamedPath>(true);
  std::erase_if(paths, [](NamedPath* p) { return !p || p->nodes.size() < 2; });
  if (paths.empty()) return;
  std::string base = gameObject()->parent() ? gameObject()->parent()->name() : gameObject()->name();
  // stones is both the countdown and the number in the path name; a template that fails to
  // instantiate still uses up its turn.
  for (; stones > 0; --stones) {
    eng::GameObject* stone = eng::Instantiate(stoneGo[Rng()() % stoneGo.size()], gameObject());
    if (!stone) continue;
    eng::GameObject* mover = stone->childCount() ? stone->child(0) : stone;
    auto* sp = mover->AddComponent<StonePath>();
    sp->time = std::uniform_real_distribution<float>(timeRange.x, timeRange.y)(Rng());
    sp->rotate = std::uniform_real_distribution<float>(0.1f, 0.25f)(Rng());
    // The candidates include the loops handed to the stones before.
    paths = gameObject()->GetComponentsInChildren<NamedPath>(true);
    std::erase_if(paths, [](NamedPath* p) { return !p || p->nodes.size() < 2; });
    NamedPath* chosen = paths[Rng()() % paths.size()];
    auto* own = stone->AddComponent<NamedPath>();
    // The nodes are copied, so the shift below gives this stone its own starting point and leaves
    // the chosen loop as it was.
    own->nodes = chosen->nodes;
    std::string name = base + "Path" + std::to_string(stones);
    // The lower-case name is the table key as well as the stone's pathName, so both must come from
    // this one string: base "Isle" with stones at 3 gives "islepath3".
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    own->pathName = name;
    NamedPath::Table()[name] = own;
    own->ready = true;
    sp->pathName = name;
    sp->reversed = chosen->reverse;
    Shift(own->nodes, int(Rng()() % (own->nodes.size() + 1)));
    mover->setLocalPosition(own->nodes.front());
    sp->move();
  }
}

void RegisterAmbienceComponents() {
  eng::ComponentTypes::Register<ViewportTrans>();
  eng::ComponentTypes::Register<IslandsMove>();
  eng::ComponentTypes::Register<MiracleMove>();
  eng::ComponentTypes::Register<NamedPath>();
  eng::ComponentTypes::Register<MoveManager>();
}

}  // namespace sky
