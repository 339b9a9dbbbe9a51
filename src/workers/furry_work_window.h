#pragma once
// The worker job window: the player picks how many kicks of a map resource a worker takes (by one
// or by ten), sees what stays, what it costs and how long it lasts, and the take button pays and
// hands the count to the worker's collecting component through ActionEvent. Collectors and
// temporary collectors work for free; a temporary collector's uses left also cap the count.
#include <boost/json/fwd.hpp>

#include <functional>

#include "engine/event.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class FurryWorkWindow;
class Resource;
class Stock;
class WorkerUnit;
struct StockAddEventArgs;

struct FWActionEventArgs {
  FurryWorkWindow* WorkWnd = nullptr;
  int Count = 0;
  sky::Resource* Resource = nullptr;
};

class FurryWorkWindow : public Window {
  SKY_COMPONENT(FurryWorkWindow)
 public:
  static constexpr float kProductBox = 126;
  static constexpr const char* kCountSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";

  eng::Handle<eng::ui::Sprite> sprite, requerementsSprite;
  eng::Handle<eng::ui::Label> resHaveLabel, resTakeLabel, costLabel, title, takeButtonLabel, sellTimeLabel;
  eng::Handle<Resource> resource;
  eng::Handle<eng::ui::Label> tempFurryCapacityLabel;
  // The buttons, bound to their operations at the first frame.
  eng::Handle<eng::GameObject> plusOneButton, minusOneButton, plusTenButton, minusTenButton, takeButton, closeButton;
  int resourceSid = 0;
  int oneCost = 0;
  int costSid = 0;
  const boost::json::value* data = nullptr;
  int startCount = 0;
  int haveCount = 0;
  int takeCount = 1;
  int timeForOne = 0;
  bool tempFurryVariant = false;
  bool collectorFurryVariant = false;
  int collectorCapacity = 0;
  int count1 = 1;
  int count10 = 10;
  // The one handler of the take button; each opener sets its own.
  std::function<void(FurryWorkWindow*, const FWActionEventArgs&)> ActionEvent;

  // Fills the window for RESOURCE (item SID, CAPACITY kicks left) and WORKER; a non-zero
  // FURRYCAPACITY is the collector variant. The caller shows the window first.
  void InitializationWindow(int sid, int capacity, WorkerUnit* worker, Resource* resource, int furryCapacity);
  void PlusOne();
  void MinusOne();
  void PlusTen();
  void MinusTen();
  void Action();
  void ChangeColorCost();
  void stockAddHandler(Stock* sender, const StockAddEventArgs& e);
  void TurnOff();
  void GetLocales();
  // Whether neither free variant is set: the job is paid.
  bool Paying() const { return !tempFurryVariant && !collectorFurryVariant; }

  void Awake() override;
  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  // The labels after a count button.
  void Refresh();
  void ShowTempLeft();
  eng::EventToken stockToken_ = 0;
};

}  // namespace sky
