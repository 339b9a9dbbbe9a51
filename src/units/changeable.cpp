/*
 * Runs a building that is first constructed level by level and then shows one of several forms,
 * optionally with a timed bonus product. Start reads the level data and the saved record. Once all
 * units are loaded, Go turns the saved finish times into countdowns, which FixedUpdate runs down
 * until Construct or Product is due. Collect clears the finished cycle or, with a product bonus,
 * starts the next one through ChangeView. The flag text in formulaId[0] is shared by all of these:
 * it holds the open forms and, in its last character, which kind of timer a reload must resume.
 */
#include "units/changeable.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cctype>

#include "core/material_sprite_manager.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "engine/time.h"
#include "input/replace.h"
#include "production/material_sample.h"
#include "production/speed_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "stock/bonus_item.h"
#include "stock/treasures.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/changeable_window.h"
#include "workers/worker_unit.h"

namespace sky {
namespace json = boost::json;

namespace {
// Size of a per-level list in either of its two shapes, an object keyed by level or an array; null
// and other kinds count as 0.
int count(const json::value* v) {
  if (!v) return 0;
  if (const json::object* o = v->if_object()) return static_cast<int>(o->size());
  if (const json::array* a = v->if_array()) return static_cast<int>(a->size());
  return 0;
}
}  // namespace

const json::value* Changeable::FormReq() const {
  const json::value* entry = StorageEntry();
  return entry ? eng::json::path(*entry, {"form", "req"}) : nullptr;
}

const json::value* Changeable::FormObj() const {
  const json::value* entry = StorageEntry();
  return entry ? eng::json::path(*entry, {"form", "obj"}) : nullptr;
}

int Changeable::FormCount() const { return count(FormReq()); }

// Each missing link (no "u", an empty name, no such update, no "social" object) makes the form
// unlisted, so a data gap hides a form instead of showing it.
bool Changeable::FormListed(int i) const {
  const json::value* form = LevelEntry(FormReq(), i);
  const json::value* u = form ? eng::json::find(*form, "u") : nullptr;
  if (!u || u->is_null()) return false;
  const std::string update = eng::json::asString(*u);
  if (update.empty()) return false;
  const json::value* updates = App::GetJsonData("updates");
  const json::value* social = updates ? eng::json::path(*updates, {update, "social"}) : nullptr;
  return social && social->is_object() && social->as_object().contains("Android");
}

// Seconds of one product cycle of the form, with 0 for a missing entry or "t". A time of 0 makes
// crafted equal to now, which Go turns into a product due on the next fixed step.
int Changeable::FormTime(int form) const {
  const json::value* entry = LevelEntry(FormReq(), form);
  const json::value* t = entry ? eng::json::find(*entry, "t") : nullptr;
  return t ? eng::json::asInt(*t) : 0;
}

// Repairs the text on access, so callers may index it and use back() without checks. A short text
// is padded with closed marks, "01" becoming "010000", and a longer one is cut. The reference
// points into formulaId, so writes through it change what gets saved.
std::string& Changeable::Flags() {
  if (formulaId.empty()) formulaId.push_back(kNewFlags);
  std::string& f = formulaId[0];
  if (f.size() != kFlagCount) f.resize(kFlagCount, '0');
  return f;
}

bool Changeable::FormOpen(int i) {
  const std::string& f = Flags();
  return i >= 0 && i < static_cast<int>(f.size()) && f[i] == '1';
}

void Changeable::SetLastFlag(char c) { Flags().back() = c; }

// The index is the unit level itself: with 2 construction levels, stage[0] and stage[1] belong to
// construction and stage[2] is form 0.
void Changeable::ShowStage(int index) {
  SpriteRenderer* s = sprite();
  if (!s || stage.empty()) return;
  if (index < 0 || index >= static_cast<int>(stage.size())) {
    eng::log::error("Changeable " + sid + ": no picture for level " + std::to_string(index) + "; the first is shown");
    index = 0;
  }
  s->sprite = stage[index];
}

void Changeable::SwitchCollidersOn() {
  for (eng::Collider* c : gameObject()->GetComponentsInChildren<eng::Collider>(true)) c->SetEnabled(true);
}

// Needs openProductLevel, so ReadLevels must have run before it.
void Changeable::ReadSavedRecord() {
  unitLevel = initializationData.level;
  upgrade = initializationData.upgrade;
  crafted = initializationData.crafted;
  formulaId = initializationData.formulaId.value_or(std::vector<std::string>{});
  if (formulaId.empty()) formulaId.push_back("0");
  if (formulaId[0] == "0" || formulaId[0].empty()) formulaId[0] = kNewFlags;
  const std::string& saved = formulaId[0];
  if (saved.size() != kFlagCount ||
      !std::all_of(saved.begin(), saved.end(), [](char c) { return c == '0' || c == '1'; })) {
    eng::log::error("Changeable " + sid + ": saved flags \"" + saved + "\" are not six marks; read as far as they go");
    // Keeps the marks by position and closes whatever can't be read: "10x1" becomes "100100".
    std::string fixed(kFlagCount, '0');
    for (std::size_t i = 0; i < std::min(saved.size(), kFlagCount); ++i) fixed[i] = saved[i] == '1' ? '1' : '0';
    formulaId[0] = fixed;
  }
  // A level past the last form (or below 0) has neither picture nor product time.
  const int last = openProductLevel + std::max(FormCount(), 1) - 1;
  // With 2 construction levels and 3 forms the valid levels are 0 to 4. A saved 7 falls back to 2,
  // the first form, while -1, or any bad level of a kind without forms, falls back to 0.
  if (unitLevel < 0 || unitLevel > last) {
    const int fallback = unitLevel > 0 && FormCount() > 0 ? openProductLevel : 0;
    eng::log::error("Changeable " + sid + ": saved level " + std::to_string(unitLevel) + " has no form; it becomes " +
                    std::to_string(fallback));
    unitLevel = fallback;
  }
}

// The number of construction levels is also the unit level of form 0, which is why the code
// converts between the two by adding or subtracting openProductLevel.
void Changeable::ReadLevels() {
  const json::value* devel = Devel();
  const json::value* obj = devel ? eng::json::find(*devel, "obj") : nullptr;
  openProductLevel = count(obj);
  if (obj && obj->is_object() && !obj->as_object().empty())
    maxLevel = eng::json::asInt(json::value((obj->as_object().end() - 1)->key()));
}

void Changeable::Start() {
  // A second call would append another formulaId entry and subscribe twice.
  if (started_) return;
  started_ = true;
  // Guarantees that entry 0 exists for the shop branch below; the other branch replaces the whole
  // vector from the record.
  formulaId.push_back("");
  // Must come before ReadSavedRecord, which checks the saved level against openProductLevel.
  ReadLevels();
  attachedFurry.clear();
  Replace* rep = replace();
  if (rep && rep->fromShop) {
    formulaId[0] = kNewFlags;
  } else {
    ReadSavedRecord();
    if (FriendWorld())
      RestoreOnFriendsIsland();
    else
      loadToken_ = UserController::InvokedOnAllUnitsLoad().Add([this] { StartWorkOnAllUnitsLoad(); });
  }
  if (unitLevel > 0) SwitchCollidersOn();
  ShowStage(unitLevel);
  ReadNameAndType();
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void Changeable::RestoreOnFriendsIsland() { ShowStage(unitLevel); }

// Removes its own subscription so that the record is resumed once. The last flag is passed as Go's
// fId: "1" resumes the product timer, "0" the construction.
void Changeable::StartWorkOnAllUnitsLoad() {
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  Go(upgrade, crafted, std::string(1, Flags().back()));
}

void Changeable::Clicked() {
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  // While something waits to be collected, a tap on the unit counts as a tap on its bubble.
  // Without a bubble the tap is swallowed and no window opens.
  if (needCollect) {
    for (eng::GameObject* child : gameObject()->children())
      if (Cloud* c = child->GetComponent<Cloud>()) {
        c->MouseUp();
        return;
      }
    return;
  }
  Unit::Clicked();
}

// Chooses by state: the speed-up window while construction runs, the construct window below
// openProductLevel, and the form window after that. GetWindow tests the same states in the same
// order, so the two must change together.
void Changeable::OpenWindow() {
  WindowManager* wm = WindowManager::instance();
  if (!wm || !wm->openWindows.empty()) return;
  App* app = App::instance();
  InterfaceManager* im = InterfaceManager::instance();
  if (cantClick) {
    if (app) app->EnableDisableCamera(true, false, false);
    if (im) im->SwitchOffInterface({"coins", "exp", "furry"});
    if (auto* w = ShowUnitWindow<SpeedWindow>("SpeedWindow")) {
      w->Initialization(startTime, finishTime, false);
    }
    return;
  }
  if (unitLevel < openProductLevel) {
    if (app) app->EnableDisableCamera(true);
    OpenConstructWindow();
    return;
  }
  if (app) app->EnableDisableCamera(true, false, false);
  if (im) im->SwitchOffInterface({"coins", "exp", "furry"});
  if (auto* w = ShowUnitWindow<ChangeableWindow>("ChangeableWindow")) {
    w->Initialization(static_cast<std::int64_t>(startTime), static_cast<std::int64_t>(finishTime));
  }
}

Window* Changeable::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  if (!wm) return nullptr;
  if (cantClick) return wm->speedWindow();
  if (unitLevel < openProductLevel) return nullptr;
  return wm->GetWindow("ChangeableWindow");
}

// Resumes or starts a cycle from absolute finish times: fId "0" means construction ending at
// upgrade_, anything else a product ending at crafted_. The flag is stored first so that the final
// save matches the timer chosen here.
void Changeable::Go(int upgrade_, int crafted_, const std::string& fId) {
  upgrade = upgrade_;
  crafted = crafted_;
  SetLastFlag(fId == "1" ? '1' : '0');
  const int now = Now();
  if (fId == "0") {
    for (eng::GameObject* child : gameObject()->children())
      if (child->GetComponent<MaterialSample>()) {
        eng::Destroy(child);
        break;
      }
    productTime = 0;
    finishTime = upgrade;
    const json::value* devel = Devel();
    // A finish already past still gets one fixed step, so FixedUpdate ends it by the usual route.
    // With upgrade 0 nothing is under construction, and that step runs out without calling
    // Construct.
    if (upgrade - now < 1) {
      constructTime = eng::Time::fixedDeltaTime();
    } else {
      cantClick = true;
      TakeLevelWorkers(this, devel, unitLevel);
      constructTime = static_cast<float>(upgrade - now);
    }
    // The start is worked back from the finish: with "t" 600 and 300 seconds left, startTime lies
    // 300 seconds ago and the bubble begins half way.
    const json::value* req = LevelEntry(devel ? eng::json::find(*devel, "req") : nullptr, unitLevel);
    const json::value* t = req ? eng::json::find(*req, "t") : nullptr;
    startTime = t ? finishTime - eng::json::asInt(*t) : 0;
    // Also made for a construction that ended while the game was closed, since upgrade stays
    // non-zero until Collect resets it.
    if (upgrade != 0) CreateConstructBubble(this, spriteHeight() * 0.9f, startTime, finishTime);
  } else {
    finishTime = crafted;
    productTime = crafted - now < 1 ? eng::Time::fixedDeltaTime() : static_cast<float>(crafted - now);
    startTime = finishTime - FormTime(unitLevel - openProductLevel);
  }
  SaveUnit();
}

void Changeable::FixedUpdate() {
  const float dt = eng::Time::fixedDeltaTime();
  // Construction goes first; the product countdown stands still until constructTime has run out.
  if (constructTime > 0) {
    constructTime -= dt;
    if (constructTime <= 0 && upgrade != 0) Construct();
    return;
  }
  if (unitLevel >= openProductLevel && productTime > 0) {
    productTime -= dt;
    if (productTime <= 0) Product();
  }
}

void Changeable::Construct() { ConstructionOver(this); }

void Changeable::Product() {
  cantClick = false;
  needCollect = true;
  // A bonus bubble already over the unit is kept, so its content isn't rolled again and no second
  // one is stacked on it.
  for (eng::GameObject* child : gameObject()->children())
    if (child->GetComponent<BonusItem>()) return;
  const json::value* form = LevelEntry(FormReq(), unitLevel - openProductLevel);
  const json::value* tr = form ? eng::json::find(*form, "tr") : nullptr;
  treasure = tr ? eng::json::asString(*tr) : std::string();
  std::map<int, int> roll;
  // No Treasures instance or no result gives an empty table; the bubble is still made, so the
  // cycle can be collected.
  if (Treasures* t = Treasures::instance()) roll = t->Generate(treasure, false).value_or(std::map<int, int>{});
  eng::GameObject* bubble = CreateBonusBubble(this);
  bubble->setLocalPosition({0, spriteHeight() * 0.9f, 0});
  SortBubble(bubble);
  FillBonusBubble(bubble, roll);
}

void Changeable::Collect(bool isConstruct) {
  QuestManager* q = QuestManager::instance();
  if (isConstruct) {
    if (Replace* rep = replace()) rep->GenerateConstructParticle();
    if (q) q->CheckAction(type, "reward", sid, 0.5);
  }
  needCollect = false;
  // At openProductLevel or above the collect opens form 0, and with a product bonus the next cycle
  // starts at once. That branch returns early because the lines below would clear the flag and
  // finish time ChangeView has just set.
  if (unitLevel >= openProductLevel) {
    if (q) q->CheckAction("changeable", "finish", sid, 0.5);
    Flags()[0] = '1';
    if (productBonus) {
      ChangeView();
      SaveUnit();
      return;
    }
  } else if (unitLevel == 1) {
    SwitchCollidersOn();
  }
  // Back to idle: with the last flag "0" and both finish times 0, a reload starts no cycle.
  SetLastFlag('0');
  upgrade = 0;
  crafted = 0;
  ShowStage(unitLevel);
  SaveUnit();
}

// Doesn't check whether the form is open. ChangeableItem calls it for unlocked rows, and Action
// opens the form first.
void Changeable::ChangeView(int level) {
  if (level < 0 || level >= FormCount()) {
    eng::log::error("Changeable " + sid + ": no form " + std::to_string(level));
    return;
  }
  const int target = level + openProductLevel;
  // Choosing the form already shown changes nothing, so it can't restart a running product timer.
  if (target == unitLevel) return;
  unitLevel = target;
  ShowStage(target);
  if (!productBonus) {
    SaveUnit();
    return;
  }
  SetLastFlag('1');
  upgrade = 0;
  // A new form starts its full time from now; progress made under the previous form is dropped.
  crafted = Now() + FormTime(level);
  Go(0, crafted, "1");
}

void Changeable::ChangeView() {
  ShowStage(unitLevel);
  SetLastFlag('1');
  upgrade = 0;
  crafted = Now() + FormTime(unitLevel - openProductLevel);
  Go(0, crafted, "1");
}

void Changeable::OpenView(int level) {
  std::string& f = Flags();
  if (level < 0 || level >= static_cast<int>(f.size())) {
    eng::log::error("Changeable " + sid + ": form " + std::to_string(level) + " has no flag of its own");
    return;
  }
  f[level] = '1';
}

// Takes the 0-based form position as text. The form is opened before the switch so that the save
// made by ChangeView includes the new flag; OpenView itself doesn't save.
void Changeable::Action(const std::string& paramsString) {
  const int level = eng::json::asInt(json::value(paramsString));
  OpenView(level);
  ChangeView(level);
}

// Leaves one fixed step on the running countdown instead of finishing here, so Construct or
// Product is still reached through FixedUpdate. The finish time becomes now, so a reload also
// finds the cycle over.
void Changeable::EndCycle() {
  const int now = Now();
  const float dt = eng::Time::fixedDeltaTime();
  if (constructTime > 0) {
    constructTime = dt;
    upgrade = now;
    if (ConstructConfirm* cc = gameObject()->GetComponentInChildren<ConstructConfirm>(true)) cc->CompleteProduct();
  } else {
    productTime = dt;
    crafted = now;
    if (MaterialSample* m = gameObject()->GetComponentInChildren<MaterialSample>(true)) m->CompleteProduct();
  }
  SaveUnit();
}

// Both handlers capture this and must not outlive the unit.
void Changeable::OnDestroy() {
  Unit::OnDestroy();
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
}

void Changeable::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("productBonus", productBonus);
  v.Field("stage", stage);
}

}  // namespace sky
