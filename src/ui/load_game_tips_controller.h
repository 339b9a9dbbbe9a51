#pragma once
// Shows a random tip (a language key) on a label of a loading screen, a new one every `time`
// seconds; `lastTip` is a key that is never shown.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng::ui {
class Label;
}

namespace sky {

class LoadGameTipsController : public eng::Component {
  SKY_COMPONENT(LoadGameTipsController)

 public:
  std::vector<std::string> tips;
  std::string lastTip;
  float time = 5;
  eng::ui::Label* tipsLabel = nullptr;

  // The pick: an index from 0 to COUNT - 1. Tests put a sequence of their own in its place; an
  // empty function picks uniformly at random.
  static std::function<std::size_t(std::size_t count)>& randomIndex();

  eng::Routine TipsShow();
  // The key shown last ("" before the first).
  const std::string& shownTip() const { return shown_; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 private:
  std::string shown_;
};

}  // namespace sky
