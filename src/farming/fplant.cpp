/*
 * Runs the plant through hungry, growing and ripe. Start restores a saved plant through Go, and
 * Feed enters the same Go once the feed is paid; Go derives the times, sets up the bubble and
 * starts Check, which counts down and ends in Product. Action routes a request to Feed or Gather
 * by the flags cantClick (growing) and needCollect (ripe), and a harvest ends in Collect, which
 * makes the plant hungry again. formulaId[0] is "1" from feeding until the harvest, so together
 * with crafted it is enough to rebuild the state after a load.
 */
#include "farming/fplant.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "core/templates_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/tween/tween.h"
#include "farming/farm_rules.h"
#include "input/camera_control.h"
#include "input/hand.h"
#include "input/replace.h"
#include "offers/purchase_window.h"
#include "production/material_sample.h"
#include "quests/quest_manager.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/interface_manager.h"
#include "ui/progress_bar.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;

void Fplant::Start() {
  // A second run would append another formulaId entry and restore the plant again.
  if (started_) return;
  started_ = true;
  formulaId.push_back("");
  const json::value* entry = StorageEntry();
  // Read before the restored state is applied: the hungry bubble that Go puts up shows it.
  feedSid = farm::LastPair(farm::PairsOf(entry, "require")).first;
  Replace* rep = replace();
  // A plant from the shop starts hungry with the capacity of its storage entry; a placed one takes
  // its saved values. In a friend's world Go is not called, so no countdown starts and nothing is
  // saved there.
  if (rep && rep->fromShop) {
    formulaId[0] = "0";
    capacity = farm::IntOf(entry, "capacity");
  } else {
    crafted = initializationData.crafted;
    if (initializationData.formulaId) formulaId = *initializationData.formulaId;
    if (formulaId.empty()) formulaId.push_back("");
    capacity = initializationData.capacity;
    if (!farm::FriendWorld()) Go(0, crafted, formulaId[0]);
  }
  unitName = farm::TextOf(entry, "title");
  type = farm::Lower(farm::TextOf(entry, "type"));
  if (productTime > 0) ShowStage(1);
  ListenForTimeSync();
}

void Fplant::ShowStage(std::size_t i) {
  if (i >= stage.size() || stage[i].empty()) return;
  if (SpriteRenderer* s = sprite()) s->sprite = stage[i];
}

void Fplant::ReadOuts() {
  const json::value* entry = StorageEntry();
  farm::Pairs outs = farm::PairsOf(entry, "outs");
  // "out" is read only when "outs" gives no pairs; of several pairs the last one counts.
  if (outs.empty()) outs = farm::PairsOf(entry, "out");
  const auto [out, n] = farm::LastPair(outs);
  productSid = std::to_string(out);
  formulaOutCount = n;
}

void Fplant::Go(int upgrade_, int crafted_, const std::string& state) {
  upgrade = upgrade_;
  crafted = crafted_;
  if (formulaId.empty()) formulaId.push_back("");
  formulaId[0] = state;
  finishTime = crafted;
  // This must come before MarkNeedFeed, which copies productSid and formulaOutCount into a newly
  // made bubble.
  ReadOuts();
  productTime = static_cast<float>(crafted - Now());
  // The start is reckoned back from the end: crafted 1000 with a duration of 300 gives 700. This
  // way a restored plant shows the right share without a saved start time.
  startTime = finishTime - farm::IntOf(StorageEntry(), "duration");
  // A plant that ripened while the game was closed also comes through here with "1". Its
  // productTime is zero or less, so Check skips its loop and calls Product, which replaces the
  // growing state set here.
  if (state == "1") {
    Replace::GenerateParticle(9, gameObject(), {0, spriteHeight() * 0.45f, 0}, 2, {0, 0, 0});
    MarkNeedFeed(true);
    cantClick = true;
    ShowStage(1);
  } else {
    MarkNeedFeed(false);
  }
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
  SaveUnit();
}

eng::Routine Fplant::Check() {
  // Without this test a hungry plant, whose productTime is not positive, would turn ripe unfed.
  if (formulaId.empty() || formulaId[0] != "1") co_return;
  while (productTime > 0) {
    co_await eng::Wait(1);
    productTime -= 1;
  }
  Product(0, 0);
}

void Fplant::Product(int, int) {
  eng::Tweens::PunchScale(gameObject(), {0, -0.2f, 0}, 1);
  cantClick = false;
  needCollect = true;
  ShowStage(2);
}

void Fplant::MarkNeedFeed(bool product) {
  // The bubble is made once per cycle and reused: first put up for the hungry plant, it gets its
  // bar when feeding calls this again with true.
  if (!activeFeedSample) {
    eng::GameObject* go = farm::MaterialBubble(gameObject());
    MaterialSample* bubble = go->GetComponentInChildren<MaterialSample>(true);
    if (!bubble) {
      eng::log::error("Fplant " + sid + ": the material bubble template has no MaterialSample");
      eng::Destroy(go);
      return;
    }
    activeFeedSample = bubble;
    if (eng::GameObject* bg = bubble->background.get())
      if (auto* s = bg->GetComponent<SpriteRenderer>(); s && !bubble->stage.empty()) s->sprite = bubble->stage[0];
    const float h = spriteHeight();
    // The bubble sits near the top of the picture but never below 0.9 before the offset: a height
    // of 2 gives (2 - 0.1) * 0.85 = 1.615, a height of 0.5 gives 0.34 and so 0.9.
    go->setLocalPosition({notificationPositionOffset.x,
                          std::max((h - 0.1f) * 0.85f, 0.9f) + notificationPositionOffset.y, 0});
    go->setLocalScale({0.65f, 0.65f, 0.65f});
    go->setLocalEulerAngles({0, 0, 0});
    bubble->count = formulaOutCount;
    bubble->sid = eng::json::parseInt64(productSid).value_or(0);
    bubble->needCollect = false;  // a tap on it is handed to the plant
    if (auto* s = go->GetComponent<SpriteRenderer>()) {
      MaterialSpriteManager* m = MaterialSpriteManager::instance();
      const SpriteAsset* a = m ? m->GetSprite(feedSid) : nullptr;
      s->sprite = a ? a->WorldName() : std::to_string(feedSid);
    }
    SortBubble(go);
  }
  MaterialSample* bubble = activeFeedSample.get();
  if (!bubble) return;
  if (product) {
    if (bubble->progressBar) bubble->progressBar->SwitchBar(true);
    bubble->Initialization(startTime, finishTime);
  } else if (bubble->progressBar) {
    bubble->progressBar->SwitchBar(false);
  }
}

void Fplant::Action(const std::string& what) {
  // A growing plant ignores every request. A ripe one gathers on anything but "Feed", so a double
  // click meant to feed does not harvest; a hungry one feeds on anything but "Gather".
  if (growing()) return;
  if (ripe()) {
    if (what != "Feed") Gather();
    return;
  }
  if (what != "Gather") Feed();
}

void Fplant::Feed() {
  eng::Tweens::PunchScale(gameObject(), {0, -0.2f, 0}, 1).ease(eng::Ease::OutElastic);
  const auto [feed, n] = farm::LastPair(farm::PairsOf(StorageEntry(), "require"));
  Stock* stock = Stock::instance();
  // A feed id of 0 never starts a growth, it falls through to the purchase window like a feed that
  // is short in the stock.
  if (stock && feed != 0 && stock->CheckMaterial(feed, n)) {
    stock->Take(feed, n);
    crafted = Now() + farm::IntOf(StorageEntry(), "duration");
    if (MaterialSample* bubble = activeFeedSample.get()) bubble->ShowHideMaterial(true);
    Replace::GenerateParticle(1, gameObject(), {0, 0, 0}, 5, {0, 0, 0});
    Treasures::GenerateFallingObjects({{feed, n}}, gameObject());
    Go(0, crafted, "1");
    if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "feed", sid, 0.5);
    return;
  }
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  std::string view = farm::TextOf(farm::Storage(std::to_string(feed)), "view");
  if (view.empty()) view = "water";
  PurchaseWindow::instance()->Initialization(view, Locale::e_("flash:1406209151924"), "");
}

void Fplant::Gather() {
  eng::Tweens::PunchScale(gameObject(), {0, -0.2f, 0}, 1);
  MaterialSample* bubble = activeFeedSample.get();
  if (bubble && bubble->needCollect && bubble->ready()) {
    bubble->MouseUp();  // pays the product, reports it and calls Collect
    // The bubble has paid and called Collect by now; going on would add the product to the stock a
    // second time.
    return;
  }
  // No bubble to pay through: the plant pays its product itself.
  bool placed = false;
  const int out = eng::json::parseInt64(productSid).value_or(0);
  if (Stock* stock = Stock::instance(); stock && out) stock->Add(out, formulaOutCount, placed, true);
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "storage", productSid, formulaOutCount);
  Collect(false);
}

void Fplant::Collect(bool) {
  // Dropping the handle makes MarkNeedFeed(false) below build a new bubble for the next cycle. The
  // product itself is not added here, because Gather or the bubble has already paid it.
  activeFeedSample = {};
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "storage", sid, 0.5);
  needCollect = false;
  ShowStage(0);
  if (formulaId.empty()) formulaId.push_back("0");
  formulaId[0] = "0";
  crafted = 0;
  std::string treasure = farm::TextOf(StorageEntry(), "treasure");
  // Quote marks inside the text are stripped before it is handed to Generate as the treasure to
  // roll.
  treasure.erase(std::remove(treasure.begin(), treasure.end(), '"'), treasure.end());
  if (treasure.empty()) {
    eng::log::warning("Fplant " + sid + ": no treasure to roll");
  } else if (Treasures* t = Treasures::instance()) {
    const std::map<int, int> loot = t->Generate(treasure, false).value_or(std::map<int, int>{});
    Stock::instance()->AddAll(loot);
    t->InstantiateBonus(loot, gameObject()->position() + eng::Vec3{0, 1, 0}, true);
  }
  MarkNeedFeed(false);
  if (farm::TextOf(StorageEntry(), "capExist") == "1") {
    // With capacity 3 the harvests leave 2, 1 and 0, and the third removes the plant. The return
    // then skips SaveUnit, so the removed plant is not saved again.
    --capacity;
    if (capacity <= 0) {
      DestroyThisUnit();
      return;
    }
  }
  SaveUnit();
}

void Fplant::DestroyThisUnit() {
  if (Replace* rep = replace()) {
    rep->DeleteUnit();
    return;
  }
  eng::Destroy(gameObject());
}

bool Fplant::CheckEnough() const {
  Stock* stock = Stock::instance();
  return stock && stock->CheckMaterial(farm::ToMap(farm::PairsOf(StorageEntry(), "require")));
}

void Fplant::Clicked() {
  if (farm::FriendWorld()) return;
  // A growing plant leaves the tap to the base class; a hungry or ripe one goes straight to
  // OpenWindow.
  if (growing()) {
    Unit::Clicked();
    return;
  }
  OpenWindow();
}

void Fplant::FeedByDoubleClick() {
  Action("Feed");
  StopCoroutine("WaitToClick");
  waitDoubleClick = false;
}

void Fplant::RaiseHand() { CreateHand(); }

bool Fplant::IsOfKind(eng::GameObject* picked) const { return picked->GetComponentInChildren<Fplant>(); }

void Fplant::CreateHand() {
  // With its collider off the bubble catches no touches while the hand is up.
  if (MaterialSample* bubble = activeFeedSample.get())
    if (auto* c = bubble->GetComponentInChildren<eng::Collider>(true)) c->SetEnabled(false);
  Hand* hand = Hand::instance();
  if (!hand) {
    eng::log::error("Fplant: no Hand in the scene");
    return;
  }
  hand->calledUnit = gameObject();
  eng::GameObject* go = hand->gameObject();
  go->SetParent(gameObject(), false);
  go->setLocalEulerAngles({0, 0, 0});
  const SpriteRenderer* look = sprite();
  const float w = look ? look->bounds.width : 0.9f;
  // The hand stands at the left edge of the picture and at least 0.9 + 0.2 = 1.1 up, however low
  // the plant is.
  go->setLocalPosition({-0.5f * w, std::max(spriteHeight() * 0.9f, 0.9f) + 0.2f, 0});
  hand->Initialization(sid, needCollect);
  Replace::GenerateParticle(1, gameObject(), {0, 0, 0}, 5, {0, 0, 0});
}

void Fplant::EndCycle() {
  Product(0, 0);
  // Product has just run, so Check must not reach it again. Setting crafted to now makes a later
  // load find the growth finished, as formulaId[0] is still "1".
  StopCoroutine("Check");
  productTime = 0;
  crafted = Now();
  if (MaterialSample* bubble = activeFeedSample.get()) bubble->CompleteProduct();
  SaveUnit();
}

void Fplant::RefreshTime() {
  if (!farm::FriendWorld()) productTime = static_cast<float>(crafted - Now());
}

void Fplant::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("stage", stage);
  v.Field("materialProduct", materialProduct);
}

}  // namespace sky
