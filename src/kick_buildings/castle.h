#pragma once
// The castle: built level by level like any unit, then it shows one of its views. Each view opens
// once for materials ("open"); the owner then switches between the opened views ("view"). Friends
// pay tribute at it once a day; the game server keeps that tribute in the castle's record, which
// the owner collects in the castle window. With productBonus a shown view also pays a treasure on
// a timer. The views, flags, pictures and bonus timer work as in every changeable unit.
#include <boost/json/fwd.hpp>

#include <string>

#include "core/web_request_post.h"
#include "kick_buildings/castle_window.h"
#include "units/changeable.h"

namespace sky {

class Castle : public Changeable {
  SKY_COMPONENT(Castle)
 public:
  // The controller of the "view" message and of the guests' "tribute".
  static constexpr const char* TYPE = "Castle";
  static constexpr double kOpenZoneDelay = 1;

  int lastVisit = 0;
  RequestFields lastRequest;  // the last message sent, as sent  // on a friend's island: the visitor's mark in the friend's castle record

  // ---- Unit ----
  void OpenWindow() override;
  Window* GetWindow() override;
  void OnHelp(const OnHelpParameter* param) override;
  void GuestClicked() override;
  void Action(const std::string& paramsString) override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void AfterPurchase() override;

  // Shows the opened view LEVEL (from 0) and tells the server; the shown view sends nothing.
  void ChangeView(int level) override;
  using Changeable::ChangeView;
  void PickView(int level);
  void OpenView(int level);
  void OpenCastleView(int level);
  void CheckView();
  void FillByFriend();
  void createNotReadyWindow();
  void createFilledWindow();
  void CreateAlreadyDone();

  // The castle's record of the game server: the friend's on a friend's island, else the player's
  // own as last read back; null when there is none.
  const boost::json::value* ServerRecord() const;
  // The tribute limit of the shown view ("l"), 0 below the views.
  int TributeLimit() const;
  // The common fields of the castle's messages after "ctr" and "act".
  std::string PlacementId() const;

  void ReadSavedRecord() override;
  void RestoreOnFriendsIsland() override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::EventToken readBackToken_ = 0;
  eng::Routine CheckOpenCastleZone();
  void SendMessage(RequestFields fields, const char* routine);
  void Dialog(const char* title, const char* message);
};

}  // namespace sky
