#pragma once
// The zoo's cat: a wild creature fed through the drag hand like an invader. What it asks for follows
// the invader's level ranges; a feeding takes one of the item, pays the level's loot (an animal for
// the zoo) and the cat leaves. The spawn manager keeps the island's cats counted, so a caught one
// is replaced.
#include <map>
#include <string>

#include "engine/routine.h"
#include "minigames/invader.h"
#include "units/spawnable.h"
#include "units/unit.h"

namespace sky {

class ZooCat : public Unit, public ISpawnable {
  SKY_COMPONENT(ZooCat)

 public:
  static constexpr double kReportDelay = 0.5;
  static constexpr double kLeaveTime = 0.8;
  static constexpr int kLeaveParticle = 7;

  InvaderModel curModel;
  std::string needSid;  // what the last hand asked for; empty until a hand was shown

  bool IsZooCat() const override { return true; }
  void Clicked() override;

  // The hand reached the cat: it takes one of its feed and pays.
  virtual void Complete();
  // Pressed with too little feed.
  virtual void NotEnough();

  void CreateHand();
  void ShowLvlNotEnoughWindow();
  void TreasureDropView(const std::map<int, int>& drop);
  void GenerateTreasure();
  void DestroyObject();
  bool leaving() const { return leaving_; }

  // ---- ISpawnable ----
  void AddToSpawner() override;
  void Remove() override;
  int GetSid() override;
  void SpawnInit() override {}

  void Start() override;

 private:
  static int PlayerLevel();
  eng::Routine Leave();
  bool leaving_ = false;
};

}  // namespace sky
