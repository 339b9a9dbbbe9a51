#include "shop/construct_confirm.h"

#include <boost/json/value.hpp>

#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "input/replace.h"
#include "stock/stock.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"

namespace sky {

void ConstructConfirm::Initialization(int start, int finish) {
  startTime = start;
  finishTime = finish;
  RefreshTime();
  if (SpriteRenderer* look = GetComponent<SpriteRenderer>()) look->sprite = "ConstructWait";
  if (!syncToken_) syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
  if (leftTime < 1) {
    CompleteProduct();
    return;
  }
  StopCoroutine("Tick");
  StartCoroutine(Tick(), "Tick");
}

void ConstructConfirm::RefreshTime() { leftTime = std::max(0, finishTime - Unit::Now()); }

eng::Routine ConstructConfirm::Tick() {
  while (leftTime >= 1) {
    co_await eng::Wait(1);
    --leftTime;
  }
  CompleteProduct();
}

void ConstructConfirm::CompleteProduct() {
  leftTime = 0;
  ready = true;
  if (SpriteRenderer* look = GetComponent<SpriteRenderer>()) look->sprite = "ConstructReady";
  StopCoroutine("Tick");
}

void ConstructConfirm::MouseUp() {
  App* app = App::instance();
  if ((app && app->replaceMode) || !ready) return;
  Unit* unit = GetComponentInParent<Unit>();
  if (!unit) return;
  // The reward of the level just built; workers (item 164) come from the workers' own feature.
  const boost::json::value* entry = unit->StorageEntry();
  const boost::json::value* rew = entry ? eng::json::path(*entry, {"devel", "rew"}) : nullptr;
  const boost::json::value* level = nullptr;
  if (rew && rew->is_array() && unit->unitLevel < static_cast<int>(rew->as_array().size()))
    level = &rew->as_array()[unit->unitLevel];
  else if (rew && rew->is_object())
    level = eng::json::find(*rew, std::to_string(unit->unitLevel + 1));
  if (level && level->is_object())
    for (const auto& [sid, count] : level->as_object())
      if (sid != "164") Stock::instance()->Add(eng::json::asInt(boost::json::value(sid)), eng::json::asInt(count));
  ++unit->unitLevel;
  unit->Collect(true);
  eng::Destroy(gameObject());
}

void ConstructConfirm::OnDestroy() {
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
  Cloud::OnDestroy();
}

}  // namespace sky
