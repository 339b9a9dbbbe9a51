/*
 * Runs a tower that is constructed, filled level by level with materials, and then produces on a
 * timer. The state is derived from unitLevel and maxLevel, so SetState has to follow a change of
 * level. AddMaterial collects the pieces, AddFillPoints turns a full set into points and may call
 * LevelUp, and Go starts the countdown that ends in Product's bubble. Construction is left to the
 * shared cycle, and formulaId is saved and restored around its calls because the cycle writes to
 * the same list.
 */
#include "kick_buildings/bfloors.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/lang.h"
#include "core/material_sprite_manager.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "core/vibrate_manager.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "events/event_system_manager.h"
#include "input/replace.h"
#include "kick_buildings/bfloors_window.h"
#include "production/speed_window.h"
#include "quests/quest_manager.h"
#include "shop/construct_confirm.h"
#include "stock/bonus_item.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/building.h"

namespace sky {

namespace {

// An absent value reads as 0, so callers cannot tell a missing number from a configured zero.
int ParseInt(const boost::json::value* v) { return v ? eng::json::asInt(*v) : 0; }

void FeedAction(const std::string& type, const std::string& event, const std::string& sid) {
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, event, sid, 0.5);
}

void CameraOff() {
  if (App* app = App::instance()) app->EnableDisableCamera(true);
}

}  // namespace

const boost::json::value* BFloors::Level(int level) const {
  const boost::json::value* entry = StorageEntry();
  return entry ? eng::json::path(*entry, {"levels", std::to_string(level)}) : nullptr;
}

int BFloors::LevelInt(int level, std::string_view key) const {
  const boost::json::value* l = Level(level);
  return ParseInt(l ? eng::json::find(*l, key) : nullptr);
}

int BFloors::ConfigInt(std::string_view key) const {
  const boost::json::value* entry = StorageEntry();
  return ParseInt(entry ? eng::json::find(*entry, key) : nullptr);
}

// With three configured levels maxLevel is 4: level 0 is under construction, levels 1 to 3 are
// being filled, and level 4 is the producer.
BFloors::State BFloors::DerivedState() const {
  if (unitLevel == 0) return State::needConstruct;
  return unitLevel < maxLevel ? State::needField : State::profit;
}

void BFloors::SetAnimation() {
  eng::Animator* a = animator.get();
  if (!a || !a->HasParameter("Level")) return;
  // The producer sends 999 whatever its maxLevel is, so the animator's value does not depend on
  // how many levels are configured.
  a->SetInteger("Level", state == State::profit ? 999 : state == State::needField ? unitLevel : 0);
}

void BFloors::SetState() {
  state = DerivedState();
  SetAnimation();
}

void BFloors::Start() {
  // A second run would subscribe to the time sync again and overwrite the first token, which
  // OnDestroy could then no longer remove.
  if (started_) return;
  started_ = true;
  if (!animator) animator = GetComponent<eng::Animator>();
  unitLevel = initializationData.level;
  formulaId = initializationData.formulaId.value_or(std::vector<std::string>{});
  // The record of a tower never filled holds the construction's "0": no material is in.
  std::erase(formulaId, "0");
  capacity = initializationData.capacity;
  openProductLevel = 1;
  const boost::json::value* entry = StorageEntry();
  const boost::json::value* levels = entry ? eng::json::find(*entry, "levels") : nullptr;
  // One above the number of configured levels, since the producer stage has no entry of its own.
  // Without a levels object it is 1, and a tower at level 1 is then already a producer.
  maxLevel = (levels && levels->is_object() ? static_cast<int>(levels->as_object().size()) : 0) + 1;
  ReadNameAndType();
  crafted = initializationData.crafted;
  upgrade = initializationData.upgrade;
  // Needs unitLevel and maxLevel from the lines above; the loading and the choice of timer below
  // depend on the resulting state.
  SetState();
  LoadNeedMaterials();
  if (state == State::needField) needFillCount = LevelInt(unitLevel, "cCount");
  Replace* rep = replace();
  // A tower that comes from the shop skips both the level data and the timers here.
  if (!(rep && rep->fromShop)) {
    SetLevelData();
    if (state == State::needConstruct)
      Go(upgrade, 0, "0");
    else if (state == State::profit)
      Go(0, crafted, "1");
    else if (crafted > 0 || upgrade > 0)
      Go(upgrade, crafted, "1");
  }
  // The callback holds a bare pointer to this tower, so the token must be given back in OnDestroy.
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void BFloors::OnDestroy() {
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
  Unit::OnDestroy();
}

// reqMat holds parallel lists matched by index. With res [7, 9], count [5, 2] and kick [10, 20],
// material 7 needs 5 in stock and adds 10 points, and material 9 needs 2 and adds 20. A missing
// number becomes 0. A repeated material keeps its first place in the order but takes its last
// numbers.
void BFloors::LoadNeedMaterials() {
  needManterials.clear();
  materialsAddPower_.clear();
  materialsOrder.clear();
  const boost::json::value* entry = StorageEntry();
  const boost::json::value* req = entry ? eng::json::find(*entry, "reqMat") : nullptr;
  const boost::json::value* res = req ? eng::json::find(*req, "res") : nullptr;
  const boost::json::value* count = req ? eng::json::find(*req, "count") : nullptr;
  const boost::json::value* kick = req ? eng::json::find(*req, "kick") : nullptr;
  if (!res || !res->is_array()) return;
  const auto at = [](const boost::json::value* list, std::size_t i) {
    return list && list->is_array() && i < list->as_array().size() ? eng::json::asInt(list->as_array()[i]) : 0;
  };
  for (std::size_t i = 0; i < res->as_array().size(); ++i) {
    const int material = eng::json::asInt(res->as_array()[i]);
    if (!needManterials.contains(material)) materialsOrder.push_back(material);
    needManterials[material] = at(count, i);
    materialsAddPower_[material] = at(kick, i);
  }
}

// Reads the threshold and gem price of the current level, so it has to run after unitLevel
// changes. Outside the field state it returns at once, and a finished tower keeps the numbers of
// its last level.
void BFloors::SetLevelData() {
  if (state != State::needField) return;
  SetState();
  needFillCount = LevelInt(unitLevel, "cCount");
  const boost::json::value* l = Level(unitLevel);
  skipCost = ParseInt(l ? eng::json::path(*l, {"skip", "5"}) : nullptr);
  SaveUnit();
}

// The id is text in formulaId but a number in the configuration and the stock. With a required
// count of 5, a stock of 4 refuses and a stock of 5 accepts. A material already in the list is
// refused, so each goes in once per fill.
bool BFloors::IsCanAddMaterial(const std::string& materialSid) const {
  if (unitLevel == maxLevel) return false;
  const int material = eng::json::asInt(boost::json::value(materialSid));
  auto it = needManterials.find(material);
  if (it == needManterials.end()) return false;
  const Stock* stock = Stock::instance();
  if (!stock || stock->GetMaterialCount(material) < it->second) return false;
  return std::find(formulaId.begin(), formulaId.end(), materialSid) == formulaId.end();
}

bool BFloors::AddMaterial(const std::string& materialSid) {
  if (!IsCanAddMaterial(materialSid)) return false;
  // Listed before the piece leaves the stock, so a stock update raised by Take already finds the
  // material among those put in.
  formulaId.push_back(materialSid);
  // One piece goes in, whatever count the stock had to hold.
  Stock::instance()->Take(eng::json::asInt(boost::json::value(materialSid)), 1);
  SaveUnit();
  return true;
}

// Comparing sizes is enough because AddMaterial accepts neither duplicates nor materials outside
// the set. An empty set counts as full.
bool BFloors::IsCanFill() const { return formulaId.size() >= needManterials.size(); }

// Adds the points of the whole set without looking at formulaId, because a fill bought with gems
// comes here too; callers check the materials or the payment first. Points are cumulative: with
// kicks 10 and 20 and a threshold of 100, capacity 80 becomes 110, the level completes, and the
// surplus 10 counts towards the next one. A call raises the tower by one level at most.
bool BFloors::AddFillPoints() {
  VibrateManager::Vibrate();
  for (const auto& [material, points] : materialsAddPower_) capacity += points;
  if (unitLevel != maxLevel && capacity >= needFillCount) LevelUp();
  formulaId.clear();
  SaveUnit();
  FeedAction(type, "fill", sid);
  if (state == State::profit) return true;
  // Rolled after LevelUp, so the treasure is that of the level the tower stands on now.
  GenerateTreasure(true);
  return false;
}

void BFloors::GenerateTreasure(bool fieldReward) {
  Treasures* t = Treasures::instance();
  const std::map<int, int> reward = t ? t->Generate(GetTreasureID(fieldReward), false).value_or(std::map<int, int>{})
                                      : std::map<int, int>{};
  if (reward.empty()) return;
  Stock::instance()->AddAll(reward);
  // The icons start where the clicker's notice stands (only its place is read); without that
  // window, at the tower.
  WindowManager* wm = WindowManager::instance();
  Window* notice = wm && wm->allWindows.contains("ClickerNotificationWindow") ? wm->GetWindow("ClickerNotificationWindow")
                                                                           : nullptr;
  // One icon stands for each kind of item, whatever its count: a reward of five pieces of one
  // material shows a single icon.
  for (const auto& [item, count] : reward) MakeFly(item, notice ? notice->gameObject() : nullptr);
}

void BFloors::MakeFly(int rewardId, eng::GameObject* parent) {
  // The reward is already in the stock; the icon only shows where it went.
  if (parent) {
    CollectedItem* icon = CollectedItem::AtElement(rewardId, parent);
    icon->StartCoroutine(icon->boom(true, {}, 2.5f, 1), "boom");
    return;
  }
  if (Treasures* t = Treasures::instance()) t->InstantiateBonus({{rewardId, 1}}, gameObject()->position(), false);
}

// Moves the tower up one level without testing the points, which is left to the callers. SetState
// comes right after the increment because it decides between starting production and dropping the
// level's bonus bubble.
void BFloors::LevelUp() {
  ++unitLevel;
  formulaId.clear();
  SetState();
  WindowManager* wm = WindowManager::instance();
  if (state == State::profit) {
    FeedAction(type, "reward", sid);
    // crafted is the moment the product is ready and not a duration; Go turns it back into seconds
    // left.
    crafted = Now() + ConfigInt("time");
    Go(0, crafted, "1");
    SaveUnit();
    CameraOff();
    if (SimpleWindow* w = wm ? wm->simpleWindow() : nullptr) {
      w->gameObject()->SetActive(true);
      w->Initialization(Text("flash:1393582068437"), Text("flash:1471609353908"), "tip_fur", false, "");
    }
  } else {
    if (wm) wm->CloseAllWindows();
    Product();
  }
  // Loads the new level's threshold, against which the next fill is measured.
  SetLevelData();
}

bool BFloors::isCanCompleteLevel() const { return unitLevel != maxLevel && capacity >= needFillCount; }

// Completes a level that the points already cover, without another fill. With thresholds 100 and
// 200 and 250 points after a fill at level 1, AddFillPoints moves the tower to level 2 and this
// call can move it to level 3.
bool BFloors::CompleteLevel() {
  if (!isCanCompleteLevel()) return false;
  LevelUp();
  return true;
}

void BFloors::Product() {
  cantClick = false;
  needCollect = true;
  // One bubble at a time: a repeated call while a bonus still hangs here only sets the two flags
  // again.
  for (eng::GameObject* child : gameObject()->children())
    if (child->GetComponent<BonusItem>()) return;
  Treasures* t = Treasures::instance();
  // The bonus is rolled when the bubble appears and travels in its sidAndCount.
  const std::map<int, int> roll =
      t ? t->Generate(GetTreasureID(false), false).value_or(std::map<int, int>{}) : std::map<int, int>{};
  eng::GameObject* bubble = CreateBonusBubble(this);
  bubble->setLocalEulerAngles({0, 0, 0});
  // Above the tower's highest picture: its floors grow upwards as levels fill.
  float top = sprite() ? sprite()->top() : 0;
  for (SpriteRenderer* r : gameObject()->GetComponentsInChildren<SpriteRenderer>(true)) {
    // Clouds and the new bubble itself are left out, or the bubble's own picture would push it
    // higher.
    if (r->gameObject()->CompareTag("Cloud") || r->gameObject() == bubble || r->gameObject()->IsChildOf(bubble)) continue;
    if (r->sprite.empty()) {
      eng::log::info("SPRITE IS NULL:" + r->gameObject()->name());
      continue;
    }
    // A child's top is shifted by its offset from its parent: a floor at y 2 with a top of 1.5
    // counts as 3.5. The tower's own renderer needs no shift.
    const float local = r->gameObject() == gameObject() ? 0 : r->gameObject()->localPosition().y;
    top = std::max(top, r->top() + local);
  }
  bubble->setLocalPosition({0, top, 0});
  if (const SpriteRenderer* own = sprite())
    for (SpriteRenderer* r : bubble->GetComponentsInChildren<SpriteRenderer>(true)) {
      if (Cloud::CheckCloud(r)) continue;
      r->sortingLayerName = own->sortingLayerName;
      // Lifts the bubble in front of the tower while keeping its parts in order: with the tower at
      // 10, parts 0 and 1 become 13 and 14.
      r->order = own->order + r->order + 3;
    }
  if (BonusItem* bonus = bubble->GetComponentInChildren<BonusItem>(true)) bonus->sidAndCount = roll;
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  const SpriteAsset* picture = sprites ? sprites->GetSprite(4) : nullptr;
  if (SpriteRenderer* look = bubble->GetComponent<SpriteRenderer>()) look->sprite = picture ? picture->WorldName() : "4";
  // Marks an uncollected level bonus in the record. After a reload Start sees crafted above 0 and
  // calls Go, where this long past time is cut to a one second wait, and Product shows the bubble
  // again. Collect sets it back to 0.
  if (state == State::needField) crafted = 1;
  SaveUnit();
}

// Three cases: a finished construction, a level's bonus, and the producer's output. Only the last
// starts a new interval.
void BFloors::Collect(bool isConstruct) {
  FeedAction(type, "reward", sid);
  if (isConstruct) {
    // The cycle goes first, so that SetState works from the level it leaves behind and the list is
    // emptied of the entry it marked.
    cycle.Collect(true);
    formulaId.clear();
    SetState();
    SetLevelData();
  } else if (state == State::needField) {
    crafted = 0;
    needCollect = false;
  } else {
    needCollect = false;
    if (eng::Animator* a = animator.get(); a && a->HasParameter("Level")) a->SetInteger("Level", unitLevel);
    crafted = Now() + ConfigInt("time");
    Go(0, crafted, "1");
    SaveUnit();
    if (EventSystemManager* events = EventSystemManager::instance()) events->CheckAction(this, 0, "");
  }
  SaveUnit();
}

// The recipe "0" means construction and goes to the shared cycle; any other value starts this
// tower's own countdown. upgrade_ and crafted_ are absolute times, not durations.
void BFloors::Go(int upgrade_, int crafted_, const std::string& fid) {
  if (fid == "0") {
    // The shared cycle marks its recipe entry; this tower's list holds the materials put in.
    const std::vector<std::string> materials = formulaId;
    productTime = 0;
    cycle.Go(upgrade_, crafted_, fid);
    formulaId = materials;
    SaveUnit();
    return;
  }
  upgrade = upgrade_;
  crafted = crafted_;
  if (unitLevel < openProductLevel) return;
  cantClick = true;
  int left = crafted - Now();
  // An overdue product still waits one second: with crafted at 1000 and the clock at 1200, left
  // goes from -200 to 1 and startTime becomes 999. With the clock at 940, left is 60 and startTime
  // is 940.
  if (left < 2) left = 1;
  cycle.startTime = crafted - left;
  cycle.finishTime = crafted;
  productTime = left;
  // Two running countdowns would both decrement productTime and finish too early, so the old one
  // is stopped first.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
  SaveUnit();
}

eng::Routine BFloors::Check() {
  // Only the production countdown runs here; the construction's is the shared cycle's.
  if (productTime < 1 || (!formulaId.empty() && formulaId.front() == "0")) co_return;
  // productTime is a member read on each pass, so a correction by RefreshTime lengthens or
  // shortens the wait already running. A negative value ends it too.
  while (productTime > 0) {
    co_await eng::Wait(1);
    --productTime;
  }
  if (unitLevel >= openProductLevel) Product();
}

void BFloors::Construct() { cycle.Construct(); }

// With no construction time left this finishes production at once; otherwise the shared cycle ends
// the construction and the materials list is put back afterwards.
void BFloors::EndCycle() {
  if (cycle.constructTime < 1) {
    Product();
    // Stopped so that the countdown does not reach Product a second time.
    StopCoroutine("Check");
    productTime = 0;
    // Records the interval as over, so a reload passes through Go's one second wait and brings the
    // bubble back.
    crafted = Now();
    cycle.finishTime = Now();
    SaveUnit();
    return;
  }
  const std::vector<std::string> materials = formulaId;
  cycle.EndCycle();
  formulaId = materials;
  SaveUnit();
}

void BFloors::RefreshTime() {
  if (FriendWorld()) return;
  // Recomputed from the absolute ready time, which removes any drift of the one second steps. A
  // negative result means that the product is due.
  productTime = crafted - Now();
}

// The order of the tests matters: a friend's world first, then a waiting bubble, then a running
// timer, and only then the window for the state.
void BFloors::Clicked() {
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  if (App* app = App::instance()) app->pickedUnit = gameObject();
  if (needCollect) {
    // A click on the tower counts as a click on its bubble.
    if (Cloud* bubble = gameObject()->GetComponentInChildren<Cloud>(true)) bubble->MouseUp();
    return;
  }
  WindowManager* wm = WindowManager::instance();
  // Has to follow the needCollect test, because an uncollected level bonus leaves crafted at 1
  // without a timer to speed up. Construction takes precedence when both times are set.
  if (upgrade != 0 || crafted != 0) {
    SpeedWindow* w = upgrade != 0 ? static_cast<SpeedWindow*>(wm ? wm->speedWindow() : nullptr)
                                  : static_cast<SpeedWindow*>(wm ? wm->speedWindowAnimalTree() : nullptr);
    if (!w) return;
    CameraOff();
    unitWindow = w->gameObject();
    w->gameObject()->SetActive(true);
    w->Initialization(startTime(), finishTime(), false);
    return;
  }
  switch (state) {
    case State::needField:
      if (auto* w = ShowUnitWindow<BFloorsWindow>("BFloorsWindow")) {
        CameraOff();
        w->Initialization(this);
      }
      return;
    case State::profit:
      Unit::Clicked();
      return;
    case State::needConstruct:
      FeedAction(type, "instance", sid);
      CameraOff();
      OpenConstructWindow();
      return;
  }
}

void BFloors::OnHelp(const OnHelpParameter* param) {
  Unit::OnHelp(param);
  Clicked();
}

Window* BFloors::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->speedWindow() : nullptr;
}

// Where the current level's progress begins, since thresholds are cumulative. With thresholds 100
// and 250, level 1 starts from 0 and level 2 from 100.
int BFloors::GetPreviousLevelFillCount() const {
  return unitLevel == openProductLevel ? 0 : LevelInt(unitLevel - 1, "cCount");
}

// Uses the derived state and not the stored one, so the answer follows unitLevel even before
// SetState runs. A fill pays from treasure and a level's bubble from eTreasure; a finished tower
// uses fTreasure whatever the flag says, and one under construction has none.
std::string BFloors::GetTreasureID(bool fieldReward) const {
  const boost::json::value* entry = StorageEntry();
  switch (DerivedState()) {
    case State::needField: {
      const boost::json::value* l = Level(unitLevel);
      return l ? eng::json::getString(*l, fieldReward ? "treasure" : "eTreasure") : "";
    }
    case State::profit:
      return entry ? eng::json::getString(*entry, "fTreasure") : "";
    case State::needConstruct:
      break;
  }
  return "";
}

std::string BFloors::GetHelpLocaleByIndex(int index) const {
  const boost::json::value* entry = StorageEntry();
  const boost::json::value* help = entry ? eng::json::path(*entry, {"help", std::to_string(index)}) : nullptr;
  return help ? eng::json::getString(*help, "description") : "";
}

std::string BFloors::GetHelpSpriteByIndex(int index) const {
  const boost::json::value* entry = StorageEntry();
  const boost::json::value* help = entry ? eng::json::path(*entry, {"help", std::to_string(index)}) : nullptr;
  std::string picture = help ? eng::json::getString(*help, "bsview") : "";
  if (picture.empty()) eng::log::error("No Sprite in Json");
  return picture;
}

}  // namespace sky
