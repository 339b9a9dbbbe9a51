#include "world/travel_load_window.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "core/locale.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/ui/label.h"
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
  if (baloonSprite)
    eng::Tweens::MoveTo(baloonSprite->gameObject(), {0, 40, 0}, 1, eng::Space::Local)
        .from(eng::Vec3{-700, 40, 0})
        .delay(0.1f)
        .ease(eng::Ease::OutQuad)
        .owner(this);
  if (sprite) sprite->SetActive(true);
}

void TravelLoadWindow::UnparentWindow() {
  gameObject()->SetParent(nullptr);
  gameObject()->DontDestroyOnLoad();
  gameObject()->setName(kCloneName);
  travelling() = this;
  if (!loadedToken_)
    loadedToken_ = eng::SceneManager::sceneLoaded().Add([h = eng::Handle<TravelLoadWindow>(this)](eng::Scene&) {
      TravelLoadWindow* w = h.get();
      if (!w) return;
      if (WindowManager* wm = WindowManager::instance()) wm->AddWindow(w);
      w->StopCoroutine("FlyHere");
      w->StartCoroutine(w->FlyAway(), "FlyAway");
    });
}

eng::Routine TravelLoadWindow::FlyAway() {
  for (int i = 0; i < 3; ++i) co_await eng::EndOfFrame();
  if (titleLabel) titleLabel->gameObject()->SetActive(false);
  if (baloonSprite)
    eng::Tweens::MoveTo(baloonSprite->gameObject(), {700, 40, 0}, 1.5f, eng::Space::Local)
        .from(eng::Vec3{0, 40, 0})
        .ease(eng::Ease::InQuad)
        .owner(this);
  co_await eng::Wait(0.3);
  if (collider) eng::Destroy(collider);
  collider = nullptr;
  co_await eng::Wait(1.0);
  KillClone();
}

void TravelLoadWindow::KillClone() {
  if (baloonSprite) baloonSprite->Release();
  if (WindowManager* wm = WindowManager::instance()) wm->RemoveWindow(this);
  if (travelling().get() == this) travelling() = {};
  eng::Destroy(gameObject());
}

void TravelLoadWindow::OnDestroy() {
  if (loadedToken_) eng::SceneManager::sceneLoaded().Remove(loadedToken_);
  loadedToken_ = 0;
  Window::OnDestroy();
}

}  // namespace sky
