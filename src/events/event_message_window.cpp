/*
 * Shows a timed announcement and decides whether a tap on an event button should see it at all.
 * AnnounceOncePerUpdate either runs the go action at once or activates the window and hands
 * everything to Initialization, which fills the labels from the item's "storage" entry, starts the
 * Check countdown and keeps the action for ClickButtonGo. The fill and the countdown share
 * leftTime, and hiding the window stops the countdown.
 */
#include "events/event_message_window.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/store.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "periphery/update_news_manager.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

void EventMessageWindow::AnnounceOncePerUpdate(const std::string& sid, std::int64_t endTime, std::function<void()> go) {
  UpdateNewsManager* news = UpdateNewsManager::instance();
  const std::string update = news ? news->UpdateId() : std::string();
  const std::string seen = eng::Prefs::GetString("eventBttnClick");
  // Without the empty test, an empty stored id would match the empty id used when there is no news
  // manager, and the announcement would be skipped.
  if (!seen.empty() && seen == update) {
    if (go) go();
    return;
  }
  PlaySound(Window::kCloseSound);
  WindowManager* wm = WindowManager::instance();
  EventMessageWindow* message = instance();
  // An announcement that is already open is left alone, so another tap neither restarts its
  // countdown nor replaces its go action.
  if (message && !(wm && wm->IsOpen(message->gameObject()))) {
    message->gameObject()->SetActive(true);
    message->Initialization(sid, endTime, std::move(go));
  }
  // Stored even when the announcement was open already.
  eng::Prefs::SetString("eventBttnClick", update);
}

EventMessageWindow* EventMessageWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<EventMessageWindow>(kTemplateName) : nullptr;
}

void EventMessageWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("leftTimeLabel", leftTimeLabel);
  v.Field("titleLabel", titleLabel);
  v.Field("leftLabel", leftLabel);
  v.Field("goLabel", goLabel);
  v.Field("clickTip", clickTip);
  v.Field("itemLablels", itemLablels);
  v.Field("goButton", goButton);
}

void EventMessageWindow::Awake() {
  if (!goButton) return;
  auto* button = goButton->GetComponent<eng::ui::Button>();
  if (!button) button = goButton->AddComponent<eng::ui::Button>();
  button->onClick.Add([this] { ClickButtonGo(); });
}

void EventMessageWindow::Initialization(const std::string& itemSid, std::int64_t endTime,
                                        std::function<void()> click) {
  // An end at 1000 seen at 940 gives 60 seconds. An end already past gives zero or less, and Check
  // then closes the window on its first pass.
  leftTime = static_cast<std::int32_t>(endTime - UnixTime::CurrentTime());
  if (leftTimeLabel) leftTimeLabel->setText(TimeConverter::timeToDays(leftTime));
  // Filling the window again while it counts would otherwise leave two Check loops, each taking a
  // second off leftTime every second.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
  clickMethod = std::move(click);
  sid = itemSid;
  const boost::json::value* storage = App::GetJsonData("storage");
  const boost::json::value* entry = storage ? eng::json::find(*storage, sid) : nullptr;
  if (titleLabel) titleLabel->setText(entry ? eng::json::getString(*entry, "title") : "");
  if (leftLabel) leftLabel->setText(Text(kLeftKey));
  if (goLabel) goLabel->setText(Text(kGoKey));
  const boost::json::value* help = entry ? eng::json::find(*entry, "help") : nullptr;
  // Without "help" the slots keep what the previous announcement showed.
  if (!help || !help->is_object()) return;
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  for (std::size_t i = 0; i < 3; ++i) {
    // Pages are keyed from "1" while slots count from 0, so slot 0 shows page "1". A missing page
    // leaves its slot as it was.
    const boost::json::value* page = eng::json::find(*help, std::to_string(i + 1));
    if (!page) continue;
    if (i < clickTip.size() && clickTip[i]) {
      eng::ui::Sprite* slot = clickTip[i];
      const std::string picture = eng::json::getString(*page, "BSView");
      if (const SpriteAsset* asset = sprites ? sprites->GetSpriteByNameFull(picture) : nullptr)
        asset->ApplyTo(*slot);
      else
        slot->setSpriteName(picture);
      const eng::Vec2 natural = slot->nativeSize();
      // The width becomes SPRITE_SIZE and the height keeps the proportions, cut to a whole number:
      // an 80 by 40 picture at 160 becomes 160 by 80. The test above it prevents a division by
      // zero.
      if (natural.x > 0 && natural.y > 0)
        slot->SetDimensions(SPRITE_SIZE, static_cast<float>(static_cast<int>(SPRITE_SIZE / natural.x * natural.y)));
    }
    if (i < itemLablels.size() && itemLablels[i]) itemLablels[i]->setText(Text(eng::json::getString(*page, "text")));
  }
}

eng::Routine EventMessageWindow::Check() {
  for (;;) {
    if (leftTime <= 0) {
      CloseWindow();
      co_return;
    }
    // The second is taken off before the label is set, so a start at 60 first shows 59, and zero
    // stays up for a second before the window closes.
    --leftTime;
    if (leftTimeLabel) leftTimeLabel->setText(TimeConverter::timeToDays(leftTime));
    co_await eng::Wait(1.0);
  }
}

void EventMessageWindow::ClickButtonGo() {
  CloseWindow();
  // The action runs from a copy, so one that fills this window again may replace clickMethod
  // without destroying the function being run.
  if (std::function<void()> go = clickMethod) go();
}

void EventMessageWindow::OnShown() {
  SwitchCamera(true);
  Window::OnShown();
  AddToOpenWindows();
}

void EventMessageWindow::OnHidden() {
  StopCoroutine("Check");
  // The window leaves the open list before NoWindowOpen is asked, so it does not count itself.
  RemoveFromOpenWindows();
  if (NoWindowOpen()) HudOn();
}

}  // namespace sky
