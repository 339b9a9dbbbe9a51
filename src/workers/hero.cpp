/*
 * Puts a hero into the running scene and hangs the scene's hero-related extras on it. Awake
 * fetches the animator, and Start does the rest: roster entry, stroll centre, size, tutorial
 * callbacks, senders, the stroll routine and the server time subscription. The senders come
 * through template loads whose answers arrive in CreateSender and CreateClickerSender, which pass
 * this hero's object to the managers concerned. PlaceBesideHero stands apart from the class and
 * works on whatever parent object it is given.
 */
#include "workers/hero.h"

#include <cmath>

#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/time.h"
#include "input/replace.h"
#include "minigames/clicker_spawner.h"
#include "quests/daily_quest_manager.h"
#include "save/user_controller.h"
#include "tutorial/tutorial_manager.h"
#include "ui/sprite_renderer.h"
#include "workers/walk.h"
#include "world/island.h"

namespace sky {

// An sid that is no number gives 0, so such heroes would share one key in the player state.
int Hero::SidNumber() const { return static_cast<int>(eng::json::parseInt64(sid).value_or(0)); }

void Hero::Awake() {
  Unit::Awake();
  animator = GetComponent<eng::Animator>();
}

void Hero::Start() {
  // Its creation as the scene's hero: the template's fields (its sid among them) are read by now.
  if (UserController* uc = UserController::instance(); uc && eng::Time::timeSinceLevelLoad() < kSceneHeroSeconds) {
    // The first hero of a number keeps the entry; a later one with the same number does not
    // replace it.
    if (!uc->heros.count(SidNumber())) uc->heros.emplace(SidNumber(), this);
    if (!FriendWorld()) uc->AddOpenCharacter(SidNumber());
  }
  Replace* rep = replace();
  // Strolls are centred on the cell the hero has when Start runs.
  if (Walk* walk = GetComponent<Walk>(); walk && rep) walk->walkCenter = rep->positionInGrid;
  if (sid == UserController::PRINCESS) {
    // Its size, whichever way it faces.
    const float facing = gameObject()->localScale().x < 0 ? -1.0f : 1.0f;
    // Only the sign of x is kept: a hero at x scale -0.5 ends at -0.8, still facing the same way.
    gameObject()->setLocalScale({facing * kPrincessScale, kPrincessScale, kPrincessScale});
  }
  // The prince's wake-up and his standing up before the princess end by telling the tutorial.
  if (eng::Animator* a = animator.get(); a && sid == UserController::PRINCE)
    for (const char* state : {"WakeUp", "StandUp2"}) a->OnStateEnd(state, [this] { TutorialClick(); });
  if (sid == UserController::PRINCE && !UserController::OnTreasureIsland()) {
    TemplatesManager* templates = TemplatesManager::instance();
    // The load may answer after this hero is gone, so the callbacks hold a handle and test it
    // instead of relying on a captured this.
    const eng::Handle<Hero> self(this);
    if (DailyQuestManager::instance()->NeedInstantiateFurry() && templates)
      templates->TryLoadUnit("DailyQuest", [self](const std::string& s) {
        if (self) self->CreateSender(s);
      });
    if (ClickerSpawner* spawner = ClickerSpawner::instance(); spawner && spawner->NeedInstantiateClicker() && templates)
      templates->TryLoadUnit("2251", [self](const std::string& s) {
        if (self) self->CreateClickerSender(s);
      });
  }
  // Stopping the named routine first keeps a second Start from leaving two strolls running; the
  // subscription below is removed before it is added for the same reason.
  StopCoroutine("StartWalk");
  StartCoroutine(StrollEvery10To15Seconds(this), "StartWalk");
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void Hero::AfterPurchase() {
  if (UserController* uc = UserController::instance()) uc->AddOpenCharacter(SidNumber());
}

void Hero::CreateSender(const std::string&) { DailyQuestManager::instance()->CreateSender(gameObject()); }

void Hero::CreateClickerSender(const std::string&) {
  if (ClickerSpawner* spawner = ClickerSpawner::instance()) spawner->CreateClickerSender(gameObject());
}

void Hero::TutorialClick() {
  if (TutorialManager* tutorial = TutorialManager::instance()) tutorial->CheckAction();
}

eng::GameObject* PlaceBesideHero(eng::GameObject* parent, const std::string& sid, int offsetX) {
  TemplatesManager* tm = TemplatesManager::instance();
  const Replace* at = parent ? parent->GetComponent<Replace>() : nullptr;
  const Unit* hero = parent ? parent->GetComponent<Unit>() : nullptr;
  Island* island = at ? at->unitIsland.get() : nullptr;
  eng::GameObject* copy = tm && at && hero && island ? tm->InstantiateUnit(sid) : nullptr;
  if (!copy) return nullptr;
  copy->setName(sid + "(Clone)");
  Unit* unit = copy->GetComponentInChildren<Unit>();
  Replace* rep = copy->GetComponentInChildren<Replace>();
  if (!unit || !rep) {
    eng::log::error("Hero: the template of " + sid + " is no unit");
    // The copy already exists in the scene, so it has to be destroyed before giving up.
    eng::Destroy(copy);
    return nullptr;
  }
  unit->setLengthXwidth({1, 1});
  rep->fromShop = false;
  rep->unitIsland = island;
  const eng::Vec2 foot = hero->lengthXwidth();
  // A hero at (10, 4) with a 2 x 3 footprint and offsetX 1 gives the cell (13, 7).
  const eng::Vec2 cell{at->positionInGrid.x + foot.x + float(offsetX), at->positionInGrid.y + foot.y};
  rep->positionInGrid = cell;
  // The position set below is local to the island, so the parent has to be in place first.
  copy->SetParent(island->gameObject());
  const eng::Vec2 local = Island::ConvertToWorldDimention(cell);
  copy->setLocalPosition({local.x, local.y, 0});
  const std::vector<SpriteRenderer*> sprites = copy->GetComponentsInChildren<SpriteRenderer>(true);
  if (!sprites.empty()) {
    // All sprites shift by the same amount, which keeps their layering: orders 5 and 7 at depth
    // 100 become 100 and 102. The first order is saved because the loop overwrites it.
    const int first = sprites.front()->order;
    const int depth = Replace::CalculateUnitDepth(cell, unit->lengthXwidth());
    for (SpriteRenderer* s : sprites) {
      s->order = s->order + depth - first;
      s->sortingLayerName = island->objectsSortLevel;
    }
  }
  return copy;
}

eng::Routine Hero::LoadFreeHeroes() { co_return; }

void Hero::OnDestroy() {
  Unit::OnDestroy();
  // The handler captures this, so it must not outlive the hero.
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
}

}  // namespace sky
