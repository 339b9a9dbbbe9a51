#pragma once
// A HUD button that several features share. Each feature asks with a priority and the fields it
// wants changed; the button shows the wishes of the highest priority that is asking. A request
// keeps every field ever set and the button applies only the set ones, so a feature can send one
// field at a time and a higher priority inherits what it leaves empty.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/object.h"
#include "engine/templates.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class RewardButton : public eng::Component {
  SKY_COMPONENT(RewardButton)

 public:
  using Action = std::function<void()>;

  // One feature's wishes; an empty field leaves the button's setting as it is.
  struct request {
    std::optional<bool> enabled;
    std::string spriteName;
    Action click_method;
    Action onCommit_method;
    std::optional<bool> isShine;
    std::optional<bool> isTimerEnabled;
    std::string timerString;

    request() = default;
    request(std::optional<bool> enabled, const std::string& spriteName, Action click_method, Action onCommit_method,
            std::optional<bool> isShine, std::optional<bool> isTimerEnabled, const std::string& timerString);
    // Copies every argument that is not empty.
    void Set(std::optional<bool> enabled, const std::string& spriteName, Action click_method,
             Action onCommit_method, std::optional<bool> isShine, std::optional<bool> isTimerEnabled,
             const std::string& timerString);
  };

  eng::ui::Sprite* icon = nullptr;
  eng::ui::Label* timerLabel = nullptr;
  eng::ui::Label* rewardLabel = nullptr;
  eng::GameObject* shine = nullptr;

  std::map<int, request> RequestDict;
  // The priority and the request shown; (0, none) at creation and after the shown one is cleared.
  std::pair<int, const request*> CurState{0, nullptr};
  Action clickMethod;

  void AddRequest(int priority, std::optional<bool> enabled = std::nullopt, const std::string& spriteName = "",
                  Action click_method = {}, Action onCommit_method = {}, std::optional<bool> isShine = std::nullopt,
                  std::optional<bool> isTimerEnabled = std::nullopt, const std::string& timerString = "");
  void ClearRequest(int priority);
  void OnIconClick();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 private:
  // Throws std::logic_error("RequestDict is empty!") without requests; callers check first.
  void CommitBestRequest();
  void Install(const request& r);
};

}  // namespace sky
