#pragma once
// What the windows need of subsystems that come later (the top panel, the wait window, stock,
// production, units, the bank, the store page). A hook left empty makes its call do nothing.
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace eng {
class GameObject;
}

namespace sky {

struct WindowHooks {
  // TopPanel.KostulUpdate: re-checks the event icon of the top panel.
  std::function<void()> kostulUpdate;
  // Whether the production window's upgrade button shines (its particles object is active).
  std::function<bool()> productionUpgradeShining;
  // Stock.fantasyStorehouses count, Stock.ShowStorehouseInShop, Stock.OpenStorehouseToUpgrade.
  std::function<int()> storehouseCount;
  std::function<void()> showStorehouseInShop;
  std::function<void()> openStorehouseToUpgrade;
  // Single.GetReward on a one-time construction unit.
  std::function<void(eng::GameObject* tower)> getRewardFromSingle;
  // ProductFieldWindow.Upgrade or ProductionWindow.Upgrade on the window object given.
  std::function<void(eng::GameObject* window)> upgradeUnitWindow;
  // BankWindowSpecial: activate, OpenBank("Coins"), camera off.
  std::function<void()> openBankWindowSpecial;
  // Opens the game's store page in the system's browser.
  std::function<void()> openMarket;
  // The sprite of the current tap game's currency and top golden item, as item ids.
  std::function<std::string()> clickerCurrencySid;
  std::function<std::string()> clickerTopGoldenSid;

  // The help card of a feature ("farmContestHelp", "BFloorsHelp", "singleFloorsHelp", "FreebieHelp",
  // "Rush"): three picture names and three text keys; none when the feature (or the picked unit of
  // its kind) is not there.
  struct HelpCard {
    std::array<std::string, 3> pictures;
    std::array<std::string, 3> textKeys;
  };
  std::function<std::optional<HelpCard>(const std::string& helpType)> featureHelp;

  static WindowHooks& get();
};

}  // namespace sky
