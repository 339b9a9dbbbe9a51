#pragma once
// Hero: a named character the player owns (items 162 and 163), standing on the island as a walking
// unit. It strolls every 10 to 15 s, ignores taps, and registers itself with the player state: a
// hero created in the first 10 seconds of a scene is the scene's hero of its kind and, off friends'
// islands, joins the roster; one bought later joins the roster when it is put down. Hero 162 brings
// the senders of the daily quests and of the tap game when they are due (not on the treasure island).
#include <string>

#include "engine/routine.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class Hero : public Unit {
  SKY_COMPONENT(Hero)
 public:
  // Only a hero created this soon after the scene's load is the scene's hero of its kind.
  static constexpr double kSceneHeroSeconds = 10;
  static constexpr float kPrincessScale = 0.8f;

  eng::Handle<eng::Animator> animator;

  // ---- Unit: a tap and the timers do nothing ----
  void Clicked() override {}
  void Collect(bool) override {}
  void Go(int, int, const std::string&) override {}
  void Product(int, int) override {}
  void EndCycle() override {}
  void RefreshTime() override {}
  void AfterPurchase() override;

  // The template loads' answers: the senders placed beside this hero.
  void CreateSender(const std::string& sid);
  void CreateClickerSender(const std::string& sid);
  void TutorialClick();
  // Kept for the heroes' free list; nothing starts it.
  eng::Routine LoadFreeHeroes();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int SidNumber() const;
  eng::EventToken syncToken_ = 0;
};

// A sender of hero PARENT: the unit template SID placed on the hero's island with a 1 x 1 footprint
// at (hero x + its length + OFFSETX, hero y + its width), not from the shop, sorted by that cell's
// depth. Null (logged) without a template, a hero or an island.
eng::GameObject* PlaceBesideHero(eng::GameObject* parent, const std::string& sid, int offsetX);

}  // namespace sky
