#pragma once
// Put on a pressable list item: pressing it shows the item's tooltip (or a friend's name in photo
// mode, or the lock tip of a plant or recipe item).
#include <string>

#include "engine/object.h"
#include "engine/templates.h"
#include "engine/ui/events.h"

namespace sky {

class ClickTipOnCollider : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(ClickTipOnCollider)
 public:
  int sid = 0;
  std::string message;
  eng::Handle<eng::GameObject> window;
  bool needDescription = false;
  bool widely = false;
  bool isPhoto = false;
  bool isLock = false;

  int CharSizeTall() const { return charSizeTall_; }
  void setCharSizeTall(int n) { charSizeTall_ = n; }

  void Initialization(eng::GameObject* callWindow, int sid, bool needDescription, bool widely);
  void InitializationPhoto(eng::GameObject* callWindow, const std::string& message);

  void OnPress(bool pressed) override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void ItemTip();
  // The lock tip of the nearest plant or recipe item above the component.
  void LockTip(bool pressed);
  int charSizeTall_ = 12;
};

}  // namespace sky
