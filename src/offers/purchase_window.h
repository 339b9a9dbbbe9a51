#pragma once
// The purchase window: small packs of one kind of good ("view": energy, workers, fertiliser, feed,
// guest energy or one material) for a price, usually gems. Made once per scene from its template,
// filled anew at every opening. Buying pays, adds the goods and flies their icons to the HUD; workers
// are placed beside the island's main character. Short of the price the bank opens on its gems page.
#include <boost/json/fwd.hpp>

#include <string>

#include "engine/event.h"
#include "engine/routine.h"
#include "engine/singleton.h"
#include "offers/bank_windows.h"
#include "progression/helper.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class PurchaseItem : public eng::Component, public ISortable {
  SKY_COMPONENT(PurchaseItem)
 public:
  static constexpr const char* kBuyKey = "flash:1382952379751";
  // A fill-up pack: "fills your energy up" over the button, "your energy is full" in its place.
  static constexpr const char* kFillUpKey = "flash:1700000000561";
  static constexpr const char* kFullKey = "flash:1700000000562";
  static constexpr int kMaxFlyingIcons = 30;

  int priceWhat = 0;
  int priceCount = 0;
  int outSid = 0;
  int outCount = 0;

  eng::GameObject* searchButton = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* priceLabel = nullptr;
  eng::ui::Label* countLabel = nullptr;
  eng::ui::Label* buyButtonLabel = nullptr;
  eng::ui::Label* messageLabelTop = nullptr;
  eng::ui::Label* messageLabelBottom = nullptr;
  eng::ui::Sprite* sprite = nullptr;
  eng::GameObject* buyButton = nullptr;
  eng::GameObject* glowTemplate = nullptr;

  void Initialization(const boost::json::value& entry, int sort, bool glow);
  void BuyItem();
  void Search();
  // One flying reward icon of SID from ORIGIN (the chest window's routine).
  static void MakeFly(int sid, eng::GameObject* origin);
  // Whether the tile offers the search button for item SID.
  static bool Searchable(int sid);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 private:
  void BuyWorkers();
  // Where the icons start: the clicker notice window, else the purchase window's centre.
  eng::GameObject* FlyOrigin() const;
};

class PurchaseWindow : public Window {
  SKY_COMPONENT(PurchaseWindow)
 public:
  static constexpr const char* kTemplateName = "PurchaseWindow";
  static constexpr double kCameraFreezeDelay = 0.1;
  static constexpr const char* kFurryDescriptionKey = "flash:1700000000563";

  eng::GameObject* purchaseItem = nullptr;
  eng::ui::Label* titleWindowLabel = nullptr;
  eng::ui::Label* descrFurryLabel = nullptr;
  eng::ui::Sprite* background = nullptr;
  eng::ui::Sprite* bodySprite = nullptr;
  eng::GameObject* closeButton = nullptr;
  // The configuration's "storage" section.
  const boost::json::value* data = nullptr;

  // Raised with "Energy" at an energy opening; nothing in the game listens.
  static eng::Event<const std::string&>& ValuesNotEnough();

  // The scene's window, made at the first call; without one (a scene with no registry or template)
  // a detached stand-by that only keeps the records below, so callers never check.
  static PurchaseWindow* instance();

  // What the window was last asked to show and how often it was asked (kept across scenes for
  // the play report and the tests; ForgetOpenings clears them).
  static inline std::string lastView, lastTitle, lastSource;
  static inline int opened = 0;
  static void ForgetOpenings();

  // Shows the window when hidden, then fills it with the listed packs of VIEW under WINDOWTITLE;
  // SOURCESID (an item id or "") is the unit whose first required good glows and comes first.
  void Initialization(const std::string& view, const std::string& windowTitle, const std::string& sourceSid);
  using Window::Initialization;
  void CloseWindow() override;

  // The number of tiles of the last filling.
  int tileCount() const { return int(objectsToClear.size()); }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void Fill(const std::string& view, const std::string& windowTitle, const std::string& sourceSid);
  void Layout(int n, const std::string& view, bool sort);
  eng::Routine FreezeCamera();
  // The template's places of the backing and the title (the workers' view keeps them).
  eng::Vec3 backgroundAt_{0, 0, 0};
  eng::Vec3 titleAt_{0, 0, 0};
};

}  // namespace sky
