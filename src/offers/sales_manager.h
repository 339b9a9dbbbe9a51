#pragma once
// The timed offers of this player. The configuration's four sections ("actions", "sales", "bulks",
// "bigsale"), overlaid by the server's offer list, say when an offer runs and for whom; one archive
// per section remembers when each offer started for this player and whether it was bought. From
// both the manager builds the current offers, which the top panel shows as icons, and picks the
// "agressive" offer that opens by itself after a quest reward. It grants no goods.
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "offers/actions_stock.h"
#include "offers/sales_item.h"

namespace sky {

class SalesManager : public eng::Component {
  SKY_COMPONENT(SalesManager)

 public:
  static constexpr std::int64_t kMaxDurationHours = 32000;
  static constexpr double kShowActionDelay = 0.75;
  static constexpr double kShowActionRetry = 0.3;
  static constexpr const char* kSections[] = {"actions", "sales", "bulks", "bigsale"};

  // The scene's manager; made where the scene has none.
  static SalesManager* instance();

  // How an entry's class code places it.
  enum class OfferClass { PerPlayer, Unique, Global, Ignored };
  // "0", "2" per player; "1", "6" unique; "10", "11", "12" global; anything else ignored.
  static OfferClass ClassOf(std::string_view code);
  // The entry's class code in SECTION: its "type" for "actions" (and "sales" that carry one), else
  // "10" for "bigsale", "11" for "sales" and "12" for "bulks".
  static std::string ClassCode(std::string_view section, const boost::json::value& entry);

  std::string currentSocialNetwork;
  // The "actions" offers the building sale window shows: the scene's setting, joined by the offers
  // whose configuration marks them "building" "1".
  std::vector<std::string> sidsForBuildingSales;
  SalesRecords actionsArchive, bigsaleArchive, salesArchive, bulksArchive;
  SalesRecords offers;  // offer key -> the archive's record
  SalesRecords promoNormal, promoUnique;  // by id; kept for the scene
  std::string lastOpenAction;
  int lastOpenOrder = 0;
  std::string lastAction;  // always empty: nothing sets it
  ActionsStock actionStock;
  static inline eng::Event<> ActionBuyed;
  static inline eng::Event<> BigsaleBuyed;

  // When the island scene is made: the platform, then the server's list, the saved records and the
  // first evaluation.
  void LoadActions();
  // Reads the saved records of the four sections (an object id -> record each) into the archives.
  void LoadPromo(const boost::json::value* savedActions, const boost::json::value* savedBigsale,
                 const boost::json::value* savedSales, const boost::json::value* savedBulks);
  // Adds the offers marked "building" "1" to sidsForBuildingSales (once the server's list has joined).
  void FindBuildingSales();
  void ReadSale(const boost::json::value* saved, std::string_view section, SalesRecords& archive);
  std::int64_t CalculateStartTime(const std::string& kind, const std::string& id, std::int64_t defaultStartTime) const;
  // Whether LoadPromo has run in this scene (until then the archives are not the player's).
  bool loaded() const { return loaded_; }

  // Evaluates the four sections and hands the current offers to the top panel.
  void UpdateOffers();
  void UpdatePromo(const std::string& type, SalesRecords& promoArchive);
  SalesRecords* ArchiveOf(std::string_view section);

  void BuyAction(const std::string& saleId);
  void BuyBigsale(const std::string& saleId);
  void BuySale(const std::string& saleId);
  void BuyBulk(const std::string& saleId);

  void OpenLastAction();
  void OpenPreLastAction();
  eng::Routine ShowAction(std::string actionId);
  // Whether an offer waits to be opened (ShowAction runs).
  bool showingAction() const { return IsRunning(showAction_); }

  // ARCHIVE is "actions", "sales", "bigsale" or "bulks": its records as the save writes them; none
  // before LoadPromo has run, so the save keeps what it holds.
  std::optional<boost::json::value> ArchiveSaveData(std::string_view archive) const;

  void VisitFields(eng::FieldVisitor& v) override;
  // The store learns the packs it may sell.
  void Start() override;

 private:
  eng::Routine GetActionsFromServer();
  void UpdateLastAction(const std::string& actionId, int order, const boost::json::value& entry);

  bool loaded_ = false;
  eng::RoutineHandle showAction_;
  // The saved records, copied when the load starts (the list from the server may take frames).
  std::shared_ptr<boost::json::value> saved_[4];
};

void RegisterOfferComponents();

}  // namespace sky
