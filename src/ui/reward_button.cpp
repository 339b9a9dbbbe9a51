/*
 * Arbitrates one button between features through a map of requests ordered by priority. AddRequest
 * merges new wishes into the feature's entry, and CommitBestRequest installs the highest entry and
 * then runs its commit action. CurState remembers which entry is shown and points into the map,
 * which is sound because std::map keeps its elements in place until they are erased. ClearRequest
 * therefore resets CurState when it erases the shown entry.
 */
#include "ui/reward_button.h"

#include <stdexcept>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "ui/window.h"

namespace sky {

RewardButton::request::request(std::optional<bool> enabled_, const std::string& spriteName_, Action click,
                               Action onCommit, std::optional<bool> isShine_, std::optional<bool> isTimerEnabled_,
                               const std::string& timerString_) {
  Set(enabled_, spriteName_, std::move(click), std::move(onCommit), isShine_, isTimerEnabled_, timerString_);
}

// Empty arguments mean "no change", so a field once set cannot be emptied here; the whole request
// has to go through ClearRequest. A false in an optional counts as set.
void RewardButton::request::Set(std::optional<bool> enabled_, const std::string& spriteName_, Action click,
                                Action onCommit, std::optional<bool> isShine_, std::optional<bool> isTimerEnabled_,
                                const std::string& timerString_) {
  if (enabled_) enabled = enabled_;
  if (!spriteName_.empty()) spriteName = spriteName_;
  if (click) click_method = std::move(click);
  if (onCommit) onCommit_method = std::move(onCommit);
  if (isShine_) isShine = isShine_;
  if (isTimerEnabled_) isTimerEnabled = isTimerEnabled_;
  if (!timerString_.empty()) timerString = timerString_;
}

void RewardButton::VisitFields(eng::FieldVisitor& v) {
  v.Field("icon", icon);
  v.Field("timerLabel", timerLabel);
  v.Field("rewardLabel", rewardLabel);
  v.Field("shine", shine);
}

void RewardButton::Start() {
  if (rewardLabel) rewardLabel->setText(window_services::Text("flash:1414160740806"));
}

void RewardButton::AddRequest(int priority, std::optional<bool> enabled, const std::string& spriteName,
                              Action click_method, Action onCommit_method, std::optional<bool> isShine,
                              std::optional<bool> isTimerEnabled, const std::string& timerString) {
  auto it = RequestDict.find(priority);
  if (it != RequestDict.end())
    it->second.Set(enabled, spriteName, std::move(click_method), std::move(onCommit_method), isShine, isTimerEnabled,
                   timerString);
  else
    RequestDict.emplace(priority, request(enabled, spriteName, std::move(click_method), std::move(onCommit_method),
                                          isShine, isTimerEnabled, timerString));
  // Equal priority counts too, so a change to the shown request appears at once. With 5 shown, a
  // request at 3 is just stored and waits until 5 is cleared.
  if (priority >= CurState.first) CommitBestRequest();
}

void RewardButton::ClearRequest(int priority) {
  auto it = RequestDict.find(priority);
  if (it == RequestDict.end()) return;
  RequestDict.erase(it);
  // Install applies set fields and undoes nothing, so whatever the cleared request set stays on
  // the button until another request sets that field.
  if (priority == CurState.first) {
    CurState = {0, nullptr};
    if (!RequestDict.empty()) CommitBestRequest();
  }
}

void RewardButton::CommitBestRequest() {
  if (RequestDict.empty()) throw std::logic_error("RequestDict is empty!");
  auto best = std::prev(RequestDict.end());
  // Set before the commit action runs, so that an AddRequest made inside it compares against the
  // new priority.
  CurState = {best->first, &best->second};
  Install(best->second);
  // Copied: the commit action may change the requests.
  if (Action commit = best->second.onCommit_method) commit();
}

void RewardButton::Install(const request& r) {
  if (r.enabled) gameObject()->SetActive(*r.enabled);
  if (!r.spriteName.empty() && icon) {
    icon->setSpriteName(r.spriteName);
    if (auto* b = icon->GetComponent<eng::ui::Button>()) b->normalSprite = r.spriteName;
  }
  if (r.click_method) {
    clickMethod = r.click_method;
    if (auto* b = GetComponent<eng::ui::Button>()) {
      // Each install of a click action comes through here; clearing first keeps one click from
      // running it several times.
      b->onClick.Clear();
      b->onClick.Add([this] { OnIconClick(); });
    }
  }
  if (r.isShine) {
    if (shine) shine->SetActive(*r.isShine);
    if (rewardLabel) rewardLabel->gameObject()->SetActive(*r.isShine);
  }
  if (r.isTimerEnabled && timerLabel) timerLabel->gameObject()->SetActive(*r.isTimerEnabled);
  if (!r.timerString.empty() && timerLabel) timerLabel->setText(r.timerString);
}

void RewardButton::OnIconClick() {
  // Copied because the action may add a request that replaces clickMethod while it runs.
  if (Action a = clickMethod) a();
}

}  // namespace sky
