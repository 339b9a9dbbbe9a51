/*
 * Draws each kind of quest on its strip item and runs the countdown of those that have an end.
 * QuestFactory picks the class from the configured type; QuestAction then checks that it was
 * handed its own kind's widgets and shows them. For timer and target quests the constructor works
 * out the time left, but ticking begins only with ShowCountdown. After that the second ticks lower
 * the stored time, and each server time sync works it out afresh.
 */
#include "quests/quest_kinds.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <limits>

#include "core/app.h"
#include "core/time_converter.h"
#include "core/timer.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "quests/quest_manager.h"
#include "quests/timer_quest_controller.h"
#include "ui/window.h"

namespace sky {

namespace {

constexpr const char* kEventBacking = "EventQuestBacking";
constexpr float kEventBackingWidth = 96;
constexpr std::int32_t kDay = 86400;

void ShowObject(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
// Switches the widget's whole object, so its children go with it; a null widget is skipped.
void ShowWidget(eng::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

void EventBacking(eng::ui::Sprite* back) {
  if (!back) return;
  back->setSpriteName(kEventBacking);
  back->setWidth(kEventBackingWidth);
}

template <class A>
const A* As(const IQuestActionArgument& arg, const std::string& id) {
  // Casting the address gives null on a mismatch, where a reference cast would throw.
  const A* a = dynamic_cast<const A*>(&arg);
  if (!a) eng::log::error("quest " + eng::log::cut(id) + ": its strip item handed the widgets of another kind");
  return a;
}

}  // namespace

// ---- Quest ----

void Quest::SetNewSprite(eng::GameObject* newSprite) {
  const QuestManager* quests = QuestManager::instance();
  const auto n = eng::json::parseInt64(Id);
  // An id that is not a number, or a missing quest manager, hides the mark.
  ShowObject(newSprite, quests && n && quests->CheckIfNew(int(*n)));
}

void Quest::SetExclamationMark(eng::GameObject* currentNewSprite) { ShowObject(currentNewSprite, true); }

void SimpleQuest::QuestAction(const IQuestActionArgument& arg) {
  if (const auto* a = As<UsualQuestActionArgument>(arg, Id)) ShowWidget(a->PreviewSprite, true);
}

void NarrativeQuest::QuestAction(const IQuestActionArgument& arg) {
  const auto* a = As<NarrativeQuestActionArgument>(arg, Id);
  if (!a) return;
  ShowWidget(a->PreviewSprirte, true);
  EventBacking(a->BackSprite);
  ShowWidget(a->NarrativeDecorSprite, true);
}

void NarrativeQuest::UpdateSortOrder(eng::GameObject* item) {
  if (item) item->setName(kSortName);
}

// ---- Countdowns ----

std::string CountdownQuest::LeftTimeText(std::int32_t seconds) {
  // Exactly 86400 seconds still takes the clock form; 200000 seconds gives 2 with the days word,
  // the remainder being dropped.
  if (seconds > kDay) return std::to_string(seconds / kDay) + " " + window_services::Text(TimeConverter::kDaysKey);
  return TimeConverter::timeToString(seconds);
}

CountdownQuest::CountdownQuest(std::string id) : Quest(std::move(id)) { CalculateQuestDuration(); }

// Both subscriptions capture this object, so they must be gone before it is.
CountdownQuest::~CountdownQuest() {
  StopCountdown();
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
}

void CountdownQuest::CalculateQuestDuration() {
  const boost::json::value* quests = App::GetJsonData("quests");
  const boost::json::value* quest = quests ? eng::json::find(*quests, Id) : nullptr;
  const std::optional<std::int64_t> end = quest ? TimerQuestController::QuestEnd(*quest) : std::nullopt;
  if (!end) {
    eng::log::error("quest " + eng::log::cut(Id) + ": its end cannot be read; its strip countdown shows 0");
    questDurationTime = 0;
    return;
  }
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
  // The difference is taken in 64 bits and then clamped, so a very distant end can't wrap round. A
  // quest past its end gets a negative value.
  questDurationTime = std::int32_t(std::clamp<std::int64_t>(*end - UnixTime::CurrentTime(), lo, hi));
}

void CountdownQuest::ShowCountdown(eng::ui::Label* label, eng::GameObject* ico, eng::ui::Sprite* preview,
                                   bool previewShown) {
  timeLabel = label;
  timerIco = ico;
  previewSprite = preview;
  ShowWidget(timeLabel, true);
  ShowObject(timerIco, true);
  ShowWidget(previewSprite, previewShown);
  StartCountdown();
}

// May be called repeatedly: the tokens keep it to one tick and one sync subscription, so a second
// call can't make the countdown run at double speed.
void CountdownQuest::StartCountdown() {
  if (!tickToken_) tickToken_ = Timer::OnTick().Add([this] { TickQuestTime(); });
  // A pause leaves the ticks behind the clock: each sync sets the time left from the end again.
  if (!syncToken_)
    syncToken_ = UnixTime::OnServerTimeSync().Add([this] {
      CalculateQuestDuration();
      // A countdown that had stopped resumes here if the new time left is not negative.
      if (questDurationTime >= 0) StartCountdown();
    });
}

// Drops only the ticks. The sync subscription stays until destruction, which is what allows a
// later sync to restart the count.
void CountdownQuest::StopCountdown() {
  if (tickToken_) Timer::OnTick().Remove(tickToken_);
  tickToken_ = 0;
}

// The label is set before the decrement, so the last second is shown: with 1 left, one tick shows
// 1, the next shows 0, brings the time to -1 and stops. The lower limit is tested so that the
// decrement can't overflow.
void CountdownQuest::TickQuestTime() {
  if (timeLabel) timeLabel->setText(LeftTimeText(questDurationTime));
  if (questDurationTime > std::numeric_limits<std::int32_t>::min()) --questDurationTime;
  if (questDurationTime < 0) StopCountdown();
}

void TimerQuest::QuestAction(const IQuestActionArgument& arg) {
  const auto* a = As<TimerQuestActionArgument>(arg, Id);
  if (!a) return;
  ShowCountdown(a->TimeLabel, a->TimerIco, a->PreviewSprite, true);
  ShowWidget(a->TimerDecorSprite, true);
}

void TimerQuest::UpdateSortOrder(eng::GameObject* item) {
  if (item) item->setName(kSortName);
}

void TargetQuest::QuestAction(const IQuestActionArgument& arg) {
  const auto* a = As<TargetQuestActionArgument>(arg, Id);
  if (!a) return;
  // The preview is hidden for this kind, where a timer quest shows it.
  ShowCountdown(a->TimeLabel, a->TimerIco, a->PreviewSprite, false);
  EventBacking(a->BackSprite);
  ShowWidget(a->TargetDecorSprite, true);
}

void TargetQuest::UpdateSortOrder(eng::GameObject* item) {
  if (item) item->setName(kSortName);
}

// ---- Factory ----

std::string QuestFactory::TypeOf(const std::string& questId) {
  const boost::json::value* quests = App::GetJsonData("quests");
  const boost::json::value* type = quests ? eng::json::path(*quests, {questId, "type"}) : nullptr;
  return type && !type->is_null() ? eng::json::asString(*type) : std::string();
}

// A quest that is absent from the configuration has an empty type and so ends in the exception
// too; callers must be ready for it.
std::unique_ptr<Quest> QuestFactory::CreateQuest(const std::string& questId) {
  const std::string type = TypeOf(questId);
  if (type == "0") return std::make_unique<SimpleQuest>(questId);
  if (type == "6") return std::make_unique<NarrativeQuest>(questId);
  if (type == "8") return std::make_unique<TimerQuest>(questId);
  if (type == "10") return std::make_unique<TargetQuest>(questId);
  throw std::invalid_argument("Incorrect questId");
}

}  // namespace sky
