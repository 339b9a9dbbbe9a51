#pragma once
// The character that offers the tap game (unit 2251). It strolls beside the hero, wears a quest
// mark with the icon of a clicker still playable today, opens the choice of a clicker on a tap and
// announces the game once per installation.
#include <string>

#include "engine/routine.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class ClickerSender : public Unit {
  SKY_COMPONENT(ClickerSender)
 public:
  static constexpr const char* kShownKey = "winShow";
  static constexpr const char* kShown = "shown";
  static constexpr const char* kTitle = "flash:1382952379893";
  static constexpr const char* kMessage = "flash:1484651309864";
  static constexpr double kMessageDelay = 3;
  static constexpr double kWindowCheck = 0.5;

  eng::Handle<eng::Animator> animator;
  eng::Handle<eng::GameObject> material;  // the quest mark, when shown
  int clickerMaxLevel = 0;

  void Clicked() override;
  void OpenWindow() override;
  // The first tap game's window ("ClickerWindow"), made on the first call; callers only ask for
  // it and never show it.
  Window* GetWindow() override;
  // Moves the camera to the character.
  void OnHelp(const OnHelpParameter* param) override;
  void Collect(bool) override {}
  void Go(int, int, const std::string&) override {}
  void EndCycle() override {}
  void AfterPurchase() override {}

  bool CanPlay() const;
  void CreateQuestMark();
  void UpdateQuestMark();
  void DestroyMark();

  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine OpenClickerMessage();
  eng::EventToken saveToken_ = 0;
};

}  // namespace sky
