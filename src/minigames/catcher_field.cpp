/*
 * Runs the playing field of the catching game. The spawner draws a record on a timer and gives it
 * to a pooled object, which moves itself down until it touches the basket or passes the floor. A
 * touch raises the static OnCatch event, whose spawner handler returns the object to the pool; a
 * miss returns it directly. A pause stops the spawn loop and the basket through the window's pause
 * event, while falling objects stand still because the game's speed reads 0.
 */
#include "minigames/catcher_field.h"

#include <algorithm>
#include <random>

#include "core/random.h"
#include "engine/anim/animator.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "minigames/catcher_mini_game.h"
#include "minigames/catcher_windows.h"
#include "production/production_ui.h"

namespace sky {

namespace {
constexpr eng::Color kGoodColor{0.14f, 1, 0.13f};
constexpr eng::Color kBadColor{1, 0.14f, 0.14f};
}  // namespace

// ---- a falling good ----

eng::Event<CatcherMiniGameFallingObject*>& CatcherMiniGameFallingObject::OnCatch() {
  static eng::Event<CatcherMiniGameFallingObject*> event;
  return event;
}

void CatcherMiniGameFallingObject::VisitFields(eng::FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("shineSprite", shineSprite);
  v.Field("boxCollider", boxCollider);
  v.Field("profitParticle", profitParticle);
}

void CatcherMiniGameFallingObject::Start() { isEnable = true; }

void CatcherMiniGameFallingObject::SetParameters(const CatcherFallingObjectData& d, eng::Vec3 spawnPosition,
                                                 float minYPos) {
  data = d;
  sid = d.sid;
  gameObject()->SetActive(true);
  gameObject()->setLocalPosition(spawnPosition);
  production_ui::ShowItemByHeight(sprite, std::to_string(sid), kPictureSize);
  // Read after the picture is set, so that the catch width follows the new picture; the collider's
  // height stays.
  if (boxCollider && sprite) boxCollider->size.x = sprite->width();
  yMinPos = minYPos;
  const eng::Color tint = d.IsGood() ? kGoodColor : kBadColor;
  if (shineSprite) shineSprite->setColor(tint);
  if (profitParticle) {
    profitParticle->startColor = tint;
    profitParticle->Play();
  }
  // A caught object goes into the pool with touching_ still true; a new fall has to begin as not
  // touching.
  touching_ = false;
  isEnable = true;
}

void CatcherMiniGameFallingObject::DisableObject() {
  isEnable = false;
  gameObject()->setLocalPosition(Parked());
  // Parked out of sight: its spot, 100 window units up, still lies over the top of the field.
  if (profitParticle) profitParticle->Stop(true);
  gameObject()->SetActive(false);
}

void CatcherMiniGameFallingObject::Update() {
  if (!isEnable) return;
  eng::Vec3 p = gameObject()->localPosition();
  if (p.y < yMinPos) {
    if (CatcherMiniGameSpawner* s = spawner.get()) s->FreeFallingObject(this);
    return;
  }
  const CatcherMiniGame* game = CatcherMiniGame::instance();
  // Both speeds multiply: with a game speed of 2, a fallingSpeed of 1.5 and a frame of 0.02 s the
  // good drops by 0.06. Without a game it stays where it is.
  p.y -= (game ? game->gameSpeed() : 0) * data.fallingSpeed * eng::Time::deltaTime();
  gameObject()->setLocalPosition(p);
  // The basket is a trigger: a good counts once, when it starts to touch it.
  bool touches = false;
  if (boxCollider)
    for (eng::BoxCollider2D* other : eng::Physics2D::OverlapCollider(*boxCollider))
      if (other->gameObject()->CompareTag(kCatcherTag)) touches = true;
  if (touches && !touching_) {
    touching_ = true;
    // The spawner's handler puts this object back into the pool, so nothing more may be done with
    // it after the call.
    OnCatch()(this);
    return;
  }
  touching_ = touches;
}

// ---- the spawner ----

void CatcherMiniGameSpawner::VisitFields(eng::FieldVisitor& v) {
  v.Field("spawnPeriod", spawnPeriod);
  v.Field("maxCountToSpawn", maxCountToSpawn);
  v.Field("spawnTransformGO", spawnTransformGO);
  v.Field("fallingObjectGO", fallingObjectGO);
  v.Field("minXPosition", minXPosition);
  v.Field("maxXPosition", maxXPosition);
  v.Field("yMinPos", yMinPos);
}

void CatcherMiniGameSpawner::Start() {
  catchToken_ = CatcherMiniGameFallingObject::OnCatch().Add([this](CatcherMiniGameFallingObject* f) {
    FreeFallingObject(f);
  });
  pauseToken_ = CatcherMiniGameWindow::OnGamePause().Add([this](bool p) { OnMiniGamePause(p); });
}

void CatcherMiniGameSpawner::OnDestroy() {
  CatcherMiniGameFallingObject::OnCatch().Remove(catchToken_);
  CatcherMiniGameWindow::OnGamePause().Remove(pauseToken_);
}

// Starts a level afresh: goods still falling go back to the pool, and the ignored sids and share
// changes of the last level are dropped. The objects are copied, and GetFallingOjectData returns
// pointers into that copy, so they hold until the next call.
void CatcherMiniGameSpawner::Initialization(int goodItems, const std::vector<CatcherFallingObjectData>& objects) {
  goodItemsProcent = goodItems;
  avalibleInLevelObjects = objects;
  for (auto* list : {&goodFallingObjects, &badFallingObjects}) {
    // A copy, because FreeFallingObject erases from the list being walked.
    const auto falling = *list;
    for (CatcherMiniGameFallingObject* f : falling) FreeFallingObject(f);
  }
  ignoreSids.clear();
  canSpawn = true;
  // Without the stop a second call would leave two loops running and double the spawn rate.
  StopCoroutine("SpawnCoro");
  StartCoroutine(SpawnCoro(), "SpawnCoro");
}

eng::Routine CatcherMiniGameSpawner::SpawnCoro() {
  while (canSpawn) {
    // The wait comes first, so a level or a resumed game begins with one empty spawnPeriod.
    // canSpawn is not read again after the wait, hence the methods that clear it also stop the
    // coroutine.
    co_await eng::Wait(spawnPeriod);
    SpawnObject();
  }
}

// Good and bad goods each have a cap, in percent of maxCountToSpawn. With 10 at most and
// goodItemsProcent 70, an eighth good is refused since 7 * 100 / 10 = 70 is not below 70, and a
// fourth bad one since 30 is not below 30. With both caps reached nothing falls this time.
const CatcherFallingObjectData* CatcherMiniGameSpawner::GetFallingOjectData() {
  const int most = std::max(1, maxCountToSpawn);
  const int goodShare = static_cast<int>(goodFallingObjects.size()) * 100 / most;
  const int badShare = static_cast<int>(badFallingObjects.size()) * 100 / most;
  const bool goodMay = goodShare < goodItemsProcent, badMay = badShare < 100 - goodItemsProcent;
  if (!goodMay && !badMay) return nullptr;
  std::vector<const CatcherFallingObjectData*> candidates;
  for (const auto& d : avalibleInLevelObjects) {
    if (std::find(ignoreSids.begin(), ignoreSids.end(), d.sid) != ignoreSids.end()) continue;
    // The percentage limits what is on the field and does not weight the draw: while both kinds
    // are allowed, the default generator gives each candidate the same chance.
    if (d.IsGood() ? goodMay : badMay) candidates.push_back(&d);
  }
  if (candidates.empty()) return nullptr;
  const int n = static_cast<int>(candidates.size());
  int i = randomIndex ? randomIndex(n) : std::uniform_int_distribution<int>(0, n - 1)(Rng());
  return candidates[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
}

void CatcherMiniGameSpawner::SpawnObject() {
  const CatcherFallingObjectData* d = GetFallingOjectData();
  if (!d) return;
  CatcherMiniGameFallingObject* item = nullptr;
  if (!freeFalingObjects.empty()) {
    item = freeFalingObjects.front();
    freeFalingObjects.erase(freeFalingObjects.begin());
  } else if (fallingObjectGO && spawnTransformGO) {
    eng::GameObject* go = eng::Instantiate(fallingObjectGO, spawnTransformGO);
    go->setName("FallingObject" + std::to_string(created++));
    go->SetActive(true);
    item = go->GetComponent<CatcherMiniGameFallingObject>();
    if (item) item->spawner = this;
  }
  if (!item) return;
  (d->IsGood() ? goodFallingObjects : badFallingObjects).push_back(item);
  const float x = randomRange ? randomRange(minXPosition, maxXPosition)
                              : std::uniform_real_distribution<float>(minXPosition, maxXPosition)(Rng());
  // On the spawn line itself: its height in the window's units would start the good above the field.
  item->SetParameters(*d, {x, 0, 0}, yMinPos);
}

// Reached from a catch and from the floor. An object already in the pool is skipped; listed twice,
// it would be handed out for two goods at once.
void CatcherMiniGameSpawner::FreeFallingObject(CatcherMiniGameFallingObject* item) {
  if (!item || std::find(freeFalingObjects.begin(), freeFalingObjects.end(), item) != freeFalingObjects.end()) return;
  std::erase(goodFallingObjects, item);
  std::erase(badFallingObjects, item);
  item->DisableObject();
  freeFalingObjects.push_back(item);
}

// Each ignore adds its own entry and each removal takes out one, so a sid ignored twice falls
// again only after two removals.
void CatcherMiniGameSpawner::AddRemoveIgnorSid(int sid, bool needIgnore) {
  if (needIgnore)
    ignoreSids.push_back(sid);
  else if (auto it = std::find(ignoreSids.begin(), ignoreSids.end(), sid); it != ignoreSids.end())
    ignoreSids.erase(it);
}

void CatcherMiniGameSpawner::ChangeGoodItemsProcent(int count) {
  goodItemsProcent = std::clamp(goodItemsProcent + count, 0, 100);
}

void CatcherMiniGameSpawner::StopSpawn() {
  canSpawn = false;
  StopCoroutine("SpawnCoro");
}

void CatcherMiniGameSpawner::OnMiniGamePause(bool needPause) {
  canSpawn = !needPause;
  StopCoroutine("SpawnCoro");
  if (!needPause) StartCoroutine(SpawnCoro(), "SpawnCoro");
}

// ---- the basket ----

void CatcherMiniGameCatchController::VisitFields(eng::FieldVisitor& v) {
  v.Field("speed", speed);
  v.Field("maxLeftPosition", maxLeftPosition);
  v.Field("maxRightPosition", maxRightPosition);
  v.Field("spriteRenderer", spriteRenderer);
  v.Field("maxSpeedBoost", maxSpeedBoost);
  v.Field("animator", animator);
}

void CatcherMiniGameCatchController::Start() {
  curSpeedBoost = 1;
  pauseToken_ = CatcherMiniGameWindow::OnGamePause().Add([this](bool p) { SetPause(p); });
}

void CatcherMiniGameCatchController::OnDestroy() { CatcherMiniGameWindow::OnGamePause().Remove(pauseToken_); }

// The boost grows by 3 a second while a button is held, so a maxSpeedBoost of 4 is reached after
// about one second. The limit is tested before adding, so the last step may pass it slightly.
void CatcherMiniGameCatchController::Update() {
  if (!needBoost)
    curSpeedBoost = 1;
  else if (curSpeedBoost < maxSpeedBoost)
    curSpeedBoost += kBoostPerSecond * eng::Time::deltaTime();
}

void CatcherMiniGameCatchController::SetSide(int value) {
  side = value;
  if (animator) animator->SetInteger("side", value);
}

// A held button calls this every frame, and its release once with needMove false. The border is
// checked against the local x before the step, so the basket can end slightly past it.
void CatcherMiniGameCatchController::ButtonMove(int moveSide, bool needMove) {
  needBoost = needMove;
  SetSide(needMove ? moveSide : 0);
  const float x = gameObject()->localPosition().x;
  const bool allowed = (moveSide < 0 && x > maxLeftPosition) || (moveSide > 0 && x < maxRightPosition);
  if (!allowed || !canMove) return;
  const eng::Vec3 from = gameObject()->position();
  const eng::Vec3 to{from.x + moveSide * kStep, from.y, 0};
  // The share of kStep covered in this call: a 0.02 s frame, speed 10 and boost 2 give 0.4, so
  // 0.04 units for a side of 1. The limit of 1 holds a long frame to one kStep.
  const float t = std::min(1.f, eng::Time::deltaTime() * speed * curSpeedBoost);
  gameObject()->setPosition({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t});
}

void CatcherMiniGameCatchController::ResetPosition() {
  const eng::Vec3 p = gameObject()->localPosition();
  gameObject()->setLocalPosition({0, p.y, 0});
}

void CatcherMiniGameCatchController::Activete() {
  canMove = true;
  production_ui::SetShown(spriteRenderer, true);
}

void CatcherMiniGameCatchController::Deactivate() {
  canMove = false;
  SetSide(0);
  production_ui::SetShown(spriteRenderer, false);
}

// ---- a hold button ----

void CatcherControlButton::VisitFields(eng::FieldVisitor& v) {
  v.Field("controller", controller);
  v.Field("side", side);
}

void CatcherControlButton::Awake() {
  auto* button = GetComponent<eng::ui::Button>();
  if (!button) button = gameObject()->AddComponent<eng::ui::Button>();
  button->onPress.Add([this](bool down) { OnPressChange(down); });
}

void CatcherControlButton::OnPressChange(bool isPressed) {
  // Only a button that was held ends the movement, so a stray release does not reset the boost
  // while the other button moves the basket.
  if (!isPressed && pressed && controller) controller->ButtonMove(side, false);
  pressed = isPressed;
}

void CatcherControlButton::Update() {
  if (pressed && controller) controller->ButtonMove(side, true);
}

// ---- the floating text ----

void CatcherVisualManager::VisitFields(eng::FieldVisitor& v) { v.Field("catchTextTemplate", catchTextTemplate); }

eng::GameObject* CatcherVisualManager::CatchSomethingVisualText(eng::GameObject* parent, eng::Vec3 pos, int count) {
  if (!catchTextTemplate || !parent) return nullptr;
  eng::GameObject* go = eng::Instantiate(catchTextTemplate, parent);
  go->setName("CatchText");
  go->setLocalPosition(pos);
  go->SetActive(true);
  if (!go->children().empty())
    if (auto* l = go->children().front()->GetComponent<eng::ui::Label>()) {
      // The label is looked for on the first child. 3 becomes "+3" in the good colour; 0 stays "0"
      // and -2 keeps its own sign, both in the bad colour.
      l->setText(count >= 1 ? "+" + std::to_string(count) : std::to_string(count));
      l->setColor(count >= 1 ? kGoodColor : kBadColor);
    }
  eng::Destroy(go, kTextSeconds);
  return go;
}

}  // namespace sky
