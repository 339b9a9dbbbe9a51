#pragma once
// The window a tap on a blocked unit of a closed zone opens: the zone's title, the materials that
// opening takes with what the player holds of each, and the gem price as the other way in. Zones of
// a later version, above the player's level or behind another closed zone are refused with a notice.
#include <boost/json/fwd.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"
#include "save/ordered_dict.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

// What the configuration of a zone says about opening it now.
struct ZoneOpening {
  enum class Refusal { None, LaterVersion, Level, NeedsZone, BadConfig };
  Refusal refusal = Refusal::None;
  int neededZone = 0;                      // with NeedsZone
  std::vector<std::pair<int, int>> need;   // materials in the order of "require"
  int priceWhat = 0, priceCount = 0;

  // ENTRY is "storage"[zone sid]; STORAGE the whole "storage".
  static ZoneOpening Read(const boost::json::value* entry, const boost::json::value* storage, int userLevel,
                          const OrderedDict<std::string>& openZones);
};

class Replace;

class OpenZoneWindow : public Window {
  SKY_COMPONENT(OpenZoneWindow)

 public:
  static constexpr const char* kTemplateName = "OpenZoneWindow";

  eng::GameObject* openButton = nullptr;
  eng::ui::Sprite* backSprite = nullptr;
  eng::ui::Sprite* bodySprite = nullptr;
  eng::GameObject* openButtonBuy = nullptr;
  bool enoughToOpen = false;
  eng::GameObject* scrollView = nullptr;
  int priceWhat = 0;
  int priceCount = 0;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* priceLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::ui::Label* openButtonLabel = nullptr;
  eng::ui::Label* openButtonBuyLabel = nullptr;
  eng::GameObject* leftArrow = nullptr;
  eng::GameObject* rightArrow = nullptr;
  eng::GameObject* closeButton = nullptr;
  int counter = 0;
  int zoneSid = 0;
  std::map<int, int> need;

  // Opens the window over the tapped unit's zone (zone 1 is never offered).
  static void OpenFor(eng::GameObject* unitObject, int zoneSid);
  // A tap on a blocked unit: opens the window over its zone where zones may be opened, else the
  // floating notice.
  static void TapOnBlocked(Replace* unit);
  // The "not here" text that rises at the finger over a unit whose zone cannot be opened here.
  static void ShowNotHereNotice(Replace* unit);

  using Window::Initialization;
  void Initialization(int zoneSid);
  void Click() override;
  void UpdateButtons();
  void UpdateScrollArrows(float value);

  // The row label: coins show the count (or "0" without coins), other goods held/count.
  static std::string RowLabel(int id, int count, int held);
  // Body and background sizes by the number of rows.
  static std::pair<eng::Vec2, eng::Vec2> Sizes(int rows);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine Layout();
  void Refuse(const std::string& title, const std::string& message);
  eng::EventToken stockToken_ = 0;
};

void RegisterOpenZoneWindowComponents();

}  // namespace sky
