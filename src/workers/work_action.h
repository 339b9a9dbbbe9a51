#pragma once
// WorkAction: one queued piece of a character's work.
namespace sky {

class WorkAction {
 public:
  virtual ~WorkAction() = default;
  // 0: the work has started; 1: its target is gone (go on to the next); 2: the target can no
  // longer be worked (drop the rest of the queue).
  virtual int Work() = 0;
  // Undoes what the action set up; called after Work answered 1 or 2.
  virtual void Release() = 0;
};

}  // namespace sky
