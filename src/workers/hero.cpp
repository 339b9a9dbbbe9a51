#include "workers/hero.h"

#include <cmath>

#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/time.h"
#include "input/replace.h"
#include "minigames/clicker_spawner.h"
#include "quests/daily_quest_manager.h"
#include "save/user_controller.h"
#include "tutorial/tutorial_manager.h"
#include "workers/walk.h"

namespace sky {

int Hero::SidNumber() const { return static_cast<int>(eng::json::parseInt64(sid).value_or(0)); }

void Hero::Awake() {
  Unit::Awake();
  animator = GetComponent<eng::Animator>();
}

void Hero::Start() {
  // Its creation as the scene's hero: the template's fields (its sid among them) are read by now.
  if (UserController* uc = UserController::instance(); uc && eng::Time::timeSinceLevelLoad() < kSceneHeroSeconds) {
    if (!uc->heros.count(SidNumber())) uc->heros.emplace(SidNumber(), this);
    if (!FriendWorld()) uc->AddOpenCharacter(SidNumber());
  }
  Replace* rep = replace();
  if (Walk* walk = GetComponent<Walk>(); walk && rep) walk->walkCenter = rep->positionInGrid;
  if (sid == UserController::PRINCESS) {
    // Its size, whichever way it faces.
    const float facing = gameObject()->localScale().x < 0 ? -1.0f : 1.0f;
    gameObject()->setLocalScale({facing * kPrincessScale, kPrincessScale, kPrincessScale});
  }
  if (sid == UserController::PRINCE && !UserController::OnTreasureIsland()) {
    TemplatesManager* templates = TemplatesManager::instance();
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

eng::Routine Hero::LoadFreeHeroes() { co_return; }

void Hero::OnDestroy() {
  Unit::OnDestroy();
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
}

}  // namespace sky
