#pragma once
// QuestRewardWindow: the reward of a completed quest or of a finished daily stage, shown as the
// head of the quest's character, the quest's title and one row per rewarded item. The reward
// reaches the stock when the window hides, however it is closed, and one icon per row then flies
// to its counter. Completions queue the window (waitToClosePrewiousRewardWindow): it waits while a
// reward window or the cutscene window is open, then closes every window and shows. A queued
// reward is kept in the save until the window pays it, so a quit before the close loses nothing.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class LevelUpItem;

class QuestRewardWindow : public Window {
  SKY_COMPONENT(QuestRewardWindow)

 public:
  static constexpr const char* kTemplateName = "QuestRewardWindow";
  // The window in whose presence a queued reward waits besides its own.
  static constexpr const char* kShowSound = "37_SoundsFX_Sound_6_SoundsFX_Sound_6";
  static constexpr double kPollSeconds = 0.2;
  static constexpr float kRowPicture = 94;
  static constexpr float kIconFlightSeconds = 3;

  // One character's head: its sprite, size and place over the window.
  struct Head {
    const char* character;
    const char* sprite;
    float width, height;
    eng::Vec2 position;
  };
  static const std::vector<Head>& Heads();

  eng::GameObject* collectedItem = nullptr;  // the flying icon's template (inactive)
  eng::GameObject* rewardItem = nullptr;     // a reward row's template (inactive)
  eng::GameObject* rewardGrid = nullptr;
  eng::ui::Sprite* characterSprite = nullptr;
  eng::ui::Sprite* background = nullptr;
  eng::ui::Sprite* body = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* thanksLabel = nullptr;
  eng::ui::Label* goodLabel = nullptr;
  eng::ui::Label* questName = nullptr;
  eng::GameObject* goodButton = nullptr;  // closes the window
  std::string dailyCharacter = "7";
  std::vector<LevelUpItem*> levelUps;
  std::map<int, int> reward;
  bool hideOtherWindow = false;

  // The queued show of the reward of quest QID (for a daily stage DAILYCS and the stage number):
  // the reward is kept in the save at once, and the routine the caller runs on the window registry
  // shows it once the way is clear.
  static eng::Routine waitToClosePrewiousRewardWindow(std::string qId, std::map<int, int> bonuses, bool dailycs);
  // The queued show of every reward the save keeps (at an island's start).
  static void QueueKeptRewards();

  using Window::Initialization;
  void Initialization(const std::string& qId, const std::map<int, int>& bonuses, bool dailycs, bool hideOthers);
  void SetCharackterSprite(const std::string& spriteName, float spriteWidth, float spriteHeigth, eng::Vec3 position);
  void Repos();
  void makeFly();
  void CloseWindow() override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  static eng::Routine ShowWhenClear(std::uint64_t token, std::string qId, std::map<int, int> bonuses, bool dailycs);
  void ClearRows();
  // The kept reward this showing pays (0 for a direct fill, as the crew flight makes).
  std::uint64_t keptToken_ = 0;
};

// Registers the quest windows' components (and the level-up row they list rewards with).
void RegisterQuestComponents();

}  // namespace sky
