/*
 * Carries the balloon cover through a change of island. Initialization sets the title and picture
 * and starts FlyHere. UnparentWindow then detaches the object from the scene being left and
 * subscribes to sceneLoaded, whose handler starts FlyAway, and that ends in KillClone.
 * UnparentWindow has to run before the old scene goes, or the cover goes with it. A static handle
 * remembers the detached window, so a failed load can reach and remove it too.
 */
#include "world/travel_load_window.h"

#include <boost/json.hpp>

#include <utility>

#include "core/app.h"
#include "core/locale.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/tween/tween.h"
#include "engine/ui/sprite.h"
#include "ui/window_manager.h"
#include "world/travel_art.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {
eng::Handle<TravelLoadWindow>& travelling() {
  static eng::Handle<TravelLoadWindow> h;
  return h;
}
}  // namespace

TravelLoadWindow* TravelLoadWindow::Get() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<TravelLoadWindow>(kTemplateName) : nullptr;
}

TravelLoadWindow* TravelLoadWindow::Travelling() { return travelling().get(); }

void TravelLoadWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("baloonSprite", baloonSprite);
  v.Field("titleLabel", titleLabel);
  v.Field("sprite", sprite);
  v.Field("collider", collider);
}

void TravelLoadWindow::Initialization(const std::string& islandId) {
  if (titleLabel) {
    titleLabel->gameObject()->SetActive(true);
    // The id "-1" gets a fixed title without a lookup. Any other id that storage lacks is shown as
    // it stands.
    if (islandId == "-1") {
      titleLabel->setText(Text("flash:1382952380329"));
    } else {
      const json::value* storage = App::GetJsonData("storage");
      const json::value* land = storage ? eng::json::find(*storage, islandId) : nullptr;
      const std::string title = land ? Text(eng::json::getString(*land, "title")) : islandId;
      titleLabel->setText(Locale::e_(Text("flash:1382952380050"), {title}));
    }
  }
  LoadTravelPicture(baloonSprite, "BigSprites/GotoDream");
  StartCoroutine(FlyHere(), "FlyHere");
}

eng::Routine TravelLoadWindow::FlyHere() {
  for (int i = 0; i < 3; ++i) co_await eng::EndOfFrame();
  // A template without tweens gets one flight, from x -700 to 0 at height 40. The emptiness test
  // keeps a second run from adding another.
  if (tweenObjects.empty() && baloonSprite)  // the balloon comes in from the left
    tweenObjects.push_back({baloonSprite->gameObject(), {-700, 40, 0}, {0, 40, 0}});
  for (PositionTween& t : tweenObjects) {
    t.delay = 0.1f;
    t.duration = 1;
  }
  PlayTweens();
  tweenAlpha = {0.5f, 0.5f};
  if (sprite) sprite->SetActive(true);
  PlayAlpha(true);
}

void TravelLoadWindow::PlayTweens() {
  for (const PositionTween& t : tweenObjects)
    if (eng::GameObject* go = t.target.get(); go && t.enabled) {
      // An unfinished move is stopped first, so the flight out does not compete with the flight
      // in. The object is put at its start at once because the tween itself waits for the delay.
      eng::Tweens::Stop(go);
      go->setLocalPosition(t.from);
      eng::Tweens::MoveTo(go, t.to, t.duration, eng::Space::Local)
          .from(t.from)
          .delay(t.delay)
          .ease(eng::Ease::OutQuad)
          .owner(this);
    }
}

void TravelLoadWindow::PlayAlpha(bool forward) {
  auto* panel = GetComponent<eng::ui::Panel>();
  if (!panel) return;
  eng::Tweens::Stop(gameObject(), "alpha");
  panel->alpha = forward ? 0.f : 1.f;
  eng::Tweens::Value(panel->alpha, forward ? 1.f : 0.f, tweenAlpha.duration,
                     [h = eng::Handle<eng::ui::Panel>(panel)](float a) {
                       if (h) h->alpha = a;
                     },
                     this)
      .delay(tweenAlpha.delay)
      .name("alpha");
}

void TravelLoadWindow::UnparentWindow() {
  gameObject()->SetParent(nullptr);
  gameObject()->DontDestroyOnLoad();
  gameObject()->setName(kCloneName);
  travelling() = this;
  // The token guards against a second subscription, which would start FlyAway twice after one
  // load.
  if (!loadedToken_)
    loadedToken_ = eng::SceneManager::sceneLoaded().Add([h = eng::Handle<TravelLoadWindow>(this)](eng::Scene&) {
      TravelLoadWindow* w = h.get();
      if (!w) return;
      if (WindowManager* wm = WindowManager::instance()) wm->AddWindow(w);
      // FlyHere may still be in its first frames; left running, it would start the inbound flight
      // over the outbound one.
      w->StopCoroutine("FlyHere");
      w->StartCoroutine(w->FlyAway(), "FlyAway");
    });
}

eng::Routine TravelLoadWindow::FlyAway() {
  // The travel took a while: the clock asks the server again.
  if (UnixTime* clock = UnixTime::instance()) clock->CheckServerTimeWebRequest();
  for (int i = 0; i < 3; ++i) co_await eng::EndOfFrame();
  if (titleLabel) titleLabel->gameObject()->SetActive(false);
  // Back the way it came.
  for (PositionTween& t : tweenObjects) {
    t.enabled = true;
    std::swap(t.from, t.to);
    t.delay = 0;
    t.duration = 1.5f;
  }
  PlayTweens();
  co_await eng::Wait(0.3);
  // The fade starts 0.3 s into the flight and ends at 1.2 s. KillClone follows at 1.3 s, so the
  // 1.5 s flight is cut off when the window is already invisible.
  tweenAlpha = {0, 0.9f};
  PlayAlpha(false);
  if (collider) eng::Destroy(collider);
  collider = nullptr;
  co_await eng::Wait(1.0);
  KillClone();
}

void TravelLoadWindow::KillClone() {
  if (baloonSprite) baloonSprite->Release();
  if (WindowManager* wm = WindowManager::instance()) wm->RemoveWindow(this);
  // Only this window's own entry is cleared; a newer detached window stays registered.
  if (travelling().get() == this) travelling() = {};
  eng::Destroy(gameObject());
}

void TravelLoadWindow::OnDestroy() {
  if (loadedToken_) eng::SceneManager::sceneLoaded().Remove(loadedToken_);
  loadedToken_ = 0;
  Window::OnDestroy();
}

}  // namespace sky
