/*
 * Runs a unit's timed catch: StartWork works out the finish time of a recipe, Go keeps it in
 * `crafted` and starts Check, and Check counts productTime down to Product. Product sets
 * needCollect and hangs a bubble with the rolled treasure on the unit, after which a tap goes to
 * the bubble instead of a window. EndCycle reaches Product early, and Collect clears the recipe so
 * that another can be chosen. Start puts a saved recipe through the same Go, except in a friend's
 * world, where no countdown runs.
 */
#include "minigames/task_barter.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/build.h"
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/log.h"
#include "input/replace.h"
#include "minigames/butterfly_window.h"
#include "production/speed_window.h"
#include "save/user_controller.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/spawn_manager.h"

namespace sky {
namespace json = boost::json;

namespace {

constexpr int kExperience = 4;

// The title and text are keys looked up through window_services, while the picture is passed on as
// given.
void ShowMessage(const char* title, const char* text, const std::string& picture) {
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr;
  if (!simple) return;
  simple->gameObject()->SetActive(true);
  simple->Initialization(window_services::Text(title), window_services::Text(text), picture, false, "");
}

}  // namespace

// Accepts a list, an object or a plain value: ["a", "b"] gives a, {"1": "x"} gives x, and "y"
// gives y. A null pointer or an empty container gives an empty string.
std::string FirstEntryText(const json::value* v) {
  if (!v) return {};
  if (const json::array* a = v->if_array()) return a->empty() ? std::string() : eng::json::asString(a->front());
  if (const json::object* o = v->if_object()) return o->empty() ? std::string() : eng::json::asString(o->begin()->value());
  return eng::json::asString(*v);
}

void TaskBarter::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("needAdditional", needAdditional);
}

void TaskBarter::Start() {
  if (started_) return;
  started_ = true;
  // Below 1 means that nothing is running, which OpenWindow relies on.
  productTime = -1;
  const json::value* storage = App::GetJsonData("storage");
  data = storage ? eng::json::find(*storage, sid) : nullptr;
  ReadNameAndType();
  AddToSpawner();
  const Replace* rep = replace();
  if (rep && rep->fromShop) {
    crafted = 0;
  } else {
    crafted = initializationData.crafted;
    unitLevel = initializationData.level;
    upgrade = initializationData.upgrade;
    formulaId = initializationData.formulaId.value_or(std::vector<std::string>{});
    if (FriendWorld()) {
      CreateFriendBonus();
    } else {
      // Go replaces formulaId with a one-entry list, so looping over the member itself would break
      // the iteration; hence the copy. Entries that are "0" or empty stand for no recipe.
      const std::vector<std::string> recipes = formulaId;
      for (const std::string& n : recipes)
        if (n != "0" && !n.empty()) Go(upgrade, crafted, n);
    }
  }
  syncToken_ = UnixTime::OnServerTimeSync().Add({this, "RefreshTime"}, [this] { RefreshTime(); });
}

void TaskBarter::OnDestroy() {
  Remove();
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
  Unit::OnDestroy();
}

void TaskBarter::Update() {
  // A developer's catch without nets; a player's build ignores the key.
  if (!eng::Build::isDebugBuild() || !eng::Input::GetKeyDown(eng::Key::K)) return;
  StartWork("1");
}

// Only an object is counted. Any other "mission", or none, gives 0, and OpenWindow then shows the
// all-done message even at level 0.
int TaskBarter::MissionCount() const {
  const json::value* m = data ? eng::json::find(*data, "mission") : nullptr;
  const json::object* o = m ? m->if_object() : nullptr;
  return o ? static_cast<int>(o->size()) : 0;
}

const json::value* TaskBarter::Recipe(const std::string& n) const {
  const json::value* f = data ? eng::json::find(*data, "formula") : nullptr;
  return f ? eng::json::find(*f, n) : nullptr;
}

int TaskBarter::RecipeTime(const std::string& n) const {
  const json::value* r = Recipe(n);
  return r ? eng::json::getInt(*r, "time") : 0;
}

void TaskBarter::Animate(const char* trigger) {
  if (auto* a = GetComponent<eng::Animator>()) a->SetTrigger(trigger);
}

void TaskBarter::Go(int upgrade_, int crafted_, const std::string& fId) {
  upgrade = upgrade_;
  crafted = crafted_;
  formulaId = {fId};
  finishTime = crafted;
  cantClick = true;
  const int left = crafted - Now();
  // At least 1, because Check leaves at once for 0 and Product would not be reached. With
  // `crafted` at 1000, a clock at 940 gives 60 and one at 1200 gives 1, so a catch that ended
  // while the player was away appears a second later.
  productTime = left > 1 ? left : 1;
  // Counted back for the speed window: a finish at 1000 with a recipe of 300 seconds started at
  // 700. An unknown recipe takes 0 seconds.
  startTime = finishTime - RecipeTime(fId);
  // Without this a second countdown would lower productTime as well, and the catch would end too
  // soon.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
  SaveUnit();
  Animate("Action");
}

eng::Routine TaskBarter::Check() {
  if (productTime <= 0) co_return;
  for (;;) {
    co_await eng::Wait(1);
    // RefreshTime can change the value between two ticks, even to a negative one, so the test
    // below is for 0 or less and not for 0 alone.
    --productTime;
    if (productTime <= 0) {
      Product();
      co_return;
    }
  }
}

void TaskBarter::StartWork(const std::string& fid) {
  needCollect = false;
  formulaId = {fid};
  // At a clock of 1000 a recipe of 300 seconds ends at 1300, and Go turns that back into 300
  // seconds left.
  crafted = Now() + RecipeTime(fid);
  Go(0, crafted, fid);
}

// Looks at direct children only, and the BonusItem must sit on the child itself.
eng::GameObject* TaskBarter::RewardBubble() const {
  for (eng::GameObject* child : gameObject()->children())
    if (child->GetComponent<BonusItem>()) return child;
  return nullptr;
}

void TaskBarter::Product() {
  // Set before the bubble test, so the unit counts as ready even when its bubble is already there.
  // In that case the return keeps the treasure from being rolled again.
  needCollect = true;
  if (RewardBubble()) return;
  const std::string recipe = formulaId.empty() ? std::string() : formulaId.front();
  const json::value* r = Recipe(recipe);
  treasure = FirstEntryText(r ? eng::json::find(*r, "treasure") : nullptr);
  eng::GameObject* bubble = CreateBonusBubble(this);
  bubble->setLocalEulerAngles({0, 0, 0});
  if (const SpriteRenderer* own = sprite())
    for (SpriteRenderer* s : bubble->GetComponentsInChildren<SpriteRenderer>(true)) {
      // Cloud parts keep their own sorting. The others join the unit's layer in front of it and
      // keep their order among themselves: with the unit at 20, parts 0 and 1 become 23 and 24.
      if (Cloud::CheckCloud(s)) continue;
      s->sortingLayerName = own->sortingLayerName;
      s->order = own->order + s->order + 3;
    }
  Treasures* t = Treasures::instance();
  // No Treasures instance or no result gives an empty roll. That is only logged: the bubble still
  // appears, holding no items.
  std::map<int, int> roll = t ? t->Generate(treasure, needAdditional).value_or(std::map<int, int>{}) : std::map<int, int>{};
  if (roll.empty()) eng::log::warning("TaskBarter " + sid + ": the catch \"" + eng::log::cut(treasure) + "\" rolled nothing");
  if (BonusItem* bonus = bubble->GetComponentInChildren<BonusItem>(true)) bonus->sidAndCount = std::move(roll);
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  const SpriteAsset* exp = sprites ? sprites->GetSprite(kExperience) : nullptr;
  // The bubble shows the experience picture whatever was rolled, with a fixed sprite name to fall
  // back on when the asset is not found.
  if (SpriteRenderer* look = bubble->GetComponent<SpriteRenderer>()) look->sprite = exp ? exp->WorldName() : "experience";
  bubble->setLocalPosition(Cloud::getTopOfSprite(gameObject(), bubble, Cloud::CloudPos::BOTTOMCENTER));
  Animate("Ready");
}

void TaskBarter::Collect(bool) {
  needCollect = false;
  // An empty list makes OpenWindow offer the ButterflyWindow again, whatever productTime holds.
  formulaId.clear();
  SaveUnit();
}

void TaskBarter::EndCycle() {
  // Needs the recipe still in formulaId to find the treasure. The countdown is stopped afterwards,
  // so it does not call Product a second time.
  Product();
  StopCoroutine("Check");
  crafted = Now();
  productTime = 0;
  SaveUnit();
}

void TaskBarter::RefreshTime() {
  if (FriendWorld()) return;
  productTime = crafted - Now();
}

void TaskBarter::Clicked() {
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  if (data && eng::json::find(*data, "start")) {
    UserController* uc = UserController::instance();
    // "start" is the lowest user level that may use the unit: at 12, a player of level 11 gets the
    // message, even with a catch waiting. Without a UserController the level counts as 0.
    if ((uc ? uc->userLevel : 0) < eng::json::getInt(*data, "start")) {
      if (App* app = App::instance()) app->EnableDisableCamera(true);
      ShowMessage(kTooLowTitle, kTooLowText, "");
      return;
    }
  }
  if (!needCollect) {
    Unit::Clicked();
    return;
  }
  if (eng::GameObject* bubble = RewardBubble())
    if (BonusItem* bonus = bubble->GetComponent<BonusItem>()) bonus->MouseUp();
}

void TaskBarter::OpenWindow() {
  InterfaceManager* im = InterfaceManager::instance();
  // With another window open, or with something other than a TaskBarter picked, the interface is
  // only switched back on. The cast also gives null when nothing is picked.
  if (!window_services::NoWindowOpen() || !dynamic_cast<TaskBarter*>(Picked())) {
    if (im) im->SwitchInterface(true);
    return;
  }
  if (App* app = App::instance()) app->EnableDisableCamera(true, false, false);
  if (unitLevel >= MissionCount()) {
    ShowMessage(kAllDoneTitle, kAllDoneText, kAllDonePicture);
    return;
  }
  // No recipe or no time left leads to the choice of a new catch; a running one leads to the speed
  // window with its start and finish.
  if (formulaId.empty() || productTime < 1) {
    if (auto* w = ShowUnitWindow<ButterflyWindow>(kWindowName)) w->Initialization(sid, this);
    return;
  }
  if (auto* speed = ShowUnitWindow<SpeedWindowWithoutBorder>("SpeedWindowWithoutBorder"))
    speed->Initialization(startTime, finishTime, false);
}

Window* TaskBarter::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->speedWindowAnimalTree() : nullptr;
}

void TaskBarter::AddToSpawner() {
  if (SpawnManager* m = SpawnManager::instance()) m->AddUnitToList(this);
}

void TaskBarter::Remove() {
  if (SpawnManager* m = SpawnManager::instance()) m->RemoveUnitFromList(this);
}

int TaskBarter::GetSid() { return static_cast<int>(eng::json::parseInt64(sid).value_or(0)); }

}  // namespace sky
