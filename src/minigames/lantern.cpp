/*
 * Flies the sky lanterns and keeps their number balanced among the active kinds. One second after
 * its start the spawner reads the corners of two zones, works out which kinds may fly, fills each
 * up to its quota and subscribes to the static LanternCollected event. A lantern draws its route
 * from the spawner and tweens its root object along it. A collect and the end of a flight both
 * raise that one event, and the spawner answers by starting a new flight, by swapping in another
 * kind or by retiring the lantern. Quest events rebuild the set of active kinds after a delay.
 */
#include "minigames/lantern.h"

#include <boost/json.hpp>

#include <algorithm>
#include <random>

#include "core/app.h"
#include "core/templates_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "engine/tween/tween.h"
#include "events/event_system_manager.h"
#include "input/camera_control.h"
#include "engine/anim/animator.h"
#include "offers/purchase_window.h"
#include "quests/quest_event_args.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/travel_window.h"

namespace sky {
namespace json = boost::json;

namespace {

// The item id a template's resource path names: its last part.
std::string templateSid(const std::string& path) {
  // "a/b/2029" gives "2029"; a path without a slash is returned whole.
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Signs are set on the absolute scale, so repeated calls with the same flags do not flip the
// picture back and forth: a scale of -1.2 with x true stays -1.2.
void mirror(eng::GameObject* go, bool x, bool y) {
  if (!go) return;
  eng::Vec3 s = go->localScale();
  s.x = std::fabs(s.x) * (x ? -1.f : 1.f);
  s.y = std::fabs(s.y) * (y ? -1.f : 1.f);
  go->setLocalScale(s);
}

}  // namespace

// ---- Lantern ----

Lantern::lanternCollected& Lantern::LanternCollected() {
  // One event for all lanterns, built on first use and alive until the program ends. It outlives
  // any spawner, which is why the spawner removes its handler when destroyed.
  static lanternCollected event;
  return event;
}

bool Lantern::IsPackKind(const std::string& s) { return s == "2537" || s == "2644" || s == "3096" || s == "2781"; }

void Lantern::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("isDiagonal", isDiagonal);
  v.Field("speed", speed);
  v.Field("needYFlip", needYFlip);
  v.Field("particle", particle);
}

// The order counts: ReadRequire reads unitInfo, and Initialization already starts the flight,
// which needs parent and spriteRenderer. Without a parent object the lantern's own object is the
// one that flies.
void Lantern::Start() {
  unitInfo = StorageEntry();
  ReadNameAndType();
  parent = gameObject()->parent() ? gameObject()->parent() : gameObject();
  spriteRenderer = gameObject()->GetComponentInChildren<SpriteRenderer>();
  ReadRequire();
  const LanternSpawner* spawner = LanternSpawner::instance();
  started_ = true;
  Initialization(spawner ? spawner->lanternSpeed : 1, spawner ? float(spawner->lanternDelay) : 0);
}

// {"101": 2, "205": 1} gives needToTap {101: 2, 205: 1} and needSid "205": the windows shown on a
// shortage name just one item, the last key that parsed. A key that is no number is logged and
// skipped. No "require" object leaves both empty.
void Lantern::ReadRequire() {
  needToTap.clear();
  needSid.clear();
  const json::value* require = unitInfo ? eng::json::find(*unitInfo, "require") : nullptr;
  if (!require || !require->is_object()) return;
  for (const auto& kv : require->as_object()) {
    const auto id = eng::json::parseInt64(kv.key());
    if (!id) {
      eng::log::error("Lantern " + eng::log::cut(sid) + ": \"require\" names " + eng::log::cut(std::string(kv.key())));
      continue;
    }
    needToTap[int(*id)] += eng::json::asInt(kv.value());
    needSid = std::string(kv.key());
  }
}

// A speed of 0 on the template means the spawner's speed. The delay is drawn once, between half
// and one and a half times the base (2 gives 1 to 3 s), and the same value is then waited out
// before every later flight too, which keeps the lanterns from moving in step.
void Lantern::Initialization(float spawnerSpeed, float baseDelay) {
  if (speed == 0) speed = spawnerSpeed;
  if (speed <= 0) speed = 1;  // a zero speed would never arrive
  const LanternSpawner* s = LanternSpawner::instance();
  delay = s ? s->Uniform(0.5f * baseDelay, 1.5f * baseDelay) : baseDelay;
  PrepareToMove();
}

// Without a spawner there are no zones to draw from, so the lantern stays where it is.
void Lantern::PrepareToMove() {
  const LanternSpawner* s = LanternSpawner::instance();
  if (!s) return;
  if (!isDiagonal) {
    const eng::Vec3 start = s->GetPositionToSpawn();
    StartMove(start, s->GetPostionToMove(start));
    return;
  }
  // Two coins pick one of four corners and the flight ends at the opposite one. With a = 1 and b =
  // 0 it starts at the right edge at the bottom and ends at the left edge at the top, with "front"
  // false; "front" is true for flights that start at the top. Both heights come from the right
  // zone.
  const int a = s->Coin(), b = s->Coin();
  const float rightX = s->rightZoneBottomRightPoint.x, leftX = s->leftZoneBottomRightPoint.x;
  const float topY = s->rightZoneTopLeftPoint.y, bottomY = s->rightZoneBottomRightPoint.y;
  const eng::Vec3 start{a == 1 ? rightX : leftX, b == 1 ? topY : bottomY, s->lanternZPos};
  const eng::Vec3 end{a == 1 ? leftX : rightX, b == 1 ? bottomY : topY, s->lanternZPos};
  if (auto* animator = gameObject()->GetComponentInChildren<eng::Animator>()) animator->SetBool("front", b == 1);
  StartMove(start, end);
}

void Lantern::StartMove(eng::Vec3 from, eng::Vec3 to) {
  eng::GameObject* root = parent ? parent.get() : gameObject();
  const LanternSpawner* s = LanternSpawner::instance();
  from_ = from;
  to_ = to;
  // The start is written in the spawner's space; the end is a world point.
  root->setPosition(s ? s->gameObject()->position() + from : from);
  // The direction compares the two points as they were passed, not the root's position after the
  // spawner's offset. The picture is mirrored when flying right; with needYFlip it is also turned
  // upside down when flying left, and the particle changes sides vertically to match.
  const bool right = to.x > from.x;
  eng::GameObject* picture = spriteRenderer ? spriteRenderer->gameObject() : nullptr;
  mirror(picture, right, needYFlip && !right);
  if (needYFlip)
    if (eng::GameObject* p = particle.get()) p->setLocalPosition({0, right ? -kParticleHeight : kParticleHeight, 0});
  // Measured from where the root now stands, so the speed holds for the path really flown: 12
  // units at speed 1.5 take 8 s.
  const float distance = (to - root->position()).length();
  // An earlier tween on the root has to go first, or two of them would pull it to different ends.
  eng::Tweens::Stop(root);
  // The callback holds a handle, not a bare pointer, so a lantern destroyed in mid-flight is
  // simply not found when it runs.
  eng::Handle<Lantern> self(this);
  eng::Tweens::MoveTo(root, to, distance / speed)
      .ease(eng::Ease::Linear)
      .delay(delay)
      .owner(this)
      .onComplete([self] {
        if (Lantern* l = self.get()) l->Respawn();
      });
}

// Does not restart the flight itself. It raises the same event as a collect, so the spawner can
// use the end of a flight to rebalance the kinds.
void Lantern::Respawn() { LanternCollected().Invoke(this); }

// The tween is stopped here as well as in StartMove, because PrepareToMove returns early when
// there is no spawner.
void Lantern::CheckRespawn() {
  if (eng::GameObject* root = parent ? parent.get() : gameObject()) eng::Tweens::Stop(root);
  PrepareToMove();
}

void Lantern::Clicked() {
  // In a friend's world the materials are not looked at: the guest action alone decides through
  // canMake whether the lantern is collected.
  if (FriendWorld()) {
    bool canMake = false;
    if (Stock* stock = Stock::instance()) stock->MakeGuestAction(canMake);
    if (canMake) Collect(false);
    return;
  }
  // Reported before the cost is checked, so a tap that can't be paid for still counts as
  // "one_click"; "kick" is reported by Collect alone.
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("lamp", "one_click", sid, kReportDelay);
  Stock* stock = Stock::instance();
  if (stock && !stock->CheckMaterial(needToTap)) {
    // Short of materials, a pack kind leads to the purchase window and any other kind to a message
    // naming the missing item. Neither path takes anything or collects the lantern.
    if (IsPackKind(sid)) {
      StartCoroutine(DelayOpenPackWindow(), "DelayOpenPackWindow");
      return;
    }
    window_services::SwitchCamera(true);
    WindowManager* wm = WindowManager::instance();
    if (SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr) {
      const json::value* storage = App::GetJsonData("storage");
      // Without a storage entry for the item, its id stands in for the title.
      const json::value* item = storage ? eng::json::find(*storage, needSid) : nullptr;
      simple->gameObject()->SetActive(true);
      simple->Initialization(window_services::Text("flash:1401784528880"),
                             window_services::Text("flash:1471603301938") +
                                 window_services::Text(item ? eng::json::getString(*item, "title") : needSid),
                             "", false, sid == "2274" ? needSid : "");
    }
    return;
  }
  // Reached with the cost covered, or with no stock at all, in which case the lantern is collected
  // for nothing.
  if (stock) stock->TakeAll(needToTap);
  Collect(false);
}

eng::Routine Lantern::DelayOpenPackWindow() {
  co_await eng::Wait(kPackWindowDelay);
  WindowManager* wm = WindowManager::instance();
  // Another window may have opened during the 0.7 s wait; the offer is then dropped rather than
  // put on top of it.
  if (wm && !wm->openWindows.empty()) co_return;
  window_services::SwitchCamera(true);
  PurchaseWindow::instance()->Initialization(needSid, window_services::Text("flash:1418655116398"), "");
}

// Rolls the loot once and uses that one result both for the stock and for the drop shown on
// screen. If nothing was rolled, the drop is empty and the quest report and the event still
// follow.
void Lantern::Collect(bool /*isConstruct*/) {
  treasure = unitInfo ? eng::json::getString(*unitInfo, "treasure") : "";
  std::map<int, int> drop;
  if (Treasures* t = Treasures::instance())
    if (auto rolled = t->Generate(treasure, false)) drop = std::move(*rolled);
  if (Stock* stock = Stock::instance()) stock->AddAll(drop);
  if (Treasures* t = Treasures::instance()) t->InstantiateBonus(drop, gameObject()->position(), true);
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("lamp", "kick", sid, kReportDelay);
  // The event system hears of collects in the player's own world only.
  if (!FriendWorld())
    if (EventSystemManager* events = EventSystemManager::instance()) events->CheckAction(this, 0, "");
  // Raised last, because the spawner's handler may retire this very lantern.
  LanternCollected().Invoke(this);
}

void Lantern::OnHelp(const OnHelpParameter* /*param*/) {
  // For these kinds help closes the simple window if it is shown and points the camera at the
  // lantern, instead of showing a tip.
  if (IsPackKind(sid) || sid == "2835" || sid == "2836") {
    window_services::SwitchCamera(false);
    WindowManager* wm = WindowManager::instance();
    if (SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr; simple && simple->isShown()) simple->Disable();
    if (CameraControl* camera = CameraControl::instance()) camera->CameraFollow(gameObject(), 5);
    return;
  }
  static const std::map<std::string, std::string> kTips = {{"2029", "flash:1471531382357"},
                                                           {"2137", "flash:1477302993586"},
                                                           {"2202", "flash:1479813311253"},
                                                           {"2274", "quests:1830:missions:2:description"}};
  window_services::SwitchCamera(true);
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr;
  if (!simple) return;
  simple->gameObject()->SetActive(true);
  const auto tip = kTips.find(sid);
  // Another kind has no tip of its own: the window keeps what it showed.
  if (tip == kTips.end()) return;
  simple->Initialization(window_services::Text("flash:1471531345511"), window_services::Text(tip->second), "tip_fur",
                         false, "");
}

// ---- LanternSpawner ----

LanternSpawner* LanternSpawner::instance() { return eng::SceneInstance<LanternSpawner>::Get(); }

// Only the corner objects are fields; the corner points are worked out from them in DelaySpawn.
void LanternSpawner::VisitFields(eng::FieldVisitor& v) {
  v.Field("templates", templates);
  v.Field("poolSize", poolSize);
  v.Field("lanternSpeed", lanternSpeed);
  v.Field("lanternDelay", lanternDelay);
  v.Field("lanternZPos", lanternZPos);
  v.Field("yShifting", yShifting);
  v.Field("leftZoneTopLeftPointGO", leftZoneTopLeftPointGO);
  v.Field("leftZoneBottomRightPointGO", leftZoneBottomRightPointGO);
  v.Field("rightZoneTopLeftPointGO", rightZoneTopLeftPointGO);
  v.Field("rightZoneBottomRightPointGO", rightZoneBottomRightPointGO);
}

// The division rounds down and the rest is not handed out: a pool of 3 gives two kinds 1 lantern
// each, and four kinds 0, so then none is spawned.
int LanternSpawner::Quota(int pool, int activeKinds) { return activeKinds > 0 ? pool / activeKinds : 0; }

// A kind is free to fly unless its entry has "activeInQuest". Once it has, one open quest from the
// list is enough, while an empty list, a value that is no array or a missing quest manager keeps
// the kind grounded.
bool LanternSpawner::KindActive(const json::value* entry, const QuestManager* quests) {
  if (!entry || !entry->is_object()) return true;
  const json::value* bound = entry->as_object().if_contains("activeInQuest");
  if (!bound) return true;
  if (!bound->is_array() || !quests) return false;
  for (const json::value& q : bound->as_array()) {
    // Ids may be texts or numbers. Serializing is right for 1830, but would put quotes around a
    // text, so a text is taken as it is.
    const std::string id = q.is_string() ? std::string(q.as_string()) : json::serialize(q);
    if (quests->openQuests.ContainsKey(id)) return true;
  }
  return false;
}

// Gives 0 both for a kind at zero and for one not counted at all; OnLanternCollected has to tell
// these apart and searches the list itself.
int LanternSpawner::CountOf(const std::string& sid) const {
  for (const auto& [k, n] : countSpawnedBySid)
    if (k == sid) return n;
  return 0;
}

void LanternSpawner::Start() {
  countSpawnedBySid.clear();
  lanternPool.clear();
  StartCoroutine(DelaySpawnRoutine(), "DelaySpawn");
}

eng::Routine LanternSpawner::DelaySpawnRoutine() {
  co_await eng::Wait(kStartDelay);
  DelaySpawn();
}

void LanternSpawner::DelaySpawn() {
  const UserController* uc = UserController::instance();
  // Leaves before subscribing, so in a friend's world or during the tutorial the spawner does not
  // react to quests either.
  if (App::InFriendWorld() || (uc && uc->tutorialPhase != -1)) return;
  // A corner object that is not set counts as the origin.
  auto at = [](const eng::Handle<eng::GameObject>& h) { return h ? h->position() : eng::Vec3{}; };
  leftZoneTopLeftPoint = at(leftZoneTopLeftPointGO);
  leftZoneBottomRightPoint = at(leftZoneBottomRightPointGO);
  rightZoneTopLeftPoint = at(rightZoneTopLeftPointGO);
  rightZoneBottomRightPoint = at(rightZoneBottomRightPointGO);
  GetLanternToSpawn();
  SpawnLanterns();
  // A second call reads the corners again and tops up the lanterns, but must not add the handlers
  // twice, or each collect would be answered twice.
  if (subscribed_) return;
  subscribed_ = true;
  eng::Handle<LanternSpawner> self(this);
  collectedToken_ = Lantern::LanternCollected().Add([self](Lantern* l) {
    if (LanternSpawner* s = self.get()) s->OnLanternCollected(l);
  });
  territoryToken_ = TravelWindow::OnTerritoryLoad().Add([self](const std::string& sid) {
    if (LanternSpawner* s = self.get()) s->OnTerritoryLoad(sid);
  });
  if (QuestManager* q = QuestManager::instance()) {
    completeToken_ = q->QuestCompleteEvent.Add([self](QuestManager* m, const QuestEventArgs& a) {
      if (LanternSpawner* s = self.get()) s->OnQuestSmth(m, a);
    });
    addToken_ = q->QuestAddEventEvent.Add([self](QuestManager* m, const QuestEventArgs& a) {
      if (LanternSpawner* s = self.get()) s->OnQuestSmth(m, a);
    });
  }
}

// Rebuilds the list from scratch. Its size sets the quota, so it has to run before SpawnLanterns.
void LanternSpawner::GetLanternToSpawn() {
  lanternToSpawn.clear();
  const json::value* storage = App::GetJsonData("storage");
  const QuestManager* quests = QuestManager::instance();
  for (const std::string& path : templates) {
    const json::value* entry = storage ? eng::json::find(*storage, templateSid(path)) : nullptr;
    if (KindActive(entry, quests)) lanternToSpawn.push_back(path);
  }
}

// Only adds: a kind with 1 lantern and a quota of 3 gets 2 more, and one above its quota is left
// for OnLanternCollected to thin out. A failed spawn ends the tries for that kind and goes on to
// the next.
void LanternSpawner::SpawnLanterns() {
  const int quota = Quota();
  for (const std::string& path : lanternToSpawn)
    for (int n = CountOf(templateSid(path)); n < quota; ++n)
      if (!SpawnOne(path)) break;
}

Lantern* LanternSpawner::SpawnOne(const std::string& path) {
  eng::GameObject* copy = TemplatesManager::Create(path, nullptr);
  if (!copy) {
    eng::log::error("LanternSpawner: no template " + eng::log::cut(path));
    return nullptr;
  }
  copy->setPosition({0, 0, lanternZPos});
  copy->SetParent(gameObject(), true);
  Lantern* lantern = copy->GetComponentInChildren<Lantern>();
  if (!lantern) {
    eng::log::error("LanternSpawner: the template " + eng::log::cut(path) + " holds no lantern");
    // A copy without a lantern would stay in the scene uncounted, so it is removed again.
    eng::Destroy(copy);
    return nullptr;
  }
  // Counted under the lantern's own sid, while SpawnLanterns asks by the last part of the template
  // path. The two must be equal for the quota to hold.
  auto it = std::find_if(countSpawnedBySid.begin(), countSpawnedBySid.end(),
                         [&](const auto& e) { return e.first == lantern->sid; });
  if (it == countSpawnedBySid.end())
    countSpawnedBySid.emplace_back(lantern->sid, 1);
  else
    ++it->second;
  lanternPool.emplace_back(lantern);
  return lantern;
}

// Also sweeps out handles whose lantern is already gone. The kind's entry stays in the list even
// at zero, which lets it be found as below quota later. What is destroyed is the root that flies,
// not just the object holding the component.
void LanternSpawner::Retire(Lantern* lantern) {
  std::erase_if(lanternPool, [lantern](const eng::Handle<Lantern>& h) { return !h || h.get() == lantern; });
  for (auto& [k, n] : countSpawnedBySid)
    if (k == lantern->sid) --n;
  eng::Destroy(lantern->parent ? lantern->parent.get() : lantern->gameObject());
}

// Say A has 3 lanterns and a quota of 3, then B becomes active and the quota drops to 1. The next
// two A lanterns to finish are retired, as no kind is below 1; the last one has 1 <= 1 and flies
// again. If some kind is below its quota, the finished lantern is replaced by one of that kind. A
// kind dropped from the counts does not fly on by quota: it is replaced or retired.
void LanternSpawner::OnLanternCollected(Lantern* unit) {
  if (!unit) return;
  const std::string k = unit->sid;
  const int quota = Quota();
  const bool counted = std::any_of(countSpawnedBySid.begin(), countSpawnedBySid.end(),
                                   [&](const auto& e) { return e.first == k; });
  if (counted && CountOf(k) <= quota) {
    unit->CheckRespawn();
    return;
  }
  const auto below = std::find_if(countSpawnedBySid.begin(), countSpawnedBySid.end(),
                                  [&](const auto& e) { return e.second < quota; });
  if (below == countSpawnedBySid.end()) {
    Retire(unit);
    return;
  }
  const std::string wanted = below->first;
  std::string path;
  for (const std::string& t : templates)
    if (templateSid(t) == wanted) path = t;
  if (path.empty()) {
    eng::log::error("LanternSpawner: no template for the lantern " + eng::log::cut(k));
    unit->CheckRespawn();
    return;
  }
  SpawnOne(path);
  Retire(unit);
}

void LanternSpawner::OnQuestSmth(QuestManager* /*sender*/, const QuestEventArgs& /*args*/) { UpdateLantern(kQuestDelay); }

void LanternSpawner::UpdateLantern(double time) {
  // The running number gives each update a name of its own, so several quest events in a row each
  // start a separate routine.
  StartCoroutine(UpdateLanternRoutine(time), "UpdateLantern" + std::to_string(++routines_));
}

eng::Routine LanternSpawner::UpdateLanternRoutine(double time) {
  co_await eng::Wait(time);
  GetLanternToSpawn();
  // Kinds no longer active lose their count here, but their lanterns fly on; each is dealt with in
  // OnLanternCollected when it is tapped or its flight ends.
  std::erase_if(countSpawnedBySid, [this](const auto& e) {
    return std::none_of(lanternToSpawn.begin(), lanternToSpawn.end(),
                        [&](const std::string& path) { return templateSid(path) == e.first; });
  });
  SpawnLanterns();
}

// Works once: the handler removes itself after the first territory load.
void LanternSpawner::OnTerritoryLoad(const std::string& /*territorySid*/) {
  eng::Prefs::DeleteKey(kLeftToSpawnKey);
  TravelWindow::OnTerritoryLoad().Remove(territoryToken_);
  territoryToken_ = 0;
}

// The quest manager may already be gone when the scene is torn down, hence the check.
void LanternSpawner::Unsubscribe() {
  Lantern::LanternCollected().Remove(collectedToken_);
  if (QuestManager* q = eng::SceneInstance<QuestManager>::Get()) {
    q->QuestCompleteEvent.Remove(completeToken_);
    q->QuestAddEventEvent.Remove(addToken_);
  }
  collectedToken_ = completeToken_ = addToken_ = 0;
}

void LanternSpawner::OnDestroy() { Unsubscribe(); }

float LanternSpawner::Uniform(float a, float b) const {
  // The distribution requires a <= b, so bounds given in either order are accepted.
  if (b < a) std::swap(a, b);
  return std::uniform_real_distribution<float>(a, b)(rng_);
}

int LanternSpawner::Coin() const { return std::uniform_int_distribution<int>(0, 1)(rng_); }

// Picks the left or right zone with equal chance, then a point inside it. The result is in the
// spawner's space; StartMove adds the spawner's position.
eng::Vec3 LanternSpawner::GetPositionToSpawn() const {
  const bool right = Coin() == 1;
  const eng::Vec3 tl = right ? rightZoneTopLeftPoint : leftZoneTopLeftPoint;
  const eng::Vec3 br = right ? rightZoneBottomRightPoint : leftZoneBottomRightPoint;
  return {Uniform(tl.x, br.x), Uniform(br.y, tl.y), lanternZPos};
}

eng::Vec3 LanternSpawner::GetPostionToMove(eng::Vec3 current) const {
  // A start at or left of the left zone's right edge heads for the right zone, and any other start
  // for the left one.
  const bool toRight = current.x <= leftZoneBottomRightPoint.x;
  const eng::Vec3 tl = toRight ? rightZoneTopLeftPoint : leftZoneTopLeftPoint;
  const eng::Vec3 br = toRight ? rightZoneBottomRightPoint : leftZoneBottomRightPoint;
  // At least yShifting lower, even from near the zone's bottom.
  const float highest = current.y - yShifting;
  // From y = 10 with a shift of 5 the highest end is 5: a zone bottom at 2 gives 2 to 5, a bottom
  // at 8 gives exactly 5. From y = 4 the end is -1, even if that lies below the zone.
  return {Uniform(tl.x, br.x), Uniform(std::min(br.y, highest), highest), lanternZPos};
}

}  // namespace sky
