#include "workers/pet_windows.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "production/production_ui.h"
#include "ui/window_manager.h"
#include "units/unit.h"

namespace sky {

using namespace window_services;

namespace {

const boost::json::value* petEntry(const std::string& sid) {
  const boost::json::value* storage = App::GetJsonData("storage");
  return storage ? eng::json::find(*storage, sid) : nullptr;
}

void showPicture(eng::ui::Sprite* slot, const std::string& sid) {
  if (!slot) return;
  const MaterialSpriteManager* m = MaterialSpriteManager::instance();
  if (const SpriteAsset* asset = m ? m->GetSprite(std::string_view(sid)) : nullptr) asset->ApplyTo(*slot);
}

}  // namespace

PetWindow* PetWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<PetWindow>(kTemplateName) : nullptr;
}

void PetWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("joyLabel", joyLabel);
  v.Field("feedLabel", feedLabel);
  v.Field("playLabel", playLabel);
  v.Field("feedCaption", feedCaption);
  v.Field("playCaption", playCaption);
  v.Field("petSprite", petSprite);
  v.Field("feedButton", feedButton);
  v.Field("playButton", playButton);
  v.Field("closeButton", closeButton);
}

void PetWindow::Awake() {
  production_ui::SetText(feedCaption, Text("flash:1505920357802"));
  production_ui::SetText(playCaption, Text("flash:1505920399856"));
  production_ui::OnButton(feedButton, [this] { Feed(); });
  production_ui::OnButton(playButton, [this] { Play(); });
  production_ui::OnButton(closeButton, [this] { CloseWindow(); });
}

void PetWindow::Init(int joy, int petSid, const std::string& toy, const std::string& food, std::function<void()> play,
                     std::function<void()> feed) {
  onPlay = std::move(play);
  onFeed = std::move(feed);
  const std::string sid = std::to_string(petSid);
  const boost::json::value* entry = petEntry(sid);
  production_ui::SetText(titleLabel, entry ? Text(eng::json::getString(*entry, "title")) : std::string());
  showPicture(petSprite, sid);
  production_ui::SetText(joyLabel, std::to_string(joy < 0 ? 0 : joy) + "/100");
  const auto plus = [](const std::string& item) {
    const boost::json::value* e = petEntry(item);
    return "+" + (e ? eng::json::getString(*e, "count") : std::string());
  };
  production_ui::SetText(feedLabel, plus(food));
  production_ui::SetText(playLabel, plus(toy));
}

void PetWindow::Feed() {
  std::function<void()> run = onFeed;
  CloseWindow();
  if (run) run();
}

void PetWindow::Play() {
  std::function<void()> run = onPlay;
  CloseWindow();
  if (run) run();
}

void PetWindow::OnShown() {
  PlaySound(kOpenSound);
  PopIn();
  HudOff();
  Window::OnShown();
  AddToOpenWindows();
}

void PetWindow::OnHidden() {
  Unit::UnfocusPicked();
  if (NoWindowOpen()) HudOn();
  RemoveFromOpenWindows();
}

PetToyFoodWindow* PetToyFoodWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<PetToyFoodWindow>(kTemplateName) : nullptr;
}

void PetToyFoodWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("usesLabel", usesLabel);
  v.Field("itemSprite", itemSprite);
  v.Field("petSprite", petSprite);
  v.Field("okButton", okButton);
}

void PetToyFoodWindow::Awake() { production_ui::OnButton(okButton, [this] { CloseWindow(); }); }

void PetToyFoodWindow::Init(const std::string& title, const std::string& description, int usesLeft,
                            const std::string& itemSid, const std::string& petSid) {
  production_ui::SetText(titleLabel, Text(title));
  production_ui::SetText(descriptionLabel, description);
  production_ui::SetText(usesLabel, std::to_string(usesLeft));
  showPicture(itemSprite, itemSid);
  showPicture(petSprite, petSid);
}

void PetToyFoodWindow::OnShown() {
  PlaySound(kOpenSound);
  Window::OnShown();
  AddToOpenWindows();
}

void PetToyFoodWindow::OnHidden() {
  HudOn();
  Unit::UnfocusPicked();
  RemoveFromOpenWindows();
  SwitchCamera(false);
}

}  // namespace sky
