/*
 * Runs invaders: creatures the player feeds with items until they die and pay loot, and the
 * spawner that first places them. InvaderModel reads the numbered feeding levels from the storage
 * entry and picks one by the player's level. A tap raises the Hand over the unit and notes the
 * asked item in needSid and the level in LvlCollected; Complete later relies on both to take the
 * items, pay the loot and start the death routine. The feeding functions hold the steps that don't
 * depend on the Invader class, and PlaceOneCellCreature does the same for putting a creature on
 * the grid. InvaderSpawner waits until the saved units are loaded, then places its list and sets a
 * stored flag.
 */
#include "minigames/invader.h"

#include <functional>

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/app.h"
#include "core/templates_manager.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "input/hand.h"
#include "input/replace.h"
#include "offers/purchase_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/spawn_manager.h"
#include "world/island.h"

namespace sky {
namespace json = boost::json;

// ---- the levels ----

bool InvaderModel::InvaderModelLvl::IsLvlCompliance(int heroLvl) const {
  // Both ends count: a range of 10 to 20 takes in 10 and 20.
  return CurReward.CurRewardRequerements.MinLvl <= heroLvl && heroLvl <= CurReward.CurRewardRequerements.MaxLvl;
}

// The pointer leads into RequerementsForFeeding and is good only until that list changes. Null
// means the level does not ask for this item.
const int* InvaderModel::InvaderModelLvl::RequirementFor(const std::string& sid) const {
  for (const auto& [id, count] : RequerementsForFeeding)
    if (id == sid) return &count;
  return nullptr;
}

void InvaderModel::InvaderModelLvl::ReadRequrementsForFeeding() {
  RequerementsForFeeding.clear();
  hasRequerements = false;
  const json::value* obj = _curData ? eng::json::path(*_curData, {"devel", "obj", std::to_string(Lvl)}) : nullptr;
  if (!obj || !obj->is_object()) return;
  hasRequerements = true;
  // The pairs keep the order of the data, which matters because RaiseHand asks for the first one
  // only.
  for (const auto& kv : obj->get_object())
    RequerementsForFeeding.emplace_back(std::string(kv.key()), eng::json::asInt(kv.value()));
}

void InvaderModel::InvaderModelLvl::ReadRewards() {
  // Cleared first, so a level without a "req" entry has no treasure and the range 0 to 0.
  CurReward = {};
  const json::value* req = _curData ? eng::json::path(*_curData, {"devel", "req", std::to_string(Lvl)}) : nullptr;
  if (!req) return;
  CurReward.TreasureName = eng::json::getString(*req, "treasure");
  CurReward.Chance = eng::json::getFloat(*req, "chance");
  CurReward.CurRewardRequerements.MinLvl = eng::json::getInt(*req, "lfrom");
  CurReward.CurRewardRequerements.MaxLvl = eng::json::getInt(*req, "lto");
}

// Lvl and _curData must be set before the two readers, which build their paths from them. The data
// is borrowed, not copied, so it has to outlive the level.
void InvaderModel::InvaderModelLvl::ReadInvaderLvl(const json::value* data, int lvl) {
  Lvl = lvl;
  _curData = data;
  ReadRequrementsForFeeding();
  ReadRewards();
}

std::string InvaderModel::InvaderModelLvl::ToString() const {
  std::ostringstream out;
  out << "CurReward:\n"
      << "treasureName:" << CurReward.TreasureName << "\n"
      << "lvl:" << Lvl << "\n"
      << "chance:" << CurReward.Chance << "\n"
      << "CurRewardRequerements:\n"
      << "MinLvl:" << CurReward.CurRewardRequerements.MinLvl << "\n"
      << "MaxLvl:" << CurReward.CurRewardRequerements.MaxLvl << "\n"
      << "RequrementsForFeeding:\n";
  for (const auto& [id, count] : RequerementsForFeeding) out << id << ":" << count << "\n";
  out << "\n";
  return out.str();
}

void InvaderModel::ReadData(const std::string& sid) {
  const json::value* storage = App::GetJsonData("storage");
  const json::value* entry = storage ? eng::json::find(*storage, sid) : nullptr;
  if (!entry) eng::log::error("Invader: no configuration entry " + eng::log::cut(sid));
  ReadEntry(entry);
}

// A null entry leaves the list empty, and GetInvaderLvlModel then answers -1 for any player.
void InvaderModel::ReadEntry(const json::value* entry) {
  IsCollected = false;
  InvaderModelsLvls.clear();
  const json::value* req = entry ? eng::json::path(*entry, {"devel", "req"}) : nullptr;
  if (!req || !req->is_object()) {
    if (entry) eng::log::error("Invader: the entry has no \"devel\" \"req\" levels");
    return;
  }
  // The levels are looked up as 1 to n, n being the number of keys, so the keys must be numbered
  // from 1 without gaps. With keys 1, 2 and 4, level 3 would be read as empty and 4 not at all.
  const int n = static_cast<int>(req->get_object().size());
  for (int i = 1; i <= n; ++i) {
    InvaderModelLvl lvl;
    lvl.ReadInvaderLvl(entry, i);
    InvaderModelsLvls.push_back(std::move(lvl));
  }
}

// True when the player is below the lowest range. An empty list counts as too low as well, so
// callers get -1 and no level that doesn't exist.
bool InvaderModel::CheckForMin(int heroLvl) const {
  if (InvaderModelsLvls.empty()) return true;
  int least = InvaderModelsLvls.front().CurReward.CurRewardRequerements.MinLvl;
  for (const auto& l : InvaderModelsLvls) least = std::min(least, l.CurReward.CurRewardRequerements.MinLvl);
  return heroLvl < least;
}

// The argument plays no part: the answer is the level whose range reaches highest, the first one
// on a tie, or -1 for an empty list.
int InvaderModel::CheckForMax(int) const {
  const InvaderModelLvl* best = nullptr;
  for (const auto& l : InvaderModelsLvls)
    if (!best || l.CurReward.CurRewardRequerements.MaxLvl > best->CurReward.CurRewardRequerements.MaxLvl) best = &l;
  return best ? best->Lvl : -1;
}

// With level 1 for players 5 to 10 and level 2 for 15 to 20, a player at 3 gets -1, at 7 gets 1
// and at 25 gets 2. One at 12, in the gap, also gets 2, as every player not below the lowest range
// falls to CheckForMax.
int InvaderModel::GetInvaderLvlModel(int heroLvl) const {
  for (const auto& l : InvaderModelsLvls)
    if (l.IsLvlCompliance(heroLvl)) return l.Lvl;
  if (CheckForMin(heroLvl)) return -1;
  return CheckForMax(heroLvl);
}

const InvaderModel::InvaderModelLvl* InvaderModel::GetInvaderModel(int findLvl) const {
  for (const auto& l : InvaderModelsLvls)
    if (l.Lvl == findLvl) return &l;
  return nullptr;
}

// Goes by LvlCollected, which RaiseHand sets, and not by the player's level now. The name is empty
// if no level has that number.
std::string InvaderModel::GetTreasureName() const {
  const InvaderModelLvl* l = GetInvaderModel(LvlCollected);
  return l ? l->CurReward.TreasureName : std::string();
}

// ---- the invader ----

int Invader::PlayerLevel() {
  const UserController* uc = UserController::instance();
  return uc ? uc->userLevel : 0;
}

void Invader::Start() {
  // PlaceOneCellCreature sets the type itself, and a type already set is not read again.
  if (type.empty()) ReadNameAndType();
  curModel = {};
  curModel.ReadData(sid);
  animator = eng::Handle<eng::Animator>(GetComponent<eng::Animator>());
  AddToSpawner();
}

void Invader::Clicked() {
  if (FriendWorld()) return;
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("invader", "one_click", sid, kReportDelay);
  CreateHand();
}

// Help does the same as a tap, the quest report included.
void Invader::OnHelp(const OnHelpParameter* param) {
  Unit::OnHelp(param);
  Clicked();
}

namespace feeding {

void ShowLevelTooLow() {
  window_services::SwitchCamera(true);
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr;
  if (!simple) return;
  simple->gameObject()->SetActive(true);
  simple->Initialization(window_services::Text(Invader::kLowTitle), window_services::Text(Invader::kLowMessage), "",
                         false, "");
}

// Shared by creatures of different classes: kind only names the caller in the log, and handAt
// turns the sprite's size into the hand's place. Below level 1 the player gets the notice, and
// needSid stays as it was.
void RaiseHand(Unit& unit, InvaderModel& model, std::string& needSid, const char* kind,
               const std::function<eng::Vec3(float width, float height)>& handAt) {
  const int lvl = model.GetInvaderLvlModel(Invader::PlayerLevel());
  if (lvl < 1) {
    ShowLevelTooLow();
    return;
  }
  const InvaderModel::InvaderModelLvl* level = model.GetInvaderModel(lvl);
  if (!level || level->RequerementsForFeeding.empty()) {
    eng::log::error(std::string(kind) + " " + eng::log::cut(unit.sid) + ": level " + std::to_string(lvl) + " asks for nothing");
    return;
  }
  // Only the first item of the level is asked for. needSid and LvlCollected are what Complete and
  // GetTreasureName work from later, so they belong to the hand being raised here.
  needSid = level->RequerementsForFeeding.front().first;
  const int count = level->RequerementsForFeeding.front().second;
  model.LvlCollected = lvl;
  Hand* hand = Hand::instance();
  if (!hand) {
    eng::log::error(std::string(kind) + ": no Hand in the scene");
    return;
  }
  hand->calledUnit = unit.gameObject();
  eng::GameObject* go = hand->gameObject();
  // The hand becomes a child of the unit, so its place and angle are set anew in the unit's own
  // space. DestroyObject has to take it off again before the unit goes.
  go->SetParent(unit.gameObject(), false);
  const SpriteRenderer* s = unit.sprite();
  const float w = s ? s->bounds.width : 0, h = s ? s->bounds.height : 0;  // pixels / 100
  go->setLocalPosition(handAt(w, h));
  go->setLocalEulerAngles({0, 0, 0});
  hand->InitializationSprite(needSid, count);
}

void DropView(const Unit& unit, const std::map<int, int>& drop) {
  if (Treasures* t = Treasures::instance())
    t->InstantiateBonus(drop, unit.gameObject()->position() + eng::Vec3{0, 1, 0}, true);
}

// Shows and stocks the same drop, so what flies out is what the player gets. An unknown or empty
// treasure pays nothing.
void PayLoot(const Unit& unit, const InvaderModel& model) {
  Treasures* t = Treasures::instance();
  const std::optional<std::map<int, int>> drop = t ? t->Generate(model.GetTreasureName(), false) : std::nullopt;
  if (!drop || drop->empty()) return;
  DropView(unit, *drop);
  if (Stock* stock = Stock::instance()) stock->AddAll(*drop);
}

}  // namespace feeding

void Invader::CreateHand() {
  feeding::RaiseHand(*this, curModel, needSid, "Invader", [this](float w, float h) {
    // A sprite 1.5 wide puts the hand 2 to the left. A height of 2 gives 1.8 + 1 = 2.8 above the
    // unit, and with no sprite the least is 0.9 + 1 = 1.9; the offset is added to both.
    return eng::Vec3{notificationPositionOffset.x + w / -0.75f, std::max(h * 0.9f, 0.9f) + 1 + notificationPositionOffset.y, 0};
  });
}

void Invader::ShowLvlNotEnoughWindow() { feeding::ShowLevelTooLow(); }

void Invader::Complete() {
  // An empty needSid means that no hand was raised yet. dying_ keeps a second call during the
  // death animation from taking the items and paying again.
  if (needSid.empty() || dying_) return;
  const int lvl = curModel.GetInvaderLvlModel(PlayerLevel());
  const InvaderModel::InvaderModelLvl* level = curModel.GetInvaderModel(lvl);
  const int* asked = level ? level->RequirementFor(needSid) : nullptr;
  Stock* stock = Stock::instance();
  const int item = eng::json::parseInt64(needSid).value_or(0);
  // The player's level moved to a range that does not ask for this item: nothing is taken, and
  // the hand shows what is held now.
  if (asked && stock && stock->CheckMaterial(item, *asked)) {
    // A copy, because asked points into curModel while the count is needed again after the calls
    // below.
    const int count = *asked;
    curModel.IsCollected = true;
    stock->Take(item, count);
    if (QuestManager* q = QuestManager::instance()) q->CheckAction("invader", "kill", sid, kReportDelay);
    GenerateTreasure();
    // The invader with kStaysSid lives on and can be fed again.
    if (sid != kStaysSid) StartCoroutine(DestroyObject(), "DestroyObject");
    // Tests whether another feeding is covered. With 5 asked and 12 held, 7 remain and the hand is
    // left alone; with 8 held, 3 remain and the hand checks itself anew.
    if (stock->CheckMaterial(item, count)) return;
  }
  if (Hand* hand = Hand::instance()) hand->CheckHand();
}

void Invader::GenerateTreasure() { feeding::PayLoot(*this, curModel); }

void Invader::TreasureDropView(const std::map<int, int>& drop) { feeding::DropView(*this, drop); }

eng::Routine Invader::DestroyObject() {
  // Complete tests this flag, so it is set before the wait.
  dying_ = true;
  // The unit may sit below a template root, and the whole tree has to go, not just this object.
  eng::GameObject* root = gameObject()->parent() ? gameObject()->parent() : gameObject();
  root->setName("Die" + sid);
  if (eng::Animator* a = animator.get()) a->SetTrigger("Die");
  // Taps must not reach it while it dies.
  for (auto* c : gameObject()->GetComponents<eng::Collider>()) c->SetEnabled(false);
  // Listeners and the SpawnManager learn of the death at once, not after the animation.
  OnUnitDead.Invoke(GetSid());
  Remove();
  co_await eng::Wait(kDieTime);
  // Read again, since the parent may have changed during the wait.
  root = gameObject()->parent() ? gameObject()->parent() : gameObject();
  // A hand still shown over it goes back to its park, not down with it.
  if (Hand* hand = Hand::instance(); hand && hand->gameObject()->IsChildOf(root)) hand->HideHand();
  // The cells and the UserController come before the Destroy because both still need the object
  // and its Replace.
  FreeOwnCells(root);
  if (UserController* uc = UserController::instance()) uc->DestroyUnit(gameObject());
  eng::Destroy(root);
}

void Invader::FreeOwnCells(eng::GameObject* root) {
  // Its cells are free again for the player's units; a cell it shares with another unit (a boss
  // is put down without looking at walls) stays that unit's.
  Replace* rep = replace();
  Island* island = rep ? rep->unitIsland.get() : nullptr;
  const eng::Vec2 at = rep ? rep->positionInGrid : eng::Vec2{}, size = lengthXwidth();
  if (!island || !island->FitsGrid(size)) return;
  // Covers the rectangle from its own cell on: at x 3 with a width of 2 these are columns 3 and 4.
  // Cells off the grid give no node and are passed over.
  for (int x = int(at.x); x < at.x + size.x; ++x)
    for (int y = int(at.y); y < at.y + size.y; ++y) {
      Island::GridNode* n = island->Node(x, y);
      if (!n) continue;
      // Handles to objects already gone are dropped too, otherwise they would keep the cell a wall
      // with nobody on it.
      std::erase_if(n->obj, [root](const eng::Handle<eng::GameObject>& o) { return !o || o.get() == root; });
      if (n->obj.empty()) n->isWall = false;
    }
  // Called once after the loop, when all the cells have their final state.
  island->PathGridChanged();
}

void Invader::NotEnough() {
  window_services::SwitchCamera(true);
  if (sid != "2239" && sid != "2240") {
    PurchaseWindow::instance()->Initialization(needSid, window_services::Text(kPurchaseTitle), "");
    return;
  }
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr;
  if (!simple) return;
  const json::value* storage = App::GetJsonData("storage");
  // An item without a storage entry leaves the title empty, and the notice still shows.
  const json::value* entry = storage ? eng::json::find(*storage, needSid) : nullptr;
  const std::string title = entry ? window_services::Text(eng::json::getString(*entry, "title")) : std::string();
  simple->gameObject()->SetActive(true);
  simple->Initialization(window_services::Text(kWhereTitle), window_services::Text(kWhereMessage) + title, "", false,
                         "");
}

void Invader::AddToSpawner() {
  if (SpawnManager* m = SpawnManager::instance()) m->AddUnitToList(this);
}

void Invader::Remove() {
  if (SpawnManager* m = SpawnManager::instance()) m->RemoveUnitFromList(this);
}

// A sid that is not a number gives 0.
int Invader::GetSid() { return static_cast<int>(eng::json::parseInt64(sid).value_or(0)); }

// ---- the spawner ----

void InvaderSpawner::Start() {
  if (eng::Prefs::GetInt(kSpawnedKey, 0) != 0) return;
  // Waits for the saved units because SpawnAllInvaders looks for invaders already standing;
  // earlier it would miss the saved ones and place more.
  loadToken_ = UserController::InvokedOnAllUnitsLoad().Add([this] { SpawnAllInvaders(); });
}

// The callback holds a bare this, so it must not outlive the spawner.
void InvaderSpawner::OnDestroy() {
  if (loadToken_) UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
}

void InvaderSpawner::SpawnAllInvaders() {
  if (!eng::FindObjectsOfType<Invader>().empty()) return;
  if (!IslandToSpawn) IslandToSpawn = eng::Handle<Island>(eng::FindObjectOfType<Island>());
  // A template may arrive after the spawner is gone, so the callback holds a handle and does
  // nothing when it is empty.
  eng::Handle<InvaderSpawner> self(this);
  TemplatesManager* tm = TemplatesManager::instance();
  // The number placed is limited by both needSpawnCount and the positions. A position without a
  // sid is logged and passed over.
  for (int k = 0; k < needSpawnCount && k < static_cast<int>(positionsToSpawn.size()); ++k) {
    if (k >= static_cast<int>(invaderSids.size()) || !tm) {
      eng::log::error("InvaderSpawner: no invader for position " + std::to_string(k));
      continue;
    }
    tm->TryLoadUnit(invaderSids[k], [self](const std::string& s) {
      if (InvaderSpawner* spawner = self.get()) spawner->SpawnInvader(s);
    });
  }
  // One pass is enough: the subscription goes and the stored flag keeps later starts from adding
  // it again.
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  eng::Prefs::SetInt(kSpawnedKey, 1);
}

// The template must be loaded already; otherwise, or without an island, the answer is null and
// nothing is made. On success the creature stands on the island, holds its cell and is known to
// the UserController. WHO only names the caller in the log.
eng::GameObject* PlaceOneCellCreature(const std::string& sid, Island* island, eng::Vec2 cell, const std::string& who) {
  TemplatesManager* tm = TemplatesManager::instance();
  if (!tm || !tm->GetUnit(sid) || !island) return nullptr;
  eng::GameObject* copy = tm->InstantiateUnit(sid);
  Unit* unit = copy ? copy->GetComponentInChildren<Unit>() : nullptr;
  Replace* rep = copy ? copy->GetComponentInChildren<Replace>() : nullptr;
  if (!unit || !rep) {
    eng::log::error(who + ": the template of " + eng::log::cut(sid) + " is no unit");
    // The copy already exists at this point, so it is removed rather than left without a place.
    if (copy) eng::Destroy(copy);
    return nullptr;
  }
  // Whatever size the template has, the creature counts as one cell, in step with the {1, 1} given
  // to OccupyCells.
  unit->setLengthXwidth({1, 1});
  unit->type = "Invader";
  rep->fromShop = false;
  rep->unitIsland = island;
  rep->positionInGrid = cell;
  // The parent comes before the position, which is in the island's own space.
  copy->SetParent(island->gameObject());
  const eng::Vec2 local = Island::ConvertToWorldDimention(cell);
  copy->setLocalPosition({local.x, local.y, 0});
  OccupyCells(island, cell, {1, 1}, unit);
  SortSpritesOnIsland(copy, island, cell, unit);
  // Last, so that the unit is handed over with its cell, island and type set.
  if (UserController* uc = UserController::instance()) uc->BuyUnit(copy);
  return copy;
}

// index counts the invaders placed, not the sids asked for, so positions are filled in the order
// the templates arrive. If one fails, its position goes to the next.
void InvaderSpawner::SpawnInvader(const std::string& sid) {
  Island* island = IslandToSpawn.get();
  if (!island || index >= static_cast<int>(positionsToSpawn.size())) return;
  eng::Vec2 cell = positionsToSpawn[index];
  // Only a wall makes it look for another cell. A position off the grid has no node and is kept as
  // it is.
  if (const Island::GridNode* n = island->Node(int(cell.x), int(cell.y)); n && n->isWall) cell = FindFreeCell(cell);
  eng::GameObject* copy = PlaceOneCellCreature(sid, island, cell, "InvaderSpawner");
  if (!copy) return;
  ++index;
  invaderReplace = eng::Handle<Replace>(copy->GetComponentInChildren<Replace>());
}

eng::Vec2 InvaderSpawner::FindFreeCell(eng::Vec2 currentPos) const {
  const Island* island = IslandToSpawn.get();
  if (!island) return currentPos;
  const float a = static_cast<float>(searchArea);
  // If no cell in reach is free, the caller gets its own cell back.
  eng::Vec2 found = currentPos;
  for (int i = static_cast<int>(currentPos.x - a); i < static_cast<int>(currentPos.x + a); ++i)
    for (int j = static_cast<int>(currentPos.y - a); j < static_cast<int>(currentPos.y + a); ++j) {
      // Cells beyond the grid's edge are no place for an invader.
      const Island::GridNode* n = island->Node(i, j);
      if (n && !n->isWall) {
        found = {static_cast<float>(i), static_cast<float>(j)};
        break;
      }
    }
  return found;
}

// index and loadToken_ are running state and are not listed.
void InvaderSpawner::VisitFields(eng::FieldVisitor& v) {
  v.Field("IslandToSpawn", IslandToSpawn);
  v.Field("needSpawnCount", needSpawnCount);
  v.Field("invaderSids", invaderSids);
  VisitCells(v, "positionsToSpawn", positionsToSpawn);
  v.Field("searchArea", searchArea);
}

}  // namespace sky
