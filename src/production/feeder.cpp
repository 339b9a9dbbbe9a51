/*
 * Runs a building that feeds animals in slots and grows by timed upgrades. formulaId holds a text
 * per slot, "0" for an empty one and otherwise the time its feeding ends; busySlots, of the same
 * length, marks slots whose animation is in motion. A call for a slot feeds it or collects its
 * reward, and each change of animation updates the mark over the building. An upgrade runs from Go
 * through the countdown in Check to Construct, which raises the level. Start has to run first, as
 * it restores the state and sizes both lists.
 */
#include "production/feeder.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cctype>

#include "core/app.h"
#include "core/templates_manager.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "input/camera_control.h"
#include "input/replace.h"
#include "production/feeder_window.h"
#include "production/production_ui.h"
#include "quests/quest_manager.h"
#include "shop/construct_confirm.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "stock/treasures.h"
#include "ui/cloud.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/building.h"

namespace sky {
namespace json = boost::json;
using namespace production_ui;

namespace {
void Report(const std::string& controller, const std::string& event, const std::string& sid) {
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(controller, event, sid, 0.5);
}
}  // namespace

void Feeder::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("slotAnimators", slotAnimators);
  v.Field("itemSprite", itemSprite);
  v.Field("baseStages", baseStages);
  v.Field("cameraPos", cameraPos);
}

const json::value* Feeder::Slots() const {
  const json::value* entry = StorageEntry();
  return entry ? eng::json::find(*entry, "pslots") : nullptr;
}

int Feeder::SlotCount() const {
  const json::value* s = Slots();
  return s && s->is_array() ? static_cast<int>(s->as_array().size()) : 0;
}

int Feeder::SlotConsume(int slot) const { return RecipeInt(LevelEntry(Slots(), slot), "consume"); }

int Feeder::SlotPrice(int slot) const {
  const json::value* s = LevelEntry(Slots(), slot);
  const json::value* cost = s ? eng::json::find(*s, "cost") : nullptr;
  return RecipeInt(cost, "5");
}

int Feeder::maxCapacity() const {
  const json::value* devel = Devel();
  const json::value* req = devel ? eng::json::find(*devel, "req") : nullptr;
  return RecipeInt(req ? eng::json::find(*req, std::to_string(unitLevel)) : nullptr, "c");
}

void Feeder::Start() {
  // A second run would put the state of initializationData back over what has changed since.
  if (started_) return;
  started_ = true;
  const json::value* devel = Devel();
  const json::value* req = devel ? eng::json::find(*devel, "req") : nullptr;
  maxLevel = req && req->is_object() ? static_cast<int>(req->as_object().size()) : 0;
  Replace* rep = replace();
  if (!(rep && rep->fromShop)) {
    unitLevel = initializationData.level;
    upgrade = initializationData.upgrade;
    capacity = initializationData.capacity;
    formulaId = initializationData.formulaId.value_or(std::vector<std::string>{});
    crafted = initializationData.crafted;
    Go(upgrade, crafted, "0");
  }
  if (unitLevel == 0) unitLevel = 1;
  const int slots = SlotCount();
  if (static_cast<int>(formulaId.size()) < slots) formulaId.assign(static_cast<std::size_t>(slots), "0");
  // Sized before the animations are set: SetAnimation ignores a slot outside busySlots.
  busySlots.assign(formulaId.size(), false);
  // crafted counts the open slots. At 0 the free ones are counted: prices 0, 0, 10 give 2, which
  // is also the index of the slot BuySlot sells next.
  if (crafted == 0)
    for (int i = 0; i < slots; ++i)
      if (SlotPrice(i) == 0) ++crafted;
  unitName = StorageText(sid, "title");
  type = StorageText(sid, "type");
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  if (rep && sprite()) rep->oldSortingLayerName = sprite()->sortingLayerName;
  CheckAnimationsState();
}

void Feeder::CheckAnimationsState() {
  for (int i = 0; i < static_cast<int>(formulaId.size()); ++i) SetAnimation(i, formulaId[i] == "0" ? "Invisible" : "Wait");
}

void Feeder::SetAnimation(int slot, const std::string& name) {
  if (slot < 0 || slot >= static_cast<int>(busySlots.size())) return;
  if (slot < static_cast<int>(slotAnimators.size()))
    if (eng::Animator* a = slotAnimators[slot]) {
      // A trigger set earlier and not yet used could otherwise fire after the new one.
      for (const char* t : {"GoToFeed", "Wait", "GoAway", "Invisible"})
        if (a->HasParameter(t)) a->ResetTrigger(t);
      if (a->HasParameter(name)) a->SetTrigger(name);
    }
  // A moving slot can be neither fed nor emptied, and CheckMark leaves it out, until a later call
  // with another state clears this.
  busySlots[slot] = name == "GoToFeed" || name == "GoAway";
  CheckMark();
  OnSlotMotion();
}

void Feeder::AddTakeCapacity(int count) {
  // count may be negative, as when feeding. With a limit of 10, 8 plus 5 gives 10. The inner max
  // keeps the upper bound from falling below 0, where clamp would be undefined.
  capacity = std::clamp(capacity + count, 0, std::max(0, maxCapacity()));
  SaveUnit();
  // With a limit of 10 the picture is stage 0 at 0, stage 1 from 1 to 9 and stage 2 at 10.
  if (itemSprite && baseStages.size() >= 3)
    itemSprite->sprite = baseStages[capacity == 0 ? 0 : capacity >= maxCapacity() ? 2 : 1];
}

// Returns true just when a reward was collected. A slot out of range, a moving one, too little
// food and a successful feeding give false. The time held in the slot is not compared here.
bool Feeder::BusySlotOrGetReward(int slot) {
  if (slot < 0 || slot >= static_cast<int>(formulaId.size()) || busySlots[slot]) return false;
  if (formulaId[slot] != "0") {
    const json::value* entry = StorageEntry();
    const json::value* bonus = entry ? eng::json::find(*entry, "animalBonus") : nullptr;
    const json::array* list = bonus ? bonus->if_array() : nullptr;
    const std::string treasure = list && !list->empty() ? eng::json::asString((*list)[0]) : std::string();
    lastReward = Treasures::instance()->Generate(treasure, false).value_or(std::map<int, int>{});
    Stock::instance()->AddAll(lastReward);
    formulaId[slot] = "0";
    SetAnimation(slot, "GoAway");
    SaveUnit();
    return true;
  }
  const int consume = SlotConsume(slot);
  if (capacity < consume) return false;
  const json::value* entry = StorageEntry();
  const json::value* feedTime = entry ? eng::json::find(*entry, "feedTime") : nullptr;
  // Fed at 1000 with a feedTime of 300, the slot holds "1300". It is set before AddTakeCapacity,
  // whose save then covers both the slot and the food used.
  formulaId[slot] = std::to_string(Now() + (feedTime ? eng::json::asInt(*feedTime) : 0));
  AddTakeCapacity(-consume);
  SetAnimation(slot, "GoToFeed");
  Report("feeder", "feed", sid);
  return false;
}

void Feeder::CheckMark() {
  bool waiting = false;
  for (std::size_t i = 0; i < formulaId.size() && i < busySlots.size(); ++i)
    if (formulaId[i] != "0" && !busySlots[i]) waiting = true;
  if (waiting && !material)
    CreateQuestMark();
  else if (!waiting && material)
    DestroyQuestMark();
}

void Feeder::CreateQuestMark() {
  TemplatesManager* tm = TemplatesManager::instance();
  eng::GameObject* mark =
      tm && !tm->questSample.empty() ? TemplatesManager::Create(tm->questSample, gameObject()) : nullptr;
  if (!mark) {
    // No template in this scene: a plain picture marks the waiting reward.
    mark = eng::GameObject::Create("QuestMark", gameObject());
    auto* look = mark->AddComponent<SpriteRenderer>();
    look->sprite = kQuestMarkSprite;
    look->bounds = {-0.3f, 0, 0.6f, 0.6f};
  }
  const eng::Vec3 s = gameObject()->localScale();
  // A building mirrored by a negative x scale would mirror the mark too; the -1 here cancels it.
  mark->setLocalScale({s.x < 0 ? -1.f : 1.f, 1, 1});
  SortBubble(mark);
  mark->setLocalPosition(Cloud::getTopOfSprite(gameObject(), mark, Cloud::CloudPos::BOTTOMCENTER));
  material = mark;
}

void Feeder::DestroyQuestMark() {
  if (eng::GameObject* m = material.get()) eng::Destroy(m);
  material = {};
}

// Sells the slot at index crafted: with 2 open, the third. If the stock refuses, nothing changes
// here and nothing is saved.
bool Feeder::BuySlot() {
  const int price = SlotPrice(crafted);
  if (!Stock::instance()->IsEnoughBuyValute(price, 5, StatisticType::Action, "buy", "feederSlot")) return false;
  ++crafted;
  SaveUnit();
  return true;
}

void Feeder::UpgradeFeeder() {
  if (unitLevel >= maxLevel) return;
  Report(type, "instance", sid);
  WindowManager* wm = WindowManager::instance();
  if (!wm) return;
  wm->CloseAllWindows();
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  if (Window* w = wm->GetWindow("ConstructWindow")) {
    w->gameObject()->SetActive(true);
    if (const json::value* devel = Devel()) w->Initialization(*devel);
  }
}

void Feeder::Go(int upgrade_, int, const std::string&) {
  // upgrade_ is the finish time, or 0 for none. With 5000, a duration of 600 and the clock at
  // 4700, startTime is 4400 and constructTime 300.
  upgrade = finishTime = upgrade_;
  const json::value* devel = Devel();
  const json::value* next = LevelEntry(devel ? eng::json::find(*devel, "req") : nullptr, unitLevel);
  if (const json::value* t = next ? eng::json::find(*next, "t") : nullptr) startTime = upgrade - eng::json::asInt(*t);
  constructTime = upgrade - Now();
  if (upgrade != 0) {
    cantClick = true;
    CreateConstructBubble(this, spriteHeight() * 0.9f, startTime, finishTime);
  }
  // Just one countdown may run, since each ends in Construct and adds a level.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
  SaveUnit();
}

eng::Routine Feeder::Check() {
  // An upgrade that ended while the game was closed has no seconds left but a non-zero upgrade; it
  // skips the wait and is completed at once.
  if (constructTime < 1 && upgrade == 0) co_return;
  while (constructTime >= 1) {
    co_await eng::Wait(1);
    --constructTime;
  }
  Construct();
}

void Feeder::Construct() {
  for (eng::GameObject* child : gameObject()->children())
    if (child->GetComponent<ConstructConfirm>()) {
      eng::Destroy(child);
      break;
    }
  cantClick = false;
  // Set to 0 before the save, or the next Start would find the finished upgrade and raise the
  // level again.
  upgrade = 0;
  ++unitLevel;
  Report(type, "upgrade", sid);
  SaveUnit();
}

void Feeder::EndCycle() {
  if (upgrade == 0) {
    // No upgrade runs: finishing one would raise the level for nothing.
    eng::log::warning("Feeder " + sid + ": nothing to finish");
    return;
  }
  Construct();
  // Without this the countdown would reach its end and call Construct a second time.
  StopCoroutine("Check");
  constructTime = 0;
  SaveUnit();
}

void Feeder::Clicked() {
  if (App::InFriendWorld()) {
    GuestClicked();
    return;
  }
  Report("one_click", "find", sid);
  if (upgrade != 0) return;
  OpenWindow();
  Unit::Clicked();
  // Cleared after the window has been opened, so OpenWindow still runs with the value OnHelp set.
  fromHelp = false;
  if (CameraControl* cam = CameraControl::instance()) {
    const eng::Vec3 p = gameObject()->position();
    cam->MoveTo({p.x, p.y + cameraPos, p.z}, 0.5f);
  }
}

void Feeder::OpenWindow() {
  if (FeederWindow* w = ShowUnitWindow<FeederWindow>("FeederWindow")) w->Initialization(this);
}

void Feeder::OnHelp(const OnHelpParameter* param) {
  fromHelp = true;
  Unit::OnHelp(param);
  Clicked();
}

void FeederAnimationHelper::Start() {
  if (eng::GameObject* p = gameObject()->parent()) {
    // index is the place among the parent's children, so their order matters.
    const auto& siblings = p->children();
    for (std::size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i] == gameObject()) index = static_cast<int>(i);
  }
  eng::Animator* a = GetComponent<eng::Animator>();
  if (!a) return;
  animator_ = a;
  // Both tokens are kept for OnDestroy: the callbacks hold this and must not outlive it.
  endToken_ = a->onStateEnd.Add([this](const std::string& state) {
    if (state == "GoToFeed") EndGoToFeed();
    else if (state == "GoAway") EndGoAway();
  });
  changeToken_ = a->onStateChanged.Add([this](const std::string&, const std::string& to) { ShowAnimal(to); });
  // The callback reports changes alone, so the starting state is applied by hand.
  ShowAnimal(a->currentStateName());
}

void FeederAnimationHelper::ShowAnimal(const std::string& state) {
  if (SpriteRenderer* r = GetComponent<SpriteRenderer>()) r->SetEnabled(state != "Invisible");
}

void FeederAnimationHelper::OnDestroy() {
  if (eng::Animator* a = animator_.get()) {
    a->onStateEnd.Remove(endToken_);
    a->onStateChanged.Remove(changeToken_);
  }
}

}  // namespace sky
