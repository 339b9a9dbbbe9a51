/*
 * Drives a building bubble through its two states, waiting and ready. Initialization sets the
 * times and starts Check, which lowers leftTime and hands over to CompleteProduct once it is below
 * 1; RefreshTime may overwrite leftTime between two steps. CompleteProduct sets ready and enables
 * the collider, which opens the way to MouseUp. MouseUp looks up the reward by the unit's present
 * level, credits it, and destroys the bubble.
 */
#include "shop/construct_confirm.h"

#include <boost/json/value.hpp>

#include <map>
#include <set>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "stock/item_ids.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/progress_bar.h"
#include "ui/sprite_renderer.h"
#include "units/building.h"
#include "units/unit.h"
#include "workers/factory.h"

namespace sky {

namespace {

using items::kWorkers;

// Units whose configuration lacks the reward entry of a level, logged once each.
std::set<std::string>& LoggedMissing() {
  // The set lasts for the whole run and is shared by the bubbles, and insert reports true only for
  // a new entry, which gives the single log line.
  static std::set<std::string> logged;
  return logged;
}

}  // namespace

// The click routing finds taps on colliders of the "Unit" layer: a bubble made without a template
// gets a box over its picture, or the tap on the ready bubble would reach the unit under it.
void ConstructConfirm::EnsureTapTarget() {
  eng::GameObject* go = gameObject();
  if (go->layer() == 0)
    if (const int unit = eng::LayerMask::NameToLayer("Unit"); unit >= 0) go->setLayer(unit);
  // Initialization and CompleteProduct both call this method; the early return keeps the second
  // call from adding another box.
  if (GetComponent<eng::Collider>()) return;
  auto* box = go->AddComponent<eng::BoxCollider>();
  if (const SpriteRenderer* look = GetComponent<SpriteRenderer>()) {
    const eng::Rect b = look->bounds;
    // The bounds give a corner and a size: x -1, y 0, width 2 and height 3 put the centre at (0,
    // 1.5).
    box->center = {b.x + b.width / 2, b.y + b.height / 2, 0};
    box->size = {b.width, b.height, 0.1f};
  }
}

void ConstructConfirm::VisitFields(eng::FieldVisitor& v) {
  Cloud::VisitFields(v);
  v.Field("progressBar", progressBar);
}

void ConstructConfirm::SetBar(float value) {
  if (ProgressBar* bar = progressBar.get()) bar->SetProgress(value);
}

void ConstructConfirm::Initialization(int start, int finish) {
  startTime = start;
  finishTime = finish;
  // allTime divides the progress, so equal times give 1 instead of 0. From 100 to 160 it is 60,
  // and with 45 seconds left the bar stands at 0.25.
  allTime = start == finish ? 1.f : static_cast<float>(finish - start);
  leftTime = finish - Unit::Now();
  if (SpriteRenderer* look = GetComponent<SpriteRenderer>()) look->sprite = "ConstructWait";
  ready = false;
  EnsureTapTarget();
  if (auto* c = GetComponent<eng::Collider>()) c->SetEnabled(false);
  // A finish time already reached completes at once, with neither a countdown nor a subscription.
  if (leftTime < 1) {
    CompleteProduct();
    return;
  }
  // A second Initialization would otherwise leave two countdowns running, each lowering leftTime
  // once a second.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
  if (!syncToken_) syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

eng::Routine ConstructConfirm::Check() {
  while (true) {
    if (leftTime < 1) {
      CompleteProduct();
      co_return;
    }
    co_await eng::Wait(1);
    --leftTime;
    SetBar(1 - static_cast<float>(leftTime) / allTime);
  }
}

// A re-sync never completes the bubble itself: the countdown's next step does.
void ConstructConfirm::RefreshTime() {
  leftTime = finishTime - Unit::Now();
  if (leftTime >= 0) SetBar(1 - static_cast<float>(leftTime) / allTime);
}

void ConstructConfirm::CompleteProduct() {
  leftTime = 0;
  ready = true;
  EnsureTapTarget();
  if (auto* c = GetComponent<eng::Collider>()) c->SetEnabled(true);
  if (ProgressBar* bar = progressBar.get()) bar->gameObject()->SetActive(false);
  if (partycles) partycles->gameObject()->SetActive(true);
  if (SpriteRenderer* look = GetComponent<SpriteRenderer>()) {
    look->sprite = "ConstructReady";
    look->SetEnabled(true);
  }
  gameObject()->SetActive(true);
  StartCoroutine(PuchPosition(), "PuchPosition");
}

void ConstructConfirm::MouseUp() {
  App* app = App::instance();
  if ((app && app->replaceMode) || !ready) return;
  Unit* unit = GetComponentInParent<Unit>();
  if (!unit) return;
  const boost::json::value* entry = unit->StorageEntry();
  const boost::json::value* rew = entry ? eng::json::path(*entry, {"devel", "rew"}) : nullptr;
  const boost::json::value* level = LevelEntry(rew, unit->unitLevel);
  if (!level) {
    // Nothing is paid and the level stays: the tap has no effect until the configuration has it.
    if (LoggedMissing().insert(unit->sid + ":" + std::to_string(unit->unitLevel)).second)
      eng::log::error("ConstructConfirm: no reward entry for level " + std::to_string(unit->unitLevel) + " of " +
                      unit->sid);
    return;
  }
  std::map<int, int> icons;
  if (const boost::json::object* pairs = level->if_object()) {
    for (const auto& [key, value] : *pairs) {
      // An empty key names no item and is skipped.
      if (key.empty()) continue;
      const int id = eng::json::asInt(boost::json::value(key));
      const int count = eng::json::asInt(value);
      // Workers are made by the unit's Factory and do not go through the stock, so they also stay
      // out of the bonus icons.
      if (id == kWorkers) {
        if (Factory* den = unit->GetComponent<Factory>()) {
          den->CreateFurry(count);
        } else {
          eng::log::error("ConstructConfirm: " + unit->sid + " has a reward of workers but no den; skipped");
        }
        continue;
      }
      Stock::instance()->Add(id, count, false);
      icons[id] += count;
    }
  }
  // The stock has been credited above, so a missing Treasures does not cost the player the reward.
  if (!icons.empty())
    if (Treasures* t = Treasures::instance()) t->InstantiateBonus(icons, gameObject()->position(), true);
  // The level rises after its reward entry was read and before Collect, which therefore sees the
  // new level.
  ++unit->unitLevel;
  unit->Collect(true);
  eng::Destroy(gameObject());
}

void ConstructConfirm::SetVisible(bool isVisible) {
  Cloud::SetVisible(isVisible);
  // During the countdown the picture stays off even when the bubble is made visible.
  if (SpriteRenderer* look = GetComponent<SpriteRenderer>()) look->SetEnabled(isVisible && leftTime < 1);
}

void ConstructConfirm::Resize(float scale) { Cloud::Resize(scale * 1.35f); }

void ConstructConfirm::OnDestroy() {
  // The listener captures this, so it has to go before the bubble does.
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
  Cloud::OnDestroy();
}

}  // namespace sky
