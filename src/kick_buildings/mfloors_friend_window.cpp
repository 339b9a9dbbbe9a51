/*
 * Lets a guest kick a friend's building: the window lays out one option per material, and each
 * option checks whether the guest can pay, sends the kick and has its answer applied. The options
 * are copies of one template and are cleared when the window hides, possibly before the answer
 * arrives. A pending kick therefore carries its own copy of the price, a handle to the building
 * and its journal key. Nothing leaves the guest's stock until ApplyKick has an accepted reply with
 * the new count.
 */
#include "kick_buildings/mfloors_friend_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <string>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "kick_buildings/kick_bonus.h"
#include "kick_buildings/mfloors.h"
#include "kick_buildings/knock_window.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "save/user_controller.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/sprite_renderer.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/unit.h"

namespace sky {

namespace json = boost::json;
using namespace window_services;
using server_messages::NamedArgs;

namespace {

constexpr float kKickPictureSide = 74;
const eng::Vec3 kKickBubblePlace{0, 0.5f, 0};

// The look goes to both the back sprite and the button's normal sprite, so that the two agree.
// Disabling the collider is what stops presses; the grey look alone would not.
void ShowButton(eng::GameObject* button, eng::ui::Sprite* back, const char* look, bool active) {
  if (back) back->setSpriteName(look);
  if (!button) return;
  if (auto* b = button->GetComponent<eng::ui::Button>()) b->normalSprite = look;
  if (auto* c = button->GetComponent<eng::ui::WidgetCollider>()) c->SetEnabled(active);
}

// The kick count at which the unit's current level is filled; none when the configuration lacks it.
std::optional<int> LevelNeed(const Unit& unit) {
  // NeedKicks gives 0 rather than none for a level past the list, so such a tower counts as filled
  // at any count from 0 up.
  if (const auto* tower = dynamic_cast<const MFloors*>(&unit)) return tower->NeedKicks(unit.unitLevel);
  const json::value* entry = StorageEntry(unit.sid);
  if (!entry) return std::nullopt;
  const json::value* list = unit.type == "mfloors" ? eng::json::find(*entry, "tower") : eng::json::path(*entry, {"form", "req"});
  const json::value* level = LevelEntry(list, unit.unitLevel);
  const json::value* c = level ? eng::json::find(*level, "c") : nullptr;
  return c ? std::optional(eng::json::asInt(*c)) : std::nullopt;
}

}  // namespace

// ---- The option ----

void MFloorsKickItem::Initialization(int sid_, const std::string& title_, int type_, int kickCapacity_, int fromStock_) {
  // Must come first: the picture, the kind and the button state below all read the stored values.
  Store(sid_, title_, type_, kickCapacity_, fromStock_);
  ShowItemPicture(sprite, std::to_string(sid), kKickPictureSide, kKickPictureSide);
  ShowKind();
  // An option may be initialized again, and a second subscription must not be added.
  if (!subscribed()) SubscribeStock();
  CheckButtonState();
}

bool MFloorsKickItem::canKick() const {
  const Stock* stock = Stock::instance();
  if (!stock) return false;
  // A gem kick priced 0 (a configuration without its price) is not given away.
  if (type == kGemKick) return donateMaterialCost > 0 && stock->GetMaterialCount(kGems) >= donateMaterialCost;
  // A cost of 0 is refused here as well. With a cost of 3, a stock of 3 is enough and 2 is not.
  return fromStock > 0 && stock->GetMaterialCount(sid) >= fromStock;
}

// Uses the same test as KickButton, so the look and the press agree. Only the button of the
// option's own kind is touched.
void MFloorsKickItem::CheckButtonState() {
  const bool active = canKick();
  if (type == kGemKick)
    ShowButton(rubiesButton.get(), rubiesButtonBack, active ? kGemLook : kCannotPayLook, active);
  else
    ShowButton(decorateButton.get(), decorateButtonBack, active ? kMaterialLook : kCannotPayLook, active);
}

void MFloorsKickItem::OnDisable() { UnsubscribeStock(); }
void MFloorsKickItem::OnDestroy() { UnsubscribeStock(); }

void MFloorsKickItem::KickButton() {
  // Pressed from elsewhere than its enabled button: still nothing goes out that cannot be paid.
  if (sending_ || !canKick()) return;
  if (dynamic_cast<MFloors*>(production_ui::PickedUnit())) ExchangeWebRequest({});
}

void MFloorsKickItem::ExchangeWebRequest(NamedArgs h) {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  Unit* unit = production_ui::PickedUnit();
  if (!unit) {
    eng::log::warning("MFloorsKickItem: no picked unit; the kick is not sent");
    if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
    return;
  }
  // A handle instead of a pointer, since the building may be destroyed before the reply comes.
  h["unit"] = eng::Handle<Unit>(unit);
  const UserController* uc = UserController::instance();
  const Replace* rep = unit->replace();
  request = RequestFields();
  request.Add("ctr", unit->type);
  request.Add("act", "kick");
  request.Add("uID", uc ? uc->friendUId : std::string());
  request.Add("wID", eng::SceneManager::ActiveSceneName());
  request.Add("sID", unit->sid);
  request.Add("id", std::to_string(rep ? rep->id : 0));
  request.Add("guest", uc ? uc->userID : std::string());
  request.Add("mID", std::to_string(sid));
  // Set only once a unit is known: the early return above would otherwise leave the option blocked
  // for good.
  sending_ = true;
  // The tower waits for the reply: the kick closes this window (and its items) before it is done,
  // and a cancelled wait may have closed it already.
  eng::Handle<MFloorsKickItem> self(this);
  // Copied now, because the option that knows the price may be gone when the reply arrives.
  const KickPrice price{sid, type, type == kGemKick ? donateMaterialCost : fromStock};
  const json::value* entry = unit->StorageEntry();
  const json::value* worth = entry ? eng::json::path(*entry, {"kicks", std::to_string(sid), "k"}) : nullptr;
  // Opened before the kick goes out, so that a lost answer can be settled later. The key travels
  // in the hash to ApplyKick, which strikes the entry off. A gem kick is noted against gems, any
  // other against the material itself.
  h["exchange"] = guest_help::OpenGuestHelp(guest_help::kKickKind, *unit, price.type == kGemKick ? kGems : price.sid,
                                            price.cost, worth ? eng::json::asInt(*worth) : 0);
  // With the option gone, ApplyKick finishes from the hash and the copied price alone; a living
  // option also has to clear sending_.
  server_messages::Send(*unit, request, "ExchangeWebRequestCoro", std::move(h),
                        [self, price](const std::string& reply, const NamedArgs& hash) {
                          if (MFloorsKickItem* item = self.get())
                            item->ExchangeDataPost_RequestComplete(reply, hash);
                          else
                            ApplyKick(reply, hash, price);
                        });
}

void MFloorsKickItem::ExchangeDataPost_RequestComplete(const std::string& reply, const NamedArgs& h) {
  // Cleared before ApplyKick, which closes the window and may take this option with it; no member
  // may be touched after that call.
  sending_ = false;
  ApplyKick(reply, h, {sid, type, type == kGemKick ? donateMaterialCost : fromStock});
}

void MFloorsKickItem::ApplyKick(const std::string& reply, const NamedArgs& h, KickPrice price) {
  // Comes before every early return, so the journal hears of refused replies too. The pointer form
  // of any_cast gives null for a value of another type instead of throwing.
  if (auto ex = h.find("exchange"); ex != h.end())
    if (const std::string* key = std::any_cast<std::string>(&ex->second))
      guest_help::GuestHelpAnswered(guest_help::kKickKind, *key, reply);
  auto it = h.find("unit");
  const eng::Handle<Unit>* held = it != h.end() ? std::any_cast<eng::Handle<Unit>>(&it->second) : nullptr;
  Unit* unit = held ? held->get() : nullptr;
  if (!unit) {
    eng::log::warning("WARNING: DONT FIND KEY(UNIT) after execute rest");
    return;
  }
  // Paid only from a reply that carries the tower's new count; otherwise nothing is taken or given,
  // and the wait window stays until the player cancels it.
  std::optional<json::value> doc = server_messages::Accepted(reply, "material tower kick");
  const json::value* data = doc ? eng::json::find(*doc, "data") : nullptr;
  const std::optional<std::int64_t> kicks = server_messages::Amount(data ? eng::json::find(*data, "kicks") : nullptr);
  // Capacity is an int, so a larger total is treated like a missing one and nothing is paid.
  if (!kicks || *kicks > INT32_MAX) {
    if (doc) eng::log::warning("material tower kick: the reply has no count of kicks; nothing is paid");
    return;
  }
  Stock* stock = Stock::instance();
  if (price.type == kGemKick) {
    if (stock) stock->Take(kGems, price.cost);
    if (StatisticsCollector* stats = StatisticsCollector::instance())
      stats->AddToStat(StatisticType::Action, price.cost, {unit->type, "kick", "5"}, 1, true);
  } else if (stock) {
    stock->Take(price.sid, price.cost);
  }
  // The server's total replaces the local one and so includes other guests' kicks. If the level
  // needs 30 and the reply says 30, the level is filled and the notification goes.
  unit->capacity = static_cast<int>(*kicks);
  if (std::optional<int> need = LevelNeed(*unit); need && unit->capacity >= *need) unit->HideNotification();
  // An unreadable table still closes the window and collects, with nothing in the bubble.
  const std::vector<std::pair<int, int>> reward =
      ReadKickBonus(data ? eng::json::find(*data, "bonus") : nullptr, "material tower guest kick").value_or(std::vector<std::pair<int, int>>{});
  // The newest window is the last in the list. Hiding this one clears the options, which is why
  // nothing from here on uses an option.
  if (WindowManager* wm = WindowManager::instance(); wm && !wm->openWindows.empty())
    if (eng::GameObject* last = wm->openWindows.back().get())
      if (Window* w = last->GetComponent<Window>()) w->CloseWindowsCascade();
  eng::GameObject* bubble = CreateBonusBubble(unit);
  bubble->setLocalPosition(kKickBubblePlace);
  bubble->setLocalEulerAngles({0, 0, 0});
  BonusItem* bonus = bubble->GetComponentInChildren<BonusItem>(true);
  SpriteRenderer* look = bubble->GetComponent<SpriteRenderer>();
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  for (const auto& [item, count] : reward) {
    const SpriteAsset* asset = sprites ? sprites->GetSprite(item) : nullptr;
    if (look) look->sprite = asset ? asset->WorldName() : std::to_string(item);
    // Counts are added up, so an item listed twice, with 2 and 1, ends at 3. The picture is that
    // of the last entry.
    if (bonus) bonus->sidAndCount[item] += count;
  }
  // Only after the bubble holds the whole reward, since this collects it.
  if (bonus) bonus->GuestMouseUp();
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
}

// ---- The window ----

void MFloorsFriendWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("knockItem", knockItem);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("closeButton", closeButton);
}

void MFloorsFriendWindow::Awake() {
  BindClick(closeButton.get(), [this] { CloseWindow(); });
  // The template stays hidden; Initialization activates each copy it makes.
  if (eng::GameObject* t = knockItem.get()) t->SetActive(false);
}

std::vector<MFloorsKickItem*> MFloorsFriendWindow::items() const {
  std::vector<MFloorsKickItem*> found;
  for (eng::GameObject* go : objectsToClear)
    if (auto* item = go ? go->GetComponent<MFloorsKickItem>() : nullptr) found.push_back(item);
  return found;
}

void MFloorsFriendWindow::Initialization(int unitSid, int level) {
  const std::string sid = std::to_string(unitSid);
  Unit* unit = production_ui::PickedUnit();
  // The camera moves only when a single window is open. OnHidden has the matching test for moving
  // back.
  if (unit && OpenWindowCount() == 1) unit->MoveToUnit();
  // Old options go first, or filling the window again would add to them.
  ClearObjects();
  const json::value* entry = StorageEntry(sid);
  const json::value* set = nullptr;
  // An "mfloors" unit has one list of options for all levels; for other units, or with none
  // picked, LEVEL picks the list in "form"."kicks".
  if (entry) set = unit && unit->type == "mfloors" ? eng::json::find(*entry, "kicks") : LevelEntry(eng::json::path(*entry, {"form", "kicks"}), level);
  const json::object* options = set ? set->if_object() : nullptr;
  eng::GameObject* source = knockItem.get();
  eng::GameObject* parent = grid ? grid.get() : gameObject();
  int n = 0;
  const int count = options ? static_cast<int>(options->size()) : 0;
  if (options && source)
    for (const auto& [key, option] : *options) {
      const int material = eng::json::asInt(json::value(key));
      eng::GameObject* go = eng::Instantiate(source, parent);
      go->SetActive(true);
      // Lines of three, each centred.
      const int line = n / kPerLine, inLine = std::min(kPerLine, count - line * kPerLine);
      go->setLocalPosition({(n % kPerLine - (inLine - 1) / 2.f) * kSpacingX, -line * kSpacingY, 0});
      ++n;
      // Registered before the component check, so that a copy without the component is cleared as
      // well.
      objectsToClear.push_back(go);
      auto* item = go->GetComponent<MFloorsKickItem>();
      if (!item) continue;
      item->Initialization(material, Text(StorageText(std::string(key), "title")), eng::json::getInt(option, "t"),
                           eng::json::getInt(option, "k"), eng::json::getInt(option, "c"));
    }
  production_ui::SetText(titleLabel, unit ? unit->unitName : std::string());
  production_ui::SetText(descriptionLabel, Text(entry ? eng::json::getString(*entry, "text6") : std::string()));
}

void MFloorsFriendWindow::OnShown() {
  Window::OnShown();
  PlaySound(kOpenSound);
  AddToOpenWindows();
}

void MFloorsFriendWindow::OnHidden() {
  Window::OnHidden();
  ClearObjects();
  // Tested before RemoveFromOpenWindows, while this window still counts: a count of 1 means no
  // other window needs the camera to stay.
  if (OpenWindowCount() <= 1)
    if (Unit* unit = production_ui::PickedUnit()) unit->MoveFromUnit();
  RemoveFromOpenWindows();
}

}  // namespace sky
