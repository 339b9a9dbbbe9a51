/*
 * Listens to the HUD's quest strip and answers each quest that joins it either with a full hint
 * set on a unit or with a short arrow on the strip item. HandleTutorial makes that choice; a hint
 * set then goes through handle, which waits for the windows to close, opens the quest window,
 * finds the unit and calls createHandle. switchToArrows replaces the strip subscription, after
 * which events go to NewArrow and ProgArrow. Live sets are kept in tips_ by quest id until
 * UnHandle takes them out. Coroutines run on the TipsController, since the factory is no component
 * itself.
 */
#include "tutorial/quest_tips_factory.h"

#include <boost/json.hpp>

#include <exception>

#include "core/app.h"
#include "core/locale.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/widget.h"
#include "farming/field_tile.h"
#include "farming/product_field_window.h"
#include "input/replace.h"
#include "production/instantaneous.h"
#include "production/production_window.h"
#include "quests/quest_event_args.h"
#include "quests/quest_manager.h"
#include "quests/quest_window.h"
#include "tutorial/arrow_controller.h"
#include "tutorial/arrow_ui_tip.h"
#include "tutorial/camera_tip_controller.h"
#include "tutorial/finger_click_tip_controller.h"
#include "tutorial/finger_slide_tip_controller.h"
#include "tutorial/finger_window_tips.h"
#include "tutorial/quest_arrow_controller.h"
#include "tutorial/quest_tip_window.h"
#include "tutorial/tips_controller.h"
#include "ui/top_panel.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "units/unit_pool.h"

namespace sky {

namespace {
constexpr const char* kNewQuestKey = "flash:1382952379743";
constexpr const char* kMissionDoneKey = "flash:1382952379797";
constexpr int kTutorialField = 2201;
constexpr int kTutorialStump = 14;

bool questOpen(const std::string& id) {
  const QuestManager* qm = QuestManager::instance();
  // Without a quest manager no quest counts as open, which lets HandleTutorial switch to the
  // arrows.
  return qm && qm->openQuests.ContainsKey(id);
}
bool isTutorialQuest(const std::string& id) {
  return id == "2" || id == "4" || id == "31" || id == "14" || id == "15" || id == "103";
}
template <class T>
T* registryWindow(const char* name) {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<T>(name) : nullptr;
}
}  // namespace

// ---- QuestTextDecoder ----

std::string QuestTextDecoder::GetTipText(const std::string& questId) {
  static constexpr std::pair<const char*, const char*> kKeys[] = {{"2", "flash:1412587246215"},
                                                                  {"4", "flash:1412587260686"},
                                                                  {"31", "flash:1412587272286"},
                                                                  {"14", "flash:1412587282884"},
                                                                  {"15", "flash:1412587297254"}};
  try {
    for (const auto& [id, key] : kKeys)
      if (questId == id) return Locale::e_(key);
  } catch (const std::exception& e) {
    eng::log::error(std::string("QuestTipManager.getTipText: ") + e.what());
  }
  // Reached for an id outside the table, such as "103", and after a logged exception.
  return {};
}

// ---- QuestTipsFactory ----

eng::Event<>& QuestTipsFactory::TutorialQuestsComplete() {
  // A function-local static is built on first use and shared by all callers, so listeners can
  // subscribe before a factory exists and stay subscribed after it is gone.
  static eng::Event<> event;
  return event;
}

QuestTipsFactory::QuestTipsFactory(TipsController* root) : tipController_(root) {
  // Without a panel at this point nothing is subscribed, and the factory acts only when its public
  // methods are called.
  if (TopPanel* top = TopPanel::instance()) {
    panel_ = top;
    addToken_ = top->QuestItemAddEvent.Add([this](TopPanel* s, const QuestEventArgs& a) { HandleTutorial(s, a); });
  }
}

QuestTipsFactory::~QuestTipsFactory() {
  // The handlers capture this, so they must leave the panel before the factory's memory goes.
  if (TopPanel* top = panel_.get()) {
    if (addToken_) top->QuestItemAddEvent.Remove(addToken_);
    if (missionToken_) top->MissionCompleteEvent.Remove(missionToken_);
  }
}

const std::vector<eng::Handle<TipController>>* QuestTipsFactory::tipsOf(const std::string& questId) const {
  auto it = tips_.find(questId);
  // The pointer survives changes to other quests' sets, because std::map does not move its
  // entries, but it ends when this quest's entry is erased.
  return it == tips_.end() ? nullptr : &it->second;
}

void QuestTipsFactory::HandleTutorial(TopPanel* sender, const QuestEventArgs& args) {
  const std::string& id = args.QuestID;
  // The order of the tests matters. Quest "4" gets hints whether or not "103" is open; "7" gets
  // nothing while "103" is open and switches to arrows otherwise; "103" gets hints only if the
  // quest manager already lists it as open, and without that it too causes the switch.
  if (id != "103" && isTutorialQuest(id)) {
    if (tipController_) tipController_->StartCoroutine(handle(args));
    if (id == "15") TutorialQuestsComplete()();
  } else if (!questOpen("103")) {
    switchToArrows(sender, args);
  } else if (id == "103" && tipController_) {
    tipController_->StartCoroutine(handle(args));
  }
}

void QuestTipsFactory::switchToArrows(TopPanel* panel, const QuestEventArgs& args) {
  registryWindow<ProductionWindow>("ProductionWindow");
  arrowMode_ = true;
  TopPanel* top = panel ? panel : panel_.get();
  // HandleTutorial must stop listening before NewArrow starts, or a later quest would reach both.
  if (TopPanel* old = panel_.get(); old && addToken_) old->QuestItemAddEvent.Remove(addToken_);
  addToken_ = 0;
  if (top) {
    panel_ = top;
    missionToken_ = top->MissionCompleteEvent.Add([this](TopPanel* s, const MissionEventArgs& a) { ProgArrow(s, a); });
    addToken_ = top->QuestItemAddEvent.Add([this](TopPanel* s, const QuestEventArgs& a) { NewArrow(s, a); });
  }
  // The quest that caused the switch came in through the old handler, so it is passed on by hand
  // to get its arrow.
  NewArrow(top, args);
}

eng::Routine QuestTipsFactory::wait4Wnd() {
  co_await eng::NextFrame();
  for (;;) {
    co_await eng::Until(window_services::NoWindowOpen);
    co_await eng::Wait(1);
    // One quiet moment is not enough: if a window is open again a second later, as when one closes
    // to make way for the next, the wait starts over.
    if (window_services::NoWindowOpen()) co_return;
  }
}

// The arguments are taken by value because the coroutine outlives the event call whose reference
// it was started from.
eng::Routine QuestTipsFactory::handle(QuestEventArgs args) {
  co_await wait4Wnd();
  const std::string id = args.QuestID;
  // The quest may have been completed during the wait, so its state is read again.
  if (!questOpen(id) || !window_services::NoWindowOpen()) co_return;
  retrieveQuestWindow(id);
  if (Unit* unit = hintUnit(id)) createHandle(id, unit);
}

void QuestTipsFactory::retrieveQuestWindow(const std::string& questId) {
  WindowManager* wm = WindowManager::instance();
  QuestWindow* w = wm ? wm->questWIndow() : nullptr;
  // A quest window already on screen is left as it is, not filled anew with this quest.
  if (!w || w->gameObject()->activeInHierarchy()) return;
  w->gameObject()->SetActive(true);
  w->Initialization(questId);
}

std::string QuestTipsFactory::MapSid(const std::string& questId) {
  const boost::json::value* quests = App::GetJsonData("quests");
  const boost::json::value* map = quests ? eng::json::path(*quests, {questId, "missions", "1", "map"}) : nullptr;
  if (!map || !map->is_array() || map->as_array().empty()) return {};
  const boost::json::value& first = map->as_array().front();
  const std::string text = first.is_string() ? std::string(first.as_string()) : boost::json::serialize(first);
  // The value goes through a number and back, so 57 and "57" both give "57", and text that is no
  // number gives an empty id, on which findUnit returns null.
  const auto n = eng::json::parseInt64(text);
  return n ? std::to_string(*n) : std::string();
}

Unit* QuestTipsFactory::findUnit(const std::string& questId) {
  const std::string sid = MapSid(questId);
  App* app = App::instance();
  if (sid.empty() || !app) return nullptr;
  // The help search may return an object that is no Unit; the cast turns that into null.
  std::vector<std::string> sids{sid};
  return dynamic_cast<Unit*>(app->FindUnitFromHelp(sids, false, "", "", nullptr));
}

Unit* QuestTipsFactory::hintUnit(const std::string& questId) const {
  if (questId == "2") {
    FieldTile* found = nullptr;
    // The loop runs on after a match, so with several matching tiles the last one wins. Quest "2"
    // has no fallback: without such a tile it gets no hint set.
    for (FieldTile* f : eng::FindObjectsOfType<FieldTile>())
      if (const Replace* r = f->replace(); r && r->id == kTutorialField) found = f;
    return found;
  }
  if (questId == "14") {
    const UnitPool* pool = UnitPool::Instance();
    // If the pool has no such unit, quest "14" goes on to the general search below.
    if (Unit* u = pool ? pool->GetUnitByReplaceID(kTutorialStump) : nullptr) return u;
  }
  return findUnit(questId);
}

void QuestTipsFactory::createHandle(const std::string& questId, Unit* unit) {
  TipsController* root = tipController_;
  if (!root || !unit) return;
  auto* prodWindow = registryWindow<ProductionWindow>("ProductionWindow");
  eng::GameObject* go = unit->gameObject();
  auto* arrow = go->AddComponent<ArrowController>();
  arrow->Initialize(unit, root->ArrowUnitTemplate, questId == "2" ? 2 : 1);
  auto* camera = go->AddComponent<CameraTipController>();
  camera->Initialize(unit);
  // The finger's window points are fixed numbers per layout, so quests "2" and "15" carry one set
  // for each answer. A change to either window's layout means adjusting both.
  const bool small = App::isNeedScaleElements();
  TipController* finger = nullptr;
  if (questId == "2") {
    auto* f = go->AddComponent<FingerSlideProdField>();
    // Wheat, the quest's seed, is the first of our planting window's seeds.
    auto* w = registryWindow<ProductFieldWindow>("ProductFieldWindow");
    if (small)
      f->Initialize(w, unit, root->FingerUITemplate, {-13.8f, -25.26f, 0}, {107.2f, -282.5f, 0}, {178.6f, -331.9f, 0}, 0);
    else
      f->Initialize(w, unit, root->FingerUITemplate, {-40, -50, 0}, {101, -269, 0}, {164, -302, 0}, 0);
    finger = f;
  } else if (questId == "31") {
    auto* f = go->AddComponent<FingerSlideInstanteneousWindow>();
    f->Initialize(registryWindow<InstantaneousWindow>("InstantaneousWindow"), unit, root->FingerUITemplate,
                  {-43, -108, 0}, {112, -163, 0}, 1);
    finger = f;
  } else if (questId == "14") {
    auto* f = go->AddComponent<FingerClickTipController>();
    f->Initialize(go, root->FingerTemplate, {0.36f, 0.39f, 0});
    finger = f;
  } else if (questId == "15") {
    auto* f = go->AddComponent<FingerSlideProdWnd>();
    if (small)
      f->Initialize(prodWindow, unit, root->FingerUITemplate, {-116, -19.4f, 0}, {-32, -311.2f, 0}, 0);
    else
      f->Initialize(prodWindow, unit, root->FingerUITemplate, {-116, -56.5f, 0}, {-7.5f, -296.6f, 0}, 0);
    finger = f;
  } else if (questId == "103") {
    auto* f = go->AddComponent<FingerSlideTipController>();
    f->Initialize(go, root->FingerTemplate, {0.069f, 0.218f, 0}, {0.755f, -0.643f, 0});
    finger = f;
  }
  // The set is filled in the order tip, arrow, camera, finger, but the tip is missing for "103",
  // without a RootPanel or when PutTipUI returns null. The first entry is then the arrow, so the
  // position alone does not tell the kind.
  std::vector<eng::Handle<TipController>> set;
  if (questId != "103" && root->RootPanel) {
    Tip* tip = Tip::PutTipUI(root->RootPanel.get(), root->QuestTipTemplate,
                             {"text", QuestTextDecoder::GetTipText(questId), "pos", eng::Vec3{0, 0, 0}});
    if (tip) {
      auto* tipCtl = tip->gameObject()->AddComponent<QuestTipsController>();
      tipCtl->Handle(unit, questId);
      set.emplace_back(tipCtl);
    }
  }
  // Handle comes only after each controller has had its own Initialize.
  arrow->Handle();
  camera->Handle();
  if (finger) finger->Handle();
  set.emplace_back(arrow);
  set.emplace_back(camera);
  if (finger) set.emplace_back(finger);
  tips_[questId] = std::move(set);
}

void QuestTipsFactory::NewArrow(TopPanel*, const QuestEventArgs& args) {
  // firstGroupLoaded turns true one frame after the hints root starts, so quests that join the
  // strip before that get no arrow.
  if (!tipController_ || !tipController_->firstGroupLoaded || !args.Item) return;
  createQuestItemArrow(args.Item, kNewQuestKey);
}

void QuestTipsFactory::ProgArrow(TopPanel*, const MissionEventArgs& args) {
  const App* app = App::instance();
  if (!tipController_ || !tipController_->firstGroupLoaded || (app && app->replaceMode) || !args.Item) return;
  // An item that still carries an arrow gets no second one, so missions completed in quick
  // succession do not stack arrows on it.
  if (args.Item->GetComponentInChildren<ArrowUITip>(true)) return;
  createQuestItemArrow(args.Item, kMissionDoneKey);
}

void QuestTipsFactory::createQuestItemArrow(eng::GameObject* item, const std::string& textKey) {
  const auto* w = item->GetComponent<eng::ui::Widget>();
  // An item without a widget is treated as having no size.
  const eng::Vec2 size = w ? eng::Vec2{w->width(), w->height()} : eng::Vec2{0, 0};
  Tip* tip = Tip::PutTipUI(item, tipController_->ArrowQuestTemplate,
                           {"parSize", size, "dir", double(ArrowUITip::Right), "text", Locale::e_(textKey)});
  if (tip) tip->gameObject()->AddComponent<QuestArrowController>()->Initialize();
}

void QuestTipsFactory::UnHandle(const QuestEventArgs& args) {
  auto it = tips_.find(args.QuestID);
  if (it == tips_.end()) return;
  // The set is moved out and its entry erased before the controllers are ended, so a call back
  // into the factory during UnHandle finds no half-ended set and cannot upset this loop.
  const std::vector<eng::Handle<TipController>> set = std::move(it->second);
  tips_.erase(it);
  for (const eng::Handle<TipController>& h : set)
    if (TipController* c = h.get(); c && c->gameObject()) c->UnHandle();
}

}  // namespace sky
