#pragma once
// The store for real-money packs: the products the store knows and buying one.
// Callbacks arrive from Platform::Flush().
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/call_log.h"

namespace eng::platform {

struct Product {
  std::string id;
  std::string price;         // the store's localised price text, "149,00 ₽"
  std::string currencyCode;  // "RUB"
  std::int64_t priceMicros = 0;
  std::string title;
  double PriceValue() const { return static_cast<double>(priceMicros) / 1e6; }
};

enum class PurchaseOutcome { Purchased, Cancelled, Failed };

struct PurchaseResult {
  PurchaseOutcome outcome = PurchaseOutcome::Failed;
  std::string productId;
  std::string transactionId;  // set when purchased
  std::string receipt;
  std::string error;
};

class Purchases {
 public:
  virtual ~Purchases() = default;
  // Asks the store for these products; DONE(false) when the store cannot be reached.
  virtual void Init(const std::vector<std::string>& productIds, std::function<void(bool)> done) = 0;
  virtual bool IsReady() const = 0;
  virtual std::vector<Product> Products() const = 0;
  virtual std::optional<Product> FindProduct(std::string_view id) const = 0;
  // One purchase at a time: a second Buy before the first has answered fails.
  virtual void Buy(std::string_view productId, std::function<void(const PurchaseResult&)> done) = 0;
  // A purchase stays the store's to deliver until the game says it granted it (Finish): one whose
  // answer never reached the game (it stopped meanwhile) is handed to HANDLER once the store is
  // ready again, after each Init.
  virtual void SetUnfinishedHandler(std::function<void(const PurchaseResult&)> handler) = 0;
  virtual void Finish(std::string_view transactionId) = 0;
};

class LocalPurchases final : public Purchases, public StandIn {
 public:
  void Init(const std::vector<std::string>& productIds, std::function<void(bool)> done) override;
  bool IsReady() const override { return ready_; }
  std::vector<Product> Products() const override;
  std::optional<Product> FindProduct(std::string_view id) const override;
  void Buy(std::string_view productId, std::function<void(const PurchaseResult&)> done) override;
  void SetUnfinishedHandler(std::function<void(const PurchaseResult&)> handler) override;
  void Finish(std::string_view transactionId) override;

  // The catalogue of this local store; Init makes the asked ones that it holds available.
  void AddProduct(Product p);
  void SetInitSucceeds(bool ok) { initOk_ = ok; }
  // How purchases end: for every product, or for one.
  void SetOutcome(PurchaseOutcome o) { outcome_ = o; }
  void SetOutcomeFor(std::string productId, PurchaseOutcome o) { outcomeFor_[std::move(productId)] = o; }
  // How the answer of a purchase reaches the game: once at the next flush (default), that many real
  // seconds later, twice, or never in this run (the game stopped before it came).
  enum class Delivery { Once, Twice, Lost };
  void SetDelivery(Delivery d) { delivery_ = d; }
  void SetAnswerSeconds(double seconds) { answerSeconds_ = seconds; }
  // A Finish the store does not hear (the game stopped right after its grant was kept).
  void SetFinishHeard(bool heard) { finishHeard_ = heard; }
  // The game's process ends: the store waits for its next Init, which hands over what is unfinished.
  void Restart() {
    ready_ = false;
    buying_ = false;
  }
  const std::vector<std::string>& Bought() const { return bought_; }
  // Purchases the game has not finished, in the order they were made.
  const std::vector<PurchaseResult>& Unfinished() const { return unfinished_; }

 private:
  void DeliverUnfinished();

  bool initOk_ = true, ready_ = false, buying_ = false;
  std::map<std::string, Product, std::less<>> catalogue_, available_;
  PurchaseOutcome outcome_ = PurchaseOutcome::Purchased;
  std::map<std::string, PurchaseOutcome, std::less<>> outcomeFor_;
  std::vector<std::string> bought_;
  std::vector<PurchaseResult> unfinished_;
  std::function<void(const PurchaseResult&)> unfinishedHandler_;
  Delivery delivery_ = Delivery::Once;
  double answerSeconds_ = 0;
  bool finishHeard_ = true;
  // Transaction ids are unique across runs, as a real store's: this run's own mark, then a count.
  std::string run_;
  int nextTransaction_ = 1;
};

}  // namespace eng::platform
