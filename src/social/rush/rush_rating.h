#pragma once
// The rush window's rating panel: the player among the social-network friends by the count of the
// event's rating material (the second key of "rooms"."1"."reward"). The friends' counts come from
// the game server once a scene ("user"/"sidbyuid"); the player's own count from the stock at every
// showing. Without a connection, or logged out (once the login prompt closes), the window goes back
// to the crew cards.
#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "social/rate_pare.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class RushWindow;
class Window;

// Larger rates first; equal rates compare equal.
template <class T>
struct CompRating {
  bool operator()(const T& a, const T& b) const { return a.rate > b.rate; }
};

class RushRateItem : public eng::Component {
  SKY_COMPONENT(RushRateItem)

 public:
  eng::ui::Label* aka = nullptr;
  eng::ui::Label* rating = nullptr;
  eng::ui::Label* position = nullptr;
  eng::ui::Sprite* mat = nullptr;

  void SetTexts(const std::string& name, const std::string& count, const std::string& place, int sid);
  void VisitFields(eng::FieldVisitor& v) override;
};

class RushRating : public eng::Component {
  SKY_COMPONENT(RushRating)

 public:
  static constexpr const char* kTitle = "flash:1497432952787";
  static constexpr const char* kNumber = "flash:1497433124770";
  static constexpr const char* kPlayers = "flash:1497433137154";
  static constexpr const char* kPoints = "flash:1508838578525";
  static constexpr const char* kYou = "flash:1497433205724";
  static constexpr int kOwnLevel = 10;

  eng::GameObject* grid = nullptr;
  eng::GameObject* rateItem = nullptr;
  RushWindow* rushWindow = nullptr;
  eng::ui::Label* title = nullptr;
  eng::ui::Label* number = nullptr;
  eng::ui::Label* players = nullptr;
  eng::ui::Label* points = nullptr;
  eng::ui::Label* you = nullptr;
  eng::ui::Label* userPosition = nullptr;
  eng::ui::Label* userName = nullptr;
  eng::ui::Label* userPoints = nullptr;
  eng::ui::Sprite* userMat = nullptr;
  std::vector<RatePare> usersScore;  // the friends of the scene's answer
  int sidRate = 4;
  boost::json::value data;
  // The rows of the showing, in place order.
  std::vector<eng::Handle<RushRateItem>> rows;

  void InitRate();
  void GetLevelFriendsWebRequest(const std::vector<std::string>& uids);
  void GetCountMAtFriends_RequestComplete(const std::string& result);
  void AddUserAndSetRateList(const std::vector<RatePare>& scores);
  void SetRateList(const std::vector<RatePare>& list);
  void SetLocales();
  void OnFriendsLoaded();
  void OnFbClose(Window* sender);
  // The rating material of RECORD: the second key of "rooms"."1"."reward", or nullopt.
  static std::optional<int> RatingMaterial(const boost::json::value& record);

  void VisitFields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Shown();
  void ClearRows();
  void StopListening();
  eng::EventToken friendsToken_ = 0, loginToken_ = 0;
  eng::Handle<Window> loginWindow_;
};

}  // namespace sky
