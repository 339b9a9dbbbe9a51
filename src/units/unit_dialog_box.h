#pragma once
// Speech boxes over units: UnitDialogBox (on the unit) shows a text in a UnitTipWindow for 5 s
// while following a point of the unit, then lets the tip fade; TalkDialogManager (one in the scene)
// makes the tips from the boxes' templates, keeps them over their units on screen and removes
// them when their boxes are done.
#include <functional>
#include <map>
#include <string>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/templates.h"
#include "ui/lithe_window.h"

namespace sky {

class UnitTipWindow : public LitheWindow {
  SKY_COMPONENT(UnitTipWindow)
 public:
  static constexpr float kFadeSeconds = 0.5f;
  bool hasTweens = true;  // the fade and the growth of the template; without them the tip goes at once
  // Fades the tip out while it grows to 1.3, then destroys it.
  virtual void StartKill();
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  bool killing_ = false;
};

class UnitDialogBox : public eng::Component {
  SKY_COMPONENT(UnitDialogBox)
 public:
  static constexpr double kShowSeconds = 5;
  eng::Handle<eng::GameObject> DialogSpawn;  // the point the box follows (the unit when unset)
  std::string DialogTemplate;                // resource path of the tip's template
  std::function<void(UnitDialogBox*)> released;
  std::function<void(UnitDialogBox*, eng::Vec3)> position;
  bool IsInited = false;
  eng::Handle<UnitTipWindow> tipWnd;

  // Shows TEXT in the tip on OBJ for 5 s.
  virtual void Initialize(eng::GameObject* obj, const std::string& text);
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine update();
  void destroyHandle();
  eng::Vec3 SpawnPosition() const;
  eng::EventToken destroyToken_ = 0;
};

class TalkDialogManager : public eng::Component {
  SKY_COMPONENT(TalkDialogManager)
 public:
  static inline TalkDialogManager* Instance = nullptr;
  // A box's identity -> the tip shown for it.
  std::map<const UnitDialogBox*, eng::Handle<eng::GameObject>> table;

  void ShowDialog(const std::string& message, UnitDialogBox* dialog);
  // Moves the box's tip to the screen place of the world position POS.
  void position(UnitDialogBox* dialog, eng::Vec3 pos);
  // Removes the box's tip.
  void release(UnitDialogBox* dialog);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace sky
