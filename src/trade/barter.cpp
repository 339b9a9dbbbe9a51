#include "trade/barter.h"

#include <boost/json/value.hpp>

#include <cmath>

#include "core/app.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/particles/particles.h"
#include "input/replace.h"
#include "quests/daily_quest_sample.h"
#include "save/user_controller.h"
#include "trade/barter_window.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/spawn_manager.h"

namespace sky {
namespace json = boost::json;

namespace {
// A Unix time of the entry ("tStart"/"tEnd") for this platform; 0 when missing.
int EventTime(const json::value* entry, const char* key) {
  const json::value* t = entry ? eng::json::path(*entry, {key, "Android"}) : nullptr;
  return t ? eng::json::asInt(*t) : 0;
}

// The quest mark when the scene has no template of it: the picture on a bubble, the particles first.
eng::GameObject* BareQuestMark(eng::GameObject* parent) {
  eng::GameObject* mark = eng::GameObject::Create("QuestSample", parent);
  auto* fx = eng::GameObject::Create("Particles", mark)->AddComponent<eng::ParticleEmitter>();
  fx->rate = 3;
  fx->startLifetime = 1.2f;
  fx->startSize = 0.06f;
  fx->startSpeed = 0.25f;
  fx->spread = 80;
  fx->worldSpace = false;
  fx->seed = 17;  // the same sparkle every run
  auto* bubble = eng::GameObject::Create("Bubble", mark)->AddComponent<SpriteRenderer>();
  bubble->sprite = "QuestMark";
  bubble->bounds = {-0.26f, -0.24f, 0.52f, 0.56f};
  bubble->order = -1;
  auto* icon = mark->AddComponent<SpriteRenderer>();
  icon->bounds = {-0.18f, -0.1f, 0.36f, 0.36f};
  mark->AddComponent<DailyQuestSample>();
  return mark;
}
}  // namespace

void Barter::Start() {
  if (started_) return;
  started_ = true;
  data = StorageEntry();
  ReadNameAndType();
  AddToSpawner();
  CreateQuestMark();
  startEventTime = EventTime(data, "tStart");
  endEventTime = EventTime(data, "tEnd");
  StartCoroutine(Tick(), "Tick");
}

bool Barter::IsActive() const {
  const int now = Now();
  return startEventTime <= now && now <= endEventTime;
}

eng::Routine Barter::Tick() {
  while (IsActive()) co_await eng::Wait(kTickSeconds);
  // The partner's time is over: it leaves the island and the save.
  if (Replace* rep = replace()) {
    rep->FreeAfterDelete();
    rep->DeleteUnit();
  } else {
    eng::Destroy(gameObject());
  }
}

void Barter::CreateQuestMark() {
  TemplatesManager* tm = TemplatesManager::instance();
  eng::GameObject* mark = tm && !tm->questSample.empty() ? TemplatesManager::Create(tm->questSample, gameObject()) : nullptr;
  if (!mark) mark = BareQuestMark(gameObject());
  material = mark;
  const eng::Vec3 s = mark->localScale();
  const float sign = gameObject()->localScale().x < 0 ? -1.f : 1.f;
  mark->setLocalScale({std::fabs(s.x) * sign, s.y, s.z});
  mark->setLocalEulerAngles({0, 0, 0});
  SortBubble(mark);
  const eng::Vec3 top = Cloud::getTopOfSprite(gameObject(), mark, Cloud::CloudPos::BOTTOMCENTER);
  mark->setLocalPosition({top.x, top.y + 0.5f, top.z});
  if (DailyQuestSample* q = mark->GetComponent<DailyQuestSample>())
    q->SetSprite(data ? eng::json::getString(*data, "IconView") : "");
  if (!mark->children().empty())
    if (auto* fx = mark->children().front()->GetComponent<eng::ParticleEmitter>()) {
      fx->startColor = kMarkParticles;
      if (const SpriteRenderer* own = sprite()) {
        fx->sortingLayer = own->sortingLayerName;
        fx->sortingOrder = own->order + 3;
      }
    }
}

void Barter::Clicked() {
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  const json::value* start = data ? eng::json::find(*data, "start") : nullptr;
  const UserController* uc = UserController::instance();
  if (start && uc && uc->userLevel < eng::json::asInt(*start)) {
    if (App* app = App::instance()) app->EnableDisableCamera(true);
    WindowManager* wm = WindowManager::instance();
    if (SimpleWindow* w = wm ? wm->simpleWindow() : nullptr) {
      w->gameObject()->SetActive(true);
      w->Initialization(window_services::Text("flash:1382952380330"), window_services::Text("flash:1449506647296"), "",
                        false, "");
    }
    return;
  }
  // Nothing here waits for collection: the only bubble is the quest mark, whose tap comes back
  // here, so such a tap is left alone.
  if (needCollect) return;
  Unit::Clicked();
}

void Barter::OpenWindow() {
  WindowManager* wm = WindowManager::instance();
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  const bool pickedBarter = picked && (picked->GetComponent<Barter>() || picked->GetComponentInChildren<Barter>());
  if (!wm || !wm->openWindows.empty() || !pickedBarter) {
    if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
    return;
  }
  BarterWindow* w = wm->GetTyped<BarterWindow>("BarterWindow");
  if (!w) return;
  if (app) app->EnableDisableCamera(true, false, false);
  unitWindow = w->gameObject();
  w->gameObject()->SetActive(true);
  w->Initialization(GetSid(), this);
}

void Barter::AddToSpawner() {
  if (inSpawner_) return;
  if (SpawnManager* m = SpawnManager::instance()) {
    inSpawner_ = true;
    m->AddUnitToList(this);
  }
}

void Barter::Remove() {
  if (SpawnManager* m = SpawnManager::instance()) m->RemoveUnitFromList(this);
  inSpawner_ = false;
}

int Barter::GetSid() { return eng::json::asInt(json::value(sid)); }

void Barter::OnDestroy() {
  if (inSpawner_) Remove();
  Unit::OnDestroy();
}

}  // namespace sky
