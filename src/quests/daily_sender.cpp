/*
 * Runs the daily character on the island: Start begins the stroll, puts up the mark for a running
 * stage and subscribes to the manager's completion event, which takes the mark down. Taps and help
 * requests both pass through Clicked, which opens the window unless this is a friend's world.
 * OnDestroy gives the subscription back, since its callback captures this object.
 */
#include "quests/daily_sender.h"

#include "engine/anim/animator.h"
#include "engine/singleton.h"
#include "input/replace.h"
#include "quests/daily_quest_manager.h"
#include "quests/daily_quest_sample.h"
#include "quests/daily_quest_window.h"
#include "workers/walk.h"

namespace sky {

void DailySender::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("canWalk", canWalk);
}

void DailySender::Start() {
  animator = eng::Handle<eng::Animator>(GetComponent<eng::Animator>());
  if (Walk* walk = GetComponent<Walk>())
    if (const Replace* rep = replace()) walk->walkCenter = rep->positionInGrid;
  // Ends an earlier stroll, so that two never run at once.
  StopCoroutine("StartWalk");
  StartCoroutine(StrollEvery10To15Seconds(this), "StartWalk");
  DailyQuestManager* daily = DailyQuestManager::instance();
  // Stage 4 is the finished day and gets no mark.
  if (daily->stage >= 1 && daily->stage <= 3) CreateQuestMark();
  // Removing first leaves a single subscription if Start runs again.
  daily->OnDailyComplete.Remove(completeToken_);
  completeToken_ = daily->OnDailyComplete.Add([this] { DestroyQuestMark(); });
}

void DailySender::OnDestroy() {
  Unit::OnDestroy();
  // The manager may already be gone with the scene.
  if (DailyQuestManager* daily = eng::SceneInstance<DailyQuestManager>::Get()) daily->OnDailyComplete.Remove(completeToken_);
  completeToken_ = 0;
}

void DailySender::Clicked() {
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  OpenWindow();
}

void DailySender::OpenWindow() { DailyQuestManager::instance()->OpenDailyWindow(); }

Window* DailySender::GetWindow() { return DailyQuestWindow::instance(); }

void DailySender::OnHelp(const OnHelpParameter* param) {
  Unit::OnHelp(param);
  Clicked();
}

void DailySender::CreateQuestMark() {
  // Only one mark is tracked in material, so the old one goes first.
  DestroyQuestMark();
  eng::GameObject* mark = DailyQuestSample::CreateOver(this);
  if (!mark) return;
  // Right over its head, as the baker wears hers.
  mark->setLocalPosition(Cloud::getTopOfSprite(gameObject(), mark, Cloud::CloudPos::BOTTOMCENTER));
  material = eng::Handle<eng::GameObject>(mark);
  if (auto* sample = mark->GetComponent<DailyQuestSample>()) sample->SetSprite(kMarkSprite);
}

void DailySender::DestroyQuestMark() {
  if (eng::GameObject* mark = material.get()) eng::Destroy(mark);
  material = {};
}

}  // namespace sky
