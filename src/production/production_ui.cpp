/*
 * Shared helpers for the production windows, many of which accept null so that a window may lack a
 * part. What must last between frames stays with the caller: the lit flag that FollowAnchor takes
 * and returns, the tip offset that KeepTipOnScreen changes and FollowAnchor adds to the anchor's
 * place, and the DragCloser with its running total. DeltaInPixels turns fractional limits into
 * pixels, the unit DragCloser::Moved compares in.
 */
#include "production/production_ui.h"

#include <boost/json/value.hpp>

#include <cmath>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/device.h"
#include "offers/purchase_window.h"
#include "save/user_controller.h"
#include "ui/window_manager.h"
#include "engine/json.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "engine/tween/tween.h"
#include "engine/tween/widget_tween.h"
#include "progression/helper.h"
#include "units/unit.h"

namespace sky::production_ui {
namespace json = boost::json;

Unit* PickedUnit() {
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  return picked ? picked->GetComponentInChildren<Unit>() : nullptr;
}

std::map<int, int> Pairs(const json::value* pairs) {
  std::map<int, int> out;
  const json::object* o = pairs ? pairs->if_object() : nullptr;
  if (!o) return out;
  for (const auto& [key, count] : *o) {
    if (key.empty()) continue;
    // Keys that read as the same number have their counts added together. The resulting map is
    // sorted by item id.
    out[eng::json::asInt(json::value(key))] += eng::json::asInt(count);
  }
  return out;
}

void ShowItem(eng::ui::Sprite* sprite, std::string_view sid, float maxW, float maxH, bool bigger) {
  if (!sprite) return;
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  const SpriteAsset* asset = sprites ? sprites->GetSprite(sid) : nullptr;
  if (!asset) {
    // No picture table in this scene: the item's name draws as a labelled placeholder.
    sprite->setSpriteName(std::string(sid));
  } else {
    asset->ApplyTo(*sprite);
  }
  if (bigger)
    MaterialSpriteManager::MakeSpritePerfectBigger(sprite, maxW, maxH);
  else
    MaterialSpriteManager::MakeSpritePerfect(sprite, maxW, maxH);
}

void ShowItemByHeight(eng::ui::Sprite* sprite, std::string_view sid, float height) {
  if (!sprite) return;
  ShowItem(sprite, sid, height, height);
  sprite->MakePixelPerfect();
  const eng::Vec2 native = sprite->nativeSize();
  // Width follows from the picture's proportions: a 200 x 100 picture at height 50 becomes 100 x
  // 50. Without a native height the pixel-perfect size stays, as the division would fail.
  if (native.y > 0) sprite->SetDimensions(height * native.x / native.y, height);
}

void SetShown(eng::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

void SetShown(eng::ui::Widget* w, bool shown) {
  if (w) w->gameObject()->SetActive(shown);
}

void SetText(eng::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}

void OnButton(eng::GameObject* go, std::function<void()> fn) {
  if (!go) return;
  auto* button = go->GetComponent<eng::ui::Button>();
  if (!button) button = go->AddComponent<eng::ui::Button>();
  button->onClick.Add(std::move(fn));
}

void OpenBank(const char* page) { BankWindowSpecial::Show(page); }

int FreeWorkers() {
  UserController* uc = UserController::instance();
  return uc ? static_cast<int>(uc->freeFurry.size()) : 0;
}

// Limits of 0.1 and 0.1 on a 1920 x 1080 screen become 192 and 108 pixels. Convert a value only
// once, since a second call would multiply the pixels again.
eng::Vec2 DeltaInPixels(eng::Vec2 delta) {
  return {delta.x * static_cast<float>(eng::Device::ScreenWidth()),
          delta.y * static_cast<float>(eng::Device::ScreenHeight())};
}

bool FollowAnchor(eng::GameObject* anchor, eng::GameObject* tip, float windowX, const TipFollow& f, bool lit,
                  const std::function<void(bool)>& light) {
  if (!anchor || !tip) return lit;
  const eng::Vec3 a = anchor->position();
  auto* tipWidget = tip->GetComponent<eng::ui::Widget>();
  const float dx = std::abs(a.x - windowX);
  // Between the two limits the alpha is left alone, so a tip near the edge does not flicker: with
  // showLimit 0.8 and hideLimit 1, a distance of 0.9 keeps whatever was set.
  if (dx > f.hideLimit && anchor->name() != "newClone") {
    if (tipWidget) tipWidget->setAlpha(0);
  } else if (dx < f.showLimit && tipWidget) {
    tipWidget->setAlpha(1);
  }
  const float d = std::hypot(a.x - f.drop.x, a.y - f.drop.y);
  // LIGHT is called only on a change, so the caller must pass the returned value back in on the
  // next frame.
  if (d <= f.dropDistance && !lit) {
    light(true);
    lit = true;
  } else if (d > f.dropDistance && lit) {
    light(false);
    lit = false;
  }
  tip->setPosition({a.x + f.offset.x, a.y + f.offset.y, a.z});
  return lit;
}

bool KeepTipOnScreen(eng::ui::Widget* tipBack, float tipAlpha, const TipEdges& edges, eng::Vec2& offset) {
  if (!tipBack || tipAlpha == 0) return false;
  const eng::Rect screen{0, 0, static_cast<float>(eng::Device::ScreenWidth()),
                         static_cast<float>(eng::Device::ScreenHeight())};
  // True means that one side is crossed, even if OFFSET already held that edge's value. The other
  // axis keeps its offset.
  switch (Helper::IsRectangleOut(screen, tipBack->screenRect())) {
    case Helper::Right: offset.x = edges.right; return true;
    case Helper::Left: offset.x = edges.left; return true;
    case Helper::Bottom: offset.y = edges.bottom; return true;
    case Helper::Top: offset.y = edges.top; return true;
    default: return false;  // inside, or out at a corner: it stays
  }
}

void PlayOpeningTweens(eng::GameObject* window) {
  if (!window) return;
  auto replay = [](eng::ui::Tweener* t) {
    if (!t) return;
    t->ResetToBeginning();
    t->PlayForward();
  };
  replay(window->GetComponent<eng::ui::TweenAlpha>());
  // The search can return the window's own width tween too, so that one is passed over and only
  // the first one below it replays.
  for (eng::ui::TweenWidth* w : window->GetComponentsInChildren<eng::ui::TweenWidth>(true))
    if (w->gameObject() != window) {
      replay(w);
      break;
    }
}

void ItemEntrance(eng::GameObject* item, int index, const eng::Object* owner) {
  if (!item || index >= kEntranceItems) return;
  const float delay = 0.1f * static_cast<float>(index) + 0.1f;
  if (auto* w = item->GetComponent<eng::ui::Widget>()) {
    // Hidden right away so that the item does not show during its delay. Index 0 waits 0.1 s;
    // index 6 waits 0.7 s and is fully visible at 1 s.
    w->setAlpha(0);
    eng::Tweens::FadeTo(item, 1, 0.3f, false).delay(delay).owner(owner);
  }
  eng::Tweens::PunchPosition(item, {0, 0.05f, 0}, 1).delay(delay).ease(eng::Ease::OutElastic).owner(owner);
  eng::Tweens::PunchScale(item, {0, 0.3f, 0}, 1).delay(delay).ease(eng::Ease::OutElastic).owner(owner);
}

bool DragCloser::Moved(eng::Vec2 d, eng::Vec2 delta) {
  total.x += d.x;
  total.y += d.y;
  // The sums are signed, so dragging back cancels out, and reaching the limit on either axis is
  // enough. With an x limit of 192, two steps of 100 make 200 and return true; the total then
  // restarts from zero.
  if (std::abs(total.x) < delta.x && std::abs(total.y) < delta.y) return false;
  total = {};
  return true;
}

}  // namespace sky::production_ui
