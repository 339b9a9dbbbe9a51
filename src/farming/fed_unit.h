#pragma once
// FedUnit: what animals and trees share. A tap shows the hand set up to feed or collect; a second
// tap within 0.2 s feeds or collects that one unit; while it produces the tap opens the speed-up
// window for animals and trees; the help frames it and taps it.
#include <string>

#include "units/unit.h"

namespace sky {

class FedUnit : public Unit {
 public:
  std::string productSid;
  int startTime = 0;   // the current production: finish - "duration"
  int finishTime = 0;  // and its end (crafted)
  bool waitDoubleClick = false;
  bool fromHelp = false;

  void OpenWindow() override;
  Window* GetWindow() override;
  void OnHelp(const OnHelpParameter* param) override;

  virtual void FeedByDoubleClick() = 0;
  // Puts the scene's hand on this unit.
  virtual void RaiseHand() = 0;
  // Whether PICKED holds a unit of this kind.
  virtual bool IsOfKind(eng::GameObject* picked) const = 0;
  // A bought unit reads what it yields and waits for its first feed.
  void AfterPurchase() override {
    ReadOuts();
    MarkNeedFeed(false);
  }
  virtual void MarkNeedFeed(bool product) = 0;
  void OnDestroy() override;

 protected:
  // Re-reads the product's time (RefreshTime) at every server-clock re-sync until the unit goes.
  void ListenForTimeSync();
  eng::Routine WaitToClick();
  // The product and its count from the configuration.
  virtual void ReadOuts() = 0;

 private:
  eng::EventToken syncToken_ = 0;
};

}  // namespace sky
