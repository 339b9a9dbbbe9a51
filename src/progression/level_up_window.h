#pragma once
// The window of a new player level: the level reached, the rewards the stock already paid for it,
// the items that open at this level and, for a level with share rewards, the share panel that
// posts to the social network and pays them. It is built anew for every showing: hidden, it leaves
// the registry and destroys itself. Closing it starts the follow-ups of the level (the gem bank
// offer of bonus levels, the chest series at level 5, the pre-last offer, the daily quests).
#include <map>
#include <string>
#include <vector>

#include "progression/level_up_item.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class FireworkLauncher;

class LevelUpWindow : public Window {
  SKY_COMPONENT(LevelUpWindow)

 public:
  static constexpr const char* kTemplateName = "LevelUpWindow";
  static constexpr const char* kPicture = "BigSprites/LevelUpPic";
  static constexpr const char* kShowSound = "40_SoundsFX_Sound_7_SoundsFX_Sound_7";
  static constexpr const char* kTitleKey = "flash:1393581217883";
  static constexpr const char* kRewardsKey = "flash:1382952380000";
  static constexpr const char* kNewItemsKey = "flash:1393581153214";
  static constexpr const char* kOkKey = "flash:1382952380298";
  static constexpr const char* kShareKey = "flash:1524063665641";
  static constexpr const char* kShareMessageKey = "flash:1522338442643";
  static constexpr const char* kBonusTimeKey = "TimeWhenBonusLevelTake";
  // The share panel's OK sits left of the share button.
  static constexpr float kOkXWithShare = -133;
  // When the OK shows and when the close buttons answer, after opening.
  static constexpr double kOkShownAfter = 1.5, kCloseAnswersAfter = 1.8;
  // The depth the window's panel counts its order from.
  static constexpr int kPanelDepth = 300;

  // The scene's window, built from its template when none is cached; null without a registry.
  static LevelUpWindow* instance();

  std::map<int, int> extraBonuses;
  std::string spriteForLoad;
  // The items new at the level of the showing (id, "market"), in the configuration's order.
  std::vector<std::pair<int, std::string>> newItems;

  eng::ui::Label* levelLabel = nullptr;
  eng::ui::Label* levelTitleLabel = nullptr;
  eng::ui::Sprite* rewardGridBack = nullptr;
  eng::ui::Sprite* rewardGridBackDecor = nullptr;
  eng::ui::Label* rewardGridLabel = nullptr;
  eng::ui::Label* newItemsLabel = nullptr;
  eng::ui::Label* confirmButton = nullptr;
  eng::ui::Label* ShareBttnLabel = nullptr;
  eng::ui::Texture* personagesSprite = nullptr;
  eng::GameObject* levelUpItem = nullptr;
  eng::GameObject* newOpenItem = nullptr;
  eng::GameObject* roundCloseBttn = nullptr;
  eng::GameObject* closeBttn = nullptr;
  eng::GameObject* okBttn = nullptr;
  eng::GameObject* scroll = nullptr;
  eng::GameObject* rewardGrid = nullptr;
  eng::GameObject* ribbon = nullptr;
  eng::GameObject* firstOrder = nullptr;
  eng::GameObject* secondOrder = nullptr;
  eng::GameObject* personsSprite = nullptr;
  eng::GameObject* star = nullptr;
  eng::GameObject* particles = nullptr;
  eng::GameObject* darkBack = nullptr;
  eng::GameObject* fbBaitPanel = nullptr;
  eng::GameObject* fbBaitBttn = nullptr;
  eng::GameObject* ShareRewardGrid = nullptr;

  // BONUSES were paid for the new level; SHAREBONUSES are paid by a share. Nothing while shown.
  void Initialization(const std::map<int, int>& bonuses, const std::map<int, int>& shareBonuses);
  using Window::Initialization;
  void CloseWindow() override;
  void OnShareBttnCkick();
  void ShowTipIfPressed(eng::GameObject* item, const std::string& sid);
  void ResetSpecEffect();
  eng::Routine SpecEffect();
  void ResetGrid();
  void UnloadSprite();
  // The items of "storage" that open at LEVEL, as (id, "market"), in the configuration's order.
  static std::vector<std::pair<int, std::string>> NewItemsAt(int level);
  // Whether a new item of this "market" gets an icon.
  static bool MarketShowsIcon(std::string_view market);
  FireworkLauncher* launcher() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::GameObject* AddReward(eng::GameObject* under, int sid, int count, float scale);
  void SwitchCloseButtons(bool on);
  void LayOutNewItems(std::size_t n);
  bool closing_ = false;
};

}  // namespace sky
