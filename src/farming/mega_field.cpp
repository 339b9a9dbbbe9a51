/*
 * Grows one crop in a chosen count and pays that count for each of the crop's outputs. Go starts a
 * growth, new or restored: it derives the times from the finish time in crafted, fills
 * outSidAndCount and starts Check, which puts up the bubble, counts down and ends in Product.
 * Collect pays the stock, removes the bubble and empties the field. The flags cantClick and
 * needCollect tell growing from ripe and steer taps, hands and windows. The bubble runs its own
 * countdown from the same start and finish, so an early end has to be passed on to it.
 */
#include "farming/mega_field.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/tween/tween.h"
#include "farming/farm_rules.h"
#include "farming/field_tile_sample.h"
#include "farming/mega_field_window.h"
#include "input/camera_control.h"
#include "input/replace.h"
#include "periphery/statistics_collector.h"
#include "progression/achivement_manager.h"
#include "quests/on_help_parameter.h"
#include "quests/unit_window_help.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/interface_manager.h"
#include "ui/progress_bar.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "production/speed_window.h"

namespace sky {
namespace json = boost::json;

namespace {
// The growth bubble when the scene has no template for it: the crop's picture over a bar.
eng::GameObject* bareFieldTileBubble(eng::GameObject* parent) {
  auto* go = eng::GameObject::Create("FieldTileSample", parent);
  go->setLayer(eng::LayerMask::NameToLayer("Unit"));
  auto* look = go->AddComponent<SpriteRenderer>();
  look->bounds = {-0.3f, -0.3f, 0.6f, 0.6f};
  look->order = 1;
  auto* barGo = eng::GameObject::Create("ProgressBar", go);
  barGo->setLocalPosition({-0.35f, -0.4f, 0});
  auto* fill = eng::GameObject::Create("Fill", barGo);
  auto* fillLook = fill->AddComponent<SpriteRenderer>();
  fillLook->sprite = "bar_fill";
  // The fill is 0.7 wide from x 0 of an object placed at -0.35, so it spans -0.35 to 0.35, centred
  // under the picture.
  fillLook->bounds = {0, -0.04f, 0.7f, 0.08f};
  fillLook->order = 2;
  auto* bar = barGo->AddComponent<ProgressBar>();
  bar->FillBar = fill;
  // The sphere is what a tap on the bubble hits, and turnOnOff looks for this collider type.
  go->AddComponent<eng::SphereCollider>()->radius = 0.35f;
  go->AddComponent<FieldTileSample>()->progressBar = bar;
  return go;
}
}  // namespace

eng::Event<MegaField*>& MegaField::FieldProductionStartEvent() {
  static eng::Event<MegaField*> e;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    // The reset is registered once and clears the listeners; the event object itself stays, so
    // references to it remain valid.
    eng::Engine::RegisterStaticReset([] { e.Clear(); });
  }
  return e;
}

void MegaField::AddToPushManager() { UnitPushManager::instance()->AddUnit(gameObject()); }
void MegaField::DeleteFromManager() { UnitPushManager::instance()->DeleteUnit(gameObject()); }

void MegaField::SetSid(int value) {
  // The parameter test lets a field work with an animator that has no "SID", or with no animator.
  if (eng::Animator* a = animator.get(); a && a->HasParameter("SID")) a->SetInteger("SID", value);
}

void MegaField::Trigger(eng::Animator* a, const char* name) {
  if (a && a->HasParameter(name)) a->SetTrigger(name);
}

void MegaField::Start() {
  // A second run would subscribe to the time sync again and overwrite the first token, and
  // OnDestroy could then remove only one of the two handlers.
  if (started_) return;
  started_ = true;
  if (!particles) particles = GetComponentInChildren<eng::ParticleEmitter>(true);
  if (eng::ParticleEmitter* p = particles.get()) p->emission = false;
  grownAnimation = false;
  if (!animator) animator = GetComponent<eng::Animator>();
  formulaId.push_back("");
  Replace* rep = replace();
  const bool fromShop = rep && rep->fromShop;
  const json::value* entry = StorageEntry();
  unitName = farm::TextOf(entry, "title");
  type = farm::Lower(farm::TextOf(entry, "type"));
  if (!fromShop) {
    crafted = initializationData.crafted;
    if (initializationData.formulaId) formulaId = *initializationData.formulaId;
    capacity = initializationData.capacity;
    // The count is the window's, 0 to 50: a damaged record must neither take goods at the harvest
    // (a negative count) nor pay more than a planting can.
    if (capacity < 0 || capacity > MegaFieldWindowController::kMaxCount) {
      // With the limit of 50, a saved -3 becomes 0 and a saved 80 becomes 50.
      const int bounded = std::clamp(capacity, 0, MegaFieldWindowController::kMaxCount);
      eng::log::error("MegaField " + sid + ": saved count " + std::to_string(capacity) + " is out of range; it becomes " +
                      std::to_string(bounded));
      capacity = bounded;
    }
    if (formulaId.empty()) formulaId.push_back("");
    // In a friend's world the field is only posed: no countdown, no bubble and no save. At home
    // the saved count goes into Go as its first argument.
    if (farm::FriendWorld())
      FriendWorldAnimation(formulaId[0]);
    else
      Go(capacity, crafted, formulaId[0]);
    if (rep) rep->duplicatedDecor = true;
  }
  // Fields from the shop subscribe too, since they can be planted later without Start running
  // again.
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void MegaField::OnDestroy() {
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  Unit::OnDestroy();
}

void MegaField::Go(int upgrade_, int crafted_, const std::string& crop) {
  SetSid(0);
  crafted = crafted_;
  capacity = upgrade_;
  if (formulaId.empty()) formulaId.push_back("");
  formulaId[0] = crop;
  // The values above are stored even for an idle field, but it gets no countdown, no event and no
  // save from here.
  if (idle()) return;
  const json::value* entry = farm::GrowingEntry(*this, crop);
  if (!entry) return;
  finishTime = crafted;
  productTime = crafted - Now();
  outSidAndCount.clear();
  // Every output gets the whole planted count, and the number in its own pair is not used: a count
  // of 20 with two outputs pays 20 of each.
  for (auto& [item, n] : farm::PairsOf(entry, "outs")) outSidAndCount.emplace_back(item, capacity);
  outSid = outSidAndCount.empty() ? "0" : std::to_string(outSidAndCount.front().first);
  const int duration = farm::IntOf(entry, "duration");
  // The grown picture is due after the first third: a duration of 300 gives 200, so it shows once
  // fewer than 200 seconds are left.
  plantTime = (2 * duration) / 3;
  startTime = finishTime - duration;
  cantClick = true;
  needCollect = false;
  Trigger(animator.get(), "Product");
  Trigger(animator2.get(), "Product");
  // Stopping the old loop first keeps two of them from decrementing the same productTime.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
  SaveUnit();
  // Raised last, so listeners find the times, outputs and flags already set. A growth restored by
  // Start raises it as well.
  FieldProductionStartEvent().Invoke(this);
}

eng::Routine MegaField::Check() {
  AddToPushManager();
  EnablePlantSample(true);
  // A growth that ended while the game was closed skips this loop: it still gets its bubble, then
  // turns ripe at once. RefreshTime may change productTime during the wait, which shortens or
  // lengthens the loop.
  while (productTime >= 1) {
    // Testing before the wait gives a restored field past its first third the grown picture
    // without a second's delay.
    if (!grownAnimation) CheckForAnimation();
    co_await eng::Wait(1);
    --productTime;
  }
  Product(0, 0);
}

void MegaField::CheckForAnimation() {
  if (productTime < plantTime) {
    SetSid(std::atoi(outSid.c_str()));
    grownAnimation = true;
  }
}

void MegaField::Product(int, int) {
  DeleteFromManager();
  // Needed when the countdown never ran or was cut short, so the crop's picture is chosen before
  // "Grown" fires.
  if (!grownAnimation) CheckForAnimation();
  Trigger(animator2.get(), "Collect");
  Trigger(animator.get(), "Grown");
  // Cleared for the next growth, whose Check would otherwise skip the picture change.
  grownAnimation = false;
  eng::Tweens::PunchScale(gameObject(), {0, -0.2f, 0}, 1).ease(eng::Ease::OutElastic);
  if (eng::ParticleEmitter* p = particles.get()) p->emission = true;
  cantClick = false;
  needCollect = true;
}

void MegaField::EndCycle() {
  // Zeroed before Product, whose CheckForAnimation compares it with plantTime. Check is stopped so
  // that it cannot call Product again.
  productTime = 0;
  StopCoroutine("Check");
  Product(0, 0);
  // Setting the finish time to now makes a later load find the field ripe instead of growing on.
  crafted = Now();
  if (FieldTileSample* bubble = activePlantSample.get()) bubble->CompleteProduct();
  SaveUnit();
}

void MegaField::RefreshTime() {
  if (farm::FriendWorld()) return;
  productTime = crafted - Now();
}

void MegaField::EnablePlantSample(bool product) {
  productSid = outSidAndCount.empty() ? "0" : std::to_string(outSidAndCount.front().first);
  if (!activePlantSample) {
    TemplatesManager* tm = TemplatesManager::instance();
    eng::GameObject* go =
        tm && !tm->fieldTileSample.empty() ? TemplatesManager::Create(tm->fieldTileSample, gameObject()) : nullptr;
    if (!go) go = bareFieldTileBubble(gameObject());
    FieldTileSample* bubble = go->GetComponentInChildren<FieldTileSample>(true);
    if (!bubble) {
      eng::log::error("MegaField " + sid + ": the growth bubble template has no FieldTileSample");
      eng::Destroy(go);
      return;
    }
    const SpriteRenderer* own = sprite();
    const float h = own ? own->bounds.height * 100.f : 0.f;  // pixels at 100 a unit
    go->SetParent(gameObject(), false);
    // In pixels: a picture 2 units high gives (200 - 10) * 0.01 * 0.85 = 1.615, while a low
    // picture or none at all gives 0.9.
    go->setLocalPosition({0, std::max((h - 10) * 0.01f * 0.85f, 0.9f), 0});
    go->setLocalScale({0.65f, 0.65f, 0.65f});
    go->setLocalEulerAngles({0, 0, 0});
    bubble->needCollect = false;
    SortBubble(go);
    activePlantSample = bubble;
  }
  FieldTileSample* bubble = activePlantSample.get();
  if (product)
    bubble->Initialization(std::atoi(productSid.c_str()), startTime, finishTime);
  else {
    // Collect destroys the bubble, and the cleared handle makes the next growth build a new one.
    bubble->Collect();
    activePlantSample = {};
  }
}

void MegaField::FriendWorldAnimation(const std::string& crop) {
  // An empty or "0" crop leaves the field bare. Any other is shown fully grown, however much time
  // it has left.
  if (crop.empty() || std::atoi(crop.c_str()) == 0) return;
  outSid = std::to_string(farm::LastPair(farm::PairsOf(farm::Storage(crop), "outs")).first);
  Trigger(animator.get(), "Product");
  SetSid(std::atoi(outSid.c_str()));
  Trigger(animator.get(), "Grown");
}

void MegaField::Clicked() {
  if (farm::FriendWorld()) {
    GuestClicked();
    return;
  }
  if (ripe()) {
    Collect(false);
    return;
  }
  Unit::Clicked();
}

void MegaField::Collect(bool isConstruct) {
  // With isConstruct true nothing is paid to the stock and no bonus flies; the field is merely
  // emptied.
  if (!isConstruct) {
    if (Stock* stock = Stock::instance())
      for (auto& [item, count] : outSidAndCount) {
        stock->Add(item, count, false);
        farm::ReportCounted(type, "storage", std::to_string(item), count);
        farm::ReportCounted(type, "harvest", std::to_string(item), count);
      }
    if (eng::ParticleEmitter* p = particles.get()) p->emission = false;
    if (Treasures* t = Treasures::instance()) t->InstantiateBonus(farm::ToMap(outSidAndCount), gameObject()->position(), true);
  }
  if (activePlantSample) EnablePlantSample(false);
  Trigger(animator.get(), "Collect");
  farm::ReportLater(type, "storage", sid);
  needCollect = false;
  cantClick = false;
  // The "0" and the cleared time are set before SaveUnit, so the harvest just paid is not found
  // again after a load.
  formulaId[0] = "0";
  crafted = 0;
  SaveUnit();
  Replace::GenerateParticle(10, gameObject(), {0, 0, 0}, 5, {0, 0, 0});
}

void MegaField::Action(const std::string& what) {
  // A growing field takes no request and a ripe one only "Gather". On an empty field any other
  // text is taken as the id of the crop to plant.
  if (growing()) return;
  if (ripe()) {
    if (what == "Gather") Collect(false);
    return;
  }
  if (what == "Gather") return;
  Plant(what);
}

// A crop handed straight to the field plants it with count 0, as a field plot's seed would be.
void MegaField::Plant(const std::string& crop) {
  // The optional carries the finish time for Go and is empty when nothing was planted. The local
  // ripe hides the method of that name.
  if (const std::optional<int> ripe = farm::PayToPlant(*this, crop)) Go(0, *ripe, crop);
}

void MegaField::OpenWindow() {
  App* app = App::instance();
  WindowManager* wm = WindowManager::instance();
  InterfaceManager* im = InterfaceManager::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  // Proceeds only when no other window is open and the picked object holds a mega field; otherwise
  // the interface is just switched back on.
  if (!wm || !wm->openWindows.empty() || !picked || !picked->GetComponentInChildren<MegaField>()) {
    if (im) im->SwitchInterface(true);
    return;
  }
  if (app) app->EnableDisableCamera(true, false, false);
  if (im) im->SwitchOffInterface({"coins", "exp", "furry"});
  // A growing field offers the speed window with its start and finish; one that is not growing
  // opens the planting window.
  if (growing()) {
    if (Window* w = ShowUnitWindow("SpeedWindow")) {
      w->Initialization(static_cast<std::int64_t>(startTime), static_cast<std::int64_t>(finishTime));
    }
    return;
  }
  Window* w = wm->GetWindow("MegaFieldWindow");
  auto* controller = w ? w->gameObject()->GetComponent<MegaFieldWindowController>() : nullptr;
  if (!controller) {
    eng::log::error("MegaField " + sid + ": no mega field window");
    return;
  }
  controller->Initialization();
}

Window* MegaField::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  return wm && growing() ? wm->speedWindowAnimalTree() : nullptr;
}

void MegaField::OnHelp(const OnHelpParameter* param) {
  FrameForHelp(gameObject());
  if (!growing())
    UnitWindowHelp::WindowHelpSub(param ? param->jsonData : boost::json::value(),
                                  UnitWindowHelp::WindowType::ProductionFieldWindow);
  // A growing field is tapped only when the parameter asks for Collect, and without a parameter no
  // tap follows.
  if (param && (param->Collect || !growing())) Clicked();
}

IUnit* MegaField::FindUnit(const std::vector<std::string>& sids, bool collect, const std::string&) {
  return farm::FindFieldLike(sids, collect);
}

void MegaField::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("animator2", animator2);
}

}  // namespace sky
