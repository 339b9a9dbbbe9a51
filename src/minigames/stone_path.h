#pragma once
// Stand-in for the stone mover until the mini-games land; their issue replaces this file. It holds
// what the island's ambience sets on a stone sent along a named loop.
#include <string>

#include "engine/object.h"

namespace sky {

class StonePath : public eng::Component {
 public:
  float time = 0;           // seconds of one lap
  float rotateSpeed = 0;    // spin
  std::string pathName;     // the named path it follows
  bool reverse = false;     // the direction along it
  bool moving = false;

  void StartMove() { moving = true; }
};

}  // namespace sky
