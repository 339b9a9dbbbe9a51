#pragma once
// Stand-in for the purchase window until the offers land; their issue replaces this file. It keeps
// what it was last asked to show.
#include <string>

#include "engine/event.h"
#include "engine/singleton.h"

namespace sky {

class PurchaseWindow {
 public:
  static PurchaseWindow* instance() { return &eng::Lazy<PurchaseWindow>::Get(); }
  void Initialization(const std::string& view, const std::string& windowTitle, const std::string& sourceSid) {
    lastView = view;
    lastTitle = windowTitle;
    lastSource = sourceSid;
    ++opened;
  }
  // The window has closed.
  void CloseWindow() { CloseWindowEvent(); }
  eng::Event<> CloseWindowEvent;
  std::string lastView, lastTitle, lastSource;
  int opened = 0;
};

// Stand-in for the special bank window: it keeps the currency of its last opening.
class BankWindowSpecial {
 public:
  static BankWindowSpecial* instance() { return &eng::Lazy<BankWindowSpecial>::Get(); }
  // The scene's bank window shown at PAGE ("Coins" or "Gems").
  static void Show(const std::string& page);
  void OpenBank(const std::string& currency) {
    lastCurrency = currency;
    ++opened;
  }
  std::string lastCurrency;
  int opened = 0;
};

}  // namespace sky
