#pragma once
// The timed features' announcement window: the days left, counting down once a second on the
// server clock, the announced item's title, up to three pictures with their texts from its
// "help", and a go button that closes the window and leads on to the feature.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class EventMessageWindow : public Window {
  SKY_COMPONENT(EventMessageWindow)

 public:
  static constexpr const char* kTemplateName = "EventMessageWindow";
  static constexpr const char* kLeftKey = "flash:1393581955601";
  static constexpr const char* kGoKey = "flash:1382952380242";

  // The registry's window (made hidden on first use); none without a registry.
  static EventMessageWindow* instance();

  eng::ui::Label* leftTimeLabel = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* leftLabel = nullptr;
  eng::ui::Label* goLabel = nullptr;
  // Seconds left.
  std::int32_t leftTime = 0;
  // The announced item's id, a key of "storage".
  std::string sid;
  // The width the slots' pictures are brought to.
  float SPRITE_SIZE = 160;
  std::vector<eng::ui::Sprite*> clickTip;
  std::vector<eng::ui::Label*> itemLablels;
  std::function<void()> clickMethod;
  eng::GameObject* goButton = nullptr;

  // Fills and starts the window for item SID ending at END_TIME (server seconds); the caller
  // activates it first.
  void Initialization(const std::string& sid, std::int64_t endTime, std::function<void()> clickMethod);
  void ClickButtonGo();

  // The tap on an event's HUD button: the first tap after each game update opens the announcement
  // of SID ending at END_TIME (its go button runs GO); later taps run GO at once. The update seen is
  // kept under "eventBttnClick", shared by every event button.
  static void AnnounceOncePerUpdate(const std::string& sid, std::int64_t endTime, std::function<void()> go);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine Check();
};

}  // namespace sky
