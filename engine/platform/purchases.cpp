/*
 * Plays a store whose Buy settles the outcome at the call and answers later. A purchase sits in
 * unfinished_ from Buy until a heard Finish, and each Init that succeeds hands what is left to the
 * handler. Buy is refused until such an Init has been answered, and after that for products no
 * Init has made available.
 */
#include "engine/platform/purchases.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace eng::platform {

namespace {
// A mark no other run shares: 64 random bits in hex.
std::string RunMark() {
  std::random_device device;
  // Two 32-bit draws fill the high and low halves; 17 chars hold 16 hex digits and the closing
  // zero.
  const unsigned long long bits = (static_cast<unsigned long long>(device()) << 32) ^ device();
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", bits);
  return text;
}
}  // namespace

void LocalPurchases::AddProduct(Product p) {
  std::string id = p.id;
  catalogue_.insert_or_assign(std::move(id), std::move(p));
}

void LocalPurchases::Init(const std::vector<std::string>& productIds, std::function<void(bool)> done) {
  Record("Init", productIds);
  // Taken now, so a SetInitSucceeds made before the answer does not change it.
  const bool ok = initOk_;
  Later([this, ok, ids = productIds, done = std::move(done)] {
    if (ok) {
      ready_ = true;
      for (const auto& id : ids)
        if (auto it = catalogue_.find(id); it != catalogue_.end()) available_[id] = it->second;
    }
    // DONE runs before the unfinished purchases arrive, and ready_ is already set, so it may call
    // Buy or set the handler.
    if (done) done(ok);
    if (ok) DeliverUnfinished();
  });
}

void LocalPurchases::SetUnfinishedHandler(std::function<void(const PurchaseResult&)> handler) {
  unfinishedHandler_ = std::move(handler);
}

void LocalPurchases::Finish(std::string_view transactionId) {
  Record("Finish", {std::string(transactionId)});
  if (!finishHeard_) return;
  std::erase_if(unfinished_, [&](const PurchaseResult& r) { return r.transactionId == transactionId; });
}

void LocalPurchases::DeliverUnfinished() {
  if (!unfinishedHandler_) return;
  // Loops over a copy, because the handler may call Finish, which erases from unfinished_.
  for (const PurchaseResult& r : std::vector<PurchaseResult>(unfinished_)) unfinishedHandler_(r);
}

std::vector<Product> LocalPurchases::Products() const {
  std::vector<Product> out;
  for (const auto& [id, p] : available_) out.push_back(p);
  return out;
}

std::optional<Product> LocalPurchases::FindProduct(std::string_view id) const {
  auto it = available_.find(id);
  if (it == available_.end()) return std::nullopt;
  return it->second;
}

void LocalPurchases::Buy(std::string_view productId, std::function<void(const PurchaseResult&)> done) {
  Record("Buy", {std::string(productId)});
  PurchaseResult r;
  r.productId = std::string(productId);
  bool starts = false;
  if (!ready_) {
    r.error = "store not ready";
  } else if (buying_) {
    r.error = "another purchase is in progress";
  } else if (!available_.count(productId)) {
    r.error = "unknown product";
  } else {
    auto it = outcomeFor_.find(productId);
    r.outcome = it != outcomeFor_.end() ? it->second : outcome_;
    if (r.outcome == PurchaseOutcome::Failed) r.error = "purchase failed";
    if (r.outcome == PurchaseOutcome::Purchased) {
      if (run_.empty()) run_ = RunMark();
      r.transactionId = "local-" + run_ + "-" + std::to_string(nextTransaction_++);
      r.receipt = R"({"Store":"local","TransactionID":")" + r.transactionId + R"(","ProductId":")" +
                  r.productId + "\"}";
    }
    starts = true;
    buying_ = true;
  }
  // Kept before the answer is queued, so a Lost one can still be delivered after the next Init.
  if (starts && r.outcome == PurchaseOutcome::Purchased) unfinished_.push_back(r);
  // A refused Buy answers once and leaves buying_ alone, as that flag belongs to the purchase in
  // progress.
  const Delivery delivery = starts ? delivery_ : Delivery::Once;
  auto answer = [this, r, starts, delivery, done = std::move(done)] {
    if (starts) {
      // Cleared before DONE, which may therefore start the next purchase.
      buying_ = false;
      if (r.outcome == PurchaseOutcome::Purchased) bought_.push_back(r.productId);
    }
    if (!done || delivery == Delivery::Lost) return;
    done(r);
    if (delivery == Delivery::Twice) done(r);
  };
  if (answerSeconds_ > 0 && starts)
    LaterAfter(answerSeconds_, std::move(answer));
  else
    Later(std::move(answer));
}

}  // namespace eng::platform
