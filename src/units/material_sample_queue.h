#pragma once
// The bubble over a production building that shows its recipe queue: the product running now with
// its bar, and beside it the finished products waiting to be collected. A tap taps the building.
#include <map>
#include <string>
#include <vector>

#include "ui/cloud.h"

namespace sky {

class ProgressBar;
class SpriteRenderer;
class Unit;

class MaterialSampleQueue : public Cloud {
  SKY_COMPONENT(MaterialSampleQueue)
 public:
  eng::Handle<ProgressBar> progressBar;
  eng::Handle<eng::GameObject> background;
  // Slot 0 shows the product added last, slots 1, 2, ... the earlier ones in the order added.
  std::vector<eng::Handle<SpriteRenderer>> materialsInQueue;
  eng::Handle<Unit> unit;
  int currentItemNumber = 0;
  int leftTime = 0;     // of the product added last; 0 when it is ready
  int productTime = 0;  // the "time" of the recipe added last
  std::vector<int> materialsSid;
  std::vector<int> materialsCount;
  // Slots made when the template has fewer than the queue needs.
  static constexpr int kMinSlots = 6;

  void Create(Unit* unit, const std::string& formulaId, int leftTime);
  void Add(const std::string& formulaId, int leftTime);
  // The building collects its finished recipes; returns the summed products dropped as icons.
  std::map<int, int> Take();
  void TakeBonus(const std::map<int, int>& bonusDictionary);
  void Finish() { CompleteProduct(); }
  void RefreshTime(int leftTime);
  void CompleteProduct();
  void SetStartDepth();
  void SetProgress(float progress);
  bool ready() const { return leftTime < 1; }
  // The picture of slot I ("" when hidden or empty).
  std::string SlotSprite(std::size_t i) const;

  void Resize(float scale) override;
  void MouseUp() override;
  eng::Routine PuchPosition() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Tick();
  SpriteRenderer* Slot(std::size_t i);
  void ShowRunning(bool running);
};

}  // namespace sky
