#pragma once
// The kinds of quest as the top panel's strip draws them, by the quest's "type": usual ("0"),
// narrative ("6"), timer ("8") and target ("10"). A kind shows its widgets on the strip item, names
// the item for the strip's sort and, for timer and target quests, counts the time left down once a
// second. The kinds never change a quest's state: expiry belongs to the timer controller.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/event.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

// The widgets a kind is handed, one record per kind.
struct IQuestActionArgument {
  virtual ~IQuestActionArgument() = default;
};

struct UsualQuestActionArgument : IQuestActionArgument {
  explicit UsualQuestActionArgument(eng::ui::Sprite* previewSprite) : PreviewSprite(previewSprite) {}
  eng::ui::Sprite* const PreviewSprite;
};

struct NarrativeQuestActionArgument : IQuestActionArgument {
  NarrativeQuestActionArgument(eng::ui::Sprite* preview, eng::ui::Sprite* back, eng::ui::Sprite* decor)
      : PreviewSprirte(preview), BackSprite(back), NarrativeDecorSprite(decor) {}
  eng::ui::Sprite* const PreviewSprirte;
  eng::ui::Sprite* const BackSprite;
  eng::ui::Sprite* const NarrativeDecorSprite;
};

struct TimerQuestActionArgument : IQuestActionArgument {
  TimerQuestActionArgument(eng::ui::Label* time, eng::GameObject* ico, eng::ui::Sprite* preview, eng::ui::Sprite* decor)
      : TimeLabel(time), TimerIco(ico), PreviewSprite(preview), TimerDecorSprite(decor) {}
  eng::ui::Label* const TimeLabel;
  eng::GameObject* const TimerIco;
  eng::ui::Sprite* const PreviewSprite;
  eng::ui::Sprite* const TimerDecorSprite;
};

struct TargetQuestActionArgument : IQuestActionArgument {
  TargetQuestActionArgument(eng::ui::Label* time, eng::GameObject* ico, eng::ui::Sprite* back, eng::ui::Sprite* preview,
                            eng::ui::Sprite* decor)
      : TimeLabel(time), TimerIco(ico), BackSprite(back), PreviewSprite(preview), TargetDecorSprite(decor) {}
  eng::ui::Label* const TimeLabel;
  eng::GameObject* const TimerIco;
  eng::ui::Sprite* const BackSprite;
  eng::ui::Sprite* const PreviewSprite;
  eng::ui::Sprite* const TargetDecorSprite;
};

class Quest {
 public:
  explicit Quest(std::string id) : Id(std::move(id)) {}
  virtual ~Quest() = default;
  Quest(const Quest&) = delete;
  Quest& operator=(const Quest&) = delete;

  const std::string Id;

  // Shows NEWSPRITE while the quest is new from an update, hides it otherwise.
  virtual void SetNewSprite(eng::GameObject* newSprite);
  // Shows the kind's widgets; ARG must be the record of this kind (another one is logged and ignored).
  virtual void QuestAction(const IQuestActionArgument& arg) = 0;
  // Names ITEM, the strip item's object, for the strip's sort.
  virtual void UpdateSortOrder(eng::GameObject* item) = 0;
  virtual void SetExclamationMark(eng::GameObject* currentNewSprite);
};

class SimpleQuest : public Quest {
 public:
  using Quest::Quest;
  void QuestAction(const IQuestActionArgument& arg) override;
  void UpdateSortOrder(eng::GameObject*) override {}
};

class NarrativeQuest : public Quest {
 public:
  static constexpr const char* kSortName = "0";
  using Quest::Quest;
  void QuestAction(const IQuestActionArgument& arg) override;
  void UpdateSortOrder(eng::GameObject* item) override;
};

// Timer and target quests: a label counting down to the quest's end.
class CountdownQuest : public Quest {
 public:
  // Whole days and the days word above a day, else HH:MM:SS.
  static std::string LeftTimeText(std::int32_t seconds);

  explicit CountdownQuest(std::string id);
  ~CountdownQuest() override;

  eng::ui::Label* timeLabel = nullptr;
  eng::GameObject* timerIco = nullptr;
  eng::ui::Sprite* previewSprite = nullptr;
  std::int32_t questDurationTime = 0;

  void SetNewSprite(eng::GameObject*) override {}
  void SetExclamationMark(eng::GameObject*) override {}
  // One second of the countdown: the label from the time left, then one second less; below 0 it stops.
  void TickQuestTime();
  bool counting() const { return tickToken_ != 0; }

 protected:
  // Keeps and shows the countdown's widgets (the preview as told) and starts counting.
  void ShowCountdown(eng::ui::Label* label, eng::GameObject* ico, eng::ui::Sprite* preview, bool previewShown);
  void StartCountdown();

 private:
  // The quest's end less the server's now; 0 left (and logged) when the end cannot be read.
  void CalculateQuestDuration();
  void StopCountdown();
  eng::EventToken tickToken_ = 0, syncToken_ = 0;
};

class TimerQuest : public CountdownQuest {
 public:
  static constexpr const char* kSortName = "-1";
  using CountdownQuest::CountdownQuest;
  void QuestAction(const IQuestActionArgument& arg) override;
  void UpdateSortOrder(eng::GameObject* item) override;
};

class TargetQuest : public CountdownQuest {
 public:
  static constexpr const char* kSortName = "+";
  using CountdownQuest::CountdownQuest;
  void QuestAction(const IQuestActionArgument& arg) override;
  void UpdateSortOrder(eng::GameObject* item) override;
};

class QuestFactory {
 public:
  // The kind of quest QUESTID by its "type"; std::invalid_argument("Incorrect questId") for any
  // other type or none.
  static std::unique_ptr<Quest> CreateQuest(const std::string& questId);
  // The plain text of the quest's "type" ("" when it has none).
  static std::string TypeOf(const std::string& questId);
};

}  // namespace sky
