#pragma once
// Stand-in for the hint arrow until the tutorial lands; its issue completes this class. It stands
// beside what it points at ("parSize", the size of that) on the side "dir" names.
#include "engine/templates.h"
#include "ui/lithe_window.h"

namespace sky {

class ArrowUITip : public Tip {
  SKY_COMPONENT(ArrowUITip)

 public:
  enum Direction { Left = 0, Top = 1, Right = 2, Bottom = 3, ConstructTop = 4 };

  Direction dir = Top;

  void Initialize(const TipArgs& args) override;
};

}  // namespace sky
