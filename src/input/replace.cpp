/*
 * Moves units over an island's grid, both those already standing there and those just bought from
 * the shop. A press starts a hold timer: a short press ends as a tap, a long one lifts the unit.
 * Free() then records the old cell, position, facing and island and lays tiles under the
 * footprint. While the finger drags, Update() casts the pointer, snaps the root to a cell and sets
 * canPlace, which Take() reads to commit the unit, send it back or drop it. App's replaceMode and
 * activeUnitForReplace are shared between placements, so a tap on a second unit can end the first
 * one's.
 */
#include "input/replace.h"
#include "tutorial/tutorial_manager.h"
#include "world/open_zone_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <random>

#include "core/random.h"
#include "core/templates_manager.h"
#include "engine/anim/animator.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/physics/physics.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "input/confirm_replace.h"
#include "input/confirm_replace_panel.h"
#include "input/filled_circle.h"
#include "input/raycast_to_unit.h"
#include "farming/animal.h"
#include "minigames/freezer.h"
#include "periphery/particle_sort_order.h"
#include "periphery/statistics_collector.h"
#include "production/material_sample.h"
#include "progression/help_manager.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "tutorial/tips_controller.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/decor.h"
#include "units/resource.h"
#include "units/unit.h"
#include "workers/furry_collect.h"
#include "workers/golden.h"
#include "workers/hero.h"
#include "workers/walk.h"
#include "workers/worker_unit.h"
#include "world/clouds.h"
#include "world/island.h"

namespace sky {

namespace {

// FindBar() looks the bar up by this name, and UnderBar() and UpdateRotation() recognise it by the
// same name. A bar called anything else would be recoloured and re-sorted as part of the unit.
constexpr const char* kBarName = "ConfirmReplaceBar";

// An unknown layer gives the empty mask 0; shifting by a negative number would be undefined. Layer
// 8, for instance, gives 1 << 8 = 256.
int LayerBit(const char* name) {
  const int layer = eng::LayerMask::NameToLayer(name);
  return layer < 0 ? 0 : 1 << layer;
}

// Null while there is no pointer at all, so each caller tests it. It points into the input's own
// list, which is why callers use it at once and do not store it.
const eng::Pointer* FirstPointer() {
  const auto& pointers = eng::Input::pointers();
  return pointers.empty() ? nullptr : &pointers.front();
}

bool FingerLiftedThisFrame() {
  const eng::Pointer* p = FirstPointer();
  return p && p->releasedThisFrame;
}

// Looks at the direct parent alone: a sprite nested deeper inside the bar counts as one of the
// unit's.
bool UnderBar(const SpriteRenderer* r) {
  const eng::GameObject* parent = r->gameObject()->parent();
  return parent && parent->name() == kBarName;
}

// The list can hold entries that no longer lead to a window, so each one is tested instead of
// asking whether the list is empty.
bool AnyWindowOpen() {
  const WindowManager* wm = WindowManager::instance();
  if (!wm) return false;
  return std::any_of(wm->openWindows.begin(), wm->openWindows.end(), [](const auto& w) { return bool(w); });
}

eng::GameObject* FindBar() {
  eng::GameObject* bar = eng::FindObject(kBarName);
  return bar ? bar : ConfirmReplacePanel::CreateBar();
}

// The whole target is used, x and z included, not just y. An empty done is allowed and leaves the
// tween without a completion call.
void TweenLocalY(eng::GameObject* go, eng::Vec3 target, float duration, bool elastic, std::function<void()> done,
                 const eng::Object* owner) {
  auto t = eng::Tweens::MoveTo(go, target, duration, eng::Space::Local).owner(owner);
  if (elastic) t.ease(eng::Ease::OutElastic);
  if (done) t.onComplete(std::move(done));
}

}  // namespace

void Replace::SwitchOnInterface() {
  if (auto* im = InterfaceManager::instance()) im->SwitchOnInterface();
}

void Replace::SetCameraFreeze(bool frozen) {
  App* app = App::instance();
  if (ICameraControl* cc = app ? app->mainCameraControl.get() : nullptr) cc->SetIsReplace(frozen);
}

// The first call registers the reset and hooked keeps later calls from registering it twice. The
// reset drops the subscribers and puts the statics back to their starting values, so nothing of
// one run's placement reaches the next.
eng::Event<bool>& Replace::OnReplace() {
  static eng::Event<bool> e;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    eng::Engine::RegisterStaticReset([] {
      e.Clear();
      confirmPanel = nullptr;
      OFFSET_COEFF = 0.55f;
      MIN_OFFSET = 5;
    });
  }
  return e;
}

// Run state such as isUp, canPlace, grid or the old cell is not handed to the visitor; Start() and
// Free() set up what a placement needs.
void Replace::VisitFields(eng::FieldVisitor& v) {
  v.Field("ElevateShift", ElevateShift);
  v.Field("isTile", isTile);
  v.Field("isAnimal", isAnimal);
  v.Field("canPunch", canPunch);
  v.Field("isStatic", isStatic);
  v.Field("showConfirmReplace", showConfirmReplace);
  v.Field("liftTime", liftTime);
  v.Field("blockState", blockState);
  v.Field("cantBeRemoved", cantBeRemoved);
  v.Field("fromShop", fromShop);
  v.Field("positionInGrid", positionInGrid);
  v.Field("rotationPrivate", rotationPrivate);
  v.Field("id", id);
  v.Field("priceWhat", priceWhat);
  v.Field("priceCount", priceCount);
  v.Field("fury", fury);
  v.Field("isStart", isStart);
  v.Field("OFFSET_XO", OFFSET_XO);
  v.Field("OFFSET_YO", OFFSET_YO);
  v.Field("MIN_OFFSET_YO", MIN_OFFSET_YO);
}

// ---- Properties ----

void Replace::setRotation(int value) {
  // The value serves as a factor on x scales and positions, so it has to be 1 or -1; 0 would
  // flatten the unit.
  rotationPrivate = value;
  UpdateRotation();
}

// App holds one caught placement at a time: the last one set to true wins, and a false clears it
// whoever held it. The field changes before the event goes out, so a listener that reads it sees
// the new value.
void Replace::setIsCatch(bool value) {
  is_catch = value;
  if (App* a = App::instance()) a->CatchReplace = value ? this : nullptr;
  IsCatchChanged.Invoke(value);
}

// Zero stands for "not set yet": the first position other than zero stays, and later calls change
// nothing.
void Replace::setDefaultLocalPos(eng::Vec3 p) {
  if (defaultLocalPos_ == eng::Vec3::zero()) defaultLocalPos_ = p;
}

// Loaded on first use, with zero as the mark for "not loaded". LoadGridLength() starts from 1 by
// 1, so a unit without data does not load again on each call.
eng::Vec2 Replace::defaultLength() {
  if (defaultLength_ == eng::Vec2{}) LoadGridLength();
  return defaultLength_;
}

// Cells along the grid's x and y. The unit's size is already swapped by SetGridLength() when it
// faces the other way, so callers must not swap it again. An object without a unit counts as one
// cell.
eng::Vec2 Replace::Footprint() const { return thisUnit ? thisUnit->lengthXwidth() : eng::Vec2{1, 1}; }

bool Replace::FootprintFits() const {
  const Island* island = unitIsland.get();
  return island && island->FitsGrid(Footprint());
}

namespace {
// One tile a footprint cell; none for a footprint that cannot stand on its island.
std::size_t tileCount(const Replace& r) {
  const eng::Vec2 len = r.Footprint();
  return r.FootprintFits() ? static_cast<std::size_t>(std::max(0.f, len.x * len.y)) : 0;
}
}  // namespace

// What moves over the grid is the root: the unit's holder object if it has one, or the unit itself
// when it hangs directly under the island. Raising and punching work on gameObject() instead, so
// with a holder they leave the grid position alone.
eng::GameObject* Replace::Root() const {
  eng::GameObject* go = gameObject();
  eng::GameObject* parent = go ? go->parent() : nullptr;
  return parent && !parent->GetComponent<Island>() ? parent : go;
}

// ---- Lifecycle ----

void Replace::Awake() {
  OnReplace();  // registers the statics' reset
  // Taken before any lift moves the object; SetLocalPos() mirrors this point when the unit turns.
  setDefaultLocalPos(gameObject()->localPosition());
}

void Replace::Start() {
  // The rotation multiplies the x scale, so an unset 0 has to become 1 before the first turn.
  if (rotationPrivate == 0) rotationPrivate = 1;
  thisUnit = GetComponent<Unit>();
  thisTransform = gameObject();
  // The resting position inside the root: RaiseUnit() goes up from it and LowerUnit() comes back
  // to it.
  unitPosition = thisTransform->localPosition();
  isHold = false;
  holdTime = 0;
  if (!unitIsland)
    if (eng::GameObject* holder = Root()->parent()) unitIsland = holder->GetComponent<Island>();
  // The snap keeps a dragged unit within its island's grid: a unit that starts on an island (one
  // the shop made over it) knows the grid's size from the start.
  if (Island* island = unitIsland.get()) unitIslandSize = {-float(island->cells), -float(island->rows)};
  CollectSprites();
  // A unit already on the island goes disabled until MouseDown() enables it again; one from the
  // shop begins in the lifted state and stays enabled.
  if (isStart) {
    if (!fromShop) {
      canUp = false;
      isUp = false;
      SetEnabled(false);
    } else {
      canUp = true;
      isUp = true;
    }
  }
}

// ---- Press, hold and release ----

void Replace::MouseDown() {
  // With a placement already running, this press neither kicks a resource nor starts a new hold.
  App* app = App::instance();
  const bool replaceMode = app && app->replaceMode;
  // A resource counts its own presses (a held finger kicks again and again).
  if (!RaycastToUnit::blocked && blockState == BlockState::FREE && !replaceMode)
    if (Resource* resource = GetComponent<Resource>()) resource->MouseDown();
  confirmReplaceBar = FindBar();
  // A tile that is already being painted, or a painted copy, takes nothing further from a press.
  if (isDuplicated) return;
  // Pressing a shop tile that lies on a free spot starts a painting stroke: the panel makes the
  // copies, and the frozen camera keeps the drag from panning. isDuplicated is set before the
  // panel is called and sends Update() and MouseUp() down their painting branches.
  if (isTile && fromShop && canPlace) {
    ReleaseFingerSlideTip();
    isDuplicated = true;
    if (auto* panel = confirmReplaceBar ? confirmReplaceBar->GetComponent<ConfirmReplacePanel>() : nullptr)
      panel->Duplicate(this);
    SetCameraFreeze(true);
    return;
  }
  // Update() has to run for holdTime to grow; SetCanUp() disables the component again if the press
  // comes to nothing.
  SetEnabled(true);
  // After a release on a free spot the unit is lowered but still lifted as far as isUp goes; the
  // next press raises it again.
  if (isUp && !isElevated) RaiseUnit();
  dragged = true;
  // Already in placement, so the press goes straight on with the drag and needs no hold timer.
  if (isUp) {
    setIsCatch(true);
    canUp = true;
    OnReplace().Invoke(true);
    return;
  }
  holdTime = 0;
  isHold = true;
  // A worker waiting to be collected stays where it is.
  const auto* worker = dynamic_cast<const WorkerUnit*>(thisUnit ? thisUnit : GetComponent<Unit>());
  const bool mayLift = !(worker && worker->needCollect);
  if (!isStatic && blockState == BlockState::FREE && !replaceMode && mayLift) {
    // These units have no hold time: they lift on the press itself.
    if (GetComponent<FurryCollect>()) {
      PickUnit();
    } else {
      // A routine left from an earlier press would measure this press's holdTime and could lift
      // the unit too early.
      StopCoroutine(holdRoutine_);
      holdRoutine_ = StartCoroutine(SetCanUp(), "SetCanUp");
    }
  } else if (blockState == BlockState::BLOCKED && !isStatic && !replaceMode) {
    // On a treasure island the clouds take the press themselves (five quick ones open the help).
    const UserController* uc = UserController::instance();
    if (uc && uc->isTreasureIsland == 1)
      if (IslandCloudUnit* cloud = GetComponent<IslandCloudUnit>()) cloud->Clicked();
  }
  if (const eng::Pointer* p = FirstPointer())
    if (eng::Camera* cam = eng::Camera::main()) {
      // The vector from the root's place on the screen to the finger: with the finger at (300,
      // 400) and the root drawn at (280, 370) it is (20, 30).
      const eng::Vec3 rootOnScreen = cam->WorldToScreenPoint(Root()->position());
      translation = eng::Vec3{p->position.x, p->position.y, 0} - rootOnScreen;
    }
}

eng::Routine Replace::SetCanUp() {
  // The wait comes in two parts, a short delay and then liftTime. A lift time of 0.5 gives 0.2 +
  // 0.5 = 0.7 s from press to lift, and 0.3 gives 0.1 + 0.3 = 0.4 s.
  co_await eng::Wait(liftTime < 0.5f ? 0.1 : 0.2);
  // Held on still a tap: the ring fills over the unit until it lifts (a quick unit shows none).
  if (holdTime + 1e-4f >= kTapTime && RaycastToUnit::canEnter && liftTime >= 0.5f)
    if (FilledCircle* ring = FilledCircle::instance()) ring->StartFilled(gameObject());
  co_await eng::Wait(liftTime);
  // The waiting alone proves nothing, as the finger may have gone meanwhile. A release after a
  // longer hold has zeroed holdTime, MouseExit() has taken 100 off it, and a moved finger has
  // cleared canEnter; each of them stops the lift.
  if (holdTime >= liftTime && RaycastToUnit::canEnter)
    PickUnit();
  else
    SetEnabled(false);
}

// Puts the hold out of reach without stopping the routine: 0.3 becomes -99.7, which fails
// SetCanUp()'s test against a lift time of 0.5.
void Replace::MouseExit() {
  if (isHold) holdTime -= 100;
}

void Replace::PickUnit() {
  eng::log::info("Replace: " + Root()->name() + " is lifted to be moved");
  // The walk ends before Free() records the position and cell that a refused placement goes back
  // to.
  if (Walk* walk = GetComponent<Walk>()) walk->StopWalk();
  isHold = false;
  OnReplace().Invoke(true);
  // Any island under the finger counts here, available or not; with none there the unit keeps the
  // island it had.
  if (Island* island = PointerCast(false)) unitIsland = island;
  thisUnit = GetComponent<Unit>();
  if (Island* island = unitIsland.get()) unitIslandSize = {-float(island->cells), -float(island->rows)};
  // Free() sizes and builds the tiles from the unit's footprint and its island, so thisUnit and
  // unitIsland have to be set before it.
  Free();
  canUp = true;
  setIsCatch(true);
  CollectSprites();
  if (auto* im = InterfaceManager::instance()) im->SwitchOffInterface();
  StopRing();
}

void Replace::StopRing() {
  if (FilledCircle* ring = FilledCircle::instance(); ring && ring->isFilled) ring->FinishFilled();
}

void Replace::ShowFingerSlideTip() {
  const UserController* uc = UserController::instance();
  const TipsController* tips = uc ? uc->tipsController.get() : nullptr;
  // HelpManager keeps a single handle, so the earlier tip is taken down before the handle is
  // overwritten; afterwards nothing here could reach it.
  ReleaseFingerSlideTip();
  auto* tip = gameObject()->AddComponent<FingerSlideTipController>();
  HelpManager::Instance()->fingerSlideTip = tip;
  tip->Initialize(gameObject(), tips ? tips->FingerTemplate : std::string(), {0.5f, -0.5f, 0}, {1.57f, -1.1f, 0},
                  {0.8f, 0.8f, 1}, {0.5f, 0.5f, 1});
  tip->Handle();
}

void Replace::ReleaseFingerSlideTip() {
  HelpManager* help = HelpManager::Instance();
  if (FingerSlideTipController* tip = help->fingerSlideTip.get()) tip->UnHandle();
  help->fingerSlideTip = {};
}

void Replace::MouseUp() {
  // The end of a painting stroke gives the camera back here; Update() sees the same finger lift
  // and tells the panel to stop copying.
  if (isDuplicated) {
    SetCameraFreeze(false);
    return;
  }
  StopRing();
  if (!RaycastToUnit::canEnter && !isUp) {
    // A pan that started on the unit: no tap, and the press is over (its hold must not lift the
    // unit when the next press comes before the lift time).
    StopCoroutine(holdRoutine_);
    dragged = false;
    isHold = false;
    holdTime = 0;
    SetEnabled(false);
    return;
  }
  // The unit drops to its resting height but stays in placement: isUp remains true until Take()
  // ends it, and another press raises it again.
  if (isUp && canPlace && isElevated) {
    rotateBlocked = true;
    LowerUnit(0.4f, true);
    GenerateParticle(0, gameObject(), {}, 5, {});
    // The first painted tile of the paving quest shows the finger that slides it into a row.
    if (isTile && fromShop && QuestManager::IsQuestOpen("29")) ShowFingerSlideTip();
  }
  dragged = false;
  OnReplace().Invoke(false);
  // Held too long for a tap, yet not lifted or just let go after a drag: the press ends without
  // opening anything.
  if (holdTime > kTapTime) {
    isHold = false;
    holdTime = 0;
    return;
  }
  // A tap.
  if (blockState == BlockState::FROZEN) Freezer::ShowWindow();  // then on like a free unit
  // The island is taken from the spot tapped and set before the window call, which is handed this
  // placement.
  if (blockState == BlockState::BLOCKED) {
    if (Island* island = PointerCast(false)) unitIsland = island;
    thisUnit = GetComponent<Unit>();
    OpenZoneWindow::TapOnBlocked(this);
    return;
  }
  App* app = App::instance();
  if (app) {
    eng::GameObject* active = app->activeUnitForReplace.get();
    // The search includes inactive objects, so a hidden unit still finds its placement.
    Replace* other = active ? active->GetComponentInChildren<Replace>(true) : nullptr;
    Walk* walk = GetComponent<Walk>();
    // A tap on a second unit while another is being placed: the other placement is ended first,
    // then this unit either takes over or closes the mode.
    if (active && other && other != this && !fury && !other->tiles) {
      if (other->isUp) {
        if (isStatic) SwitchOnInterface();
        if (auto* panel = confirmReplaceBar ? confirmReplaceBar->GetComponent<ConfirmReplacePanel>() : nullptr)
          panel->EnableDisableCost(false);
        // The argument says whether to refuse. An unconfirmed shop unit is dropped, while one the
        // player already owned is committed where it hangs, or goes back if canPlace is false.
        other->Take(other->fromShop);
      }
      // This unit cannot be lifted, so the mode ends and the bar returns to its own place.
      if (isStatic || blockState != BlockState::FREE) {
        app->replaceMode = false;
        ConfirmReplace::MovetToDefaultPosition();
      } else {
        // The mode is still on, so the tapped unit is lifted at once without a hold.
        app->activeUnitForReplace = Root();
        if (walk) walk->StopWalk();
        if (app->replaceMode) PrepareForConstruction(false);
      }
    } else if (active && walk) {
      walk->StopWalk();
    }
    app->pickedUnit = gameObject();
  }
  // Tested again because the branch above may have ended the mode or kept it on. With it on, the
  // tap belonged to the placement and the unit's own click stays out.
  if (!app || !app->replaceMode) {
    // Called for what it leaves behind, the point and hit2D under the tap; the result is not
    // needed.
    PointerCast(false);
    GenerateParticle(1, gameObject(), {}, 5, {});
    // While a tween still runs on the object no second punch is added, so quick taps do not stack.
    if (canPunch && !eng::Tweens::IsTweening(gameObject()))
      eng::Tweens::PunchScale(gameObject(), {0, -0.2f, 0}, 1).ease(eng::Ease::OutElastic).owner(this);
    if (thisUnit || (thisUnit = GetComponent<Unit>())) thisUnit->Clicked();
  }
  isHold = false;
  holdTime = 0;
}

// ---- Every frame ----

void Replace::Update() {
  // While painting, the tile follows nothing; it waits for the finger to lift and then ends the
  // stroke and its own updates.
  if (isDuplicated) {
    if (FingerLiftedThisFrame()) {
      if (auto* panel = confirmReplaceBar ? confirmReplaceBar->GetComponent<ConfirmReplacePanel>() : nullptr)
        panel->StopDuplicate();
      SetEnabled(false);
      return;
    }
  }
  // holdTime grows during the whole press. isDrag follows here, a frame's update after the press,
  // and only for a unit that is lifted.
  if (dragged) {
    if (isUp) isDrag = true;
    holdTime += eng::Time::deltaTime();
  }
  // Read from the pointer, not from MouseUp(), so the drag ends in the frame the finger lifts.
  // Clearing canUp also stops the cast further down.
  if (FingerLiftedThisFrame() && isUp) {
    canUp = false;
    isDrag = false;
    setIsCatch(false);
    OnReplace().Invoke(false);
  }
  // Works on the point and island that the cast below found in an earlier frame; isOverIsland
  // holds it back until there has been one. The cast then writes a new world point over the
  // island-local one left by FollowFinger().
  if (isUp && isDrag && isOverIsland) FollowFinger();
  // A shop unit goes on with the finger up as well, so that a window opening can still cancel it.
  if (!canUp && !fromShop) return;

  if (AnyWindowOpen()) {
    // Refuses the placement: a shop unit is dropped, an owned one goes back to its old cell.
    DeniedConfirmReplace(true);
    SwitchOnInterface();
    isOverIsland = false;
    canUp = false;
    // The bar's cancel is pressed too: its confirm watch ends and painted copies go. The unit is
    // already back (or dropped), so the button no longer serves it.
    if (auto* panel = confirmReplaceBar ? confirmReplaceBar->GetComponent<ConfirmReplacePanel>() : nullptr)
      if (ConfirmReplace* cancel = panel->cancel.get()) {
        if (cancel->replace.get() == this) cancel->replace = nullptr;
        cancel->MouseUp();
      }
    RaycastToUnit::blocked = false;
    ConfirmReplace::MovetToDefaultPosition();
    setIsCatch(false);
    return;
  }
  if (!canUp) return;
  // Only an available island counts as ground while dragging; over a closed one the unit behaves
  // as if over empty sky.
  Island* island = PointerCast(true);
  if (!island) {
    // Off the islands the root rides on the raw point without snapping, and clearing canPlace
    // makes a confirm there a refusal.
    Root()->setPosition(point);
    isOverIsland = false;
    canPlace = false;
    return;
  }
  // PointerCast(true) does not store the island itself, and FollowFinger() needs it in the next
  // frame.
  hit2D = island;
  isOverIsland = true;
  // A quick unit is drawn right at the point, over the snapped position FollowFinger() just set;
  // positionInGrid still holds the snapped cell.
  if (liftTime < 0.5f) Root()->setPosition(point);
  // Comes before the place checks, which look at unitIsland's cells.
  if (unitIsland.get() != island) ChangeIsland(island);

  // In the tutorial this unit has one valid spot, compared by local position with a tolerance of
  // 1e-4 for float rounding. The grid's walls and zones are not consulted.
  if (UserController::TutorialRuns() && thisUnit && thisUnit->sid == "160") {
    const eng::Vec3 p = Root()->localPosition();
    canPlace = std::fabs(p.x - kCellWidth) < 1e-4f && std::fabs(p.y - (-6.54075f)) < 1e-4f;
    TintTiles(canPlace ? kFreeTint : kBlockedTint);
    // Off its spot the field's arrow points to where it goes.
    if (TutorialManager* tutorial = TutorialManager::instance()) tutorial->SetFakeFieldArrowOnOff(!canPlace);
    if (auto* panel = confirmReplaceBar ? confirmReplaceBar->GetComponent<ConfirmReplacePanel>() : nullptr) {
      panel->SetConfirmButtonShine(canPlace);
      if (eng::GameObject* cancel = panel->cancel ? panel->cancel->gameObject() : nullptr)
        if (auto* r = cancel->GetComponent<SpriteRenderer>()) r->color = {1, 1, 1, 0.6f};
    }
  } else if (isTile) {
    CheckDecorPlace();
  } else {
    CheckPlace();
  }
}

// Turns an island-local point into a cell. Both diagonal axes run from 0 down to the negative
// island size, so the clamp is followed by fabs and trunc. With diagonal (-5.5, -3.2), footprint 2
// by 2 and off 1, u is -3.5 and v -1.2: cell (3, 1). On 10 columns u = -12 clamps to -10 and gives
// cell 10, past the last column, which InsideCommitEdge() refuses. The min with 0 keeps the
// clamp's lower bound from passing its upper one.
eng::Vec2 Replace::SnapToGrid(eng::Vec2 p, eng::Vec2 footprint, float off, eng::Vec2 islandSize) {
  const eng::Vec2 diagonal = grid::LocalToDiagonal(p);
  float u = diagonal.x + footprint.x * 0.5f + off;
  float v = diagonal.y + footprint.y * 0.5f + off;
  u = std::clamp(u, std::min(islandSize.x, 0.f), 0.f);
  v = std::clamp(v, std::min(islandSize.y, 0.f), 0.f);
  return {std::trunc(std::fabs(u)), std::trunc(std::fabs(v))};
}

namespace {
// How many cells a lifted unit stands above the finger: more on a smaller screen.
float liftCells() { return (App::screenInchFloat() - 10) * -0.51724136f + 1; }
}  // namespace

// The inverse of SnapToGrid(), aimed at the middle of the cell so that rounding cannot tip it into
// a neighbour. For cell (3, 1), footprint 2 by 2 and off 1: u = -3.5 and v = -1.5, a = -5.5 and b
// = -3.5, so the point lies one cell width right of the island's origin and 4.5 cell heights below
// it.
eng::Vec3 Replace::FingerForCell(const eng::GameObject* island, eng::Vec2 cell, eng::Vec2 footprint) {
  const float off = liftCells();
  // The middle of the cell's diagonal strip, less what the snap adds.
  const float u = -cell.x - 0.5f, v = -cell.y - 0.5f;
  const float a = u - footprint.x * 0.5f - off, b = v - footprint.y * 0.5f - off;
  const float py = kCellHeight * (a + b) * 0.5f, px = kCellWidth * (b - a) * 0.5f;
  return (island ? island->position() : eng::Vec3{}) + eng::Vec3{px, py, 0};
}

float Replace::CalculateNewOffset(float /*addCoef*/) const { return liftCells(); }

void Replace::FollowFinger() {
  Island* island = hit2D.get();
  if (!island) return;
  const eng::Vec3 origin = island->gameObject()->position();
  // From here point is island-local, as SnapToGrid() expects; reading it as a world point is right
  // again only after the next cast that hits.
  point = point - origin;
  positionInGrid = SnapToGrid({point.x, point.y}, Footprint(), CalculateNewOffset(), unitIslandSize);
  const eng::Vec2 local = grid::CellToLocal(positionInGrid);
  // z comes from the position saved by Free(), so dragging changes x and y alone.
  Root()->setLocalPosition({local.x, local.y, oldPosition.z});
  if (unitSprites.empty()) return;
  // Every sprite shifts by the same amount, which keeps the layers inside the unit: orders 40, 42
  // and 39 at depth 70 become 70, 72 and 69. Clouds and the bar keep their own orders.
  const int base = unitSprites.front()->order;
  const int depth = calcDepth();
  for (SpriteRenderer* r : unitSprites)
    if (r->hasSprite() && !Cloud::CheckCloud(r) && !UnderBar(r)) r->order = r->order - base + depth;
  SortParticles();
}

// Two steps: a ray into the layer "World" gives the point, then a 2D overlap on "Ground" finds the
// island there. Without a pointer or a hit the last point is tested again. With onlyAvailable a
// closed island gives null and hit2D stays as it was; without it, any island found is stored in
// hit2D.
Island* Replace::PointerCast(bool onlyAvailable) {
  if (const eng::Pointer* p = FirstPointer())
    if (eng::Camera* cam = eng::Camera::main())
      if (auto hit = eng::Physics::Raycast(*cam, p->position, eng::kInfinity, LayerBit("World"))) point = hit->point;
  eng::BoxCollider2D* ground = eng::Physics2D::OverlapPoint({point.x, point.y}, LayerBit("Ground"));
  Island* island = ground ? ground->gameObject()->GetComponentInParent<Island>() : nullptr;
  if (onlyAvailable) return island && island->IsIslandAvailable() ? island : nullptr;
  if (island) hit2D = island;
  return island;
}

void Replace::ChangeIsland(Island* island) {
  // No island so far, or no live tile in the grid. DestroyTiles() empties the handles without
  // shrinking the list, so its size alone would not tell.
  const bool firstArrival = !unitIsland || grid.empty() || std::none_of(grid.begin(), grid.end(), [](auto& t) {
                              return bool(t);
                            });
  // Keeps the world position, so the unit does not jump when its parent changes in the middle of a
  // drag.
  Root()->SetParent(island->gameObject(), true);
  unitIsland = island;
  unitIslandSize = {-float(island->cells), -float(island->rows)};
  // The layer of a unit already standing there is preferred; the island's own setting serves when
  // there is none to copy from.
  std::string layer = island->objectsSortLevel;
  if (Unit* first = island->gameObject()->GetComponentInChildren<Unit>(true); first && first != thisUnit)
    if (auto* r = first->gameObject()->GetComponent<SpriteRenderer>()) layer = r->sortingLayerName;
  if (firstArrival) {
    if (auto* r = GetComponent<SpriteRenderer>(); r && !Cloud::CheckCloud(r)) r->sortingLayerName = layer;
    grid.assign(tileCount(*this), {});
    // No cells are freed: the unit only hovers over this island and the walls there belong to
    // others.
    BuildTiles(false, false);
    return;
  }
  CollectSprites();
  for (SpriteRenderer* r : unitSprites)
    if (!Cloud::CheckCloud(r) && !UnderBar(r)) r->sortingLayerName = layer;
  for (auto& tile : grid)
    if (eng::GameObject* t = tile.get())
      if (auto* r = t->GetComponentInChildren<SpriteRenderer>(true); r && !Cloud::CheckCloud(r))
        r->sortingLayerName = layer;
}

// The comparison is strict, so the last column and row stay empty. On 10 columns a footprint of 2
// passes at x = 7 (9 < 10) and fails at x = 8 (10 < 10), though cells 8 and 9 exist.
bool Replace::InsideCommitEdge(const Island* island, eng::Vec2 position, eng::Vec2 footprint) {
  return position.x + footprint.x < float(island->cells) && position.y + footprint.y < float(island->rows);
}

void Replace::CheckDecorPlace() {
  canPlace = true;
  Island* island = unitIsland.get();
  const eng::Vec2 len = FootprintFits() ? Footprint() : eng::Vec2{0, 0};
  const int x0 = int(positionInGrid.x), y0 = int(positionInGrid.y), L = int(len.x), W = int(len.y);
  // Two rules for a cell: a field needs one that is no wall, while other tiles need an open cell
  // and may lie on a wall as long as units stand on it.
  const bool isField = thisUnit && thisUnit->IsFieldTile();
  if (island && !FootprintFits()) canPlace = false;
  // A footprint reaching the grid's last column or row is refused by the commit: it shows red here,
  // so that the confirm cannot take a green spot that then places nothing.
  if (island && !InsideCommitEdge(island, {float(x0), float(y0)}, {float(L), float(W)})) canPlace = false;
  if (island && canPlace) {
    for (int x = x0; x < x0 + L && canPlace; ++x)
      for (int y = y0; y < y0 + W && canPlace; ++y) {
        Island::GridNode* n = island->Node(x, y);
        bool ok = false;
        if (isField)
          ok = n && !n->isWall;
        else
          ok = n && island->IsThisGridIsOpen(x, y) && !(n->isWall && n->obj.empty());
        if (!ok) canPlace = false;
      }
  }
  // Five below the unit's own sprite, so the tiles are drawn beneath it.
  const int order = UnitSpriteOrder() - 5;
  for (auto& tile : grid)
    if (eng::GameObject* t = tile.get())
      if (auto* r = t->GetComponentInChildren<SpriteRenderer>(true)) {
        // One colour for the whole footprint: a single bad cell turns every tile.
        r->color = canPlace ? kFreeTint : kBlockedTint;
        r->order = order;
      }
}

void Replace::CheckPlace() {
  Island* island = unitIsland.get();
  if (!island) return;
  if (!FootprintFits()) {
    canPlace = false;
    return;
  }
  const eng::Vec2 len = Footprint();
  const int x0 = int(positionInGrid.x), y0 = int(positionInGrid.y), L = int(len.x), W = int(len.y);
  const int order = UnitSpriteOrder() - 5;
  // The commit refuses a footprint that reaches the grid's last column or row: shown red, so the
  // confirm is off there instead of taking a spot that places nothing.
  if (!InsideCommitEdge(island, {float(x0), float(y0)}, {float(L), float(W)})) {
    canPlace = false;
    for (auto& tile : grid)
      if (eng::GameObject* t = tile.get())
        if (auto* r = t->GetComponentInChildren<SpriteRenderer>(true)) r->order = order;
    TintTiles(showConfirmReplace ? kBlockedTint : kHiddenTint);
    return;
  }
  bool blocked = false;
  // Runs in step with BuildTiles(), y fastest: with a width of 3, the cell at offset (1, 2) is
  // tile 1 * 3 + 2 = 5.
  std::size_t i = 0;
  canPlace = true;
  for (int x = x0; x < x0 + L; ++x)
    for (int y = y0; y < y0 + W; ++y, ++i) {
      Island::GridNode* n = island->Node(x, y);
      SpriteRenderer* r = nullptr;
      if (i < grid.size())
        if (eng::GameObject* t = grid[i].get()) r = t->GetComponentInChildren<SpriteRenderer>(true);
      if (!n || n->isWall) {
        if (r) r->color = kBlockedTint;
        blocked = true;
      } else if (r) {
        r->color = kFreeTint;
      }
      if (r) r->order = order;
      // A cell in a closed zone blocks even when it is no wall; an island without zones skips the
      // test.
      if (n && island->zoneCount >= 1 && !island->IsZoneOpen(n->zoneId)) blocked = true;
    }
  if (blocked) {
    TintTiles(kBlockedTint);
    canPlace = false;
  }
  // Comes last, so that a unit without the confirm bar shows no tiles whatever the tints above
  // were. canPlace is not affected.
  if (!showConfirmReplace) TintTiles(kHiddenTint);
}

// ---- Entering placement ----

void Replace::Free() {
  App* app = App::instance();
  if (app) app->activeUnitForReplace = Root();
  thisTransform = gameObject();
  if (!thisUnit) thisUnit = GetComponent<Unit>();
  // A lifted unit stands still; walkers and golden timers go on moving.
  if (eng::Animator* animator = GetComponentInChildren<eng::Animator>(true);
      animator && !GetComponent<Walk>() && !dynamic_cast<const Golden*>(thisUnit))
    animator->StartPlayback();
  CollectSprites();
  // Half transparent, 135 / 255 or about 0.53, until Take() sets the sprites back to white.
  SetSpritesColor({1, 1, 1, 135.f / 255.f});
  // Read before RaiseUnit() moves the object, since the lowering returns to exactly this point.
  unitPosition = thisTransform->localPosition();
  // A painted copy lies flat and gets no bar; the bar stays with the tile it was painted from.
  if (!isDuplicated) {
    RaiseUnit();
    AttachBar();
  }
  // Collected anew because AttachBar() may have hung the bar's sprites under the unit; later
  // passes pick those out with UnderBar().
  CollectSprites();
  if (app) app->replaceMode = true;
  if (isStart) {
    isUp = true;
    isDrag = true;
  }
  grid.assign(tileCount(*this), {});
  // This cell, position and facing, with the island below, are what a refused Take() restores, so
  // they are saved before the drag changes any of them.
  oldPositionInGrid = positionInGrid;
  oldPosition = Root()->localPosition();
  oldRotation = rotation();
  if (!unitIsland) return;
  oldIsland = unitIsland;
  // A lifted walker no longer stands on its cell.
  if (Walk* walk = GetComponent<Walk>(); walk && !fromShop) walk->clearNode();
  // A unit from the shop stands on no cells yet: freeing its cell would clear another unit's wall.
  const bool holdsCells = !isTile && !isAnimal && !(tiles && thisUnit && thisUnit->IsFieldTile()) && !fromShop;
  // Freeing the unit's own cells lets it overlap its old place when it moves by one cell; Take()
  // claims cells again at the end, even after a refusal.
  BuildTiles(holdsCells, true);
}

// Lays one tile per footprint cell under the root's "Grid" object, in the order the checks count
// them, y fastest. freeCells also releases those cells on the island; setOrder sorts the tiles
// beneath the unit, which callers leave out when a check does it anyway.
void Replace::BuildTiles(bool freeCells, bool setOrder) {
  DestroyTiles();
  Island* island = unitIsland.get();
  if (!island || !FootprintFits()) return;
  eng::GameObject* root = Root();
  eng::GameObject* holder = root->Find("Grid");
  if (!holder) holder = eng::GameObject::Create("Grid", root);
  const eng::Vec2 len = Footprint();
  const int x0 = int(positionInGrid.x), y0 = int(positionInGrid.y);
  const std::string layer = UnitSpriteLayer();
  const int order = UnitSpriteOrder() - 5;
  const std::string& cellTemplate = TemplatesManager::instance()->cell;
  grid.assign(tileCount(*this), {});
  std::size_t i = 0;
  for (int x = x0; x < positionInGrid.x + len.x; ++x)
    for (int y = y0; y < positionInGrid.y + len.y; ++y, ++i) {
      if (freeCells)
        if (Island::GridNode* n = island->Node(x, y)) {
          // Takes the unit off the cell's list, and with it any handle whose object is gone.
          std::erase_if(n->obj, [root](const auto& h) { return !h || h.get() == root; });
          n->isWall = false;
          island->PathGridChanged();
        }
      eng::GameObject* tile = cellTemplate.empty() ? nullptr : TemplatesManager::Create(cellTemplate, holder);
      // Without a usable template a plain diamond stands in, its top corner at the tile's origin.
      if (!tile) {
        tile = eng::GameObject::Create("cell", holder);
        auto* r = tile->AddComponent<SpriteRenderer>();
        r->sprite = "cell";
        r->bounds = {-kCellWidth * 0.5f, -kCellHeight, kCellWidth, kCellHeight};
      }
      const int di = x - x0, dj = y - y0;
      // Isometric steps: one cell along x goes right and down, one along y left and down. Offset
      // (1, 0) lands at (0.22, -0.12), (0, 1) at (-0.22, -0.12) and (1, 1) at (0, -0.24).
      tile->setLocalPosition({(di - dj) * 0.22f, -(di + dj) * 0.12f, 0});
      tile->setLocalEulerAngles({});
      if (auto* r = tile->GetComponentInChildren<SpriteRenderer>(true); r && !Cloud::CheckCloud(r)) {
        r->sortingLayerName = layer;
        if (setOrder) r->order = order;
      }
      if (i < grid.size()) grid[i] = tile;
    }
}

// The list keeps its length with empty handles, so loops over it have to test each one.
void Replace::DestroyTiles() {
  for (auto& tile : grid)
    if (eng::GameObject* t = tile.get()) eng::Destroy(t);
  for (auto& tile : grid) tile.reset();
}

void Replace::TintTiles(eng::Color c) {
  for (auto& tile : grid)
    if (eng::GameObject* t = tile.get())
      if (auto* r = t->GetComponentInChildren<SpriteRenderer>(true)) r->color = c;
}

void Replace::PrepareForConstruction(bool isFromShop) {
  confirmReplaceBar = FindBar();
  App* app = App::instance();
  if (app) app->replaceMode = true;
  thisTransform = gameObject();
  OnReplace().Invoke(true);
  if (Island* island = PointerCast(false)) unitIsland = island;
  thisUnit = GetComponent<Unit>();
  // The footprint is read afresh and turned to the current facing before Free() counts the tiles.
  LoadGridLength();
  SetGridLength();
  if (Island* island = unitIsland.get()) {
    unitIslandSize = {-float(island->cells), -float(island->rows)};
    CollectSprites();
    for (SpriteRenderer* r : unitSprites)
      if (r->hasSprite() && !Cloud::CheckCloud(r)) r->sortingLayerName = island->objectsSortLevel;
  }
  // Set before Free(), which must not clear walls for a unit that holds no cells yet. The animator
  // stays off until Take() completes the purchase.
  if (isFromShop) {
    fromShop = true;
    setIsCatch(true);
    if (eng::Animator* animator = GetComponentInChildren<eng::Animator>(true)) animator->SetEnabled(false);
  }
  Free();
  if (app) app->activeUnitForReplace = Root();
}

// The copy's cell must already be in positionInGrid, as both the tiles and the place check start
// from it. isStatic keeps a later hold from lifting the copy, and isDuplicated makes Free() skip
// the raising and the bar.
void Replace::PrepareForDuplicate(Island* parentIsland) {
  isStatic = true;
  isDuplicated = true;
  confirmReplaceBar = FindBar();
  thisTransform = gameObject();
  thisUnit = GetComponent<Unit>();
  unitIsland = parentIsland;
  if (parentIsland) {
    unitIslandSize = {-float(parentIsland->cells), -float(parentIsland->rows)};
    CollectSprites();
    for (SpriteRenderer* r : unitSprites)
      if (!Cloud::CheckCloud(r)) r->sortingLayerName = parentIsland->objectsSortLevel;
  }
  Free();
  CheckDecorPlace();
}

// Puts the unit into the state it would have after a drag released over the island: lifted, not
// held, awaiting its commit. canPlace is provisional here, as CheckDecorPlace() at the end decides
// it from the cells.
void Replace::placetoIsland() {
  isUp = true;
  dragged = isElevated = canUp = isDrag = false;
  isOverIsland = canPlace = true;
  setIsCatch(false);
  if (App* app = App::instance()) app->replaceMode = true;
  isStart = false;
  rotateBlocked = true;
  TweenLocalY(gameObject(), unitPosition, 0.4f, true, [this] { FinishDowning(); }, this);
  GenerateParticle(0, gameObject(), {}, 5, {});
  if (!UserController::TutorialRuns()) SetCameraFreeze(false);
  CheckDecorPlace();
}

// z goes down by as much as y goes up. isElevated is toggled, not set, so raising and lowering
// have to alternate; callers of LowerUnit() test the flag first.
void Replace::RaiseUnit() {
  eng::Tweens::MoveTo(gameObject(), {unitPosition.x, unitPosition.y + ElevateShift, unitPosition.z - ElevateShift},
                      0.5f, eng::Space::Local)
      .owner(this);
  isElevated = !isElevated;
}

// The flag flips at once while the tween still runs; FinishDowning() follows when it has ended.
void Replace::LowerUnit(float duration, bool elastic) {
  TweenLocalY(gameObject(), unitPosition, duration, elastic, [this] { FinishDowning(); }, this);
  isElevated = !isElevated;
}

void Replace::AttachBar() {
  eng::GameObject* bar = confirmReplaceBar ? confirmReplaceBar.get() : FindBar();
  confirmReplaceBar = bar;
  if (!bar) return;
  // A unit without the confirm bar still initialises the panel, but the bar is not hung on it.
  if (showConfirmReplace) {
    bar->SetParent(gameObject(), false);
    bar->setLocalPosition({});
  }
  auto* panel = bar->GetComponent<ConfirmReplacePanel>();
  if (panel) panel->Initialization(gameObject());
  // The bar sits on the highest top edge of the unit's sprites.
  float top = 0;
  if (auto* own = GetComponent<SpriteRenderer>()) top = own->top();
  // Clouds and the bar itself are left out, or the bar would climb above its own sprites. With an
  // own top of 1.2 and a child whose top is 0.5 at local y 0.9, the bar sits at 1.4.
  for (auto* r : gameObject()->GetComponentsInChildren<SpriteRenderer>(false)) {
    if (r == GetComponent<SpriteRenderer>() || !r->hasSprite() || r->gameObject()->CompareTag("Cloud")) continue;
    if (r->gameObject()->IsChildOf(bar) || r->gameObject() == bar) continue;
    top = std::max(top, r->top() + r->gameObject()->localPosition().y);
  }
  if (showConfirmReplace) bar->setLocalPosition({0, top, 0});
  if (isDuplicated) return;
  // The one bar serves unit after unit, so its buttons are pointed at this one each time. The
  // confirm button's watch runs as a coroutine of this component.
  for (ConfirmReplace* button : bar->GetComponentsInChildren<ConfirmReplace>(true)) {
    button->replace = this;
    if (button->isConfirmButton) StartCoroutine(button->Check(), "Check");
  }
}

// ---- Ending it ----

bool Replace::CanPay() const {
  // A unit that is already owned, or has no price, costs nothing to put down.
  if (!fromShop || priceCount <= 0) return true;
  return Stock::instance()->CheckMaterial(priceWhat, priceCount);
}

// True cancels and false confirms. A shop unit that cannot be paid for opens the purchase window
// and is then refused in either case.
void Replace::DeniedConfirmReplace(bool isDenied) {
  if (fromShop && !CanPay()) {
    OpenPurchaseWindow(priceWhat);
    isDenied = true;
  }
  // Lowered here without the bounce; the flag is then off, so Take() does not start a second
  // lowering.
  if (isElevated) LowerUnit(0.4f, false);
  // Cleared before Take(), whose last step marks a unit that is still the active one.
  if (App* app = App::instance()) {
    app->replaceMode = false;
    app->activeUnitForReplace = nullptr;
  }
  Take(isDenied);
}

// Ends a placement. A refused shop unit is destroyed and the method returns; a refused owned unit
// is put back and then runs through the same sorting and cell claiming as an accepted one, because
// Free() released its cells.
void Replace::Take(bool isDenied) {
  SetEnabled(false);
  if (!thisUnit) thisUnit = GetComponent<Unit>();
  const eng::Vec2 len = Footprint();
  Island* island = unitIsland.get();
  // Cell (0, 0) counts as "not placed", so nothing can be committed there.
  if (positionInGrid == eng::Vec2{0, 0}) isDenied = true;
  if (island && (!FootprintFits() || !InsideCommitEdge(island, positionInGrid, len))) isDenied = true;
  // Every way into a purchase checks the price first: a shop unit the player cannot pay is dropped.
  if (fromShop && !CanPay()) isDenied = true;
  if (isElevated) LowerUnit(0.4f, true);

  UserController* uc = UserController::instance();
  if (!canPlace || isDenied) {
    if (fromShop) {
      DetachBar();
      eng::Destroy(Root());
      return;
    }
    GenerateParticle(0, gameObject(), {}, 5, {});
    if (Island* old = oldIsland.get()) {
      // Parent first, then the cell and local position, which are measured from the old island.
      Root()->SetParent(old->gameObject(), false);
      unitIsland = old;
    }
    positionInGrid = oldPositionInGrid;
    Root()->setLocalPosition(oldPosition);
    if (rotation() != oldRotation) {
      // Written directly, since setRotation() would multiply the scale again and rebuild the
      // tiles. One sign flip of x undoes the turn, and SetGridLength() swaps the footprint back.
      rotationPrivate = oldRotation;
      eng::Vec3 s = gameObject()->localScale();
      const float before = s.x;
      s.x = -s.x;
      gameObject()->setLocalScale(s);
      SetLocalPos();
      SetGridLength();
      // The material bubble reads the right way again.
      if (MaterialSample* sample = GetComponentInChildren<MaterialSample>(true))
        sample->gameObject()->setLocalScale({-before, 1, 1});
    }
  }
  const bool refused = !canPlace || isDenied;
  // Read again, as going back may have changed both the island and the footprint.
  island = unitIsland.get();
  const eng::Vec2 footprint = Footprint();
  const bool bought = fromShop;
  if (bought) {
    ReleaseFingerSlideTip();
    if (eng::Animator* animator = GetComponentInChildren<eng::Animator>(true)) animator->SetEnabled(true);
    Stock::instance()->Take(priceWhat, priceCount);
    const int sid = thisUnit ? int(eng::json::parseInt64(thisUnit->sid).value_or(0)) : 0;
    // Only purchases for gems or coins are counted, and a unit whose sid does not parse is
    // recorded as 0.
    if (sid != priceWhat && (priceWhat == Stock::GEMS || priceWhat == Stock::COINS))
      StatisticsCollector::instance()->AddToStat(StatisticType::Object, priceCount,
                                                 {std::to_string(sid), "buy", std::to_string(priceWhat)}, 1, true);
    if (uc) uc->BuyUnit(gameObject());
    if (thisUnit) thisUnit->AfterPurchase();
  } else {
    // Its workers stand beside it, at the end of its length.
    if (thisUnit)
      for (const auto& worker : thisUnit->attachedFurry)
        if (Replace* at = worker ? worker->replace() : nullptr)
          at->SetToPosition({positionInGrid.x + footprint.x, positionInGrid.y}, island);
    if (uc) uc->ReplaceUnit(gameObject());
  }
  // Kept true through the purchase branch above; from here on the unit counts as owned, and
  // StoreFacing() will save its turns.
  fromShop = false;

  // Opaque again, sorted at the new place.
  if (!unitSprites.empty()) {
    // The distance from the first sprite's order to the new depth is added to each sprite, so
    // their order among themselves stays.
    const int base = unitSprites.front()->order;
    const int depth = calcDepth();
    std::string tileLayer = island ? island->objectsSortLevel : std::string("Default");
    if (island)
      if (auto* own = island->gameObject()->GetComponent<SpriteRenderer>()) tileLayer = own->sortingLayerName;
    for (SpriteRenderer* r : unitSprites) {
      if (!r->hasSprite() || UnderBar(r)) continue;
      r->color = eng::Color::white();
      if (!Cloud::CheckCloud(r)) {
        r->sortingLayerName = isTile ? tileLayer : (island ? island->objectsSortLevel : r->sortingLayerName);
        r->order = r->order + depth - base;
      } else if (isTile) {
        // A tile's cloud sprite takes a running number instead of a depth, so a tile laid later
        // lies above an earlier one.
        r->order = Decor::curLayerTile;
        const ConfirmReplacePanel* panel =
            confirmReplaceBar ? confirmReplaceBar->GetComponent<ConfirmReplacePanel>() : nullptr;
        if (!(panel && panel->CheckReplace(id))) {
          // The counter stays within 16 bits: 32767 wraps to -32768, and -1 is followed by 1
          // because 0 is skipped.
          int next = Decor::curLayerTile == 32767 ? -32768 : Decor::curLayerTile + 1;
          if (next == 0) next = 1;
          Decor::curLayerTile = static_cast<std::int16_t>(next);
        }
        if (thisUnit) thisUnit->capacity = Decor::curLayerTile;
        if (uc) uc->UpdateUnit(gameObject());
      }
    }
  }
  SortParticles();
  // The committed cell becomes the one a later refusal returns to.
  oldPositionInGrid = positionInGrid;
  if (Walk* walk = GetComponent<Walk>()) {
    // A walker roams around its new cell from now on, and listeners of the spawn event learn the
    // cell and island.
    walk->walkCenter = positionInGrid;
    walk->walkStoped = false;
    ChangeSpawnPosArgs args;
    args.positionInGridSpawn = positionInGrid;
    args.island = island;
    SpawnChangeEvent.Invoke(this, args);
  }
  canPlace = false;
  isUp = false;
  DestroyTiles();

  if (island && FootprintFits()) {
    const eng::Vec2 now = Footprint();
    eng::GameObject* root = Root();
    const bool walker = isAnimal || Island::IsNonBlocking(thisUnit);
    for (int x = int(positionInGrid.x); x < positionInGrid.x + now.x; ++x)
      for (int y = int(positionInGrid.y); y < positionInGrid.y + now.y; ++y) {
        Island::GridNode* n = island->Node(x, y);
        // Ground tiles claim no cells, so other units can stand on them.
        if (!n || (isTile && !isAnimal)) continue;
        // A root is listed once per cell, even if it was not taken off the list before.
        if (std::none_of(n->obj.begin(), n->obj.end(), [root](const auto& h) { return h.get() == root; }))
          n->obj.emplace_back(root);
        n->isWall = !walker;  // walkers only stand on cells
      }
    // Once, after all the cells are written, so that paths are not rebuilt from a half claimed
    // footprint.
    island->UpdatePathGrid();
  }
  // After the cells are taken, so that no walker is sent to one of them.
  if (!refused && !dynamic_cast<const Animal*>(thisUnit) && !GetComponent<Hero>() && !GetComponent<FurryCollect>() &&
      !dynamic_cast<const WorkerUnit*>(thisUnit))
    CheckWalker();
  // Ends the standstill that Free() began.
  if (eng::Animator* animator = GetComponentInChildren<eng::Animator>(true)) animator->StopPlayback();
  // Reached when Take() was called while this unit is still the active one; through
  // DeniedConfirmReplace() that has already been cleared.
  if (App* app = App::instance(); app && app->activeUnitForReplace.get() == Root()) {
    isStart = true;
    duplicatedDecor = true;
  }
}

void Replace::OpenPurchaseWindow(int sid) { ConfirmReplace::OpenPurchaseWindow(sid); }

// Sends walkers standing on the newly claimed cells to an empty one nearby. A golden one that
// cannot walk, or a busy worker, ends the whole scan, not just its own turn.
void Replace::CheckWalker() {
  Island* island = unitIsland.get();
  if (!island) return;
  const eng::Vec2 len = Footprint();
  const int bx = int(positionInGrid.x + len.x), by = int(positionInGrid.y + len.y);
  const int d = calcDepth();
  UserController* uc = UserController::instance();
  for (int x = int(positionInGrid.x); x < bx; ++x)
    for (int y = int(positionInGrid.y); y < by; ++y) {
      const Island::GridNode* n = island->Node(x, y);
      if (!n) continue;
      const std::vector<eng::Handle<eng::GameObject>> listed = n->obj;  // the walkers change the lists
      for (const auto& h : listed) {
        eng::GameObject* other = h.get();
        Walk* walk = other ? other->GetComponentInChildren<Walk>(true) : nullptr;
        if (!walk || other == Root()) continue;
        if (const auto* golden = other->GetComponentInChildren<WalkenGolden>(true); golden && !golden->canWalk) return;
        if (const auto* worker = other->GetComponentInChildren<WorkerUnit>(true); worker && uc && uc->IsFuryBusy(worker))
          return;
        const Replace* theirs = other->GetComponentInChildren<Replace>(true);
        // A walker without a placement gets -1 and so normally counts as behind the unit.
        const int g = theirs ? theirs->calcDepth() : -1;
        const bool behind = g < d;
        // Walkers behind start from the unit's first cell, the others from the corner past its
        // last. Behind a unit at (5, 5), with sign 1, m = 2 and r = 4, the target is (7, 9) plus 3
        // each way: (10, 12). In front, with the corner at (7, 7) and sign -1, it is (5, 3).
        const eng::Vec2 base = behind ? positionInGrid : eng::Vec2{float(bx), float(by)};
        const int sign = WalkerRandom(2) == 1 ? 1 : -1;
        const int m = WalkerRandom(6), r = WalkerRandom(6);
        eng::Vec2 target{std::trunc(base.x) + float(m * sign), std::trunc(base.y) + float(r * sign)};
        if (behind) target = target + eng::Vec2{3, 3};
        const eng::Vec2 cell = walk->FindEmptySpace(behind, target, 5);
        // The old walk is stopped first, so that it does not compete with the new target.
        walk->StopWalk();
        walk->WaltToAndStay(cell);
      }
    }
}

// The game's one random source, so a run seeded for a test steps its walkers aside the same way.
int Replace::WalkerRandom(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Rng()); }

void Replace::SortParticles() {
  if (ParticleSortOrder* sorter = GetComponentInChildren<ParticleSortOrder>(true)) sorter->SortOrder();
}

// ---- Rotation, footprint, removal ----

void Replace::SetGridLength() {
  if (!thisUnit) thisUnit = GetComponent<Unit>();
  if (!thisUnit) return;
  const eng::Vec2 len = defaultLength();
  // Worked out from the default size, not the current one, so repeated calls do not swap back and
  // forth: 3 by 2 gives 2 by 3 at rotation -1 however often it runs.
  thisUnit->setLengthXwidth(rotation() == -1 ? eng::Vec2{len.y, len.x} : len);
}

void Replace::LoadGridLength() {
  // One cell is the fallback for a missing unit, entry or "area"; a missing "w" or "h" counts as 1
  // as well.
  defaultLength_ = {1, 1};
  const Unit* unit = thisUnit ? thisUnit : GetComponent<Unit>();
  const boost::json::value* storage = App::GetJsonData("storage");
  if (!unit || !storage) return;
  const boost::json::value* item = eng::json::find(*storage, unit->sid);
  const boost::json::value* area = item ? eng::json::find(*item, "area") : nullptr;
  if (!area) return;
  defaultLength_ = {eng::json::getFloat(*area, "w", 1), eng::json::getFloat(*area, "h", 1)};
}

void Replace::SetLocalPos() {
  const eng::Vec3 d = defaultLocalPos_;
  // Mirrors the offset from the root, so an off-centre sprite stays over its footprint when it
  // faces the other way.
  gameObject()->setLocalPosition({d.x * float(rotation()), d.y, d.z});
}

void Replace::UpdateRotation() {
  eng::GameObject* bar = nullptr;
  for (eng::GameObject* c : gameObject()->children())
    if (c->name() == kBarName) bar = c;
  eng::Vec3 s = gameObject()->localScale();
  // A factor on the current scale, not an absolute facing: -1 turns the unit round and 1 leaves it
  // as it is.
  s.x *= float(rotation());
  gameObject()->setLocalScale(s);
  SetLocalPos();
  if (!isStart) {
    SetGridLength();
    BuildTiles(false, false);
    // Can only take canPlace away; a footprint that passes does not set it to true. Tiles are
    // checked here without being tinted.
    if (!TintFootprint(false, !isTile)) canPlace = false;
  }
  // The bar is a child and would be mirrored with the unit; the same factor on its own scale
  // cancels that.
  if (bar) {
    eng::Vec3 bs = bar->localScale();
    bs.x *= float(rotation());
    bar->setLocalScale(bs);
  }
}

void Replace::RotateUnit() {
  // The new facing is the opposite of the scale's present sign: 1 gives -1, and -1 gives 1.
  const float s = gameObject()->localScale().x;
  const int facing = -s >= 0 ? 1 : -1;
  rotationPrivate = facing;
  UpdateRotation();
  eng::Vec3 scale = gameObject()->localScale();
  // Needed because UpdateRotation() only multiplies. Turning back from -1 the factor is 1 and the
  // scale would stay -1; writing -s makes it 1. In the other direction both give the same value.
  scale.x = -s;
  gameObject()->setLocalScale(scale);
  SetLocalPos();
  if (eng::GameObject* bar = confirmReplaceBar.get(); bar && bar->IsChildOf(gameObject())) {
    eng::Vec3 bs = bar->localScale();
    // Set from the absolute value for the same reason, so the bar reads the right way after any
    // number of turns.
    bs.x = float(facing) * std::fabs(bs.x);
    bar->setLocalScale(bs);
  }
  SetGridLength();
  ScaleXClouds(gameObject());
  const eng::Vec2 len = Footprint();
  // A square footprint covers the same cells after a turn, so its tiles can stay.
  if (len.x != len.y) BuildTiles(false, false);

  canPlace = TintFootprint(isTile, true) && isOverIsland;
  StoreFacing();
}

// Returns whether the footprint may stand here and, with tint set, colours each tile by its own
// cell. tileRule picks the looser rule for ground tiles. Without an island no cell is examined and
// the result is true.
bool Replace::TintFootprint(bool tileRule, bool tint) {
  Island* island = unitIsland.get();
  if (island && !FootprintFits()) return false;
  const eng::Vec2 len = Footprint();
  const int order = UnitSpriteOrder() - 5;
  bool valid = true;
  std::size_t i = 0;
  for (int x = int(positionInGrid.x); x < positionInGrid.x + len.x; ++x)
    for (int y = int(positionInGrid.y); y < positionInGrid.y + len.y; ++y, ++i) {
      Island::GridNode* n = island ? island->Node(x, y) : nullptr;
      if (!n) continue;  // cells outside the grid are not examined
      // A tile may lie on a wall that units stand on; nothing else may.
      const bool ok = tileRule ? !(n->isWall && n->obj.empty()) : !n->isWall;
      if (!ok) valid = false;
      if (tint && i < grid.size())
        if (eng::GameObject* t = grid[i].get())
          if (auto* r = t->GetComponentInChildren<SpriteRenderer>(true)) {
            r->color = ok ? kFreeTint : kBlockedTint;
            r->order = order;
          }
    }
  // The loop skips cells beyond the grid, so a footprint hanging over the edge has to be caught
  // here.
  if (island && (positionInGrid.x + len.x > island->cells || positionInGrid.y + len.y > island->rows)) valid = false;
  return valid;
}

void Replace::StoreFacing() {
  UserController* uc = UserController::instance();
  if (!uc || fromShop) return;
  // The record keeps the last committed cell and island until the placement is confirmed.
  const eng::Vec2 now = positionInGrid;
  eng::GameObject* root = Root();
  eng::GameObject* holder = root->parent();
  Island* old = oldIsland.get();
  // UpdateUnit() gets the object itself, so the old cell and parent are put in place for the call
  // and swapped back after it. Both parent changes keep the world position, and the unit stays
  // where the player sees it.
  const bool moveBack = isUp && old && old->gameObject() != holder;
  if (isUp) positionInGrid = oldPositionInGrid;
  if (moveBack) root->SetParent(old->gameObject(), true);
  uc->UpdateUnit(gameObject());
  if (moveBack) root->SetParent(holder, true);
  positionInGrid = now;
}

void Replace::ScaleX(eng::GameObject* rootTransform) {
  if (!rootTransform) return;
  eng::Vec3 s = rootTransform->localScale();
  s.x = -s.x;
  rootTransform->setLocalScale(s);
  ScaleXClouds(rootTransform);
}

// Flips the clouds on their own, which cancels the parent's mirroring and keeps their content
// readable. Only direct children with a Cloud component and one of the two tags are turned.
void Replace::ScaleXClouds(eng::GameObject* rootTransform) {
  if (!rootTransform) return;
  for (eng::GameObject* c : rootTransform->children())
    if (c->GetComponent<Cloud>() && (c->CompareTag("Cloud") || c->CompareTag("AnimalCloud"))) {
      eng::Vec3 s = c->localScale();
      s.x = -s.x;
      c->setLocalScale(s);
    }
}

void Replace::DeleteUnit() {
  // An exception skips the steps that remain, the destruction included, and is only logged.
  try {
    // A painted copy removed by a new stroke leaves the painted tile's placement running.
    if (App* app = App::instance(); app && (!app->activeUnitForReplace || app->activeUnitForReplace.get() == Root())) {
      app->replaceMode = false;
      app->activeUnitForReplace = nullptr;
    }
    if (!thisUnit) thisUnit = GetComponent<Unit>();
    // The workers are let go while the unit and its record still exist.
    if (thisUnit) thisUnit->FreeFurry();
    // A unit never bought (a shop unit, a painted copy) has no record and no count to lower.
    if (!fromShop && id != 0)
      if (UserController* uc = UserController::instance()) uc->DestroyUnit(gameObject());
    DetachBar();
    eng::Destroy(Root());
  } catch (const std::exception& e) {
    eng::log::error(std::string("Cant destroy object:") + e.what());
  }
}

void Replace::FreeAfterDelete() {
  thisUnit = GetComponent<Unit>();
  Island* island = unitIsland.get();
  if (!island || !FootprintFits()) return;
  const eng::Vec2 len = Footprint();
  // Lifts the walls but leaves the lists of objects alone; BuildTiles() drops dead handles when it
  // next frees one of these cells.
  for (int x = int(positionInGrid.x); x < positionInGrid.x + len.x; ++x)
    for (int y = int(positionInGrid.y); y < positionInGrid.y + len.y; ++y)
      if (Island::GridNode* n = island->Node(x, y)) n->isWall = false;
  island->PathGridChanged();
}

void Replace::ResetConfirmReplacePanel() {
  if (auto* panel = gameObject()->GetComponentInChildren<ConfirmReplacePanel>(true)) panel->DeleteAllTiles();
}

// ---- Shared operations ----

int Replace::CalculateUnitDepth(eng::Vec2 p, eng::Vec2 len) { return grid::Depth(p, len); }

int Replace::calcDepth() const { return CalculateUnitDepth(positionInGrid, Footprint()); }

eng::Vec2 Replace::ConvertToWorldDimention(eng::Vec2 position) { return Island::ConvertToWorldDimention(position); }

// Moves the unit directly, with no place check, no tiles and no change to the cells' walls, so the
// caller answers for the cell being suitable.
void Replace::SetToPosition(eng::Vec2 gridPosition, Island* island) {
  if (!thisTransform || !thisUnit) {
    thisTransform = gameObject();
    thisUnit = GetComponent<Unit>();
  }
  // Also entered when no old island is known, so that the first call sets the parent even if the
  // island is unchanged.
  if (island && (island != unitIsland.get() || !oldIsland)) {
    oldIsland = unitIsland;
    unitIsland = island;
    Root()->SetParent(island->gameObject(), false);
    unitIslandSize = {-float(island->cells), -float(island->rows)};
  }
  positionInGrid = gridPosition;
  const eng::Vec2 local = ConvertToWorldDimention(gridPosition);
  Root()->setLocalPosition({local.x, local.y, 0});
  unitSprites = gameObject()->GetComponentsInChildren<SpriteRenderer>(true);
  if (unitSprites.empty()) return;
  const int base = unitSprites.front()->order;
  const int depth = calcDepth();
  for (SpriteRenderer* r : unitSprites)
    if (r->hasSprite()) r->order = r->order + depth - base;
  SortParticles();
}

void Replace::GenerateParticle(int particleNumber, eng::GameObject* particleParent, eng::Vec3 offset,
                               int sortDifference, eng::Vec3 rotate) {
  if (!particleParent) return;
  const auto& templates = TemplatesManager::instance()->particlesTemplates;
  if (particleNumber < 0 || static_cast<std::size_t>(particleNumber) >= templates.size()) return;
  // The copy becomes a sibling of the object, so it does not move or scale with it, and the offset
  // is measured from their common parent.
  eng::GameObject* copy = TemplatesManager::Create(templates[static_cast<std::size_t>(particleNumber)],
                                                   particleParent->parent());
  if (!copy) return;
  copy->setLocalEulerAngles(rotate);
  copy->setLocalPosition(offset);
  std::string layer = "Default";
  int order = 0;
  if (auto* r = particleParent->GetComponent<SpriteRenderer>()) {
    layer = r->sortingLayerName;
    order = r->order;
  }
  for (auto* p : copy->GetComponentsInChildren<eng::ParticleEmitter>(true)) {
    // Emitters tagged "Cloud" keep their own layer but still take the order.
    if (!p->gameObject()->CompareTag("Cloud")) p->sortingLayer = layer;
    p->sortingOrder = order + sortDifference;
  }
}

void Replace::GenerateConstructParticle() {
  const auto& templates = TemplatesManager::instance()->particlesTemplates;
  // The effect is the fourth template, so a shorter list yields none.
  if (templates.size() <= 3) return;
  eng::GameObject* copy = TemplatesManager::Create(templates[3], gameObject()->parent());
  if (!copy) return;
  copy->setLocalPosition({0, -0.78f, 0});
  copy->setLocalEulerAngles({-60, 180, 180});
  copy->setLocalScale(copy->localScale() * 1.42f);
  for (auto* p : copy->GetComponentsInChildren<eng::ParticleEmitter>(true)) {
    p->sortingLayer = UnitSpriteLayer();
    p->sortingOrder = UnitSpriteOrder() + 5;
  }
}

// One layer is remembered, the first sprite's, and SetUnderFadeFade() gives it to all of them. The
// two have to be called in turn: a second call here would remember "OverIslands" itself.
void Replace::SetOverFade() {
  CollectSprites();
  if (!unitSprites.empty()) oldSortingLayerName = unitSprites.front()->sortingLayerName;
  for (SpriteRenderer* r : unitSprites)
    if (r->hasSprite() && !Cloud::CheckCloud(r)) r->sortingLayerName = "OverIslands";
}

void Replace::SetUnderFadeFade() {
  CollectSprites();
  for (SpriteRenderer* r : unitSprites)
    if (r->hasSprite() && !Cloud::CheckCloud(r)) r->sortingLayerName = oldSortingLayerName;
}

int Replace::CalculateOffset(float addCoef) {
  const float k = OFFSET_XO, s = App::screenInchFloat();
  // A straight line over the screen size: the full value at k inches and half of OFFSET_YO at 2k,
  // so k must not be 0. With k = 5, OFFSET_YO = 1, addCoef = 0 and a 7.5 inch screen it gives
  // 0.75; a 3 by 4 footprint has diagonal 5, and 3.75 rounds up to 4 cells. Both results are
  // stored in statics, so the last unit to call this sets them.
  OFFSET_COEFF = (OFFSET_YO + addCoef) + (OFFSET_YO * 0.5f - (OFFSET_YO + addCoef)) / (2 * k - k) * (s - k);
  MIN_OFFSET = static_cast<int>(MIN_OFFSET_YO + (MIN_OFFSET_YO * 0.5f - MIN_OFFSET_YO) / (2 * k - k) * (s - k));
  int a = 0;
  if (const Unit* unit = GetComponent<Unit>()) {
    const eng::Vec2 len = unit->lengthXwidth();
    a = static_cast<int>(std::ceil(std::sqrt(len.x * len.x + len.y * len.y) * OFFSET_COEFF));
  }
  return std::max(a, MIN_OFFSET);
}

// A missing table, entry or type, or a type that is not a string, counts as no decor.
bool Replace::isDecor(int sid) {
  const boost::json::value* storage = App::GetJsonData("storage");
  const boost::json::value* item = storage ? eng::json::find(*storage, std::to_string(sid)) : nullptr;
  const boost::json::value* type = item ? eng::json::find(*item, "type") : nullptr;
  return type && type->is_string() && type->get_string() == "Decor";
}

// ---- Sprites ----

void Replace::CollectSprites() { unitSprites = gameObject()->GetComponentsInChildren<SpriteRenderer>(true); }

// Works on the list as last collected, so CollectSprites() has to come first. Clouds are coloured
// too; the bar is not.
void Replace::SetSpritesColor(eng::Color c) {
  for (SpriteRenderer* r : unitSprites)
    if (r->hasSprite() && !UnderBar(r)) r->color = c;
}

// The unit's own sprite decides; a unit drawn only by its children uses the first one collected,
// and one without sprites gives 0.
int Replace::UnitSpriteOrder() const {
  const auto* r = GetComponent<SpriteRenderer>();
  return r ? r->order : (unitSprites.empty() ? 0 : unitSprites.front()->order);
}

std::string Replace::UnitSpriteLayer() const {
  const auto* r = GetComponent<SpriteRenderer>();
  return r ? r->sortingLayerName : (unitSprites.empty() ? std::string("Default") : unitSprites.front()->sortingLayerName);
}

void Replace::DetachBar() {
  // The bar is reused for the whole scene: it must not go down with the unit it hangs over.
  if (eng::GameObject* bar = confirmReplaceBar.get(); bar && bar->IsChildOf(gameObject()))
    ConfirmReplace::MovetToDefaultPosition();
}

}  // namespace sky
