#include "tutorial/arrow_ui_tip.h"

namespace sky {

void ArrowUITip::Initialize(const TipArgs& args) {
  Tip::Initialize(args);
  if (auto it = table.find("dir"); it != table.end())
    if (const double* d = std::get_if<double>(&it->second)) dir = static_cast<Direction>(static_cast<int>(*d));
  const eng::Vec3 size = parSize;
  constexpr float kGap = 36;
  eng::Vec3 pos{0, size.y / 2 + kGap, 0};
  float angle = 0;  // the picture points down
  switch (dir) {
    case Bottom: pos = {0, -size.y / 2 - kGap, 0}, angle = 180; break;
    case Left: pos = {-size.x / 2 - kGap, 0, 0}, angle = -90; break;
    case Right: pos = {size.x / 2 + kGap, 0, 0}, angle = 90; break;
    default: break;
  }
  if (!GetVec3("locPos")) gameObject()->setLocalPosition(pos);
  gameObject()->setLocalEulerAngles({0, 0, angle});
}

}  // namespace sky
