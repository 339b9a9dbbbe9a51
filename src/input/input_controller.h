#pragma once
// A pointer input abstraction the game does not use: one pointer read as a position and its
// down/up edges, from the left mouse button or from one followed finger.
#include <cstdint>

#include "engine/math.h"

namespace sky {

class IInputController {
 public:
  virtual ~IInputController() = default;
  virtual eng::Vec2 InputPosition() = 0;
  virtual bool GetDown() = 0;
  virtual bool GetUp() = 0;
  virtual bool GetStatus() = 0;
};

// The left mouse button (pointer id 0).
class MouseController : public IInputController {
 public:
  eng::Vec2 InputPosition() override;
  bool GetDown() override;
  bool GetUp() override;
  bool GetStatus() override;
};

// Follows one finger: the first touch becomes the followed one until it lifts.
class TouchController : public IInputController {
 public:
  static inline int currentFingerID = -1;
  static inline eng::Vec2 cursorPositionVector;

  eng::Vec2 InputPosition() override;
  bool GetDown() override;
  bool GetUp() override;
  bool GetStatus() override;

 private:
  void Recompute();
  int fingerCountBefore = 0;
  bool mouseDownFlag = false;
  bool mouseUpFlag = false;
  std::uint64_t currentFrame = UINT64_MAX;
  bool flagIsCurrentFinger = false;
};

// The static front over a touch controller made on first use.
class InputController {
 public:
  static eng::Vec2 InputPosition();
  static bool GetDown();
  static bool GetUp();

 private:
  static TouchController& current();
};

}  // namespace sky
