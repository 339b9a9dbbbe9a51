#pragma once
// Changeable: a unit built through one or more construction levels that, once complete, shows one
// of its forms ("storage"[sid]."form"). The first form opens with the construction, every other is
// opened once by paying its materials. With a product bonus every form runs a timer whose end puts
// a bonus bubble with a rolled treasure over the unit; collecting it starts the timer again.
//
// The flag text (first formulaId entry, six characters): character i is "1" when form i is open,
// the last one is "1" while the product timer runs.
#include <boost/json/fwd.hpp>

#include <string>
#include <vector>

#include "units/unit.h"

namespace sky {

class Changeable : public Unit {
  SKY_COMPONENT(Changeable)
 public:
  static constexpr const char* kNewFlags = "000000";
  static constexpr std::size_t kFlagCount = 6;

  bool productBonus = false;       // set on the template
  std::vector<std::string> stage;  // pictures by unit level: construction levels, then the forms
  float constructTime = 0;
  float productTime = 0;
  int startTime = 0;
  int finishTime = 0;
  std::string treasure;  // the last rolled product

  // ---- Unit ----
  void Clicked() override;
  void OpenWindow() override;
  Window* GetWindow() override;
  void Action(const std::string& paramsString) override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Construct() override;
  void EndCycle() override;

  void StartWorkOnAllUnitsLoad();
  void OpenView(int level);
  // Shows form LEVEL (a row of the window, the fair).
  virtual void ChangeView(int level);
  // Restarts the product of the shown form after a collect.
  void ChangeView();
  void Product();

  // The flag text, always kFlagCount characters.
  std::string& Flags();
  // Whether form I is open.
  bool FormOpen(int i);
  // "form"."req" and "form"."obj" of the kind (null when absent), and the number of forms.
  const boost::json::value* FormReq() const;
  const boost::json::value* FormObj() const;
  int FormCount() const;
  // Whether form I is listed: its "u" names an update released on "Android".
  bool FormListed(int i) const;
  // The picture of the unit at INDEX; an index outside the pictures is logged and shows the first.
  void ShowStage(int index);

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  // Level, timers and flags from the saved record: an empty or "0" flag text is a new one, flags
  // of another shape are read as far as they go, a level without a picture falls back.
  virtual void ReadSavedRecord();
  // The first frame's last step on a friend's island (no timer runs there).
  virtual void RestoreOnFriendsIsland();
  // openProductLevel = the construction levels, maxLevel = the last of their keys.
  void ReadLevels();
  void SwitchCollidersOn();
  int FormTime(int form) const;
  void SetLastFlag(char c);

 private:
  eng::EventToken syncToken_ = 0, loadToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
