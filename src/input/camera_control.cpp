/*
 * Moves the island's camera: finger pan with a glide after it, pinch and wheel zoom, scrolling at
 * the screen's edge, following an object, and the tutorial's opening flight. Update runs these in
 * a fixed order and finishes with ApplyViewSize, which turns the camera's distance on z into the
 * view's size, so z is the zoom. Ground points come from rays against the "World" layer, and Clamp
 * holds drags and edge scrolling to the island's rectangle. isReplace and an open window suspend
 * panning. Zoom changes reach listeners as coarse steps through OnCamera, with lastScale
 * remembering the last one announced.
 */
#include "input/camera_control.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "core/app.h"
#include "engine/build.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/events.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "offers/sales_manager.h"
#include "progression/level_up_window.h"
#include "stock/stock.h"
#include "save/user_controller.h"
#include "tutorial/tutorial_manager.h"
#include "workers/hero.h"
#include "ui/quit_window.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"

namespace sky {
namespace {

// The event outlives scenes because it is a function static. The hook is registered once, on first
// use, and empties the listener list on a static reset so that no callback into a destroyed object
// remains.
eng::Event<float>& cameraEvent() {
  static eng::Event<float> e;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    eng::Engine::RegisterStaticReset([] { e.Clear(); });
  }
  return e;
}

// The touches of this frame as the pan and pinch count them: down now or lifted this frame.
std::vector<const eng::Pointer*> touches() {
  // Holds addresses of the input's pointers, not copies, so the list is for use within the same
  // frame only.
  std::vector<const eng::Pointer*> out;
  for (const eng::Pointer& p : eng::Input::pointers()) out.push_back(&p);
  return out;
}

// The mask lets the ray pass units and the camera's own blocker, which sit on other layers. A ray
// that misses the "World" plane gives nullopt, and callers must then skip the move.
std::optional<eng::Vec3> groundPoint(const eng::Camera& cam, eng::Vec2 screen) {
  const int mask = eng::LayerMask::GetMask({"World"});
  if (auto hit = eng::Physics::Raycast(cam, screen, eng::kInfinity, mask)) return hit->point;
  return std::nullopt;
}

// The comparison is exact because zero serves as a marker here: a zero tempPosition means the
// stroke has no reference point, a zero lastVec means there is no move to glide on with.
bool isZero(eng::Vec2 v) { return v.x == 0 && v.y == 0; }
bool isZero(eng::Vec3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

}  // namespace

eng::Event<float>& CameraControl::OnCamera() { return cameraEvent(); }

// Phase -1 stands for a completed tutorial. While this is false, Update ignores zoom, pan, edge
// scrolling and the back key.
bool CameraControl::TutorialFinished() {
  UserController* uc = UserController::instance();
  // A scene without the tutorial's object cannot run it: the island plays as after it.
  return !uc || uc->tutorialPhase == -1 || !uc->tutorialManager;
}

bool CameraControl::WindowOpen() {
  WindowManager* wm = WindowManager::instance();
  return wm && !wm->openWindows.empty();
}

CameraControl* CameraControl::instance() {
  eng::Camera* cam = eng::Camera::main();
  return cam ? cam->GetComponent<CameraControl>() : nullptr;
}

// Turns a distance into a zoom step. Between 5.5 and 6 it returns 0, "no step", which CloudScale
// ignores: going from 5.4 to 5.8 keeps step 5, and only at 6 does step 6 begin. The gap keeps a
// camera resting near that border from flipping between two steps.
int CameraControl::StepForDepth(float d) {
  if (d <= 5.5f) return 5;
  if (d < 6) return 0;
  if (d < 7) return 6;
  if (d < 8) return 7;
  if (d < 9) return 8;
  return 9;
}

// Expects a step from StepForDepth other than 0; the default branch serves step 9 and would also
// give 1.3 for a 0, so CloudScale filters that out first.
float CameraControl::FactorForStep(int step) {
  switch (step) {
    case 5: return 0.9f;
    case 6: return 1.0f;
    case 7: return 1.1f;
    case 8: return 1.2f;
    default: return 1.3f;
  }
}

void CameraControl::VisitFields(eng::FieldVisitor& v) {
  v.Field("zoomSpeed", zoomSpeed);
  v.Field("minScale", minScale);
  v.Field("maxScale", maxScale);
  v.Field("clampTopLeft", clampTopLeft);
  v.Field("clampRightBottom", clampRightBottom);
  v.Field("viewHeightPerDepth", viewHeightPerDepth);
  v.Field("fadeAlpha", fadeAlpha);
  v.Field("needEdgeMove", needEdgeMove);
  v.Field("isReplace", isReplace);
  v.Field("fade", fade);
  v.Field("tutorialFade", tutorialFade);
}

// The first control on the main camera registers itself with the app; one on another object, or a
// later one, leaves the existing entry alone.
void CameraControl::Awake() {
  if (App* app = App::instance(); app && !app->mainCameraControl && eng::Camera::main() &&
                                  eng::Camera::main()->gameObject() == gameObject())
    app->mainCameraControl = this;
}

void CameraControl::OnEnable() {
  replaceToken_ = Replace::OnReplace().Add([this](bool replace) { EnableDisableCamera(replace); });
}

// Undoes both subscriptions, including the wait for the units that Start may have left open, since
// their callbacks capture this object.
void CameraControl::OnDisable() {
  Replace::OnReplace().Remove(replaceToken_);
  UnitPool::OnAllUnitsLoad().Remove(unitsToken_);
  replaceToken_ = unitsToken_ = 0;
}

void CameraControl::Start() {
  // Raising both limits by 1 moves the whole zoom range one unit along z and keeps its width:
  // limits of -9 and -5 would become -8 and -4.
  if (App::isNeedScaleElements()) {
    minScale += 1;
    maxScale += 1;
  }
  // Step 5 is taken as already announced, so the CloudScale call below raises the event only if
  // the camera starts at another step.
  lastScale = 5;
  tempPosition = {};
  lastVec = {};
  speed = prev_speed = traceTime = 0;
  PlayFadeTween(true);
  if (TutorialFinished()) {
    ApplyViewSize();
    CloudScale();
    return;
  }
  // The tutorial flies the camera in from far above once the island's units stand.
  isReplace = true;
  // The clouds stay on until TutorialIntro turns them off at the end of the flight.
  if (App* app = App::instance()) app->EnableClouds(true);
  // The flight ends over the spot the land chose for the camera, and starts far below and behind it.
  const eng::Vec3 over = gameObject()->localPosition();
  introEnd_ = {over.x, over.y, -kUsualDepth};
  gameObject()->setLocalPosition(introEnd_ + kIntroStartOffset);
  ApplyViewSize();
  unitsToken_ = UnitPool::OnAllUnitsLoad().Add([this] {
    // Removes itself on the first call, so a later load of units cannot start the flight again.
    // The token is zeroed to show that nothing is pending.
    UnitPool::OnAllUnitsLoad().Remove(unitsToken_);
    unitsToken_ = 0;
    StartCoroutine(TutorialIntro(), "TutorialIntro");
  });
}

eng::Routine CameraControl::TutorialIntro() {
  co_await eng::Wait(2);
  MoveTo(introEnd_, 5);
  // This wait matches the 5 seconds given to MoveTo above; change both together, or the clouds
  // lift before the camera arrives.
  co_await eng::Wait(5);
  if (App* app = App::instance()) {
    app->EnableClouds(false);
    app->TutorialDisableCamera(true, true);
  }
  co_await eng::Wait(0.5);
  if (TutorialManager* tutorial = TutorialManager::instance())
    if (Hero* prince = tutorial->prince.get()) prince->MarkWithArrow(eng::Vec3{-0.2f, 0.7f, 0.3f});
  // The tween changes the depth without raising the zoom event, so the step reached is announced
  // here. MoveTo ends at depth 6, which is step 6 and factor 1.0.
  CloudScale();
}

void CameraControl::Update() {
  if (eng::Build::isDebugBuild() && eng::Input::GetKeyDown(eng::Key::J)) DeveloperLevelUp();
  Follow();
  if (!TutorialFinished()) {
    ApplyViewSize();
    return;
  }
  // Pinch comes before pan because, when one of two fingers lifts, PinchZoom hands the remaining
  // finger's position to tempPosition. Pan then measures from there in the next frame instead of
  // jumping.
  PinchZoom();
  Pan();
  if (App* app = App::instance(); app && app->CatchReplace) {
    if (EdgeScrollArmed(app->CatchReplace.get())) EdgeScroll();
  } else {
    // Forgetting the caught object makes EdgeScrollArmed judge the next catch afresh, even if it
    // is the same object again.
    edgeCatch_ = nullptr;
  }
  if (needEdgeMove && !WindowOpen()) EdgeScroll();
  BackKey();
  // Has to come last, after everything above that can change z, so the frame is drawn at the size
  // that fits the new depth.
  ApplyViewSize();
}

void CameraControl::DeveloperLevelUp() {
  eng::log::info("delete this pls");
  const boost::json::value* levels = App::GetJsonData("levels");
  const boost::json::array* table = levels ? levels->if_array() : nullptr;
  std::map<int, int> bonuses, shareBonuses;
  if (table && table->size() > 5) bonuses = Stock::LevelPairs(&(*table)[5], "bonus", 5);
  // The level is tested for being negative before the cast, since a negative int would turn into a
  // huge index.
  if (UserController* uc = UserController::instance(); uc && table && uc->userLevel >= 0 &&
                                                          std::size_t(uc->userLevel) < table->size())
    shareBonuses = Stock::LevelPairs(&(*table)[std::size_t(uc->userLevel)], "extra", uc->userLevel);
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  if (LevelUpWindow* window = LevelUpWindow::instance()) window->Initialization(bonuses, shareBonuses);
  SalesManager::instance()->UpdateOffers();
}

// A coarser set of steps for the wheel: below 7 is step 5, below 9 step 7, beyond that step 9. It
// shares lastScale with CloudScale, and step 7 is announced only when coming from 5 or 9.
void CameraControl::DesktopZoomSteps() {
  const float d = std::fabs(gameObject()->localPosition().z);
  const int step = d < 7 ? 5 : (d < 9 ? 7 : 9);
  if (step == lastScale) return;
  const bool allowed = (step == 5 && lastScale > 5) || (step == 7 && (lastScale == 5 || lastScale == 9)) ||
                       (step == 9 && lastScale < 9);
  if (!allowed) return;
  lastScale = step;
  OnCamera().Invoke(step == 5 ? 1.0f : (step == 7 ? 1.25f : 1.5f));
}

void CameraControl::DesktopWheel(float turn, float nearest) {
  auto* cam = GetComponent<eng::Camera>();
  if (turn == 0 || !cam) return;
  eng::Vec3 p = gameObject()->localPosition();
  if (turn > 0 && p.z + 1 <= nearest) {
    const eng::Pointer* mouse = eng::Input::pointer(0);
    if (auto g = mouse ? groundPoint(*cam, mouse->position) : std::nullopt) {
      // Zooms toward the cursor by taking the same share of the sideways distance as of the depth.
      // At depth 8 with the ground point 4 to the right, x moves 4 / 8 = 0.5; the point is then
      // 3.5 away at depth 7, the same ratio, so it stays under the cursor. The depth must be read
      // before z changes.
      const float k = std::fabs(p.z);
      p.x += (g->x - p.x) / k;
      p.y += (g->y - p.y) / k;
    }
    p.z += 1;
  } else if (turn < 0 && p.z - 1 >= maxMin) {
    p.z -= 1;
  } else {
    return;
  }
  gameObject()->setLocalPosition(p);
  DesktopZoomSteps();
}

eng::Routine CameraControl::InertialGlide(eng::Vec2 force) {
  glideRunning_ = true;
  float coefficient = 1;
  // Sign and size are split so that the loop's test and the decay work on positive numbers for
  // both axes.
  const eng::Vec2 direction{force.x < 0 ? -1.f : 1.f, force.y < 0 ? -1.f : 1.f};
  force = {std::fabs(force.x), std::fabs(force.y)};
  while (force.x > 0.01f || force.y > 0.01f) {
    if (isReplace) break;
    const eng::Vec3 before = gameObject()->localPosition();
    eng::Vec3 p = before;
    p.x += force.x * direction.x / 5;
    p.y += force.y * direction.y / 5;
    gameObject()->setLocalPosition(p);
    Clamp(before);
    // Each frame takes a tenth of the force, and a growing share as coefficient rises by one half
    // per second. A force of 1 moves the camera 0.2, then about 0.18, and the glide ends once both
    // axes are at 0.01 or less.
    force = force - force * (0.1f * coefficient);
    coefficient += eng::Time::deltaTime() / 2;
    co_await eng::NextFrame();
  }
  glideRunning_ = false;
}

void CameraControl::standAloneControl() {
  auto* cam = GetComponent<eng::Camera>();
  const eng::Pointer* mouse = eng::Input::pointer(0);
  if (!cam) return;
  if (isReplace) {
    desktopDrag_ = false;
    StopCoroutine("InertialGlide");
    return;
  }
  if (mouse && mouse->down && WindowOpen()) return;
  DesktopWheel(eng::ui::WorldPinchDelta(), -5.5f);
  if (!mouse) return;
  auto ground = groundPoint(*cam, mouse->position);
  if (mouse->pressedThisFrame && ground) {
    StopCoroutine("InertialGlide");
    desktopDrag_ = true;
    dragStartCamera_ = gameObject()->localPosition();
    dragStartGround_ = strokeSample_ = *ground;
    sampleClock_ = 0;
  } else if (desktopDrag_ && mouse->down && ground) {
    // Keep the ground point under the cursor: move by how far the ground slid since the press.
    const eng::Vec3 before = gameObject()->localPosition();
    eng::Vec3 p = dragStartCamera_ + (dragStartGround_ - *ground);
    p.z = before.z;
    gameObject()->setLocalPosition(p);
    Clamp(before);
    // The anchors are taken again after Clamp. At a bound the camera stays behind the finger, and
    // with the old anchors the finger would first have to come all the way back before the view
    // moved again.
    dragStartCamera_ = gameObject()->localPosition();
    dragStartGround_ = groundPoint(*cam, mouse->position).value_or(*ground);
    sampleClock_ += eng::Time::deltaTime();
    if (sampleClock_ >= 0.17f) {
      sampleClock_ = 0;
      strokeSample_ = *ground;
    }
  } else if (desktopDrag_ && mouse->releasedThisFrame) {
    desktopDrag_ = false;
    if (ground) {
      eng::Vec2 force{strokeSample_.x - ground->x, strokeSample_.y - ground->y};
      if (force.x == 0 || force.y == 0) force = {};
      if (force.x != 0 || force.y != 0) StartCoroutine(InertialGlide(force), "InertialGlide");
    }
  }
}

void CameraControl::pcControlTest() {
  auto* cam = GetComponent<eng::Camera>();
  const eng::Pointer* mouse = eng::Input::pointer(0);
  if (!cam) return;
  if (isReplace) {
    StopCoroutine("InertialGlide");
    sampleClock_ = 0;
    desktopDrag_ = false;
    return;
  }
  DesktopWheel(eng::ui::WorldPinchDelta(), maxScale);
  if (!mouse) return;
  auto ground = groundPoint(*cam, mouse->position);
  if (mouse->pressedThisFrame && ground) {
    StopCoroutine("InertialGlide");
    desktopDrag_ = true;
    lastGround_ = *ground;
    sampleClock_ = lastSampleTime_ = 0;
  } else if (desktopDrag_ && mouse->down) {
    sampleClock_ += eng::Time::deltaTime();
    // Samples are at least 0.01 seconds apart; the clock keeps counting through skipped frames, so
    // the stored time still fits the displacement measured over it.
    if (sampleClock_ < 0.01f || !ground) return;
    eng::Vec3 d = lastGround_ - *ground;
    d.z = 0;
    const eng::Vec3 before = gameObject()->localPosition();
    gameObject()->setLocalPosition(before + d);
    Clamp(before);
    lastDisplacement_ = d;
    lastSampleTime_ = sampleClock_;
    sampleClock_ = 0;
    lastGround_ = groundPoint(*cam, mouse->position).value_or(*ground);
  } else if (desktopDrag_ && mouse->releasedThisFrame) {
    desktopDrag_ = false;
    eng::Vec3 d = lastDisplacement_;
    // The force handed to the glide is the speed of the last sample, limited to 5. A move of 0.03
    // in 0.02 seconds gives 1.5; a move of 0.2 in 0.02 seconds would give 10, so d is rescaled to
    // length 5 and the factor becomes 1.
    float speed = lastSampleTime_ > 0 ? 1 / lastSampleTime_ : 1;
    if (lastSampleTime_ > 0 && d.length() / lastSampleTime_ > 5) {
      d = d * (5 / d.length());
      speed = 1;
    }
    if (d.x != 0 || d.y != 0) StartCoroutine(InertialGlide({d.x * speed, d.y * speed}), "InertialGlide");
    lastDisplacement_ = {};
  }
}

// At depth 8 and a viewHeightPerDepth of 0.5 the orthographic size is 4. With a ratio of 0 or less
// the camera keeps the size it has.
void CameraControl::ApplyViewSize() {
  if (auto* cam = GetComponent<eng::Camera>(); cam && viewHeightPerDepth > 0)
    cam->orthographicSize = std::fabs(gameObject()->localPosition().z) * viewHeightPerDepth;
}

// Takes the position before the move, so callers must read it before they set the new one. With
// the right bound at 10 and the camera at 14, a move to 16 is held at 14, while a move to 12
// stands and 12 becomes the limit for the next move.
void CameraControl::Clamp(eng::Vec3 from) {
  // A camera that stands outside the rectangle (a unit's window framed it there) is not pulled
  // back in one jump under the finger: a move may bring it in, never take it further out.
  eng::Vec3 p = gameObject()->localPosition();
  // If the corners are given the wrong way round, the range shrinks to the left or the bottom
  // edge.
  const float left = clampTopLeft.x, right = std::max(clampTopLeft.x, clampRightBottom.x);
  const float bottom = clampRightBottom.y, top = std::max(clampRightBottom.y, clampTopLeft.y);
  p.x = std::clamp(p.x, std::min(left, from.x), std::max(right, from.x));
  p.y = std::clamp(p.y, std::min(bottom, from.y), std::max(top, from.y));
  gameObject()->setLocalPosition(p);
}

// Ends both kinds of glide and any tween on the camera's object. A follow begun with CameraFollow
// is not ended by this.
void CameraControl::StopMove() {
  StopGlide();
  StopCoroutine("InertialGlide");
  eng::Tweens::Stop(gameObject());
}

void CameraControl::StopGlide() {
  StopCoroutine("Glide");
  glideRunning_ = false;
}

void CameraControl::Pan() {
  if (isReplace) {
    // The stroke is lost with its reference point: a release after the freeze (a drag hand let go,
    // a unit put down) must not fling the island with what the finger did before it.
    tempPosition = {};
    lastVec = {};
    speed = prev_speed = traceTime = 0;
    StopGlide();
    return;
  }
  if (WindowOpen()) {
    // Dropping the reference point means a finger still down when the window closes starts from
    // where it is then, not from where it was before.
    tempPosition = {};
    return;
  }
  auto ts = touches();
  if (ts.size() != 1) return;
  const eng::Pointer& t = *ts.front();
  auto* cam = GetComponent<eng::Camera>();
  if (t.pressedThisFrame) {
    StopGlide();
    tempPosition = t.position;
    speed = prev_speed = traceTime = 0;
  } else if (t.releasedThisFrame) {
    // The glide uses prev_speed, the speed before the latest measurement, divided by 3. Without a
    // preceding move lastVec is zero and nothing glides.
    if (!isZero(lastVec)) {
      StopGlide();
      glideRunning_ = true;
      StartCoroutine(Glide(lastVec, prev_speed / 3), "Glide");
    }
    lastVec = {};
    speed = prev_speed = 0;
    tempPosition = t.position;
  } else if (t.delta.x != 0 || t.delta.y != 0) {
    if (isZero(tempPosition)) tempPosition = t.position;
    // Both screen points are cast through the camera as it stands now, so their difference is the
    // distance the ground must travel to stay under the finger.
    auto a = cam ? groundPoint(*cam, t.position) : std::nullopt;
    auto b = cam ? groundPoint(*cam, tempPosition) : std::nullopt;
    if (!a || !b || (*a - *b).length() == 0) return;  // the frame's pan, trace time included, is skipped
    eng::Vec3 d = *b - *a;
    d.z = 0;
    const eng::Vec3 before = gameObject()->localPosition();
    gameObject()->setLocalPosition(before + d);
    Clamp(before);
    // The glide after the release goes on with the move the bounds let through, not the finger's.
    d = gameObject()->localPosition() - before;
    d.z = 0;
    lastVec = d;
    prev_speed = speed;
    // traceTime is the time since the last move that counted; right after a press or a pause it is
    // 0, and the division is left out.
    if (traceTime != 0) speed = d.length() / traceTime;
    traceTime = 0;
    tempPosition = t.position;
  } else {
    // A finger held still loses its speed, so letting go after a pause gives a glide of speed 0
    // and the island stays put.
    speed = prev_speed = traceTime = 0;
  }
  traceTime += eng::Time::deltaTime();
}

eng::Routine CameraControl::Glide(eng::Vec3 direction, float startSpeed) {
  glideRunning_ = true;
  float len = direction.length();
  eng::Vec3 dir = len > 0 ? direction * (1 / len) : eng::Vec3{};
  float remaining = 0.8f;
  // The speed falls evenly to zero over 0.8 seconds. A start of 3 loses 3.75 per second and
  // carries the camera about 1.2 units, half of 3 x 0.8.
  const float deceleration = startSpeed / 0.8f;
  float v = startSpeed;
  do {
    const float dt = eng::Time::deltaTime();
    eng::Vec3 p = gameObject()->localPosition();
    p.x += dir.x * v * dt;
    p.y += dir.y * v * dt;
    gameObject()->setLocalPosition(p);
    v -= deceleration * dt;
    remaining -= dt;
    co_await eng::NextFrame();
  } while (remaining > 0);
  glideRunning_ = false;
}

void CameraControl::PinchZoom() {
  if (WindowOpen()) return;
  auto ts = touches();
  float change = 0;
  if (ts.size() == 2) {
    const eng::Pointer& t0 = *ts[0];
    const eng::Pointer& t1 = *ts[1];
    if (t0.releasedThisFrame)
      tempPosition = t1.position;
    else if (t1.releasedThisFrame)
      tempPosition = t0.position;
    // Position minus delta is where each finger was a frame ago, so change is the growth of the
    // gap in pixels. With a zoomSpeed of 0.01, fingers spreading by 50 pixels add 0.5 to z and
    // bring the view closer.
    const float previous = ((t0.position - t0.delta) - (t1.position - t1.delta)).length();
    const float current = (t0.position - t1.position).length();
    change = current - previous;
  } else if (ts.size() < 2) {
    // The mouse wheel pinches in the window: a turn up brings the camera closer.
    change = eng::ui::WorldPinchDelta();
    if (change == 0) return;
  } else {
    return;
  }
  eng::Vec3 p = gameObject()->localPosition();
  p.z = std::clamp(p.z + change * zoomSpeed, minScale, maxScale);
  gameObject()->setLocalPosition(p);
  CloudScale();
}

// Tells whether the edge may scroll for the object being dragged. The answer is worked out anew
// only when the object changes; once armed, it stays so for that object.
bool CameraControl::EdgeScrollArmed(const IReplace* caught) {
  if (caught != edgeCatch_) {
    edgeCatch_ = caught;
    // A unit taken out of the shop comes under a finger that is still in the edge band (the shop's
    // rows reach it): scrolling at once would carry the view away before the unit is on the island.
    const auto* r = dynamic_cast<const Replace*>(caught);
    edgeArmed_ = !(r && r->fromShop);
  }
  if (edgeArmed_) return true;
  auto* cam = GetComponent<eng::Camera>();
  auto ts = touches();
  if (!cam || ts.empty()) return false;
  const eng::Vec2 vp = cam->ScreenToViewportPoint(ts.front()->position);
  const float m = cameraEdgedMinValue;
  // A unit from the shop arms the scrolling when the finger first reaches the middle of the
  // screen, outside the edge band on both axes.
  edgeArmed_ = m < vp.x && vp.x < 1 - m && m < vp.y && vp.y < 1 - m;
  return edgeArmed_;
}

void CameraControl::EdgeScroll() {
  auto* cam = GetComponent<eng::Camera>();
  auto ts = touches();
  if (!cam || ts.empty()) return;
  const eng::Vec2 vp = cam->ScreenToViewportPoint(ts.front()->position);
  const float m = cameraEdgedMinValue;
  const float a = vp.x, b = vp.y;
  if (m < a && a < 1 - m && m < b && b < 1 - m) return;
  // Gives the signed depth into the band, which sets the speed. With m at 0.1, a finger at 0.95
  // gives 0.05, one at 0.02 gives -0.08, and one in the middle of that axis gives 0.
  auto band = [m](float v) { return v >= 1 - m ? v - (1 - m) : (v <= m ? -(m - v) : 0.0f); };
  const float dt = eng::Time::deltaTime();
  const eng::Vec3 before = gameObject()->localPosition();
  eng::Vec3 p = before;
  p.x += MaxEdgeSpeed * band(a) * dt;
  p.y += MaxEdgeSpeed * band(b) * dt;
  gameObject()->setLocalPosition(p);
  Clamp(before);
}

void CameraControl::Follow() {
  eng::GameObject* target = followTarget.get();
  if (target && followDuration > 0) {
    // A smoothing time of 0 arrives in the same frame.
    const eng::Vec3 t = target->position();
    eng::Vec3 p = gameObject()->position();
    // Keeps the camera's own z, so following leaves the zoom alone, and stays 3 below the target
    // on y. When the time runs out, the next call lets go of the target.
    gameObject()->setPosition({t.x, t.y - 3, p.z});
    velocity = {};
    followDuration -= eng::Time::deltaTime();
  } else {
    followTarget = nullptr;
  }
}

void CameraControl::BackKey() {
  if (eng::Input::backPressed()) QuitWindow::OpenOnBackKey();
}

void CameraControl::MoveTo(eng::GameObject* target) {
  if (!target) return;
  const eng::Vec3 t = target->position();
  eng::Tweens::MoveTo(gameObject(), {t.x, t.y - 2, -6}, 0.5f).ease(eng::Ease::OutExpo);
}

// Unlike the overload for an object, which stops 2 below its target, this one ends 2 above the
// given position. Both ignore the given z and end at -6.
void CameraControl::MoveTo(eng::Vec3 position, float time) {
  eng::Tweens::MoveTo(gameObject(), {position.x, position.y + 2, -6}, time).ease(eng::Ease::OutSine);
}

void CameraControl::CameraFollow(eng::GameObject* target, float duration) {
  followTarget = target;
  followDuration = duration;
}

void CameraControl::CloudScale() { CloudScale(gameObject()->localPosition().z); }

// Called after each zoom change but raises the event only when the step differs from the last:
// moving from depth 7.2 to 7.8 stays in step 7 and is silent, reaching 8 announces 1.2.
void CameraControl::CloudScale(float scaleZ) {
  const int step = StepForDepth(std::fabs(scaleZ));
  if (step == 0 || step == lastScale) return;
  lastScale = step;
  OnCamera().Invoke(FactorForStep(step));
}

// Forward fades the overlay out to 0, backward brings it up to fadeAlpha.
void CameraControl::PlayFadeTween(bool forward) {
  if (eng::GameObject* f = fade.get()) eng::Tweens::FadeTo(f, forward ? 0.0f : fadeAlpha, 0.25f);
}

void CameraControl::PlayTutorialFadeTween(bool forward) {
  if (eng::GameObject* f = tutorialFade.get()) eng::Tweens::FadeTo(f, forward ? 0.0f : fadeAlpha, 0.25f);
}

namespace {
// Finds the collider by its tag, not its name, and takes the first match, so another collider
// tagged "MainCamera" under the camera could be switched in its place.
eng::Collider* blocker(const eng::GameObject* go) {
  for (auto* c : go->GetComponentsInChildren<eng::Collider>(true))
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}
}  // namespace

void CameraControl::SetCameraColliderEnabled(bool enabled) {
  if (eng::Collider* c = blocker(gameObject())) c->SetEnabled(enabled);
}

bool CameraControl::CameraColliderEnabled() const {
  eng::Collider* c = blocker(gameObject());
  return c && c->isActiveAndEnabled();
}

CameraControl* CameraControl::SetUpIslandCamera(eng::GameObject* go) {
  go->setTag("MainCamera");
  // Over the spot the land chose (its island's middle), at the control's own depth.
  const eng::Vec3 at = go->localPosition();
  go->setLocalPosition({at.x, at.y, -kUsualDepth});
  // The tag and the camera are set up before the control is added, because its Awake registers it
  // only when the main camera is this very object.
  if (!go->GetComponent<eng::Camera>()) go->AddComponent<eng::Camera>();
  auto* control = go->AddComponent<CameraControl>();
  control->zoomSpeed = 0.01f;
  go->AddComponent<RaycastToUnit>();
  auto* blocker = eng::GameObject::Create("CameraBlocker", go);
  blocker->setTag("MainCamera");
  // On the "Unit" layer the box can catch rays meant for units, while groundPoint, which looks
  // only at "World", passes it. It starts disabled and is switched by SetCameraColliderEnabled.
  blocker->setLayer(eng::LayerMask::NameToLayer("Unit"));
  auto* box = blocker->AddComponent<eng::BoxCollider>();
  box->size = {100, 100, 1};
  box->SetEnabled(false);
  // This is the surface groundPoint hits; without it no drag could move the camera. It has no
  // parent, so it stays in place while the camera travels.
  auto* plane = eng::GameObject::Create("WorldPlane");
  plane->setLayer(eng::LayerMask::NameToLayer("World"));
  plane->AddComponent<eng::BoxCollider>()->size = {400, 400, 0.01f};
  return control;
}

void RegisterCameraControlComponents() {
  eng::ComponentTypes::Register<CameraControl>();
  // The layer names must be added before SetUpIslandCamera and groundPoint look them up.
  for (const char* layer : {"Unit", "World", "Ground", "SecondCamera"}) eng::LayerMask::Add(layer);
}

}  // namespace sky
