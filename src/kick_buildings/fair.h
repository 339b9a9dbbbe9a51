#pragma once
// The fair: built in construction levels through the shared construction cycle, then it holds one
// fair at a time. The owner opens a fair of one of its forms for materials ("open"); friends kick
// it until it has its form's kicks (the owner may buy the missing ones, "boost"), and finishing it
// ("storage") pays the form's treasure and makes the fair idle again. Its level runs 0 ... N - 1
// while it is built (N construction levels), N when idle, and N + k while a fair of form k - 1
// runs (k, counted from 1, is the view number the game server knows). The kicks of the running
// fair are one count in capacity; wherever the server's count is read, the larger one is kept.
#include <boost/json/fwd.hpp>

#include <map>
#include <optional>
#include <string>

#include "core/web_request_post.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "trade/server_messages.h"
#include "units/construction_cycle.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

struct SimpleArgs;

class Fair : public Unit {
  SKY_COMPONENT(Fair)
 public:
  static constexpr const char* kNotReadyTitleKey = "flash:1382952380330";
  static constexpr const char* kNotReadyMessageKey = "flash:1409298573436";
  static constexpr const char* kFilledTitleKey = "flash:1382952379744";
  static constexpr const char* kFilledMessageKey = "flash:1449507491437";
  static constexpr const char* kStage = "Stage";
  static constexpr const char* kKnockWindowName = "KnockWindow";
  // The game's own friend, whose island has no fair to kick.
  static constexpr const char* kBuiltInFriend = "1";

  eng::Handle<eng::Animator> animator;
  ConstructionCycle cycle{this, {0, true, false, false}};
  RequestFields lastRequest;  // the last message sent, as sent

  int constructTime() const { return cycle.constructTime; }
  int startTime() const { return cycle.startTime; }
  int finishTime() const { return cycle.finishTime; }

  // N: the construction levels ("devel"."obj" entries); F: the forms ("form"."req" entries).
  int ConstructionLevels() const;
  int FormCount() const;
  // "form"."req"[J], or null past the forms.
  const boost::json::value* Form(int j) const;
  // "form"."obj"[J]: the materials that open form J (item id -> count); empty past the forms.
  std::map<int, int> FormMaterials(int j) const;
  // The running form (unitLevel - N - 1); meaningful while a fair runs.
  int RunningForm() const { return unitLevel - ConstructionLevels() - 1; }
  // The kicks that complete a fair of form J ("c"); 0 past the forms.
  int NeedKicks(int j) const;
  // The fair's record of the game server: the friend's on a friend's island, else the player's own
  // as last read back; null when there is none.
  const boost::json::value* ServerRecord() const;
  // The server's kick count of that record; none when it has no "kicks".
  std::optional<int> ServerKicks() const;
  std::string PlacementId() const;

  // Opens a fair of form LEVEL (from 0) once "open" was accepted; a negative LEVEL re-announces the
  // running fair (at every load of the owner's island) and takes nothing.
  void OpenFair(int level);
  // Pays the running fair's treasure and makes the fair idle; run once "storage" was accepted.
  void FinishFair();
  void createNotReadyWindow();
  void createFilledWindow();
  void HoldWindow_CloseSimpleEvent(eng::GameObject* sender, const SimpleArgs& e);
  void StartWorkOnAllUnitsLoad();
  // Whether an opening is between its start and its completion.
  bool opening() const { return opening_; }

  // ---- Unit ----
  void Clicked() override;
  void OpenWindow() override;
  Window* GetWindow() override;
  void OnHelp(const OnHelpParameter* param) override;
  void GuestClicked() override;
  void Action(const std::string& paramsString) override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Construct() override;
  void EndCycle() override;
  void RefreshTime() override;
  void AfterPurchase() override;

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void RestoreOnFriendsIsland();
  void SetStage();
  void OpenFairWindow();
  void OpenProgressWindow();
  // The end of an opening: a new fair (LEVEL >= 0) takes its materials and runs.
  void OpenFairComplete(int level);
  void EndOpening();
  // At a read-back: the opening, purchase and finish whose answer never came, applied or forgotten.
  void SettleAwaited();
  eng::EventToken syncToken_ = 0;
  eng::EventToken loadToken_ = 0;
  eng::EventToken readBackToken_ = 0;
  bool started_ = false;
  bool opening_ = false;
};

}  // namespace sky
