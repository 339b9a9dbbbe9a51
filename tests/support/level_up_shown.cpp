/*
 * Sets up a window registry for a scene and turns the level-up window's two icon grids into plain
 * maps that a test can compare. Both grids go through iconCounts, so rewards and share are read by
 * the same rules.
 */
#include "support/level_up_shown.h"

#include <string>

#include "engine/json.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "progression/level_up_window.h"
#include "ui/window_manager.h"

namespace sky {
void RegisterWindowComponents();
}

namespace sky::test {

void AddWindowRegistry() {
  RegisterWindowComponents();
  auto* root = eng::ui::Root::Create();
  auto* go = eng::GameObject::Create("WindowManager");
  // Inactive while the component is added, so that rootToParent is set before the registry becomes
  // active.
  go->SetActive(false);
  auto* wm = go->AddComponent<WindowManager>();
  wm->rootToParent = root->gameObject();
  go->SetActive(true);
}

namespace {

// Hidden children are skipped. A missing label or text that is no number counts as 0, and of two
// icons with the same sid the later one wins.
std::map<int, int> iconCounts(eng::GameObject* grid) {
  std::map<int, int> out;
  if (!grid) return out;
  for (eng::GameObject* child : grid->children()) {
    auto* item = child->GetComponent<LevelUpItem>();
    if (!item || !child->activeSelf()) continue;
    const std::string text = item->titleLabel ? item->titleLabel->text() : "";
    out[int(eng::json::parseInt64(item->sid).value_or(0))] = int(eng::json::parseInt64(text).value_or(0));
  }
  return out;
}

}  // namespace

ShownLevelUp ShownLevelUpWindow() {
  ShownLevelUp s;
  LevelUpWindow* w = LevelUpWindow::instance();
  if (!w) return s;
  s.shown = w->isShown();
  s.rewards = iconCounts(w->rewardGrid);
  s.share = iconCounts(w->ShareRewardGrid);
  return s;
}

}  // namespace sky::test
