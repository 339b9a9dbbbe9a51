#pragma once
// QuestTipsFactory: the hints of the first quests after the tutorial and, later, the short arrows
// on the HUD quest strip. The hints root makes one per island scene of the player's own. At first
// quests "2", "4", "31", "14", "15" and "103" each get a hint set (an arrow over the quest's unit,
// the camera's flight to it, a finger, and but for "103" the quest tip window); the first other
// quest to join the strip while "103" is not open turns the factory to the strip arrows for good.
#include <map>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace sky {

class TipController;
class TipsController;
class TopPanel;
class Unit;
struct MissionEventArgs;
struct QuestEventArgs;

// The texts of the quest tip windows.
class QuestTextDecoder {
 public:
  // The localised text of QUESTID's tip; empty for any other quest. A failing lookup is logged.
  static std::string GetTipText(const std::string& questId);
};

class QuestTipsFactory {
 public:
  // Raised as quest "15" joins the strip, before (and whether or not) its hint is built.
  static eng::Event<>& TutorialQuestsComplete();

  explicit QuestTipsFactory(TipsController* root);
  ~QuestTipsFactory();
  QuestTipsFactory(const QuestTipsFactory&) = delete;
  QuestTipsFactory& operator=(const QuestTipsFactory&) = delete;

  void HandleTutorial(TopPanel* sender, const QuestEventArgs& args);
  void NewArrow(TopPanel* sender, const QuestEventArgs& args);
  void ProgArrow(TopPanel* sender, const MissionEventArgs& args);
  // The completed quest's hint set goes (controllers already gone are skipped).
  void UnHandle(const QuestEventArgs& args);

  bool arrowMode() const { return arrowMode_; }
  // The live hint set of QUESTID (the quest tip controller first, then arrow, camera, finger).
  const std::vector<eng::Handle<TipController>>* tipsOf(const std::string& questId) const;

  // The item id of the unit QUESTID's first mission is played on ("quests" -> id -> "missions" ->
  // "1" -> "map"[0]), and the unit the help finds for it; none without either.
  static std::string MapSid(const std::string& questId);
  static Unit* findUnit(const std::string& questId);

 private:
  eng::Routine handle(QuestEventArgs args);
  eng::Routine wait4Wnd();
  void retrieveQuestWindow(const std::string& questId);
  Unit* hintUnit(const std::string& questId) const;
  void createHandle(const std::string& questId, Unit* unit);
  void switchToArrows(TopPanel* panel, const QuestEventArgs& args);
  void createQuestItemArrow(eng::GameObject* item, const std::string& textKey);

  TipsController* tipController_;
  std::map<std::string, std::vector<eng::Handle<TipController>>> tips_;
  eng::Handle<TopPanel> panel_;
  eng::EventToken addToken_ = 0, missionToken_ = 0;
  bool arrowMode_ = false;
};

}  // namespace sky
