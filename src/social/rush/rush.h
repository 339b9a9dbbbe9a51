#pragma once
// The rush building: the island's entry to the weekly rush event. A tap opens the rush window
// (through the window-shift glide of its template); the teaser entry "2931" only says that the
// event is closed, and below the record's "start" level the tap says the level is too low.
//
// Its configuration record, storage.<sid>: "title", "type", "start", "fAwaitTime", "help",
// "chest" (the three weeks), "rooms", "cards", "obstacle", "reward"; the window reads it.
#include <boost/json/value.hpp>

#include <string>

#include "engine/event.h"
#include "engine/object.h"
#include "units/unit.h"

namespace sky {

class Rush : public Unit {
  SKY_COMPONENT(Rush)

 public:
  static constexpr const char* kUnitType = "Rsuh";
  // The entry that stands on islands while no rush runs: every tap only tells so.
  static constexpr const char* kClosedSid = "2931";
  static constexpr const char* kClosedText = "flash:1512656532217";
  static constexpr const char* kLowLevelTitle = "flash:1382952380330";
  static constexpr const char* kLowLevelText = "flash:1449506647296";

  std::string treasure;
  bool needAdditional = false;
  int productTime = 0;  // seconds to the finish time; set on every server-time sync
  int startTime = 0, finishTime = 0;
  eng::Handle<eng::GameObject> Decor;
  // The configuration record, copied at the first frame (a later overlay of the configuration
  // does not pull it from under the window).
  boost::json::value data;

  void Clicked() override;
  void OpenWindow() override;
  Window* GetWindow() override;
  void OnHelp(const OnHelpParameter* param) override;
  void RefreshTime() override;
  void AfterPurchase() override {}

  // The feature help's pages 1 to 3: "help"."I"."text" and "help"."I"."BSView".
  std::string GetHelpTextByIndex(int i) const;
  std::string GetHelpSpriteNameByIndex(int i) const;
  std::string GetUnitType() const { return kUnitType; }
  static std::string GetUnitTypeStatic() { return kUnitType; }

  void Start() override;
  void OnDestroy() override;

 private:
  // The camera frozen and the message window with TITLE and TEXT, its OK button only.
  void ShowMessage(const std::string& title, const std::string& text) const;
  std::string HelpField(int i, const char* key) const;
  eng::EventToken syncToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
