#include "app/play_report.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <unordered_map>

#include "engine/camera.h"
#include "engine/gfx/screen_map.h"
#include "engine/ui/frame.h"
#include "engine/tween/widget_tween.h"
#include "engine/device.h"
#include "engine/object.h"
#include "engine/physics/colliders.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/events.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "farming/animal.h"
#include "farming/field_tile.h"
#include "farming/fplant.h"
#include "farming/plant_item.h"
#include "core/app.h"
#include "core/sound_manager.h"
#include "input/camera_control.h"
#include "input/confirm_replace.h"
#include "input/confirm_replace_panel.h"
#include "input/hand.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "kick_buildings/bfloors.h"
#include "kick_buildings/floors.h"
#include "kick_buildings/mfloors.h"
#include "kick_buildings/castle.h"
#include "kick_buildings/fair.h"
#include "minigames/gamble.h"
#include "minigames/zoo.h"
#include "minigames/fireworks.h"
#include "minigames/lantern.h"
#include "kick_buildings/hfloors.h"
#include "kick_buildings/knock_castle_window.h"
#include "kick_buildings/knock_window.h"
#include "kick_buildings/single_floors.h"
#include "production/production_window.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "minigames/freezer.h"
#include "minigames/qboss.h"
#include "minigames/butterfly_window.h"
#include "minigames/task_barter.h"
#include "shop/shop_item.h"
#include "shop/shop_window.h"
#include "stock/stock.h"
#include "stock/stock_item.h"
#include "quests/mission_item.h"
#include "quests/quest_window.h"
#include "trade/trade_shop.h"
#include "trade/tradeshop_buy_window.h"
#include "trade/port.h"
#include "tutorial/arrow_tip.h"
#include "tutorial/arrow_ui_tip.h"
#include "tutorial/finger_tip.h"
#include "tutorial/mark_arrow.h"
#include "tutorial/tutorial_manager.h"
#include "trade/ship.h"
#include "trade/ship_window.h"
#include "trade/trade_manager.h"
#include "trade/trade_window.h"
#include "ui/click_tip_on_collider.h"
#include "ui/cloud.h"
#include "engine/ui/sprite.h"
#include "ui/hud_strip_items.h"
#include "ui/lithe_window.h"
#include "ui/quit_window.h"
#include "ui/simple_window.h"
#include "social/friend_territory_scroll_item.h"
#include "social/freebie_manager.h"
#include "social/friends_panel.h"
#include "social/invites_window.h"
#include "social/rush/rush.h"
#include "social/rush/rush_box.h"
#include "social/rush/rush_cards.h"
#include "social/rush/rush_fly.h"
#include "social/rush/rush_rating.h"
#include "social/rush/rush_window.h"
#include "offers/ads_building.h"
#include "offers/ads_gift_window.h"
#include "offers/bank_windows.h"
#include "ui/sprite_renderer.h"
#include "ui/tabs.h"
#include "ui/tool_tip_manager.h"
#include "ui/window_manager.h"
#include "units/box.h"
#include "units/building.h"
#include "units/resource.h"
#include "workers/char_working.h"
#include "workers/factory.h"
#include "workers/furry_collect.h"
#include "workers/furry_work_window.h"
#include "workers/pet_windows.h"
#include "units/unit.h"
#include "world/island.h"
#include "workers/golden.h"
#include "workers/instance.h"
#include "workers/instance_hero.h"
#include "workers/instance_manager.h"
#include "workers/instance_sample.h"
#include "workers/mining.h"
#include "workers/moneyhouse.h"
#include "workers/pet.h"
#include "workers/tribute.h"
#include "workers/walk.h"
#include "workers/worker_unit.h"
#include "world/clouds.h"
#include "world/travel_window.h"
#include "offers/premium_sale_window.h"
#include "offers/promo_window.h"
#include "offers/bigsale_window.h"
#include "offers/cross_promo_reward_window.h"
#include "engine/platform/platform.h"
#include "engine/platform/url_opener.h"
#include "offers/sales_sets_window.h"
#include "offers/sales_window.h"
#include "offers/sales_item.h"
#include "minigames/catcher_field.h"
#include "minigames/catcher_mini_game.h"
#include "minigames/catcher_windows.h"

namespace sky::app {
namespace json = boost::json;

namespace {

eng::Vec2 screenOf(eng::Vec3 world) {
  const eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

bool onScreen(eng::Vec2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < float(eng::Device::ScreenWidth()) && p.y < float(eng::Device::ScreenHeight());
}

// Whether a press at P reaches TARGET itself: its own colliders, not a bubble it carries (a press
// on a bubble is the bubble's), unless TARGET is the bubble.
bool picks(eng::Vec2 p, eng::GameObject* target) {
  eng::GameObject* hit = RaycastToUnit::ChooseHit(RaycastToUnit::UnitHits(p));
  if (!hit) return false;
  if (hit == target || target->IsChildOf(hit)) return true;
  if (!hit->IsChildOf(target)) return false;
  for (eng::GameObject* g = hit; g && g != target; g = g->parent())
    if (g->GetComponent<Cloud>()) return false;
  return true;
}

json::array point(eng::Vec2 p) { return {std::round(p.x * 10) / 10, std::round(p.y * 10) / 10}; }

json::value pointOr(const std::optional<eng::Vec2>& p) { return p ? json::value(point(*p)) : json::value(); }

}  // namespace

namespace {

// What the last frame drew where, and the objects that drew it. A report builds it once and every
// point it gives is taken from it; a lone call builds its own.
struct Drawn {
  eng::gfx::ScreenMap map;
  std::unordered_map<std::uint32_t, eng::GameObject*> bySerial;

  Drawn() {
    map = eng::gfx::ScreenMap::Of(eng::ui::Frame::drawList(), float(eng::ui::Frame::width()),
                                   float(eng::ui::Frame::height()), &eng::ui::Frame::textures());
    for (eng::Scene* scene : {eng::SceneManager::GetActiveScene(), eng::SceneManager::PersistentScene()})
      if (scene)
        for (eng::GameObject* root : scene->roots()) root->Walk([this](eng::GameObject& g) { bySerial[g.serial()] = &g; });
  }
  eng::GameObject* object(std::uint32_t serial) const {
    auto it = bySerial.find(serial);
    return it == bySerial.end() ? nullptr : it->second;
  }
  // Whether what SERIAL drew is TARGET's own picture: TARGET or a part of it, not a bubble or a
  // hint it carries (those are pressed for themselves) unless TARGET is that bubble.
  bool partOf(std::uint32_t serial, const eng::GameObject* target) const {
    const std::vector<const eng::GameObject*>& chain = chainOf(serial);
    return std::find(chain.begin(), chain.end(), target) != chain.end();
  }

 private:
  // SERIAL's object and its parents up to the first bubble or hint (itself included): what it is a
  // part of. Asked for every point looked at, so each is worked out once.
  const std::vector<const eng::GameObject*>& chainOf(std::uint32_t serial) const {
    auto [it, fresh] = chains.try_emplace(serial);
    if (fresh)
      for (const eng::GameObject* g = object(serial); g; g = g->parent()) {
        it->second.push_back(g);
        if (g->GetComponent<Cloud>() || g->GetComponent<Tip>()) break;
      }
    return it->second;
  }
  mutable std::unordered_map<std::uint32_t, std::vector<const eng::GameObject*>> chains;
};

const Drawn* reportDrawn = nullptr;  // the report's, while it is written

template <class F>
auto withDrawn(F&& f) {
  if (reportDrawn) return f(*reportDrawn);
  const Drawn own;
  return f(own);
}

std::string pathOf(const eng::GameObject* go);

}  // namespace

std::optional<eng::Rect> DrawnRectOf(const eng::GameObject* target) {
  if (!target) return std::nullopt;
  return withDrawn([&](const Drawn& d) {
    return d.map.drawnBy([&](std::uint32_t s) { return d.partOf(s, target); });
  });
}

// Whether TARGET shows at P only faintly, through nothing solid of its own (a washed-out treat):
// the screen's picture, which names the solid things on top, names what lies under it there.
bool FaintAt(const eng::GameObject* target, eng::Vec2 p) {
  return withDrawn([&](const Drawn& d) { return !d.partOf(d.map.topAt(p), target); });
}

std::string DrawnOnTopAt(eng::Vec2 p) {
  return withDrawn([&](const Drawn& d) {
    const eng::GameObject* top = d.object(d.map.topAt(p));
    return top ? pathOf(top) : std::string();
  });
}

std::optional<eng::Vec2> TapPointOfPicture(eng::GameObject* target) {
  if (!target || !eng::Camera::main()) return std::nullopt;
  return withDrawn([&](const Drawn& d) -> std::optional<eng::Vec2> {
    auto mine = [&](std::uint32_t s) { return d.partOf(s, target); };
    const std::optional<eng::Rect> box = d.map.drawnBy(mine);
    if (!box) return std::nullopt;
    // Where its picture shows on top and the game's own choice of the pressed object takes it
    // (a picture's box holds its transparent corners; a collider may be smaller than the
    // picture), nearest its middle.
    const eng::Vec2 middle{box->x + box->width / 2, box->y + box->height / 2};
    // Best inside a solid part of the picture, not on a thin line of it (a finger is wider than a
    // pixel); a picture too small for that still has its visible points.
    const std::vector<std::size_t> over = d.map.boxesOver({box->x - 8, box->y - 8, box->width + 16, box->height + 16});
    std::optional<eng::Vec2> taken, thin;
    float takenDistance = 1e30f, thinDistance = 1e30f;
    constexpr int kSteps = 11;
    for (int i = 0; i < kSteps; ++i)
      for (int j = 0; j < kSteps; ++j) {
        const eng::Vec2 p{box->x + box->width * (i + 0.5f) / kSteps, box->y + box->height * (j + 0.5f) / kSteps};
        if (!onScreen(p) || !mine(d.map.topFor(p, mine, &over))) continue;
        const float dist = (p.x - middle.x) * (p.x - middle.x) + (p.y - middle.y) * (p.y - middle.y);
        if (dist >= thinDistance && dist >= takenDistance) continue;
        bool solid = true;
        for (const eng::Vec2 k : {eng::Vec2{-6, 0}, eng::Vec2{6, 0}, eng::Vec2{0, -6}, eng::Vec2{0, 6}})
          solid = solid && mine(d.map.topFor(p + k, mine, &over));
        // A press lands a window pixel or so from where it was aimed (the window is scaled): a solid
        // point is one the press takes a few pixels around too, not the edge of a neighbour's
        // collider that shows nothing there.
        const auto pressedAround = [&] {
          for (const eng::Vec2 k : {eng::Vec2{-3, 0}, eng::Vec2{3, 0}, eng::Vec2{0, -3}, eng::Vec2{0, 3}})
            if (!picks(p + k, target)) return false;
          return true;
        };
        if (solid && dist < takenDistance && picks(p, target) && pressedAround())
          takenDistance = dist, taken = p;
        else if (dist < thinDistance && picks(p, target))
          thinDistance = dist, thin = p;
      }
    return taken ? taken : thin;
  });
}

std::optional<eng::Vec2> TapPointOfHand(eng::GameObject* hand) { return TapPointOfPicture(hand); }

std::optional<eng::Vec2> PressPointOf(eng::GameObject* target) {
  if (!target || !eng::Camera::main()) return std::nullopt;
  const std::optional<eng::Rect> box = DrawnRectOf(target);
  if (!box) return std::nullopt;
  const eng::Vec2 middle{box->x + box->width / 2, box->y + box->height / 2};
  std::optional<eng::Vec2> best;
  float bestDistance = 1e30f;
  constexpr int kSteps = 11;
  for (int i = 0; i < kSteps; ++i)
    for (int j = 0; j < kSteps; ++j) {
      const eng::Vec2 p{box->x + box->width * (i + 0.5f) / kSteps, box->y + box->height * (j + 0.5f) / kSteps};
      const float dist = (p.x - middle.x) * (p.x - middle.x) + (p.y - middle.y) * (p.y - middle.y);
      if (onScreen(p) && dist < bestDistance && picks(p, target)) bestDistance = dist, best = p;
    }
  return best;
}

eng::Vec2 ScreenCentreOf(const eng::GameObject* go) {
  if (!go || !eng::Camera::main()) return {};
  for (eng::Collider* c : go->GetComponentsInChildren<eng::Collider>())
    if (c->isActiveAndEnabled()) return screenOf(c->worldCenter());
  return screenOf(go->position());
}

eng::Vec2 ScreenOfWidget(const eng::GameObject* go) {
  const auto* root = go ? go->GetComponentInParent<eng::ui::Root>() : nullptr;
  if (!root) return {};
  const eng::Vec3 p = go->position();
  return root->UiToScreen({p.x, p.y});
}

eng::Vec2 FingerForCell(const eng::GameObject* island, eng::Vec2 cell, eng::Vec2 footprint) {
  return screenOf(Replace::FingerForCell(island, cell, footprint));
}

namespace {

// An object's name in a path: a world object that has a sibling of the same name (two fields of
// one kind) is told apart by its serial, so that a path names one thing on the screen.
std::string nameInPath(const eng::GameObject* go) {
  if (const eng::GameObject* parent = go->parent(); parent && !go->GetComponentInParent<eng::ui::Root>())
    for (const eng::GameObject* sibling : parent->children())
      if (sibling != go && sibling->name() == go->name()) return go->name() + "#" + std::to_string(go->serial());
  return go->name();
}

std::string pathOf(const eng::GameObject* go) {
  std::string path = nameInPath(go);
  for (const eng::GameObject* p = go->parent(); p; p = p->parent()) path = nameInPath(p) + "/" + path;
  return path;
}

// Free open cells where the lifted unit fits, nearest its cell first, with the finger's point for
// each: where a driver outside the game can put it down.
json::array spotsFor(Replace* r) {
  json::array out;
  Island* island = r->unitIsland.get();
  if (!island) return out;
  const eng::Vec2 fp = r->Footprint();
  const int L = int(fp.x), W = int(fp.y);
  std::vector<std::pair<float, eng::Vec2>> found;
  for (int x = 0; x + L <= island->cells; ++x)
    for (int y = 0; y + W <= island->rows; ++y) {
      bool free = true;
      for (int i = x; i < x + L && free; ++i)
        for (int j = y; j < y + W && free; ++j) {
          const Island::GridNode* n = island->Node(i, j);
          free = n && !n->isWall && island->IsThisGridIsOpen(i, j);
        }
      if (!free) continue;
      const eng::Vec2 d = eng::Vec2{float(x), float(y)} - r->positionInGrid;
      found.emplace_back(d.x * d.x + d.y * d.y, eng::Vec2{float(x), float(y)});
    }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < found.size() && out.size() < 12; ++i) {
    const eng::Vec2 cell = found[i].second;
    const eng::Vec2 finger = FingerForCell(island->gameObject(), cell, fp);
    if (!onScreen(finger)) continue;
    out.push_back(json::object{{"x", int(cell.x)}, {"y", int(cell.y)}, {"finger", point(finger)}});
  }
  return out;
}

json::object unitEntry(Unit* unit) {
  json::object u;
  Replace* r = unit->replace();
  u["id"] = r ? r->id : 0;
  u["sid"] = unit->sid;
  std::string kind = "unit";
  if (auto* f = dynamic_cast<FieldTile*>(unit)) {
    kind = "field";
    u["growing"] = f->growing();
    u["ripe"] = f->ripe();
  } else if (auto* a = dynamic_cast<Animal*>(unit)) {
    kind = "animal";
    u["producing"] = a->producing();
    u["ready"] = a->ready();
  } else if (auto* t = dynamic_cast<Fplant*>(unit)) {
    kind = "tree";
    u["growing"] = t->growing();
    u["ripe"] = t->ripe();
  } else if (dynamic_cast<Box*>(unit)) {
    kind = "box";
  } else if (auto* res = dynamic_cast<Resource*>(unit)) {
    kind = "resource";
    u["kicks"] = res->capacity;
    u["take"] = res->take;
    u["held"] = res->IsBlocked();
    // Its outline: a lifted worker lights the resources it may take.
    const SpriteRenderer* picture = res->sprite();
    u["outline"] = picture ? picture->material : std::string();
  } else if (auto* w = dynamic_cast<WorkerUnit*>(unit)) {
    kind = "worker";
    u["ready"] = w->needCollect;
    u["job"] = w->crafted > 0 || w->needCollect ? w->upgrade : 0;  // the resource's id
    // A temporary collector's uses left (its level).
    if (w->isTempCollector) u["uses"] = w->unitLevel;
    // Lifted: the resource outlined under its feet, and where the feet are.
    if (const auto* collect = w->GetComponent<FurryCollect>(); collect && collect->isCatch) {
      const Resource* over = collect->hitResource.CatchedResource();
      u["over"] = over && over->replace() ? over->replace()->id : 0;
      if (collect->FootPivot) u["feet"] = point(screenOf(collect->FootPivot->position()));
    }
  } else if (auto* d = dynamic_cast<Factory*>(unit)) {
    kind = "den";
    u["level"] = d->unitLevel;
    u["ready"] = d->needCollect;
  } else if (auto* p = dynamic_cast<Port*>(unit)) {
    kind = "port";
    u["level"] = p->unitLevel;
    u["ready"] = p->needCollect;
    u["building"] = p->cantClick;
  } else if (dynamic_cast<Tent*>(unit)) {
    kind = "tent";
  } else if (auto* fl = dynamic_cast<BFloors*>(unit)) {
    kind = "floors";
    u["level"] = fl->unitLevel;
    u["ready"] = fl->needCollect;
    u["points"] = fl->capacity;
  } else if (auto* castle = dynamic_cast<Castle*>(unit)) {
    kind = "castle";
    u["level"] = castle->unitLevel;
    u["ready"] = castle->needCollect;
    u["flags"] = castle->formulaId.empty() ? std::string() : castle->formulaId[0];
  } else if (auto* lh = dynamic_cast<HFloors*>(unit)) {
    kind = "lighthouse";
    u["stage"] = lh->unitLevel;
    u["points"] = lh->capacity;
  } else if (auto* sf = dynamic_cast<SingleFloors*>(unit)) {
    kind = "basket";
    u["points"] = sf->capacity;
    u["claimed"] = sf->unitLevel;
  } else if (auto* w = dynamic_cast<WalkenGolden*>(unit)) {
    kind = "golden";
    u["payoutsLeft"] = w->capacity;
    u["usedUp"] = w->UsedUp();
  } else if (dynamic_cast<Golden*>(unit)) {
    kind = "golden";
  } else if (auto* m = dynamic_cast<Mining*>(unit)) {
    kind = "mining";
    u["level"] = m->unitLevel;
    u["ready"] = m->needCollect;
    u["building"] = m->cantClick;
    u["heap"] = m->minedItems;
  } else if (auto* money = dynamic_cast<Moneyhouse*>(unit)) {
    kind = "moneyhouse";
    u["level"] = money->unitLevel;
    u["ready"] = money->needCollect;
    u["building"] = money->cantClick && money->productTime < 1;
    u["paying"] = money->cantClick && money->productTime >= 1;
  } else if (auto* tribute = dynamic_cast<Tribute*>(unit)) {
    kind = "tribute";
    u["level"] = tribute->unitLevel;
    u["maxLevel"] = tribute->maxLevel;
    u["ready"] = tribute->needCollect;
    u["building"] = tribute->cantClick && tribute->productTime < 1;
    u["paying"] = tribute->cantClick && tribute->productTime >= 1;
  } else if (auto* walken = dynamic_cast<WalkenTribute*>(unit)) {
    kind = "tribute";
    u["level"] = walken->unitLevel;
    u["maxLevel"] = walken->maxLevel;
    u["ready"] = walken->needCollect;
    u["walking"] = walken->canWalk;
  } else if (auto* z = dynamic_cast<Zoo*>(unit)) {
    kind = "zoo";
    u["level"] = z->unitLevel;
    u["ready"] = z->needCollect;
    json::array animals;
    for (const std::string& f : z->formulaId) animals.emplace_back(f);
    u["animals"] = std::move(animals);
  } else if (auto* house = dynamic_cast<Instance*>(unit)) {
    kind = "missionHouse";
    u["room"] = house->room;
    u["running"] = house->cantClick;
    u["ready"] = house->needCollect;
    // The room bubble as the player sees it, tappable or not: its heroes or its chest.
    if (InstanceSample* b = house->Bubble()) {
      json::array heroes;
      if (!b->ready())
        for (int hero : b->personages) heroes.emplace_back(hero);
      u["roomBubble"] = json::object{{"chest", b->ready()}, {"heroes", std::move(heroes)}, {"at", point(screenOf(b->gameObject()->position()))}};
    }
  } else if (auto* barrel = dynamic_cast<Fireworks*>(unit)) {
    kind = "barrel";
    u["marks"] = int(std::count_if(barrel->resources.begin(), barrel->resources.end(), [](const auto& h) { return bool(h); }));
    u["blowing"] = barrel->blowing();
  } else if (dynamic_cast<Rush*>(unit)) {
    kind = "rush";
  } else if (auto* ads = dynamic_cast<AdsBuilding*>(unit)) {
    kind = "adsBuilding";
    u["level"] = ads->unitLevel;
    u["maxLevel"] = ads->maxLevel;
    u["canWatch"] = ads->canWatch;
    u["seriesEnd"] = ads->upgrade;
  } else if (auto* pet = dynamic_cast<Pet*>(unit)) {
    kind = "pet";
    u["joy"] = pet->capacity;
    u["busy"] = pet->isBusy;
    u["ready"] = pet->needCollect;
  } else if (auto* item = dynamic_cast<PetToyFood*>(unit)) {
    kind = "petItem";
    u["uses"] = item->capacity;
    u["busy"] = item->isBusy;
  } else if (auto* fair = dynamic_cast<Fair*>(unit)) {
    kind = "fair";
    u["level"] = fair->unitLevel;
    u["ready"] = fair->needCollect;
    u["running"] = fair->cantClick;
    u["kicks"] = fair->capacity;
  } else if (auto* mt = dynamic_cast<MFloors*>(unit)) {
    kind = "materialtower";
    u["level"] = mt->unitLevel;
    u["kicks"] = mt->capacity;
  } else if (auto* kt = dynamic_cast<Floors*>(unit)) {
    kind = "kicktower";
    u["level"] = kt->unitLevel;
    u["ready"] = kt->needCollect;
    u["building"] = kt->cantClick;
    u["kicks"] = kt->capacity;
  } else if (auto* market = dynamic_cast<TradeShop*>(unit)) {
    kind = "market";
    u["level"] = market->unitLevel;
    u["ready"] = market->needCollect;
    u["building"] = market->cantClick;
    json::array home;
    for (int b = 0; b < TradeShop::kBoats; ++b)
      if (eng::GameObject* boat = market->boats[b].get(); boat && boat->activeInHierarchy()) home.emplace_back(b + 1);
    u["boats"] = std::move(home);
  } else if (auto* qb = dynamic_cast<QBoss*>(unit)) {
    kind = "qboss";
    u["level"] = qb->unitLevel;
    u["maxLevel"] = qb->maxLevel;
    u["ready"] = qb->needCollect;
    u["building"] = qb->cantClick;
    u["dying"] = qb->dying();
    u["mark"] = bool(qb->material);
  } else if (dynamic_cast<Freezer*>(unit)) {
    kind = "freezer";
  } else if (auto* butterfly = dynamic_cast<TaskBarter*>(unit)) {
    // The butterfly catcher: the missions done, a catch running or waiting in its bubble.
    kind = "butterfly";
    u["level"] = butterfly->unitLevel;
    u["missions"] = butterfly->MissionCount();
    u["catching"] = butterfly->Catching();
    u["ready"] = butterfly->needCollect;
  } else if (auto* wheel = dynamic_cast<Gamble*>(unit)) {
    kind = "wheel";
    u["freeSpin"] = wheel->FreeSpinReady();
    u["nextFreeDay"] = wheel->crafted;
  } else if (auto* b = dynamic_cast<Building*>(unit)) {
    kind = "building";
    u["level"] = b->unitLevel;
    u["ready"] = b->needCollect;
    json::array queue;
    for (const std::string& f : b->formulaId) queue.emplace_back(f);
    u["queue"] = std::move(queue);
  }
  u["kind"] = kind;
  // A hero kicking a resource.
  if (const auto* work = unit->GetComponent<CharWorking>()) u["working"] = work->IsWorking();
  if (r) {
    eng::Vec2 cell = r->positionInGrid;
    // A walker strolls off the cell of its record, which is where it stands again after a load.
    if (unit->GetComponent<Walk>()) {
      u["walker"] = true;
      if (const UnitData* record = UserController::instance()->unitData.Find(std::to_string(r->id)))
        cell = {float(record->x), float(record->z)};
    }
    u["x"] = int(cell.x);
    u["y"] = int(cell.y);
    u["rotation"] = r->rotation();
    u["block"] = int(r->blockState);
    u["up"] = r->isUp;
    u["canPlace"] = r->canPlace;
    if (r->isUp) u["spots"] = spotsFor(r);
    if (Island* island = r->unitIsland.get(); island && r->blockState != IReplace::BlockState::FREE)
      u["zone"] = island->GetUnitMapId(r->positionInGrid);
  }
  const auto at = TapPointOfPicture(unit->gameObject());
  u["at"] = pointOr(at);
  u["path"] = pathOf(unit->gameObject());
  if (at && FaintAt(unit->gameObject(), *at)) u["faint"] = true;
  // A widget over the point takes the press instead (the world gets none there).
  if (at)
    if (eng::GameObject* ui = eng::ui::Events::PickObject(*at)) u["underWidget"] = pathOf(ui);
  // The bubbles over it that a tap reaches: the construction's, a product's.
  json::array bubbles;
  for (Cloud* c : unit->gameObject()->GetComponentsInChildren<Cloud>()) {
    if (dynamic_cast<Hand*>(c)) continue;
    // The construction's bubble as drawn, also while it counts down and takes no tap.
    if (auto* build = dynamic_cast<ConstructConfirm*>(c)) {
      const std::optional<eng::Rect> shown = DrawnRectOf(c->gameObject());
      u["construction"] = json::object{
          {"ready", build->ready},
          {"drawn", shown ? json::value(json::array{shown->x, shown->y, shown->width, shown->height}) : json::value()}};
    }
    auto at = TapPointOfPicture(c->gameObject());
    if (!at) continue;
    json::object b;
    if (auto* build = dynamic_cast<ConstructConfirm*>(c)) {
      b["kind"] = "construction";
      b["ready"] = build->ready;
    } else if (auto* room = dynamic_cast<InstanceSample*>(c)) {
      b["kind"] = "room";
      b["ready"] = room->ready();
    } else {
      b["kind"] = "product";
    }
    b["at"] = point(*at);
    b["path"] = pathOf(c->gameObject());
    bubbles.push_back(std::move(b));
  }
  u["bubbles"] = std::move(bubbles);
  const eng::Vec2 centre = ScreenCentreOf(unit->gameObject());
  u["centre"] = point(centre);
  const std::optional<eng::Rect> drawn = DrawnRectOf(unit->gameObject());
  if (drawn) u["drawn"] = json::array{drawn->x, drawn->y, drawn->width, drawn->height};
  // What a player sees over a unit no tap reaches: a play that waits on it says why.
  if (!at) {
    if (!drawn)
      u["coveredBy"] = "off the screen";
    else {
      const eng::Vec2 middle{drawn->x + drawn->width / 2, drawn->y + drawn->height / 2};
      u["coveredBy"] = DrawnOnTopAt(middle);
      // Shown on top and still not pressable: what the game's hit choice takes there instead.
      eng::GameObject* hit = RaycastToUnit::ChooseHit(RaycastToUnit::UnitHits(middle));
      u["pressTakes"] = hit ? json::value(pathOf(hit)) : json::value();
    }
  }
  return u;
}

// What a tappable widget stands for, when it is one of the game's list entries.
void describe(const eng::GameObject& go, json::object& w) {
  // The HUD's reminder of finished expeditions, with the count it shows.
  if (go.name() == InstanceManager::kRemindButton) {
    w["kind"] = "instanceRemind";
    for (const eng::ui::Label* label : go.GetComponentsInChildren<eng::ui::Label>(true))
      if (label->gameObject()->name() == InstanceManager::kCountLabel) w["count"] = label->text();
    return;
  }
  if (auto* s = go.GetComponent<PlantItem>()) {
    w["kind"] = "seed";
    w["id"] = s->fId;
    w["locked"] = s->isLock;
  } else if (auto* p = go.GetComponent<RecipeItem>()) {
    // A recipe of a production or an instant producer's window.
    w["kind"] = "recipe";
    w["id"] = p->fId;
    w["locked"] = p->isLock;
  } else if (auto* row = go.GetComponent<ShopItem>()) {
    w["kind"] = "shopRow";
    w["id"] = row->unitSid;
    w["canBuy"] = row->canBuy;
  } else if (auto* good = go.GetComponent<StockItem>()) {
    w["kind"] = "stockItem";
    w["id"] = good->materialSid;
  } else if (auto* land = go.GetComponent<TerritoryItem>()) {
    w["kind"] = "land";
    w["id"] = land->sid;
  } else if (auto* tab = go.GetComponent<ChangeButtonSprite>()) {
    w["kind"] = "tab";
    w["id"] = tab->groupName;
    // The shop's list recycles its rows: a row further down is listed only once scrolled to.
    if (const auto* shop = go.GetComponentInParent<ShopWindow>()) w["on"] = std::to_string(shop->sidMarketGroup) == tab->groupName;
  } else if (auto* mission = go.parent() ? go.parent()->GetComponent<MissionItem>() : nullptr;
             mission && mission->buttonHelp == &go) {
    // A mission row's help button: the quest and the mission it helps with.
    w["kind"] = "missionHelp";
    w["id"] = std::to_string(mission->questId) + ":" + std::to_string(mission->missionId);
    w["find"] = mission->find;
  } else if (auto* quest = go.GetComponent<QuestScrollItem>()) {
    w["kind"] = "quest";
    w["id"] = quest->QuestId;
    // Who gives the quest, and whether its mark of a quest opened during play shows.
    w["head"] = quest->characterSprite ? quest->characterSprite->spriteName() : std::string();
    w["marked"] = quest->currentNewSprite && quest->currentNewSprite->activeSelf();
  } else if (auto* entry = go.GetComponent<ShipItem>()) {
    // An entry of the ship window's lists: the stock's or the hold's.
    w["kind"] = go.CompareTag(ShipDragDropItem::kShipTag) ? "shipHold" : "shipStock";
    w["id"] = std::to_string(entry->sid);
    w["count"] = entry->count;
  } else if (auto* card = go.GetComponentInParent<TradeItem>()) {
    // An order card's buttons, by the order the card shows.
    const char* kind = &go == card->soldButton     ? "tradeSell"
                       : &go == card->changeButton ? "tradeSwap"
                       : &go == card->speedButton  ? "tradeSpeed"
                                                   : nullptr;
    if (!kind) return;
    w["kind"] = kind;
    w["id"] = std::to_string(card->tradeItemData.id);
    w["canSell"] = card->canSold;
  } else if (auto* kick = go.GetComponentInParent<KnockItem>(); kick && kick->exchangeButton.get() == &go) {
    // A way to kick a friend's building, by its material.
    w["kind"] = "kick";
    w["id"] = std::to_string(kick->sid);
  } else if (auto* paid = go.GetComponentInParent<KnockCastleItem>(); paid && paid->exchangeButton.get() == &go) {
    // A tribute at a friend's castle, by its option key.
    w["kind"] = "tributeOption";
    w["id"] = paid->idX;
  } else if (auto* icon = go.GetComponent<SaleScrollItem>()) {
    // An offer's icon in the top panel, by its offer key ("201_sales").
    w["kind"] = "offerIcon";
    w["id"] = SalesItem::OfferKey(icon->sid, icon->actType);
  } else if (auto* slot = go.GetComponentInParent<SalesPageItem>(); slot && slot->button == &go) {
    // The sale window's buy button of one item, and whether the player's gems pay it.
    w["kind"] = "saleBuy";
    w["id"] = std::to_string(slot->materialSid);
    const Stock* gems = Stock::instance();
    w["canPay"] = gems && gems->GetMaterialCount(Stock::GEMS) >= slot->price;
  } else if (auto* set = go.GetComponentInParent<SalesSetsItem>(); set && set->buyButton == &go) {
    w["kind"] = "setBuy";
    w["id"] = set->id;
    w["price"] = set->buyPrice;
  } else if (auto* promoWin = go.GetComponentInParent<PromoWindow>(); promoWin && promoWin->buyButton == &go) {
    // The promo window's buy button: its offer and the price it shows ("" when the store lacks it).
    w["kind"] = "promoBuy";
    w["id"] = promoWin->saleId;
    w["price"] = promoWin->buyButtonLabel ? promoWin->buyButtonLabel->text() : std::string();
    // The character panel shown in place of the cards ("" for none), and its countdown.
    std::string panel, timer;
    for (IUniqueWindowId* hosted : promoWin->uniqueWindows)
      if (eng::GameObject* pgo = hosted ? hosted->GetUniqueWindowGo() : nullptr; pgo && pgo->activeSelf()) {
        panel = pgo->name();
        for (const eng::ui::Label* label : pgo->GetComponentsInChildren<eng::ui::Label>(true))
          if (label->gameObject()->name() == "Left") timer = label->text();
      }
    w["panel"] = panel;
    w["timer"] = timer;
  } else if (auto* premium = go.GetComponentInParent<PremiumSaleWindow>(); premium && premium->buyButton == &go) {
    // The premium sale's buy button: its offer, price, character picture and main good's title.
    w["kind"] = "premiumBuy";
    w["id"] = premium->saleId;
    w["price"] = premium->buyButtonLabel ? premium->buyButtonLabel->text() : std::string();
    w["picture"] = premium->loadedSprite;
    w["title"] = premium->titleDecorLabel ? premium->titleDecorLabel->text() : std::string();
  } else if (auto* pack = go.GetComponentInParent<BankItem>(); pack && pack->buyButton == &go) {
    // A pack's buy button in the full bank: the pack ("10_coins"), the count and bonus count it
    // shows, the store's price, its page and the page the bank is on.
    w["kind"] = "bankBuy";
    w["id"] = pack->id;
    w["count"] = pack->countLabel ? pack->countLabel->text() : std::string();
    w["extra"] = pack->extraCountLabel && pack->extraCountLabel->gameObject()->activeSelf()
                     ? pack->extraCountLabel->text()
                     : std::string();
    w["price"] = pack->priceLabel ? pack->priceLabel->text() : std::string();
    w["page"] = pack->isGems() ? "gems" : "coins";
    const auto* bank = go.GetComponentInParent<BankWindow>();
    w["view"] = bank ? bank->currentView : std::string();
  } else if (auto* bigItem = go.GetComponentInParent<BigsaleItem>(); bigItem && bigItem->buyButton == &go) {
    // A big sale's buy button of one pack: its good, count and the store's price.
    w["kind"] = "bigsaleBuy";
    w["id"] = std::to_string(bigItem->materialSid);
    w["count"] = bigItem->bonusCount;
    w["price"] = bigItem->buyPriceLabel ? bigItem->buyPriceLabel->text() : std::string();
  } else if (auto* cross = go.GetComponentInParent<CrossPromoRewardWindow>(); cross && cross->goButton == &go) {
    // The cross-promotion's go button: its offer, the reward's count and the picture shown.
    w["kind"] = "crossPromoGo";
    w["id"] = cross->actionID;
    w["reward"] = cross->rewardCount ? cross->rewardCount->text() : std::string();
    w["picture"] = cross->loadedSprite;
  } else if (auto* promoCard = go.GetComponentInParent<UIPromoItem>();
             promoCard && promoCard->image && promoCard->image->gameObject() == &go) {
    // A goods card of the promo window, by its good: the count, and whether it is a bonus card.
    w["kind"] = "promoCard";
    w["id"] = std::to_string(promoCard->sid);
    w["count"] = promoCard->count;
    w["bonus"] = promoCard->isBonus;
  } else if (auto* cell = go.GetComponent<FriendScrollItem>()) {
    // A cell of the friends strip: its friend's key ("" for the add-friend cell), visited today.
    w["kind"] = "friendCell";
    w["id"] = cell->id;
    w["visited"] = cell->tracks && cell->tracks->activeSelf();
  } else if (auto* territory = go.GetComponent<FriendTerritoryScrollItem>()) {
    w["kind"] = "friendTerritory";
    w["id"] = territory->territoryId;
    w["open"] = territory->isOpen;
  } else if (auto* net = go.GetComponent<ButterflyNetItem>()) {
    // A catching recipe of the butterfly window: its net, held enough, lit by a mission's search.
    w["kind"] = "butterflyNet";
    w["id"] = std::to_string(net->Sid());
    w["enough"] = net->IsEnough();
    w["lit"] = net->Shining();
  } else if (auto* wanted = go.GetComponent<ButterflyItem>()) {
    w["kind"] = "butterflyWanted";
    w["id"] = std::to_string(wanted->Sid());
    w["enough"] = wanted->IsEnough();
  } else if (auto* gift = go.GetComponent<FriendItem>()) {
    // A cell of the gift window: its friend's id, and whether the friend is chosen for a gift.
    w["kind"] = "giftCell";
    w["id"] = gift->userId;
    w["chosen"] = gift->mark && gift->mark->activeSelf();
  } else if (auto* sets = go.GetComponentInParent<SalesSetsWindow>();
             sets && std::find(sets->allButtons.begin(), sets->allButtons.end(), &go) != sets->allButtons.end()) {
    // A page button of the sets window, by its page number; "current" while its page shows.
    w["kind"] = "setsPage";
    w["id"] = go.name();
    w["current"] = sets->currentPageButton == &go;
  } else if (auto* stage = go.GetComponentInParent<FreebieItem>(); stage && stage->getRewardButton == &go) {
    // The collect button of a stage of the friends ladder: the stage's cell and whether it pays now.
    w["kind"] = "freebieStage";
    w["id"] = stage->gameObject()->name();
    w["ready"] = stage->CanReciveReward();
  } else if (auto* entry = go.GetComponentInParent<InvitesItem>()) {
    // A button of an entry of the invites window, by the person's key.
    w["kind"] = "invitesEntry";
    w["id"] = entry->id;
  } else if (auto* good = go.GetComponent<TradeshopBuyItem>()) {
    // A good of the market's shopping list catalogue, by its item id.
    w["kind"] = "marketGood";
    w["id"] = std::to_string(good->sid);
  } else if (auto* card = go.GetComponent<InstanceHero>()) {
    // A hero card of the expedition window, by its hero; "picked" once on a stand.
    w["kind"] = "heroCard";
    w["id"] = std::to_string(card->sid);
    w["picked"] = card->isPicked;
  }
}

void widgets(const eng::GameObject& go, const std::string& path, json::array& out) {
  if (!go.activeInHierarchy()) return;
  const auto* c = go.GetComponent<eng::ui::WidgetCollider>();
  const auto* widget = go.GetComponent<eng::ui::Widget>();
  if (c && c->enabled() && (!widget || widget->finalAlpha() > 0.01f)) {
    const eng::Rect lr = c->localRect();
    if (lr.width > 0 && lr.height > 0) {
      const auto* root = go.GetComponentInParent<eng::ui::Root>();
      auto screen = [&](float fx, float fy) {
        const eng::Vec2 p = eng::ui::TransformPoint(&go, {lr.x + lr.width * fx, lr.y + lr.height * fy});
        return root ? root->UiToScreen(p) : p;
      };
      const eng::Vec2 centre = screen(0.5f, 0.5f);
      if (onScreen(centre)) {
        // Where the player sees it: a point of its area where it (its picture, its caption) is
        // what was drawn on top, its middle first; a widget that draws nothing of its own is
        // pressed where nothing of another one lies over it.
        const Drawn& d = *reportDrawn;
        const bool drawsItself = d.map.drawnBy([&](std::uint32_t s) { return d.partOf(s, &go); }).has_value();
        auto mineHere = [&](std::uint32_t s) { return d.partOf(s, &go); };
        auto shows = [&](eng::Vec2 p) {
          if (!onScreen(p)) return false;
          if (mineHere(d.map.topFor(p, mineHere))) return true;
          return !drawsItself && eng::ui::Events::PickObject(p) == &go;
        };
        std::optional<eng::Vec2> at;
        float best = 1e30f;
        constexpr int kAcross = 11, kDown = 5;
        for (int i = 0; i < kAcross; ++i)
          for (int j = 0; j < kDown; ++j) {
            const float fx = (i + 0.5f) / kAcross, fy = (j + 0.5f) / kDown;
            const eng::Vec2 p = screen(fx, fy);
            const float dist = (fx - 0.5f) * (fx - 0.5f) + (fy - 0.5f) * (fy - 0.5f);
            if (dist < best && shows(p)) best = dist, at = p;
          }
        json::object w;
        w["path"] = path;
        w["at"] = pointOr(at);
        if (at && drawsItself && FaintAt(&go, *at)) w["faint"] = true;
        if (!at) w["coveredBy"] = DrawnOnTopAt(centre);
        if (auto box = d.map.drawnBy([&](std::uint32_t s) { return d.partOf(s, &go); }))
          w["drawn"] = json::array{box->x, box->y, box->width, box->height};
        // Whether a tap there reaches it (a list's entry scrolled past its clip does not).
        w["hit"] = at && eng::ui::Events::PickObject(*at) == &go;
        describe(go, w);
        out.push_back(std::move(w));
      }
    }
  }
  for (const eng::GameObject* child : go.children()) widgets(*child, path + "/" + child->name(), out);
}

}  // namespace

namespace {

// Who was drawn on top where, on a grid of kGridCell pixels, so that a driver can tell what a
// player sees at the point it is about to press: rows of runs [owner, count], owners by path
// ("" for the bare frame).
constexpr int kGridCell = 8;

json::object screenGrid(const Drawn& d) {
  const int cols = int(std::ceil(d.map.width() / kGridCell)), rows = int(std::ceil(d.map.height() / kGridCell));
  std::vector<std::uint32_t> grid(std::size_t(std::max(0, cols * rows)), 0);
  for (const eng::gfx::DrawnBox& b : d.map.boxes()) {
    // The cells whose middles the box covers.
    const int x0 = std::max(0, int(std::ceil(b.box.x / kGridCell - 0.5f)));
    const int x1 = std::min(cols - 1, int(std::ceil((b.box.x + b.box.width) / kGridCell - 0.5f)) - 1);
    const int y0 = std::max(0, int(std::ceil(b.box.y / kGridCell - 0.5f)));
    const int y1 = std::min(rows - 1, int(std::ceil((b.box.y + b.box.height) / kGridCell - 0.5f)) - 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (eng::gfx::ScreenMap::Shows(b, {(x + 0.5f) * kGridCell, (y + 0.5f) * kGridCell}))
          grid[std::size_t(y * cols + x)] = b.owner;
  }
  std::unordered_map<std::uint32_t, std::size_t> index{{0, 0}};
  json::array owners{""};
  json::array runs;
  for (int y = 0; y < rows; ++y) {
    json::array row;
    for (int x = 0; x < cols;) {
      const std::uint32_t owner = grid[std::size_t(y * cols + x)];
      int n = 1;
      while (x + n < cols && grid[std::size_t(y * cols + x + n)] == owner) ++n;
      auto [it, fresh] = index.try_emplace(owner, owners.size());
      if (fresh) {
        const eng::GameObject* go = d.object(owner);
        owners.push_back(json::string(go ? pathOf(go) : std::string()));
      }
      row.push_back(it->second);
      row.push_back(n);
      x += n;
    }
    runs.push_back(std::move(row));
  }
  return json::object{{"cell", kGridCell}, {"owners", std::move(owners)}, {"rows", std::move(runs)}};
}

}  // namespace

std::string PlayReport() {
  const Drawn drawn;
  reportDrawn = &drawn;
  struct Done {
    ~Done() { reportDrawn = nullptr; }
  } done;
  json::object r;
  r["scene"] = eng::SceneManager::ActiveSceneName();
  r["frame"] = eng::Time::frameCount();
  r["seconds"] = eng::Time::unscaledTime();
  UserController* uc = UserController::instance();
  r["island"] = uc != nullptr && eng::Camera::main() != nullptr;
  if (uc) {
    r["level"] = uc->userLevel;
    r["tutorial"] = uc->tutorialPhase;
  }
  if (Stock* stock = Stock::instance()) {
    json::object counts;
    for (const auto& [sid, n] : stock->GetStock()) counts[std::to_string(sid)] = n;
    r["stock"] = std::move(counts);
    json::object hold;
    for (const auto& [sid, n] : stock->shipSidAndCount) hold[std::to_string(sid)] = n;
    r["ship"] = json::object{{"value", stock->shipValue}, {"limit", stock->shipLimit}, {"hold", std::move(hold)}};
  }
  // The settings panel's sound switch.
  if (SoundManager* sound = SoundManager::Instance()) r["soundEffects"] = sound->IsPlaySoundEfx();
  json::array windows;
  if (WindowManager* wm = WindowManager::instance())
    for (const auto& h : wm->openWindows)
      if (h) windows.emplace_back(h->name());
  r["windows"] = std::move(windows);
  // The addresses the local address opener was asked to open and opened, in order.
  if (const eng::platform::LocalUrlOpener* urls = eng::Platform::LocalUrl()) {
    json::array opened;
    for (const std::string& u : urls->Opened()) opened.emplace_back(u);
    r["urlsOpened"] = std::move(opened);
  }
  for (QuestWindow* quest : eng::FindObjectsOfType<QuestWindow>())
    if (quest->isShown()) r["questShown"] = quest->init_questID;
  bool quitShown = false;
  for (QuitWindow* q : eng::FindObjectsOfType<QuitWindow>()) quitShown = quitShown || q->isShown();
  r["quitWindow"] = quitShown;
  // The generic message window's title and text, while it shows.
  for (SimpleWindow* notice : eng::FindObjectsOfType<SimpleWindow>())
    if (notice->isShown())
      r["notice"] = json::object{{"title", notice->titleLabel ? notice->titleLabel->text() : std::string()},
                                 {"message", notice->messageLabel ? notice->messageLabel->text() : std::string()}};
  // The worker job window: its collector and temporary layouts, the uses and the cost it shows.
  for (FurryWorkWindow* job : eng::FindObjectsOfType<FurryWorkWindow>())
    if (job->isShown()) {
      const eng::ui::Label* uses = job->tempFurryCapacityLabel.get();
      r["jobWindow"] = json::object{{"collector", job->collectorFurryVariant},
                                    {"temporary", job->tempFurryVariant},
                                    {"uses", uses && uses->gameObject()->activeInHierarchy() ? uses->text() : std::string()},
                                    {"cost", job->costLabel ? job->costLabel->text() : std::string()}};
    }
  // The pet window's buttons a quest lights.
  for (PetWindow* pet : eng::FindObjectsOfType<PetWindow>())
    if (pet->isShown())
      r["petWindow"] = json::object{{"feedLit", pet->feedShine && pet->feedShine->activeInHierarchy()},
                                    {"playLit", pet->playShine && pet->playShine->activeInHierarchy()}};
  // The order board in board order: what the trading post's cards show.
  if (TradeManager* trades = TradeManager::instance()) {
    json::array board;
    for (const TradeItemData& o : trades->Orders())
      board.push_back(json::object{{"id", o.id}, {"item", o.itemSid}, {"count", o.itemCount}, {"openTime", o.openTime}});
    r["trades"] = std::move(board);
  }
  // The rush window: the panel it shows (its state's number) and the rating's rows, best first.
  for (RushWindow* rush : eng::FindObjectsOfType<RushWindow>()) {
    if (!rush->isShown()) continue;
    json::array rows;
    if (const RushRating* rating = rush->Rating ? rush->Rating->GetComponent<RushRating>() : nullptr)
      for (const auto& row : rating->rows)
        if (row && row->aka && row->rating) rows.emplace_back(row->aka->text() + " " + row->rating->text());
    // The crew cards: each card's friend ("" for none) and whether it is ready; the chest's openings this week.
    json::array cards;
    if (const RushCards* panel = rush->Cards ? rush->Cards->GetComponent<RushCards>() : nullptr)
      for (const SetCardItem* card : panel->Cards())
        cards.push_back(json::object{{"sid", card->sid}, {"friend", card->socialKey}, {"ready", card->Ready()}});
    const RushBox* box = rush->Box ? rush->Box->GetComponent<RushBox>() : nullptr;
    // The flight: its points and the one the ship is at (or past the last).
    const RushFly* fly = rush->Flying ? rush->Flying->GetComponent<RushFly>() : nullptr;
    r["rush"] = json::object{{"panel", static_cast<int>(rush->state)},
                             {"flightPoints", fly ? static_cast<int>(fly->obstacles.size()) : 0},
                             {"flightAt", fly ? fly->curObstacle : 0},
                             {"ratingRows", std::move(rows)},
                             {"cards", std::move(cards)},
                             {"chestTry", box ? box->curTry : 0},
                             {"chestOpening", box && box->Opening()}};
  }
  // The video gift window: its chests, whether one is picked, whether its reward shows, and the reward.
  for (AdsGiftWindow* gift : eng::FindObjectsOfType<AdsGiftWindow>()) {
    if (!gift->isShown()) continue;
    json::object gifts;
    for (const auto& [sid, count] : gift->gifts) gifts[std::to_string(sid)] = count;
    r["adsGift"] = json::object{{"chests", static_cast<int>(gift->pickItems.size())},
                                {"picked", gift->isPicked},
                                {"revealing", gift->gettingReward},
                                {"gifts", std::move(gifts)}};
  }
  // The catcher: whether it is on, the run's record and the play window's panel (0 while hidden).
  if (CatcherMiniGame* catcher = CatcherMiniGame::instance()) {
    const CatherSaveData run = catcher->GetSaveData();
    int panel = 0;
    for (CatcherWindowInfoModule* info : eng::FindObjectsOfType<CatcherWindowInfoModule>())
      if (info->gameObject()->activeInHierarchy()) panel = static_cast<int>(info->currentState);
    json::object c{{"active", catcher->isActiveNow}, {"canEnter", run.canEnter}, {"openRoom", run.openRoom},
                   {"panel", panel}};
    // A room being played: its points, the basket and the goods falling, where they are on screen.
    for (CatcherMiniGameWindow* w : eng::FindObjectsOfType<CatcherMiniGameWindow>()) {
      if (!w->isShown() || !w->isPlayNow) continue;
      const auto screen = [](eng::GameObject* go) {
        const eng::Vec3 p = go->position();
        const auto* root = go->GetComponentInParent<eng::ui::Root>();
        return point(root ? root->UiToScreen({p.x, p.y}) : eng::Vec2{p.x, p.y});
      };
      c["points"] = w->curPoints;
      c["leftTime"] = w->leftTime;
      if (w->controller) c["basket"] = screen(w->controller->gameObject());
      json::array goods;
      if (w->spawner)
        for (auto* list : {&w->spawner->goodFallingObjects, &w->spawner->badFallingObjects})
          for (CatcherMiniGameFallingObject* f : *list)
            goods.push_back(json::object{{"sid", f->sid}, {"good", f->data.IsGood()}, {"at", screen(f->gameObject())}});
      c["goods"] = std::move(goods);
      // The tooltip a held booster button shows: its item and the text.
      if (ToolTipManager* tips = ToolTipManager::instance())
        if (ToolTipWindow* tip = tips->TipRef(); tip && tip->labelText)
          for (CatcherMiniGameBooster* b : w->boosters)
            if (b->tip && tip->gameObject()->parent() == b->tip->gameObject())
              c["boosterTip"] = json::object{{"sid", b->sid}, {"text", tip->labelText->text()}};
    }
    r["catcher"] = std::move(c);
  }
  if (!eng::Camera::main()) return json::serialize(r);

  const eng::Vec3 cam = eng::Camera::main()->gameObject()->position();
  r["camera"] = json::array{cam.x, cam.y, cam.z};
  // Why a press may reach no unit: the camera's blocker is up, a placement or a drag tool runs.
  if (CameraControl* control = CameraControl::instance()) {
    r["worldBlocked"] = control->CameraColliderEnabled();
    r["cameraFrozen"] = control->isReplace;
  }
  if (App* app = App::instance()) {
    r["replaceMode"] = app->replaceMode;
    r["landingMode"] = app->landingMode;
  }
  if (RaycastToUnit* ray = RaycastToUnit::instance()) {
    r["lastPress"] = point({ray->clickPosition.x, ray->clickPosition.y});
    r["lastPressed"] = ray->clickObject ? ray->clickObject->name() : std::string();
  }
  json::array units;
  for (Unit* unit : eng::FindObjectsOfType<Unit>())
    if (unit->replace() && unit->replace()->unitIsland) units.push_back(unitEntry(unit));
  r["units"] = std::move(units);
  // The lanterns in the sky and where a tap reaches them.
  json::array lanterns;
  for (Lantern* l : eng::FindObjectsOfType<Lantern>()) {
    const auto at = TapPointOfPicture(l->gameObject());
    lanterns.push_back(json::object{{"sid", l->sid}, {"at", pointOr(at && onScreen(*at) ? at : std::nullopt)}});
  }
  r["lanterns"] = std::move(lanterns);

  if (Hand* hand = Hand::instance()) {
    json::object h;
    const bool out = (hand->gameObject()->position() - Hand::kParked).length() > 1;
    h["shown"] = out;
    Unit* called = hand->calledUnit ? hand->calledUnit->GetComponentInChildren<Unit>() : nullptr;
    h["unit"] = called && called->replace() ? called->replace()->id : 0;
    h["collect"] = hand->needCollect;
    h["at"] = out ? pointOr(TapPointOfHand(hand->gameObject())) : json::value();
    h["path"] = pathOf(hand->gameObject());
    r["hand"] = std::move(h);
  }
  if (eng::GameObject* barGo = eng::FindObject("ConfirmReplaceBar"))
    if (auto* bar = barGo->GetComponent<ConfirmReplacePanel>()) {
      json::object b;
      auto button = [](const eng::Handle<ConfirmReplace>& c) {
        return c && c->gameObject()->activeInHierarchy() ? pointOr(TapPointOfPicture(c->gameObject())) : json::value();
      };
      b["confirm"] = button(bar->confirm);
      b["cancel"] = button(bar->cancel);
      b["rotate"] = button(bar->rotate);
      r["confirmBar"] = std::move(b);
    }
  // The tutorial's translucent field: where the second field goes.
  if (TutorialManager* tutorial = TutorialManager::instance())
    if (eng::GameObject* fake = tutorial->fakeField.get()) r["tutorialSpot"] = point(ScreenCentreOf(fake));
  json::array clouds;
  for (FloatingCloud* c : eng::FindObjectsOfType<FloatingCloud>()) {
    const eng::Vec2 at = screenOf(c->gameObject()->position());
    if (onScreen(at)) clouds.push_back(json::object{{"zone", c->zoneId}, {"at", point(at)}});
  }
  r["clouds"] = std::move(clouds);
  // The hints on screen, from what was drawn: each arrow's box and the point of it that points
  // (a world arrow's lower end; an interface arrow's end towards its widget), each finger's path.
  json::array hints;
  auto box = [](const eng::Rect& b) { return json::array{b.x, b.y, b.width, b.height}; };
  auto worldArrow = [&](eng::GameObject* go, const char* kind) {
    if (const std::optional<eng::Rect> b = DrawnRectOf(go))
      hints.push_back(json::object{{"kind", kind},
                                   {"at", point(screenOf(go->position()))},
                                   {"drawn", box(*b)},
                                   {"tip", point({b->x + b->width / 2, b->y + b->height})}});
  };
  for (MarkArrow* m : eng::FindObjectsOfType<MarkArrow>()) worldArrow(m->gameObject(), "mark");
  for (ArrowTip* t : eng::FindObjectsOfType<ArrowTip>()) worldArrow(t->gameObject(), "world");
  for (ArrowUITip* t : eng::FindObjectsOfType<ArrowUITip>()) {
    const std::optional<eng::Rect> b = DrawnRectOf(t->gameObject());
    if (!b) continue;  // an arrow waiting for a quiet screen keeps its picture off
    // The direction names the side of its widget the arrow stands on; it points the other way.
    eng::Vec2 tip{b->x + b->width / 2, b->y + b->height / 2};
    const char* dir = "left";
    switch (t->direction) {
      case ArrowUITip::Left: tip.x = b->x + b->width, dir = "left"; break;
      case ArrowUITip::Right: tip.x = b->x, dir = "right"; break;
      case ArrowUITip::Top:
      case ArrowUITip::ConstructTop: tip.y = b->y + b->height, dir = "top"; break;
      case ArrowUITip::Bottom: tip.y = b->y, dir = "bottom"; break;
    }
    const eng::GameObject* parent = t->tipParent.get();
    hints.push_back(json::object{{"kind", "interface"}, {"at", point(tip)}, {"drawn", box(*b)}, {"tip", point(tip)},
                                 {"side", dir}, {"on", parent ? parent->name() : ""}});
  }
  // A finger presses where its tip (the top of its hand) is: the slide runs between the ends of
  // its position tween.
  for (FingerTip* t : eng::FindObjectsOfType<FingerTip>()) {
    if (!t->gameObject()->activeInHierarchy()) continue;
    const std::optional<eng::Rect> b = DrawnRectOf(t->gameObject());
    if (!b) continue;
    json::object f{{"kind", "finger"}, {"at", point({b->x + b->width / 2, b->y})}, {"drawn", box(*b)}};
    if (const auto* slide = t->GetComponent<FingerTweenPosition>())
      if (const eng::ui::TweenPosition* tween = slide->tweenPos.get()) {
        const eng::GameObject* moved = tween->gameObject();
        const eng::GameObject* frame = moved->parent();
        auto screenOfLocal = [&](eng::Vec3 p) -> eng::Vec2 {
          if (tween->worldSpace) return screenOf(p);
          if (const auto* root = moved->GetComponentInParent<eng::ui::Root>())
            return root->UiToScreen(frame ? eng::ui::TransformPoint(frame, {p.x, p.y}) : eng::Vec2{p.x, p.y});
          if (!frame) return screenOf(p);
          const eng::Vec3 k = frame->lossyScale();
          return screenOf(frame->position() + eng::Vec3{p.x * k.x, p.y * k.y, p.z * k.z});
        };
        f["from"] = point(screenOfLocal(tween->from));
        f["to"] = point(screenOfLocal(tween->to));
      }
    hints.push_back(std::move(f));
  }
  r["hints"] = std::move(hints);
  json::array ws;
  for (eng::ui::Root* root : eng::ui::Root::all()) widgets(*root->gameObject(), root->gameObject()->name(), ws);
  r["widgets"] = std::move(ws);
  r["screen"] = screenGrid(drawn);
  // Bare ground on a coarse grid: a press there reaches neither a unit nor a widget (where a
  // player's finger pans the island).
  json::array ground;
  for (int y = 360; y <= 960; y += 60)
    for (int x = 120; x <= 600; x += 60) {
      const eng::Vec2 p{float(x), float(y)};
      if (!RaycastToUnit::UnitHits(p).empty() || eng::ui::Events::PickObject(p)) continue;
      ground.push_back(point(p));
    }
  r["ground"] = std::move(ground);
  return json::serialize(r);
}

bool WritePlayReport(const std::filesystem::path& file) {
  const std::filesystem::path temp = file.string() + ".part";
  {
    std::ofstream out(temp, std::ios::trunc);
    if (!out) return false;
    out << PlayReport();
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  return !ec;
}

}  // namespace sky::app
