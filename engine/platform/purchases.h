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
};

class LocalPurchases final : public Purchases, public StandIn {
 public:
  void Init(const std::vector<std::string>& productIds, std::function<void(bool)> done) override;
  bool IsReady() const override { return ready_; }
  std::vector<Product> Products() const override;
  std::optional<Product> FindProduct(std::string_view id) const override;
  void Buy(std::string_view productId, std::function<void(const PurchaseResult&)> done) override;

  // The catalogue of this local store; Init makes the asked ones that it holds available.
  void AddProduct(Product p);
  void SetInitSucceeds(bool ok) { initOk_ = ok; }
  // How purchases end: for every product, or for one.
  void SetOutcome(PurchaseOutcome o) { outcome_ = o; }
  void SetOutcomeFor(std::string productId, PurchaseOutcome o) { outcomeFor_[std::move(productId)] = o; }
  const std::vector<std::string>& Bought() const { return bought_; }

 private:
  bool initOk_ = true, ready_ = false, buying_ = false;
  std::map<std::string, Product, std::less<>> catalogue_, available_;
  PurchaseOutcome outcome_ = PurchaseOutcome::Purchased;
  std::map<std::string, PurchaseOutcome, std::less<>> outcomeFor_;
  std::vector<std::string> bought_;
  int nextTransaction_ = 1;
};

}  // namespace eng::platform
