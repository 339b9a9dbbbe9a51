#pragma once
// What the event buildings filled alone (HFloors, SingleFloors) share: the event window read from
// "tstartAndroid"/"tendAndroid" (open through the end second), the top panel's event button claimed
// while active, the save of a new building once it is put down, the removal after the end (never
// while the player holds it lifted), the quest mark, and the tap (a friend's island, a closed zone,
// else the kind's window). No server: the progress lives in the unit's record.
#include <boost/json/fwd.hpp>

#include <map>
#include <string>

#include "engine/routine.h"
#include "units/spawnable.h"
#include "units/unit.h"

namespace sky {

class TimedEventBuilding : public Unit, public ISpawnable {
 public:
  const boost::json::value* data = nullptr;  // "storage".<sid>
  int startEventTime = 0;
  int endEventTime = 0;
  eng::Handle<eng::GameObject> material;  // the quest mark, when one was made
  bool isTimer = true;                    // false: a permanent building ("isTimer" present and not "1")

  // Whether the building can be opened now; also the event button's visibility test.
  bool IsActive() const;
  void GetEventEndTime();
  // Opens the kind's window when that is allowed.
  virtual void ShowWindow() = 0;
  // The event button's click: the help's camera glide, then the tap.
  void ClickToUnit();
  // Removes the building from the island and the save, its cells freed first.
  void DestroyThisUnit();
  void CreateQuestMark();
  // Rolls the loot table "bonus", adds the whole roll to the stock and returns it.
  std::map<int, int> GetKickTreasure();

  // ---- Unit ----
  void Clicked() override;
  void OnHelp(const OnHelpParameter* param) override;

  // ---- ISpawnable: spawners register and count it; it never registers itself ----
  void AddToSpawner() override;
  void Remove() override;
  int GetSid() override;
  void SpawnInit() override {}
  std::string GetSid() const override { return sid; }

 protected:
  // Whether the kind counts as done (no longer active whatever the clock says).
  virtual bool IsComplete() const = 0;
  // Start's shared opening: the entry, name and type, capacity and level of the record, the timer
  // flag and the event window.
  void ReadEntry();
  // The record's list, or a new one of COUNT "0"s; true when the list is new.
  bool TakeFormulaList(int count);
  // Claims the event button while active and timed.
  void ClaimEventButton();
  // A new building: saved once it is put down, after claiming the button.
  eng::Routine DelaySave();
  // A timed building: removed once the event window has closed and it is not held lifted.
  eng::Routine Tick();
  bool HeldLifted() const;
};

}  // namespace sky
