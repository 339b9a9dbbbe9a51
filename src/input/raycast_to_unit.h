#pragma once
// Stand-in for the click routing until it lands; its issue completes this class. The placement
// reads whether the current press still counts as a tap and whether map resources take clicks.
namespace sky {

class RaycastToUnit {
 public:
  // Cleared once the finger moved too far or a second finger touched during the press.
  static inline bool canEnter = true;
  // Map resources ignore presses while set (tile painting).
  static inline bool blocked = false;
};

}  // namespace sky
