/*
 * Draws a collection with its element tiles and carries out its exchanges. The storage
 * configuration supplies titles, pictures and rewards, while the held counts come from the stock
 * and are read again at each refresh. Initialization has to run first, since the enable hooks do
 * nothing until it has marked the object as set up. An exchange tells achievements and quests,
 * takes the elements, informs the collection manager, refreshes the view and lets the window
 * reorder its pages; the reward is paid after that.
 */
#include "progression/collection_item.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "progression/achivement_manager.h"
#include "progression/collection_manager.h"
#include "progression/collection_window.h"
#include "quests/quest_manager.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "ui/click_tip_on_collider.h"
#include "ui/tool_tip_manager.h"
#include "ui/top_panel.h"
#include "ui/window.h"

namespace sky {
namespace json = boost::json;

namespace {

// The storage object is keyed by the id in decimal, so 2490 is looked up as "2490". Null means no
// configuration or no such entry, and callers then leave the title as it is.
const json::value* collectionEntry(int sid) {
  const json::value* storage = App::GetJsonData("storage");
  return storage ? eng::json::find(*storage, std::to_string(sid)) : nullptr;
}

// The sizing call runs even when no picture is found for the id, so an image left from the
// template goes through it too.
void collPicture(eng::ui::Sprite* sprite, int sid, float box) {
  if (!sprite) return;
  if (MaterialSpriteManager* sprites = MaterialSpriteManager::instance())
    if (const SpriteAsset* s = sprites->GetSprite(std::to_string(sid))) s->ApplyTo(*sprite);
  MaterialSpriteManager::MakeSpritePerfect(sprite, box, box);
}

void collShow(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void collText(eng::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}

}  // namespace

// ---- one element's tile

void CollectionItemElment::VisitFields(eng::FieldVisitor& v) {
  v.Field("elementNameLabel", elementNameLabel);
  v.Field("countLabel", countLabel);
  v.Field("itemSprite", itemSprite);
}

// Keeps the template's tint, which SetActive puts back when the element is not held. It has to be
// read before a held tile turns the sprite white.
void CollectionItemElment::Awake() {
  if (itemSprite) templateColor_ = itemSprite->color();
}

void CollectionItemElment::Initialization(int sid_, int index) {
  sid = sid_;
  arr_ind = index;
  // From here on OnEnable may refresh the tile; before this the id is still 0 and there is nothing
  // to look up.
  initialized_ = true;
  collPicture(itemSprite, sid, kPictureBox);
  if (const json::value* entry = collectionEntry(sid))
    collText(elementNameLabel, window_services::Text(eng::json::getString(*entry, "title")));
  UpdateItem();
}

// An element is held from one piece up. When the stock check fails, count keeps its earlier value,
// but SetActive blanks the label, so the old number is not shown.
void CollectionItemElment::UpdateItem() {
  const Stock* stock = Stock::instance();
  held = false;
  if (stock && stock->CheckMaterial(sid)) {
    count = stock->GetMaterialCount(sid);
    held = count >= 1;
  }
  SetActive(held);
}

// Changes the tile's look, not whether its game object is active: a missing element stays visible
// in the template's tint, without a number.
void CollectionItemElment::SetActive(bool isHeld) {
  collText(countLabel, isHeld ? std::to_string(count) : std::string());
  if (itemSprite) itemSprite->setColor(isHeld ? eng::Color::white() : templateColor_);
}

void CollectionItemElment::OnEnable() {
  if (initialized_) UpdateItem();
}

// Releases are ignored, so one press asks for the tooltip once. Tiles 0 to 2 pass false for the
// flip and tiles from 3 on pass true.
void CollectionItemElment::OnPress(bool pressed) {
  if (!pressed) return;
  ToolTipManager* tips = ToolTipManager::instance();
  if (!tips) return;
  tips->setShowTime(kTipSeconds);
  tips->ShowToolTipBySid(gameObject(), std::to_string(sid), {0, 0}, {0, 0}, arr_ind >= kFlipFrom);
}

// ---- one collection

void CollectionItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("buyedItem", buyedItem);
  v.Field("collectionElementTemplate", collectionElementTemplate);
  v.Field("exchangeButton", exchangeButton);
  v.Field("exchangeButtonLabel", exchangeButtonLabel);
  v.Field("exchangeAllButton", exchangeAllButton);
  v.Field("exchangeAllButtonLabel", exchangeAllButtonLabel);
  v.Field("mark", mark);
  v.Field("titleLabel", titleLabel);
  v.Field("rewardLabel", rewardLabel);
  v.Field("rewardGlow", rewardGlow);
  v.Field("firstSprite", firstSprite);
  v.Field("firstCountLabel", firstCountLabel);
  v.Field("secondSprite", secondSprite);
  v.Field("secondCountLabel", secondCountLabel);
  v.Field("grid", grid);
}

void CollectionItem::Awake() {
  // Adds a button component where the object has none. Handlers are added to those already there,
  // not put in their place.
  auto bind = [](eng::GameObject* go, std::function<void()> fn) {
    if (!go) return;
    auto* b = go->GetComponent<eng::ui::Button>();
    if (!b) b = go->AddComponent<eng::ui::Button>();
    b->onClick.Add(std::move(fn));
  };
  bind(exchangeButton, [this] {
    window_services::PlaySound(Window::kCloseSound);
    ExchangeCollection();
  });
  bind(exchangeAllButton, [this] {
    window_services::PlaySound(Window::kCloseSound);
    ExchangeAllCollection();
  });
  // The element template and the reward icon serve as sources for copies, so they stay hidden, and
  // Initialization has to switch each cloned tile on.
  collShow(collectionElementTemplate, false);
  collShow(buyedItem, false);
  collShow(rewardGlow, false);
}

// May be called again: rewards, tiles and counts are rebuilt from nothing. The counts start at 0
// and get their real values from the closing UpdateItem.
void CollectionItem::Initialization(int sid_, const std::vector<std::pair<int, int>>& elementMap, bool top_) {
  sid = sid_;
  top = top_;
  built_ = true;
  collText(rewardLabel, window_services::Text(kRewardKey));
  collText(exchangeButtonLabel, window_services::Text(kExchangeKey));
  collText(exchangeAllButtonLabel, window_services::Text(kExchangeAllKey));
  rewardSidCount.clear();
  const json::value* entry = collectionEntry(sid);
  if (entry) collText(titleLabel, window_services::Text(eng::json::getString(*entry, "title")));
  // Only the first two entries of "reward" are paid.
  if (const json::value* reward = entry ? eng::json::find(*entry, "reward") : nullptr; reward && reward->is_object())
    for (const auto& [key, count] : reward->get_object()) {
      // The limit counts accepted entries, and a key that is not a number uses up no place: "x",
      // "5", "7", "9" give rewards 5 and 7.
      if (rewardSidCount.size() == 2) break;
      auto id = eng::json::parseInt64(key);
      if (!id) continue;
      rewardSidCount.emplace_back(int(*id), eng::json::asInt(count, 0));
    }
  eng::ui::Sprite* sprites[2] = {firstSprite, secondSprite};
  eng::ui::Label* counts[2] = {firstCountLabel, secondCountLabel};
  for (std::size_t i = 0; i < 2; ++i) {
    const bool has = i < rewardSidCount.size();
    if (sprites[i]) sprites[i]->gameObject()->SetActive(has);
    if (!has) continue;
    collPicture(sprites[i], rewardSidCount[i].first, kRewardBox);
    collText(counts[i], std::to_string(rewardSidCount[i].second));
    if (auto* tip = sprites[i]->gameObject()->GetComponent<ClickTipOnCollider>())
      tip->Initialization(sprites[i]->gameObject(), rewardSidCount[i].first, false, false);
  }
  for (CollectionItemElment* e : elements) eng::Destroy(e->gameObject());
  elements.clear();
  elementsSidCount.clear();
  int index = 0;
  for (const auto& [element, collection] : elementMap) {
    // The map holds other collections' elements too, and index advances just for this one's. For
    // id 5, the pairs (11,5), (12,6), (13,5) give 11 index 0 and 13 index 1.
    if (collection != sid || !collectionElementTemplate || !grid) continue;
    eng::GameObject* tile = eng::Instantiate(collectionElementTemplate, grid);
    tile->SetActive(true);
    auto* e = tile->GetComponent<CollectionItemElment>();
    if (!e) e = tile->AddComponent<CollectionItemElment>();
    e->Initialization(element, index++);
    elements.push_back(e);
    elementsSidCount.emplace_back(element, 0);
  }
  if (grid)
    if (auto* g = grid->GetComponent<eng::ui::Grid>()) g->Reposition();
  UpdateItem();
}

// The loop goes on past a missing element so that each count is refreshed, not just those before
// the first gap. The result also stays in canExchange, which the window's sorting reads.
bool CollectionItem::IsCollectionEnabled() {
  canExchange = true;
  const Stock* stock = Stock::instance();
  for (auto& [element, held] : elementsSidCount) {
    if (!stock || !stock->CheckMaterial(element)) {
      held = 0;
      canExchange = false;
      continue;
    }
    held = stock->GetMaterialCount(element);
    if (held <= 0) canExchange = false;
  }
  return canExchange;
}

void CollectionItem::UpdateItem() {
  const bool can = IsCollectionEnabled();
  collShow(exchangeButton, can);
  collShow(exchangeAllButton, can);
  collShow(mark, can);
}

void CollectionItem::OnEnable() {
  if (!built_) return;
  // Clears a glow left on when the window's ScrollToCollection did not reach its end.
  collShow(rewardGlow, false);
  UpdateItem();
}

// Takes one of each element without checking that the set is complete. The single exchange relies
// on its button being hidden otherwise; exchange-all tests before each round.
void CollectionItem::MakeExchangeCollection() {
  AchivementManager::instance()->CheckAction("stock", "exchange", sid, 1);
  if (QuestManager* quests = QuestManager::instance()) quests->CheckAction("stock", "exchange", std::to_string(sid), 1);
  Stock* stock = Stock::instance();
  for (auto& [element, held] : elementsSidCount) {
    --held;
    if (stock) stock->Take(element, 1);
  }
  // The manager listens to the stock's additions, not to what is taken, so without this call the
  // HUD would go on counting the spent set.
  if (CollectionManager* manager = CollectionManager::instance()) manager->RemoveCollection(sid);
  // Has to come before the window's reordering below, which sorts by the canExchange value
  // refreshed here.
  UpdateItem();
  for (CollectionItemElment* e : elements) e->UpdateItem();
  if (CollectionWindow* w = CollectionWindow::instance(); w && w->isFilled) w->SetItemsOrderInScroll();
}

void CollectionItem::MakeFly(const std::vector<std::pair<int, int>>& reward, bool fly) {
  Stock* stock = Stock::instance();
  TopPanel* topPanel = TopPanel::instance();
  for (const auto& [item, count] : reward) {
    // Paid before any icon is made, so a failed copy costs the picture and not the reward.
    if (stock) stock->Add(item, count, false);
    if (!fly) continue;
    CollectedItem* icon = CollectedItem::Copy(buyedItem, item, topPanel ? topPanel->gameObject() : nullptr);
    if (!icon) continue;
    icon->achievement = false;
    eng::GameObject* go = icon->gameObject();
    go->setLocalScale({1.2f, 1.2f, 1.2f});
    // The copy is made for the HUD panel, so its starting point has to be set to this collection.
    go->setPosition(gameObject()->position());
    icon->StartCoroutine(icon->boom(top, {}, kFirstWait, 0), "boom");
  }
}

void CollectionItem::ExchangeCollection() {
  MakeExchangeCollection();
  MakeFly(rewardSidCount);
}

void CollectionItem::ExchangeAllCollection() {
  // Stock::Add below may raise the level, which opens a window but changes no element count.
  for (int sets = 0; IsCollectionEnabled(); ++sets) {
    // Each round uses up one of each element, so the scarcest one sets the number of rounds.
    // Counts of 9, 12, 10, 9 and 11 give nine: rounds 0 to 6 fly icons, rounds 7 and 8 just pay.
    MakeExchangeCollection();
    MakeFly(rewardSidCount, sets < kFlyingSets);
  }
}

}  // namespace sky
