/*
 * Holds the behaviour units share: looking up their configuration by sid, opening windows, moving
 * the camera, and showing arrows, bonuses and notices above the sprite. Data flows from the
 * "storage" JSON through StorageEntry to the name, the type, the "devel" block and the treasure.
 * Focus is a pair of calls, MoveToUnit and MoveFromUnit, joined by the glow object and the camera
 * depth kept in App. Delayed work runs in coroutines, which check the state again after waiting or
 * take their own copies of the arguments. Subclasses override the virtual steps and call back into
 * these versions.
 */
#include "units/unit.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "core/material_sprite_manager.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/scene.h"
#include "engine/strings.h"
#include "engine/templates.h"
#include "engine/tween/tween.h"
#include "input/camera_control.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "stock/bonus_item.h"
#include "stock/treasures.h"
#include "ui/cloud.h"
#include "tutorial/mark_arrow.h"
#include "ui/interface_manager.h"
#include "ui/small_tweens.h"
#include "ui/sprite_renderer.h"
#include "ui/top_panel.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/notification_sample.h"
#include "units/unit_pool.h"
#include "workers/instance.h"
#include "workers/worker_unit.h"
#include "world/island.h"

namespace sky {

int Unit::Now() {
  UnixTime* clock = UnixTime::instance();
  // Without a clock the time is 0 rather than an error.
  return clock ? static_cast<int>(clock->GetNowTime()) : 0;
}

bool Unit::FriendWorld() {
  App* app = App::instance();
  return app && app->isFriendWorld;
}

std::string Unit::Lower(std::string s) { return eng::ToLower(std::move(s)); }

void Unit::RefreshTopPanel() {
  if (TopPanel* top = TopPanel::instance()) top->Refresh();
}

void Unit::ReadNameAndType() {
  const boost::json::value* entry = StorageEntry();
  // An unknown sid leaves the name and type as they were.
  if (!entry) return;
  unitName = eng::json::getString(*entry, "title");
  type = eng::ToLower(eng::json::getString(*entry, "type"));
}

void Unit::HelpByTap(const OnHelpParameter* param) {
  Replace* rep = replace();
  if (!rep || rep->blockState != IReplace::BlockState::BLOCKED) {
    Clicked();
    return;
  }
  // The qualified call skips overrides on purpose: Storehouse::OnHelp would click the unit, while
  // a blocked one should just be shown by the camera and the arrow.
  Unit::OnHelp(param);
  MarkWithArrowSec(0);
}

// Gives null both when there is no component and when it is another kind than Replace, so callers
// must check.
Replace* Unit::replace() const { return dynamic_cast<Replace*>(ReplaceComponent()); }

SpriteRenderer* Unit::sprite() const { return GetComponent<SpriteRenderer>(); }

float Unit::spriteHeight() const {
  const SpriteRenderer* s = sprite();
  return s ? s->bounds.height : 0.f;
}

const boost::json::value* Unit::StorageEntry() const {
  const boost::json::value* storage = App::GetJsonData("storage");
  const boost::json::object* o = storage ? storage->if_object() : nullptr;
  // Null means missing data or an unknown sid; Devel and the other readers pass that on or stop.
  if (!o) return nullptr;
  auto it = o->find(sid);
  return it == o->end() ? nullptr : &it->value();
}

const boost::json::value* Unit::Devel() const {
  const boost::json::value* entry = StorageEntry();
  return entry ? eng::json::find(*entry, "devel") : nullptr;
}

void Unit::OpenConstructWindow() {
  Window* w = ShowUnitWindow("ConstructWindow");
  if (!w) return;
  if (const boost::json::value* devel = Devel()) w->Initialization(*devel);
}

Window* Unit::ShowUnitWindow(std::string_view name) {
  Window* w = SceneWindow(name);
  if (w) Show(*w);
  return w;
}

Window* Unit::SceneWindow(std::string_view name) {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetWindow(name) : nullptr;
}

void Unit::Show(Window& w) {
  // Recorded before activation, so code that runs as the window wakes already finds it.
  unitWindow = w.gameObject();
  w.gameObject()->SetActive(true);
}

void Unit::SortBubble(eng::GameObject* bubble, const std::string* layer) const {
  const SpriteRenderer* own = sprite();
  if (!bubble || !own) return;
  for (SpriteRenderer* r : bubble->GetComponentsInChildren<SpriteRenderer>(true)) {
    if (Cloud::CheckCloud(r)) continue;
    r->sortingLayerName = layer ? *layer : own->sortingLayerName;
    // Shifts each part above the unit while keeping the parts' order among themselves: with the
    // unit at 10, parts at 0 and 1 become 12 and 13. The old order is part of the sum, so sorting
    // the same bubble twice would lift it again.
    r->order = own->order + r->order + 2;
  }
}

void Unit::SaveUnit() {
  if (UserController* uc = UserController::instance()) uc->UpdateUnit(gameObject());
}

void Unit::Clicked() { ClickEvent.Invoke(this); }

void Unit::Unblock(const std::string& zoneId) {
  Replace* r = replace();
  if (!r) {
    eng::log::error("MISSING_REPLACE: " + zoneId);
    return;
  }
  // Whole cells, truncated as floats: a position past int's range (a broken save) cast to int was
  // undefined.
  const eng::Vec2 cell{std::trunc(r->positionInGrid.x), std::trunc(r->positionInGrid.y)};
  const eng::Vec2 footprint{std::trunc(gridLength.x), std::trunc(gridLength.y)};
  // The repair comes before the map lookup below, so a position it corrects is the one whose zone
  // is compared. Sid "350" is exempt from the check.
  if (r->unitIsland && sid != "350" && !r->unitIsland->IsNormPosition(cell, footprint, false))
    r->unitIsland->RepairUnit(this);
  // A frozen unit stays frozen when its zone opens, and it keeps its subscription.
  if (r->blockState == IReplace::BlockState::FROZEN) return;
  const std::string mapId = r->unitIsland ? r->unitIsland->GetUnitMapId(r->positionInGrid) : std::string("0");
  // Map "0" counts as open for whichever zone is announced, and a unit without an island gets it
  // too. A unit on map "3" ignores the opening of "5" and goes on waiting for "3".
  if (mapId == zoneId || mapId == "0") {
    r->blockState = IReplace::BlockState::FREE;
    // A freed unit has no more zones to wait for.
    if (r->unitIsland) r->unitIsland->OnZoneOpen.Remove(eng::HandlerKey{this, "Unblock"});
  }
}

void Unit::MoveCamera(eng::Vec3 target, float seconds) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  eng::Tweens::MoveTo(cam->gameObject(), target, seconds);
  // The clouds are scaled for the depth the camera is heading to, not the one it has now.
  if (CameraControl* control = cam->GetComponent<CameraControl>()) control->CloudScale(target.z);
}

void Unit::FrameForHelp(eng::GameObject* go) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam || !go) return;
  eng::GameObject* parent = go->parent();
  // The height comes from the parent when there is one, and the camera ends 2 units below it. Its
  // depth is kept, unlike in OnHelp, which moves to -6.
  const float y = (parent ? parent->position().y : go->position().y) - 2;
  eng::Tweens::MoveTo(cam->gameObject(), {go->position().x, y, cam->gameObject()->position().z}, 2);
}

float Unit::ParentY() const {
  const eng::GameObject* parent = gameObject()->parent();
  return parent ? parent->position().y : gameObject()->position().y;
}

void Unit::OnHelp(const OnHelpParameter*) { MoveCamera({gameObject()->position().x, ParentY() - 2, -6}, 2); }

Unit* Unit::Picked() {
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  return picked ? picked->GetComponentInChildren<Unit>() : nullptr;
}

void Unit::FocusPicked() {
  // Only a single open window triggers the focus, so the caller must have added its window to the
  // open list first.
  if (window_services::OpenWindowCount() != 1) return;
  if (Unit* u = Picked()) u->MoveToUnit();
}

void Unit::UnfocusPicked(bool onlyWhenAlone) {
  // With the flag set, closing one of several windows keeps the focus. The closing window must
  // still be in the list when this is called.
  if (onlyWhenAlone && window_services::OpenWindowCount() != 1) return;
  if (Unit* u = Picked()) u->MoveFromUnit();
}

void Unit::MoveToUnit() {
  if (Replace* r = replace()) r->SetOverFade();
  App* app = App::instance();
  eng::Camera* cam = eng::Camera::main();
  // A second focus (a window opening over another on the same unit) keeps the depth to return to.
  if (glow)
    eng::Destroy(glow.get());
  else if (app && cam)
    app->zCamPos = cam->gameObject()->position().z;
  glow = {};
  TemplatesManager* tm = TemplatesManager::instance();
  // Index 4 needs at least five templates; with fewer, the plain object below stands in for the
  // glow.
  if (tm && tm->particlesTemplates.size() > 4) glow = TemplatesManager::Create(tm->particlesTemplates[4], gameObject());
  if (!glow) glow = eng::GameObject::Create("Glow", gameObject());  // the focus is known by its glow
  if (const SpriteRenderer* own = sprite())
    for (eng::ParticleEmitter* p : glow->GetComponentsInChildren<eng::ParticleEmitter>(true)) {
      p->sortingLayer = own->sortingLayerName;
      // Five orders under the unit puts the glow behind its sprite: a unit at 10 gets particles at
      // 5.
      p->sortingOrder = own->order - 5;
    }
  if (dynamic_cast<Instance*>(this)) {
    // The hero's house places the glow and moves the camera itself.
    Action("");
    if (CameraControl* control = CameraControl::instance()) control->CloudScale(-7);
    return;
  }
  glow->setLocalPosition({0, spriteHeight() / 2, 0});
  // The approach ends at depth -7; the depth saved above in zCamPos is where MoveFromUnit goes
  // back to.
  MoveCamera({gameObject()->position().x, ParentY() - 3.5f, -7}, 2);
}

void Unit::MoveFromUnit() {
  // No glow means no focus, so a second call does nothing and leaves the camera alone.
  if (!glow) return;
  eng::Destroy(glow.get());
  glow = {};
  if (Replace* r = replace()) r->SetUnderFadeFade();
  eng::Camera* cam = eng::Camera::main();
  App* app = App::instance();
  if (!cam || !app) return;
  eng::GameObject* camGo = cam->gameObject();
  // The approach may still be running, and two tweens would pull the camera to different depths.
  eng::Tweens::Stop(camGo);
  if (!camGo->GetComponent<RejectTween>()) camGo->AddComponent<RejectTween>();  // a tap may stop the way back
  const eng::Vec3 p = camGo->position();
  // Only the depth is restored; the camera stays over the place it has reached.
  MoveCamera({p.x, p.y, app->zCamPos}, 2);
}

// Switches just the drawing and the hit area. The object itself stays active.
void Unit::Enable() {
  if (SpriteRenderer* s = sprite()) s->SetEnabled(true);
  if (eng::Collider* c = GetComponent<eng::Collider>()) c->SetEnabled(true);
}

void Unit::Disable() {
  if (SpriteRenderer* s = sprite()) s->SetEnabled(false);
  if (eng::Collider* c = GetComponent<eng::Collider>()) c->SetEnabled(false);
}

void Unit::GuestClicked() {
  if (!needCollect || !gameObject()) return;
  for (eng::GameObject* child : gameObject()->children())
    if (Cloud* c = child->GetComponent<Cloud>()) {
      c->MouseUp();
      // One tap goes to one bubble, and leaving here also ends the walk over a child list the tap
      // may change.
      return;
    }
}

void Unit::Collect(bool) {
  // Cleared before the event, so listeners already see the unit as collected.
  needCollect = false;
  CollectEvent.Invoke(this);
}

void Unit::Go(int, int, const std::string&) {
  if (App* app = App::instance()) app->EnableDisableCamera(false);
}

void Unit::Product(int, int) { ProductEvent.Invoke(this); }

void Unit::AfterPurchase() { StartCoroutine(wait4wnd(), "wait4wnd"); }

eng::Routine Unit::wait4wnd() {
  co_await eng::Wait(0.5);
  App* app = App::instance();
  WindowManager* wm = WindowManager::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  Unit* pickedUnit = picked ? picked->GetComponentInChildren<Unit>() : nullptr;
  // Tested after the wait, because the pick and the open windows can change within that half
  // second. The pick is compared by sid, not by object.
  if (pickedUnit && pickedUnit->sid == sid && (!wm || wm->openWindows.empty())) Clicked();
}

namespace {
// Stands ARROW at LOCALPOSITION of UNIT through its marking arrow (placed by hand without one).
void PlaceArrow(eng::GameObject* arrow, eng::GameObject* unit, eng::Vec3 localPosition) {
  if (MarkArrow* mark = arrow->GetComponent<MarkArrow>()) {
    // The marking arrow takes over the placing, so the parent and position are not set here as
    // well.
    mark->Initialization(unit, localPosition);
    return;
  }
  arrow->SetParent(unit);
  arrow->setLocalPosition(localPosition);
}
}  // namespace

void Unit::MarkWithArrow(float offsetY) {
  // The previous copy goes first, so the handle never loses track of an arrow still standing.
  if (arrow) eng::Destroy(arrow.get());
  arrow = {};
  eng::GameObject* original = eng::FindObject("Arrow");
  if (!original) return;
  eng::GameObject* copy = eng::Instantiate(original, gameObject());
  arrow = copy;
  // A low or missing sprite still gets the arrow at 1.7: height 1 with offset 0.5 gives 2.2,
  // height 3 gives 3.5.
  PlaceArrow(copy, gameObject(), {0, std::max(spriteHeight(), 1.7f) + offsetY, 0});
}

void Unit::MarkWithArrow(eng::Vec3 localPosition) {
  // This overload moves the scene's own "Arrow" instead of copying it. The arrow handle is not
  // set, so neither ArrowLifeTime nor TearDown removes it.
  if (eng::GameObject* original = eng::FindObject("Arrow")) PlaceArrow(original, gameObject(), localPosition);
}

void Unit::MarkWithArrowSec(float time) { MarkWithArrowSecOffset(0, time); }

void Unit::MarkWithArrowSecOffset(float offsY, float time) {
  if (HasArrow) return;
  MarkWithArrow(offsY);
  // The time is cut to whole seconds, so 2.7 becomes 2. Zero or less, as HelpByTap passes, means
  // the unit's own arrowLifeTime.
  StartCoroutine(ArrowLifeTime(time > 0 ? static_cast<int>(time) : arrowLifeTime), "ArrowLifeTime");
}

eng::Routine Unit::ArrowLifeTime(int seconds) {
  // A start value of 0 or less skips the wait and removes the arrow at once.
  while (seconds > 0) {
    co_await eng::Wait(1);
    --seconds;
  }
  if (arrow) eng::Destroy(arrow.get());
  arrow = {};
}

void Unit::CreateFriendBonus() {
  // A bonus that would pay nothing is not offered: its tap would spend a guest action for nothing.
  const boost::json::value* entry = StorageEntry();
  const boost::json::value* t = entry ? eng::json::find(*entry, "treasure") : nullptr;
  const std::string treasure = t ? eng::json::asString(*t) : std::string();
  // In a friend's world the roll takes the treasure's guest table, or the buildings' one.
  std::map<int, int> reward = Treasures::instance()->Generate(treasure, true).value_or(std::map<int, int>{});
  // Drops entries without a positive count: {5: 0, 7: 3} keeps just 7.
  std::erase_if(reward, [](const auto& pair) { return pair.second <= 0; });
  if (reward.empty()) {
    eng::log::info("Unit " + sid + ": the friend bonus of treasure \"" + treasure + "\" pays nothing; none is shown");
    return;
  }
  eng::GameObject* bonus = CreateBonusBubble(this);
  // GuestClicked ignores the unit until this is set, so the bonus could not be taken through the
  // building without it.
  needCollect = true;
  // Nine tenths of the sprite's height, but no more than 4.5: height 2 gives 1.8, height 6 gives
  // 4.5 instead of 5.4.
  bonus->setLocalPosition({0, std::min(spriteHeight() * 0.9f, 4.5f), 0});
  bonus->setLocalEulerAngles({0, 0, 0});
  SortBubble(bonus);
  BonusItem* item = bonus->GetComponentInChildren<BonusItem>(true);
  if (!item) return;
  item->sidAndCount = reward;
  MaterialSpriteManager* m = MaterialSpriteManager::instance();
  // The map is sorted by key, so a reward of several items shows the one with the lowest id.
  // Without a picture the id itself becomes the sprite name.
  const SpriteAsset* picture = m ? m->GetSprite(reward.begin()->first) : nullptr;
  if (SpriteRenderer* look = bonus->GetComponentInChildren<SpriteRenderer>(true))
    look->sprite = picture ? picture->WorldName() : std::to_string(reward.begin()->first);
}

void Unit::CreateNotification(const std::string& type, const std::string& spriteName, bool needRotation) {
  StartCoroutine(CreateNotificationWait(type, spriteName, needRotation), "CreateNotificationWait");
}

// The strings are taken by value because the routine outlives the call, and references to the
// caller's strings could dangle after the first wait.
eng::Routine Unit::CreateNotificationWait(std::string type, std::string spriteName, bool needRotation) {
  co_await eng::EndOfFrame();
  // The old notice is removed just before the new one is made, so a new request replaces it.
  HideNotification();
  type = eng::ToLower(type);
  TemplatesManager* tm = TemplatesManager::instance();
  eng::GameObject* notice = tm && !tm->notificationSample.empty() ? TemplatesManager::Create(tm->notificationSample, gameObject()) : nullptr;
  if (!notice) {
    // No template in this scene: a bare notice still shows the picture and takes the tap.
    notice = eng::GameObject::Create("NotificationSample", gameObject());
    notice->AddComponent<SpriteRenderer>();
    notice->AddComponent<NotificationSample>();
  }
  notice->setLocalPosition(
      {notificationPositionOffset.x, std::max(spriteHeight() * 0.9f, 0.9f) + notificationPositionOffset.y, 0});
  SortBubble(notice);
  NotificationSample* sample = notice->GetComponentInChildren<NotificationSample>(true);
  if (!sample) co_return;
  // An explicit sprite name wins over the type.
  if (!spriteName.empty())
    sample->SetSpriteBuyName(spriteName);
  else
    sample->MakeForType(type);
  if (needRotation) sample->StartRotation();
}

void Unit::HideNotification() {
  if (!gameObject()) return;
  for (eng::GameObject* child : gameObject()->children())
    if (child->GetComponent<NotificationSample>()) {
      eng::Destroy(child);
      // Only the first notice is removed, and the loop ends before it could step on through a
      // changed child list.
      return;
    }
}

void Unit::FreeFurry() {
  UserController* uc = UserController::instance();
  for (const auto& h : attachedFurry) {
    WorkerUnit* w = h.get();
    // A handle may be empty when its worker is already gone.
    if (!w) continue;
    if (uc) uc->FreeWorker(w);
    w->StopWork();
  }
}

void Unit::TearDown() {
  // Lets the teardown run once, so the pool is not asked twice to remove the same unit.
  if (tornDown_) return;
  tornDown_ = true;
  if (registeredId_) UnitPool::Instance()->Remove(*registeredId_, this);
  if (arrow) eng::Destroy(arrow.get());
  arrow = {};
}

void Unit::CheckForDuplicate() {
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOnInterface({});
}

void Unit::AppearDisappear(bool appear) { StartCoroutine(AppearDisappearRoutine(appear), "AppearDisappearRoutine"); }

eng::Routine Unit::AppearDisappearRoutine(bool appear) {
  SpriteRenderer* s = sprite();
  if (!s) co_return;
  // The fade takes 101 frames at 0.01 each, so its length follows the frame rate: about 1.7
  // seconds at 60 frames a second. The clamp absorbs the rounding error of the repeated additions,
  // and the tint is set to white throughout.
  float a = appear ? 0.f : 1.f;
  for (int i = 0; i <= 100; ++i) {
    s->color = eng::Color{1, 1, 1, std::clamp(a, 0.f, 1.f)};
    a += appear ? 0.01f : -0.01f;
    co_await eng::EndOfFrame();
  }
}

void Unit::VisitFields(eng::FieldVisitor& v) {
  v.Field("sid", sid);
  v.Field("arrowLifeTime", arrowLifeTime);
  v.Field("HasArrow", HasArrow);
  v.Field("notificationPositionOffset", notificationPositionOffset);
}

void Unit::Awake() {
  eng::GameObject* go = gameObject();
  // Only an object on layer 0 is moved to "Unit"; a layer chosen elsewhere is kept, and so is 0
  // when no "Unit" layer exists.
  if (go->layer() == 0)
    if (const int unitLayer = eng::LayerMask::NameToLayer("Unit"); unitLayer >= 0) go->setLayer(unitLayer);
}

void Unit::OnDestroy() { TearDown(); }

}  // namespace sky
