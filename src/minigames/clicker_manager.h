#pragma once
// The tap game of the island scenes: the clickers of the data asset, the player's record of each
// ("Clicker" of "User", read at the first use in a scene, where a day that has passed starts
// again), the choice of a clicker and its windows, and what the save and the help window ask.
#include <boost/json/fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "minigames/clicker_data.h"

namespace sky {

class NewClicker;
class NewKeks;

class ClickerManager : public eng::Component {
  SKY_COMPONENT(ClickerManager)

 public:
  static constexpr const char* kShopName = "flash:1484748164593";
  static constexpr const char* kCurrencyName = "storage:2245:title";
  static constexpr double kOpenDelay = 0.1;

  // The scene's manager, its asset and the player's record loaded at the first find; null in a
  // scene without one.
  static ClickerManager* instance();

  std::map<int, eng::Handle<NewClicker>> clickers;
  ClickerDataAsset clickerData;
  ClickerSOData curClickerData;  // the last chosen; an empty record before the first choice
  ClickerSaveData clickerSaveData;
  // The keks templates of the scene (template paths), one per clicker, matched by their sid.
  std::vector<std::string> keksS;
  // Raised after a clicker's record has been stored.
  static eng::Event<>& OnClickerSave();

  // The record as "Clicker" of "User" stores it.
  std::optional<boost::json::value> GetSaveData() const;
  // Item ids (decimal) of the current clicker's currency and of its top prize ("" when none).
  std::string GetCurrentClickerValute() const;
  std::string GetCurrentClickerTopGolden() const;

  void OpenClickerSwitchWindow();
  bool ChoiseClickerBySid(int sid);
  void OpenClickerWindow();
  bool CanPlayClickerBySid(int sid) const;
  const ClickerSOData* GetClickerBySid(int sid) const;
  NewKeks* GetKeksBySid(int sid);
  void OpenShop();
  void AddConcreteClickerSaveData(const ClickerConcreteSaveData& record);
  std::string GetTopAvalibleClickerIcon() const;
  std::string GetTopClickerSpriteName() const;
  int GetCurrentClickerSid(int sid) const;
  int GetTimeByLevel(int level) const;
  int GetClicksByLevel(int level) const;
  std::string GetRewardByLevel(int level) const;

  void LoadData();
  // The record from the loaded "User"; the daily reset against the server clock.
  void LoadSaveData();
  // The same from MEMBER ("Clicker"; null when the save has none) at server time NOW.
  void LoadSaveData(const boost::json::value* member, std::int64_t now);

  void VisitFields(eng::FieldVisitor& v) override;

 private:
  bool CurrentInAsset() const;
  std::vector<eng::Handle<eng::GameObject>> keksTemplates_;  // made from keksS at the first look-up
  bool keksMade_ = false;
};

// The component types of the tap game, for the templates and scenes that use them.
void RegisterMinigameComponents();

}  // namespace sky
