#pragma once
// The timer the paying houses run (the tribute houses, the walking tribute, the moneyhouse): a
// construction step counted down to its end, else a payout cycle counted down to the bubble; and a
// speed-up that ends whichever runs at once. KIND has the houses' members constructTime, productTime,
// upgrade, crafted, finishTime, formulaId and the calls Construct, Product, SaveUnit.
#include "engine/routine.h"
#include "shop/construct_confirm.h"
#include "units/unit.h"

namespace sky::payout {

// The timed routine "Check": a second at a time. A construction counts down to Construct; a house
// with nothing growing ("0") or no cycle left only shows the build sign while it does not pay (PAYS);
// otherwise the cycle counts down and a paying house puts up its bubble.
template <class Kind>
eng::Routine CountDown(Kind* unit, bool (*pays)(const Kind&)) {
  if (unit->constructTime > 0 || unit->upgrade != 0) {
    if (unit->upgrade == 0) co_return;
    unit->HideNotification();
    for (;;) {
      if (unit->constructTime < 1) {
        unit->Construct();
        co_return;
      }
      co_await eng::Wait(1);
      --unit->constructTime;
    }
  }
  if ((!unit->formulaId.empty() && unit->formulaId[0] == "0") || unit->productTime < 1) {
    if (!pays(*unit)) unit->CreateNotification(unit->type, "", false);
    co_return;
  }
  for (;;) {
    co_await eng::Wait(1);
    if (--unit->productTime <= 0) {
      if (pays(*unit)) unit->Product();
      co_return;
    }
  }
}

// A speed-up of the running construction: it ends at NOW and its bubble shows ready.
template <class Kind>
void EndConstructionNow(Kind& unit, int now) {
  unit.Construct();
  unit.StopCoroutine("Check");
  unit.constructTime = 0;
  unit.upgrade = now;
  if (ConstructConfirm* cc = unit.gameObject()->template GetComponentInChildren<ConstructConfirm>(true))
    cc->CompleteProduct();
}

// A speed-up: the construction ends now, or without one the payout comes now; saved.
template <class Kind>
void EndCycleNow(Kind& unit) {
  const int now = Unit::Now();
  if (unit.constructTime < 1) {
    unit.Product();
    unit.StopCoroutine("Check");
    unit.productTime = 0;
    unit.crafted = unit.finishTime = now;
  } else {
    EndConstructionNow(unit, now);
  }
  unit.SaveUnit();
}

}  // namespace sky::payout
