#pragma once
// FeedSample: the bubble over an animal. A hungry animal's bubble shows its feed; while the
// animal produces the bubble hides and counts down; the ready bubble shows the product, and a tap
// (or the gathering hand through the animal) pays it into the stock and flies it to the top panel.
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "ui/cloud.h"

namespace sky {

class FeedSample : public Cloud {
  SKY_COMPONENT(FeedSample)
 public:
  std::vector<std::string> stage{"feed", "grow"};  // backgrounds: [0] behind the feed, [1] in production
  int sid = 0;    // the product
  int count = 0;  // paid per collection
  eng::Handle<eng::GameObject> background;
  eng::Vec3 point;
  std::vector<eng::Vec3> path;
  eng::Vec3 itemScale{1, 1, 1};
  int leftTime = 0;
  float time = 0;
  int startTime = 0;
  int finishTime = 0;
  float allTime = 0;
  bool startProduct = false;
  eng::Event<> MouseDownEvent;

  void Initialization(int startTime, int finishTime);
  void CompleteProduct();
  // Pays the product (the animal has lowered its harvests first).
  void Collect();
  void RefreshTime();
  bool ready() const { return leftTime < 1; }
  bool colliderOn() const;

  void OnFirstFrame() override;
  void Resize(float scale) override;
  void SetVisible(bool isVisible) override;
  void ShowHideMaterial(bool show) override;
  void MouseUp() override;
  void MouseDown() override {}
  void FlyAway() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Check();
  eng::Routine StartTween();
  void SetCollider(bool on);
  class Unit* Owner() const;
  eng::EventToken syncToken_ = 0;
};

}  // namespace sky
