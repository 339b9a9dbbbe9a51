#pragma once
// The first expedition's tip: on the mission house, a finger in the expedition window from the
// hero cards towards the stands. It only shows, and goes for good at the first press of a card,
// once the quest "36" is finished, or when the window opens on a busy house ("InstTutPass").
#include <string>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class InstanceHero;
class InstanceWindow;
class Window;

class InstanceTutorial : public eng::Component {
  SKY_COMPONENT(InstanceTutorial)
 public:
  static constexpr const char* kPassKey = "InstTutPass";
  static constexpr const char* kTutorialQuest = "36";

  std::string Key;  // set on the template; not read
  eng::Handle<eng::GameObject> tip;

  static bool Passed();
  void pressHandler(bool press);
  void handle();
  void CheckDisableTip();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

 private:
  Window* window() const;
  eng::Handle<InstanceWindow> window_;  // the window subscribed to
  void Pass();
  void UnsubscribeCards();
  eng::EventToken handleToken_ = 0;
  eng::EventToken checkToken_ = 0;
  std::vector<std::pair<eng::Handle<InstanceHero>, eng::EventToken>> cardTokens_;
};

}  // namespace sky
