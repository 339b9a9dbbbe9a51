#include "ui/load_game_tips_controller.h"

#include <algorithm>
#include <random>

#include "core/lang.h"
#include "engine/log.h"
#include "engine/ui/label.h"

namespace sky {
namespace {

std::size_t uniformIndex(std::size_t count) {
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<std::size_t>(0, count - 1)(engine);
}

}  // namespace

std::function<std::size_t(std::size_t)>& LoadGameTipsController::randomIndex() {
  static std::function<std::size_t(std::size_t)> pick = uniformIndex;
  return pick;
}

void LoadGameTipsController::VisitFields(eng::FieldVisitor& v) {
  v.Field("tips", tips);
  v.Field("lastTip", lastTip);
  v.Field("time", time);
  v.Field("tipsLabel", tipsLabel);
}

void LoadGameTipsController::Start() { StartCoroutine(TipsShow(), "TipsShow"); }

// One routine for the whole life of the component: each pass is what a fresh routine would do.
eng::Routine LoadGameTipsController::TipsShow() {
  for (;;) {
    while (!Lang::IsReady()) co_await eng::NextFrame();
    // With no key other than lastTip there is nothing to show; picking again would never end.
    if (std::none_of(tips.begin(), tips.end(), [this](const std::string& k) { return k != lastTip; })) {
      eng::log::warning("LoadGameTipsController: no tip to show");
      co_return;
    }
    const auto& pick = randomIndex();
    const std::size_t index = std::min(pick ? pick(tips.size()) : uniformIndex(tips.size()), tips.size() - 1);
    const std::string key = tips[index];
    if (key == lastTip) continue;
    shown_ = key;
    if (tipsLabel) tipsLabel->setText(Lang::localeDictionary()[key]);
    co_await eng::Wait(time);
  }
}

}  // namespace sky
