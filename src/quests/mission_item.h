#pragma once
// MissionItem: one mission of a quest as a row of the quest window: its icon, title and progress
// ("have/need"), the done and in-progress marks, the help button and the gem skip. The row reads
// its mission from the configuration and its count from the open quests once, when it is filled;
// it writes only when the player pays the skip. TargetMissionItem is the target quest window's
// variant, with a number and a width of its own.
#include <boost/json/value.hpp>

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/templates.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class Unit;

class MissionItem : public eng::Component {
  SKY_COMPONENT(MissionItem)

 public:
  static constexpr const char* kSkipSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  static constexpr const char* kHelpKey = "flash:1382952380254";
  static constexpr const char* kSkipKey = "flash:1700000043001";
  static constexpr float kIconSize = 85;
  // A skip writes this count; the next completion check marks the mission done.
  static constexpr int kSkipCount = 99999;

  eng::GameObject* buttonSkip = nullptr;
  eng::ui::Label* buttonSkipLabel = nullptr;
  eng::ui::Label* buttonSkipPrice = nullptr;
  eng::GameObject* buttonHelp = nullptr;
  eng::ui::Label* buttonHelpLabel = nullptr;
  eng::ui::Sprite* backSprite = nullptr;
  eng::ui::Label* itemNeedHave = nullptr;
  eng::ui::Label* description = nullptr;
  eng::ui::Sprite* sprite = nullptr;
  bool isMaterial = false;
  std::vector<int> tweenUnitSid;
  int questId = 0;
  int missionId = 0;
  int skip = 0;
  eng::GameObject* inProgress = nullptr;
  eng::GameObject* complete = nullptr;
  int need = 0;
  int have = 0;
  int find = 0;
  boost::json::value data;
  bool collect = false;

  // Fills the row for mission MID + 1 of quest QID.
  void Init(int qId, int mId);
  // Shows the row done with the current count.
  void UpdateMissionItem();
  // The skip button: the mission finished at once for gems (the bank when they are short).
  void Skip();
  // The help button: leads the player to where the mission advances.
  virtual void Help();
  // The picture of MISSION (a mission record of the configuration) on SPRITE, fitted into BOX x BOX:
  // what its first target is or yields, its first map unit, or a fixed picture of its event. The
  // rows keep the zone's own picture for zone 3146 (OWNZONEPICTURE). False when nothing was found.
  static bool ShowMissionPicture(const boost::json::value& mission, eng::ui::Sprite& sprite, float box,
                                 bool ownZonePicture);
  // The first open map resource of any of SIDS, drawn above the others for a while; null for none.
  static Unit* FirstOpenResource(const std::vector<int>& sids);
  // The one-button notice that nothing on this island makes item SID yet.
  static void ShowNothingMakesIt(const std::string& sid);
  // A unit search over SIDS for MISITEM's mission; nothing calls it.
  static void GoToObjectStatic(const std::vector<int>& sids, MissionItem* misItem);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 private:
  // The count the quest engine holds for this mission (0 when the quest is not open).
  int SavedCount() const;
  void ShowProgress(bool done);
  void PickIcon();
};

class TargetMissionItem : public MissionItem {
  SKY_COMPONENT(TargetMissionItem)

 public:
  eng::ui::Sprite* DecorSprite = nullptr;
  eng::ui::Label* Number = nullptr;

  // The background VALUE wide, the decoration 20 narrower.
  void SetWidth(int value);
  // Closes the target quest window first.
  void Help() override;

  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
