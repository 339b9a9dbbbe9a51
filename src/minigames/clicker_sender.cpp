/*
 * Decides from the player's level whether the tap game's character is due, places it beside the
 * hero, and runs its behaviour there. The character reads what is playable from ClickerManager: a
 * quest mark is made at Start if something is left, and OnClickerSave then changes its icon or
 * removes it. A tap opens the choice of clickers at home and takes the guest path in a friend's
 * world.
 */
#include "minigames/clicker_sender.h"

#include <boost/json/value.hpp>

#include <vector>

#include "core/app.h"
#include "core/templates_manager.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "input/replace.h"
#include "minigames/clicker_manager.h"
#include "minigames/clicker_spawner.h"
#include "minigames/clicker_windows.h"
#include "quests/daily_quest_sample.h"
#include "save/user_controller.h"
#include "ui/cloud.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "workers/hero.h"
#include "workers/walk.h"
#include "world/island.h"

namespace sky {

// ---- the spawner ----

ClickerSpawner* ClickerSpawner::instance() { return eng::SceneInstance<ClickerSpawner>::Get(); }

// "start" may be a whole number or text holding one; anything else leaves levelFromSpawn at its
// default of 10, which a player of level 10 already meets.
void ClickerSpawner::Start() {
  const boost::json::value* storage = App::GetJsonData("storage");
  const boost::json::value* start = storage ? eng::json::path(*storage, {CLICKER_SENDER, "start"}) : nullptr;
  std::optional<std::int64_t> level;
  if (start && start->is_int64()) level = start->get_int64();
  else if (start && start->is_string()) level = eng::json::parseInt64(start->get_string());
  if (level) levelFromSpawn = static_cast<int>(*level);
  else eng::log::warning("NO START LEVEL FOR CLICKER");
}

bool ClickerSpawner::NeedInstantiateClicker() const {
  const UserController* uc = UserController::instance();
  return uc && uc->userLevel >= levelFromSpawn;
}

eng::GameObject* ClickerSpawner::CreateClickerSender(eng::GameObject* parent) {
  return PlaceBesideHero(parent, CLICKER_SENDER, kSenderOffsetX);
}

// ---- the character ----

Window* ClickerSender::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetWindow("ClickerWindow") : nullptr;
}

void ClickerSender::Start() {
  animator = eng::Handle<eng::Animator>(GetComponent<eng::Animator>());
  if (Walk* walk = GetComponent<Walk>())
    if (const Replace* rep = replace()) walk->walkCenter = rep->positionInGrid;
  // Stopped by name first, so a second Start does not leave two strolls running.
  StopCoroutine("StartWalk");
  StartCoroutine(StrollEvery10To15Seconds(this), "StartWalk");
  if (CanPlay()) CreateQuestMark();
  // The old token is dropped before a new one is taken, so a repeated Start keeps a single
  // subscription.
  ClickerManager::OnClickerSave().Remove(saveToken_);
  saveToken_ = ClickerManager::OnClickerSave().Add([this] { UpdateQuestMark(); });
  if (eng::Prefs::GetString(kShownKey).empty()) StartCoroutine(OpenClickerMessage(), "OpenClickerMessage");
}

void ClickerSender::OnDestroy() {
  Unit::OnDestroy();
  // The subscribed callback captures this and the event is static, so it would otherwise call into
  // a destroyed character.
  ClickerManager::OnClickerSave().Remove(saveToken_);
  saveToken_ = 0;
}

void ClickerSender::Clicked() {
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  OpenWindow();
}

void ClickerSender::OpenWindow() {
  if (ClickerManager* m = ClickerManager::instance()) m->OpenClickerSwitchWindow();
}

void ClickerSender::OnHelp(const OnHelpParameter*) { FrameForHelp(gameObject()); }

bool ClickerSender::CanPlay() const {
  const ClickerManager* m = ClickerManager::instance();
  return m && !m->GetTopAvalibleClickerIcon().empty();
}

void ClickerSender::CreateQuestMark() {
  // material holds one mark, so the earlier one must go before its handle is overwritten.
  DestroyMark();
  eng::GameObject* mark = DailyQuestSample::CreateOver(this);
  if (!mark) return;
  // Right over her head: she is small, and the shared mark's lift would put it out of her reach.
  mark->setLocalPosition(Cloud::getTopOfSprite(gameObject(), mark, Cloud::CloudPos::BOTTOMCENTER));
  material = eng::Handle<eng::GameObject>(mark);
  UpdateQuestMark();
}

// Changes or removes an existing mark but never makes one; after DestroyMark, a new mark needs
// CreateQuestMark.
void ClickerSender::UpdateQuestMark() {
  const ClickerManager* m = ClickerManager::instance();
  const std::string icon = m ? m->GetTopAvalibleClickerIcon() : std::string();
  if (icon.empty()) {
    DestroyMark();
    return;
  }
  if (eng::GameObject* mark = material.get())
    if (auto* sample = mark->GetComponent<DailyQuestSample>()) sample->SetSprite(icon);
}

void ClickerSender::DestroyMark() {
  if (eng::GameObject* mark = material.get()) eng::Destroy(mark);
  material = {};
}

eng::Routine ClickerSender::OpenClickerMessage() {
  co_await eng::Wait(kMessageDelay);
  while (!window_services::NoWindowOpen()) co_await eng::Wait(kWindowCheck);
  // Stored before the window is looked up, so the announcement counts as shown even if the window
  // cannot be had. The wait comes first: 3 seconds, then a check every 0.5 seconds until no window
  // is open.
  eng::Prefs::SetString(kShownKey, kShown);
  WindowManager* wm = WindowManager::instance();
  auto* note = wm ? wm->GetTyped<ClickerNotificationWindow>("ClickerNotificationWindow") : nullptr;
  if (!note) co_return;
  note->gameObject()->SetActive(true);
  note->Init(window_services::Text(kTitle), window_services::Text(kMessage), false, true);
}

}  // namespace sky
